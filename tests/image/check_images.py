#!/usr/bin/env python3
"""The image readers against images made by other tools.

Usage: check_images.py IMAGE_TOC_TOOL TOC_JSON [MEDNAFEN]

Row 4 (A. III (J): an audio track, a data track, four audio tracks) with a
random ISO and random audio, made here as redump dumps it: every data sector
by the tests' own ECMA-130 encoder (tests/verify/check_verify.py), the audio at
the TOC database's addresses, one file a track and redump's sheet. From it:
`chdman createcd` of that sheet, `chdman extractcd` of the CHD (one BIN), a
CloneCD image (.ccd, .img, .sub) written here, and sheets of every FILE type
(an ISO with WAVE files and PREGAP lines, MOTOROLA, OGG, MP3 and FLAC made by
Debian's encoders), a name in another letter case, a POSTGAP, a track cut
short. For each, what the readers say (tests/image/image_toc_tool.cpp) is
held to the TOC database, to Mednafen's TOC of the same image, and to the
SHA-1s of the bytes made here: every track's user data or audio, and each of
redump's files read back from the image. Hostile sheets (huge, binary, names
outside the folder, a loop of links) are refused with what is wrong.
"""

import errno
import hashlib
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "export"))
sys.path.insert(0, os.path.join(here, "..", "verify"))
from check_export import REDUMP_DAT, mednafen_toc  # noqa: E402
from check_verify import mode1_sector  # noqa: E402

TITLE = "A. III (J)"
NAME = "A.III. (Japan)"
problems = []


def problem(text):
    problems.append(text)
    print(text)


def sha1(data):
    return hashlib.sha1(data).hexdigest()


