#!/usr/bin/env python3
"""What a collection holds of a DAT's discs, and the fix DAT of the rest, read
by readers that are not the program's own.

Usage: check_fixdat.py TRACKMEND TOC_JSON

A library of a good set (row 33, whose DAT files are built by the ECMA-130
encoder of check_verify.py), a partial one (row 4, whose DAT's audio files are
a sector each), a bad one (row 26) and one not at its sizes (row 77) is
verified against a Logiqx DAT of six games, each with its sheet, every hash
and other elements, two of them of no set. The fix DAT lists every game but
the good one, each whole as the DAT gives it (Python's xml.etree compares
them), its header too; a small counter of complete games, as a ROM manager
counts them over a folder of files (every rom there at its size with every
hash the DAT gives), counts the same games complete under the fix DAT as
under the source DAT, where the files of a game lack its sheet too.
--only-missing lists the two no set is. The report's lines and the JSON give
the same lists. The fix DAT is never written over the DAT read, a link or a
named pipe. A DAT whose names hold control characters gives a fix DAT that
xmllint parses, the characters replaced and said, and lines that show them as
escapes.
"""

import hashlib
import json
import os
import random
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as tree
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_verify import ROW4_NAME, ROW4_SIZES, mode1_sector, redump_file, row4_data_file, row4_iso  # noqa: E402
from check_verify import write_random_set  # noqa: E402
from track_files import write_track  # noqa: E402

problems = []


def problem(text):
    problems.append(text)
    print(text)


def run(trackmend, *arguments):
    return subprocess.run([trackmend, *arguments], capture_output=True, text=True)


def escape(text):
    return text.replace("&", "&amp;").replace("'", "&apos;").replace('"', "&quot;").replace("<", "&lt;")


HEADER = [("name", "Small & Co"), ("description", "Small & Co (6)"), ("version", "2024-01-02"),
          ("author", "nobody"), ("homepage", "home"), ("url", "http://example.invalid/")]


def logiqx_dat(games, header=HEADER, raw_names=False):
    """A Logiqx DAT of games [(name, [(rom name, bytes)])], each with an id, a
    description and a category; names as XML holds them where raw_names."""
    quote = (lambda text: text) if raw_names else escape
    text = '<?xml version="1.0"?>\n<datafile>\n\t<header>\n'
    text += "".join("\t\t<%s>%s</%s>\n" % (key, escape(value), key) for key, value in header)
    text += "\t</header>\n"
    for number, (name, roms) in enumerate(games):
        text += '\t<game name="%s" id="%d">\n\t\t<description>%s</description>\n\t\t<category>Games</category>\n' % (
            quote(name), number + 1, quote(name))
        for rom, content in roms:
            text += '\t\t<rom name="%s" size="%d" crc="%08x" md5="%s" sha1="%s"/>\n' % (
                quote(rom), len(content), zlib.crc32(content), hashlib.md5(content).hexdigest(),
                hashlib.sha1(content).hexdigest())
        text += "\t</game>\n"
    return text + "</datafile>\n"


def complete_games(dat, folder):
    """The names of dat's games whose every rom lies in folder/GAME/ at its
    size with every hash the DAT gives: as a ROM manager counts them."""
    complete = set()
    for game in tree.parse(dat).getroot().iter("game"):
        whole = True
        for rom in game.findall("rom"):
            path = os.path.join(folder, game.get("name"), rom.get("name"))
            content = open(path, "rb").read() if os.path.isfile(path) else None
            whole = whole and content is not None and len(content) == int(rom.get("size"))
            for key, digest in (("crc", lambda c: "%08x" % zlib.crc32(c)), ("md5", lambda c: hashlib.md5(c).hexdigest()),
                                ("sha1", lambda c: hashlib.sha1(c).hexdigest())):
                if whole and rom.get(key) is not None:
                    whole = rom.get(key).lower() == digest(content)
        if whole:
            complete.add(game.get("name"))
    return complete


def games_of(dat):
    """{name: the game as a reader sees it}: its attributes, and each element's tag, attributes and text."""
    return {game.get("name"): (sorted(game.attrib.items()),
                               [(child.tag, sorted(child.attrib.items()), child.text) for child in game])
            for game in tree.parse(dat).getroot().iter("game")}


