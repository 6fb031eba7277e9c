#!/usr/bin/env python3
"""verify against redump files built here, by a second reading of ECMA-130.

Usage: check_verify.py TRACKMEND TOC_JSON

Row 33 (Bomberman '94 Taikenban (J): an audio track, then a data track of 311
sectors) with a random ISO. Its data track is built the way redump dumps it,
here and not by the program: the pregap, then every data sector as a Mode 1
sector (sync, BCD address of the TOC database's own start address, mode,
data, EDC as a bit-by-bit CRC, P and Q parity solved from their syndromes),
for each pregap form; a DAT of that file and of the silent audio track before
it is verified through --dat, and the export given that DAT writes the same
file. One flipped byte is a mismatch; a set not at its sizes is sent to
repair; DAT files that are cut short, of another format, compressed, in
UTF-16, of a huge size or with a quote in a name are refused with the line or
with what they are.

Row 4 (A. III (J): an audio track, a data track, four audio tracks) with
random audio and data. redump's files are cut here from the disc as the TOC
database lays it out (each WAV file's audio at its track's address, silence
between; the first audio track after data with its 150-sector pregap), at a
read offset, and its data track built as above: the set is found to match at
that offset track by track; a flipped bit in Track 3 fails Track 3 alone, a
track cut at another offset is told where it alone would match; a DAT whose
audio files are a sector each leaves the set partial, never good; a DAT of
another title's disc gives no redump data, never bad; a WAV file decoded from
an MP3 beside it is reported lossy, and an export that would correct its
offset says that track is lossy. While another program holds a track by the
system's own lock, the set is good where that program only reads it, and
busy (never bad) where it keeps it for itself, alone and in a library, its
disc then counted neither good nor missing. Exported with --correct-offset, an
old rip of it whose audio stands off redump's gives every file of the DAT,
byte for byte; a title without audio tracks is said to have no offset to
correct; exported with the built-in data, its sheet has the SHA-1 of redump's
own.

Row 119 (Fighting Street (U)), whose first data track's file redump's sheet
ends a sector before the ISO does, the ISO's last sector opening track 3's
file: a good rip of the test's own content verifies against a DAT of redump's
files laid out so, and exports every one of them and redump's very sheet.
"""

import fcntl
import functools
import gzip
import hashlib
import json
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "export"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_export import EXP, LOG, SYNC, bcd, edc, parity_ok  # noqa: E402
from track_files import write_track  # noqa: E402

ROW = 33
TITLE = "Bomberman '94 Taikenban (J)"
BUILT_IN = "Bomberman '94 (Japan) (Sample)"  # the name of its disc in redump's list of 2020
ROW4_SIZES = [7914524, 3645440, 9325724, 5656604, 5917676, 3151724]
ROW4_NAME = "A.III. - A Ressha de Ikou III (Japan)"  # the built-in data's name of row 4's disc
problems = []


def problem(text):
    problems.append(text)
    print(text)


def times(a, power):
    return 0 if a == 0 else EXP[(LOG[a] + power) % 255]


def divide(a, b):
    return 0 if a == 0 else EXP[(LOG[a] - LOG[b]) % 255]


def solve_parity(word):
    """The two last symbols of a word with roots 1 and alpha, from the others."""
    n = len(word)
    a = b = 0
    for i in range(n - 2):
        a ^= word[i]
        b ^= times(word[i], n - 1 - i)
    p0 = divide(a ^ b, 3)  # p0 * (alpha + 1) = a + b; alpha + 1 is 3
    return p0, a ^ p0


