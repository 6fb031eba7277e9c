#!/usr/bin/env python3
"""export --library: a collection of sets in every state, exported for two
devices, again after a change, and after kills at random moments.

Usage: check_collection.py TRACKMEND

The library holds a set at its sizes, a second set of the same title (its
export would take the first's name), a set that needs a repair, one whose
audio is a FLAC file still to decode, one that fits no title, one that fits
two editions alike, and one deeper than a path reaches. Each run's
lines and exit code are compared with what the record at the folder's top
leaves to do: exported, already-exported, name-taken, needs-repair,
needs-decoding, unfit, changed (a file of an export changed since, at its
size too), set-changed
(the set's own files written since), exists (files of its name no record
knows); the record's sizes and CRC-32s are read again with Python's zlib. With --repair the two sets that need it are repaired and
exported. A second device's export goes into another folder. Then runs are
killed at random moments and run again: the last one ends with every file
byte for byte as a run never stopped wrote it, and no draft left behind.
"""

import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from track_files import write_track  # noqa: E402

ROW4 = [7914524, 3645440, 9325724, 5656604, 5917676, 3151724]  # A. III (J): A D A A A A
ROW361 = next(line.split("\t")[2] for line in open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                                   "catalogue", "titles.tsv"))
              if line.split("\t")[0] == "361")
problems = []


def problem(text):
    problems.append(text)
    print(text)


def run(trackmend, *arguments):
    return subprocess.run([trackmend, "export", "--library", *arguments], capture_output=True, text=True)


def lines_of(result, root):
    """{set folder's name: (status, detail)} and the summary line."""
    sets, summary = {}, ""
    for line in result.stdout.splitlines():
        fields = line.split("\t")
        if len(fields) == 4:
            sets[os.path.basename(fields[2].rstrip("/"))] = (fields[0], fields[3])
        else:
            summary = line
    return sets, summary


def files_under(folder):
    found = {}
    for place, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(place, name)
            with open(path, "rb") as source:
                found[os.path.relpath(path, folder)] = source.read()
    return found


def make_library(root):
    random.seed(7)
    for name in ("good", "same-title"):
        os.makedirs(os.path.join(root, name))
        write_track(os.path.join(root, name, "Bikini.iso"), False, 9205760, random.randbytes(4096))
    short = os.path.join(root, "short")
    os.makedirs(short)
    write_track(os.path.join(short, "Track-01.wav"), True, 7077212 - 2352 * 10)
    write_track(os.path.join(short, "Track-02.iso"), False, 636928)
    flac = os.path.join(root, "flac")
    os.makedirs(flac)
    for k, size in enumerate(ROW4):
        audio = k != 1
        write_track(os.path.join(flac, "Track-%02d.%s" % (k + 1, "wav" if audio else "iso")), audio, size,
                    random.randbytes(size - 44) if k == 2 else b"")
    subprocess.run(["flac", "--silent", "--best", "-o", os.path.join(flac, "Track-03.flac"),
                    os.path.join(flac, "Track-03.wav")], check=True)
    os.remove(os.path.join(flac, "Track-03.wav"))
    os.makedirs(os.path.join(root, "other"))
    write_track(os.path.join(root, "other", "Bikini.iso"), False, 9205760 - 2048)
    # Shape Shifter (U) with its audio tracks off by a few samples: it fits
    # two editions alike.
    ambiguous = os.path.join(root, "ambiguous")
    os.makedirs(ambiguous)
    for k, track in enumerate(ROW361.split()):
        audio, size = track[0] == "A", int(track[1:])
        delta = ((k * 7919 + 361) % 400 + 50) * 4 * (1 if k % 2 else -1) if audio else 0
        write_track(os.path.join(ambiguous, "Track-%02d.%s" % (k + 1, "wav" if audio else "iso")), audio, size + delta)
    # A set deeper than a path of 259 characters reaches.
    deep = root
    while len(deep) < 300:
        deep = os.path.join(deep, "deep")
    os.makedirs(deep)
    write_track(os.path.join(deep, "Bikini.iso"), False, 9205760)


