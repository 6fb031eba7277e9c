#!/usr/bin/env python3
"""redump's discs are where the reviewed map puts them, and the map is what its tool derives.

Usage: check_redump_map.py TRACKMEND CATALOGUE_FOLDER TOC_JSON

CATALOGUE_FOLDER holds titles.tsv, lead_ins.tsv, redump/ (the DAT and the
list of every track of 2020), the reviewed redump_discs.tsv and
redump_sheets.tsv, derive_redump_map.py and generate_redump_table.py.

- The tool's output is the reviewed files byte for byte: a change of the
  tool cannot move a disc unseen.
- The program carries every disc on the rows the reviewed file gives it and
  on no other (`trackmend titles --json`), discs looked up by hand included.
- Every file of the built-in data, as the program gives it (a fix DAT of a
  library that has none of the discs), has one size for its SHA-1; a file of
  silence the size its SHA-1 is of; a data track the DAT's size, CRC-32 and
  SHA-1, an audio track the list's checksums; and a disc's files lie one
  after another from address 0 to the lead-out of the TOC database, each
  holding its track's INDEX 01 at the address the TOC database gives, as many
  sectors into the file as the reviewed layout says (a second reading of the
  disc: the table's sizes leave its gaps out).
- A DAT cut short or of another format, and a reviewed line the sources do not
  bear out, are refused with a message instead of giving a smaller table.
"""

import hashlib
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as tree

trackmend, catalogue, toc_path = sys.argv[1:4]
sys.path.insert(0, catalogue)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "toc"))
import redump_sources as sources  # noqa: E402
from check_toc import sizes_of  # noqa: E402

TITLES, LEAD_INS = os.path.join(catalogue, "titles.tsv"), os.path.join(catalogue, "lead_ins.tsv")
DAT = os.path.join(catalogue, "redump", "pce-cd-data-tracks.dat")
LIST = os.path.join(catalogue, "redump", "pce-cd-all-tracks-2020.smdb.txt")
DISCS, SHEETS = os.path.join(catalogue, "redump_discs.tsv"), os.path.join(catalogue, "redump_sheets.tsv")
DERIVE, CONVERT = os.path.join(catalogue, "derive_redump_map.py"), os.path.join(catalogue, "generate_redump_table.py")

failures = []


def check(holds, what):
    if not holds:
        failures.append(what)


def run(*arguments):
    return subprocess.run(list(arguments), capture_output=True, text=True)


# The reviewed files are what the tool derives.
with tempfile.TemporaryDirectory() as folder:
    derived_discs, derived_sheets = os.path.join(folder, "discs.tsv"), os.path.join(folder, "sheets.tsv")
    derived = run(sys.executable, DERIVE, TITLES, LEAD_INS, DAT, LIST, derived_discs, derived_sheets)
    check(derived.returncode == 0, "the tool failed: %s" % derived.stderr)
    for ours, reviewed in ((derived_discs, DISCS), (derived_sheets, SHEETS)):
        if derived.returncode == 0:
            mine, theirs = open(ours, encoding="utf-8").read(), open(reviewed, encoding="utf-8").read()
            differing = [line for line in set(mine.splitlines()) ^ set(theirs.splitlines())][:4]
            check(mine == theirs, "%s is not what the tool derives: %s" % (os.path.basename(reviewed), differing))

rows = {number: (title, tracks) for number, title, tracks in sources.read_rows(TITLES)}
lead_ins = sources.read_lead_ins(LEAD_INS)
dat = {disc["name"]: disc for disc in sources.read_discs(DAT)}
folders = sources.read_all_tracks(LIST)
entries = {}
for _, (disc, source, found_rows, folder, pregaps, catalog, evidence) in sources.data_lines(DISCS):
    entries[disc] = {"source": source, "rows": [] if found_rows == "-" else [int(r) for r in found_rows.split()],
                     "folder": None if folder == "-" else folder, "pregaps": pregaps, "evidence": evidence}
sheets = {folder: (disc, result) for _, (folder, disc, _, result) in sources.data_lines(SHEETS)}
with open(toc_path, encoding="utf-8") as source:
    toc = json.load(source)
toc_of = {}
for entry in toc:
    toc_of.setdefault(sizes_of(entry), entry)

