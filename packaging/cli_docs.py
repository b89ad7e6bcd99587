#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes a program's manual page, and for ringwald-cli its bash completion, from the program's own
--help, so that neither can fall behind the commands.

  cli_docs.py man PROGRAM NAME VERSION DATE SECTION_FILE OUT
  cli_docs.py completion PROGRAM NAME OUT

PROGRAM is run with --help, and every command it lists with COMMAND --help, down to the last
level. DATE (YYYY-MM-DD) is the release's, for the page's header. SECTION_FILE holds further
roff: the lines before a line `.\" COMMANDS` go before the options and commands (the
DESCRIPTION), the rest after them (FILES, ENVIRONMENT, ...).
"""

import re
import subprocess
import sys

SECTION = re.compile(r"^([A-Z][A-Za-z ]*):\s*$")
ENTRY = re.compile(r"^  (\S.*?)(?:\s{2,}(\S.*))?$")


class Help:
    """One --help text: the description, the usage line, its entry lists and free sections."""

    def __init__(self, text):
        self.description = ""
        self.usage = ""
        self.entries = {}  # "Options" -> [(names, description)]
        self.free = []  # [(title, [lines])]: the examples and other prose at the end
        section = None
        lines = text.rstrip("\n").split("\n")
        for line in lines:
            if line.startswith("Usage: "):
                self.usage = line[len("Usage: "):]
                section = None
                continue
            match = SECTION.match(line)
            if match:
                title = match.group(1)
                # The commands are listed in groups, each under a heading ending in "commands".
                if title.endswith(" commands"):
                    title = "Subcommands"
                if title in ("Positionals", "Options", "Subcommands"):
                    section = ("entries", title)
                    self.entries.setdefault(title, [])
                else:
                    section = ("free", title)
                    self.free.append((title, []))
                continue
            if section is None:
                # The description line stands before the usage line (CLI11) or after it.
                if line.strip() and not self.description:
                    self.description = line.strip()
                continue
            if section[0] == "free":
                self.free[-1][1].append(line)
                continue
            if not line.strip():
                continue
            entries = self.entries[section[1]]
            if line.startswith("   ") and entries:
                # A description pushed to its own line by a long option name.
                names, text_ = entries[-1]
                entries[-1] = (names, (text_ + " " + line.strip()).strip())
                continue
            match = ENTRY.match(line)
            if match:
                entries.append((match.group(1).strip(), (match.group(2) or "").strip()))
        for _, body in self.free:
            while body and not body[-1].strip():
                body.pop()

    def subcommands(self):
        return [names.split()[0] for names, _ in self.entries.get("Subcommands", [])]


def read_help(program, path):
    run = subprocess.run([program, *path, "--help"], capture_output=True, text=True,
                         env={"LC_ALL": "C", "PATH": "/usr/bin:/bin"})
    if run.returncode != 0:
        sys.exit(f"cli_docs: {' '.join([program, *path])} --help failed: {run.stderr.strip()}")
    return Help(run.stdout)


def walk(program, path=()):
    """Every command path with its help, the program itself first."""
    help_ = read_help(program, list(path))
    yield list(path), help_
    for sub in help_.subcommands():
        yield from walk(program, (*path, sub))


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return ("\\&" + text) if text.startswith((".", "'")) else text


def option_names(names):
    """'--sort TEXT:{a,b}' -> ('--sort', 'TEXT:{a,b}'); CLI11's 'Excludes:' notes dropped."""
    names = re.sub(r"\s+(Excludes|Needs):.*$", "", names)
    names = re.sub(r"\s+(REQUIRED\b|\(required\))", "", names)  # the synopsis shows what is required
    parts = names.split(None, 1)
    return parts[0], (parts[1] if len(parts) > 1 else "")


def man_entries(out, entries):
    for names, description in entries:
        flag, value = option_names(names)
        out.append(".TP")
        out.append(f"\\fB{roff(flag)}\\fR" + (f" \\fI{roff(value)}\\fR" if value else ""))
        out.append(roff(description))


def man_free(out, free):
    for title, body in free:
        out.append(f".PP\n\\fB{roff(title)}:\\fR")
        out.append(".RS 4\n.nf")
        out.extend(roff(line.strip()) for line in body if line.strip())
        out.append(".fi\n.RE")