def header_of(dat):
    return [(child.tag, child.text) for child in tree.parse(dat).getroot().find("header")]


def sheet(name):
    return ('FILE "%s.bin" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n' % name).encode()


def check_collection(trackmend, toc):
    lba33, lba4 = (next(e for e in toc if e["title"] == title)["lba"] for title in ("Bomberman '94 Taikenban (J)",
                                                                                   "A. III (J)"))
    random.seed(44)
    with tempfile.TemporaryDirectory() as folder:
        root = os.path.join(folder, "collection")
        good, partial, bad, short = (os.path.join(root, name) for name in ("Bomberman", "A III", "Bikini", "Deden"))
        for path in (good, partial, bad, short):
            os.makedirs(path)
        audio33, iso33 = random.randbytes(7077168), random.randbytes(636928)
        write_track(os.path.join(good, "Track-01.wav"), True, 7077212, audio33)
        write_track(os.path.join(good, "Track-02.iso"), False, len(iso33), iso33)
        sectors33 = b"".join(mode1_sector(lba33[1] + n, iso33[n * 2048:(n + 1) * 2048]) for n in range(311))
        waves4 = write_random_set(partial, ROW4_SIZES, [1, 0, 1, 1, 1, 1], row4_iso())
        write_track(os.path.join(bad, "Track-01.iso"), False, 9205760, random.randbytes(9205760))
        # An audio track 10 sectors short: the set is Deden no Den's, and
        # needs a repair.
        write_track(os.path.join(short, "Track-01.wav"), True, 7914524 - 23520)
        write_track(os.path.join(short, "Track-02.iso"), False, 866304)
        bomberman = "Bomberman '94 Taikenban (Japan)"
        games = [
            (bomberman, [("%s (Track 1).bin" % bomberman, audio33),
                         ("%s (Track 2).bin" % bomberman, redump_file(iso33, lba33[1], 225, "mode1", sectors33)),
                         ("%s.cue" % bomberman, sheet(bomberman))]),
            (bomberman + " (Rev 1)", [("%s (Rev 1).bin" % bomberman, random.randbytes(4704)),
                                      ("%s (Rev 1).cue" % bomberman, sheet(bomberman + " (Rev 1)"))]),
            (ROW4_NAME, [("%s (Track %d).bin" % (ROW4_NAME, k + 1),
                          row4_data_file(lba4[1]) if k == 1 else waves4[k][:2352]) for k in range(6)] +
             [("%s.cue" % ROW4_NAME, sheet(ROW4_NAME))]),
            ("Bikini Girls (USA)", [("Bikini Girls (USA) (Unl).bin", random.randbytes(10572240)),
                                    ("Bikini Girls (USA) (Unl).cue", sheet("Bikini Girls (USA) (Unl)"))]),
            ("Tengai Makyou - Deden no Den (Japan)",
             [("Tengai Makyou - Deden no Den (Japan) (Track %d).bin" % k, random.randbytes(2352 * k)) for k in (1, 2)] +
             [("Tengai Makyou - Deden no Den (Japan).cue", sheet("Tengai Makyou - Deden no Den (Japan)"))]),
            ("Nothing & Nobody (Japan)", [("Nothing & Nobody (Japan).bin", random.randbytes(2352)),
                                          ("Nothing & Nobody (Japan).cue", sheet("Nothing & Nobody (Japan)"))]),
        ]
        dat = os.path.join(folder, "small.dat")
        with open(dat, "w", encoding="utf-8") as out:
            out.write(logiqx_dat(games))
        fixdat = os.path.join(folder, "fix.dat")
        result = run(trackmend, "verify", "--library", root, "--dat", dat, "--missing", "--fixdat", fixdat)
        wanted = [ROW4_NAME, "Bikini Girls (USA)", "Tengai Makyou - Deden no Den (Japan)"]
        states = {ROW4_NAME: "partial", "Bikini Girls (USA)": "bad", "Tengai Makyou - Deden no Den (Japan)": "needs-repair",
                  bomberman + " (Rev 1)": "missing", "Nothing & Nobody (Japan)": "missing"}
        listed = [name for name, _ in games if name in states]
        ending = ("4 set(s): 1 bad 1 good 1 needs-repair 1 partial\n"
                  "6 disc(s) of the DAT: 1 good, 1 partial, 1 bad, 0 lossy, 1 not yet at their sizes, 2 missing\n"
                  "missing\t%s (Rev 1)\nmissing\tNothing & Nobody (Japan)\n" % bomberman +
                  "".join("fixdat\t%s\t%s\n" % (states[name], name) for name in listed) +
                  "5 disc(s) written to the fixdat '%s'\n" % fixdat)
        if result.returncode != 1 or not result.stdout.endswith(ending) or result.stderr != "" or \
                "partial\tA. III (J)\t%s/\tno redump data for tracks 01, 03, 04, 05, 06; 1 of 6 tracks match " \
                "redump\n" % partial not in result.stdout:
            problem("the collection report: exit %d, %r %r" % (result.returncode, result.stdout, result.stderr))
        # Each game whole as the DAT gives it, the header too; the good one
        # left out.
        try:
            source, fixed = games_of(dat), games_of(fixdat)
            if fixed != {name: source[name] for name in listed} or list(fixed) != listed:
                problem("the fix DAT's games: %r" % (list(fixed),))
            if header_of(fixdat) != HEADER:
                problem("the fix DAT's header: %r" % header_of(fixdat))
        except (OSError, tree.ParseError) as error:
            problem("the fix DAT cannot be read: %s" % error)
            return
        # A ROM manager's count over a folder of files: the good and the
        # partial disc's files whole, the bad disc's with a byte off, and the
        # others' without their sheets.
        files = os.path.join(folder, "files")
        for name, roms in games:
            if name == bomberman + " (Rev 1)":
                continue
            os.makedirs(os.path.join(files, name))
            for rom, content in roms:
                if rom.endswith(".cue") and name in (wanted[2], "Nothing & Nobody (Japan)"):
                    continue
                if name == "Bikini Girls (USA)" and rom.endswith(".bin"):
                    content = content[:100] + bytes([content[100] ^ 1]) + content[101:]
                with open(os.path.join(files, name, rom), "wb") as out:
                    out.write(content)
        under_source, under_fix = complete_games(dat, files), complete_games(fixdat, files)
        if under_source != {bomberman, ROW4_NAME} or under_fix != under_source & set(listed):
            problem("complete under the source DAT %r, under the fix DAT %r" % (under_source, under_fix))

        result = run(trackmend, "verify", "--library", root, "--dat", dat, "--missing", "--fixdat", fixdat, "--json")
        document = json.loads(result.stdout) if result.stdout else {}
        expected = {"discs": 6, "untold": 0, "good": [bomberman], "partial": [ROW4_NAME], "lossy": [],
                    "bad": ["Bikini Girls (USA)"], "needs-repair": ["Tengai Makyou - Deden no Den (Japan)"],
                    "missing": [bomberman + " (Rev 1)", "Nothing & Nobody (Japan)"],
                    "fixdat": {"file": fixdat, "written": True, "replaced": [],
                               "discs": [{"name": name, "state": states[name]} for name in listed]}}
        if result.returncode != 1 or document.get("collection") != expected:
            problem("the collection in JSON: exit %d, %r" % (result.returncode, document.get("collection")))

        result = run(trackmend, "verify", "--library", root, "--dat", dat, "--fixdat", fixdat, "--only-missing")
        only = list(games_of(fixdat)) if os.path.exists(fixdat) else []
        if result.returncode != 1 or only != [bomberman + " (Rev 1)", "Nothing & Nobody (Japan)"]:
            problem("--only-missing: exit %d, %r" % (result.returncode, only))
        # The fix DAT read back as a DAT: its two discs, missing still.
        result = run(trackmend, "verify", "--library", root, "--dat", fixdat)
        if not result.stdout.endswith("2 disc(s) of the DAT: 0 good, 0 partial, 0 bad, 0 lossy, 0 not yet at their "
                                      "sizes, 2 missing\n"):
            problem("the fix DAT read back: %r %r" % (result.stdout, result.stderr))

        # Never the DAT read, a link or a pipe: said before a set is read.
        link, pipe = os.path.join(folder, "link.dat"), os.path.join(folder, "pipe.dat")
        os.symlink(fixdat, link)
        os.mkfifo(pipe)
        before = open(dat, "rb").read()
        for what, path, said in (("the DAT itself", dat, "is the DAT it would be made from: name another file"),
                                 ("a link", link, "is a link: name a file of its own (what a link leads to is never "
                                  "replaced)"),
                                 ("a named pipe", pipe, "is a named pipe: name a regular file")):
            result = run(trackmend, "verify", "--library", root, "--dat", dat, "--fixdat", path)
            if result.returncode != 2 or result.stdout != "" or \
                    result.stderr != "trackmend verify: the fixdat '%s' %s\n" % (path, said):
                problem("a fixdat that is %s: exit %d, %r %r" % (what, result.returncode, result.stdout,
                                                                 result.stderr))
        if open(dat, "rb").read() != before or not os.path.islink(link) or not os.path.exists(pipe):
            problem("a refused fixdat's place was changed")
        result = run(trackmend, "verify", "26", bad, "--fixdat", fixdat)
        if result.returncode != 2 or "trackmend verify: --fixdat goes with --library" not in result.stderr:
            problem("--fixdat without --library: exit %d, %r" % (result.returncode, result.stderr))


