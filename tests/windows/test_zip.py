"""The Windows edition's zip as a player gets it: one folder whose programs need only Windows'
own DLLs and the ones beside them, and whose input-method library exports by name exactly the
functions its header declares (objdump's view of each file's import and export tables); the
game's resources (its icon, version information and manifest), read from the program's file."""

import io
import os
import re
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

import numpy as np
from PIL import Image

from wine import PROJECT, ZIP

FOLDER_FILES = {"pustulon.exe", "pustulon-inputmethod.dll", "SDL2.dll", "zit.wav", "fhg.wav",
                "tryagain.wav", "doya.wav", "README.txt"}
# DLLs every Windows system has. The C runtime is msvcrt.dll, part of Windows itself; a C or
# C++ runtime of the compiler's (libgcc, libstdc++, libwinpthread) is not among them.
SYSTEM_DLLS = {"advapi32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll",
               "ole32.dll", "oleaut32.dll", "setupapi.dll", "shell32.dll", "user32.dll",
               "version.dll", "winmm.dll"}
HEADER = os.path.join(PROJECT, "inputmethod", "input_method.h")
WINDOW_ICON = os.path.join(PROJECT, "game", "window_icon.cpp")
# Resource types.
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
# The systems the manifest names: Windows 7, 8, 8.1, and 10 and 11.
SUPPORTED_SYSTEMS = {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                     "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                     "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                     "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}


def objdump(path):
    return subprocess.run(["x86_64-w64-mingw32-objdump", "-p", path], capture_output=True,
                          text=True, check=True).stdout


def imported_dlls(dump):
    return {name.lower() for name in re.findall(r"^\s*DLL Name: (\S+)$", dump, re.M)}


def exported_names(dump):
    """The names in the export table's name pointer table: exports by ordinal only have none."""
    table = dump.partition("[Ordinal/Name Pointer] Table")[2].split("\n\n")[0]
    return re.findall(r"^\s*\[\s*\d+\] (\S+)$", table, re.M)


def project_version():
    with open(os.path.join(PROJECT, "CMakeLists.txt")) as lists:
        return re.search(r"^project\(Pustulon VERSION (\d+\.\d+\.\d+)", lists.read(), re.M)[1]


def window_icon():
    """The window icon's picture as RGBA rows, read from its source's table of characters."""
    with open(WINDOW_ICON) as source:
        text = source.read()
    rows = re.findall(r'"([^"]{32})"', text.partition("IconPicture")[2])[:32]
    colours = {key: int(argb, 16) for key, argb in
               re.findall(r"\{'(.)', 0x([0-9A-F]{8})\}", text)}
    argb = np.array([[colours[key] for key in row] for row in rows], dtype=np.uint32)
    return np.stack([(argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24],
                    axis=2).astype(np.uint8)


def resources(path):
    """A PE file's resources: {(type, name, language): data}, names and types as numbers."""
    with open(path, "rb") as file:
        image = file.read()
    header = struct.unpack_from("<I", image, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H12xH", image, header + 6)
    optional = header + 24
    # PE32+: the data directories start 112 bytes in; the resources' is the third.
    directory_rva, _ = struct.unpack_from("<II", image, optional + 112 + 2 * 8)

    def offset(rva):
        for index in range(sections):
            size, address, _, raw = struct.unpack_from("<IIII", image,
                                                       optional + optional_size + index * 40 + 8)
            if address <= rva < address + size:
                return rva - address + raw
        raise AssertionError(f"no section holds RVA {rva:#x}")

    start = offset(directory_rva)
    found = {}

    def walk(at, path):
        named, numbered = struct.unpack_from("<HH", image, start + at + 12)
        for entry in range(named + numbered):
            name, target = struct.unpack_from("<II", image, start + at + 16 + entry * 8)
            if target & 0x80000000:
                walk(target & 0x7FFFFFFF, path + (name,))
            else:
                rva, size = struct.unpack_from("<II", image, start + target)
                found[path + (name,)] = image[offset(rva):offset(rva) + size]

    walk(0, ())
    return found


def version_strings(data):
    """The version resource's fixed file version and its string table, as {key: value}."""
    def key_at(at):
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[at:end].decode("utf-16-le"), (end + 2 + 3) & ~3

    def block(at):
        length, value_length, kind = struct.unpack_from("<HHH", data, at)
        key, value_at = key_at(at + 6)
        value = data[value_at:value_at + value_length * (2 if kind == 1 else 1)]
        children, child = [], (value_at + len(value) + 3) & ~3
        while child < at + length:
            children.append(block(child))
            child = (child + children[-1][3] + 3) & ~3
        return key, value, children, length

    key, fixed, children, _ = block(0)
    assert key == "VS_VERSION_INFO", key
    file_version = struct.unpack_from("<HHHH", fixed, 8)
    strings = {}
    for name, _, tables, _ in children:
        if name == "StringFileInfo":
            for _, _, entries, _ in tables:
                strings.update((entry, value.decode("utf-16-le").rstrip("\0"))
                               for entry, value, _, _ in entries)
    return (file_version[1], file_version[0], file_version[3], file_version[2]), strings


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


class GameResourcesTest(unittest.TestCase):
    """The zipped game's icon, version information and manifest, as Windows reads them."""

    @classmethod
    def setUpClass(cls):
        with zipfile.ZipFile(ZIP) as archive, tempfile.TemporaryDirectory() as folder:
            cls.resources = resources(archive.extract("pustulon/pustulon.exe", folder))

    def of_type(self, kind):
        return {name: data for (each, name, _), data in self.resources.items() if each == kind}

    def test_the_icon_is_the_window_icon_in_its_whole_sizes_from_32_to_256_pixels(self):
        (group,) = self.of_type(RT_GROUP_ICON).values()
        icons = self.of_type(RT_ICON)
        reserved, kind, count = struct.unpack_from("<HHH", group)
        self.assertEqual((reserved, kind), (0, 1))
        picture = window_icon()
        sizes = []
        for index in range(count):
            width, height, _, _, _, bits, _, number = struct.unpack_from("<BBBBHHIH", group,
                                                                      6 + index * 14)
            size = width or 256
            sizes.append(size)
            with self.subTest(size=size):
                self.assertEqual((height or 256, bits), (size, 32))
                shown = np.asarray(Image.open(io.BytesIO(icons[number])).convert("RGBA"))
                factor = size // 32
                enlarged = picture.repeat(factor, axis=0).repeat(factor, axis=1)
                self.assertTrue(np.array_equal(shown, enlarged))
        self.assertEqual(sorted(sizes), [32, 64, 128, 256])

    def test_the_version_information_names_the_game_its_makers_and_the_projects_version(self):
        (data,) = self.of_type(RT_VERSION).values()
        numbers, strings = version_strings(data)
        version = project_version()
        self.assertEqual(numbers, tuple(int(part) for part in version.split(".")) + (0,))
        self.assertEqual(strings["ProductName"], "The Pustulon")
        self.assertEqual(strings["FileVersion"], version)
        self.assertEqual(strings["ProductVersion"], version)
        self.assertEqual(strings["OriginalFilename"], "pustulon.exe")
        self.assertIn("keyboard reaction game", strings["FileDescription"])
        self.assertIn("The Pustulon", strings["CompanyName"])

    def test_the_manifest_asks_for_each_displays_scale_utf_8_and_no_elevation(self):
        manifest = ElementTree.fromstring(self.of_type(RT_MANIFEST)[1])
        settings = {element.tag.rpartition("}")[2]: element.text
                    for element in manifest.iter() if element.text and element.text.strip()}
        self.assertEqual(settings["dpiAware"], "true/pm")
        self.assertEqual(settings["dpiAwareness"].split(",")[0], "PerMonitorV2")
        self.assertEqual(settings["activeCodePage"], "UTF-8")
        systems = {element.get("Id") for element in manifest.iter()
                   if element.tag.endswith("}supportedOS")}
        self.assertEqual(systems, SUPPORTED_SYSTEMS)
        (level,) = [element.get("level") for element in manifest.iter()
                    if element.tag.endswith("}requestedExecutionLevel")]
        self.assertEqual(level, "asInvoker")


if __name__ == "__main__":
    unittest.main()
