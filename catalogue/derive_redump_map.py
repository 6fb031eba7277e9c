#!/usr/bin/env python3
"""Derive which row of the title table each of redump's PC Engine CD discs is, and its layout.

Usage: derive_redump_map.py titles.tsv lead_ins.tsv redump.dat all-tracks.smdb DISCS_TSV SHEETS_TSV
       derive_redump_map.py titles.tsv lead_ins.tsv redump.dat all-tracks.smdb --report

The result is not used by the build as it comes out of here: it is written to
two files that are reviewed and kept in catalogue/ (redump_discs.tsv, one disc
a line with its row or rows, its layout and the evidence; redump_sheets.tsv,
one of the list's sheets a line with its disc and whether its layout gives
the sheet's SHA-1), which generate_redump_table.py only converts, and a test
compares this tool's output with them: a change here cannot move a disc
unseen.

redump.dat is a clrmamepro DAT with one game a disc and one rom a game, the
disc's main data track as redump dumps it. all-tracks.smdb lists every track
file of about 500 dumps of 2020, with each disc's cue sheet's SHA-1 but no
sizes. A folder of that list is of a disc of the DAT when it bears the disc's
name or holds its data track's file (the list names some discs as redump did
in 2020). A disc is mapped to a row when

  - its data track file is the row's ISO sectors plus a usual pregap (0 for a
    data track 1, else 150, 224 or 225), the region agrees and the names
    agree once both are folded the same way; or
  - its size fits with any pregap from 150 to 231 sectors, the region and the
    track count of a folder of the disc agree, and the evidence leaves one row
    (see narrowed()); or
  - a folder's sheet comes out with its SHA-1 from a layout on the row that
    holds the DAT's file at the DAT's size, the region and the track count
    agree, and one row is left so.

A disc that several rows fit alike is an edition of each of them, one that
fits none has no row, each with the reason; nothing is guessed. A folder with a sheet that no disc of the DAT has is a
disc of the list alone (demo and sample discs), mapped where its name, region
and track count leave one row and its sheet comes out there.

A mapped disc's layout (the sectors each track's file holds before its INDEX
01, which lies at the TOC database's address) is the one its sheet's SHA-1
proves, found by trying the layouts the disc's gaps allow; where no sheet
comes out, the sizes that are proven elsewhere place its files (a file shared
with a disc whose sheet came out, a file of silence, the DAT's size of the
data track), and the usual gaps the rest.
"""

import difflib
import hashlib
import re
import sys

from redump_sources import (AUDIO_AFTER_DATA_GAP, DATA_AFTER_AUDIO_GAP, fail, file_sectors, has_every_track,
                            kinds_of, read_all_tracks, read_discs, read_lead_ins, read_rows, sheet_track,
                            track_sectors, track_starts, usual_pregaps)

PREGAPS_AFTER_AUDIO = (150, 224, 225)
# The pregaps redump's dumps of these discs show before a data track after
# audio where nothing but the size tells: from two seconds to six sectors past
# the table's 225.
PREGAP_RANGE = range(150, 232)
# The longest pregap a layout is searched with before a data track after
# audio: the longest the programs take from a file's size alone
# (kLongestPregap of disc/disc_layout.h).
LONGEST_PREGAP = 750
ALIKE = 0.6       # similarity of folded names that counts as the same title
CLEAR_LEAD = 0.15  # how far the best row must lead the next to be chosen
ROMAN = {"i": "1", "ii": "2", "iii": "3", "iv": "4", "v": "5", "vi": "6"}
REGIONS = {"japan", "usa", "world", "europe"}
UNSOLD = {"debug", "sample", "demo", "bootleg", "prototype", "beta"}
LONGEST_SILENCE = 400000  # sectors: longer than any disc
FEWEST_WORDS = "the row whose title has fewest words its names lack"
ALIKE_ROWS = "fits rows alike (editions the data cannot tell apart)"


# --- Names --------------------------------------------------------------------------------------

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


TRIAL = re.compile(r"\b(sample dis[ck]|taikenban|preview dis[ck]|auto demo|demo)\b", re.IGNORECASE)


def unsold(title):
    """Whether a row's title marks a version no one sold (its notes, or the words of a trial, a
    sample or a demo disc): the disc of a name without that mark is not it."""
    return any(w in UNSOLD for w in notes_of(title)) or bool(TRIAL.search(title))


def without_trial(title):
    """A title without the words that mark a trial or sample disc, which the list's names of such
    discs put in a note instead."""
    return TRIAL.sub("", title)


def likeness(a, b):
    if a == b:
        return 1.0
    if a.startswith(b) or b.startswith(a):
        return 0.95
    return difflib.SequenceMatcher(None, a, b).ratio()


def region_agrees(region, title):
    mark = "Japan" if title.endswith(" (J)") else "USA"
    return region in (mark, "World", "")


def region_of_folder(folder):
    """The region a folder's name gives, as the DAT spells it."""
    notes = notes_of(folder)
    return next((word.capitalize() if word != "usa" else "USA" for word in notes if word in REGIONS), "")