def address_bytes(lba):
    address = lba + 150
    return bytes([bcd(address // 4500), bcd(address // 75 % 60), bcd(address % 75)])


def mode1_sector(lba, user):
    return mode1_of_address(address_bytes(lba), user)


def mode1_of_address(address, user):
    sector = bytearray(2352)
    sector[:12] = SYNC
    sector[12:16] = address + b"\x01"
    sector[16:2064] = user
    sector[2064:2068] = struct.pack("<I", edc(sector[:2064]))
    body = memoryview(sector)[12:]
    for column in range(43):
        for low in range(2):
            places = [2 * column + low + 86 * row for row in range(26)]
            p0, p1 = solve_parity([body[p] for p in places])
            body[places[24]], body[places[25]] = p0, p1
    for diagonal in range(26):
        for low in range(2):
            places = [(2 * ((diagonal * 43 + k * 44) % 1118)) + low for k in range(43)]
            places += [2 * 43 * 26 + 2 * diagonal + low, 2 * 43 * 26 + 52 + 2 * diagonal + low]
            q0, q1 = solve_parity([body[p] for p in places])
            body[places[43]], body[places[44]] = q0, q1
    return bytes(sector)


class SilentSectors:
    """Mode 1 sectors of zero user data, as mode1_sector makes them but fast enough for a track of
    thousands: a sector's EDC and parity are linear in its bytes, so the sector of an address is
    that of address bytes 00 00 00 with, for each address byte, the difference its value makes
    there, each difference made once by mode1_sector's own encoding."""

    def __init__(self):
        self.zero = int.from_bytes(mode1_of_address(bytes(3), bytes(2048)), "big")
        self.differences = {}

    def sector(self, lba):
        value = self.zero
        for place, byte in enumerate(address_bytes(lba)):
            if (place, byte) not in self.differences:
                address = bytearray(3)
                address[place] = byte
                sector = int.from_bytes(mode1_of_address(bytes(address), bytes(2048)), "big")
                self.differences[place, byte] = sector ^ self.zero
            value ^= self.differences[place, byte]
        return value.to_bytes(2352, "big")


def mode0_sector(lba):
    address = lba + 150
    return SYNC + bytes([bcd(address // 4500), bcd(address // 75 % 60), bcd(address % 75), 0]) + bytes(2336)


def redump_file(iso, start, pregap, form, data_sectors):
    out = []
    for s in range(pregap):
        address = start - pregap + s
        if form == "mode0":
            out.append(mode0_sector(address))
        elif form == "silence-then-mode1" and pregap - s > 150:
            out.append(bytes(2352))
        else:
            out.append(mode1_sector(address, bytes(2048)))
    return b"".join(out) + data_sectors



def run(trackmend, *arguments):
    return subprocess.run([trackmend, *arguments], capture_output=True, text=True)


def audio_dat_text(name, files):
    """A clrmamepro DAT of one disc with the given track files {track: bytes}."""
    roms = "".join('\trom ( name "%s (Track %02d).bin" size %d crc %08X md5 %s sha1 %s )\n' %
                   (name, track, len(content), zlib.crc32(content), hashlib.md5(content).hexdigest(),
                    hashlib.sha1(content).hexdigest()) for track, content in sorted(files.items()))
    return 'clrmamepro (\n\tname "Test"\n)\n\ngame (\n\tname "%s"\n\tregion "Japan"\n%s)\n' % (name, roms)


def xml_dat_text(name, files):
    """A Logiqx DAT of one disc with the given track files {track: bytes}; name as XML holds it."""
    roms = "".join('\t\t<rom name="X (Track %d).bin" size="%d" crc="%08x" md5="%s" sha1="%s"/>\n' %
                   (track, len(content), zlib.crc32(content), hashlib.md5(content).hexdigest(),
                    hashlib.sha1(content).hexdigest()) for track, content in sorted(files.items()))
    return ('<?xml version="1.0"?>\n<!DOCTYPE datafile PUBLIC "-//Logiqx//DTD ROM Management Datafile//EN" '
            '"http://www.logiqx.com/dats/datafile.dtd">\n<datafile>\n\t<header><name>Test</name></header>\n'
            '\t<!-- a comment -->\n\t<game name="%s">\n\t\t<category>Games</category>\n%s\t</game>\n</datafile>\n' %
            (name, roms))


def write_random_set(folder, sizes, audio_flags, iso=b""):
    """A set of random audio (and the ISO given) at sizes; its audio, {track index: bytes}."""
    waves = {}
    for k, size in enumerate(sizes):
        path = os.path.join(folder, "Track-%02d.%s" % (k + 1, "wav" if audio_flags[k] else "iso"))
        if audio_flags[k]:
            waves[k] = random.randbytes(size - 44)
            write_track(path, True, size, waves[k])
        else:
            write_track(path, False, size, iso)
    return waves


@functools.lru_cache(maxsize=None)
def row4_iso():
    return random.Random(4).randbytes(ROW4_SIZES[1])


@functools.lru_cache(maxsize=None)
def row4_data_file(start):
    """redump's file of row 4's data track of row4_iso(): its 225-sector pregap, then every sector."""
    iso = row4_iso()
    return redump_file(iso, start, 225, "mode1",
                       b"".join(mode1_sector(start + n, iso[n * 2048:(n + 1) * 2048]) for n in range(len(iso) // 2048)))


class Row4Disc:
    """Row 4's disc as the TOC database lays out the set's audio (waves) and
    row4_iso(): redump's files of it, cut here at a read offset."""

    def __init__(self, toc_entry, waves):
        self.audio_flags, self.lba, self.waves = toc_entry["audio"], toc_entry["lba"], waves
        self.lead_out = toc_entry["leadout"] * 2352

    def disc_bytes(self, start, count):
        # Before the disc and past its lead-out a drive that corrects its
        # offset delivers silence.
        out = bytearray(count)
        for k, audio in self.waves.items():
            begin = self.lba[k] * 2352
            low, high = max(start, begin, 0), min(start + count, begin + len(audio), self.lead_out)
            if low < high:
                out[low - start:high - start] = audio[low - begin:high - begin]
        return bytes(out)

    def files(self, offset, shifted=None):
        """{track: bytes} of every track, the audio at offset samples (a track of shifted {track: samples}
        that many more)."""
        files = {2: row4_data_file(self.lba[1])}
        for k, audio in self.waves.items():
            pregap = 150 if k > 0 and not self.audio_flags[k - 1] else 0
            at = offset + (shifted or {}).get(k + 1, 0)
            files[k + 1] = self.disc_bytes((self.lba[k] - pregap) * 2352 + 4 * at, pregap * 2352 + len(audio))
        return files


def row4_text(name, lines, verdict):
    """verify's text of row 4: a line a track, {track: what follows "Track NN: "}, then the verdict."""
    return "A. III (J)\n" + "".join("Track %02d: %s\n" % (track, lines[track]) for track in sorted(lines)) + \
        "Verdict: %s\n" % verdict


def check_audio(trackmend, toc_entry):
    """Row 4's tracks against files cut from its disc at read offsets, track by track."""
    row, name = 4, "A.III. - Test (Japan)"  # a name the built-in data does not know: the whole disc tells
    random.seed(4)
    data_line = "matches redump %s (a pregap of 225 sectors, Mode 1)"
    with tempfile.TemporaryDirectory() as folder:
        waves = write_random_set(folder, ROW4_SIZES, toc_entry["audio"], row4_iso())
        disc = Row4Disc(toc_entry, waves)
        dat = os.path.join(folder, "audio.dat")

        def verify(files, dat_name=name, *options):
            with open(dat, "w", encoding="ascii") as out:
                out.write(audio_dat_text(dat_name, files))
            return run(trackmend, "verify", str(row), folder, "--dat", dat, *options)

        for offset in (37, -2999):
            result = verify(disc.files(offset))
            lines = {k + 1: "matches redump %s at %+d samples" % (name, offset) for k in waves}
            lines[2] = data_line % name
            if result.returncode != 0 or result.stdout != row4_text(name, lines, "good"):
                problem("audio at %+d samples: exit %d, %r %r" % (offset, result.returncode, result.stdout,
                                                                  result.stderr))
        files = disc.files(-2999)
        result = verify(files, name, "--json")
        document = json.loads(result.stdout) if result.stdout else {}
        matched = {"result": "matches", "name": name, "offset": -2999}
        wanted = [dict(track=k + 1, **(matched if toc_entry["audio"][k] else
                                       {"result": "matches", "name": name, "pregap": 225, "form": "mode1"}))
                  for k in range(6)]
        if result.returncode != 0 or document.get("status") != "good" or document.get("tracks") != wanted:
            problem("audio in JSON: exit %d, %r" % (result.returncode, result.stdout))
        check_held_files(trackmend, folder, dat, name, data_line)

        # One flipped bit in Track 3 fails Track 3 alone; a track whose file
        # stands at another offset than the others' is told where it alone
        # would match.
        flipped = bytearray(waves[2])
        flipped[len(flipped) // 2] ^= 0x10
        write_track(os.path.join(folder, "Track-03.wav"), True, ROW4_SIZES[2], bytes(flipped))
        result = verify(files)
        lines = {k + 1: "matches redump %s at -2999 samples" % name for k in waves}
        lines[2] = data_line % name
        lines[3] = ("does not match redump %s at -2999 samples, where the most audio tracks match, nor alone at any "
                    "offset within 3,000 samples" % name)
        if result.returncode != 1 or result.stdout != row4_text(name, lines, "bad"):
            problem("a flipped bit in Track 3: exit %d, %r" % (result.returncode, result.stdout))
        result = verify(files, name, "--json")
        document = json.loads(result.stdout) if result.stdout else {}
        wanted[2] = {"track": 3, "result": "no-match", "name": name, "offset": -2999}
        if result.returncode != 1 or document.get("status") != "bad" or document.get("tracks") != wanted or \
                document.get("detail") != "no redump dump matches track 03; 5 of 6 tracks match redump":
            problem("a flipped bit in Track 3 in JSON: exit %d, %r" % (result.returncode, result.stdout))
        result = verify(disc.files(-2999, {5: 12}))
        lines[5] = ("does not match redump %s at -2999 samples, where the most audio tracks match; alone it would "
                    "match at -2987 samples" % name)
        if result.returncode != 1 or result.stdout != row4_text(name, lines, "bad"):
            problem("Track 5 at another offset: exit %d, %r" % (result.returncode, result.stdout))

        # A file that merely bears an MP3's name hides nothing: the damaged
        # track is still found.
        with open(os.path.join(folder, "Track-03.mp3"), "wb") as out:
            out.write(b"not an mp3")
        result = verify(files, name, "--json")
        document = json.loads(result.stdout) if result.stdout else {}
        if result.returncode != 1 or document.get("status") != "bad":
            problem("a stray file named like an MP3: exit %d, %r" % (result.returncode, result.stdout))
        os.remove(os.path.join(folder, "Track-03.mp3"))
        write_track(os.path.join(folder, "Track-03.wav"), True, ROW4_SIZES[2], waves[2])

        # DATs as they are found: a game listed twice counts once; audio roms
        # that do not cover their tracks (a sector, or nothing) are no
        # checksums of them: under the disc's own name the set is partial,
        # never good, though two of its tracks are damaged; under a name the
        # built-in data does not know they make no dump of the disc at all.
        with open(dat, "w", encoding="ascii") as out:
            text = audio_dat_text(name, files)
            out.write(text + text[text.index("game ("):])
        result = run(trackmend, "verify", str(row), folder, "--dat", dat)
        if result.returncode != 0 or "Track 01: matches redump %s at -2999 samples\n" % name not in result.stdout:
            problem("a game listed twice: exit %d, %r" % (result.returncode, result.stdout))
        flipped4 = bytearray(waves[3])
        flipped4[1000] ^= 0x01
        write_track(os.path.join(folder, "Track-03.wav"), True, ROW4_SIZES[2], bytes(flipped))
        write_track(os.path.join(folder, "Track-04.wav"), True, ROW4_SIZES[3], bytes(flipped4))
        for what, short in (("a sector", {k: c if k == 2 else c[:2352] for k, c in files.items()}),
                            ("nothing", {k: c if k == 2 else b"" for k, c in files.items()})):
            result = verify(short, ROW4_NAME)
            size = "2,352" if what == "a sector" else "0"
            lines = {k + 1: "no redump data: its file in the DAT (%s bytes) does not fit the track's place on the "
                     "disc" % size for k in waves}
            lines[2] = data_line % ROW4_NAME
            if result.returncode != 5 or result.stdout != row4_text(ROW4_NAME, lines, "partial"):
                problem("audio roms of %s under the disc's name: exit %d, %r" % (what, result.returncode,
                                                                                 result.stdout))
            result = verify(short, ROW4_NAME, "--json")
            document = json.loads(result.stdout) if result.stdout else {}
            unfit = {"track": 1, "result": "no-data", "why": "unfit-file", "size": len(short[1])}
            if result.returncode != 5 or document.get("status") != "partial" or \
                    document.get("tracks", [{}])[0] != unfit or \
                    document.get("detail") != "no redump data for tracks 01, 03, 04, 05, 06; 1 of 6 tracks match redump":
                problem("audio roms of %s in JSON: exit %d, %r" % (what, result.returncode, result.stdout))
            result = verify(short, name, "--json")
            document = json.loads(result.stdout) if result.stdout else {}
            if result.returncode != 3 or document.get("status") != "no-data" or \
                    any(track.get("why") != "no-dump" for track in document.get("tracks", [{}])):
                problem("audio roms of %s under an unknown name: exit %d, %r" % (what, result.returncode,
                                                                                 result.stdout))
        # The data track alone, under the disc's name: partial, each audio
        # track said to have no file in the DAT.
        result = verify({2: files[2]}, ROW4_NAME)
        if result.returncode != 5 or "Track 03: no redump data: the DAT's dumps of this title give no file of it\n" \
                not in result.stdout or not result.stdout.endswith("Verdict: partial\n"):
            problem("the data track alone: exit %d, %r" % (result.returncode, result.stdout))

        # A DAT of another title's disc is none of this set's, whatever its
        # sizes: no redump data, never bad. Its data track here has the very
        # size of this disc's.
        other = "Ai Chou Aniki (Japan) (SADS, SAES)"
        for what, given in (("its data track", {2: random.randbytes(len(files[2]))}),
                            ("every track", {k: random.randbytes(len(c)) for k, c in files.items()})):
            result = verify(given, other)
            if result.returncode != 3 or "Track 02: no redump data: the DAT holds no dump of this title\n" \
                    not in result.stdout or not result.stdout.endswith("Verdict: no-data\n"):
                problem("a DAT of another title's disc, %s: exit %d, %r" % (what, result.returncode, result.stdout))
        # A data track file of 256,000 sectors of pregap is no file of this
        # disc: it is passed over at once, not rebuilt.
        huge = (256000 + 1780) * 2352
        with open(dat, "w", encoding="ascii") as out:
            out.write(audio_dat_text(ROW4_NAME, {2: b""}).replace("size 0 ", "size %d " % huge))
        try:
            result = subprocess.run([trackmend, "verify", str(row), folder, "--dat", dat], capture_output=True,
                                    text=True, timeout=5)
            if result.returncode != 3 or \
                    "Track 02: no redump data: its file in the DAT (%s bytes) does not fit" % format(huge, ",") \
                    not in result.stdout:
                problem("a DAT entry with a huge pregap: exit %d, %r" % (result.returncode, result.stdout))
        except subprocess.TimeoutExpired:
            problem("a DAT entry with a huge pregap: no answer within 5 seconds")
        write_track(os.path.join(folder, "Track-03.wav"), True, ROW4_SIZES[2], waves[2])
        write_track(os.path.join(folder, "Track-04.wav"), True, ROW4_SIZES[3], waves[3])

        # A track decoded from an MP3 beside it (its WAV file holds what the
        # MP3 decodes to) is lossy and not compared; the others still are,
        # and the set is not good.
        os.remove(os.path.join(folder, "Track-06.wav"))
        raw = os.path.join(folder, "six.raw")
        with open(raw, "wb") as out:
            out.write(waves[5])
        subprocess.run(["lame", "--quiet", "-r", "-s", "44.1", "--bitwidth", "16", "--signed", "--little-endian",
                        raw, os.path.join(folder, "Track-06.mp3")], check=True, stderr=subprocess.DEVNULL)
        os.remove(raw)
        repaired = run(trackmend, "repair", str(row), folder)
        result = verify(files, name, "--json")
        document = json.loads(result.stdout) if result.stdout else {}
        tracks = document.get("tracks", [])
        if repaired.returncode != 0 or result.returncode != 1 or document.get("status") != "lossy" or \
                tracks[5] != {"track": 6, "result": "lossy", "source": "Track-06.mp3"} or \
                tracks[4] != {"track": 5, "result": "matches", "name": name, "offset": -2999}:
            problem("audio decoded from an MP3: exit %d/%d, %r" % (repaired.returncode, result.returncode,
                                                                    result.stdout))
        text = run(trackmend, "verify", str(row), folder, "--dat", dat).stdout
        if not text.endswith("Track 05: matches redump %s at -2999 samples\nTrack 06: not compared: it was decoded "
                             "from 'Track-06.mp3', which is lossy, so its audio cannot match a dump\nVerdict: lossy\n"
                             % name):
            problem("the text of a lossy track: %r" % text)
        # Its audio's offset is not corrected, for the cause named: the track
        # a lossy file made.
        refused = os.path.join(folder, "refused")
        result = run(trackmend, "export", str(row), folder, "--out", refused, "--dat", dat, "--correct-offset")
        if result.returncode != 1 or os.path.exists(refused) or result.stderr != (
                "Error:\tTrack 06 was decoded from 'Track-06.mp3', which is lossy: its audio cannot match a redump "
                "dump at any read offset, so no offset is corrected.\nError:\tNothing was written.\n"):
            problem("--correct-offset on a lossy set: exit %d, %r" % (result.returncode, result.stderr))


def check_held_files(trackmend, folder, dat, name, data_line):
    """Row 4's good set while another program holds one of its files, by the
    system's own locks: one that only reads it shares it, and the set is
    good; one that keeps it for itself makes the set busy (exit 1), never bad,
    alone and in a library, whose disc is then not counted missing."""
    lines = {k: "matches redump %s at -2999 samples" % name for k in (1, 3, 4, 5, 6)}
    lines[2] = data_line % name
    summary = "1 disc(s) of the DAT: %d good, 0 partial, 0 bad, 0 lossy, 0 not yet at their sizes, 0 missing\n"
    for track, lock, verdict, line in (
            (2, fcntl.LOCK_SH, "good", lines[2]), (2, fcntl.LOCK_EX, "busy", "busy: another program holds it"),
            (3, fcntl.LOCK_EX, None, None)):
        path = os.path.join(folder, "Track-%02d.%s" % (track, "iso" if track == 2 else "wav"))
        with open(path, "rb") as held:
            fcntl.flock(held, lock)
            alone = run(trackmend, "verify", "4", folder, "--dat", dat)
            library = run(trackmend, "verify", "--library", folder, "--dat", dat)
        what = "track %d held %s" % (track, "shared" if lock == fcntl.LOCK_SH else "alone")
        if verdict is not None:
            told = {**lines, track: line}
            wanted_line = "%s\tA. III (J)\t%s/\t%s\n" % (verdict, folder, "every track matches redump"
                                                        if verdict == "good" else "another program holds the file "
                                                        "of track 02; 5 of 6 tracks match redump")
            wanted_end = summary % (1 if verdict == "good" else 0) + (
                "" if verdict == "good" else
                "1 set(s) with a file another program holds were not verified: their discs are not counted\n")
        else:
            told, verdict = None, "busy"
            wanted_line = "busy\tA. III (J)\t%s/\tanother program holds 'Track-03.wav'\n" % folder
            wanted_end = summary % 0 + "1 set(s) with a file another program holds were not verified: their " \
                                       "discs are not counted\n"
        code = 0 if verdict == "good" else 1
        if told is not None and (alone.returncode != code or alone.stdout != row4_text(name, told, verdict)):
            problem("verify, %s: exit %d, %r" % (what, alone.returncode, alone.stdout))
        if told is None and (alone.returncode != code or not alone.stderr.endswith(
                "trackmend verify: another program holds 'Track-03.wav', so the set cannot be looked at whole now; "
                "try again once that program has let it go.\n")):
            problem("verify, %s: exit %d, %r" % (what, alone.returncode, alone.stderr))
        if library.returncode != code or not library.stdout.startswith(wanted_line) or \
                not library.stdout.endswith(wanted_end):
            problem("verify --library, %s: exit %d, %r" % (what, library.returncode, library.stdout))


def check_offset_export(trackmend, toc_entry):
    """An old lossless rip of row 4 (random audio and data) whose audio stands
    +123 or -2,999 samples against redump's, exported with --correct-offset:
    every file it writes is the DAT's file, byte for byte; the set's own files
    are untouched; a set with a damaged track is not exported at all."""
    row, name = 4, "A.III. - Offset (Japan)"
    sizes = ROW4_SIZES
    random.seed(123)
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "set")
        os.mkdir(source)
        waves = write_random_set(source, sizes, toc_entry["audio"], row4_iso())
        before = {f: hashlib.sha1(open(os.path.join(source, f), "rb").read()).digest() for f in os.listdir(source)}
        for offset in (123, -2999):
            files = Row4Disc(toc_entry, waves).files(offset)
            dat = os.path.join(folder, "offset.dat")
            with open(dat, "w", encoding="ascii") as out:
                out.write(audio_dat_text(name, files))
            out_folder = os.path.join(folder, "out%+d" % offset)
            result = run(trackmend, "export", str(row), source, "--for", "redump", "--out", out_folder, "--dat", dat,
                         "--correct-offset")
            # The dump's files begin offset samples into the set's audio:
            # every sample moves that much earlier.
            said = "The audio stands at %+d samples against redump's %s, so it is written %d samples %s: the set's " \
                "own files are untouched.\n" % (offset, name, abs(offset), "earlier" if offset > 0 else "later")
            written = {}
            for track in files:
                path = os.path.join(out_folder, "%s (Track %d).bin" % (name, track))
                written[track] = open(path, "rb").read() if os.path.exists(path) else b""
            wrong = [track for track in files
                     if hashlib.sha1(written[track]).digest() != hashlib.sha1(files[track]).digest()]
            if result.returncode != 0 or result.stderr != said or wrong:
                problem("the export at %+d samples: exit %d, %r, tracks %s differ from the DAT's" %
                        (offset, result.returncode, result.stderr, wrong))
            # Without the option the audio is written as the set has it.
            if offset != 123:
                continue
            plain = os.path.join(folder, "plain%+d" % offset)
            result = run(trackmend, "export", str(row), source, "--out", plain, "--dat", dat)
            third = open(os.path.join(plain, "%s (Track 3).bin" % name), "rb").read() if result.returncode == 0 else b""
            if result.returncode != 0 or third == files[3] or third[150 * 2352:] != waves[2]:
                problem("the export at %+d samples without --correct-offset: exit %d, %r" %
                        (offset, result.returncode, result.stderr))
        after = {f: hashlib.sha1(open(os.path.join(source, f), "rb").read()).digest() for f in os.listdir(source)}
        if after != before:
            problem("the export changed the set's own files")
        # One damaged track: no offset makes the audio redump's, and nothing
        # is written.
        flipped = bytearray(waves[4])
        flipped[1000] ^= 0x01
        write_track(os.path.join(source, "Track-05.wav"), True, sizes[4], bytes(flipped))
        refused = os.path.join(folder, "refused")
        result = run(trackmend, "export", str(row), source, "--out", refused, "--dat", dat, "--correct-offset")
        if result.returncode != 1 or os.path.exists(refused) or result.stderr != (
                "Error:\tThe audio tracks match no redump dump at one read offset, so no offset is corrected "
                "(verify tells which track differs).\nError:\tNothing was written.\n"):
            problem("a damaged set with --correct-offset: exit %d, %r" % (result.returncode, result.stderr))
        # A title with no audio track has no offset to correct: said so.
        bikini = os.path.join(folder, "bikini")
        os.mkdir(bikini)
        write_track(os.path.join(bikini, "Bikini.iso"), False, 9205760)
        result = run(trackmend, "export", "26", bikini, "--out", refused, "--correct-offset")
        if result.returncode != 1 or os.path.exists(refused) or result.stderr != (
                "Error:\tThe title has no audio tracks, so there is no read offset to correct.\nError:\tNothing "
                "was written.\n"):
            problem("--correct-offset without audio tracks: exit %d, %r" % (result.returncode, result.stderr))
        # Its data track still matches: the set is bad by its audio alone.
        result = run(trackmend, "verify", "--library", source, "--dat", dat)
        if result.returncode != 1 or result.stdout.split("\n")[0] != (
                "bad\t%s\t%s/\tno redump dump matches track 05; 5 of 6 tracks match redump" % ("A. III (J)", source)):
            problem("a library's set bad by its audio: exit %d, %r" % (result.returncode, result.stdout))


def check_redump_sheet(trackmend, toc_entry):
    """The sheet an export of row 4 writes, with the built-in data and without a
    DAT, is redump's own: the SHA-1 its list of every track gives."""
    sizes = [7914524, 3645440, 9325724, 5656604, 5917676, 3151724]
    listed = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "catalogue", "redump",
                          "pce-cd-all-tracks-2020.smdb.txt")
    name = "A.III. - A Ressha de Ikou III (Japan)"
    wanted = next(line.split("\t")[2] for line in open(listed, encoding="utf-8")
                  if line.split("\t")[1].endswith("/%s.cue" % name))
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "set")
        os.mkdir(source)
        for k, size in enumerate(sizes):
            audio = toc_entry["audio"][k]
            write_track(os.path.join(source, "Track-%02d.%s" % (k + 1, "wav" if audio else "iso")), audio, size)
        result = run(trackmend, "export", "4", source, "--out", os.path.join(folder, "out"))
        sheet = os.path.join(folder, "out", name + ".cue")
        found = hashlib.sha1(open(sheet, "rb").read()).hexdigest() if os.path.exists(sheet) else None
        if result.returncode != 0 or found != wanted:
            problem("the export's sheet of row 4: exit %d, %r, SHA-1 %s, redump's %s" %
                    (result.returncode, result.stderr, found, wanted))


def row33_dat(name, data_file, xml=False):
    """A DAT of both of row 33's tracks: the silent audio track up to where
    the data track's file starts, and that file."""
    pregap = len(data_file) // 2352 - 311
    files = {1: bytes((3234 - pregap) * 2352), 2: data_file}
    return xml_dat_text(name, files) if xml else audio_dat_text(name, files)


def check_bad_dats(trackmend, folder, dat):
    """DAT files that are no DAT as they stand are refused with the line and
    what is wrong there, or with what they are, never with their raw bytes."""
    good = audio_dat_text("X (Japan)", {2: b"\0" * 2352})
    bad_dats = {
        "cut short": (good[: len(good) - 30], "line 8: "),
        "another format": ('{"games": []}\n', "line 1: "),
        "no DAT at all": ("junk\nmore\n", "line 1: expected 'game (' or 'clrmamepro (', found 'junk'"),
        "XML without a game": ('<?xml version="1.0"?>\n<datafile>\n</datafile>\n', "line 4: no game"),
        "XML with a rom outside a game": ('<datafile>\n<rom name="a.bin" size="2352" crc="00000000"/>\n',
                                          "line 2: a rom stands outside a game"),
        "XML cut inside an element": ('<datafile>\n<game name="X (Japan)">\n<rom name="X (Track 1).bin" size=',
                                      "line 3: "),
        "XML with an entity it cannot read": ('<datafile>\n<game name="X &eacute; (Japan)">\n</game>\n',
                                              "line 2: the attribute name of game holds an entity"),
        "a huge size": (good.replace("size 2352", "size 99999999999999"), "line 8: the size 99999999999999"),
        "a quote in a name": (good.replace('name "X (Japan)"', 'name "X "Best" (Japan)"'), "line 6: "),
    }
    for what, (content, message) in bad_dats.items():
        with open(dat, "w", encoding="ascii") as out:
            out.write(content)
        result = run(trackmend, "verify", str(ROW), folder, "--dat", dat)
        if result.returncode != 2 or not result.stderr.startswith("trackmend verify: %s, %s" % (dat, message)):
            problem("a DAT %s: exit %d, %r" % (what, result.returncode, result.stderr))
    # gzip's own compression and Python's own UTF-16 of a good DAT.
    for what, content, said in (("gzip-compressed", gzip.compress(good.encode("ascii")), "is gzip-compressed: "
                                 "unpack it first"),
                                ("in UTF-16", good.encode("utf-16"), "is in UTF-16: save it as UTF-8 first"),
                                ("in UTF-16 without its mark", good.encode("utf-16-be"),
                                 "is in UTF-16: save it as UTF-8 first")):
        with open(dat, "wb") as out:
            out.write(content)
        result = subprocess.run([trackmend, "verify", str(ROW), folder, "--dat", dat], capture_output=True)
        if result.returncode != 2 or result.stderr != b"trackmend verify: the DAT '%s' %s\n" % (dat.encode(),
                                                                                             said.encode()):
            problem("a DAT %s: exit %d, %r" % (what, result.returncode, result.stderr))
    # Bytes that are no text are shown as escapes.
    with open(dat, "wb") as out:
        out.write(b"\x01\x1b[2J\xff\xfe garbage\n")
    result = subprocess.run([trackmend, "verify", str(ROW), folder, "--dat", dat], capture_output=True)
    if result.returncode != 2 or result.stderr != b"trackmend verify: %s, line 1: expected 'game (' or " \
            b"'clrmamepro (', found '\\x01\\x1B[2J\\xFF\\xFE'\n" % dat.encode():
        problem("a DAT of binary bytes: exit %d, %r" % (result.returncode, result.stderr))


def check_fighting_street(trackmend, toc_entry):
    """A good rip of Fighting Street (U): an exact ISO of the test's own (random sectors among
    silent ones), and redump's files of it as its sheet lays them out: the first data track's
    file holds a pregap of 230 sectors and all but the ISO's last sector, which opens track 3's
    file 151 sectors before its INDEX 01; the last data track's holds 225. Given a DAT of those
    files, verify finds the set good and the export writes each of them, and a sheet of the SHA-1
    of redump's own."""
    row, name = 119, "Fighting Street (USA)"
    lba, lead_out, audio_flags = toc_entry["lba"], toc_entry["leadout"], toc_entry["audio"]
    count = len(audio_flags)
    # The TOC's gaps as pregaps (none between audio tracks), but redump's 230 and 151.
    pregaps = [0] + [0 if audio_flags[k] == audio_flags[k - 1] else 150 if audio_flags[k] else 225
                     for k in range(1, count)]
    pregaps[1], pregaps[2] = 230, 151
    begins = [lba[k] - pregaps[k] for k in range(count)] + [lead_out]
    silent = SilentSectors()
    for check_lba in (lba[1] - 230, lba[1] + 4000, lba[25] + 7000):
        if silent.sector(check_lba) != mode1_sector(check_lba, bytes(2048)):
            problem("the fast encoding of a silent sector at %d is not mode1_sector's" % check_lba)
    random.seed(119)
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "set")
        os.mkdir(source)
        sizes = [int(token[1:]) for token in
                 "A7926284 D15843328 A23124908 A1815788 A23505932 A22473404 A23625884 A22868540 A23404796 "
                 "A23388332 A23124908 A23393036 A23179004 A23371868 A1938092 A1479452 A22969676 A22816796 "
                 "A7260668 A5673068 A18390332 A856172 A2377916 A40564988 A707996 D15536128".split()]
        isos = {}
        for k in (1, 25):
            iso = bytearray(sizes[k])
            for sector in list(range(16)) + [sizes[k] // 4096]:
                iso[sector * 2048:(sector + 1) * 2048] = random.randbytes(2048)
            isos[k] = bytes(iso)
        for k, size in enumerate(sizes):
            write_track(os.path.join(source, "Track-%02d.%s" % (k + 1, "wav" if audio_flags[k] else "iso")),
                        audio_flags[k], size, isos.get(k, b""))
        files = {}
        for k in range(count):
            sectors = begins[k + 1] - begins[k]
            if audio_flags[k]:
                files[k + 1] = bytes(sectors * 2352)
                continue
            iso = isos[k]
            out = [silent.sector(a) for a in range(begins[k], lba[k])]
            for n in range(sectors - pregaps[k]):
                user = iso[n * 2048:(n + 1) * 2048]
                out.append(mode1_sector(lba[k] + n, user) if any(user) else silent.sector(lba[k] + n))
            files[k + 1] = b"".join(out)
        if len(files[2]) != (230 + sizes[1] // 2048 - 1) * 2352:
            problem("the test's own data track file of Fighting Street is %d bytes" % len(files[2]))
        dat = os.path.join(folder, "street.dat")
        with open(dat, "w", encoding="ascii") as out:
            out.write(audio_dat_text(name, files))
        result = run(trackmend, "verify", str(row), source, "--dat", dat, "--json")
        document = json.loads(result.stdout) if result.stdout else {}
        tracks = document.get("tracks", [])
        wanted = [{"track": 2, "result": "matches", "name": name, "pregap": 230, "form": "mode1"},
                  {"track": 26, "result": "matches", "name": name, "pregap": 225, "form": "mode1"}]
        if result.returncode != 0 or document.get("status") != "good" or [tracks[1], tracks[25]] != wanted:
            problem("Fighting Street's good rip: exit %d, %r" % (result.returncode, result.stdout[:600]))
        out_folder = os.path.join(folder, "out")
        result = run(trackmend, "export", str(row), source, "--out", out_folder, "--dat", dat)
        wrong = [k for k in files if not os.path.exists(os.path.join(out_folder, "%s (Track %02d).bin" % (name, k)))
                 or hashlib.sha1(open(os.path.join(out_folder, "%s (Track %02d).bin" % (name, k)), "rb").read())
                 .digest() != hashlib.sha1(files[k]).digest()]
        listed = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "catalogue", "redump",
                              "pce-cd-all-tracks-2020.smdb.txt")
        sheet = next(line.split("\t")[2] for line in open(listed, encoding="utf-8")
                     if line.split("\t")[1].endswith("/%s.cue" % name))
        written = os.path.join(out_folder, name + ".cue")
        found = hashlib.sha1(open(written, "rb").read()).hexdigest() if os.path.exists(written) else None
        if result.returncode != 0 or wrong or found != sheet:
            problem("the export of Fighting Street's good rip: exit %d, %r, tracks %s differ, sheet %s (redump's %s)"
                    % (result.returncode, result.stderr, wrong, found, sheet))


def main():
    trackmend, toc_path = sys.argv[1:3]
    with open(toc_path, encoding="utf-8") as source:
        toc = [entry for entry in json.load(source) if entry["title"] == TITLE]
    if len(toc) != 1:
        problem("the TOC database has %d entries of %s" % (len(toc), TITLE))
        return 1
    start = toc[0]["lba"][1]  # the data track's first sector, from the TOC itself
    random.seed(33)
    with tempfile.TemporaryDirectory() as folder:
        write_track(os.path.join(folder, "Track-01.wav"), True, 7077212)
        iso = random.randbytes(636928)
        write_track(os.path.join(folder, "Track-02.iso"), False, len(iso), iso)
        data_sectors = b"".join(mode1_sector(start + n, iso[n * 2048:(n + 1) * 2048]) for n in range(311))
        if not all(parity_ok(data_sectors[n * 2352:(n + 1) * 2352]) for n in range(0, 311, 61)):
            problem("the test's own sectors do not pass the export check's syndromes")
        dat = os.path.join(folder, "test.dat")
        name = "Bomberman '94 Taikenban (Japan)"
        # 231 is longer than the table's 225-sector gap: the dump's data track
        # file then starts inside what the table counts as the audio track.
        for pregap, form in ((231, "mode1"), (225, "mode1"), (224, "silence-then-mode1"), (150, "mode0")):
            content = redump_file(iso, start, pregap, form, data_sectors)
            with open(dat, "w", encoding="ascii") as out:
                out.write(row33_dat(name, content))
            result = run(trackmend, "verify", str(ROW), folder, "--dat", dat, "--json")
            expected = {"track": 2, "result": "matches", "name": name, "pregap": pregap, "form": form}
            document = json.loads(result.stdout) if result.stdout else {}
            tracks = [{"track": 1, "result": "matches", "name": name, "offset": 0}, expected]
            if result.returncode != 0 or document.get("status") != "good" or document.get("tracks") != tracks:
                problem("%s pregap of %d: exit %d, %s %s" % (form, pregap, result.returncode, result.stdout,
                                                            result.stderr))
            # The export writes the data track as the dump has it: the same bytes.
            out = os.path.join(folder, "export-%s-%d" % (form, pregap))
            result = run(trackmend, "export", str(ROW), folder, "--format", "bin", "--out", out, "--dat", dat)
            exported = os.path.join(out, "%s (Track 2).bin" % name)  # redump's name, under 10 tracks
            if result.returncode != 0 or not os.path.exists(exported) or \
                    hashlib.sha1(open(exported, "rb").read()).digest() != hashlib.sha1(content).digest():
                problem("the export of the %s pregap of %d: exit %d, %r, %s" % (form, pregap, result.returncode,
                                                                               result.stderr, os.listdir(folder)))
            # The audio track before it ends where the dump's data track file
            # starts, and the sheet keeps every track at its TOC address.
            audio = os.path.join(out, "%s (Track 1).bin" % name)
            if os.path.exists(audio) and os.path.getsize(audio) != (start - pregap) * 2352:
                problem("the audio track before a pregap of %d: %d bytes" % (pregap, os.path.getsize(audio)))

        # A name that is no file name (a line break, a NUL) names no file: the
        # export takes the name it has without the DAT (that of the title's
        # built-in disc) and stays in its folder.
        content = redump_file(iso, start, 225, "mode1", data_sectors)
        for what, game in (("a line feed", "Line1&#10;Line2"), ("a NUL", "Before\0After")):
            xml = os.path.join(folder, "names.xml")
            with open(xml, "w", encoding="ascii") as out_file:
                out_file.write(row33_dat(game, content, xml=True))
            out = os.path.join(folder, "named")
            result = run(trackmend, "export", str(ROW), folder, "--out", out, "--dat", xml)
            wanted = sorted(["%s (Track 1).bin" % BUILT_IN, "%s (Track 2).bin" % BUILT_IN, "%s.cue" % BUILT_IN])
            listed = sorted(os.listdir(out)) if os.path.isdir(out) else []
            if (what == "a line feed" and (result.returncode != 0 or listed != wanted)) or \
                    (what == "a NUL" and result.returncode == 0 and listed != wanted):
                problem("a DAT name with %s: exit %d, %r, %r" % (what, result.returncode, listed, result.stderr))
            subprocess.run(["rm", "-rf", out], check=True)

        # A dump's name that starts with '-' reaches chdman as a file's name.
        with open(dat, "w", encoding="ascii") as out_file:
            out_file.write(row33_dat("-Bomberman (Japan)", content))
        out = os.path.join(folder, "dashed")
        result = run(trackmend, "export", str(ROW), folder, "--format", "chd", "--out", out, "--dat", dat)
        if result.returncode != 0 or sorted(os.listdir(out)) != ["-Bomberman (Japan).chd"]:
            problem("a DAT name starting with '-': exit %d, %r" % (result.returncode, result.stderr))
        subprocess.run(["rm", "-rf", out], check=True)

        # A DAT is a regular file of a DAT's size, refused at once otherwise;
        # a byte order mark before it is taken.
        fifo = os.path.join(folder, "pipe.dat")
        os.mkfifo(fifo)
        huge = os.path.join(folder, "huge.dat")
        with open(huge, "wb") as out_file:
            out_file.truncate(65 * 1024 * 1024)
        for what, path, message in (("a folder", folder, "is a folder, not a DAT"),
                                    ("a pipe without a writer", fifo, "is a named pipe, not a DAT file"),
                                    ("a device that never ends", "/dev/zero", "is a device, not a DAT file"),
                                    ("a file larger than any DAT", huge, "is 68157440 bytes, more than any DAT")):
            try:
                result = subprocess.run([trackmend, "verify", str(ROW), folder, "--dat", path], capture_output=True,
                                        text=True, timeout=20)
            except subprocess.TimeoutExpired:
                problem("a DAT that is %s: no answer" % what)
                continue
            if result.returncode != 2 or message not in result.stderr:
                problem("a DAT that is %s: exit %d, %r" % (what, result.returncode, result.stderr))
        os.remove(huge)
        with open(dat, "wb") as out_file:
            out_file.write(b"\xef\xbb\xbf" + row33_dat(name, content).encode("ascii"))
        result = run(trackmend, "verify", str(ROW), folder, "--dat", dat)
        if result.returncode != 0 or "Track 02: matches redump" not in result.stdout:
            problem("a DAT with a byte order mark: exit %d, %r" % (result.returncode, result.stderr))
        # redump's own downloads are Logiqx XML; names with their entities.
        xml = os.path.join(folder, "test.xml")
        with open(xml, "w", encoding="ascii") as out:
            out.write(row33_dat("Bomberman &apos;94 Taikenban (Japan)", content, xml=True))
        result = run(trackmend, "verify", str(ROW), folder, "--dat", xml, "--json")
        document = json.loads(result.stdout) if result.stdout else {}
        if result.returncode != 0 or document.get("tracks", [{}, {}])[1].get("name") != name:
            problem("a Logiqx XML DAT: exit %d, %s %s" % (result.returncode, result.stdout, result.stderr))

        with open(dat, "w", encoding="ascii") as out_file:
            out_file.write(row33_dat(name, redump_file(iso, start, 150, "mode0", data_sectors)))
        text = run(trackmend, "verify", str(ROW), folder, "--dat", dat)
        wanted = ("%s\nTrack 01: matches redump %s at +0 samples\nTrack 02: matches redump %s (a pregap of 150 "
                  "sectors, Mode 0)\nVerdict: good\n" % (TITLE, name, name))
        if text.returncode != 0 or text.stdout != wanted:
            problem("the text report: exit %d, %r" % (text.returncode, text.stdout))

        flipped = bytearray(iso)
        flipped[1000] ^= 0x01
        write_track(os.path.join(folder, "Track-02.iso"), False, len(iso), bytes(flipped))
        result = run(trackmend, "verify", str(ROW), folder, "--dat", dat)
        if result.returncode != 1 or "Track 02: does not match any redump dump of this title\n" not in result.stdout:
            problem("a flipped byte: exit %d, %r" % (result.returncode, result.stdout))

        write_track(os.path.join(folder, "Track-02.iso"), False, len(iso) - 2048, iso[:-2048])
        result = run(trackmend, "verify", str(ROW), folder, "--dat", dat)
        if result.returncode != 1 or "run 'trackmend repair' first" not in result.stderr:
            problem("a set not at its sizes: exit %d, %r" % (result.returncode, result.stderr))
        result = run(trackmend, "verify", "26", folder, "--dat", dat)  # a title of one track
        if result.returncode != 3 or "the files do not fit the title; name another title" not in result.stderr:
            problem("a set that does not fit its title: exit %d, %r" % (result.returncode, result.stderr))

        # The built-in data: row 305 (an audio track, then a data track) has
        # no redump disc mapped to it; row 26 has one, which a random ISO is
        # not.
        write_track(os.path.join(folder, "Track-02.iso"), False, len(iso), iso)
        aya = os.path.join(folder, "aya")
        os.mkdir(aya)
        write_track(os.path.join(aya, "Track-01.wav"), True, 7914524)
        write_track(os.path.join(aya, "Track-02.iso"), False, 15239168)
        result = run(trackmend, "verify", "305", aya)
        shutil.rmtree(aya)
        if result.returncode != 3 or \
                "Track 02: no redump data: the built-in data holds no dump of this title\n" not in result.stdout:
            problem("a title without redump data: exit %d, %r" % (result.returncode, result.stdout))
        bikini = os.path.join(folder, "bikini")
        os.mkdir(bikini)
        write_track(os.path.join(bikini, "Bikini.iso"), False, 9205760, random.randbytes(9205760))
        result = run(trackmend, "verify", "26", bikini, "--json")
        document = json.loads(result.stdout) if result.stdout else {}
        if result.returncode != 1 or document.get("tracks") != [{"track": 1, "result": "no-match"}]:
            problem("a random ISO of a title with redump data: exit %d, %r" % (result.returncode, result.stdout))

        # A library: the good set, and a set of a title the DAT says nothing of.
        with open(dat, "w", encoding="ascii") as out:
            out.write(row33_dat(name, redump_file(iso, start, 225, "mode1", data_sectors)))
        result = run(trackmend, "verify", "--library", folder, "--dat", dat)
        lines = sorted(result.stdout.splitlines())
        wanted = sorted(["good\t%s\t%s/\tevery track matches redump" % (TITLE, folder),
                         "no-data\tBikini Girls (U)\t%s/\tno redump data for its tracks" % bikini,
                         "2 set(s): 1 good 1 no-data",
                         "1 disc(s) of the DAT: 1 good, 0 partial, 0 bad, 0 lossy, 0 not yet at their sizes, "
                         "0 missing"])
        if result.returncode != 3 or lines != wanted:
            problem("a library: exit %d, %r" % (result.returncode, result.stdout))
        write_track(os.path.join(folder, "Track-02.iso"), False, len(iso), bytes(flipped))
        result = run(trackmend, "verify", "--library", folder, "--dat", dat, "--json")
        document = json.loads(result.stdout) if result.stdout else {}
        if result.returncode != 1 or document.get("summary") != {"bad": 1, "no-data": 1}:
            problem("a library with a bad set: exit %d, %r" % (result.returncode, result.stdout))
        check_bad_dats(trackmend, folder, dat)
    a3 = next(entry for entry in json.load(open(toc_path, encoding="utf-8")) if entry["title"] == "A. III (J)")
    check_audio(trackmend, a3)
    check_offset_export(trackmend, a3)
    check_redump_sheet(trackmend, a3)
    check_fighting_street(trackmend, next(entry for entry in json.load(open(toc_path, encoding="utf-8"))
                                          if entry["title"] == "Fighting Street (U)"))
    if not problems:
        print("verify: every pregap form and audio offset matched, each track told by itself, flipped bits and bad "
              "DAT files were caught")
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
