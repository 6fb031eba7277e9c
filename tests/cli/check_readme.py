#!/usr/bin/env python3
"""The README's examples, run as a reader would run them, against a library
made for them.

Usage: check_readme.py TRACKMEND README

Every line of the README's shell examples that begins "$ trackmend" is run,
its paths taken to a made library: ~/pce (/home/me/pce in the outputs)
holds Bikini/ (Bikini Girls (U)), Hawaii/ (The Local Girls of Hawaii (U)),
A3/ (A. III (J)), each at its sizes and of zeros, Implode/ (Implode (U), an
audio track 588 samples short) and Other/ (a data track a sector short of
any title); syscard3.pce is a card made with the checksum of the Super
System Card 3.0 (check_system_cards.py makes it). Each example gets a fresh copy. The lines
the README shows under an example must be lines of what it prints, in their
order ("..." stands for lines left out), and each example must end with the
exit code this test knows for it: an example the test does not know fails.
The README's list of the commands must be the one --help gives.

The built-in checksums are of real discs, which a made set is not: the
collection's example is run against a DAT of those checksums (the program's
own --fixdat of them all) in which the Local Girls of Hawaii's disc is the
made set's, as this test's own encoder of redump's sectors makes it.
"""

import hashlib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "verify"))
sys.path.insert(0, os.path.join(HERE, "..", "export"))
from track_files import write_track  # noqa: E402
from check_verify import mode1_sector  # noqa: E402
from check_system_cards import JAPAN3, card  # noqa: E402

# Each example's exit code; the collection's example also gets the made DAT.
EXITS = {
    "trackmend titles implode": 0,
    "trackmend show 173": 0,
    "trackmend identify ~/pce/Implode": 0,
    "trackmend check Implode ~/pce/Implode": 1,
    "trackmend repair ~/pce/Implode": 0,
    "trackmend repair Implode ~/pce/Implode --limit 5": 0,
    # A set of zeros is no dump of Bikini Girls'.
    "trackmend verify Bikini ~/pce/Bikini": 1,
    'trackmend verify ~/pce/Hawaii --dat "NEC - PC Engine CD & TurboGrafx CD - Datfile (520).dat"': 0,
    "trackmend export Bikini ~/pce/Bikini --for mister --out /media/sd/games/TGFX16-CD": 0,
    "trackmend export ~/pce/Bikini --format chd --out ~/chd": 0,
    "trackmend export --list-devices": 0,
    "trackmend export --for mister --system-card syscard3.pce --out /media/sd/games/TGFX16-CD": 0,
    # Zeros are no dump's audio at any offset: nothing is written.
    "trackmend export ~/pce/A3 --dat redump.dat --correct-offset --out ~/redump": 1,
    "trackmend check --library ~/pce": 1,
    "trackmend verify --library ~/pce --missing --fixdat missing.dat": 1,
    "trackmend export --library ~/pce --for mister --out /media/sd/games/TGFX16-CD": 1,
}
HAWAII = 2775040  # The Local Girls of Hawaii's one track


def examples(readme):
    """Each "$ trackmend" line of the shell blocks, with the lines shown under it."""
    found = []
    for block in re.findall(r"^```sh\n(.*?)^```", readme, re.MULTILINE | re.DOTALL):
        for line in block.split("\n"):
            if line.startswith("$ "):
                found.append((re.sub(r"\s+#.*$", "", line[2:]).strip(), []))
            elif found and line:
                found[-1][1].append(line)
    return [(command, shown) for command, shown in found if command.startswith("trackmend ")]