class Disc:
    """Row 4's disc as redump dumps it: its files' spans, their bytes, and each track's own."""

    def __init__(self, toc):
        random.seed(4)
        self.lba, self.leadout, self.audio = toc["lba"], toc["leadout"], toc["audio"]
        sizes = [7914524, 3645440, 9325724, 5656604, 5917676, 3151724]
        self.own = {}  # each track's audio or user data
        for k, size in enumerate(sizes):
            self.own[k] = random.randbytes(size - 44) if self.audio[k] else random.randbytes(size)
        data_sectors = len(self.own[1]) // 2048
        data_end = self.lba[1] + data_sectors
        # redump's files: the data track's holds the pregap its size in
        # redump's DAT leaves (224 sectors: the gap's last sector is in the
        # audio track's file before it), the audio track after it its 150.
        listed = re.search(r'rom \( name "A\.III\. - [^"]* \(Track 2\)\.bin" size (\d+)',
                           open(REDUMP_DAT, encoding="ascii").read())
        self.pregap = int(listed.group(1)) // 2352 - data_sectors
        starts = [0, self.lba[1] - self.pregap, data_end] + self.lba[3:]
        self.spans = list(zip(starts, starts[1:] + [self.leadout]))
        self.files = []
        for k, (start, end) in enumerate(self.spans):
            if self.audio[k]:
                before = (self.lba[k] - start) * 2352
                self.files.append(bytes(before) + self.own[k] + bytes((end - start) * 2352 - before - len(self.own[k])))
            else:
                iso = self.own[k]
                self.files.append(b"".join(mode1_sector(start + s, bytes(2048)) for s in range(self.pregap)) +
                                  b"".join(mode1_sector(self.lba[k] + n, iso[n * 2048:(n + 1) * 2048])
                                           for n in range(len(iso) // 2048)))

    def file_name(self, k):
        return "%s (Track %d).bin" % (NAME, k + 1)

    def sheet(self, names=None, kinds=None):
        """redump's sheet of the split files (names and FILE types as given)."""
        lines = []
        for k in range(len(self.spans)):
            name = (names or self.file_name)(k)
            lines.append('FILE "%s" %s' % (name, (kinds or {}).get(k, "BINARY")))
            lines.append("  TRACK %02d %s" % (k + 1, "AUDIO" if self.audio[k] else "MODE1/2352"))
            pregap = self.lba[k] - self.spans[k][0]
            if pregap:
                lines.append("    INDEX 00 00:00:00")
            lines.append("    INDEX 01 %02d:%02d:%02d" % (pregap // 4500, pregap // 75 % 60, pregap % 75))
        return "\r\n".join(lines) + "\r\n"

    def digests(self, own=False):
        """Each track's audio or user data from its INDEX 01 on: as the split files hold it (an audio
        track then runs to the next file), or its own alone (each file only its track's)."""
        return [sha1(self.own[k] if own or not self.audio[k] else
                     self.files[k][(self.lba[k] - self.spans[k][0]) * 2352:]) for k in range(len(self.own))]


def tool_toc(tool, path, work):
    run = subprocess.run([tool, path, work], capture_output=True, text=True)
    if run.returncode != 0:
        problem("the tool on %s exited %d: %s" % (path, run.returncode, run.stderr))
        return {}
    return json.loads(run.stdout)


def expect(what, seen, wanted):
    if seen != wanted:
        problem("%s: %r, not %r" % (what, seen, wanted))


def check_toc(what, result, disc, issues=(), fits=True, departures=(), digests=True, leadout=None, own=False):
    """The addresses, lead-out, issues and fit of a reading; its tracks' and redump's files' SHA-1s."""
    tracks = result.get("tracks", [])
    expect(what + ": addresses", [t["address"] for t in tracks], disc.lba)
    expect(what + ": lead-out", result.get("leadOut"), disc.leadout if leadout is None else leadout)
    expect(what + ": issues", result.get("issues", []), list(issues))
    first = (result.get("fits") or [{}])[0]
    expect(what + ": the title it fits", (first.get("title"), first.get("fits"), first.get("departures")),
           (TITLE, fits, list(departures)))
    if digests:
        expect(what + ": tracks' bytes", [t.get("sha1") for t in tracks], disc.digests(own))
        expect(what + ": the data track's sectors", tracks[1].get("rawSha1") if len(tracks) > 1 else None,
               sha1(disc.files[1][disc.pregap * 2352:]))


def check_redump_files(what, result, disc, ranges):
    ranges = ranges if isinstance(ranges, list) else [ranges] * len(disc.files)
    expect(what + ": redump's files read back", [f["sha1"] for f in result.get("redumpFiles", [])],
           [sha1(f) for f in disc.files])
    expect(what + ": byte ranges of redump's files", [f["ranges"] for f in result.get("redumpFiles", [])],
           ranges)


def check_mednafen(what, mednafen, sheet, work, disc):
    starts, leadout = mednafen_toc(mednafen, sheet, work)
    expect(what + ": Mednafen's TOC", (starts, leadout), (disc.lba, disc.leadout))


def write(path, data):
    with open(path, "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode("latin-1"))


def clone_cd(folder, disc):
    """A CloneCD image of the disc: .img from the first sector to the lead-out, .sub of zeros, .ccd."""
    write(os.path.join(folder, "A3.img"), b"".join(disc.files))
    with open(os.path.join(folder, "A3.sub"), "wb") as out:
        out.truncate(96 * disc.leadout)
    entries = []
    points = [(0xA0, 0x04 if not disc.audio[0] else 0x00, 1 * 4500), (0xA1, 0x00, 6 * 4500),
              (0xA2, 0x00, disc.leadout)]
    points += [(k + 1, 0x00 if disc.audio[k] else 0x04, lba) for k, lba in enumerate(disc.lba)]
    for n, (point, control, lba) in enumerate(points):
        address = lba + 150
        entries.append("[Entry %d]\nSession=1\nPoint=0x%02x\nADR=0x01\nControl=0x%02x\nTrackNo=0\nAMin=0\nASec=0\n"
                       "AFrame=0\nALBA=-150\nZero=0\nPMin=%d\nPSec=%d\nPFrame=%d\nPLBA=%d\n" %
                       (n, point, control, address // 4500, address // 75 % 60, address % 75, lba))
    tracks = []
    for k, lba in enumerate(disc.lba):
        pregap = lba - disc.spans[k][0]
        tracks.append("[TRACK %d]\nMODE=%d\n%sINDEX 1=%d\n" % (k + 1, 0 if disc.audio[k] else 1,
                                                             "INDEX 0=%d\n" % disc.spans[k][0] if pregap else "", lba))
    text = ("[CloneCD]\nVersion=3\n[Disc]\nTocEntries=%d\nSessions=1\nDataTracksScrambled=0\nCDTextLength=0\n"
            "[Session 1]\nPreGapMode=0\nPreGapSubC=0\n" % len(points)) + "".join(entries) + "".join(tracks)
    write(os.path.join(folder, "A3.ccd"), text.replace("\n", "\r\n"))
    return os.path.join(folder, "A3.ccd")


def check_forms(tool, mednafen, work, disc):
    split = os.path.join(work, "split")
    os.mkdir(split)
    for k, data in enumerate(disc.files):
        write(os.path.join(split, disc.file_name(k)), data)
    sheet = os.path.join(split, NAME + ".cue")
    write(sheet, disc.sheet())
    result = tool_toc(tool, sheet, work + "/")
    check_toc("redump's BIN/CUE", result, disc)
    check_redump_files("redump's BIN/CUE", result, disc, 1)
    check_mednafen("redump's BIN/CUE", mednafen, sheet, work, disc)

    chd = os.path.join(work, "A3.chd")
    subprocess.run(["chdman", "createcd", "-i", sheet, "-o", chd], capture_output=True, check=True)
    result = tool_toc(tool, chd, work + "/")
    check_toc("chdman's CHD", result, disc)
    check_redump_files("chdman's CHD", result, disc, 1)
    expect("chdman's CHD: its version and tag", (result.get("chd", {}).get("version"), result.get("chd", {}).get("tag")),
           (5, "CHT2"))
    expect("chdman's CHD: its work folder is gone", [n for n in os.listdir(work) if n.startswith(".A3.chd")], [])

    one = os.path.join(work, "one")
    os.mkdir(one)
    extracted = os.path.join(one, "A3.cue")
    subprocess.run(["chdman", "extractcd", "-i", chd, "-o", extracted, "-ob", os.path.join(one, "A3.bin")],
                   capture_output=True, check=True)
    result = tool_toc(tool, extracted, work + "/")
    check_toc("chdman's one BIN", result, disc)
    check_redump_files("chdman's one BIN", result, disc, 1)
    check_mednafen("chdman's one BIN", mednafen, extracted, work, disc)
    # A POSTGAP after the last track: sectors of the disc no file holds.
    with open(extracted) as text:
        postgap = text.read() + "    POSTGAP 00:02:00\n"
    write(os.path.join(one, "postgap.cue"), postgap)
    result = tool_toc(tool, os.path.join(one, "postgap.cue"), work + "/")
    check_toc("a POSTGAP", result, disc, leadout=disc.leadout + 150, fits=False,
              departures=[["track-long", 6, disc.leadout + 150 - disc.lba[5], disc.leadout - disc.lba[5]],
                          ["lead-out", 0, disc.leadout + 150, disc.leadout]])
    starts, leadout = mednafen_toc(mednafen, os.path.join(one, "postgap.cue"), work)
    expect("a POSTGAP: Mednafen's TOC", (starts, leadout), (disc.lba, disc.leadout + 150))

    ccd = clone_cd(one, disc)
    result = tool_toc(tool, ccd, work + "/")
    check_toc("a CloneCD image", result, disc)
    check_redump_files("a CloneCD image", result, disc, 1)
    expect("a CloneCD image: its files", [(f["name"], f["type"]) for f in result.get("files", [])],
           [("A3.img", "BINARY"), ("A3.sub", "SUBCHANNEL")])
    check_mednafen("a CloneCD image", mednafen, ccd, work, disc)
    return split


def wave(samples):
    import struct
    return (b"RIFF" + struct.pack("<I", len(samples) + 36) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 2, 44100, 176400, 4, 16) + b"data" + struct.pack("<I", len(samples)) +
            samples)


def check_file_types(tool, mednafen, work, disc, split):
    # An ISO and WAV files, the gaps as PREGAP lines, as other groups keep them.
    folder = os.path.join(work, "isowav")
    os.mkdir(folder)
    lines = []
    for k in range(6):
        name = "Track %02d.%s" % (k + 1, "wav" if disc.audio[k] else "iso")
        write(os.path.join(folder, name), wave(disc.own[k]) if disc.audio[k] else disc.own[k])
        lines += ['FILE "%s" %s' % (name, "WAVE" if disc.audio[k] else "BINARY"),
                  "  TRACK %02d %s" % (k + 1, "AUDIO" if disc.audio[k] else "MODE1/2048")]
        gap = {1: "00:03:00", 2: "00:02:00"}.get(k)
        if gap:
            lines.append("    PREGAP " + gap)
        lines.append("    INDEX 01 00:00:00")
    sheet = os.path.join(folder, "isowav.cue")
    write(sheet, "REM a sheet as other groups write it\nCATALOG 0000000000000\nTITLE \"A3\"\n" + "\n".join(lines) + "\n")
    result = tool_toc(tool, sheet, work + "/")
    check_toc("an ISO/WAV sheet", result, disc, departures=[["pregap-not-held", 2, 225, disc.pregap],
                                                            ["pregap-not-held", 3, 150, 150]], own=True)
    expect("an ISO/WAV sheet: its catalog", result.get("catalog"), "0000000000000")
    check_mednafen("an ISO/WAV sheet", mednafen, sheet, work, disc)

    # MOTOROLA: the audio tracks' samples big-endian.
    folder = os.path.join(work, "motorola")
    os.mkdir(folder)
    for k, data in enumerate(disc.files):
        swapped = bytearray(data)
        if disc.audio[k]:
            swapped[0::2], swapped[1::2] = data[1::2], data[0::2]
        write(os.path.join(folder, disc.file_name(k)), bytes(swapped))
    sheet = os.path.join(folder, "motorola.cue")
    write(sheet, disc.sheet(kinds={k: "MOTOROLA" for k in range(6) if disc.audio[k]}))
    result = tool_toc(tool, sheet, work + "/")
    check_toc("MOTOROLA files", result, disc, departures=[["audio-byte-order", 1, 5, 0]])
    # Only the data track's file is a copy of the image's bytes. (Mednafen
    # takes no MOTOROLA file: the bytes made here are the oracle.)
    check_redump_files("MOTOROLA files", result, disc, [None, 1, None, None, None, None])

    # The last track compressed by each of Debian's encoders: its length is
    # the decoder's to tell, so the reader leaves it and the lead-out unsaid.
    raw = os.path.join(work, "six.raw")
    write(raw, disc.own[5])
    encoders = {
        "OGG": ["oggenc", "-Q", "-r", "-o", "{out}", raw],
        "MP3": ["lame", "--quiet", "-r", "-s", "44.1", "--bitwidth", "16", "--signed", "--little-endian", raw, "{out}"],
        "FLAC": ["flac", "-s", "--force-raw-format", "--endian=little", "--sign=signed", "--channels=2", "--bps=16",
                 "--sample-rate=44100", "-o", "{out}", raw],
    }
    for kind, command in encoders.items():
        folder = os.path.join(work, kind.lower())
        os.mkdir(folder)
        for k in range(5):
            os.link(os.path.join(split, disc.file_name(k)), os.path.join(folder, disc.file_name(k)))
        compressed = "Track 06.%s" % kind.lower()
        subprocess.run([word.replace("{out}", os.path.join(folder, compressed)) for word in command], check=True,
                       capture_output=True)
        sheet = os.path.join(folder, "compressed.cue")
        write(sheet, disc.sheet(names=lambda k: compressed if k == 5 else disc.file_name(k), kinds={5: kind}))
        result = tool_toc(tool, sheet, work + "/")
        tracks = result.get("tracks", [])
        expect(kind + " file: addresses", [t["address"] for t in tracks], disc.lba)
        expect(kind + " file: the last track's length and the lead-out",
               ((tracks or [{}])[-1].get("sectors", 0), result.get("leadOut", 0)), (None, None))
        expect(kind + " file: issues", result.get("issues"), [{"kind": "length-unsaid", "file": 5, "track": 6}])
        # Debian's Mednafen decodes Ogg Vorbis alone.
        if kind == "OGG":
            starts, _ = mednafen_toc(mednafen, sheet, work)
            expect(kind + " file: Mednafen's track addresses", starts, disc.lba)

    # Names in another letter case than on the disk: read, and said.
    sheet = os.path.join(split, "upper.cue")
    write(sheet, disc.sheet(names=lambda k: disc.file_name(k).upper()))
    result = tool_toc(tool, sheet, work + "/")
    check_toc("names in upper case", result, disc,
              issues=[{"kind": "letter-case", "file": k} for k in range(6)])
    expect("names in upper case: the names found", [f["name"] for f in result.get("files", [])],
           [disc.file_name(k) for k in range(6)])

    # The last track's file cut short by ten sectors: the title still
    # found, and where the image departs from it.
    folder = os.path.join(work, "short")
    os.mkdir(folder)
    for k, data in enumerate(disc.files):
        write(os.path.join(folder, disc.file_name(k)), data[:-10 * 2352] if k == 5 else data)
    write(os.path.join(folder, "short.cue"), disc.sheet())
    result = tool_toc(tool, os.path.join(folder, "short.cue"), work + "/")
    last = disc.leadout - disc.lba[5]
    check_toc("a track cut short", result, disc, leadout=disc.leadout - 10, fits=False, digests=False,
              departures=[["track-short", 6, last - 10, last], ["lead-out", 0, disc.leadout - 10, disc.leadout]])


def check_hostile(tool, work):
    folder = os.path.join(work, "hostile")
    os.mkdir(folder)
    write(os.path.join(folder, "a.bin"), bytes(2352 * 4))
    os.symlink("loop2.cue", os.path.join(folder, "loop.cue"))
    os.symlink("loop.cue", os.path.join(folder, "loop2.cue"))
    os.symlink("loop.bin", os.path.join(folder, "loop.bin"))
    track = '  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n'
    cases = {
        "huge.cue": ("REM " + "x" * 1000 + "\n") * 300,
        "binary.cue": 'FILE "a.bin" BINARY\n\0\x01\x02\n',
        "parent.cue": 'FILE "../a.bin" BINARY\n' + track,
        "absolute.cue": 'FILE "/etc/passwd" BINARY\n' + track,
        "drive.cue": 'FILE "C:\\Games\\a.bin" BINARY\n' + track,
        "subfolder.cue": 'FILE "bins/a.bin" BINARY\n' + track,
        "linked.cue": 'FILE "loop.bin" BINARY\n' + track,
        "type.cue": 'FILE "a.bin" BINARY4\n' + track,
        "missing.cue": 'FILE "b.bin" BINARY\n' + track,
        "shorter.cue": 'FILE "a.bin" BINARY\n' + track + '  TRACK 02 AUDIO\n    INDEX 01 00:00:10\n',
        "order.cue": 'FILE "a.bin" BINARY\n  TRACK 02 MODE1/2352\n    INDEX 01 00:00:00\n',
        "long.cue": 'FILE "' + "a" * 1100 + '.bin" BINARY\n',
    }
    wanted = {
        "huge.cue": [{"kind": "too-large", "numbers": [300 * 1005, 0]}],
        "binary.cue": [{"kind": "not-text", "line": 2}],
        "parent.cue": [{"kind": "parent-name", "file": 0}],
        "absolute.cue": [{"kind": "absolute-name", "file": 0}],
        "drive.cue": [{"kind": "absolute-name", "file": 0}],
        "subfolder.cue": [{"kind": "subfolder-name", "file": 0}],
        "linked.cue": [{"kind": "file-not-a-file", "file": 0, "numbers": [6, 0]}],
        "type.cue": [{"kind": "unknown-file-type", "line": 1, "text": "BINARY4"}],
        "missing.cue": [{"kind": "file-missing", "file": 0}],
        "shorter.cue": [{"kind": "file-shorter", "file": 0, "numbers": [11 * 2352, 4 * 2352]}],
        "order.cue": [{"kind": "track-out-of-order", "line": 2, "numbers": [2, 0]}],
        "long.cue": [{"kind": "line-too-long", "line": 1}],
        "loop.cue": [{"kind": "cannot-read", "errorCode": errno.ELOOP}],
    }
    for name, text in cases.items():
        write(os.path.join(folder, name), text)
    for name, issues in wanted.items():
        result = tool_toc(tool, os.path.join(folder, name), work + "/")
        expect("a sheet %s: its issues" % name, result.get("issues"), issues)
        expect("a sheet %s: not readable" % name, result.get("readable"), False)


def main():
    if len(sys.argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    tool, toc_path = sys.argv[1:3]
    mednafen = sys.argv[3] if len(sys.argv) == 4 else shutil.which("mednafen") or "/usr/games/mednafen"
    toc = next(entry for entry in json.load(open(toc_path, encoding="utf-8")) if entry["title"] == TITLE)
    work = tempfile.mkdtemp(prefix="trackmend-images-")
    try:
        disc = Disc(toc)
        split = check_forms(tool, mednafen, work, disc)
        check_file_types(tool, mednafen, work, disc, split)
        check_hostile(tool, work)
    finally:
        shutil.rmtree(work)
    if not problems:
        print("images: every form gave its disc's TOC and bytes, hostile sheets were refused")
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
