#!/usr/bin/env python3
"""The help and the manual page, as a newcomer reads them.

Usage: check_help.py TRACKMEND MANUAL VERSION

- `trackmend --help` fits one screen (50 lines of 80 columns), lists every
  command, names every option that any `COMMAND --help` names, and its exit
  codes cover every code and every command.
- Each `COMMAND --help` is whole: its usage lines and its option list name
  the same options, and it has its JSON keys, the files it writes and its
  exit codes; every key of every JSON document the commands print for a
  made set and library is named in its command's help.
- `--version` and `-V` print the version and the licences.
- The manual page, as man renders it, holds every line of those texts, each
  as often as they have it, and no line of its own but its section headings:
  made from the help, it cannot say more or less.
"""

import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from track_files import write_track  # noqa: E402

problems = []
# The headings the manual page turns into sections of its own.
SECTION_HEADINGS = {"JSON output:", "Files written:", "Exit codes:"}
OPTION = re.compile(r"(?<![\w-])(--[a-z][a-z0-9-]*|-[a-zA-Z])(?![\w-])")


def problem(text):
    problems.append(text)
    print("FAILED: " + text)


def run(trackmend, *arguments):
    return subprocess.run([trackmend, *arguments], capture_output=True, text=True)


def part(text, heading):
    """The lines under heading, up to the next blank line."""
    return text.split("\n" + heading + "\n", 1)[1].split("\n\n", 1)[0] if "\n" + heading + "\n" in text else ""


def check_general(general, helps):
    lines = general.rstrip("\n").split("\n")
    if len(lines) > 50 or max(len(line) for line in lines) > 80:
        problem("--help is %d lines, the longest %d columns" % (len(lines), max(len(line) for line in lines)))
    named = set(OPTION.findall(general))
    exits = part(general, "Exit codes:")
    for name, text in helps.items():
        missing = sorted(set(OPTION.findall(text)) - named)
        if missing:
            problem("--help does not name %s of '%s --help'" % (", ".join(missing), name))
        codes = set(re.findall(r"^  (\d)  ", part(text, "Exit codes:"), re.MULTILINE))
        if not codes or not codes <= set(re.findall(r"^  (\d)  ", exits, re.MULTILINE)):
            problem("--help's exit codes lack some of %s's: %s" % (name, sorted(codes)))
        if not re.search(r"\b%s\b" % name, exits):
            problem("--help's exit codes do not name %s" % name)


def check_command(name, text):
    if not text.startswith("Usage: trackmend %s " % name):
        problem("'%s --help' begins %r" % (name, text[:40]))
    at = [text.find("\n%s\n" % heading) for heading in ("Options:", "JSON output:", "Files written:", "Exit codes:")]
    if -1 in at or at != sorted(at):
        problem("'%s --help' lacks a part or has them out of order: %s" % (name, at))
        return
    if max(len(line) for line in text.split("\n")) > 80:
        problem("'%s --help' has a line wider than 80 columns" % name)
    usage = text.split("\n\n", 1)[0]
    listed = set()
    for line in part(text, "Options:").split("\n"):
        match = re.match(r"  (?:(-[a-zA-Z]), )?(--[a-z-]+)", line)
        if match:
            listed.update(option for option in match.groups() if option)
    if set(OPTION.findall(usage)) | {"-h", "--help"} != listed:
        problem("'%s --help': the usage lines name %s, the options %s" %
                (name, sorted(set(OPTION.findall(usage))), sorted(listed)))


def keys_of(document, skip=("summary",)):
    keys = set()
    if isinstance(document, dict):
        for key, value in document.items():
            keys.add(key)
            if key not in skip:
                keys |= keys_of(value)
    elif isinstance(document, list):
        for value in document:
            keys |= keys_of(value)
    return keys