# --- The list's folders and the DAT's discs -----------------------------------------------------

def tie_folders(discs, folders):
    """{folder: disc or None}: the DAT's disc each folder of the list is of, by name, else by a file
    of the folder that is a disc's data track."""
    by_name = {disc["name"]: disc for disc in discs}
    by_file = {}
    for disc in discs:
        by_file.setdefault(disc["sha1"], disc)
    ties = {}
    for folder, listed in sorted(folders.items()):
        ties[folder] = by_name.get(folder) or next(
            (by_file[sha1] for _, (_, sha1) in sorted(listed["tracks"].items()) if sha1 in by_file), None)
    return ties


def folders_of(disc, ties):
    """The list's folders of a disc: the one of its name first."""
    return sorted((folder for folder, tied in ties.items() if tied is disc), key=lambda f: (f != disc["name"], f))


def track_counts(disc, ties, folders):
    """The track counts the list gives a disc, one a folder; empty where the list lacks it."""
    return {len(folders[folder]["tracks"]) for folder in folders_of(disc, ties) if folders[folder]["tracks"]}


# --- Finding a layout by its sheet --------------------------------------------------------------

class SheetSearch:
    """Finds the layout whose sheet has a folder's SHA-1 among many, hashing each sheet's common
    beginning once: the layouts are tried as the product of a few dimensions, each setting the
    pregaps of some tracks, and the first that comes out is kept."""

    def __init__(self, listed, kinds):
        self.listed, self.kinds, self.count = listed, kinds, len(kinds)
        self.lines = {}

    def line(self, k, pregap):
        key = (k, pregap)
        if key not in self.lines:
            self.lines[key] = sheet_track(self.listed["base"], self.count, k, self.kinds[k], pregap)
        return self.lines[key]

    def first(self, pregaps, dimensions):
        """(pregaps, catalog line) of the first layout that gives the sheet, or None. dimensions:
        [(tracks, [values, ...])], each value a tuple of pregaps for those tracks (from 0)."""
        dimensions = sorted(dimensions, key=lambda d: min(d[0]))
        varying = sorted({k for tracks, _ in dimensions for k in tracks})
        # The lines between two tracks whose pregap varies are the same in every layout tried.
        self.between = {}
        for before, after in zip([-1] + varying, varying + [self.count]):
            self.between[after] = b"".join(self.line(j, pregaps[j]) for j in range(before + 1, after))
        self.varying, self.ends = varying, {}
        # The sheet with the catalog line and without, side by side.
        start = [hashlib.sha1(b"CATALOG 0000000000000\r\n"), hashlib.sha1()]
        return self._walk(start, 0, dimensions, list(pregaps))

    def _hash(self, sha1s, k, to, pregaps):
        """Each of sha1s fed the lines of tracks k up to to: k is 0 or a varying track, to a varying
        track or the count."""
        if to == k:
            return
        pieces = []
        for v in self.varying:
            if v < k:
                continue
            if v >= to:
                break
            if v > k:
                pieces.append(self.between[v])
            pieces.append(self.line(v, pregaps[v]))
        pieces.append(self.between[to])
        text = b"".join(pieces)
        for sha1 in sha1s:
            sha1.update(text)

    def _walk(self, sha1s, k, dimensions, pregaps):
        if not dimensions:
            # The lines from k on, the same for every choice of the dimensions before k's.
            key = tuple(pregaps[k:])
            rest = self.ends.get(key)
            if rest is None:
                rest = self.ends[key] = b"".join(self.line(j, pregaps[j]) for j in range(k, self.count))
            for catalog, sha1 in zip((True, False), sha1s):
                sha1 = sha1.copy()
                sha1.update(rest)
                if sha1.hexdigest() == self.listed["sheet"]:
                    return tuple(pregaps), catalog
            return None
        tracks, values = dimensions[0]
        first = min(tracks)
        sha1s = [sha1.copy() for sha1 in sha1s]
        self._hash(sha1s, k, first, pregaps)
        for value in values:
            for track, pregap in zip(tracks, value):
                pregaps[track] = pregap
            found = self._walk(sha1s, first, dimensions[1:], pregaps)
            if found:
                return found
        return None


def later_data_tracks(kinds, dump_track):
    """The data tracks after audio but the dump's (from 0)."""
    return [k for k in range(1, len(kinds)) if kinds[k] == "D" and kinds[k - 1] == "A" and k != dump_track]