def check_record(record, out):
    """Each file line of the record: the file's size and CRC-32 as Python's
    zlib reads them from the disk, after the heading the record starts with."""
    text = open(record, encoding="utf-8").read()
    copy = os.path.join(os.path.dirname(record), "trackmend-exports-copy.tsv")
    if not os.path.exists(copy) or open(copy, encoding="utf-8").read() != text:
        problem("the record's copy is not the record")
    heading = "# trackmend exports: set folder, device, file under the export folder, size, time, CRC-32, " \
              "set stamp\n"
    if not text.startswith(heading):
        problem("the record's heading: %r" % text[:120])
    for line in text[len(heading):].splitlines():
        fields = line.split("\t")
        if len(fields) != 7 or not fields[2]:
            problem("a record line: %r" % line)
            continue
        path = os.path.join(out, fields[2])
        data = open(path, "rb").read()
        if fields[3] != str(len(data)) or fields[5] != "%08x" % zlib.crc32(data) or len(fields[6]) != 16:
            problem("the record's line for %s: %r" % (fields[2], line))


def expect(result, root, code, wanted, what):
    sets, summary = lines_of(result, root)
    got = {name: status for name, (status, _) in sets.items()}
    if result.returncode != code or got != wanted:
        problem("%s: exit %d (expected %d), %r, %r" % (what, result.returncode, code, got, result.stderr))
    return sets, summary


