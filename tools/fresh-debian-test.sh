#!/usr/bin/env bash
# Proves the README's commands on a fresh system: builds a minimal Debian 12 root, copies the
# committed repository (HEAD) into a new user's home, and runs `make test` there as that user,
# who starts with nothing but make and sudo. Slow: it downloads and builds everything. Needs
# root (it asks sudo otherwise) and debootstrap, which it installs when missing.
#   tools/fresh-debian-test.sh [make target, default test]
# DEBIAN_MIRROR and DEBIAN_SECURITY_MIRROR choose the package mirrors; KEEP_ROOT=1 leaves the
# root in place for a look afterwards.
set -euo pipefail

target=${1:-test}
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
    rm -f "$log"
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

echo "== make $target, as $user"
status=0
in_root runuser --login "$user" --command "cd pustulon && make $target" || status=$?
took="$(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s in all"
if [ "$status" -eq 0 ]; then
    echo "== make $target passed at $commit on a fresh Debian 12 root ($took)"
else
    echo "== make $target FAILED (exit code $status) at $commit on a fresh Debian 12 root ($took)"
fi
exit "$status"
