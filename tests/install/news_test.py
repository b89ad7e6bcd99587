#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The release notes made from NEWS.md: the package's changelog and the metainfo's releases carry
the releases up to the version built, newest first, never the unreleased one, and a NEWS.md
without a dated release of that version stops the build."""

import gzip
import pathlib
import subprocess
import sys
import tempfile
import unittest

NEWS_PY = pathlib.Path(__file__).resolve().parents[2] / "packaging" / "news.py"

NEWS = """# News

## 1.3.0 (unreleased)

- Not yet out.

## 1.2.0 (2027-02-01)

- Titles & lineage, `backup` to
  standard output.
- **Faster** bouts.

## 1.1.0 (2026-12-25)

- The first release.
"""


def run(*args):
    return subprocess.run([sys.executable, str(NEWS_PY), *args], capture_output=True, text=True)


class NewsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.dir.name)
        self.news = self.root / "NEWS.md"
        self.news.write_text(NEWS)

    def tearDown(self):
        self.dir.cleanup()

    def test_changelog_has_the_releases_up_to_the_version(self):
        out = self.root / "changelog.gz"
        done = run("changelog", str(self.news), "1.2.0", "Dev <dev@example.org>", str(out))
        self.assertEqual(done.returncode, 0, done.stderr)
        text = gzip.decompress(out.read_bytes()).decode()
        self.assertTrue(text.startswith("ringwald (1.2.0) unstable; urgency=medium\n"), text)
        self.assertIn("ringwald (1.1.0)", text)
        self.assertNotIn("1.3.0", text)
        self.assertNotIn("Not yet out", text)
        self.assertIn("  * Titles & lineage, backup to standard output.\n", text)
        self.assertIn("  * Faster bouts.\n", text)
        self.assertIn(" -- Dev <dev@example.org>  Mon, 01 Feb 2027 00:00:00 +0000\n", text)
        self.assertTrue(all(len(line) <= 80 for line in text.splitlines()))
        # The same notes give the same bytes (no name or time in the gzip header).
        again = self.root / "again.gz"
        run("changelog", str(self.news), "1.2.0", "Dev <dev@example.org>", str(again))
        self.assertEqual(out.read_bytes(), again.read_bytes())

    def test_metainfo_releases_are_escaped_and_in_order(self):
        template = self.root / "in.xml"
        template.write_text("<releases>\n@RINGWALD_RELEASES@\n</releases>\n")
        out = self.root / "out.xml"
        done = run("metainfo", str(self.news), "1.2.0", str(template), str(out))
        self.assertEqual(done.returncode, 0, done.stderr)
        text = out.read_text()
        self.assertLess(text.index('version="1.2.0" date="2027-02-01"'),
                        text.index('version="1.1.0" date="2026-12-25"'))
        self.assertIn("<li>Titles &amp; lineage, backup to standard output.</li>", text)
        self.assertNotIn("1.3.0", text)

    def test_a_version_without_a_dated_release_is_refused(self):
        for version, expected in [("1.3.0", "has no release date"), ("2.0.0", "no release 2.0.0")]:
            with self.subTest(version=version):
                done = run("date", str(self.news), version)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(expected, done.stderr)
        self.news.write_text(NEWS.replace("## 1.1.0 (2026-12-25)", "## 1.1.0 (Christmas)"))
        done = run("date", str(self.news), "1.2.0")
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("NEWS.md:13: a release heading is", done.stderr)


if __name__ == "__main__":
    unittest.main()
