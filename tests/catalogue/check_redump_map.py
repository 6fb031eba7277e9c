#!/usr/bin/env python3
"""The mapping of redump's discs to the title table's rows holds together.

Usage: check_redump_map.py GENERATOR TITLES_TSV LEAD_INS_TSV REDUMP_DAT ALL_TRACKS TOC_JSON

Checked against the files themselves, not against the generator's own rules:
each mapped disc's data track file is exactly the row's ISO sectors plus its
pregap, 2352 bytes a sector; no disc name lands on two rows; the discs looked
up by hand land where they belong; editions the names cannot tell apart stay
unmapped and listed; and a DAT that is cut short, or not a DAT, is refused
with a message instead of giving a smaller table. Every track file of a disc
with audio tracks, data and audio together, covers its disc from the first
track's start to the lead-out of the TOC database (a second reading of the
disc: the table's sizes leave its gaps out), and its checksums are the ones
the list of every track gives under that name.
"""

import os
import subprocess
import sys
import tempfile

import json  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "toc"))
from check_toc import sizes_of  # noqa: E402

generator_path, titles_path, lead_ins_path, dat_path, all_tracks_path, toc_path = sys.argv[1:7]
sys.path.insert(0, os.path.dirname(os.path.abspath(generator_path)))
import generate_redump_table as generator  # noqa: E402

failures = []


def check(holds, what):
    if not holds:
        failures.append(what)


rows = {number: (title, tracks) for number, title, tracks in generator.read_rows(titles_path)}
lead_ins = generator.read_lead_ins(lead_ins_path)
discs = generator.read_discs(dat_path)
all_tracks = generator.read_all_tracks(all_tracks_path)
with open(dat_path, encoding="ascii") as source:
    entries = source.read().count("\ngame (")
# The DAT lists four dumps twice, under two serials: each is one disc.
check(len(discs) == entries - 4, "every game entry of the DAT is read, a dump listed twice once")
results = generator.map_discs(list((n, t, tr) for n, (t, tr) in rows.items()), lead_ins, discs, all_tracks)

rows_of_name = {}
for disc, row, gap, why in results:
    if row is None:
        check(why, "%s: an unmapped disc says why" % disc["name"])
        continue
    title, tracks = rows[row]
    data = tracks[disc["track"] - 1]
    check(data[0] == "D", "%s: track %d of row %d is a data track" % (disc["name"], disc["track"], row))
    iso_sectors = int(data[1:]) // 2048
    check(disc["size"] == (iso_sectors + gap) * 2352,
          "%s: %d bytes are row %d's %d sectors and a pregap of %d" % (disc["name"], disc["size"], row,
                                                                       iso_sectors, gap))
    check(gap == lead_ins.get(row, 0) if disc["track"] == 1 else 150 <= gap <= 231,
          "%s: pregap %d" % (disc["name"], gap))
    listed = all_tracks.get(disc["name"])
    if listed and listed["tracks"]:
        check(len(listed["tracks"]) == len(tracks), "%s has row %d's %d tracks" % (disc["name"], row, len(tracks)))
    rows_of_name.setdefault(disc["name"], set()).add(row)
for name, landed in rows_of_name.items():
    check(len(landed) == 1, "%s lands on rows %s" % (name, sorted(landed)))

# Looked up by hand in both files: names that differ in spelling, a disc of
# one data track, and revisions of one row.
expected = {
    "1552 Tenka Tairan (Japan)": 0,
    "A.III. - A Ressha de Ikou III (Japan)": 4,
    "Bikini Girls (USA)": 26,
    "3x3 Eyes - Sanjiyan Henjou (Japan)": 2,
    "3x3 Eyes - Sanjiyan Henjou (Japan) (Rev 1)": 2,
    "Advanced V.G. (Japan)": 5,
}
found = {disc["name"]: row for disc, row, _, _ in results}
for name, row in expected.items():
    check(found.get(name) == row, "%s maps to row %s, not %s" % (name, row, found.get(name)))
# Looked up by hand, for the rules past names and the usual pregaps: names
# that share no word with the row's but size, region and track count leave
# one row; a disc of the same name choosing between a row and its sample
# disc; the row whose one differing track another edition is the dump of; a
# pregap of 231; the three games on one disc; a sample or debug row only for
# a disc that says so; the track count of the list of every track keeping
# revisions of another track count off a row.
expected = {
    "Alnam no Kiba - Juuzoku Juuni Shinto Densetsu (Japan) (FAAT)": 12,
    "Alnam no Kiba - Juuzoku Juuni Shinto Densetsu (Japan) (FABT)": 12,
    "Mahjong Vanilla Syndrome (Japan)": 40,
    "Legend of Xanadu - Kaze no Densetsu Xanadu (Japan)": 196,
    "Ginga Fukei Densetsu Sapphire (Japan)": 146,
    "Ginga Fukei Densetsu Sapphire (Japan) (Reprint)": 147,
    "Ginga Ojousama Densetsu Yuna (Japan) (FAFT)": 136,
    "Bikkuriman Daijikai (Japan)": 27,
    "Gate of Thunder + Bonk's Adventure + Bonk's Revenge (USA)": 3,
    "PC Engine Hyper Catalog CD-ROM 6 - 1994 Summer (Japan) (Disc B)": 292,
    "Seiya Monogatari - Anearth Fantasy Stories (Japan)": 350,
    "ROM^2 Karaoke Volume 3 (Japan)": 336,
    "Wonder Boy III - Monster Lair (Japan) (Rev 4)": 261,
    "Implode (USA)": 173,
    "Juuouki (Japan) (Rev 4)": 190,
}
for name, row in expected.items():
    check(found.get(name) == row, "%s maps to row %s, not %s" % (name, row, found.get(name)))
