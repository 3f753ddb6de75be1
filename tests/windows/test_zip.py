"""The Windows edition's zip as a player gets it: one folder whose programs need only Windows'
own DLLs and the ones beside them, and whose input-method library exports by name exactly the
functions its header declares (objdump's view of each file's import and export tables)."""

import os
import re
import subprocess
import tempfile
import unittest
import zipfile

from wine import PROJECT, ZIP

FOLDER_FILES = {"pustulon.exe", "pustulon-inputmethod.dll", "SDL2.dll", "zit.wav", "fhg.wav",
                "tryagain.wav", "doya.wav", "README.txt"}
# DLLs every Windows system has. The C runtime is msvcrt.dll, part of Windows itself; a C or
# C++ runtime of the compiler's (libgcc, libstdc++, libwinpthread) is not among them.
SYSTEM_DLLS = {"advapi32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll",
               "ole32.dll", "oleaut32.dll", "setupapi.dll", "shell32.dll", "user32.dll",
               "version.dll", "winmm.dll"}
HEADER = os.path.join(PROJECT, "inputmethod", "input_method.h")


def objdump(path):
    return subprocess.run(["x86_64-w64-mingw32-objdump", "-p", path], capture_output=True,
                          text=True, check=True).stdout


def imported_dlls(dump):
    return {name.lower() for name in re.findall(r"^\s*DLL Name: (\S+)$", dump, re.M)}


def exported_names(dump):
    """The names in the export table's name pointer table: exports by ordinal only have none."""
    table = dump.partition("[Ordinal/Name Pointer] Table")[2].split("\n\n")[0]
    return re.findall(r"^\s*\[\s*\d+\] (\S+)$", table, re.M)


class ZipTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.unpacked = tempfile.TemporaryDirectory()
        with zipfile.ZipFile(ZIP) as archive:
            archive.extractall(cls.unpacked.name)
        cls.folder = os.path.join(cls.unpacked.name, "pustulon")

    @classmethod
    def tearDownClass(cls):
        cls.unpacked.cleanup()

    def test_one_folder_holds_the_game_its_libraries_sounds_and_readme(self):
        self.assertEqual(os.listdir(self.unpacked.name), ["pustulon"])
        self.assertEqual(set(os.listdir(self.folder)), FOLDER_FILES)

    def test_the_programs_import_only_system_dlls_and_the_ones_beside_them(self):
        shipped = {name.lower() for name in FOLDER_FILES if name.endswith(".dll")}
        for name in sorted(FOLDER_FILES):
            if name.endswith((".exe", ".dll")):
                with self.subTest(name):
                    imported = imported_dlls(objdump(os.path.join(self.folder, name)))
                    self.assertIn("kernel32.dll", imported, "the import table was read")
                    self.assertLessEqual(imported, SYSTEM_DLLS | shipped)

    def test_the_input_method_library_exports_by_name_exactly_the_functions_of_its_header(self):
        with open(HEADER) as header:
            declared = re.findall(r"^INPUT_METHOD_EXPORT .*?\b(InputMethod_\w+)\(", header.read(),
                                  re.M)
        exported = exported_names(objdump(os.path.join(self.folder, "pustulon-inputmethod.dll")))
        self.assertTrue(declared, "the header's functions were read")
        self.assertEqual(sorted(exported), sorted(declared))


if __name__ == "__main__":
    unittest.main()
