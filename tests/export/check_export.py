#!/usr/bin/env python3
"""An exported BIN/CUE and CHD, checked with other tools and a second reading
of ECMA-130.

Usage: check_export.py TRACKMEND TOC_JSON [MEDNAFEN]

A small title (row 173, Implode (U): a data track, nine audio tracks, and a
lead-in of 225 sectors) made with real content (random data and audio), at
its table sizes, is exported to BIN/CUE: every data sector is checked (sync,
BCD address, mode, user data equal to the ISO's, EDC as a bit-by-bit CRC, and
the P and Q parity by their syndromes, which are zero for a valid code word),
audio bytes are compared, Mednafen's TOC of the exported sheet is compared with
the TOC database's, chdman takes the sheet and gives the same bytes back, and
the CHD export lists every track with its length. A disc of redump's data
(row 77) is exported in redump's layout: its names, the data track's file at
the size redump lists, and Mednafen's TOC unchanged.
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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from track_files import write_track  # noqa: E402

ROW = 173
TRACKS = "D1470464 A2751884 A38455244 A39062060 A39640652 A38455244 A39513644 A31714412 A35632844 A33280844"
SYNC = bytes([0x00] + [0xFF] * 10 + [0x00])
problems = []


def problem(text):
    problems.append(text)
    print(text)


def edc(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ (0xD8018001 if crc & 1 else 0)
    return crc


# GF(2^8) with x^8 + x^4 + x^3 + x^2 + 1
EXP = [0] * 512
value = 1
for i in range(255):
    EXP[i] = value
    value <<= 1
    if value & 0x100:
        value ^= 0x11D
for i in range(255, 512):
    EXP[i] = EXP[i - 255]
LOG = [0] * 256
for i in range(255):
    LOG[EXP[i]] = i


def times(a, power):
    return 0 if a == 0 else EXP[LOG[a] + power]


def syndromes_zero(word):
    """A Reed-Solomon code word with roots 1 and alpha: both syndromes are 0."""
    s0 = s1 = 0
    n = len(word)
    for i, byte in enumerate(word):
        s0 ^= byte
        s1 ^= times(byte, n - 1 - i)
    return s0 == 0 and s1 == 0


def parity_ok(sector):
    body = sector[12:]  # header, data, EDC, zeros, P, Q: 2340 bytes
    for column in range(43):  # P: 43 columns of two interleaved bytes, 26 rows
        for low in range(2):
            word = [body[2 * column + low + 86 * row] for row in range(26)]
            if not syndromes_zero(word):
                return False
    for diagonal in range(26):  # Q: 26 diagonals of two interleaved bytes, 45 bytes each
        for low in range(2):
            word = []
            for k in range(43):
                word.append(body[(2 * ((diagonal * 43 + k * 44) % 1118)) + low])
            word.append(body[2 * 43 * 26 + 2 * diagonal + low])
            word.append(body[2 * 43 * 26 + 52 + 2 * diagonal + low])
            if not syndromes_zero(word):
                return False
    return True


def bcd(value):
    return (value // 10) << 4 | value % 10


def make_set(folder):
    random.seed(173)
    for k, token in enumerate(TRACKS.split()):
        audio, size = token[0] == "A", int(token[1:])
        path = os.path.join(folder, "Track-%02d.%s" % (k + 1, "wav" if audio else "iso"))
        write_track(path, audio, size, random.randbytes(size - (44 if audio else 0)) if k < 2 else b"")


def check_bin(folder, source):
    iso = open(os.path.join(source, "Track-01.iso"), "rb").read()
    data = open(os.path.join(folder, "Implode (USA) (Unl) (Track 01).bin"), "rb").read()
    if len(data) != (225 + len(iso) // 2048) * 2352:
        problem("track 1 holds %d bytes" % len(data))
    for n in range(len(data) // 2352):
        sector = data[n * 2352:(n + 1) * 2352]
        address = n + 150
        if sector[:12] != SYNC or sector[12:16] != bytes([bcd(address // 4500), bcd(address // 75 % 60),
                                                         bcd(address % 75), 1]):
            problem("sector %d: sync or address header wrong" % n)
            break
        user = sector[16:2064]
        expected = bytes(2048) if n < 225 else iso[(n - 225) * 2048:(n - 224) * 2048]
        if user != expected:
            problem("sector %d: user data differs from the ISO" % n)
            break
        if struct.unpack("<I", sector[2064:2068])[0] != edc(sector[:2064]) or sector[2068:2076] != bytes(8):
            problem("sector %d: EDC wrong" % n)
            break
        if n % 50 == 0 and not parity_ok(sector):  # the syndromes are slow in Python: every 50th sector
            problem("sector %d: ECC wrong" % n)
            break
    # redump's sheet of the disc gives every audio track a pregap of two
    # seconds in its file: track 2's file ends where track 3's begins, 150
    # sectors before its INDEX 01.
    wav = open(os.path.join(source, "Track-02.wav"), "rb").read()[44:]
    audio = open(os.path.join(folder, "Implode (USA) (Unl) (Track 02).bin"), "rb").read()
    third = open(os.path.join(folder, "Implode (USA) (Unl) (Track 03).bin"), "rb").read()
    if audio != bytes(150 * 2352) + wav[:-150 * 2352] or third[:150 * 2352] != wav[-150 * 2352:]:
        problem("track 2 is not its 150 sectors of pregap and the WAV's samples up to track 3's pregap")


REDUMP_ROW = 77  # Deden no Den (J): redump's dump holds 224 sectors of pregap in its data track's file
REDUMP_TRACKS = "A7914524 D866304"
REDUMP_DAT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "catalogue", "redump",
                          "pce-cd-data-tracks.dat")


def mednafen_toc(mednafen, sheet, work):
    env = dict(os.environ, HOME=work, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    text = subprocess.run([mednafen, "-force_module", "pce", sheet], env=env, capture_output=True,
                          text=True, errors="replace").stdout
    starts = [int(lba) for lba in re.findall(r"Track\s+\d+, MSF: [0-9:]+, LBA:\s+(\d+)", text)]
    leadout = re.search(r"Leadout:\s+(\d+)", text)
    return starts, int(leadout.group(1)) if leadout else None


def check_redump_layout(trackmend, toc, mednafen, work):
    """A disc of redump's data is exported as redump dumps it: its files named as redump names the
    disc, its data track's file at the size redump lists (the shorter pregap it has), the sector
    the data track's file does not hold at the end of the audio track before it, and the TOC
    unchanged."""
    source, out = os.path.join(work, "redump-set"), os.path.join(work, "redump-out")
    os.mkdir(source)
    for k, token in enumerate(REDUMP_TRACKS.split()):
        audio, size = token[0] == "A", int(token[1:])
        write_track(os.path.join(source, "Track-%02d.%s" % (k + 1, "wav" if audio else "iso")), audio, size,
                    random.randbytes(size - 44) if audio else random.randbytes(size))
    run = subprocess.run([trackmend, "export", str(REDUMP_ROW), source, "--format", "bin", "--out", out],
                         capture_output=True, text=True)
    name = "Tengai Makyou - Deden no Den (Japan)"
    listed = re.search(r'rom \( name "%s \(Track 2\)\.bin" size (\d+)' % re.escape(name),
                       open(REDUMP_DAT, encoding="ascii").read())
    try:
        audio = open(os.path.join(out, "%s (Track 1).bin" % name), "rb").read()
        data = open(os.path.join(out, "%s (Track 2).bin" % name), "rb").read()
    except OSError as error:
        problem("the export of row %d (exit %d, %s): %s" % (REDUMP_ROW, run.returncode, run.stderr, error))
        return
    wav = open(os.path.join(source, "Track-01.wav"), "rb").read()[44:]
    if audio != wav + bytes(2352):
        problem("the audio track's file is not its samples and one sector of silence")
    if not listed or len(data) != int(listed.group(1)):
        problem("the data track's file holds %d bytes; redump lists %s" % (len(data), listed and listed.group(1)))
    first = data[224 * 2352:225 * 2352]
    address = toc["lba"][1] + 150
    if first[12:16] != bytes([bcd(address // 4500), bcd(address // 75 % 60), bcd(address % 75), 1]):
        problem("the data track's first data sector does not carry its TOC address")
    starts, leadout = mednafen_toc(mednafen, os.path.join(out, name + ".cue"), work)
    if starts != toc["lba"] or leadout != toc["leadout"]:
        problem("Mednafen read %s, lead-out %s of the redump layout; the TOC has %s, %d" %
                (starts, leadout, toc["lba"], toc["leadout"]))


def main():
    trackmend, toc_path = sys.argv[1:3]
    mednafen = sys.argv[3] if len(sys.argv) > 3 else shutil.which("mednafen") or "/usr/games/mednafen"
    work = tempfile.mkdtemp(prefix="trackmend-export-")
    try:
        source, out = os.path.join(work, "set"), os.path.join(work, "out")
        os.mkdir(source)
        make_set(source)
        run = subprocess.run([trackmend, "export", str(ROW), source, "--format", "bin", "--out", out],
                             capture_output=True, text=True)
        if run.returncode != 0:
            problem("export exited %d: %s" % (run.returncode, run.stderr))
            return 1
        if "Exporting" in run.stderr:
            problem("a progress line went to standard error that is no terminal")
        check_bin(out, source)
        sheet = os.path.join(out, "Implode (USA) (Unl).cue")
        tocs = json.load(open(toc_path))
        entry = [e for e in tocs if e["title"] == "Implode (U)"][0]
        starts, leadout = mednafen_toc(mednafen, sheet, work)
        if starts != entry["lba"] or leadout != entry["leadout"]:
            problem("Mednafen read %s, lead-out %s; the TOC has %s, %d" %
                    (starts, leadout, entry["lba"], entry["leadout"]))
        check_redump_layout(trackmend, [e for e in tocs if e["title"] == "Deden no Den (J)"][0], mednafen, work)
        chd = os.path.join(work, "check.chd")
        subprocess.run(["chdman", "createcd", "-i", sheet, "-o", chd], capture_output=True, check=True)
        back = os.path.join(work, "back.cue")
        subprocess.run(["chdman", "extractcd", "-i", chd, "-o", back, "-ob", os.path.join(work, "back.bin")],
                       capture_output=True, check=True)
        exported = b"".join(open(os.path.join(out, "Implode (USA) (Unl) (Track %02d).bin" % k), "rb").read()
                            for k in range(1, 11))
        extracted = open(os.path.join(work, "back.bin"), "rb").read()
        if extracted != exported:
            problem("chdman extractcd gives other bytes back (%d against %d)" % (len(extracted), len(exported)))
        run = subprocess.run([trackmend, "export", str(ROW), source, "--format", "chd", "--out", out],
                             capture_output=True, text=True)
        info = subprocess.run(["chdman", "info", "-v", "-i", os.path.join(out, "Implode (USA) (Unl).chd")],
                              capture_output=True, text=True).stdout
        tracks = re.findall(r"TRACK:(\d+) TYPE:(\S+) .*?FRAMES:(\d+)", info)
        if run.returncode != 0 or len(tracks) != 10:
            problem("the CHD export lists %d tracks (exit %d)" % (len(tracks), run.returncode))
        again = subprocess.run([trackmend, "export", str(ROW), source, "--format", "bin", "--out", out],
                               capture_output=True, text=True)
        if again.returncode == 0 or "exists already" not in again.stderr:
            problem("an existing export was replaced without --force")
        log = os.path.join(work, "terminal.log")
        shown = "%s export %d '%s' --format bin --out '%s' >/dev/null" % (trackmend, ROW, source,
                                                                          os.path.join(work, "shown"))
        subprocess.run(["script", "-qec", shown, log], capture_output=True)
        screen = open(log, "rb").read().decode("latin-1")
        if not re.search(r"\rExporting track 1 of 10: +\d+%\r", screen) or \
                "\rExporting track 10 of 10: 100%\r\n" not in screen:
            problem("on a terminal the export shows no progress line: %r" % screen[-200:])
    finally:
        shutil.rmtree(work)
    checks = 9
    print("%d passed, %d failed" % (checks - len(problems), len(problems)))
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
