#!/usr/bin/env python3
"""Runs side by side, as real processes, and files other programs hold.

Usage: check_runs_side_by_side.py TRACKMEND

A library of sets at their sizes (random bytes, so that reading them takes
time), one that needs a repair and one that fits no title. What one run of
check --library and of export --library gives alone is the reference:

- two check --library runs at once, three times over, each print the lines
  and exit code one run gives;
- two exports of the library into two folders at once each print one run's
  lines and write one run's files (and a record of the same files, sizes and
  CRC-32s); two into one folder write one run's files, one run exporting
  every set and the other finding each exported already, and a third run
  after them exports nothing;
- an export into a folder another export is writing into says so and waits:
  the first is held still (SIGSTOP) once it holds the folder, the second says
  "Waiting: ...", and goes on once the first has ended;
- a track file another program holds by the system's own lock (fcntl.flock,
  as a program that reads or writes it holds it): held to be read, every run
  gives what it gives alone; held alone, its set is busy ("another program
  holds 'NAME'"), never unfit or bad, in check, check --library and export
  --library, and a repair leaves the file it cannot open as it was;
- an export into the folder of a set it repairs first does not wait for its
  own lock of that folder.
"""

import fcntl
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from track_files import write_track  # noqa: E402

ROW4 = [7914524, 3645440, 9325724, 5656604, 5917676, 3151724]  # A. III (J): A D A A A A
ROW33 = [7077212, 636928]  # Bomberman '94 Taikenban (J): A D
problems = []


def problem(text):
    problems.append(text)
    print(text)


def make_library(root):
    random.seed(42)
    sets = {"a": [(k != 1, size) for k, size in enumerate(ROW4)], "b": [(True, ROW33[0]), (False, ROW33[1])]}
    for name, tracks in sets.items():
        os.makedirs(os.path.join(root, name))
        for k, (audio, size) in enumerate(tracks):
            path = os.path.join(root, name, "Track-%02d.%s" % (k + 1, "wav" if audio else "iso"))
            write_track(path, audio, size, random.randbytes(size - (44 if audio else 0)))
    os.makedirs(os.path.join(root, "c"))
    write_track(os.path.join(root, "c", "Bikini.iso"), False, 9205760, random.randbytes(9205760))
    short = os.path.join(root, "short")
    os.makedirs(short)
    write_track(os.path.join(short, "Track-01.wav"), True, ROW33[0] - 2352 * 10)
    write_track(os.path.join(short, "Track-02.iso"), False, ROW33[1])
    os.makedirs(os.path.join(root, "other"))
    write_track(os.path.join(root, "other", "Bikini.iso"), False, 9205760 - 2048)


