#!/usr/bin/env python3
"""Map redump's dumps of PC Engine CD discs to the title table's rows.

Usage: generate_redump_table.py titles.tsv lead_ins.tsv redump.dat all-tracks.smdb output.cpp
       generate_redump_table.py titles.tsv lead_ins.tsv redump.dat all-tracks.smdb --report

redump.dat is a clrmamepro DAT with one game a disc and one rom a game: the
disc's main data track as redump dumps it (its pregap sectors, then its data
sectors, 2352 bytes each). A disc maps to a row when

  - the rom's track is a data track of the row, and the rom's sectors minus
    the row's ISO sectors are a pregap the disc can have there: 0 for a data
    track 1, else 150, 224 or 225 (2 seconds, 3 seconds, and the 224 of the
    discs whose data track starts a sector early);
  - the region agrees (Japan: a " (J)" row, USA: " (U)", World: either);
  - the names agree: equal, one the start of the other, or alike enough
    (the two sources spell the same titles differently), once both are
    folded the same way (letter case, punctuation, roman numerals, a
    trailing ", The", bracketed notes).

A disc that fits no row, or several rows equally, is left unmapped and listed
by --report; nothing is guessed.

all-tracks.smdb lists every track file of redump's dumps (one a line: sha256,
path, sha1, md5, crc32), audio tracks included, without sizes. A mapped
disc's audio tracks are taken from it when a folder bears the disc's name
and holds one file for each of the row's tracks; the size of each audio
track's file is that of its WAV file's audio and the gaps redump keeps in it:
the 150 sectors before an audio track that follows data, and, before a data
track, the sectors of the table's 225-sector gap that the disc's data track
does not hold as its pregap. A mapped disc without such a folder is listed
by --report.

The output is the C++ source of the table of mapped discs, sorted by row, and
of their audio tracks. The run fails on a file it cannot read whole.
"""

import difflib
import hashlib
import re
import sys

PREGAPS_AFTER_AUDIO = (150, 224, 225)
# Every pregap redump's dumps of these discs show before a data track that
# follows audio: from two seconds to six sectors past the table's 225.
PREGAP_RANGE = range(150, 232)
ALIKE = 0.6       # similarity of folded names that counts as the same title
CLEAR_LEAD = 0.15  # how far the best row must lead the next to be chosen
ROMAN = {"i": "1", "ii": "2", "iii": "3", "iv": "4", "v": "5", "vi": "6"}
REGIONS = {"japan", "usa", "world", "europe"}
UNSOLD = {"debug", "sample", "demo", "bootleg", "prototype", "beta"}
CATALOG_LINE = "CATALOG 0000000000000"


def fail(message):
    sys.stderr.write("generate_redump_table: %s\n" % message)
    sys.exit(1)


def read_rows(path):
    rows = []
    with open(path, encoding="utf-8") as source:
        for line in source:
            if line.startswith("#") or not line.strip():
                continue
            number, title, tracks = line.rstrip("\n").split("\t")
            rows.append((int(number), title, tracks.split(" ")))
    return rows


def read_lead_ins(path):
    """The sectors before track 1 of the rows whose first track does not start at 0."""
    lead_ins = {}
    with open(path, encoding="utf-8") as source:
        for line in source:
            if line.startswith("#") or not line.strip():
                continue
            number, _, sectors = line.rstrip("\n").split("\t")
            lead_ins[int(number)] = int(sectors)
    return lead_ins


GAME = re.compile(r'^game \($\n(.*?)^\)$', re.MULTILINE | re.DOTALL)
FIELD = re.compile(r'^\t(name|region|serial) "([^"\\]*)"$', re.MULTILINE)
ROM = re.compile(r'^\trom \( name "([^"\\]*)" size (\d+) crc ([0-9A-Fa-f]{8}) md5 ([0-9A-Fa-f]{32}) '
                 r'sha1 ([0-9A-Fa-f]{40})(?: serial "[^"\\]*")? \)$', re.MULTILINE)


def read_discs(path):
    """The DAT's discs; a dump it lists twice (under two serials) once."""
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
        discs.append({"name": fields["name"], "region": fields.get("region", ""), "rom": rom,
                      "track": int(track.group(1)) if track else 1, "sectors": int(size) // 2352,
                      "size": int(size), "crc": int(crc, 16), "sha1": sha1.lower()})
    return discs