def main():
    trackmend = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        root, out, out2 = (os.path.join(work, name) for name in ("root", "out", "out2"))
        make_library(root)
        states = {"good": "exported", "same-title": "name-taken", "short": "needs-repair", "flac": "needs-decoding",
                  "other": "unfit", "ambiguous": "ambiguous", "deep": "unreadable"}
        first = run(trackmend, root, "--for", "mister", "--out", out)
        sets, summary = expect(first, root, 1, states, "first run")
        # Sets exported side by side still have their lines in the walk's order.
        order = [os.path.basename(line.split("\t")[2].rstrip("/")) for line in first.stdout.splitlines()[:-1]]
        if order != sorted(states):
            problem("the lines are not in the walk's order: %r" % order)
        if sets.get("flac", ("", ""))[1] != "1 of 6 tracks compressed: a repair decodes them":
            problem("the FLAC set's line: %r" % (sets.get("flac"),))
        if sets.get("same-title", ("", ""))[1] != "the export of %s/ has its name; it is not written over" % \
                os.path.join(root, "good"):
            problem("the second set of one title: %r" % (sets.get("same-title"),))
        if summary != "7 set(s): 1 ambiguous 1 exported 1 name-taken 1 needs-decoding 1 needs-repair 1 unfit 1 unreadable":
            problem("the summary: %r" % summary)
        record = os.path.join(out, "trackmend-exports.tsv")
        bin_path = os.path.join(out, "Bikini Girls (USA) (Unl)", "Bikini Girls (USA) (Unl).bin")
        if not os.path.exists(record) or not os.path.exists(bin_path) or \
                any(name.endswith(".tsv") for name in os.listdir(os.path.dirname(bin_path))):
            problem("the record is at the folder's top only, beside the games: %s" % os.listdir(out))

        states["good"] = "already-exported"
        before = files_under(out)
        expect(run(trackmend, root, "--for", "mister", "--out", out), root, 1, states, "a run again")
        if files_under(out) != before:
            problem("a run again changed the exported files")

        # A record an earlier version wrote (sizes alone) is taken, and
        # written again with its files' times, CRC-32s and the set's stamp.
        lines = open(record, encoding="utf-8").read().splitlines()[1:]
        with open(record, "w", encoding="utf-8") as earlier:
            earlier.write("# trackmend exports: set folder, device, file under the export folder, size\n")
            earlier.writelines("\t".join(line.split("\t")[:4]) + "\n" for line in lines)
        expect(run(trackmend, root, "--for", "mister", "--out", out), root, 1, states, "an earlier record")
        check_record(record, out)

        # An exported file changed: refused, then written again with --force.
        with open(bin_path, "ab") as changed:
            changed.write(b"x")
        states["good"] = "changed"
        expect(run(trackmend, root, "--for", "mister", "--out", out), root, 1, states, "after a change")
        states["good"] = "exported"
        expect(run(trackmend, root, "--for", "mister", "--out", out, "--force"), root, 1, states, "with --force")
        if os.path.getsize(bin_path) != 10572240:
            problem("--force did not write the changed file again")
        check_record(record, out)

        # A byte changed at the file's size is a change too; a file written
        # again with its own bytes (its time alone changed) is none; a set
        # whose own file was written since, at its size, is exported again
        # only when forced.
        written = open(bin_path, "rb").read()
        with open(bin_path, "r+b") as changed:
            changed.seek(5000000)
            changed.write(bytes([written[5000000] ^ 1]))
        states["good"] = "changed"
        expect(run(trackmend, root, "--for", "mister", "--out", out), root, 1, states, "a byte changed")
        with open(bin_path, "wb") as again:
            again.write(written)
        os.utime(bin_path, (time.time() + 5, time.time() + 5))
        states["good"] = "already-exported"
        expect(run(trackmend, root, "--for", "mister", "--out", out), root, 1, states, "the same bytes again")
        check_record(record, out)
        source = os.path.join(root, "good", "Bikini.iso")
        with open(source, "r+b") as dump:
            dump.seek(100000)
            dump.write(b"another dump of the same size")
        states["good"] = "set-changed"
        sets, _ = expect(run(trackmend, root, "--for", "mister", "--out", out), root, 1, states, "the set changed")
        if sets.get("good", ("", ""))[1] != "its files changed since it was exported into %s/; --force exports it " \
                                            "again" % out:
            problem("the changed set's line: %r" % (sets.get("good"),))
        states["good"] = "exported"
        expect(run(trackmend, root, "--for", "mister", "--out", out, "--force"), root, 1, states, "set, --force")
        if open(bin_path, "rb").read() == written:
            problem("--force did not export the changed set again")

        # --repair: the set that needs it and the FLAC set are repaired, then exported.
        states.update({"good": "already-exported", "short": "exported", "flac": "exported"})
        expect(run(trackmend, root, "--for", "mister", "--out", out, "--repair"), root, 1, states, "with --repair")
        cue = os.path.join(out, "A.III. - A Ressha de Ikou III (Japan)", "A.III. - A Ressha de Ikou III (Japan).cue")
        if not os.path.exists(cue):
            problem("the repaired FLAC set was not exported: %s" % os.listdir(out))

        # Another device, into another folder; files there that no record knows.
        os.makedirs(os.path.join(out2))
        with open(os.path.join(out2, "Bikini Girls (USA) (Unl).cue"), "w") as foreign:
            foreign.write("a sheet of someone else's\n")
        exported = {"good": "exists", "same-title": "exists", "short": "exported", "flac": "exported",
                    "other": "unfit", "ambiguous": "ambiguous", "deep": "unreadable"}
        expect(run(trackmend, root, "--for", "redump", "--out", out2), root, 1, exported, "the redump layout")
        if open(os.path.join(out2, "Bikini Girls (USA) (Unl).cue")).read() != "a sheet of someone else's\n":
            problem("a file no record knows was replaced without --force")

        # Kills at random moments; each run then goes on from where the last
        # one stopped, and the last ends as a run never stopped.
        out3 = os.path.join(work, "out3")
        random.seed(11)
        for attempt in range(8):
            process = subprocess.Popen([trackmend, "export", "--library", root, "--for", "mister", "--out", out3],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(random.uniform(0.0, 0.4))
            process.send_signal(signal.SIGKILL)
            process.wait()
        final = run(trackmend, root, "--for", "mister", "--out", out3)
        sets, _ = lines_of(final, root)
        done = {name: status for name, (status, _) in sets.items()}
        if any(status not in ("exported", "already-exported") for name, status in done.items()
               if name not in ("same-title", "other", "ambiguous", "deep")) or final.returncode != 1:
            problem("after kills: exit %d, %r" % (final.returncode, done))
        mine, reference = files_under(out3), files_under(out)
        for name in ("trackmend-exports.tsv", "trackmend-exports-copy.tsv"):
            mine.pop(name, None)
            reference.pop(name, None)
        if mine != reference:
            problem("after kills the files differ: %s" % sorted(set(mine) ^ set(reference)) or "contents")
        if any(".partial" in name for name in files_under(out3)):
            problem("a draft was left behind")
        shutil.rmtree(out3)
    if not problems:
        print("export --library: every state of a set, two devices, a change, --repair and kills")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
