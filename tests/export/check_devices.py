#!/usr/bin/env python3
"""export --for DEVICE makes what each device's loader takes, checked against
the devices' rules as written here and against Mednafen and chdman.

Usage: check_devices.py TRACKMEND TOC_JSON [MEDNAFEN]

Row 4 (A. III (J): an audio track, a data track, four audio tracks; random
content) is exported for every device. For each: the folder (one named after
the game where the device wants one), exactly one sheet a folder, no PREGAP
line, the number of files and of FILE lines (one BIN for the disc where the
device takes a single image), the bytes (a single BIN is redump's track files
one after another), and Mednafen's TOC of the sheet, which must be the TOC
database's. chdman takes the single BIN's sheet. A disc of 37 tracks (row 83)
is one BIN for the Pocket, which takes at most 26 files a game. MAME gets a
CHD of every track.
"""

import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_export import mednafen_toc  # noqa: E402
from track_files import write_track  # noqa: E402

# device: (a CHD, one BIN for the disc, a folder named after the game, the most files a game)
RULES = {
    "redump": (False, False, False, None),
    "mister": (False, False, True, None),
    "mist": (False, True, True, None),
    "pocket": (False, False, True, 26),
    "duo": (False, False, True, None),
    "geargrafx": (False, False, False, None),
    "libretro": (False, False, False, None),
    "mame": (True, False, False, None),
}
problems = []


def problem(text):
    problems.append(text)
    print(text)


def make_set(folder, tracks, content):
    for k, token in enumerate(tracks.split()):
        audio, size = token[0] == "A", int(token[1:])
        body = random.randbytes(min(content, size - 44) if audio else min(content, size))
        write_track(os.path.join(folder, "Track-%02d.%s" % (k + 1, "wav" if audio else "iso")), audio, size, body)


def rows(titles):
    found = {}
    with open(titles, encoding="utf-8") as source:
        for line in source:
            if not line.startswith("#") and line.strip():
                number, title, tracks = line.rstrip("\n").split("\t")
                found[int(number)] = (title, tracks)
    return found


def export(trackmend, row, source, out, device):
    return subprocess.run([trackmend, "export", str(row), source, "--for", device, "--out", out],
                          capture_output=True, text=True)


def sheet_files(sheet):
    return re.findall(r'^FILE "([^"]+)" BINARY\r$', open(sheet, encoding="utf-8", newline="\n").read(), re.M)


def check_device(trackmend, device, row, source, work, toc, mednafen, redump_bytes):
    chd, single, own_folder, most = RULES[device]
    out = os.path.join(work, "out-%s-%d" % (device, row))
    run = export(trackmend, row, source, out, device)
    if run.returncode != 0:
        problem("%s: exit %d, %s" % (device, run.returncode, run.stderr))
        return
    entries = os.listdir(out)
    if own_folder:
        if len(entries) != 1 or not os.path.isdir(os.path.join(out, entries[0])):
            problem("%s: not one folder of the game's own: %s" % (device, entries))
            return
        folder = os.path.join(out, entries[0])
    else:
        folder = out
    files = sorted(os.listdir(folder))
    if chd:
        if len(files) != 1 or not files[0].endswith(".chd"):
            problem("%s: not one CHD: %s" % (device, files))
            return
        info = subprocess.run(["chdman", "info", "-v", "-i", os.path.join(folder, files[0])],
                              capture_output=True, text=True).stdout
        if len(re.findall(r"TRACK:(\d+) TYPE:", info)) != len(toc["lba"]):
            problem("%s: the CHD does not list every track" % device)
        return
    sheets = [f for f in files if f.endswith(".cue")]
    if len(sheets) != 1:
        problem("%s: %d sheets in one folder" % (device, len(sheets)))
        return
    if own_folder and sheets[0][:-4] != os.path.basename(folder):
        problem("%s: the folder %r is not named after the game %r" % (device, os.path.basename(folder), sheets[0]))
    sheet = os.path.join(folder, sheets[0])
    text = open(sheet, encoding="utf-8", newline="\n").read()
    if "PREGAP" in text:
        problem("%s: the sheet has a PREGAP line" % device)
    named = sheet_files(sheet)
    bins = [f for f in files if f.endswith(".bin")]
    if sorted(named) != sorted(bins) or len(files) != len(bins) + 1:
        problem("%s: the sheet names %s, the folder holds %s" % (device, named, files))
    one_bin = single or (most is not None and len(toc["lba"]) + 1 > most)
    if one_bin != (len(named) == 1):
        problem("%s: %d BIN files for %d tracks" % (device, len(named), len(toc["lba"])))
    if most is not None and len(files) > most:
        problem("%s: %d files, more than %d" % (device, len(files), most))
    exported = b"".join(open(os.path.join(folder, name), "rb").read() for name in named)
    if exported != redump_bytes:
        problem("%s: the BIN files are not redump's track files one after another" % device)
    starts, leadout = mednafen_toc(mednafen, sheet, work)
    if starts != toc["lba"] or leadout != toc["leadout"]:
        problem("%s: Mednafen read %s, lead-out %s; the TOC has %s, %d" %
                (device, starts, leadout, toc["lba"], toc["leadout"]))
    if len(named) == 1 and device != "pocket":
        chd = os.path.join(work, "%s.chd" % device)
        made = subprocess.run(["chdman", "createcd", "-i", sheet, "-o", chd], capture_output=True, text=True)
        if made.returncode != 0:
            problem("%s: chdman refuses the single BIN's sheet: %s" % (device, made.stderr[-300:]))


def main():
    trackmend, toc_path = sys.argv[1:3]
    mednafen = sys.argv[3] if len(sys.argv) > 3 else shutil.which("mednafen") or "/usr/games/mednafen"
    titles = rows(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "catalogue", "titles.tsv"))
    tocs = json.load(open(toc_path, encoding="utf-8"))
    random.seed(20)
    work = tempfile.mkdtemp(prefix="trackmend-devices-")
    try:
        listed = subprocess.run([trackmend, "export", "--list-devices"], capture_output=True, text=True)
        names = [line.split()[0] for line in listed.stdout.splitlines()]
        if listed.returncode != 0 or names != list(RULES):
            problem("--list-devices names %s" % names)
        for row, content, devices in ((4, 1 << 30, list(RULES)), (83, 65536, ["pocket"])):
            title, tracks = titles[row]
            toc = [e for e in tocs if e["title"] == title][0]
            source = os.path.join(work, "set-%d" % row)
            os.mkdir(source)
            make_set(source, tracks, content)
            reference = os.path.join(work, "reference-%d" % row)
            if export(trackmend, row, source, reference, "redump").returncode != 0:
                problem("row %d: the redump export failed" % row)
                continue
            sheet = [f for f in os.listdir(reference) if f.endswith(".cue")][0]
            redump_bytes = b"".join(open(os.path.join(reference, name), "rb").read()
                                    for name in sheet_files(os.path.join(reference, sheet)))
            for device in devices:
                check_device(trackmend, device, row, source, work, toc, mednafen, redump_bytes)
        wrong = subprocess.run([trackmend, "export", "4", os.path.join(work, "set-4"), "--for", "walkman", "--out",
                                os.path.join(work, "nowhere")], capture_output=True, text=True)
        if wrong.returncode != 2 or "--for takes redump, mister" not in wrong.stderr:
            problem("an unknown device: exit %d, %r" % (wrong.returncode, wrong.stderr))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if not problems:
        print("devices: every device's export follows its rules and gives the database's TOC")
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