def dump_pairs(tracks, lead_in, k, sectors):
    """The (pregap, next track's pregap) a data track k's file of sectors can have: its data at its
    address, its end at most its ISO's end, the rest of the ISO's sectors opening the next file;
    the pregap within what the gap allows; a pregap of two to three seconds first, the closest to
    the ISO's whole end first. A last track ends at the lead-out: its pregap alone, as (pregap,)."""
    starts, lead_out = track_starts(tracks, lead_in)
    iso = track_sectors(tracks[k])
    if k + 1 == len(tracks):
        pregap = sectors - (lead_out - starts[k])
        return [(pregap,)] if 0 <= pregap and (k == 0 or pregap < starts[k] - starts[k - 1]) else []
    if k == 0:
        pregaps = [lead_in]
    else:
        # A data track after audio may take pregap sectors of the audio track before it, leaving
        # that track a sector of its own.
        longest = min(LONGEST_PREGAP, DATA_AFTER_AUDIO_GAP + track_sectors(tracks[k - 1]) - 1)
        pregaps = range(max(1, sectors - iso), longest + 1)
    pairs = []
    for pregap in pregaps:
        tail = pregap + iso - sectors  # the ISO's sectors past the file's end
        if 0 <= tail < iso:
            pairs.append((pregap, starts[k + 1] - (starts[k] + iso - tail)))
    return sorted(pairs, key=lambda pair: (pair[0] not in PREGAP_RANGE, pair[1], pair[0]))


def usual_later(pregap):
    """The pregap of a disc's other data tracks after audio where nothing tells: its dump's, up to
    the table's whole gap."""
    return min(pregap, DATA_AFTER_AUDIO_GAP)


def dump_dimension(tracks, lead_in, dump_track, sectors):
    """(tracks, every choice, the usual choices) of the dump's data track and the track after it.
    For a disc of the list alone (dump_track None) its first data track's pregap and end are both
    free; else its size ties them (dump_pairs), and the usual choices are the ISO's whole end, or
    one to three sectors, 64 or 75 short."""
    n = len(tracks)
    kinds = kinds_of(tracks)
    if dump_track is None:
        k = kinds.index("D")
        ends = range(AUDIO_AFTER_DATA_GAP, DATA_AFTER_AUDIO_GAP + 6) if k + 1 < n else [None]
        pregaps = [lead_in] if k == 0 else PREGAP_RANGE
        pairs = [(p, q) if q is not None else (p,) for p in pregaps for q in ends]
        usual = [pair for pair in pairs if pair[0] in (lead_in, 224, 225, 150) and
                 (len(pair) == 1 or pair[1] - AUDIO_AFTER_DATA_GAP in (0, 1, 2, 3, 64, 75))]
    else:
        k = dump_track
        pairs = dump_pairs(tracks, lead_in, k, sectors)
        usual = pairs[:4] + [pair for pair in pairs[4:] if len(pair) == 2 and
                             pair[1] - AUDIO_AFTER_DATA_GAP in (64, 75)]
    places = (k, k + 1) if k + 1 < n else (k,)
    if k == 0:  # track 1 starts at the disc's start: its pregap is its lead-in
        places, pairs, usual = places[1:], [pair[1:] for pair in pairs], [pair[1:] for pair in usual]
    return places, pairs, usual


def layout_stages(tracks, lead_in, dump_track, sectors):
    """The layouts a sheet is searched among, as (pregaps, dimensions) of SheetSearch, in the order
    tried. First the dump's data track at every pregap its size and the gap allow, the ISO's
    sectors past its file's end opening the next file, and the disc's other data tracks after
    audio at a usual pregap of their own, then at any; for the sheets not found so, the other data
    tracks ending before their ISO's end too, a pregap before every audio track after audio, one
    before a single one, and a pregap of its own before each of two other data tracks. dump_track
    is None for a disc of the list alone."""
    kinds = kinds_of(tracks)
    n = len(tracks)
    base = usual_pregaps(tracks, lead_in)
    places, pairs, usual_pairs = dump_dimension(tracks, lead_in, dump_track, sectors)
    if not pairs:
        return
    first_data = dump_track if dump_track is not None else kinds.index("D")
    later = later_data_tracks(kinds, first_data)
    dump = [(places, pairs)] if places else []
    few = [(places, usual_pairs)] if places else []
    one = [(places, usual_pairs[:1])] if places else []
    dump_pregap = pairs[0][0] if first_data > 0 else DATA_AFTER_AUDIO_GAP

    def later_dimension(values, ends):
        """The other data tracks after audio, each at a pregap of values, and the audio track
        after each at a pregap of ends."""
        spots = []
        for j in later:
            spots += [j, j + 1] if j + 1 < n and kinds[j + 1] == "A" else [j]
        choices = []
        for value in values:
            for end in ends:
                choices.append(tuple(p for j in later
                                     for p in ((value, end) if j + 1 < n and kinds[j + 1] == "A" else (value,))))
        return [(tuple(spots), choices)] if later else []

    usual = [usual_later(dump_pregap), 225, 224, 150] + list(range(226, 232))
    usual = sorted(set(usual), key=usual.index)
    rest = [p for p in range(1, LONGEST_PREGAP + 1) if p not in usual]
    yield base, dump + later_dimension(usual, [AUDIO_AFTER_DATA_GAP])
    if later:
        yield base, few + later_dimension(rest, [AUDIO_AFTER_DATA_GAP])
        if any(j + 1 < n and kinds[j + 1] == "A" for j in later):
            ends = list(range(151, 161)) + [AUDIO_AFTER_DATA_GAP + 64, AUDIO_AFTER_DATA_GAP + 75]
            yield base, few + later_dimension(range(140, 241), ends)
    after_audio = tuple(k for k in range(1, n) if kinds[k] == "A" and kinds[k - 1] == "A")
    if after_audio:
        every = [(after_audio, [(p,) * len(after_audio) for p in range(1, 301)])]
        yield base, few + later_dimension(usual, [AUDIO_AFTER_DATA_GAP]) + every
        for k in after_audio:
            single = [((k,), [(p,) for p in range(1, 401)])]
            yield base, one + later_dimension(usual[:1], [AUDIO_AFTER_DATA_GAP]) + single
    if len(later) == 2:
        yield base, one + [((j,), [(p,) for p in range(140, 241)]) for j in later]


