"""redump's files as the catalogue reads them, and the layout arithmetic of a disc.

Shared by derive_redump_map.py (which finds each disc's row and layout from
the evidence) and generate_redump_table.py (which turns the reviewed result
into the program's table). Nothing here decides anything: it reads files
whole, or fails, and does sums.

A disc's layout in redump's files is, for each track, the sectors its file
holds before the track's INDEX 01 (its pregap in the file). INDEX 01 lies at
the address of the TOC database (titles.tsv and lead_ins.tsv), so a file
begins that many sectors before its track's address and ends where the next
file begins, the last at the lead-out: the pregaps give every file's size,
and the sheet redump writes for the disc is a function of them alone.
"""

import hashlib
import re
import sys

CATALOG_LINE = "CATALOG 0000000000000"
# The gaps the TOC database leaves between tracks of different kinds, which
# its sizes leave out.
AUDIO_AFTER_DATA_GAP = 150
DATA_AFTER_AUDIO_GAP = 225


def fail(message):
    sys.stderr.write("%s: %s\n" % (sys.argv[0].rpartition("/")[2].rpartition(".")[0], message))
    sys.exit(1)


def data_lines(path):
    """The numbered lines of a TSV file that hold data, split at the tabs."""
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield number, line.split("\t")


def read_rows(path):
    """The title table: [(row, title, [track token, ...])], a token "A<bytes>" or "D<bytes>"."""
    return [(int(number), title, tracks.split(" ")) for _, (number, title, tracks) in data_lines(path)]


def read_lead_ins(path):
    """The sectors before track 1 of the rows whose first track does not start at 0."""
    return {int(number): int(sectors) for _, (number, _, sectors) in data_lines(path)}


GAME = re.compile(r'^game \($\n(.*?)^\)$', re.MULTILINE | re.DOTALL)
FIELD = re.compile(r'^\t(name|region|serial) "([^"\\]*)"$', re.MULTILINE)
ROM = re.compile(r'^\trom \( name "([^"\\]*)" size (\d+) crc ([0-9A-Fa-f]{8}) md5 ([0-9A-Fa-f]{32}) '
                 r'sha1 ([0-9A-Fa-f]{40})(?: serial "[^"\\]*")? \)$', re.MULTILINE)


def read_discs(path):
    """The DAT's discs, each with its one rom, its main data track; a dump it lists twice (under
    two serials) once."""
    with open(path, encoding="ascii") as source:
        text = source.read()
    blocks = GAME.findall(text)
    if not blocks:
        fail("%s holds no game entry of a clrmamepro DAT" % path)
    if len(blocks) != text.count("\ngame (") + text.startswith("game ("):
        fail("%s: a game entry is not closed where it should be" % path)
    discs, seen = [], set()
    for block in blocks:
        fields = dict(FIELD.findall(block))
        roms = ROM.findall(block)
        if "name" not in fields or len(roms) != 1:
            fail("%s: the game entry %r has no name or not exactly one rom" % (path, block[:60]))
        rom, size, crc, _, sha1 = roms[0]
        if int(size) % 2352 != 0:
            fail("%s: %s is no whole number of 2352-byte sectors" % (path, rom))
        if (fields["name"], sha1.lower()) in seen:
            continue
        seen.add((fields["name"], sha1.lower()))
        track = re.search(r"\(Track 0?(\d+)\)\.bin$", rom)
        discs.append({"name": fields["name"], "region": fields.get("region", ""), "serial": fields.get("serial", ""),
                      "rom": rom,
                      "track": int(track.group(1)) if track else 1, "sectors": int(size) // 2352,
                      "size": int(size), "crc": int(crc, 16), "sha1": sha1.lower()})
    return discs


def read_all_tracks(path):
    """Each disc folder of the list of every track: {folder: {"tracks": {track: (crc, sha1)},
    "base": the files' name before " (Track N).bin", "sheet": the sheet's sha1}}."""
    folders = {}
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 5 or not re.fullmatch(r"[0-9a-f]{40}", fields[2]) or \
                    not re.fullmatch(r"[0-9a-f]{8}", fields[4]):
                fail("%s, line %d: not sha256, path, sha1, md5 and crc32" % (path, number))
            folder, _, file = fields[1].rpartition("/")
            listed = folders.setdefault(folder.rpartition("/")[2], {"tracks": {}, "base": None, "sheet": None})
            if file.endswith(".cue"):
                listed["sheet"] = fields[2]
                listed["base"] = file[:-len(".cue")]
                continue
            if not file.endswith(".bin"):
                continue
            track = re.search(r"\(Track (\d+)\)\.bin$", file)
            listed["tracks"][int(track.group(1)) if track else 1] = (int(fields[4], 16), fields[2])
    if not folders:
        fail("%s lists no track file" % path)
    return folders