def start(trackmend, *arguments):
    return subprocess.Popen([trackmend, *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def together(trackmend, *runs):
    """Each run's (exit code, stdout, stderr), the runs started at once."""
    processes = [start(trackmend, *arguments) for arguments in runs]
    return [(p.returncode, out, err) for p in processes for out, err in [p.communicate()]]


def alone(trackmend, *arguments):
    result = subprocess.run([trackmend, *arguments], capture_output=True, text=True)
    return result.returncode, result.stdout, result.stderr


def export_lines(result, out):
    """An export's exit code and lines, the folder written into said as OUT."""
    return result[0], result[1].replace(out, "OUT")


def files_under(folder):
    """Every file's bytes, the record's and its copy's lines without their times."""
    found = {}
    for place, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(place, name)
            data = open(path, "rb").read()
            if name.startswith("trackmend-exports"):
                data = b"".join(b"\t".join(line.split(b"\t")[:4] + line.split(b"\t")[5:]) + b"\n"
                                for line in data.splitlines())
            found[os.path.relpath(path, folder)] = data
    return found


def holds(folder):
    """Whether some process holds the lock a run takes on folder."""
    descriptor = os.open(folder, os.O_RDONLY)
    try:
        fcntl.flock(descriptor, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return False
    except BlockingIOError:
        return True
    finally:
        os.close(descriptor)


def held(path, lock):
    """The file held as another program holds it, for a with-block."""
    handle = open(path, "rb")
    fcntl.flock(handle, lock)
    return handle


def check_checks(trackmend, root):
    reference = alone(trackmend, "check", "--library", root)
    if reference[0] != 1 or "exact\tA. III (J)\t%s/a/\tevery size right\n" % root not in reference[1]:
        problem("check --library alone: %r" % (reference,))
    for round_ in range(3):
        for k, result in enumerate(together(trackmend, ("check", "--library", root), ("check", "--library", root))):
            if result[:2] != reference[:2]:
                problem("check --library side by side, round %d, run %d: %r" % (round_, k, result))
    # Held to be read: shared. Held alone: its set is busy, the rest as alone.
    with held(os.path.join(root, "a", "Track-01.wav"), fcntl.LOCK_SH), \
            held(os.path.join(root, "b", "Track-02.iso"), fcntl.LOCK_SH):
        if alone(trackmend, "check", "--library", root)[:2] != reference[:2]:
            problem("check --library while another program reads two tracks")
    with held(os.path.join(root, "a", "Track-03.wav"), fcntl.LOCK_EX):
        library = alone(trackmend, "check", "--library", root)
        single = alone(trackmend, "check", os.path.join(root, "a"))
        document = alone(trackmend, "check", "--json", os.path.join(root, "a"))
    busy = reference[1].replace("exact\tA. III (J)\t%s/a/\tevery size right\n" % root,
                                "busy\tA. III (J)\t%s/a/\tanother program holds 'Track-03.wav'\n" % root)
    busy = busy.replace(" 3 exact ", " 1 busy 2 exact ")
    if library[:2] != (1, busy):
        problem("check --library while another program holds a track alone: %r" % (library,))
    if single[0] != 1 or not single[1].endswith(
            "Total Size Errors Detected:\t1\n\n1 track file(s) are held by another program: scan the folder again "
            "once it has let them go.\n") or \
            "File:\t\tTrack-03.wav\nCurrent Size:\t9,325,724 bytes\nVerified Size:\t9,325,724 bytes\nSize Error:\t" \
            "Another program holds it, so what it holds is not known yet.\n" not in single[1]:
        problem("check while another program holds a track alone: %r" % (single,))
    if document[0] != 1 or '"status": "busy"' not in document[1] or \
            '"detail": "another program holds \'Track-03.wav\'"' not in document[1]:
        problem("check --json while another program holds a track alone: %r" % (document,))


def check_repair(trackmend, work, root):
    """A repair that cannot open the file it changes, which another program
    reads: the set is busy, the file as it was; let go, the repair ends."""
    short = os.path.join(work, "short")
    shutil.copytree(os.path.join(root, "short"), short)
    wave = os.path.join(short, "Track-01.wav")
    before = open(wave, "rb").read()
    with held(wave, fcntl.LOCK_SH):
        busy = alone(trackmend, "repair", "--library", short)
    if busy[:2] != (1, "busy\tBomberman '94 Taikenban (J)\t%s/\tanother program holds 'Track-01.wav'\n1 set(s): "
                       "1 busy\n" % short) or open(wave, "rb").read() != before:
        problem("a repair of a file another program reads: %r" % (busy,))
    repaired = alone(trackmend, "repair", short)
    if repaired[0] != 0 or os.path.getsize(wave) != ROW33[0]:
        problem("the repair once let go: %r" % (repaired,))
    # An export into a set's own folder that repairs the set first repairs
    # it under the lock the export holds of the folder, never waiting for
    # itself.
    own = os.path.join(work, "own")
    shutil.copytree(os.path.join(root, "short"), own)
    try:
        result = subprocess.run([trackmend, "export", "--library", own, "--out", own, "--repair"],
                                capture_output=True, text=True, timeout=30)
        if result.returncode != 0 or not result.stdout.startswith("exported\t") or \
                os.path.getsize(os.path.join(own, "Track-01.wav")) != ROW33[0]:
            problem("an export into the folder of the set it repairs: %r" % (result,))
    except subprocess.TimeoutExpired:
        problem("an export into the folder of the set it repairs waited for itself")


def check_exports(trackmend, work, root):
    out0 = os.path.join(work, "out0")
    reference = export_lines(alone(trackmend, "export", "--library", root, "--out", out0), out0)
    files = files_under(out0)
    if reference[0] != 1 or reference[1].count("\nexported\t") + reference[1].startswith("exported\t") != 3:
        problem("export --library alone: %r" % (reference,))

    # Into two folders at once: each a run's own.
    outs = [os.path.join(work, name) for name in ("outA", "outB")]
    for out, result in zip(outs, together(trackmend, *[("export", "--library", root, "--out", out) for out in outs])):
        if export_lines(result, out) != reference:
            problem("export --library into two folders at once, into %s: %r" % (out, result))
        found = files_under(out)
        if found != files:
            problem("export --library into two folders at once: %s holds other files: %s" %
                    (out, sorted(name for name in set(found) | set(files) if found.get(name) != files.get(name))))

    # Into one folder at once: one exports, the other finds it done.
    out = os.path.join(work, "outC")
    results = [export_lines(result, out)
               for result in together(trackmend, *[("export", "--library", root, "--out", out)] * 2)]
    before = reference[1].replace("exported\t", "already-exported\t")
    before = "\n".join(line if not line.startswith("already-exported") else
                       line.split("\tto ")[0] + "\tits files in OUT/ are as they were written"
                       for line in before.split("\n")).replace(" 3 exported ", " 3 already-exported ")
    if sorted(results) != sorted([reference, (1, before)]):
        problem("export --library twice into one folder at once: %r" % (results,))
    if files_under(out) != files:
        problem("export --library twice into one folder at once wrote other files")
    if export_lines(alone(trackmend, "export", "--library", root, "--out", out), out) != (1, before):
        problem("a third export after two at once")

    # A second run into a folder the first holds waits for it.
    for attempt in range(3):
        out = os.path.join(work, "outD%d" % attempt)
        os.makedirs(out)
        first = start(trackmend, "export", "--library", root, "--out", out)
        deadline = time.monotonic() + 10
        while not holds(out) and first.poll() is None and time.monotonic() < deadline:
            time.sleep(0.001)
        if first.poll() is not None:
            first.communicate()
            continue
        first.send_signal(signal.SIGSTOP)
        second = start(trackmend, "export", "--library", root, "--out", out)
        waiting = "Waiting:\tAnother run is writing into '%s/'; this one goes on when it has ended.\n" % out
        said = ""
        while waiting not in said and select.select([second.stderr], [], [], 10)[0]:
            line = second.stderr.readline()
            if not line:
                break
            said += line
        first.send_signal(signal.SIGCONT)
        ended = [(p.returncode, o, e) for p in (first, second) for o, e in [p.communicate()]]
        if waiting not in said or export_lines(ended[0], out) != reference or \
                export_lines((ended[1][0], ended[1][1]), out) != (1, before):
            problem("an export into a folder another holds: %r %r" % (said, ended))
        break
    else:
        problem("the first export ended before it could be seen holding its folder")

    # A track file held: to be read, nothing changes; alone, its set is busy.
    with held(os.path.join(root, "c", "Bikini.iso"), fcntl.LOCK_SH):
        out = os.path.join(work, "outE")
        if export_lines(alone(trackmend, "export", "--library", root, "--out", out), out) != reference:
            problem("export --library while another program reads a track")
    with held(os.path.join(root, "c", "Bikini.iso"), fcntl.LOCK_EX):
        out = os.path.join(work, "outF")
        result = export_lines(alone(trackmend, "export", "--library", root, "--out", out), out)
    lines = reference[1].split("\n")
    lines = [("busy\tBikini Girls (U)\t%s/c/\tanother program holds 'Bikini.iso'" % root)
             if line.startswith("exported\tBikini Girls (U)\t") else line for line in lines]
    busy = "\n".join(lines).replace(" 3 exported ", " 1 busy 2 exported ")
    if result != (1, busy):
        problem("export --library while another program holds a track alone: %r, not %r" % (result, busy))


def main():
    trackmend = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        root = os.path.join(work, "library")
        make_library(root)
        check_checks(trackmend, root)
        check_repair(trackmend, work, root)
        check_exports(trackmend, work, root)
    if not problems:
        print("runs side by side: two checks and two exports as one, exports into one folder in turn, held files "
              "busy")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