# Each sheet is searched once for a row and dump, however often the mapping asks.
searched = {}


def sheet_layout(listed, tracks, lead_in, dump_track, sectors):
    """(pregaps, catalog line) of the first layout whose sheet has the folder's SHA-1, or None."""
    if not listed["sheet"] or len(listed["tracks"]) != len(tracks) or "D" not in kinds_of(tracks):
        return None
    key = (listed["sheet"], " ".join(tracks), lead_in, dump_track, sectors)
    if key not in searched:
        searched[key] = search_sheet(listed, tracks, lead_in, dump_track, sectors)
    return searched[key]


def search_sheet(listed, tracks, lead_in, dump_track, sectors):
    """The first layout of the stages whose sheet has the folder's SHA-1, with its catalog line."""
    search = SheetSearch(listed, kinds_of(tracks))
    for pregaps, dimensions in layout_stages(tracks, lead_in, dump_track, sectors):
        found = search.first(pregaps, dimensions)
        if found:
            return found
    return None


# --- Mapping the DAT's discs to rows ------------------------------------------------------------

def dat_pregap(disc, tracks, lead_in, allowed_after_audio=PREGAPS_AFTER_AUDIO):
    """The pregap of the disc's data track file on a row by its size alone, where one the gap
    allows makes it the row's ISO sectors and its pregap; else None."""
    k = disc["track"]
    if k > len(tracks) or tracks[k - 1][0] != "D":
        return None
    sectors = disc["sectors"] - track_sectors(tracks[k - 1])
    allowed = (lead_in,) if k == 1 else allowed_after_audio
    return sectors if sectors in allowed else None


def count_agrees(counts, tracks):
    return not counts or len(tracks) in counts


def strict_candidates(disc, rows, lead_ins, counts):
    candidates = []
    for number, title, tracks in rows:
        gap = dat_pregap(disc, tracks, lead_ins.get(number, 0))
        if gap is None or not region_agrees(disc["region"], title) or not count_agrees(counts, tracks):
            continue
        alike = likeness(folded(disc["name"]), folded(title))
        if alike >= ALIKE:
            candidates.append((alike, number))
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


def looser_candidates(disc, rows, lead_ins, counts, sibling_rows):
    """Rows of the disc's size with any pregap the gap allows and its region and, where the list
    of every track has the disc, its track count; without that count, only rows whose names are
    alike or a row another disc of the same name maps to."""
    candidates = []
    for number, title, tracks in rows:
        gap = dat_pregap(disc, tracks, lead_ins.get(number, 0), PREGAP_RANGE)
        if gap is None or not region_agrees(disc["region"], title) or not count_agrees(counts, tracks):
            continue
        alike = likeness(folded(disc["name"]), folded(title))
        if not counts and alike < ALIKE and number not in sibling_rows and not names_edition(disc, title):
            continue
        candidates.append((alike, number))
    return candidates


def narrowed(disc, candidates, rows_by_number, siblings, folders, names):
    """The one candidate the evidence leaves, and the rule that left it, or None. Of two rows alike
    but for one track, the row whose track another disc of the same name is the dump of is not
    this disc's where its file of that track is another. Then a row of a version no one sold only
    for a disc that says so; the rows whose notes name the disc's edition; the row a disc of the
    same name maps to; the row whose title has fewest words one of the disc's names lacks."""
    listed = folders.get(disc["name"])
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
    if len(kept) == 1 and len(candidates) > 1:
        sibling = siblings[0][0]
        return kept[0], "its track %d is another file than that of %s" % (sibling["track"], sibling["name"])
    if not any(w in UNSOLD for w in notes_of(disc["name"])):
        sold = [c for c in kept if not unsold(rows_by_number[c[1]][0])]
        if len(sold) == 1 and len(kept) > 1:
            return sold[0], "the other rows are of versions no one sold"
        kept = sold or kept
    edition = [c for c in kept if names_edition(disc, rows_by_number[c[1]][0])]
    if len(edition) == 1 and len(kept) > 1:
        return edition[0], "the row's notes name its edition"
    kept = edition or kept
    if len(kept) == 1:
        return kept[0], "the others are ruled out"
    sibling_rows = {row for _, row in siblings}
    chosen = [c for c in kept if c[1] in sibling_rows]
    if len(chosen) == 1:
        return chosen[0], "another disc of its name is of that row"
    missing = {c[1]: min(len([w for w in words_of(rows_by_number[c[1]][0]) if w not in set(words_of(name))])
                         for name in names) for c in kept}
    fewest = [c for c in kept if missing[c[1]] == min(missing.values())]
    return (fewest[0], FEWEST_WORDS) if len(fewest) == 1 else None


