#!/usr/bin/env python3
"""export --for DEVICE makes what each device's loader takes, checked against
the loaders' rules as written here (docs/devices.md says where in each
loader's code) and against Mednafen and chdman.

Usage: check_devices.py TRACKMEND TOC_JSON [MEDNAFEN]

Row 4 (A. III (J): an audio track, a data track, four audio tracks; random
content) is exported for every device. For each: the folder (one named after
the game where the device wants one), exactly one sheet a folder, no PREGAP
line, tracks numbered 1, 2, 3 on, FILE types as the files are (WAVE for a WAV
file, BINARY else), the loader's limits on a line, the sheet and a file's
name, no ".wav" anywhere in a sheet for the Pocket (whose loader reads every
file after one 44 bytes off) nor a WAVE file for libretro (whose cores play
its header), the number of files (one BIN for the disc where the device takes
a single image), the bytes (the track files one after another, a WAV file's
audio behind the canonical 44-byte header of whole sectors, are redump's), and
Mednafen's TOC of the sheet, which must be the TOC database's. chdman takes
the single BIN's sheet and the Duo's of WAV files. A disc of 37 tracks (row
83) is one BIN a track for the Pocket, whose core takes 99 files. ares finds
"(USA)" in a US disc's path (row 158) and none in a Japanese one's. MAME gets
a CHD of every track. --list-devices says each device's form in a line.
"""

import json
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_export import mednafen_toc  # noqa: E402
from track_files import write_track  # noqa: E402

# What each device's loader takes: a CHD, a folder a game, one image file for
# the disc, WAV files for audio, no WAV file at all, the longest line and
# sheet and file name it reads whole (None: any), a region in the path.
BASE = dict(chd=False, folder=False, single=False, wave=False, no_wave=False, line=None, sheet=None, name=None,
            region=False)
RULES = {
    "redump": dict(BASE),
    "mister": dict(BASE, folder=True, line=127, sheet=100 * 1024 - 1),
    "mist": dict(BASE, folder=True, single=True, name=127),
    "pocket": dict(BASE, folder=True, no_wave=True, line=127, sheet=16384 - 512 - 1),
    "duo": dict(BASE, folder=True, wave=True),
    "geargrafx": dict(BASE),
    "libretro": dict(BASE, no_wave=True),
    "ares": dict(BASE, region=True),
    "mame": dict(BASE, chd=True),
}
LISTED = """\
redump     redump's own layout (DAT managers, most emulators): one BIN a track and its sheet, as redump names and lays out the disc
mister     MiSTer, TurboGrafx-16 core: a folder a game (under games/TGFX16-CD), one BIN a track and its sheet; one BIN for the disc where a line would pass 127 characters; it cannot take MP3, Ogg or FLAC files, sheet lines over 127 characters, zipped images, a US System Card in the form emulators keep it
mist       MiST and SiDi, PC Engine core: a folder a game, one BIN for the disc and its sheet; it cannot take a sheet naming more than one file, file names over 127 characters
pocket     Analogue Pocket, PC Engine CD core: a folder a game (under /Assets/pcecd/common), one BIN a track and its sheet; one BIN for the disc where the sheet would pass 15,871 bytes; it cannot take CHD, WAV files (every file after one is read 44 bytes off), PREGAP lines, a sheet over 15,871 bytes or a line over 127 characters, a US System Card as dumped
duo        Analogue Duo, jailbreak firmware: a folder a game (under /Assets/pce/common), one BIN a data track, one WAV file an audio track, and its sheet; it cannot take a single BIN for the disc (its audio plays from the wrong place), WAV files of another header, two sheets in a folder
geargrafx  Geargrafx: one BIN a track and its sheet; it cannot take MP3 or Ogg files (read as raw sound), MODE2 tracks
libretro   libretro's PC Engine cores (Beetle PCE, Beetle PCE Fast): one BIN a track and its sheet; it cannot take WAV files (read raw, the header played as sound), MP3 or FLAC files, Ogg files but typed OGG
ares       ares: one BIN a track and its sheet, "(USA)" in the name of a US game's files; it cannot take CloneCD images, MP3, Ogg or FLAC files, "(USA)" in the path of a game from Japan (the path sets the region)
mame       MAME: one CHD, loaded directly (mame pce -cart CARD -cdrom NAME.chd), not through a software list; it cannot take a redump set through its pcecd software list, which holds other dumps
"""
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