def make_library(pce):
    for folder in ("Bikini", "Hawaii", "Implode", "A3", "Other"):
        os.makedirs(os.path.join(pce, folder))
    write_track(os.path.join(pce, "Bikini", "Bikini.iso"), False, 9205760)
    write_track(os.path.join(pce, "Other", "Bikini.iso"), False, 9205760 - 2048)
    write_track(os.path.join(pce, "Hawaii", "Hawaii.iso"), False, HAWAII)
    implode = [1470464, 2751884, 38455244, 39062060, 39640652, 38455244, 39513644, 31714412, 35632844, 33280844]
    for k, size in enumerate(implode):
        write_track(os.path.join(pce, "Implode", "Track-%02d.%s" % (k + 1, "iso" if k == 0 else "wav")), k > 0,
                    size - (588 * 4 if k == 2 else 0))
    for k, size in enumerate([7914524, 3645440, 9325724, 5656604, 5917676, 3151724]):
        write_track(os.path.join(pce, "A3", "Track-%02d.%s" % (k + 1, "iso" if k == 1 else "wav")), k != 1, size)
    # The disc's one track as redump dumps it: every sector Mode 1 at its
    # address, from the first, with no pregap in the file.
    return b"".join(mode1_sector(n, bytes(2048)) for n in range(HAWAII // 2048))


def made_dat(trackmend, work, data):
    """The built-in checksums as a DAT, the Local Girls of Hawaii's disc made the set's."""
    empty = os.path.join(work, "empty")
    os.mkdir(empty)
    every = os.path.join(work, "every.dat")
    subprocess.run([trackmend, "verify", "--library", empty, "--missing", "--fixdat", every], capture_output=True)
    text = open(every, encoding="utf-8").read()
    name = "Local Girls of Hawaii, The (USA)"
    game = re.search(r'\t<game name="%s">.*?</game>\n' % re.escape(name), text, re.DOTALL)
    if game is None:
        raise SystemExit("check_readme.py: the built-in data has no disc named %s" % name)
    rom = '\t\t<rom name="%s.bin" size="%d" crc="%08x" sha1="%s"/>\n' % (
        name, len(data), zlib.crc32(data), hashlib.sha1(data).hexdigest())
    mine = '\t<game name="%s">\n\t\t<description>%s</description>\n%s\t</game>\n' % (name, name, rom)
    return text[:game.start()] + mine + text[game.end():]


def matches(shown, printed):
    """Whether the lines shown are lines printed, in order, "..." standing for any."""
    at = 0
    skipping = False
    for line in shown:
        if line == "...":
            skipping = True
            continue
        while at < len(printed) and printed[at] != line:
            if not skipping:
                return False
            at += 1
        if at == len(printed):
            return False
        at += 1
        skipping = False
    return True


def main():
    trackmend, readme_path = sys.argv[1:3]
    readme = open(readme_path, encoding="utf-8").read()
    failed = 0
    # The README's list of the commands is the general help's, word for word.
    general = subprocess.run([trackmend, "--help"], capture_output=True, text=True).stdout
    listed = general.split("Commands:\n", 1)[1].split("\n\n", 1)[0] + "\n"
    if "## The command line\n\n```\n" + listed + "```\n" not in readme:
        print("FAILED: the README's list of commands is not the one 'trackmend --help' gives:\n" + listed)
        failed += 1
    with tempfile.TemporaryDirectory() as work:
        made = os.path.join(work, "made")
        data = make_library(made)
        dat = made_dat(trackmend, work, data)
        found = examples(readme)
        for command in sorted(set(EXITS) - {c for c, _ in found}):
            print("FAILED: the README no longer has the example %r" % command)
            failed += 1
        for n, (command, shown) in enumerate(found):
            if command not in EXITS:
                print("FAILED: the README's example %r is one this test does not know" % command)
                failed += 1
                continue
            place = os.path.join(work, "example%d" % n)
            pce, out = os.path.join(place, "pce"), os.path.join(place, "out")
            os.makedirs(out)
            subprocess.run(["cp", "-a", "--sparse=always", made, pce], check=True)
            for name in ("NEC - PC Engine CD & TurboGrafx CD - Datfile (520).dat", "redump.dat", "made.dat"):
                with open(os.path.join(place, name), "w", encoding="utf-8") as file:
                    file.write(dat)
            # No card is shipped: the System Card's example gets one made with its checksum.
            with open(os.path.join(place, "syscard3.pce"), "wb") as file:
                file.write(card(JAPAN3, "plain"))
            line = command.replace("~/pce", pce).replace("/media/sd/games/TGFX16-CD", out + "/sd")
            line = line.replace("~/chd", out + "/chd").replace("~/redump", out + "/redump")
            arguments = shlex.split(line)[1:]
            if command.startswith("trackmend verify --library"):
                arguments += ["--dat", "made.dat"]
            result = subprocess.run([trackmend, *arguments], cwd=place, capture_output=True, text=True)
            printed = result.stdout.replace(pce + "/", "/home/me/pce/").replace(out + "/sd/",
                                                                              "/media/sd/games/TGFX16-CD/")
            if result.returncode != EXITS[command] or not matches(shown, printed.split("\n")):
                print("FAILED: %s: exit %d (the README's %d), printed:\n%s%s" %
                      (command, result.returncode, EXITS[command], printed, result.stderr))
                failed += 1
            shutil.rmtree(place)
    if failed:
        return 1
    print("ok: the README's %d examples do what it shows" % len(found))
    return 0


if __name__ == "__main__":
    sys.exit(main())
