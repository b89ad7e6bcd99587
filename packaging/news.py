#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the release notes that ship with the program from NEWS.md: the Debian package's
changelog (gzipped as Debian wants it) and the AppStream metainfo's <releases>.

  news.py changelog NEWS VERSION MAINTAINER OUT.gz
  news.py metainfo NEWS VERSION TEMPLATE OUT
  news.py date NEWS VERSION

Only the releases up to VERSION are written, so the unreleased section stays out of the
package; VERSION must have a release of its own with a date, or nothing is written.
"""

import datetime
import email.utils
import gzip
import html
import re
import sys
import textwrap

HEADING = re.compile(r"^## (\S+) \((unreleased|\d{4}-\d{2}-\d{2})\)\s*$")


def releases(news_path):
    """[(version, date or None, [item text])], newest first, as NEWS.md lists them."""
    found = []
    with open(news_path, encoding="utf-8") as news:
        for number, line in enumerate(news, 1):
            line = line.rstrip("\n")
            heading = HEADING.match(line)
            if heading:
                date = None if heading.group(2) == "unreleased" else heading.group(2)
                found.append((heading.group(1), date, []))
            elif line.startswith("## "):
                sys.exit(f"{news_path}:{number}: a release heading is '## VERSION (YYYY-MM-DD)'")
            elif found and line.startswith("- "):
                found[-1][2].append(line[2:].strip())
            elif found and line.startswith("  ") and found[-1][2]:
                found[-1][2][-1] += " " + line.strip()
    return found


def shipped(news_path, version):
    """The releases up to VERSION, which must be dated."""
    found = releases(news_path)
    for index, (number, date, _) in enumerate(found):
        if number == version:
            if date is None:
                sys.exit(f"{news_path}: {version} has no release date")
            return found[index:]
    sys.exit(f"{news_path}: no release {version}")


def plain(item):
    """An item without its Markdown: `code` and **bold** as bare text."""
    return re.sub(r"\*\*([^*]+)\*\*|`([^`]+)`", lambda m: m.group(1) or m.group(2), item)


def changelog(news_path, version, maintainer, out_path):
    entries = []
    for number, date, items in shipped(news_path, version):
        lines = [f"ringwald ({number}) unstable; urgency=medium", ""]
        for item in items:
            lines += textwrap.wrap(plain(item), 76, initial_indent="  * ",
                                   subsequent_indent="    ", break_on_hyphens=False)
        when = datetime.datetime.strptime(date, "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc)
        lines += ["", f" -- {maintainer}  {email.utils.format_datetime(when)}", ""]
        entries.append("\n".join(lines))
    # No file name or time in the gzip header, so that the package is reproducible.
    with open(out_path, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as out:
            out.write("\n".join(entries).encode("utf-8"))


def metainfo(news_path, version, template_path, out_path):
    rows = []
    for number, date, items in shipped(news_path, version):
        rows.append(f'    <release version="{number}" date="{date}">')
        rows.append("      <description>")
        rows.append("        <ul>")
        rows += [f"          <li>{html.escape(plain(item), quote=False)}</li>" for item in items]
        rows.append("        </ul>")
        rows.append("      </description>")
        rows.append("    </release>")
    with open(template_path, encoding="utf-8") as template:
        text = template.read()
    if "@RINGWALD_RELEASES@" not in text:
        sys.exit(f"{template_path}: no @RINGWALD_RELEASES@ to replace")
    with open(out_path, "w", encoding="utf-8") as out:
        out.write(text.replace("@RINGWALD_RELEASES@", "\n".join(rows)))


def main(argv):
    if len(argv) == 6 and argv[1] == "changelog":
        changelog(*argv[2:])
    elif len(argv) == 6 and argv[1] == "metainfo":
        metainfo(*argv[2:])
    elif len(argv) == 4 and argv[1] == "date":
        print(shipped(argv[2], argv[3])[0][1])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
