#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the layering of the source tree: every #include of a library folder names a folder
that the including folder may use, Qt headers appear only in the desktop program's folders, and
SQLite only in the record manager's store. Prints each include that breaks a rule and exits 1.

    include_rules.py <source tree>
"""

import pathlib
import re
import sys

# What each folder may include besides itself (docs/architecture.md draws the same picture).
MAY_USE = {
    "resources": set(),
    "records": set(),
    "engine": {"records", "resources"},
    "data": {"records", "resources"},
    "roster": {"engine", "data", "records", "resources"},
    "league": {"roster", "engine", "data", "records", "resources"},
    "cli": {"league", "roster", "engine", "data", "records", "resources"},
    "ui": {"resources"},
    "views": {"ui", "league", "roster", "engine", "data", "records", "resources"},
    "app": {"views", "ui", "engine", "data", "records", "resources"},
}
QT_FOLDERS = {"ui", "views", "app"}
# The record manager's store: the only files that talk to SQLite.
SQLITE_FILES = re.compile(r"^data/(store/|btrieve_store\.)")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^Qt|^Q[A-Z]")


def problems(root: pathlib.Path):
    for folder, allowed in MAY_USE.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            name = path.relative_to(root).as_posix()
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quote, header = match.groups()
                where = f"{name}:{number}: {header}"
                if quote == "<":
                    if QT_HEADER.match(header) and folder not in QT_FOLDERS:
                        yield f"{where}: Qt belongs to ui, views and app"
                    if header == "sqlite3.h" and not SQLITE_FILES.match(name):
                        yield f"{where}: SQLite belongs to the record manager's store"
                    continue
                if ".." in pathlib.PurePosixPath(header).parts:
                    yield f"{where}: name the folder instead of climbing out of this one"
                    continue
                if "/" not in header or header.endswith(".moc"):
                    continue  # a file beside this one
                used = header.split("/", 1)[0]
                if used != folder and used not in allowed:
                    yield f"{where}: {folder} may include only {', '.join(sorted(allowed | {folder}))}"


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    missing = [folder for folder in MAY_USE if not (root / folder).is_dir()]
    if missing:
        print(f"{root}: no folder {', '.join(missing)}", file=sys.stderr)
        return 2
    found = list(problems(root))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