def sheet_candidates(disc, rows, lead_ins, counts, ties, folders):
    """[(row, pregaps, catalog, folder)]: the rows of the disc's region and track count, whose
    names are alike, on which a folder's sheet comes out from a layout that holds the DAT's file at
    its size."""
    candidates = []
    for number, title, tracks in rows:
        k = disc["track"] - 1
        if k >= len(tracks) or tracks[k][0] != "D" or not region_agrees(disc["region"], title) or \
                not counts or len(tracks) not in counts or likeness(folded(disc["name"]), folded(title)) < ALIKE:
            continue
        for folder in folders_of(disc, ties):
            found = sheet_layout(folders[folder], tracks, lead_ins.get(number, 0), k, disc["sectors"])
            if found:
                candidates.append((number, found[0], found[1], folder))
                break
    return candidates


def map_discs(rows, lead_ins, discs, folders, ties):
    """{id(disc): (rows, evidence)}: each disc's row, the rows it fits alike, or none, and why."""
    rows_by_number = {number: (title, tracks) for number, title, tracks in rows}
    found, fitting = {}, {}
    for disc in discs:
        counts = track_counts(disc, ties, folders)
        chosen = by_names(strict_candidates(disc, rows, lead_ins, counts))
        if chosen:
            found[id(disc)] = ([chosen[1]], "its name, region and data track's size with a usual pregap")
    for _ in range(2):  # a disc mapped in the first round may choose for another of its name
        for disc in discs:
            if id(disc) in found and len(found[id(disc)][0]) == 1:
                continue
            siblings = [(other, found[id(other)][0][0]) for other in discs
                        if other is not disc and id(other) in found and len(found[id(other)][0]) == 1 and
                        folded(other["name"]) == folded(disc["name"])]
            counts = track_counts(disc, ties, folders)
            names = [disc["name"]] + folders_of(disc, ties)
            candidates = looser_candidates(disc, rows, lead_ins, counts, {row for _, row in siblings})
            chosen = narrowed(disc, candidates, rows_by_number, siblings, folders, names) if candidates else None
            if chosen:
                fitting[id(disc)] = sorted(c[1] for c in candidates)
                fits = "its data track's size (a pregap of 150 to 231), region and track count"
                if len(candidates) > 1:
                    fits += " fit rows %s; %s" % (", ".join(map(str, fitting[id(disc)])), chosen[1])
                found[id(disc)] = ([chosen[0][1]], fits)
            elif candidates:
                found[id(disc)] = (sorted(c[1] for c in candidates), ALIKE_ROWS)
    # Names that leave a disc only fewer words short of one row than of another tell no edition
    # apart where another disc, of another serial, holds that row by better evidence: two
    # pressings of editions that both fit each of their rows.
    for disc in discs:
        rows_found, why = found.get(id(disc), (None, ""))
        if not why.endswith(FEWEST_WORDS):
            continue
        held = any(other is not disc and other["serial"] != disc["serial"] and found[id(other)][0] == rows_found and
                   not found[id(other)][1].endswith(FEWEST_WORDS) for other in discs if id(other) in found)
        if held:
            found[id(disc)] = (fitting[id(disc)], ALIKE_ROWS)
    for disc in discs:
        if id(disc) in found:
            continue
        counts = track_counts(disc, ties, folders)
        alike = sheet_candidates(disc, rows, lead_ins, counts, ties, folders)
        if len(alike) == 1:
            found[id(disc)] = ([alike[0][0]], "its region, track count and sheet's SHA-1 from a layout on the row that "
                               "holds its data track's file at the DAT's size")
        elif alike:
            found[id(disc)] = (sorted(c[0] for c in alike), ALIKE_ROWS)
        elif not counts:
            found[id(disc)] = ([], "no row of its size, region and name")
        else:
            sized = [number for number, title, tracks in rows
                     if region_agrees(disc["region"], title) and len(tracks) in counts and
                     disc["track"] <= len(tracks) and tracks[disc["track"] - 1][0] == "D" and
                     likeness(folded(disc["name"]), folded(title)) >= ALIKE and
                     dump_pairs(tracks, lead_ins.get(number, 0), disc["track"] - 1, disc["sectors"])]
            found[id(disc)] = ([], "its sheet comes out from no layout tried on row %s, of its name, region and "
                               "track count, which its data track's file fits with the ISO's last sectors in the "
                               "next track's pregap" % ", ".join(map(str, sized)) if sized
                               else "no row of its size, region and track count")
    return found


# --- Discs of the list alone --------------------------------------------------------------------

