#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The layering and licence checkers catch what they exist for: each planted fault below is reported, and the
clean fixtures pass."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import include_rules  # noqa: E402
import licence_lines  # noqa: E402
import target_graph  # noqa: E402


class IncludeRulesTest(unittest.TestCase):
    def problems_with(self, path, line):
        with tempfile.TemporaryDirectory() as root:
            for folder in include_rules.MAY_USE:
                (pathlib.Path(root) / folder).mkdir()
            if path:
                planted = pathlib.Path(root) / path
                planted.parent.mkdir(parents=True, exist_ok=True)
                planted.write_text(line + "\n")
            return list(include_rules.problems(pathlib.Path(root)))

    def test_planted_includes(self):
        cases = [
            ("engine/bout.h", '#include "app/frame.h"', "engine may include only"),
            ("data/posting.cpp", '#include "engine/bout.h"', "data may include only"),
            ("ui/text_pane.cpp", '#include "views/list_window.h"', "ui may include only"),
            ("views/charts.cpp", '#include "app/mdi.h"', "views may include only"),
            ("data/league.cpp", "#include <QString>", "Qt belongs to"),
            ("league/season.cpp", "#include <sqlite3.h>", "SQLite belongs to"),
            ("views/charts.cpp", '#include "../app/mdi.h"', "name the folder"),
        ]
        for path, line, expected in cases:
            with self.subTest(path=path, line=line):
                found = self.problems_with(path, line)
                self.assertEqual(len(found), 1, found)
                self.assertIn(expected, found[0])
                self.assertTrue(found[0].startswith(f"{path}:1:"), found[0])

    def test_allowed_includes(self):
        for path, line in [
            ("views/rankings_window.cpp", '#include "league/rankings.h"'),
            ("data/store/store.cpp", "#include <sqlite3.h>"),
            ("app/frame.cpp", '#include "frame.moc"'),
            ("engine/bout.cpp", '#include "records/bout_result.h"'),
            (None, ""),
        ]:
            with self.subTest(path=path, line=line):
                self.assertEqual(self.problems_with(path, line), [])


# A small graph shaped like the real one.
CLEAN = [
    "# folders: resources;records;engine;data;roster;league;cli;ui;views;app",
    "ringwald_resources\tresources\tresources/string_table.cpp\tringwald_warnings",
    "ringwald_records\trecords\t\t",
    "ringwald_engine\tengine\tengine/bout.cpp\tringwald_records;ringwald_resources",
    "ringwald_data\tdata\tdata/btrieve.cpp\tringwald_records;$<LINK_ONLY:SQLite::SQLite3>",
    "ringwald_store_faults\tdata\tdata/store/fault_vfs.cpp\tringwald_data",
    "ringwald_roster\troster\troster/roster_build.cpp\tringwald_engine;ringwald_data",
    "ringwald_league\tleague\tleague/season.cpp\tringwald_roster;ringwald_engine;ringwald_data",
    "ringwald-cli\tcli\tcli/main.cpp\tringwald_league;ringwald_roster",
    "ringwald_ui\tui\tui/text_pane.cpp\tQt6::Widgets;ringwald_resources",
    "ringwald_views\tviews\tviews/charts.cpp\tringwald_ui;ringwald_league",
    "ringwald_app\tapp\tapp/frame.cpp\tringwald_views",
    "ringwald\tapp\tapp/main.cpp\tringwald_app",
]


def graph_problems(lines):
    return list(target_graph.problems(*target_graph.read_graph("\n".join(lines))))


def replaced(name, line):
    return [line if row.split("\t")[0] == name else row for row in CLEAN]


class TargetGraphTest(unittest.TestCase):
    def test_clean_graph_passes(self):
        self.assertEqual(graph_problems(CLEAN), [])
        # A build without the desktop program has no ui, views or app.
        terminal_only = [row for row in CLEAN if row.split("\t")[0] not in
                         ("ringwald_ui", "ringwald_views", "ringwald_app", "ringwald")]
        terminal_only[0] = "# folders: resources;records;engine;data;roster;league;cli"
        self.assertEqual(graph_problems(terminal_only), [])

    def test_planted_faults(self):
        cases = [
            (replaced("ringwald_records", "ringwald_records\trecords\t\tringwald_engine"),
             "cycle: "),
            (replaced("ringwald_engine",
                      "ringwald_engine\tengine\tengine/bout.cpp;data/posting.cpp\tringwald_records"),
             "compiles data/posting.cpp, outside engine/"),
            (replaced("ringwald_data", "ringwald_data\tdata\tdata/btrieve.cpp\tringwald_engine"),
             "which data may not use"),
            (replaced("ringwald_roster",
                      "ringwald_roster\troster\troster/roster_build.cpp\tringwald_league"),
             "which roster may not use"),
            (replaced("ringwald_league", "ringwald_league\tleague\tleague/season.cpp\tQt6::Core"),
             "Qt belongs to"),
            (replaced("ringwald_engine", "ringwald_engine\tengine\tengine/bout.cpp\tSQLite::SQLite3"),
             "SQLite belongs to"),
            (replaced("ringwald-cli", "ringwald-cli\tcli\tcli/main.cpp\tringwald_store_faults"),
             "ringwald-cli: reaches the test-only ringwald_store_faults"),
            ([row for row in CLEAN if not row.startswith("ringwald_roster\t")],
             "roster: no target is made in this folder"),
        ]
        for lines, expected in cases:
            with self.subTest(expected=expected):
                found = graph_problems(lines)
                self.assertTrue(any(expected in p for p in found), found)


class LicenceLinesTest(unittest.TestCase):
    def test_files_without_the_line_are_reported(self):
        spdx = licence_lines.LICENCE
        files = {
            "engine/bout.cpp": f"// {spdx}\n// The bout.\n",
            "engine/bout.h": "// The bout.\n",  # missing
            "tools/make.py": f"#!/usr/bin/env python3\n# {spdx}\n",
            "tools/late.py": f"#!/usr/bin/env python3\n\"\"\"Doc.\"\"\"\n# {spdx}\n",  # too late
            "scripts/dev": "#!/usr/bin/env bash\necho\n",  # missing
            "engine/CMakeLists.txt": f"// {spdx}\n",  # the wrong comment
            "resources/version.h.in": f"// {spdx}\n",
            "docs/notes.md": "no line needed\n",
            "build-asan/generated.cpp": "// made by the build\n",
            "empty.sh": "",  # missing
        }
        with tempfile.TemporaryDirectory() as root:
            for name, text in files.items():
                path = pathlib.Path(root) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            found = sorted(p.split(":")[0] for p in licence_lines.problems(pathlib.Path(root)))
        self.assertEqual(found, ["empty.sh", "engine/CMakeLists.txt", "engine/bout.h",
                                 "scripts/dev", "tools/late.py"])


class ArchitectureDocumentTest(unittest.TestCase):
    """docs/architecture.md shows newcomers the same table that the checks enforce."""

    def test_the_table_is_the_rule(self):
        document = pathlib.Path(__file__).resolve().parents[2] / "docs" / "architecture.md"
        shown = {}
        for line in document.read_text().splitlines():
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            folder = cells[0].strip("`")
            if len(cells) != 2 or not cells[0].startswith("`") or folder not in include_rules.MAY_USE:
                continue
            uses = cells[1].split("(")[0].strip()  # "nothing else (headers only)"
            shown[folder] = set() if uses == "nothing else" else {u.strip() for u in uses.split(",")}
        self.assertEqual(shown, include_rules.MAY_USE)


if __name__ == "__main__":
    unittest.main()
