#!/usr/bin/env python3
"""Write the manual page trackmend.1 from the program's own help texts.

Usage: make_manual.py TRACKMEND OUTPUT VERSION

The page and `--help` say the same because the page is made from `--help`:
the general help first, then each command's own, as the program prints them,
for the commands the general help lists.
"""

import re
import subprocess
import sys


def help_text(trackmend, *arguments):
    return subprocess.run([trackmend, *arguments, "--help"], check=True, capture_output=True,
                          text=True).stdout


def commands(general_help):
    # The general help lists the commands from the program's own table, each
    # one's line starting with its name; the library line names check again.
    listed = general_help.split("Commands:\n", 1)[1].split("\n\n", 1)[0]
    names = []
    for name in re.findall(r"^  ([a-z]+) ", listed, re.MULTILINE):
        if name not in names:
            names.append(name)
    return names


def roff(text):
    # Preformatted, with the characters roff would take as its own escaped.
    lines = []
    for line in text.rstrip("\n").split("\n"):
        line = line.replace("\\", "\\e")
        if line.startswith((".", "'")):
            line = "\\&" + line
        lines.append(line)
    return ".nf\n" + "\n".join(lines) + "\n.fi\n"


def main():
    if len(sys.argv) != 4:
        sys.stderr.write("usage: make_manual.py TRACKMEND OUTPUT VERSION\n")
        return 2
    trackmend, output, version = sys.argv[1:]
    page = [
        '.TH TRACKMEND 1 "" "trackmend %s" "User Commands"' % version,
        ".SH NAME",
        "trackmend \\- check and repair PC Engine CD ISO/WAV track file sets",
        ".SH SYNOPSIS",
        ".B trackmend",
        ".I COMMAND",
        "[\\fIOPTIONS\\fR] [\\fIARGUMENTS\\fR]",
        ".SH DESCRIPTION",
        roff(help_text(trackmend)),
    ]
    for command in commands(help_text(trackmend)):
        page.append(".SH COMMAND: %s" % command.upper())
        page.append(roff(help_text(trackmend, command)))
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(page))
    return 0


if __name__ == "__main__":
    sys.exit(main())
