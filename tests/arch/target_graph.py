#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the build's targets against the folders: every target made in a layer folder compiles
only that folder's files and links only the layers that folder may use (include_rules.MAY_USE),
Qt only in the desktop program's folders and SQLite only in data, the links form no cycle, and no
program reaches a test-only target. Prints each problem and exits 1.

    target_graph.py <target_graph.tsv written by CMake>
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from include_rules import MAY_USE, QT_FOLDERS  # noqa: E402

# Targets that tests and fuzzers link and a program never may.
TEST_ONLY = {"ringwald_store_faults"}
LINK_ONLY = re.compile(r"^\$<LINK_ONLY:(.*)>$")


class Target:
    def __init__(self, line: str):
        fields = line.rstrip("\n").split("\t")
        if len(fields) != 4:
            raise ValueError(f"not 'target folder sources links': {line!r}")
        self.name, self.folder = fields[0], fields[1]
        self.sources = [s for s in fields[2].split(";") if s]
        links = []
        for link in fields[3].split(";"):
            match = LINK_ONLY.match(link)
            link = match.group(1) if match else link
            if link and link not in links:
                links.append(link)
        self.links = links


FOLDERS = "# folders: "


def read_graph(text: str):
    """The targets by name, and the folders the build was configured with."""
    targets, folders = {}, []
    for line in text.splitlines():
        if line.startswith(FOLDERS):
            folders = [f for f in line[len(FOLDERS):].split(";") if f]
        elif line.strip():
            target = Target(line)
            targets[target.name] = target
    return targets, folders


def problems(targets, folders):
    made = {t.folder for t in targets.values()}
    for folder in folders:
        if folder not in MAY_USE:
            yield f"{folder}: not a layer (include_rules.MAY_USE names the layers)"
        elif folder not in made:
            yield f"{folder}: no target is made in this folder"
    for t in targets.values():
        if t.folder not in MAY_USE:
            yield f"{t.name}: made in {t.folder}, which is not a layer"
            continue
        for source in t.sources:
            if not source.startswith(t.folder + "/"):
                yield f"{t.name}: compiles {source}, outside {t.folder}/"
        for link in t.links:
            used = targets.get(link)
            if used is not None:
                if used.folder != t.folder and used.folder not in MAY_USE[t.folder]:
                    yield f"{t.name}: links {link} of {used.folder}, which {t.folder} may not use"
            elif link.startswith(("Qt6::", "Cups::")) and t.folder not in QT_FOLDERS:
                yield f"{t.name}: links {link}; Qt belongs to ui, views and app"
            elif link.startswith("SQLite::") and t.folder != "data":
                yield f"{t.name}: links {link}; SQLite belongs to the record manager"
    yield from cycles(targets)
    yield from test_only_reached(targets)


def cycles(targets):
    state = {}  # name -> 1 while on the path, 2 when done

    def visit(name, path):
        state[name] = 1
        for link in targets[name].links:
            if link not in targets:
                continue
            if state.get(link) == 1:
                loop = path[path.index(link):] + [link]
                yield "cycle: " + " -> ".join(loop)
            elif link not in state:
                yield from visit(link, path + [link])
        state[name] = 2

    for name in sorted(targets):
        if name not in state:
            yield from visit(name, [name])


def test_only_reached(targets):
    for program in sorted(n for n in targets if n not in TEST_ONLY):
        seen, stack = set(), [program]
        while stack:
            for link in targets[stack.pop()].links:
                if link in targets and link not in seen:
                    seen.add(link)
                    stack.append(link)
        for reached in sorted(seen & TEST_ONLY):
            yield f"{program}: reaches the test-only {reached}"


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    path = pathlib.Path(sys.argv[1])
    try:
        targets, folders = read_graph(path.read_text())
    except (OSError, ValueError) as error:
        print(f"{path}: {error}", file=sys.stderr)
        return 2
    if not folders:
        print(f"{path}: no '{FOLDERS.strip()}' line", file=sys.stderr)
        return 2
    found = list(problems(targets, folders))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