def check_json_keys(trackmend, helps, general):
    with tempfile.TemporaryDirectory() as root:
        bikini, damaged = os.path.join(root, "Bikini"), os.path.join(root, "Bomberman")
        os.mkdir(bikini)
        os.mkdir(damaged)
        write_track(os.path.join(bikini, "Bikini.iso"), False, 9205760)
        # Row 33, its audio track a sector short: a repair has work to do.
        write_track(os.path.join(damaged, "Track-01.wav"), True, 7077212 - 2352)
        write_track(os.path.join(damaged, "Track-02.iso"), False, 636928)
        out = os.path.join(root, "out")
        runs = [("titles", ["titles", "bikini", "--json"]), ("show", ["show", "26", "--json"]),
                ("identify", ["identify", bikini, "--json"]), ("check", ["check", damaged, "--json"]),
                ("check", ["check", "--library", root, "--json"]), ("verify", ["verify", bikini, "--json"]),
                ("verify", ["verify", "--library", root, "--missing", "--json"]),
                ("export", ["export", "--library", bikini, "--out", out, "--json"]),
                ("repair", ["repair", damaged, "--json"]), ("repair", ["repair", "--library", root, "--json"])]
        for name, arguments in runs:
            result = run(trackmend, *arguments)
            try:
                document = json.loads(result.stdout)
            except ValueError:
                problem("%s printed no JSON document: %r %r" % (" ".join(arguments[:2]), result.stdout, result.stderr))
                continue
            words = part(helps[name], "JSON output:")
            unnamed = sorted(key for key in keys_of(document) if '"%s"' % key not in words)
            if unnamed:
                problem("'%s --help' does not name the keys %s of %s's document" % (name, unnamed, arguments[:2]))
        # A command that cannot go on answers with the document the general help names.
        result = run(trackmend, "check", "--json", "--limit", "0", bikini)
        if sorted(keys_of(json.loads(result.stdout))) != ["error", "exitCode"] or \
                '{"error", "exitCode"}' not in general:
            problem("the error document: %r" % result.stdout)


def rendered_manual(manual):
    page = subprocess.run(["man", "-l", manual], capture_output=True, text=True,
                          env=dict(os.environ, MANWIDTH="160", LANG="C.UTF-8", MAN_KEEP_FORMATTING="")).stdout
    return re.sub(r".\x08", "", page)


def check_manual(manual, version, texts):
    page = rendered_manual(manual).rstrip("\n").split("\n")
    if not page or not page[0].startswith("TRACKMEND(1)") or not re.match(r"trackmend %s\s" % re.escape(version),
                                                                           page[-1]):
        problem("the manual's header and footer: %r %r" % (page[:1], page[-1:]))
        return
    own = {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "JSON OUTPUT", "FILES", "EXIT STATUS", "COPYRIGHT"}
    shown = {}
    for line in page[1:-1]:
        if line in own or re.fullmatch(r"   [a-z]+", line) or not line.strip():
            continue
        shown[line.strip()] = shown.get(line.strip(), 0) + 1
    told = {}
    for text in texts:
        for line in text.rstrip("\n").split("\n"):
            line = re.sub(r"^Usage: ", "", line).strip()
            if line and line not in SECTION_HEADINGS:
                told[line] = told.get(line, 0) + 1
    # The page's NAME is the general help's first words; the version's first
    # line is in its footer.
    name = texts[0].split("\n\n")[1]
    told.pop("trackmend " + version, None)
    shown.pop("trackmend - " + name[0].lower() + name[1:].rstrip("."), None)
    for line in sorted(set(told) | set(shown)):
        if told.get(line, 0) != shown.get(line, 0):
            problem("the manual has %r %d time(s), the help %d" % (line, shown.get(line, 0), told.get(line, 0)))


def main():
    trackmend, manual, version = sys.argv[1:4]
    general = run(trackmend, "--help").stdout
    names = []
    for name in re.findall(r"^  ([a-z]+) ", part(general, "Commands:"), re.MULTILINE):
        if name not in names:
            names.append(name)
    helps = {}
    for name in names:
        result = run(trackmend, name, "--help")
        helps[name] = result.stdout
        if result.returncode != 0:
            problem("'%s --help' exits %d" % (name, result.returncode))
        check_command(name, result.stdout)
    check_general(general, helps)
    check_json_keys(trackmend, helps, general)
    versions = [run(trackmend, option) for option in ("--version", "-V")]
    if versions[0].stdout != versions[1].stdout or any(v.returncode != 0 for v in versions) or \
            not versions[0].stdout.startswith("trackmend %s\n" % version) or \
            "GNU General Public License, version 3" not in versions[0].stdout:
        problem("--version and -V: %r %r" % (versions[0].stdout[:80], versions[1].stdout[:80]))
    check_manual(manual, version, [general] + list(helps.values()) + [versions[0].stdout])
    if problems:
        return 1
    print("ok: the help names every command and option, and the manual page is made of it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