# Looked up by hand in the sources: names that differ in spelling, a disc of
# one data track, revisions of one row; the rules past names and the usual
# pregaps (names that share no word with the row's, a row and its sample
# disc, the row whose one differing track another edition is the dump of, a
# pregap of 231, three games on one disc, a sample or debug row only for a
# disc that says so, the track count keeping revisions of another count off a
# row); the discs whose sheets place their files where the table of contents
# does not (Linda³, whose data track the list holds in a folder of 28 tracks
# under a later name; Idol Pai's data track 75 sectors short of the ISO;
# Hawk F-123's track 3 holding 1,024 of the ISO's sectors in its pregap); the
# demo and sample discs only the list has; editions the data cannot tell
# apart, which fit each of their rows.
expected = {
    "1552 Tenka Tairan (Japan)": [0], "A.III. - A Ressha de Ikou III (Japan)": [4], "Bikini Girls (USA)": [26],
    "3x3 Eyes - Sanjiyan Henjou (Japan)": [2], "3x3 Eyes - Sanjiyan Henjou (Japan) (Rev 1)": [2],
    "Advanced V.G. (Japan)": [5],
    "Alnam no Kiba - Juuzoku Juuni Shinto Densetsu (Japan) (FAAT)": [12],
    "Alnam no Kiba - Juuzoku Juuni Shinto Densetsu (Japan) (FABT)": [12],
    "Mahjong Vanilla Syndrome (Japan)": [40], "Legend of Xanadu - Kaze no Densetsu Xanadu (Japan)": [196],
    "Ginga Fukei Densetsu Sapphire (Japan)": [146], "Ginga Fukei Densetsu Sapphire (Japan) (Reprint)": [147],
    "Ginga Ojousama Densetsu Yuna (Japan) (FAFT)": [136], "Bikkuriman Daijikai (Japan)": [27],
    "Gate of Thunder + Bonk's Adventure + Bonk's Revenge (USA)": [3],
    "PC Engine Hyper Catalog CD-ROM 6 - 1994 Summer (Japan) (Disc B)": [292],
    "Seiya Monogatari - Anearth Fantasy Stories (Japan)": [350], "ROM^2 Karaoke Volume 3 (Japan)": [336],
    "Wonder Boy III - Monster Lair (Japan) (Rev 4)": [261], "Implode (USA)": [173], "Juuouki (Japan) (Rev 4)": [190],
    "Linda^3 (Japan) (Rev 1)": [218], "Bishoujo Janshi Idol Pai (Japan)": [28], "Hawk F-123 (Japan)": [159],
    "Last Armageddon (Japan) (Rev 6)": [215], "Far East of Eden - Tengai Makyou - Fuun Kabuki-den (Japan)": [430],
    "Super Real Mahjong Special - Miki Kasumi Shouko no Omoide yori (Japan)": [415],
    "Bomberman '94 (Japan) (Sample)": [33], "Emerald Dragon (Japan) (Sample)": [104],
    "Faceball (Japan) (Sample)": [112],
    "Garou Densetsu 2 - Aratanaru Tatakai (Japan) (Demo)": [141], "Kaze no Densetsu Xanadu (Japan) (Sample)": [197],
    "Mad Stalker - Full Metal Force (Japan) (Sample)": [230], "Ryuuko no Ken (Japan) (En,Ja,Es) (Sample)": [344],
    "Seiya Monogatari - Anearth Fantasy Stories (Japan) (Demo)": [351], "World Heroes 2 (Japan) (Demo)": [483],
    "PC Engine Hyper Catalog CD-ROM - 1994 Summer (Japan) (Disc B)": [286, 292],
    "Tokimeki Memorial (Japan) (Rev 1)": [449, 450, 451, 452, 453, 454],
    "Ys IV - The Dawn of Ys (Japan) (Rev 4)": [495, 496],
    "Ginga Ojousama Densetsu Yuna (Japan) (FAAT, FABT, FACT)": [134, 135, 136],
    "Juuouki (Japan) (Rev 5)": [], "AV Tanjou (Japan) (Alt 2)": [],
}
for name, found_rows in expected.items():
    check(name in entries and entries[name]["rows"] == found_rows,
          "%s is on rows %s, not %s" % (name, entries.get(name, {}).get("rows"), found_rows))