def list_only_discs(rows, lead_ins, folders, ties):
    """{folder: (rows, pregaps, catalog, evidence)} of the folders with a sheet that no disc of the
    DAT has: the one row of its region and track count whose title is alike and, where the folder
    names a demo or sample, is a trial, sample or demo disc, on which its sheet comes out."""
    results = {}
    for folder, listed in sorted(folders.items()):
        if ties[folder] is not None or not listed["sheet"] or not has_every_track(listed, len(listed["tracks"])) \
                or not listed["tracks"]:
            continue
        region = region_of_folder(folder)
        trial = any(w in UNSOLD for w in notes_of(folder))
        candidates = []
        for number, title, tracks in rows:
            if len(tracks) != len(listed["tracks"]) or not region_agrees(region, title):
                continue
            if trial != bool(TRIAL.search(title)) or likeness(folded(folder), folded(without_trial(title))) < ALIKE:
                continue
            found = sheet_layout(listed, tracks, lead_ins.get(number, 0), None, None)
            if found:
                candidates.append((number, found[0], found[1]))
        if len(candidates) == 1:
            number, pregaps, catalog = candidates[0]
            results[folder] = ([number], pregaps, catalog,
                               "the list's alone (no DAT entry): name, region, track count and its sheet's SHA-1")
        elif candidates:
            results[folder] = (sorted(c[0] for c in candidates), None, False,
                               "the list's alone (no DAT entry): fits rows alike")
        else:
            results[folder] = ([], None, False, "the list's alone (no DAT entry): no row of its name, region, "
                               "track count and sheet")
    return results


# --- Layouts by the sizes proven elsewhere ------------------------------------------------------

def silent_sizes(folders):
    """{sha1: sectors} of the list's files that are silence: their SHA-1 is that of so many sectors
    of zeros."""
    wanted = {sha1 for listed in folders.values() for _, sha1 in listed["tracks"].values()}
    found, sha1, sector = {}, hashlib.sha1(), bytes(2352)
    for sectors in range(1, LONGEST_SILENCE + 1):
        sha1.update(sector)
        digest = sha1.hexdigest()
        if digest in wanted:
            found[digest] = sectors
    return found


def layout_by_sizes(tracks, lead_in, pregaps, files, known):
    """The pregaps with every file whose size is proven (known: {sha1: sectors}) at that size: from
    the disc's start through the files of known size one after another, and back from the
    lead-out likewise; the others keep their pregaps."""
    starts, lead_out = track_starts(tracks, lead_in)
    n = len(tracks)
    pregaps = list(pregaps)
    begin = 0
    for k in range(n - 1):
        size = known.get(files[k])
        if size is None:
            break
        begin += size
        pregaps[k + 1] = starts[k + 1] - begin
    end = lead_out
    for k in range(n - 1, 0, -1):
        size = known.get(files[k])
        if size is None:
            break
        end -= size
        pregaps[k] = starts[k] - end
    return pregaps


# --- The whole derivation -----------------------------------------------------------------------

def default_layout(disc, tracks, lead_in):
    """The pregaps of a disc of the DAT on a row where no sheet tells: its data track's file at the
    pregap its size gives, its other data tracks after audio at the usual one, the gaps of the TOC
    database elsewhere."""
    k = disc["track"] - 1
    pregaps = usual_pregaps(tracks, lead_in)
    pregap = disc["sectors"] - track_sectors(tracks[k])
    for j in later_data_tracks(kinds_of(tracks), k):
        pregaps[j] = usual_later(pregap) if k > 0 else DATA_AFTER_AUDIO_GAP
    pregaps[k] = pregap
    return pregaps


