#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every source file of the tree opens with the project's licence line: C++ files and
the header template with a // comment; Python, shell and CMake files and the scripts in scripts/
and .ci/ with a # comment, after the #! line where there is one. Prints each file that lacks it
and exits 1.

    licence_lines.py <source tree>
"""

import pathlib
import sys

LICENCE = "SPDX-License-Identifier: GPL-3.0-or-later"
SLASHES = {".cpp", ".h"}
HASHES = {".py", ".sh", ".cmake"}
# Folders that hold what a build or a tool made, not sources.
SKIPPED = ("build", "out", "scratch", ".git", ".cache")


def wanted_line(path: pathlib.Path):
    if path.suffix in SLASHES or path.name == "version.h.in":
        return "// " + LICENCE
    if path.suffix in HASHES or path.name == "CMakeLists.txt":
        return "# " + LICENCE
    if path.parent.name in ("scripts", ".ci") and path.suffix == "" and path.is_file():
        return "# " + LICENCE
    return None


def source_files(root: pathlib.Path):
    for top in sorted(root.iterdir()):
        if top.name.startswith(SKIPPED):
            continue
        for path in sorted(top.rglob("*")) if top.is_dir() else [top]:
            line = wanted_line(path) if path.is_file() else None
            if line:
                yield path, line


def problems(root: pathlib.Path):
    for path, line in source_files(root):
        lines = path.read_text(errors="replace").splitlines()[:2]
        if lines and lines[0].startswith("#!"):
            lines = lines[1:]
        if not lines or lines[0] != line:
            name = path.relative_to(root).as_posix()
            yield f"{name}: the first line (after any #! line) must be '{line}'"


def main():
    found = list(problems(pathlib.Path(sys.argv[1])))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
