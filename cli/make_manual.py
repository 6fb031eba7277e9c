#!/usr/bin/env python3
"""Write the manual page trackmend.1 from the program's own help texts.

Usage: make_manual.py TRACKMEND OUTPUT VERSION

The page says what --help says because it is made of nothing else: the
general help, each command's own help (for the commands the general help
lists) and --version, each block of them in the page's sections as the
program prints it. A command's help has fixed parts (cli/help/command_help):
its usage lines, what it does, then "Options:", "JSON output:", "Files
written:" and "Exit codes:"; the general help its usage, what the program
does, "Commands:", a paragraph of the words they share, "Exit codes:" and a
last paragraph. The page's own words are its section headings alone.
"""

import re
import subprocess
import sys

PARTS = ("Options:", "JSON output:", "Files written:", "Exit codes:")


def output(trackmend, *arguments):
    return subprocess.run([trackmend, *arguments], check=True, capture_output=True, text=True).stdout


def paragraphs(text):
    return text.rstrip("\n").split("\n\n")


def command_names(general):
    # The general help lists the commands in the program's order, each form's
    # line starting with the command's name.
    listed = general.split("Commands:\n", 1)[1].split("\n\n", 1)[0]
    names = []
    for name in re.findall(r"^  ([a-z]+) ", listed, re.MULTILINE):
        if name not in names:
            names.append(name)
    return names


def command_parts(text):
    """A command's help as its usage lines, its description, and each part."""
    usage, rest = text.split("\n\n", 1)
    parts = {}
    for heading in reversed(PARTS):
        rest, found, body = rest.rpartition("\n" + heading + "\n")
        if not found:
            raise SystemExit("make_manual.py: a command's help has no '%s' part" % heading)
        parts[heading] = body.rstrip("\n")
    parts["description"] = rest.rstrip("\n")
    lines = [re.sub(r"^(Usage: |       )", "", line) for line in usage.split("\n")]
    return lines, parts


def roff(text):
    # Preformatted, with the characters roff would take as its own escaped.
    lines = []
    for line in text.rstrip("\n").split("\n"):
        line = line.replace("\\", "\\e")
        if line.startswith((".", "'")):
            line = "\\&" + line
        lines.append(line)
    return ".nf\n" + "\n".join(lines) + "\n.fi"


def main():
    if len(sys.argv) != 4:
        sys.stderr.write("usage: make_manual.py TRACKMEND OUTPUT VERSION\n")
        return 2
    trackmend, path, version = sys.argv[1:]
    general = output(trackmend, "--help")
    blocks = paragraphs(general)
    usage, intro = blocks[0], blocks[1]
    commands_block = next(block for block in blocks if block.startswith("Commands:\n"))
    exit_block = next(block for block in blocks if block.startswith("Exit codes:\n"))
    shared = [block for block in blocks[2:] if block not in (commands_block, exit_block)]
    helps = {name: command_parts(output(trackmend, name, "--help")) for name in command_names(general)}
    licence = output(trackmend, "--version").split("\n", 1)[1]

    page = ['.TH TRACKMEND 1 "" "trackmend %s" "User Commands"' % version,
            ".SH NAME",
            # The general help's first words, as a manual's name line has them.
            "trackmend \\- " + intro[0].lower() + intro[1:].rstrip("."),
            ".SH SYNOPSIS",
            roff("\n".join([re.sub(r"^(Usage: |       )", "", line) for line in usage.split("\n")] +
                           [line for lines, _ in helps.values() for line in lines])),
            ".SH DESCRIPTION",
            roff("\n\n".join([intro, commands_block] + shared))]
    page.append(".SH COMMANDS")
    for name, (_, parts) in helps.items():
        page += [".SS " + name, roff(parts["description"] + "\n\nOptions:\n" + parts["Options:"])]
    for section, heading in (("JSON OUTPUT", "JSON output:"), ("FILES", "Files written:")):
        page.append(".SH " + section)
        for name, (_, parts) in helps.items():
            page += [".SS " + name, roff(parts[heading])]
    page += [".SH EXIT STATUS", roff(exit_block.split("\n", 1)[1])]
    for name, (_, parts) in helps.items():
        page += [".SS " + name, roff(parts["Exit codes:"])]
    page += [".SH COPYRIGHT", roff(licence)]
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(page) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