def derive(rows, lead_ins, discs, folders):
    """(entries, sheets): one entry a disc, of the DAT or of the list alone, with its rows, folder,
    layout, catalog line and evidence; and each of the list's sheets with its disc and result."""
    tracks_of = {number: tracks for number, _, tracks in rows}
    ties = tie_folders(discs, folders)
    mapped = map_discs(rows, lead_ins, discs, folders, ties)
    entries = []
    for disc in discs:
        found_rows, evidence = mapped[id(disc)]
        entries.append({"disc": disc["name"], "source": "dat", "rows": found_rows, "evidence": evidence,
                        "dat": disc, "folder": None, "pregaps": None, "catalog": False, "sheet": None,
                        "layout": None})
    for folder, (found_rows, pregaps, catalog, evidence) in list_only_discs(rows, lead_ins, folders, ties).items():
        entries.append({"disc": folder, "source": "list", "rows": found_rows, "evidence": evidence, "dat": None,
                        "folder": folder if len(found_rows) == 1 else None, "pregaps": pregaps and list(pregaps),
                        "catalog": catalog, "sheet": folder if len(found_rows) == 1 else None,
                        "layout": "the sheet's SHA-1" if len(found_rows) == 1 else None})
    # Each disc of the DAT with a row, or rows alike: its folder of the rows' track count, and its
    # layout by its sheet, the same on each row.
    for entry in entries:
        disc = entry["dat"]
        if disc is None or not entry["rows"]:
            continue
        tracks = tracks_of[entry["rows"][0]]
        own = [f for f in folders_of(disc, ties) if has_every_track(folders[f], len(tracks))]
        entry["folder"] = own[0] if own else None
        for folder in own:
            found = [sheet_layout(folders[folder], tracks_of[row], lead_ins.get(row, 0), disc["track"] - 1,
                                  disc["sectors"]) for row in entry["rows"]]
            if found[0] and all(f == found[0] for f in found):
                entry["pregaps"], entry["catalog"], entry["sheet"] = list(found[0][0]), found[0][1], folder
                entry["layout"] = "the sheet's SHA-1"
                break
    # The sizes proven by the sheets, the files of silence and the DAT; then the layouts of the
    # discs whose sheet did not come out (or that have none) by those sizes.
    known = silent_sizes(folders)
    for disc in discs:
        known[disc["sha1"]] = disc["sectors"]
    for entry in entries:
        if entry["sheet"] is None or entry["folder"] is None:
            continue
        row = entry["rows"][0]
        sizes = file_sectors(tracks_of[row], lead_ins.get(row, 0), entry["pregaps"])
        for k, size in enumerate(sizes, 1):
            known.setdefault(folders[entry["folder"]]["tracks"][k][1], size)
    for entry in entries:
        disc = entry["dat"]
        if entry["pregaps"] is not None or disc is None or not entry["rows"]:
            continue
        row = entry["rows"][0]
        tracks, lead_in = tracks_of[row], lead_ins.get(row, 0)
        pregaps = default_layout(disc, tracks, lead_in)
        how = "the data track's size and the usual gaps"
        if entry["folder"] is not None:
            files = [folders[entry["folder"]]["tracks"][j][1] for j in range(1, len(tracks) + 1)]
            by_sizes = layout_by_sizes(tracks, lead_in, pregaps, files, known)
            if by_sizes != pregaps and file_sectors(tracks, lead_in, by_sizes):
                pregaps, how = by_sizes, "the sizes of files proven elsewhere (shared, silent or the DAT's)"
        entry["pregaps"], entry["layout"] = pregaps, how
    for entry in entries:
        if entry["rows"] and entry["sheet"] is None:
            entry["catalog"] = False
    return entries, sheet_results(entries, folders, ties, tracks_of, lead_ins)


def sheet_results(entries, folders, ties, tracks_of, lead_ins):
    """{folder: (disc's name or None, catalog line, reproduced, reason)} of every sheet of the list."""
    of_disc = {id(entry["dat"]): entry for entry in entries if entry["dat"] is not None}
    of_folder = {entry["disc"]: entry for entry in entries if entry["source"] == "list"}
    results = {}
    for folder, listed in sorted(folders.items()):
        if not listed["sheet"]:
            continue
        disc = ties[folder]
        entry = of_disc[id(disc)] if disc is not None else of_folder.get(folder)
        if entry is None:
            results[folder] = (None, False, False, "its files are not redump's: the list holds no BIN file of it")
            continue
        if entry["sheet"] == folder:
            results[folder] = (entry["disc"], entry["catalog"], True, "reproduced")
            continue
        if not entry["rows"]:
            results[folder] = (entry["disc"], False, False, "its disc has no row: " + entry["evidence"])
            continue
        row = entry["rows"][0]
        tracks = tracks_of[row]
        if len(listed["tracks"]) != len(tracks):
            results[folder] = (entry["disc"], False, False, "%d tracks, row %d has %d" %
                               (len(listed["tracks"]), row, len(tracks)))
            continue
        dat = entry["dat"]
        found = sheet_layout(listed, tracks, lead_ins.get(row, 0), dat["track"] - 1 if dat else None,
                             dat["sectors"] if dat else None)
        if found and list(found[0]) == entry["pregaps"]:
            results[folder] = (entry["disc"], found[1], True, "reproduced")
        elif found:
            results[folder] = (entry["disc"], False, False, "another layout than its disc's on row %d" % row)
        else:
            results[folder] = (entry["disc"], False, False, "no layout tried on row %d gives it: pregaps of audio "
                               "tracks or data tracks of their own, which neither source gives" % row)
    return results


# --- The reviewed files -------------------------------------------------------------------------

DISCS_HEADER = """\
# redump's PC Engine CD discs and the rows of titles.tsv they are, as
# derive_redump_map.py finds them in catalogue/redump/ (see
# docs/redump.md). Reviewed: generate_redump_table.py only converts this file,
# and a test compares it with what the tool derives.
# Columns (TAB separated):
#   disc     - its name in the DAT; for a disc only the 2020 list has, its folder's name
#   source   - dat, or list: no DAT entry, its data track's checksums are the list's
#   rows     - its row; for an edition that several rows fit alike, each of them (the program
#              then carries its data track alone: its audio files' sizes differ by row); - for none
#   folder   - the list's folder whose files are its tracks; - for none
#   pregaps  - its layout: the sectors each track's file holds before its INDEX 01, which
#              lies at the TOC database's address; gaps where each holds the gap the TOC
#              leaves before its track (the lead-in, 150 before audio after data, 225
#              before data after audio, none between tracks of one kind), else
#              TRACK:SECTORS for each track whose file holds other; - for no row
#   catalog  - yes where redump's sheet of it begins with the CATALOG line
#   evidence - what places it, and its layout; or why it has no row
"""