for name in ("Bomberman '94 (Japan) (Sample)", "World Heroes 2 (Japan) (Demo)"):
    check(entries[name]["source"] == "list" and "no DAT entry" in entries[name]["evidence"],
          "%s is said to have no DAT entry" % name)
mapped = [name for name, entry in entries.items() if entry["source"] == "dat" and len(entry["rows"]) == 1]
alone = [name for name, entry in entries.items() if entry["source"] == "list" and len(entry["rows"]) == 1]
reproduced = [folder for folder, (_, result) in sheets.items() if result == "reproduced"]
check(len(mapped) >= 475 and len(alone) == 9,
      "%d discs of the DAT and %d of the list mapped" % (len(mapped), len(alone)))
check(len(sheets) == 500 and len(reproduced) >= 460, "%d of %d sheets reproduced" % (len(reproduced), len(sheets)))
for folder in ("Fighting Street (USA)", "Red Alert (Japan)", "Final Zone II (USA)", "Linda^3 (Japan) (Rev 2)"):
    check(sheets.get(folder, (None, None))[1] == "reproduced", "the sheet of %s is reproduced" % folder)
# The list names some discs as redump did in 2020: their sheets are tied to
# the DAT's disc by its data track's file, never said to have no disc.
check(sheets["Tokimeki Memorial (Japan) (Rev 3)"][0] == "Tokimeki Memorial (Japan) (Rev 1)" and
      sheets["Bishoujo Janshi Idol Pai (Japan) (Unl)"] == ("Bishoujo Janshi Idol Pai (Japan)", "reproduced"),
      "sheets of renamed discs are tied by their data track")

# The program carries each disc on its rows and on no other.
listing = run(trackmend, "titles", "--json")
titles = json.loads(listing.stdout)["titles"] if listing.returncode == 0 else []
carried = {}
for title in titles:
    for disc in title["redump"]:
        carried[disc["name"]] = carried.get(disc["name"], ()) + (title["row"],)
pinned = {name: tuple(entry["rows"]) for name, entry in entries.items() if entry["rows"]}
check(carried == pinned, "the program's discs and rows are not the reviewed file's: %s" %
      sorted(set(carried.items()) ^ set(pinned.items()), key=str)[:4] if titles else listing.stderr)

# Every file of the built-in data, as the program writes it into a fix DAT of
# a library that has none of the discs.
with tempfile.TemporaryDirectory() as folder:
    library, fixdat = os.path.join(folder, "library"), os.path.join(folder, "builtin.dat")
    os.mkdir(library)
    run(trackmend, "verify", "--library", library, "--missing", "--fixdat", fixdat)
    games = {game.get("name"): [(rom.get("name"), int(rom.get("size")), rom.get("crc"), rom.get("sha1"))
                                for rom in game.findall("rom")] for game in tree.parse(fixdat).getroot().iter("game")}
check(set(games) == set(pinned), "the fix DAT's discs are the mapped discs and editions")
size_of = {}
for name, roms in games.items():
    for rom, size, _, sha1 in roms:
        size_of.setdefault(sha1, set()).add(size)
several = {sha1: sizes for sha1, sizes in size_of.items() if len(sizes) > 1}
check(not several, "files of several sizes: %s" % list(several.items())[:3])
# Silence of so many sectors has one SHA-1: each such file is of that size.
longest = max(size for sizes in size_of.values() for size in sizes) // 2352
silent, sha1, sector = {}, hashlib.sha1(), bytes(2352)
for sectors in range(1, longest + 1):
    sha1.update(sector)
    if sha1.hexdigest() in size_of:
        silent[sha1.hexdigest()] = sectors
check(len(silent) >= 7, "%d files of silence among the built-in files" % len(silent))
for digest, sectors in silent.items():
    check(size_of[digest] == {sectors * 2352}, "a file of %d sectors of silence is said to be %s bytes" %
          (sectors, size_of[digest]))