# Editions with the same data track that the names do not tell apart, and
# discs whose track count is another than every row's of their size.
why = {disc["name"]: reason for disc, _, _, reason in results}
for name in ("Tokimeki Memorial (Japan) (Rev 1)", "Ginga Ojousama Densetsu Yuna (Japan) (FAAT, FABT, FACT)",
             "Ys IV - The Dawn of Ys (Japan) (Rev 4)"):
    check(found.get(name) is None and why[name].startswith("fits rows alike"), "%s is not guessed" % name)
for name in ("Juuouki (Japan) (Rev 5)", "Linda^3 (Japan) (Rev 1)"):
    check(found.get(name) is None and "track count" in why[name], "%s: another track count than its row's" % name)

# The audio tracks' files: with the data track's, one disc from its first
# track to its lead-out, where the disc has no other data track.
with open(toc_path, encoding="utf-8") as source:
    toc = {sizes_of(entry): entry for entry in json.load(source)}
with_audio = 0
later = generator.later_pregaps(results, [(n, t, tr) for n, (t, tr) in rows.items()], lead_ins, all_tracks)
for disc, row, gap, _ in results:
    if row is None:
        continue
    title, tracks = rows[row]
    audio = generator.audio_tracks(disc, tracks, lead_ins.get(row, 0), gap, later[id(disc)], all_tracks)
    if audio is None:
        continue
    with_audio += 1
    entry = toc[" ".join(tracks)]
    data_tracks = [k for k, flag in enumerate(entry["audio"], 1) if not flag]
    if data_tracks == [disc["track"]]:
        covered = disc["size"] + sum(size for _, size, _, _ in audio)
        # From the start of track 1's pregap, where the disc has one.
        disc_bytes = (entry["leadout"] - entry["lba"][0] + lead_ins.get(row, 0)) * 2352
        check(covered == disc_bytes, "%s: its track files hold %d bytes, its disc %d" % (disc["name"], covered,
                                                                                      disc_bytes))
    for track, _, crc, sha1 in audio:
        check(all_tracks[disc["name"]]["tracks"][track] == (crc, sha1), "%s: track %d's checksums" % (disc["name"], track))
check(with_audio > 300, "the audio tracks of %d mapped discs are known" % with_audio)
# Looked up by hand: the first track of 1552 Tenka Tairan, 3,590 sectors from
# the disc's start to its data track, less the data track's 225 of pregap.
tenka = [disc for disc, row, gap, _ in results if disc["name"] == "1552 Tenka Tairan (Japan)"][0]
check(generator.audio_tracks(tenka, rows[0][1], 0, 225, 225, all_tracks)[0][:2] == (1, (3590 - 225) * 2352),
      "1552 Tenka Tairan's first track is 3,365 sectors")

with tempfile.TemporaryDirectory() as folder:
    with open(dat_path, encoding="ascii") as source:
        text = source.read()
    cases = {"cut short": text[: len(text) // 2], "no DAT": "just some text\n",
             "no rom": 'game (\n\tname "X (Japan)"\n\tregion "Japan"\n)\n'}
    for what, content in cases.items():
        bad = os.path.join(folder, "bad.dat")
        with open(bad, "w", encoding="ascii") as out:
            out.write(content)
        run = subprocess.run([sys.executable, generator_path, titles_path, lead_ins_path, bad, all_tracks_path,
                              os.path.join(folder, "out.cpp")],
                             capture_output=True, text=True)
        check(run.returncode != 0 and run.stderr.startswith("generate_redump_table: "),
              "a DAT %s is refused with a message (exit %d, %r)" % (what, run.returncode, run.stderr[:80]))

# redump's sheets: each of the list's 500 either reproduced from its disc's
# layout (the engine's test writes those again) or listed with the reason.
report = subprocess.run([sys.executable, generator_path, titles_path, lead_ins_path, dat_path, all_tracks_path,
                         "--report"], capture_output=True, text=True, check=True).stdout
listed = {line.split("\t")[1] for line in report.splitlines() if line.startswith("sheet not reproduced\t")}
forms = generator.sheet_forms(results, [(n, t, tr) for n, (t, tr) in rows.items()], lead_ins, all_tracks, later)
reproduced = {form[1] for form in forms if form[5]}
sheets = {folder for folder, entry in all_tracks.items() if entry["sheet"]}
check(len(sheets) == 500 and sheets == reproduced | listed and not reproduced & listed,
      "every sheet of the list is reproduced or listed with its reason")
check(len(reproduced) >= 408, "%d sheets reproduced" % len(reproduced))

if failures:
    for failure in failures:
        print("FAIL: " + failure)
    sys.exit(1)
mapped = [row for _, row, _, _ in results if row is not None]
print("redump mapping: %d discs, %d mapped to %d rows, %d with their audio tracks, %d of 500 sheets reproduced" %
      (len(discs), len(mapped), len(set(mapped)), with_audio, len(reproduced)))