def sheet_files(text):
    """The sheet's files with their types, in order."""
    return re.findall(r'^FILE "([^"]+)" (BINARY|WAVE)\r$', text, re.M)


def wave_audio(device, path, data):
    """A WAV file's audio, where its header is the canonical 44 bytes of CD audio for whole sectors."""
    fields = struct.unpack("<4sI4s4sIHHIIHH4sI", data[:44])
    expected = (b"RIFF", len(data) - 8, b"WAVE", b"fmt ", 16, 1, 2, 44100, 176400, 4, 16, b"data", len(data) - 44)
    if fields != expected:
        problem("%s: %s has the header %s" % (device, os.path.basename(path), fields))
    if (len(data) - 44) % 2352 != 0:
        problem("%s: %s holds %d bytes of audio, no whole sectors" % (device, os.path.basename(path), len(data) - 44))
    return data[44:]


def check_sheet(device, text, rules, tracks):
    """The loader's rules of the sheet's lines."""
    lines = text.split("\r\n")
    if lines[-1] != "" or "\n" in text.replace("\r\n", ""):
        problem("%s: the sheet's lines do not all end in CR LF" % device)
    if "PREGAP" in text:
        problem("%s: the sheet has a PREGAP line" % device)
    numbers = [int(n) for n in re.findall(r"^  TRACK (\d\d) ", text, re.M)]
    if numbers != list(range(1, tracks + 1)):
        problem("%s: the tracks are numbered %s" % (device, numbers))
    if rules["line"] is not None and max(len(line) for line in lines) > rules["line"]:
        problem("%s: a line of %d characters" % (device, max(len(line) for line in lines)))
    if rules["sheet"] is not None and len(text.encode("utf-8")) > rules["sheet"]:
        problem("%s: a sheet of %d bytes" % (device, len(text.encode("utf-8"))))
    for name, kind in sheet_files(text):
        if rules["name"] is not None and len(name.encode("utf-8")) > rules["name"]:
            problem("%s: a file name of %d characters" % (device, len(name)))
        if (kind == "WAVE") != name.endswith(".wav"):
            problem("%s: %s is typed %s" % (device, name, kind))
    if rules["no_wave"] and (".wav" in text or "WAVE" in text):
        problem("%s: the sheet names a WAV file" % device)


def check_device(trackmend, device, row, source, work, toc, mednafen, redump_bytes):
    rules = RULES[device]
    out = os.path.join(work, "out-%s-%d" % (device, row))
    run = export(trackmend, row, source, out, device)
    if run.returncode != 0:
        problem("%s: exit %d, %s" % (device, run.returncode, run.stderr))
        return None
    entries = os.listdir(out)
    if rules["folder"]:
        if len(entries) != 1 or not os.path.isdir(os.path.join(out, entries[0])):
            problem("%s: not one folder of the game's own: %s" % (device, entries))
            return None
        folder = os.path.join(out, entries[0])
    else:
        folder = out
    files = sorted(os.listdir(folder))
    if rules["chd"]:
        if len(files) != 1 or not files[0].endswith(".chd"):
            problem("%s: not one CHD: %s" % (device, files))
            return None
        info = subprocess.run(["chdman", "info", "-v", "-i", os.path.join(folder, files[0])],
                              capture_output=True, text=True).stdout
        if len(re.findall(r"TRACK:(\d+) TYPE:", info)) != len(toc["lba"]):
            problem("%s: the CHD does not list every track" % device)
        return None
    sheets = [f for f in files if f.endswith(".cue")]
    if len(sheets) != 1:
        problem("%s: %d sheets in one folder" % (device, len(sheets)))
        return None
    if rules["folder"] and sheets[0][:-4] != os.path.basename(folder):
        problem("%s: the folder %r is not named after the game %r" % (device, os.path.basename(folder), sheets[0]))
    sheet = os.path.join(folder, sheets[0])
    text = open(sheet, encoding="utf-8", newline="").read()
    check_sheet(device, text, rules, len(toc["lba"]))
    named = [name for name, _ in sheet_files(text)]
    if sorted(named) != sorted(f for f in files if f != sheets[0]):
        problem("%s: the sheet names %s, the folder holds %s" % (device, named, files))
    if rules["single"] != (len(named) == 1):
        problem("%s: %d files for %d tracks" % (device, len(named), len(toc["lba"])))
    waves = [name for name in named if name.endswith(".wav")]
    if rules["wave"] != (len(waves) > 0) or (rules["wave"] and len(named) != len(toc["lba"])):
        problem("%s: WAV files %s" % (device, waves))
    exported = b""
    for name in named:
        data = open(os.path.join(folder, name), "rb").read()
        exported += wave_audio(device, name, data) if name.endswith(".wav") else data
    if exported != redump_bytes:
        problem("%s: the files are not redump's track files one after another" % device)
    starts, leadout = mednafen_toc(mednafen, sheet, work)
    if starts != toc["lba"] or leadout != toc["leadout"]:
        problem("%s: Mednafen read %s, lead-out %s; the TOC has %s, %d" %
                (device, starts, leadout, toc["lba"], toc["leadout"]))
    if len(named) == 1 or waves:
        chd = os.path.join(work, "%s.chd" % device)
        made = subprocess.run(["chdman", "createcd", "-f", "-i", sheet, "-o", chd], capture_output=True, text=True)
        if made.returncode != 0:
            problem("%s: chdman refuses the sheet: %s" % (device, made.stderr[-300:]))
    return sheet