def has_every_track(listed, count):
    """Whether a folder of the list holds one file for each of count tracks."""
    return sorted(listed["tracks"]) == list(range(1, count + 1))


def kinds_of(tracks):
    return "".join(token[0] for token in tracks)


def track_sectors(token):
    """The sectors of a track's data: an ISO's 2048-byte sectors, a WAV file's audio (behind its
    44-byte header) in 2352-byte sectors."""
    return (int(token[1:]) - 44) // 2352 if token[0] == "A" else int(token[1:]) // 2048


def usual_pregaps(tracks, lead_in):
    """The gaps of the TOC database before each track, as pregaps in the files: the lead-in before
    track 1, 150 before audio after data, 225 before data after audio, none between tracks of one
    kind."""
    pregaps = []
    for k, token in enumerate(tracks):
        if k == 0:
            pregaps.append(lead_in)
        elif token[0] == tracks[k - 1][0]:
            pregaps.append(0)
        else:
            pregaps.append(AUDIO_AFTER_DATA_GAP if token[0] == "A" else DATA_AFTER_AUDIO_GAP)
    return pregaps


def track_starts(tracks, lead_in):
    """(each track's INDEX 01 address, the lead-out) by the TOC database."""
    starts, address = [], 0
    for token, gap in zip(tracks, usual_pregaps(tracks, lead_in)):
        address += gap
        starts.append(address)
        address += track_sectors(token)
    return starts, address


def file_sectors(tracks, lead_in, pregaps):
    """Each track's file in sectors, from each file's pregap: from its start that many sectors
    before its INDEX 01 to the next file's start, the last to the lead-out; None where the pregaps
    leave a file without its own INDEX 01, a data track's file without a sector of its data or
    ending past it, or the first file not at the disc's start."""
    starts, lead_out = track_starts(tracks, lead_in)
    begins = [start - pregap for start, pregap in zip(starts, pregaps)] + [lead_out]
    if begins[0] != 0:
        return None
    sizes = []
    for k, token in enumerate(tracks):
        end = begins[k + 1]
        if begins[k] < 0 or end <= starts[k]:
            return None
        if token[0] == "D" and end > starts[k] + track_sectors(token):
            return None
        sizes.append(end - begins[k])
    return sizes


def msf(sectors):
    return "%02d:%02d:%02d" % (sectors // 4500, sectors // 75 % 60, sectors % 75)


def sheet_track(base, count, k, kind, pregap):
    """The lines of track k (from 0) of count in redump's sheet of files named after base."""
    if count == 1:
        text = 'FILE "%s.bin" BINARY\r\n' % base
    else:
        text = 'FILE "%s (Track %0*d).bin" BINARY\r\n' % (base, 2 if count >= 10 else 1, k + 1)
    text += "  TRACK %02d %s\r\n" % (k + 1, "AUDIO" if kind == "A" else "MODE1/2352")
    if pregap:
        text += "    INDEX 00 00:00:00\r\n"
    return (text + "    INDEX 01 %s\r\n" % msf(pregap)).encode("ascii")


def sheet_text(base, kinds, pregaps, catalog):
    """redump's sheet of a disc of those track kinds and pregaps, its files named after base: CRLF
    lines, a file a track, INDEX 00 where the file holds a pregap and INDEX 01 at its length."""
    head = (CATALOG_LINE + "\r\n").encode("ascii") if catalog else b""
    return head + b"".join(sheet_track(base, len(kinds), k, kind, pregap)
                           for k, (kind, pregap) in enumerate(zip(kinds, pregaps)))


def sha1_of_zeros(sectors):
    """The SHA-1 of that many sectors of silence."""
    sha1, block = hashlib.sha1(), bytes(2352 * 64)
    for _ in range(sectors // 64):
        sha1.update(block)
    sha1.update(bytes(2352 * (sectors % 64)))
    return sha1.hexdigest()
