"""The Debian package as a user gets it: built with cpack from the build folder, checked with
lintian, unpacked into a temporary root with dpkg -x, and the unpacked program started through
its link in usr/games up to the title logo, its window's class the one its desktop entry names."""

import glob
import gzip
import os
import re
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import numpy as np
from PIL import Image

from game_driver import title_logo_shown
from harness import BUILD, SANITIZER_BUILD, TIME_FACTOR, Program, ProgramTestCase

PROGRAM_FOLDER = "usr/lib/games/pustulon"
PROGRAM_FOLDER_FILES = ("pustulon", "libpustulon-inputmethod.so", "zit.wav", "fhg.wav",
                        "tryagain.wav", "doya.wav")
ICON_SIZES = (32, 64, 128)
# The desktop's reverse-DNS name of the game: the desktop entry, the metainfo and the icons.
APP_ID = "org.example.Pustulon"
# What lintian may say about a sanitizer build's package, and about no other: its binaries keep
# their symbols for the checkers' reports and suppressions, and checker builds leave out the
# hardening flags (the checked functions would hide calls from the checkers).
SANITIZER_BUILD_LINTIAN_TAGS = ("unstripped-binary-or-object", "hardening-no-bindnow",
                                "hardening-no-fortify-functions")


def run(*arguments, timeout=300):
    return subprocess.run(list(arguments), capture_output=True, text=True,
                          timeout=timeout * TIME_FACTOR)