def read_all_tracks(path):
    """Each disc folder's track files and sheet: {disc name: {"tracks": {track: (crc, sha1)},
    "base": the files' name before " (Track N).bin", "sheet": the sheet's sha1}}."""
    discs = {}
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 5 or not re.fullmatch(r"[0-9a-f]{40}", fields[2]) or \
                    not re.fullmatch(r"[0-9a-f]{8}", fields[4]):
                fail("%s, line %d: not sha256, path, sha1, md5 and crc32" % (path, number))
            folder, _, file = fields[1].rpartition("/")
            disc = discs.setdefault(folder.rpartition("/")[2], {"tracks": {}, "base": None, "sheet": None})
            if file.endswith(".cue"):
                disc["sheet"] = fields[2]
                disc["base"] = file[:-len(".cue")]
                continue
            if not file.endswith(".bin"):
                continue
            track = re.search(r"\(Track (\d+)\)\.bin$", file)
            disc["tracks"][int(track.group(1)) if track else 1] = (int(fields[4], 16), fields[2])
    if not discs:
        fail("%s lists no track file" % path)
    return discs


def track_count_of(disc, all_tracks):
    """How many tracks the list of every track gives the disc; None where it lacks the disc."""
    listed = all_tracks.get(disc["name"])
    return len(listed["tracks"]) if listed and listed["tracks"] else None


def file_pregaps(tracks, lead_in, dump_track, gap, later):
    """The sectors before each track's INDEX 01 in its file, in redump's layout: the lead-in
    before track 1, 150 before audio after data, the dump's pregap before its data track and
    later before every other data track after audio, none between tracks of one kind."""
    pregaps = []
    for k, track in enumerate(tracks):
        if k == 0:
            pregaps.append(lead_in)
        elif track[0] == tracks[k - 1][0]:
            pregaps.append(0)
        elif track[0] == "A":
            pregaps.append(150)
        else:
            pregaps.append(gap if k + 1 == dump_track else later)
    return pregaps


def usual_later_pregap(disc, gap):
    """The pregap of a disc's other data tracks after audio where its sheet does not tell: its
    dump's, up to the table's whole gap (the discs of 150 hold 150 before every data track;
    those of a longer pregap than the gap hold the gap or less before the others)."""
    return min(gap, 225) if disc["track"] > 1 else 225


def audio_tracks(disc, tracks, lead_in, gap, later, all_tracks):
    """The disc's audio track files as (track, size, crc, sha1), or None."""
    listed = all_tracks.get(disc["name"])
    if listed is None or sorted(listed["tracks"]) != list(range(1, len(tracks) + 1)):
        return None
    pregaps = file_pregaps(tracks, lead_in, disc["track"], gap, later)
    audio = []
    for k, track in enumerate(tracks, 1):
        if track[0] != "A":
            continue
        sectors = (int(track[1:]) - 44) // 2352 + pregaps[k - 1]
        if k < len(tracks) and tracks[k][0] == "D":
            sectors += 225 - pregaps[k]
        audio.append((k, sectors * 2352) + listed["tracks"][k])
    return audio


