#!/usr/bin/env python3
"""Checks that every project include points down the layers: a folder includes only itself and
the folders below it. Prints each include that points up and exits 1 when there is one."""
import pathlib
import re
import sys

# From the bottom up; each entry may include itself and the entries before it.
LAYERS = [
    "platform",
    "inputmethod",
    "runtime/core",
    "runtime/values",
    "runtime/display/fonts",
    "runtime/display/pages",
    "runtime/display/drawing",
    "runtime/display/text",
    "runtime/display/refresh",
    "runtime/input/keys",
    "runtime/input/line_input",
    "runtime/sound",
    "runtime/inputmethod",
    "runtime/program",
    "scriptrun",
    "game",
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(path):
    for index, prefix in reversed(list(enumerate(LAYERS))):
        if path == prefix or path.startswith(prefix + "/"):
            return index
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    faults = []
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".cpp", ".h"):
            continue
        relative = source.relative_to(root).as_posix()
        own = layer_of(relative)
        if own is None:
            continue
        for target in INCLUDE.findall(source.read_text(encoding="utf-8")):
            other = layer_of(target)
            if other is not None and other > own:
                faults.append(f"{relative}: includes {target}, a layer above it")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