covered = 0
for name, roms in games.items():
    entry = entries[name]
    tracks_of = {int(rom.rpartition("(Track ")[2].split(")")[0]) if "(Track " in rom else 1: (size, crc, digest)
                 for rom, size, crc, digest in roms}
    if entry["source"] == "dat":
        disc = dat[name]
        check(tracks_of.get(disc["track"]) == (disc["size"], "%08x" % disc["crc"], disc["sha1"]),
              "%s: its data track is not the DAT's" % name)
    listed = folders[entry["folder"]]["tracks"] if entry["folder"] else {}
    for track, (size, crc, digest) in tracks_of.items():
        if entry["source"] == "list" or track != dat[name]["track"]:
            check(listed.get(track) == (int(crc, 16), digest), "%s: track %d is not the list's" % (name, track))
    if len(entry["rows"]) != 1 or not entry["folder"]:
        check(len(tracks_of) == 1, "%s, an edition or a disc the list lacks, carries its data track alone" % name)
        continue
    title, tracks = rows[entry["rows"][0]]
    disc_toc = toc_of[" ".join(tracks)]
    pregaps = sources.usual_pregaps(tracks, lead_ins.get(entry["rows"][0], 0))
    for item in entry["pregaps"].split() if entry["pregaps"] != "gaps" else []:
        k, p = item.split(":")
        pregaps[int(k) - 1] = int(p)
    # From address 0, each file where the one before ends; a data track whose
    # file the built-in data does not give ends where the next file begins.
    position, lba = 0, disc_toc["lba"] + [disc_toc["leadout"]]
    for k in range(len(tracks)):
        check(lba[k] - pregaps[k] == position, "%s: track %d's file begins at %d, its INDEX 01 at %d is %d into it" %
              (name, k + 1, position, lba[k], pregaps[k]))
        if k + 1 in tracks_of:
            position += tracks_of[k + 1][0] // 2352
        else:
            check(tracks[k][0] == "D", "%s: audio track %d has no file" % (name, k + 1))
            position = lba[k + 1] - pregaps[k + 1] if k + 1 < len(tracks) else lba[k + 1]
        check(position > lba[k], "%s: track %d's file ends before its INDEX 01" % (name, k + 1))
    check(position == disc_toc["leadout"], "%s: its files end at %d, its lead-out is at %d" %
          (name, position, disc_toc["leadout"]))
    covered += 1
check(covered >= 465, "%d discs' files cover their discs" % covered)

# A DAT cut short, or no DAT, and reviewed lines the sources do not bear out,
# are refused with the converter's message.
with tempfile.TemporaryDirectory() as folder:
    text = open(DAT, encoding="ascii").read()
    reviewed = open(DISCS, encoding="utf-8").read()
    street = next(line for line in reviewed.splitlines() if line.startswith("Fighting Street (USA)\t"))
    cases = {
        "a DAT cut short": ("dat", text[: len(text) // 2]),
        "no DAT": ("dat", "just some text\n"),
        "a game without a rom": ("dat", 'game (\n\tname "X (Japan)"\n\tregion "Japan"\n)\n'),
        "a disc the DAT lacks":
            ("discs", reviewed + street.replace("Fighting Street (USA)", "Nothing (USA)", 1) + "\n"),
        "a layout that leaves the DAT's file at another size":
            ("discs", reviewed.replace(street, street.replace("2:230 3:151", "2:230 3:150"))),
        "a folder the list lacks": ("discs", reviewed.replace(street, street.replace("\tFighting Street (USA)\t",
                                                                                       "\tNo Such Folder\t"))),
    }
    for what, (which, content) in cases.items():
        bad = os.path.join(folder, "bad")
        with open(bad, "w", encoding="utf-8") as out:
            out.write(content)
        converted = run(sys.executable, CONVERT, TITLES, LEAD_INS, bad if which == "dat" else DAT, LIST,
                        bad if which == "discs" else DISCS, SHEETS, os.path.join(folder, "out.cpp"))
        check(converted.returncode != 0 and converted.stderr.startswith("generate_redump_table: "),
              "%s is refused with a message (exit %d, %r)" % (what, converted.returncode, converted.stderr[:100]))

if failures:
    for failure in failures:
        print("FAIL: " + failure)
    sys.exit(1)
print("redump map: %d discs of the DAT and %d of the list mapped, %d editions on several rows, %d of 500 sheets "
      "reproduced, %d discs' files cover their discs, every file one size" %
      (len(mapped), len(alone), len([e for e in entries.values() if len(e["rows"]) > 1]), len(reproduced), covered))