SHEETS_HEADER = """\
# The cue sheets of redump's list of every track of 2020 and what the layouts
# of redump_discs.tsv make of them, as derive_redump_map.py finds it. Reviewed
# with redump_discs.tsv.
# Columns (TAB separated):
#   sheet    - the list's folder whose sheet it is
#   disc     - the disc it is of (by name, or by a file that is the disc's data track); - for none
#   catalog  - yes where it begins with the CATALOG line (known where reproduced)
#   result   - reproduced: its disc's layout gives the sheet's SHA-1; else why not
"""


def pregaps_text(pregaps, tracks, lead_in):
    """The tracks whose file holds another pregap than the TOC database's gap before them, as
    TRACK:SECTORS; "gaps" where every file holds its track's gap."""
    usual = usual_pregaps(tracks, lead_in)
    differing = ["%d:%d" % (k, p) for k, (p, gap) in enumerate(zip(pregaps, usual), 1) if p != gap]
    return " ".join(differing) or "gaps"


def discs_text(entries, tracks_of, lead_ins):
    lines = [DISCS_HEADER]
    for entry in sorted(entries, key=lambda e: (e["rows"][:1] or [len(tracks_of)], e["disc"])):
        rows = entry["rows"]
        layout = pregaps_text(entry["pregaps"], tracks_of[rows[0]], lead_ins.get(rows[0], 0)) if rows else "-"
        evidence = entry["evidence"] + ("; layout: " + entry["layout"] if rows else "")
        lines.append("\t".join([entry["disc"], entry["source"], " ".join(map(str, rows)) or "-",
                                entry["folder"] or "-", layout, "yes" if entry["catalog"] else "no", evidence]) + "\n")
    return "".join(lines)


def sheets_text(sheets):
    lines = [SHEETS_HEADER]
    for folder, (disc, catalog, _, result) in sorted(sheets.items()):
        lines.append("\t".join([folder, disc or "-", "yes" if catalog else "no", result]) + "\n")
    return "".join(lines)


def report(rows, entries, sheets):
    """The coverage: discs mapped, rows with a dump, sheets reproduced, and why each of the rest has
    none."""
    dat = [e for e in entries if e["source"] == "dat"]
    mapped = [e for e in dat if len(e["rows"]) == 1]
    alike = [e for e in dat if len(e["rows"]) > 1]
    alone = [e for e in entries if e["source"] == "list" and len(e["rows"]) == 1]
    print("%d discs, %d mapped to %d rows, %d editions that fit several rows alike, %d of no row" %
          (len(dat), len(mapped), len({e["rows"][0] for e in mapped}), len(alike), len(dat) - len(mapped) - len(alike)))
    print("%d discs of the list alone (no DAT entry) mapped" % len(alone))
    print("%d mapped discs with every track's checksums" % sum(1 for e in mapped + alone if e["folder"]))
    print("%d sheets in the list of every track, %d reproduced" %
          (len(sheets), sum(1 for sheet in sheets.values() if sheet[2])))
    for entry in dat:
        if len(entry["rows"]) != 1:
            print("not mapped\t%s\t%s%s" % (entry["disc"], entry["evidence"],
                                            ": " + ", ".join(map(str, entry["rows"])) if entry["rows"] else ""))
    for entry in mapped + alone:
        if entry["folder"] is None:
            print("no audio tracks\t%s\tno folder of it with one file a track of row %d" %
                  (entry["disc"], entry["rows"][0]))
    with_dump = {row for e in mapped + alone for row in e["rows"]}
    for number, title, _ in rows:
        if number in with_dump:
            continue
        fitting = [e["disc"] for e in alike if number in e["rows"]]
        print("row without a dump\t%d\t%s\t%s" % (number, title, "fits alike: " + "; ".join(fitting) if fitting
                                                      else "no disc of redump's DAT or list has its sizes and name"))
    for folder, (disc, _, reproduced, reason) in sorted(sheets.items()):
        if not reproduced:
            print("sheet not reproduced\t%s\t%s" % (folder, reason))


def main():
    if len(sys.argv) not in (6, 7) or (len(sys.argv) == 6) != (sys.argv[5] == "--report"):
        fail("usage: derive_redump_map.py titles.tsv lead_ins.tsv redump.dat all-tracks.smdb "
             "DISCS_TSV SHEETS_TSV|--report")
    rows = read_rows(sys.argv[1])
    lead_ins = read_lead_ins(sys.argv[2])
    discs = read_discs(sys.argv[3])
    folders = read_all_tracks(sys.argv[4])
    entries, sheets = derive(rows, lead_ins, discs, folders)
    if sys.argv[5] == "--report":
        report(rows, entries, sheets)
        return 0
    with open(sys.argv[5], "w", encoding="utf-8") as out:
        out.write(discs_text(entries, {number: tracks for number, _, tracks in rows}, lead_ins))
    with open(sys.argv[6], "w", encoding="utf-8") as out:
        out.write(sheets_text(sheets))
    return 0


if __name__ == "__main__":
    sys.exit(main())