def check_hostile_names(trackmend):
    """Names with control characters: one line a disc with the characters as
    escapes, and a fix DAT xmllint parses, each such character replaced by
    U+FFFD and said."""
    names = ["Bell&#7; (Japan)", "Line&#10;Two (Japan)", "Esc&#27;[31m &amp; Co (Japan)"]
    with tempfile.TemporaryDirectory() as folder:
        root = os.path.join(folder, "empty")
        os.mkdir(root)
        dat, fixdat = os.path.join(folder, "hostile.dat"), os.path.join(folder, "fix.dat")
        with open(dat, "w", encoding="ascii") as out:
            out.write(logiqx_dat([(name, [(name + ".bin", b"\0" * 2352)]) for name in names], raw_names=True))
        result = subprocess.run([trackmend, "verify", "--library", root, "--dat", dat, "--missing", "--fixdat",
                                 fixdat], capture_output=True)
        lines = result.stdout.decode("utf-8", "replace").splitlines()
        if result.returncode != 0 or lines[2:5] != ["missing\tBell\\x07 (Japan)", "missing\tLine\\nTwo (Japan)",
                                                    "missing\tEsc\\x1B[31m & Co (Japan)"] or \
                any(byte < 0x20 and byte not in b"\t\n" for byte in result.stdout):
            problem("hostile names on their lines: exit %d, %r" % (result.returncode, result.stdout))
        said = result.stderr.decode("utf-8", "replace")
        for name in ("Bell\\x07 (Japan)", "Esc\\x1B[31m & Co (Japan)", "Bell\\x07 (Japan).bin"):
            if "trackmend verify: '%s' holds characters XML cannot hold: the fixdat has U+FFFD in their place\n" \
                    % name not in said:
                problem("a replaced name not said: %s in %r" % (name, said))
        linted = subprocess.run(["xmllint", "--noout", fixdat], capture_output=True, text=True)
        if linted.returncode != 0:
            problem("xmllint reads no fix DAT of hostile names: %s" % linted.stderr)
            return
        read = list(games_of(fixdat))
        if read != ["Bell\ufffd (Japan)", "Line\nTwo (Japan)", "Esc\ufffd[31m & Co (Japan)"]:
            problem("the hostile names in the fix DAT: %r" % read)


def main():
    trackmend, toc_path = sys.argv[1:3]
    toc = json.load(open(toc_path, encoding="utf-8"))
    check_collection(trackmend, toc)
    check_hostile_names(trackmend)
    if not problems:
        print("fixdat: each game whole, the same discs complete under both DATs, hostile names kept in bounds")
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