def check_region(trackmend, work, titles):
    """ares's region is the path's: "(USA)" in a US game's, none in a Japanese one's."""
    _, tracks = titles[158]
    source = os.path.join(work, "set-158")
    os.mkdir(source)
    make_set(source, tracks, 4096)
    out = os.path.join(work, "out-ares-158")
    run = export(trackmend, 158, source, out, "ares")
    if run.returncode != 0 or sorted(os.listdir(out)) != ["Hawiian Island Girls (USA) (Unl).bin",
                                                          "Hawiian Island Girls (USA) (Unl).cue"]:
        problem("ares: a US game's export: exit %d, %s" % (run.returncode, sorted(os.listdir(out))))
    japanese = os.path.join(work, "out-ares-4")
    if "(usa)" in japanese.lower() or any("(usa)" in name.lower() for name in os.listdir(japanese)):
        problem("ares: a Japanese game's path holds (USA): %s" % os.listdir(japanese))
    # A folder whose name holds it would make ares take the game for one of
    # the USA: the set fails, its error whole in its line.
    library, out = os.path.join(work, "library"), os.path.join(work, "Games (USA)")
    os.mkdir(library)
    shutil.copytree(os.path.join(work, "set-4"), os.path.join(library, "A3"))
    run = subprocess.run([trackmend, "export", "--library", library, "--for", "ares", "--out", out],
                         capture_output=True, text=True)
    expected = ("failed\tA. III (J)\t%s/A3/\t'%s/A.III. - A Ressha de Ikou III (Japan)' holds \"(USA)\", which makes "
                "ares take this game from Japan for one of the USA: export it into another folder.\n"
                "1 set(s): 1 failed\n" % (library, out))
    if run.returncode != 1 or run.stdout != expected:
        problem("ares: a Japanese game into %s: exit %d, %r" % (out, run.returncode, run.stdout))


def main():
    trackmend, toc_path = sys.argv[1:3]
    mednafen = sys.argv[3] if len(sys.argv) > 3 else shutil.which("mednafen") or "/usr/games/mednafen"
    titles = rows(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "catalogue", "titles.tsv"))
    tocs = json.load(open(toc_path, encoding="utf-8"))
    random.seed(20)
    work = tempfile.mkdtemp(prefix="trackmend-devices-")
    try:
        listed = subprocess.run([trackmend, "export", "--list-devices"], capture_output=True, text=True)
        if listed.returncode != 0 or listed.stdout != LISTED:
            problem("--list-devices says:\n%s" % listed.stdout)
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
            text = open(os.path.join(reference, sheet), encoding="utf-8", newline="").read()
            redump_bytes = b"".join(open(os.path.join(reference, name), "rb").read() for name, _ in sheet_files(text))
            for device in devices:
                check_device(trackmend, device, row, source, work, toc, mednafen, redump_bytes)
        check_region(trackmend, work, titles)
        wrong = subprocess.run([trackmend, "export", "4", os.path.join(work, "set-4"), "--for", "walkman", "--out",
                                os.path.join(work, "nowhere")], capture_output=True, text=True)
        if wrong.returncode != 2 or wrong.stderr != ("trackmend export: --for takes redump, mister, mist, pocket, duo, "
                                                     "geargrafx, libretro, ares or mame (see 'trackmend export --help')\n"):
            problem("an unknown device: exit %d, %r" % (wrong.returncode, wrong.stderr))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if not problems:
        print("devices: every device's export follows its loader's rules and gives the database's TOC")
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