def msf(sectors):
    return "%02d:%02d:%02d" % (sectors // 4500, sectors // 75 % 60, sectors % 75)


def sheet_text(base, tracks, pregaps, catalog):
    """A cue sheet in redump's form for files named after base."""
    lines = [CATALOG_LINE] if catalog else []
    for k, track in enumerate(tracks):
        if len(tracks) == 1:
            lines.append('FILE "%s.bin" BINARY' % base)
        else:
            lines.append('FILE "%s (Track %0*d).bin" BINARY' % (base, 2 if len(tracks) >= 10 else 1, k + 1))
        lines.append("  TRACK %02d %s" % (k + 1, "AUDIO" if track[0] == "A" else "MODE1/2352"))
        if pregaps[k]:
            lines.append("    INDEX 00 00:00:00")
        lines.append("    INDEX 01 %s" % msf(pregaps[k]))
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def sheets_of_discs(results, all_tracks):
    """{id(disc): [folder, ...]} of the list's sheets whose disc is mapped: its disc is the DAT's
    of the folder's name, or else the mapped disc whose data track file the folder holds (the
    list names some discs as redump did in 2020)."""
    mapped = [disc for disc, row, _, _ in results if row is not None]
    by_name = {disc["name"]: disc for disc in mapped}
    by_file = {}
    for disc in mapped:
        by_file.setdefault(disc["sha1"], disc)
    sheets = {}
    for folder in sorted(all_tracks):
        listed = all_tracks[folder]
        if not listed["sheet"]:
            continue
        disc = by_name.get(folder) or next((by_file[sha1] for _, sha1 in listed["tracks"].values()
                                             if sha1 in by_file), None)
        if disc is not None:
            sheets.setdefault(id(disc), []).append(folder)
    return sheets


def sheet_of(listed, tracks, pregaps):
    """(catalog line, reproduced): whether the sheet of these pregaps, with the catalog line or
    without, has the listed sheet's sha1."""
    for catalog in (True, False):
        if hashlib.sha1(sheet_text(listed["base"], tracks, pregaps, catalog)).hexdigest() == listed["sheet"]:
            return catalog, True
    return False, False


def later_pregaps(results, rows, lead_ins, all_tracks):
    """{id(disc): the pregap of its data tracks after audio but its dump's}: what its sheet shows
    (redump's sheet of a disc of two data tracks gives the second its own pregap, often the
    table's 225 where the first holds 231), else the usual one."""
    tracks_of = {number: tracks for number, _, tracks in rows}
    sheets = sheets_of_discs(results, all_tracks)
    later = {}
    for disc, row, gap, _ in results:
        if row is None:
            continue
        tracks, usual = tracks_of[row], usual_later_pregap(disc, gap)
        later[id(disc)] = usual
        others = [k for k, track in enumerate(tracks, 1)
                  if k > 1 and track[0] == "D" and tracks[k - 2][0] == "A" and k != disc["track"]]
        if not others:
            continue
        for candidate in [usual] + [p for p in PREGAP_RANGE if p != usual]:
            pregaps = file_pregaps(tracks, lead_ins.get(row, 0), disc["track"], gap, candidate)
            if any(sheet_of(all_tracks[folder], tracks, pregaps)[1] for folder in sheets.get(id(disc), [])):
                later[id(disc)] = candidate
                break
    return later


def sheet_forms(results, rows, lead_ins, all_tracks, later):
    """Every sheet of the list of every track whose disc is mapped, as (disc, folder, base,
    catalog, sha1, reproduced): the list's sha1 decides whether redump's sheet begins with the
    catalog line; reproduced is whether either form of the sheet of the disc's layout gives
    that sha1."""
    tracks_of = {number: tracks for number, _, tracks in rows}
    found = {id(disc): (disc, row, gap) for disc, row, gap, _ in results if row is not None}
    forms = []
    for key, folders in sheets_of_discs(results, all_tracks).items():
        disc, row, gap = found[key]
        tracks = tracks_of[row]
        pregaps = file_pregaps(tracks, lead_ins.get(row, 0), disc["track"], gap, later[key])
        for folder in folders:
            listed = all_tracks[folder]
            catalog, reproduced = sheet_of(listed, tracks, pregaps)
            forms.append((disc, folder, listed["base"], catalog, listed["sheet"], reproduced))
    return sorted(forms, key=lambda form: form[1])


def own_sheet(disc, forms):
    """(files' name, catalog line) of the disc: its files' name as the DAT's rom has it (some
    carry "(Unl)" or "(RE)", which the disc's name lacks); the catalog line of its own sheet,
    else of the first sheet that is the disc's under an older name (one disc, one mastering)."""
    mine = [form for form in forms if form[0] is disc]
    own = next((form for form in mine if form[1] == disc["name"]), mine[0] if mine else None)
    return re.sub(r"( \(Track \d+\))?\.bin$", "", disc["rom"]), bool(own) and own[3]


def folded(name):
    text = re.sub(r"\([^)]*\)|\{[^}]*\}|\[[^]]*\]", "", name.lower()).strip()
    text = re.sub(r"^(.*), the\b", r"the \1", text)
    words = [ROMAN.get(w, w) for w in re.findall(r"[a-z0-9]+", text.replace("&", " and ").replace("'", ""))]
    if words and words[0] == "the":
        words = words[1:]
    return "".join(words)


def words_of(name):
    text = re.sub(r"\([^)]*\)|\{[^}]*\}|\[[^]]*\]", "", name.lower()).replace("^2", "\u00b2")
    return [ROMAN.get(w, w) for w in re.findall(r"[a-z0-9]+", text.replace("'", ""))]


def notes_of(name):
    """The words of a name's bracketed notes: editions, serials, revisions."""
    notes = re.findall(r"\(([^)]*)\)|\{([^}]*)\}|\[([^]]*)\]", name.lower())
    return re.findall(r"[a-z0-9]+", " ".join(part for groups in notes for part in groups))


def editions_of(name):
    """The notes of a disc's name that tell an edition: not revisions, regions or languages."""
    return [w for w in notes_of(name) if len(w) >= 4 and not w.startswith("rev") and w not in REGIONS]


def names_edition(disc, title):
    return any(e in w for e in editions_of(disc["name"]) for w in notes_of(title))


def unsold(title):
    """Whether a row's notes mark a version no one sold: the disc of a name without that mark is
    not it."""
    return any(w in UNSOLD for w in notes_of(title))


def likeness(a, b):
    if a == b:
        return 1.0
    if a.startswith(b) or b.startswith(a):
        return 0.95
    return difflib.SequenceMatcher(None, a, b).ratio()


def pregap(disc, tracks, lead_in, allowed_after_audio=PREGAPS_AFTER_AUDIO):
    k = disc["track"]
    if k > len(tracks) or tracks[k - 1][0] != "D":
        return None
    sectors = disc["sectors"] - int(tracks[k - 1][1:]) // 2048
    allowed = (lead_in,) if k == 1 else allowed_after_audio
    return sectors if sectors in allowed else None


def region_agrees(disc, title):
    mark = "Japan" if title.endswith(" (J)") else "USA"
    return disc["region"] in (mark, "World", "")


def strict_candidates(disc, rows, lead_ins, count):
    candidates = []
    for number, title, tracks in rows:
        gap = pregap(disc, tracks, lead_ins.get(number, 0))
        if gap is None or not region_agrees(disc, title) or (count is not None and count != len(tracks)):
            continue
        alike = likeness(folded(disc["name"]), folded(title))
        if alike >= ALIKE:
            candidates.append((alike, number, gap))
    candidates.sort(key=lambda c: (-c[0], c[1]))
    return candidates


def by_names(candidates):
    """The one candidate the names choose: the only one equal, or one clearly ahead."""
    exact = [c for c in candidates if c[0] == 1.0]
    if len(exact) == 1:
        return exact[0]
    if len(candidates) == 1 or (len(candidates) > 1 and not exact and
                                candidates[0][0] >= candidates[1][0] + CLEAR_LEAD):
        return candidates[0]
    return None


def looser_candidates(disc, rows, lead_ins, count, sibling_rows):
    """Rows of the disc's size with any pregap the gap allows and its region and, where the list
    of every track has the disc, its track count; without that count, only rows whose names are
    alike or a row another disc of the same name maps to."""
    candidates = []
    for number, title, tracks in rows:
        gap = pregap(disc, tracks, lead_ins.get(number, 0), PREGAP_RANGE)
        if gap is None or not region_agrees(disc, title) or (count is not None and count != len(tracks)):
            continue
        alike = likeness(folded(disc["name"]), folded(title))
        if count is None and alike < ALIKE and number not in sibling_rows and not names_edition(disc, title):
            continue
        candidates.append((alike, number, gap))
    return candidates


def narrowed(disc, candidates, rows_by_number, siblings, all_tracks):
    """The one candidate the evidence leaves, or None. Of two rows alike but for one track, the
    row whose track another disc of the same name is the dump of is not this disc's where its
    file of that track is another. Then a row of a version no one sold only for a disc that says
    so; the rows whose notes name the disc's edition; the row a disc of the same name maps to;
    the row whose title has fewest words the disc's name lacks."""
    listed = all_tracks.get(disc["name"])
    kept = []
    for candidate in candidates:
        excluded = False
        for sibling, row in siblings:
            k = sibling["track"]
            if row != candidate[1] or not listed or k not in listed["tracks"] or \
                    listed["tracks"][k][1] == sibling["sha1"]:
                continue
            its = rows_by_number[row][1]
            for other in (c[1] for c in candidates if c[1] != row):
                theirs = rows_by_number[other][1]
                if len(theirs) == len(its) and [j for j in range(len(its)) if theirs[j] != its[j]] == [k - 1]:
                    excluded = True
        if not excluded:
            kept.append(candidate)
    if not any(w in UNSOLD for w in notes_of(disc["name"])):
        kept = [c for c in kept if not unsold(rows_by_number[c[1]][0])] or kept
    kept = [c for c in kept if names_edition(disc, rows_by_number[c[1]][0])] or kept
    if len(kept) == 1:
        return kept[0]
    sibling_rows = {row for _, row in siblings}
    chosen = [c for c in kept if c[1] in sibling_rows]
    if len(chosen) == 1:
        return chosen[0]
    name_words = set(words_of(disc["name"]))
    missing = {c[1]: len([w for w in words_of(rows_by_number[c[1]][0]) if w not in name_words]) for c in kept}
    fewest = [c for c in kept if missing[c[1]] == min(missing.values())]
    return fewest[0] if len(fewest) == 1 else None


def map_discs(rows, lead_ins, discs, all_tracks):
    """Each disc's row and pregap, or why it has none. First by names and the usual pregaps;
    the discs left, by size with any pregap the gap allows, region and track count, the names
    (and the discs of the same name) choosing among rows that fit alike."""
    rows_by_number = {number: (title, tracks) for number, title, tracks in rows}
    found = {}
    for i, disc in enumerate(discs):
        candidates = strict_candidates(disc, rows, lead_ins, track_count_of(disc, all_tracks))
        chosen = by_names(candidates)
        if chosen:
            found[i] = (chosen[1], chosen[2], None)
    for _ in range(2):  # a disc mapped in the first round may choose for another of its name
        for i, disc in enumerate(discs):
            if i in found and found[i][0] is not None:
                continue
            siblings = [(discs[j], found[j][0]) for j in found if found[j][0] is not None and j != i and
                        folded(discs[j]["name"]) == folded(disc["name"])]
            count = track_count_of(disc, all_tracks)
            candidates = looser_candidates(disc, rows, lead_ins, count, {row for _, row in siblings})
            chosen = narrowed(disc, candidates, rows_by_number, siblings, all_tracks) if candidates else None
            if chosen:
                found[i] = (chosen[1], chosen[2], None)
            elif candidates:
                found[i] = (None, None, "fits rows alike (editions the data cannot tell apart): " +
                            ", ".join(str(c[1]) for c in sorted(candidates, key=lambda c: c[1])))
            else:
                found[i] = (None, None, "no row of its size, region and track count" if count is not None
                            else "no row of its size, region and name")
    return [(disc,) + found[i] for i, disc in enumerate(discs)]


def c_bytes(hexadecimal):
    return "{" + ", ".join("0x" + hexadecimal[i:i + 2] for i in range(0, len(hexadecimal), 2)) + "}"


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_table(results, rows, lead_ins, all_tracks, output):
    """The C++ source of the mapped discs, sorted by row, their names, audio tracks and sheets."""
    mapped = sorted(((row, gap, disc) for disc, row, gap, _ in results if row is not None),
                    key=lambda m: (m[0], m[2]["name"]))
    tracks_of = {number: tracks for number, _, tracks in rows}
    later = later_pregaps(results, rows, lead_ins, all_tracks)
    forms = sheet_forms(results, rows, lead_ins, all_tracks, later)
    names, offsets = [], {}

    def offset_of(name):
        if name not in offsets:
            offsets[name] = sum(len(n) + 1 for n in names)
            names.append(name)
        return offsets[name]

    lines = ['// Generated by catalogue/generate_redump_table.py from catalogue/redump/; do not edit.',
             '#include "catalogue/redump_table.h"', '']
    disc_lines, audio_lines, sheet_lines, first, index_of = [], [], [], 0, {}
    for index, (row, gap, disc) in enumerate(mapped):
        index_of[id(disc)] = index
        audio = audio_tracks(disc, tracks_of[row], lead_ins.get(row, 0), gap, later[id(disc)], all_tracks) or []
        file_name, catalog = own_sheet(disc, forms)
        disc_lines.append("    {%d, %d, %d, %d, %u, %u, %s, 0x%08Xu, %du, %s, %d, %d}," %
                          (row, disc["track"], gap, later[id(disc)], offset_of(disc["name"]), offset_of(file_name),
                           "true" if catalog else "false",
                           disc["crc"], disc["size"], c_bytes(disc["sha1"]), first, len(audio)))
        for track, size, crc, sha1 in audio:
            audio_lines.append("    {%d, %du, 0x%08Xu, %s}," % (track, size, crc, c_bytes(sha1)))
        first += len(audio)
    for disc, _, base, catalog, sha1, reproduced in forms:
        sheet_lines.append("    {%d, %u, %s, %s, %s}," % (index_of[id(disc)], offset_of(base),
                                                          "true" if catalog else "false",
                                                          "true" if reproduced else "false", c_bytes(sha1)))
    lines += ["extern const char redumpNames[] ="] + ["    %s \"\\0\"" % c_string(n) for n in names] + ['    "";', ""]
    lines += ["extern const uint32_t redumpDiscCount = %d;" % len(mapped), "extern const RedumpDisc redumpDiscs[] = {"]
    lines += disc_lines + ["};", "", "extern const RedumpAudioTrack redumpAudioTracks[] = {"] + audio_lines + ["};", ""]
    lines += ["extern const uint32_t redumpSheetCount = %d;" % len(forms), "extern const RedumpSheet redumpSheets[] = {"]
    lines += sheet_lines + ["};"]
    with open(output, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def report(rows, lead_ins, discs, all_tracks, results):
    """The coverage: discs mapped, rows with a dump, sheets reproduced, and why each of the rest
    has none."""
    tracks_of = {number: tracks for number, _, tracks in rows}
    mapped = [(disc, row, gap) for disc, row, gap, _ in results if row is not None]
    print("%d discs, %d mapped to %d rows, %d not mapped" %
          (len(discs), len(mapped), len({row for _, row, _ in mapped}), len(discs) - len(mapped)))
    later = later_pregaps(results, rows, lead_ins, all_tracks)
    with_audio = [disc for disc, row, gap in mapped
                  if audio_tracks(disc, tracks_of[row], lead_ins.get(row, 0), gap, later[id(disc)],
                                  all_tracks) is not None]
    print("%d mapped discs with every track's checksums" % len(with_audio))
    forms = {form[1]: form for form in sheet_forms(results, rows, lead_ins, all_tracks, later)}
    sheets = sorted(name for name, listed in all_tracks.items() if listed["sheet"])
    print("%d sheets in the list of every track, %d of mapped discs, %d reproduced" %
          (len(sheets), len(forms), sum(1 for form in forms.values() if form[5])))
    for disc, row, _, why in results:
        if row is None:
            print("not mapped\t%s\t%s" % (disc["name"], why))
    for disc, row, gap in mapped:
        if disc not in with_audio:
            print("no audio tracks\t%s\tno folder of that name with one file a track of row %d" %
                  (disc["name"], row))
    # Rows no disc maps to: the unmapped discs that fit them, else why none does.
    rows_with_dump = {row for _, row, _ in mapped}
    for number, title, tracks in rows:
        if number in rows_with_dump:
            continue
        fitting = [disc["name"] for disc, row, _, why in results
                   if row is None and why.startswith("fits rows alike") and str(number) in why.split(": ")[1].split(", ")]
        print("row without a dump\t%d\t%s\t%s" % (number, title, "an edition of " + "; ".join(fitting) if fitting
                                                      else "no disc of redump's DAT has its sizes and name"))
    dat_names = {disc["name"] for disc in discs}
    for name in sheets:
        if name in forms and not forms[name][5]:
            print("sheet not reproduced\t%s\tanother layout than that of row %d with a pregap of %d" %
                  ((name,) + next((row, gap) for d, row, gap in mapped if d is forms[name][0])))
        elif name not in forms:
            print("sheet not reproduced\t%s\t%s" % (name, "its disc maps to no row" if name in dat_names
                                                       else "no disc of the DAT by that name or its data track"))


def main():
    if len(sys.argv) != 6:
        fail("usage: generate_redump_table.py titles.tsv lead_ins.tsv redump.dat all-tracks.smdb output.cpp|--report")
    rows = read_rows(sys.argv[1])
    lead_ins = read_lead_ins(sys.argv[2])
    discs = read_discs(sys.argv[3])
    all_tracks = read_all_tracks(sys.argv[4])
    results = map_discs(rows, lead_ins, discs, all_tracks)
    if sys.argv[5] == "--report":
        report(rows, lead_ins, discs, all_tracks, results)
        return 0
    write_table(results, rows, lead_ins, all_tracks, sys.argv[5])
    return 0


if __name__ == "__main__":
    sys.exit(main())
