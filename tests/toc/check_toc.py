#!/usr/bin/env python3
"""Every title's sheet, loaded by Mednafen's CD loader, gives its disc's TOC.

Usage: check_toc.py TRACKMEND TITLES_TSV TOC_JSON [MEDNAFEN]

For each of the 501 rows: a sparse set of the title's exact track files, the
sheet that `trackmend repair` writes for it, and the TOC that Mednafen prints
when it loads the sheet, compared with the TOC database's track start
addresses and lead-out. A TOC entry belongs to the rows whose track sizes its
addresses give (rows of editions with one TOC share it).
"""

import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from track_files import write_track  # noqa: E402

TRACK = re.compile(r"Track\s+(\d+), MSF: [0-9:]+, LBA:\s+(\d+)")
LEADOUT = re.compile(r"Leadout:\s+(\d+)")


def sizes_of(entry):
    """The track sizes a TOC entry's addresses give (the catalogue's rule)."""
    lba = entry["lba"] + [entry["leadout"]]
    audio = entry["audio"]
    sizes = []
    for k in range(len(audio)):
        gap = 0
        if k + 1 < len(audio):
            if audio[k] and not audio[k + 1]:
                gap = 225
            elif not audio[k] and audio[k + 1]:
                gap = 150
        sectors = lba[k + 1] - lba[k] - gap
        sizes.append(("A", 44 + 2352 * sectors) if audio[k] else ("D", 2048 * sectors))
    return " ".join("%s%d" % size for size in sizes)


def read_rows(path):
    rows = []
    with open(path, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            number, title, tracks = line.rstrip("\n").split("\t")
            rows.append((int(number), title, tracks))
    return rows


def write_set(folder, tracks):
    for k, token in enumerate(tracks.split(" ")):
        audio, size = token[0] == "A", int(token[1:])
        write_track(os.path.join(folder, "Track-%02d.%s" % (k + 1, "wav" if audio else "iso")), audio, size)


def mednafen_toc(mednafen, sheet, home):
    environment = dict(os.environ, HOME=home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    run = subprocess.run([mednafen, "-force_module", "pce", sheet], env=environment, capture_output=True,
                         text=True, errors="replace", timeout=60)
    text = run.stdout + run.stderr
    starts = [int(lba) for _, lba in TRACK.findall(text)]
    leadout = LEADOUT.search(text)
    return starts, int(leadout.group(1)) if leadout else None


def main():
    if len(sys.argv) not in (4, 5):
        sys.stderr.write(__doc__)
        return 2
    trackmend, titles, toc_path = sys.argv[1:4]
    mednafen = sys.argv[4] if len(sys.argv) == 5 else shutil.which("mednafen") or "/usr/games/mednafen"
    toc = {}
    for entry in json.load(open(toc_path, encoding="utf-8")):
        toc.setdefault(sizes_of(entry), entry)
    work = tempfile.mkdtemp(prefix="trackmend-toc-")

    def check(row, title, tracks):
        """None when the row's sheet gives its TOC, else what went wrong."""
        entry = toc.get(tracks)
        if entry is None:
            return "row %d (%s): no TOC entry gives its sizes" % (row, title)
        folder = os.path.join(work, str(row))
        os.mkdir(folder)
        try:
            write_set(folder, tracks)
            repaired = subprocess.run([trackmend, "repair", str(row), folder], capture_output=True)
            sheets = [name for name in os.listdir(folder) if name.endswith(".cue")]
            if repaired.returncode != 0 or len(sheets) != 1:
                return "row %d (%s): trackmend repair exited %d" % (row, title, repaired.returncode)
            starts, leadout = mednafen_toc(mednafen, os.path.join(folder, sheets[0]), folder)
            if starts != entry["lba"] or leadout != entry["leadout"]:
                return "row %d (%s): Mednafen read %s, lead-out %s; the TOC has %s, lead-out %d" % (
                    row, title, starts, leadout, entry["lba"], entry["leadout"])
            return None
        finally:
            shutil.rmtree(folder)

    rows = read_rows(titles)
    try:
        # The work is two processes a row: one row a core.
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            problems = [problem for problem in pool.map(lambda row: check(*row), rows) if problem]
    finally:
        shutil.rmtree(work)
    for problem in problems:
        print(problem)
    print("%d passed, %d failed" % (len(rows) - len(problems), len(problems)))
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