class PackageTest(ProgramTestCase):
    @classmethod
    def setUpClass(cls):
        cls.workspace = tempfile.TemporaryDirectory()
        built = subprocess.run(["cpack", "-G", "DEB", "-B", cls.workspace.name], cwd=BUILD,
                               capture_output=True, text=True, timeout=300 * TIME_FACTOR)
        packages = glob.glob(os.path.join(cls.workspace.name, "*.deb"))
        if built.returncode != 0 or len(packages) != 1:
            cls.workspace.cleanup()
            raise AssertionError("cpack failed:\n" + built.stdout + built.stderr)
        cls.package = packages[0]
        cls.root = os.path.join(cls.workspace.name, "root")
        subprocess.run(["dpkg", "-x", cls.package, cls.root], check=True, timeout=60)

    @classmethod
    def tearDownClass(cls):
        cls.workspace.cleanup()

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def test_lintian_finds_nothing_even_pedantic(self):
        # The tags decide, not lintian's exit code, which then only tells a failed run.
        result = run("lintian", "-I", "--pedantic", "--fail-on", "none", "--tag-display-limit",
                     "0", self.package)
        report = result.stdout + result.stderr
        self.assertEqual(result.returncode, 0, report)
        tags = {line.split()[2] for line in result.stdout.splitlines() if line[1:3] == ": "}
        accepted = set(SANITIZER_BUILD_LINTIAN_TAGS) if SANITIZER_BUILD else set()
        self.assertEqual(tags - accepted, set(), report)

    @unittest.skipIf(SANITIZER_BUILD, "a sanitizer build is neither hardened nor stripped")
    def test_the_installed_binaries_are_hardened_and_carry_no_compiler_notes(self):
        # lintian does not look for the stack guard; readelf shows it and the other measures.
        for name, checked_functions in (("pustulon", True),
                                        ("libpustulon-inputmethod.so", False)):
            with self.subTest(name):
                binary = self.path(PROGRAM_FOLDER, name)
                dynamic = run("readelf", "--wide", "--dynamic", binary).stdout
                segments = run("readelf", "--wide", "--program-headers", binary).stdout
                sections = run("readelf", "--wide", "--section-headers", binary).stdout
                symbols = run("readelf", "--wide", "--dyn-syms", binary).stdout
                imported = set(re.findall(r" UND (\w+)", symbols))
                self.assertIn("BIND_NOW", dynamic)
                self.assertIn("GNU_RELRO", segments)
                self.assertIn("__stack_chk_fail", imported)
                if checked_functions:
                    self.assertTrue(any(re.fullmatch(r"__\w+_chk", symbol) and
                                        symbol != "__stack_chk_fail" for symbol in imported),
                                    imported)
                section_names = set(re.findall(r"^\s*\[\s*\d+\] (\S+)", sections, re.MULTILINE))
                self.assertFalse({".comment", ".note"} & section_names, section_names)

    def test_the_package_needs_its_libraries_and_brings_the_x_core_fonts(self):
        fields = {}
        for field in ("Depends", "Recommends"):
            listed = run("dpkg-deb", "--field", self.package, field).stdout
            fields[field] = {entry.split()[0] for entry in listed.split(",") if entry.strip()}
        for needed in ("libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libsdl2-ttf-2.0-0",
                       "libfontconfig1", "libx11-6", "libstdc++6", "libc6"):
            self.assertIn(needed, fields["Depends"])
        # Debian lets a package only recommend a font package; apt installs it by default.
        self.assertEqual(fields["Recommends"], {"xfonts-base"})

    def test_program_library_and_sounds_share_one_folder_that_the_games_link_leads_to(self):
        for name in PROGRAM_FOLDER_FILES:
            self.assertTrue(os.path.isfile(self.path(PROGRAM_FOLDER, name)), name)
        link = self.path("usr/games/pustulon")
        self.assertTrue(os.path.islink(link))
        self.assertEqual(os.readlink(link), "../lib/games/pustulon/pustulon")
        # The program looks for the library beside itself; no installed file keeps the build
        # folder as a place to look.
        for name, expected in (("pustulon", ["(RUNPATH) Library runpath: [$ORIGIN]"]),
                               ("libpustulon-inputmethod.so", [])):
            dynamic = run("readelf", "--dynamic", self.path(PROGRAM_FOLDER, name)).stdout
            search_paths = [" ".join(line.split()[1:]) for line in dynamic.splitlines()
                            if "PATH)" in line]
            self.assertEqual(search_paths, expected, name)

    def desktop_entry(self):
        """The desktop entry's path and its lines."""
        entry_path = self.path(f"usr/share/applications/{APP_ID}.desktop")
        with open(entry_path) as entry:
            return entry_path, entry.read().splitlines()

    def test_the_desktop_finds_an_entry_metainfo_a_manual_page_and_icons(self):
        entry_path, lines = self.desktop_entry()
        for line in ("[Desktop Entry]", "Exec=pustulon", f"Icon={APP_ID}",
                     "Categories=Game;ArcadeGame;"):
            self.assertIn(line, lines)
        metainfo_path = self.path(f"usr/share/metainfo/{APP_ID}.metainfo.xml")
        metainfo = ElementTree.parse(metainfo_path)
        self.assertEqual(metainfo.findtext("id"), APP_ID)
        self.assertEqual(metainfo.findtext("launchable"), f"{APP_ID}.desktop")
        self.assertEqual(metainfo.findtext("name"), "The Pustulon")
        # Every finding fails, hints too: desktop-file-validate prints nothing on a clean file,
        # appstreamcli only its verdict.
        validated = run("desktop-file-validate", entry_path)
        self.assertEqual((validated.returncode, validated.stdout + validated.stderr), (0, ""))
        validated = run("appstreamcli", "validate", "--no-net", metainfo_path)
        findings = [line for line in validated.stdout.splitlines() if line[1:3] == ": "]
        self.assertEqual((validated.returncode, findings), (0, []),
                         validated.stdout + validated.stderr)
        with gzip.open(self.path("usr/share/man/man6/pustulon.6.gz"), "rt") as manual:
            self.assertTrue(manual.readline().startswith(".TH PUSTULON 6 "))
        icons = {size: np.asarray(Image.open(
            self.path(f"usr/share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png")).convert("RGBA"))
            for size in ICON_SIZES}
        smallest = icons[ICON_SIZES[0]]
        self.assertGreater(len(np.unique(smallest.reshape(-1, 4), axis=0)), 5, "a picture")
        for size, icon in icons.items():
            factor = size // ICON_SIZES[0]
            self.assertEqual(icon.shape, (size, size, 4))
            # Enlarged in whole blocks: every block is one pixel of the smallest icon.
            blocks = np.repeat(np.repeat(smallest, factor, axis=0), factor, axis=1)
            self.assertTrue(np.array_equal(icon, blocks), size)

    def test_the_unpacked_program_starts_through_its_link_up_to_the_title_logo(self):
        program = Program(self.server, [self.path("usr/games/pustulon")], cwd=self.folder.name)
        self.programs.append(program)
        program.find_window()
        program.wait_for_screen(title_logo_shown, timeout=10)
        # Docks and task switchers tie the window to the desktop entry by its class.
        _, lines = self.desktop_entry()
        classes = self.server.run("xprop", "-id", str(program.window), "WM_CLASS").stdout
        window_class = re.findall(r'"([^"]*)"', classes)[-1]
        self.assertIn(f"StartupWMClass={window_class}", lines)
        # The link led the program to its folder, and the library came from there.
        folder = os.path.realpath(self.path(PROGRAM_FOLDER))
        pid = program.process.pid
        self.assertEqual(os.readlink(f"/proc/{pid}/cwd"), folder)
        with open(f"/proc/{pid}/maps") as maps:
            libraries = {line.split()[-1] for line in maps if "libpustulon-inputmethod" in line}
        self.assertEqual(libraries, {os.path.join(folder, "libpustulon-inputmethod.so")})
        program.close()
        self.assertEqual(program.wait(timeout=5), 0)


if __name__ == "__main__":
    unittest.main()