def make_man(program, name, version, date, section_file, out_path):
    commands = list(walk(program))
    top = commands[0][1]
    out = [
        f'.TH {roff(name.upper())} 1 "{roff(date)}" "ringwald {roff(version)}" "User Commands"',
        ".SH NAME",
        f"{roff(name)} \\- {roff(top.description)}",
        ".SH SYNOPSIS",
        roff(top.usage),
    ]
    with open(section_file, encoding="utf-8") as extra:
        before, _, after = extra.read().rpartition('.\\" COMMANDS\n')
    if before.strip():
        out.append(before.rstrip("\n"))
    if top.entries.get("Options"):
        out.append(".SH OPTIONS")
        man_entries(out, top.entries["Options"])
        man_free(out, top.free)
    if len(commands) > 1:
        out.append(".SH COMMANDS")
        for path, help_ in commands[1:]:
            if help_.subcommands():
                out.append(f".SS {roff(' '.join(path))}")
                out.append(roff(help_.description))
                continue
            out.append(f".SS {roff(' '.join(path))}")
            out.append(roff(help_.description))
            out.append(f".PP\n\\fB{roff(help_.usage)}\\fR")
            man_entries(out, help_.entries.get("Positionals", []))
            man_entries(out, [e for e in help_.entries.get("Options", [])
                              if not e[0].startswith("-h,")])
            man_free(out, help_.free)
    out.append(after.rstrip("\n"))
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def division_words(program):
    """The divisions as one word each ("jrwelterweight"), from the program's own refusal of a
    division it does not know; none when it says no list."""
    run = subprocess.run([program, "boxers", "?"], capture_output=True, text=True,
                         env={"LC_ALL": "C", "PATH": "/usr/bin:/bin"})
    for line in run.stderr.splitlines():
        if line.startswith("Divisions:"):
            names = line[len("Divisions:"):].split(",")
            return [re.sub(r"[^a-z0-9]", "", n.lower()) for n in names if n.strip()]
    return []


def make_completion(program, name, out_path):
    commands = list(walk(program))
    divisions = " ".join(division_words(program))
    function = "_" + re.sub(r"\W", "_", name)
    cases = []
    for path, help_ in commands:
        key = " ".join(path)
        words = help_.subcommands()
        values = []
        positionals = [n.split()[0] for n, _ in help_.entries.get("Positionals", [])]
        if any(n.lower() == "division" for n in positionals):
            words += divisions.split()
        # A command that takes a file or a folder completes the paths too.
        paths = any(n in ("FILE", "SRC", "DATA", "DIR") or "FOLDER" in names or "FILE" in names
                    for n, (names, _) in zip(positionals, help_.entries.get("Positionals", [])))
        for names, description in help_.entries.get("Options", []):
            flag, value = option_names(names)
            for f in flag.split(","):
                words.append(f)
                choices = re.search(r"\{([^}]*)\}", value)
                if f == "--division" and divisions:
                    values.append(f'      {f}) reply="{divisions}" ;;')
                elif choices:
                    values.append(f'      {f}) reply="{" ".join(choices.group(1).split(","))}" ;;')
                elif value:
                    path_like = re.search(r"folder|directory|file", description.lower())
                    values.append(f"      {f}) reply={'FILE' if path_like else 'NONE'} ;;")
        cases.append(f'    "{key}")\n      words="{" ".join(words)}"\n'
                     + ('      files=yes\n' if paths else '')
                     + '      case $prev in\n'
                     + "\n".join(values + ["      *) ;;"]) + "\n      esac ;;")
    script = f"""# bash completion for {name}: its commands, their options and the choices of each option.
# Made from `{name} --help`.
{function}() {{
  local cur=${{COMP_WORDS[COMP_CWORD]}} prev=${{COMP_WORDS[COMP_CWORD-1]}}
  local path="" words="" reply="" files="" i w
  # The command path typed so far: the leading words that name commands.
  for ((i = 1; i < COMP_CWORD; i++)); do
    w=${{COMP_WORDS[i]}}
    case "${{path:+$path }}$w" in
{chr(10).join(f'      "{" ".join(p)}") path="{" ".join(p)}" ;;' for p, _ in commands[1:])}
      *) [[ $w == -* ]] || [[ -n $path ]] || break ;;
    esac
  done
  case $path in
{chr(10).join(cases)}
  esac
  if [[ $reply == NONE ]]; then
    COMPREPLY=()
  elif [[ $reply == FILE ]]; then
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  elif [[ -n $reply ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$reply" -- "$cur")
  elif [[ -n $files && $cur != -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur"; compgen -f -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
  fi
}}
complete -o filenames -F {function} {name}
"""
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(script)


def main(argv):
    if len(argv) == 8 and argv[1] == "man":
        make_man(*argv[2:])
    elif len(argv) == 5 and argv[1] == "completion":
        make_completion(*argv[2:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
