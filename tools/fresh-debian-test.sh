#!/usr/bin/env bash
# Proves the README's commands on a fresh system: builds a minimal Debian 12 root, copies the
# committed repository (HEAD) into a new user's home, and there, as that user, who starts with
# nothing but make and sudo, runs `make run` and then `make test`. `make run` must build and
# start the game without installing any package that only the tests need; the root has no
# display, so the game ends at once saying it could not open its window. What each command
# downloaded and installed is printed after it. Slow: it downloads and builds everything. Needs
# root (it asks sudo otherwise) and debootstrap, which it installs when missing.
#   tools/fresh-debian-test.sh [make target]   (a target given is run alone)
# DEBIAN_MIRROR and DEBIAN_SECURITY_MIRROR choose the package mirrors; KEEP_ROOT=1 leaves the
# root in place for a look afterwards.
set -euo pipefail

mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
security_mirror=${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
repository=$(cd "$(dirname "$0")/.." && pwd)
user=player

if [ "$(id -u)" -ne 0 ]; then
    exec sudo DEBIAN_MIRROR="$mirror" DEBIAN_SECURITY_MIRROR="$security_mirror" \
        KEEP_ROOT="${KEEP_ROOT:-}" "$0" "$@"
fi
if ! command -v debootstrap >/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

root=$(mktemp -d /var/tmp/pustulon-fresh.XXXXXX)
# The root's own top folder: every user inside must be able to pass through it.
chmod 0755 "$root"
log=$(mktemp)
run_log=$(mktemp)
mounts=()

in_root() {
    chroot "$root" "$@"
}

mount_in_root() {
    local point=$1
    shift
    mount "$@" "$root/$point"
    mounts=("$point" "${mounts[@]}")
}

clean_up() {
    # A test cut short can leave its X server behind, holding the mounts.
    local link
    for link in /proc/[0-9]*/root; do
        if [ "$(readlink "$link" 2>/dev/null)" = "$root" ]; then
            link=${link#/proc/}
            kill -KILL "${link%/root}" 2>/dev/null || true
        fi
    done
    local point
    for point in "${mounts[@]}"; do
        umount "$root/$point" 2>/dev/null || umount --lazy "$root/$point"
    done
    rm -f "$log" "$run_log"
    if [ -n "${KEEP_ROOT:-}" ]; then
        echo "The root stays in $root"
    elif grep -q " $root/" /proc/mounts; then
        # Never delete through a mount that is still there: it could reach the host's /dev.
        echo "Still mounted under $root; not removed" >&2
    else
        rm -rf "$root"
    fi
}
trap clean_up EXIT

started=$SECONDS
echo "== Debian 12 minimal root in $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$log" 2>&1 || {
    tail -20 "$log"
    exit 1
}
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security_mirror bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The authorities this machine's network needs for TLS (a proxy's, say) are the network's, not
# the project's: the root trusts them too once ca-certificates is installed.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
# As on an installed system, the machine's own name resolves (sudo looks it up).
printf '127.0.0.1 localhost\n127.0.1.1 %s\n' "$(uname -n)" >"$root/etc/hosts"

mount_in_root proc -t proc proc
mount_in_root sys -t sysfs sysfs
mount_in_root dev --bind /dev
# The root's own shared memory, which must not reach the host's through the bound /dev.
mount --make-slave "$root/dev"
mount_in_root dev/shm -t tmpfs -o mode=1777,size=512m tmpfs
mount_in_root dev/pts --bind /dev/pts

commit=$(git -C "$repository" -c safe.directory="$repository" rev-parse --short HEAD)
echo "== A new user with sudo rights and make, and the repository at $commit"
in_root apt-get update -qq
DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -qq --no-install-recommends \
    make sudo >/dev/null
in_root useradd --create-home --shell /bin/bash --groups sudo "$user"
echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
chmod 0440 "$root/etc/sudoers.d/$user"
git -C "$repository" -c safe.directory="$repository" archive --prefix=pustulon/ HEAD |
    in_root runuser -u "$user" -- tar -x -C "/home/$user"

# The root's packages: how many, the bytes apt downloaded (its cache keeps every package file)
# and the bytes they take installed.
package_figures() {
    local count installed downloaded
    count=$(in_root dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii')
    installed=$(in_root dpkg-query -W -f='${db:Status-Abbrev} ${Installed-Size}\n' |
        awk '$1 == "ii" { sum += $2 } END { print sum * 1024 }')
    downloaded=$(find "$root/var/cache/apt/archives" -name '*.deb' -printf '%s\n' |
        awk '{ sum += $1 } END { print sum + 0 }')
    echo "$count $installed $downloaded"
}

# What a step added to the root, from the figures before it.
report_packages() {
    local step=$1 before=$2
    echo "$before $(package_figures)" | awk -v step="$step" '{
        printf "== make %s added %d packages: %.0f MB downloaded, %.0f MB installed\n",
            step, $4 - $1, ($6 - $3) / 1e6, ($5 - $2) / 1e6 }'
}

# The packages only the tests need, by the repository's own list, that the root has; fails
# when the list cannot be read, which would otherwise pass as no package found.
installed_test_packages() {
    local packages package
    packages=$(in_root runuser --login "$user" \
        --command "pustulon/tools/install-deps.sh --list-tests") && [ -n "$packages" ] || return 1
    for package in $packages; do
        if in_root dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
            grep -q 'install ok installed'; then
            echo "$package"
        fi
    done
}

# `make run`: the game is built and started, and ends because the root has no display; no test
# package came with it.
prove_run() {
    in_root runuser --login "$user" --command "cd pustulon && make run" 2>&1 |
        tee "$run_log" || true
    if ! grep -q '^Unable to init SDL: ' "$run_log" ||
        [ ! -x "$root/home/$user/pustulon/build/pustulon" ]; then
        echo "== The game was not built and started"
        return 1
    fi
    local extra
    if ! extra=$(installed_test_packages); then
        echo "== The list of the tests' packages could not be read"
        return 1
    fi
    if [ -n "$extra" ]; then
        echo "== make run installed packages only the tests need: ${extra//$'\n'/ }"
        return 1
    fi
    echo "== The game was built and started, and no test package was installed"
}

steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(run test)
status=0
for target in "${steps[@]}"; do
    echo "== make $target, as $user"
    before=$(package_figures)
    if [ "$target" = run ]; then
        prove_run || status=$?
    else
        in_root runuser --login "$user" --command "cd pustulon && make $target" || status=$?
    fi
    report_packages "$target" "$before"
    [ "$status" -eq 0 ] || break
done
took="$(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s in all"
if [ "$status" -eq 0 ]; then
    echo "== make ${steps[*]} passed at $commit on a fresh Debian 12 root ($took)"
else
    echo "== make $target FAILED (exit code $status) at $commit on a fresh Debian 12 root ($took)"
fi
exit "$status"
