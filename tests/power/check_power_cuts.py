#!/usr/bin/env python3
"""Real losses of power, as the cards devices read suffer them.

A small machine of Debian's own kernel (its package unpacked, busybox, and
trackmend with a preloaded shim of this folder's) runs under qemu with its
disks slowed, so that writes are in flight; the shim stops trackmend at a
chosen fsync, syncfs or rename and tells the host over the serial port,
which then kills qemu: the power is cut. The next boot checks what the last
cut left and makes the next. Each image is then checked with its own fsck,
the next run's result is compared with a clean run's on this machine, no file
stands under a final name without its bytes, the user's track is kept, the
export record is read, and mtools (a reader of FAT by FAT's own rules, which
end a folder at its first free entry) sees on the FAT image what Linux sees.

    check_power_cuts.py TRACKMEND SHIM KERNEL_ROOT

KERNEL_ROOT is the linux-image package unpacked (scripts/install-deps.sh
test does it). Prints one line a check and exits 1 when any failed."""

import hashlib
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from track_files import write_track  # noqa: E402

problems = []

# The targets, in the order of their disks: a card's file systems, and the
# three on which a cut right before the first flush shows what a rename
# before it leaves.
CARDS = ("vfat", "exfat", "ext4")
JOURNALED = ("xfs", "btrfs", "ext4nada")
# The checksum the journaled systems need first: libcrc32c asks for it as it
# loads.
MODULES = ("crc32c_generic", "virtio_pci", "virtio_blk", "vfat", "nls_cp437", "nls_ascii", "nls_utf8", "exfat",
           "ext4", "xfs", "btrfs")
# Small titles of the table (row: track tokens), random bytes in each file.
LIBRARY = {"a": 158, "b": 443, "c": 33, "d": 77}
WRITE_BYTES_PER_SECOND = 4 * 1024 * 1024
BOOT_SECONDS = 240


def problem(text):
    problems.append(text)
    print("FAIL: " + text)


def titles():
    rows = {}
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "catalogue", "titles.tsv")
    for line in open(root, encoding="cp1252"):
        if line.startswith("#") or not line.strip():
            continue
        fields = line.rstrip("\n").split("\t")
        rows[int(fields[0])] = fields[2].split()
    return rows


def make_set(folder, tracks, rng):
    os.makedirs(folder)
    for k, token in enumerate(tracks):
        audio, size = token[0] == "A", int(token[1:])
        name = "Track-%02d.%s" % (k + 1, "wav" if audio else "iso")
        write_track(os.path.join(folder, name), audio, size, rng.randbytes(size - (44 if audio else 0)))


def make_listed_wave(path, size, rng):
    """A WAV file of CD audio at its track's size whose audio stands behind a
    LIST chunk: the repair writes it again and renames it over this one."""
    info = b"INFOISFT" + struct.pack("<I", 10) + b"trackmend\0"
    listed = b"LIST" + struct.pack("<I", len(info)) + info
    audio = size - 44 - len(listed)
    audio -= audio % 4
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", size - 8) + b"WAVE" + b"fmt " +
                  struct.pack("<IHHIIHH", 16, 1, 2, 44100, 176400, 4, 16) + listed + b"data" +
                  struct.pack("<I", audio))
        out.write(rng.randbytes(audio))
        out.truncate(size)


def module_files(kernel_root):
    """The modules named, with every module they depend on, each before the
    ones that need it, as paths under the kernel's tree."""
    found = {}
    for place, _, names in os.walk(os.path.join(kernel_root, "lib", "modules")):
        for name in names:
            if name.endswith(".ko"):
                found[name[:-3].replace("-", "_")] = os.path.join(place, name)
    order = []

    def add(name):
        key = name.replace("-", "_")
        if key not in found or found[key] in order:
            return
        data = open(found[key], "rb").read()
        match = re.search(rb"depends=([^\0]*)\0", data)
        for needed in (match.group(1).decode().split(",") if match and match.group(1) else []):
            add(needed)
        soft = re.search(rb"softdep=pre: ([^\0]*)\0", data)
        for needed in (soft.group(1).decode().split() if soft else []):
            add(needed)
        if found[key] not in order:
            order.append(found[key])

    for name in MODULES:
        add(name)
    return order


def cpio(entries):
    """A newc archive of (path, mode, bytes) entries, as the kernel unpacks
    an initramfs."""
    out = bytearray()

    def entry(name, mode, data):
        name = name.encode() + b"\0"
        out.extend(b"070701" + b"".join(b"%08X" % v for v in (
            len(out) & 0xFFFFFF, mode, 0, 0, 1, 0, len(data), 0, 0, 0, 0, len(name), 0)))
        out.extend(name)
        out.extend(b"\0" * (-len(out) % 4))
        out.extend(data)
        out.extend(b"\0" * (-len(out) % 4))

    for name, mode, data in entries:
        entry(name, mode, data)
    entry("TRAILER!!!", 0, b"")
    out.extend(b"\0" * (-len(out) % 512))
    return bytes(out)


INIT = r"""#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
for module in $(cat /modules.order); do insmod /modules/$module 2>/dev/null; done
# Written data stays in memory until flushed, as on a card between flushes.
echo 6000 > /proc/sys/vm/dirty_expire_centisecs
echo 6000 > /proc/sys/vm/dirty_writeback_centisecs
echo 50 > /proc/sys/vm/dirty_background_ratio
echo 80 > /proc/sys/vm/dirty_ratio
exec > /dev/ttyS1 2>&1
echo TM-BOOTED
. /job.sh
echo TM-DONE
sync
poweroff -f
"""

# What every boot's job starts with: the disks mounted, the library's sets
# bound into /lib as the job asks, and helpers that say what is there.
JOB_HEAD = r"""
mkdir -p /tmp /src /t/vfat /t/exfat /t/ext4 /t/xfs /t/btrfs /t/ext4nada /lib /ref
mount -o ro -t ext4 /dev/vdg /src
mount -t vfat /dev/vda /t/vfat
mount -t exfat /dev/vdb /t/exfat
mount -t ext4 /dev/vdc /t/ext4
mount -t xfs /dev/vdd /t/xfs
mount -t btrfs -o commit=1 /dev/vde /t/btrfs
mount -t ext4 -o noauto_da_alloc,commit=1 /dev/vdf /t/ext4nada
for kind in vfat exfat ext4 xfs btrfs ext4nada; do
  grep -q " /t/$kind " /proc/mounts || echo "TM-UNMOUNTED $kind"
done
# The sets named bound into each target's library, /lib/TARGET.
bind() {
  for kind in vfat exfat ext4 xfs btrfs ext4nada; do
    for set in "$@"; do mkdir -p /lib/$kind/$set; mount --bind /src/lib-$kind/$set /lib/$kind/$set; done
  done
}
# Every file under a folder: its size, MD5 and path, as Linux reads it.
files() {
  (cd "$2" 2>/dev/null && find . -type f | sort | while read -r f; do
    echo "TM-FILE $1 $(stat -c %s "$f") $(md5sum < "$f" | cut -d' ' -f1) ${f#./}"; done)
  echo "TM-LISTED $1"
}
# A run of trackmend named NAME: its exit code and its last lines told.
run() {
  name=$1; shift
  "$@" > /tmp/$name 2>&1
  echo "TM-RESULT $name $? $(grep -c -e '^Success!' -e 'cannot read' /tmp/$name)"
  tail -n 3 /tmp/$name | while read -r line; do echo "TM-SAID $name $line"; done
}
stop_here() { echo "TM-AT-CUT $1"; }
# A command's last lines, each on a line of its own for the host.
told() { tail -n 4 "$2" | while read -r line; do echo "TM-SAID $1 $line"; done; }
"""


def qemu_command(kernel, initrd, images, console):
    command = ["qemu-system-x86_64", "-machine", "q35", "-m", "768", "-smp", "2", "-nodefaults",
               "-display", "none", "-no-reboot", "-kernel", kernel, "-initrd", initrd,
               "-append", "console=ttyS0 quiet loglevel=3 panic=-1 rdinit=/init",
               "-serial", "file:" + console, "-chardev", "stdio,id=host,signal=off", "-serial", "chardev:host"]
    # Software emulation, as the test command's machines have it; KVM where
    # asked for (a nested one can hang before the kernel prints a line).
    if os.environ.get("TRACKMEND_VM_KVM") == "1":
        command += ["-accel", "kvm", "-cpu", "host"]
    else:
        command += ["-accel", "tcg,thread=multi", "-cpu", "max"]
    for k, image in enumerate(images):
        throttle = "" if k == len(images) - 1 else ",throttling.bps-write=%d" % WRITE_BYTES_PER_SECOND
        command += ["-drive", "file=%s,if=virtio,format=raw,cache=unsafe%s" % (image, throttle)]
    return command


class Machine:
    def __init__(self, work, kernel_root, trackmend, shim):
        self.work = work
        kernels = sorted(f for f in os.listdir(os.path.join(kernel_root, "boot")) if f.startswith("vmlinuz-"))
        self.kernel = os.path.join(kernel_root, "boot", kernels[-1])
        modules = module_files(kernel_root)
        entries = [("bin", 0o40755, b""), ("proc", 0o40755, b""), ("sys", 0o40755, b""), ("dev", 0o40755, b""),
                   ("modules", 0o40755, b""), ("lib64", 0o40755, b""), ("lib", 0o40755, b""),
                   ("lib/x86_64-linux-gnu", 0o40755, b""),
                   ("init", 0o100755, INIT.encode()), ("bin/busybox", 0o100755, open("/bin/busybox", "rb").read()),
                   ("trackmend", 0o100755, open(trackmend, "rb").read()),
                   ("cut_shim.so", 0o100755, open(shim, "rb").read()),
                   ("modules.order", 0o100644, "".join(os.path.basename(m) + "\n" for m in modules).encode())]
        for library in libraries_of(trackmend) + libraries_of(shim):
            entries.append((library.lstrip("/"), 0o100755, open(library, "rb").read()))
        entries += [("modules/" + os.path.basename(m), 0o100644, open(m, "rb").read()) for m in modules]
        seen, unique = set(), []
        for entry in entries:
            if entry[0] not in seen:
                seen.add(entry[0])
                unique.append(entry)
        self.base = cpio(unique)
        self.boots = 0
        self.seconds = []

    def boot(self, images, job, cuts):
        """Runs job in a fresh boot; with cuts, the power is cut once that
        many stops have been reached, else the machine ends by itself.
        Returns the TM- lines it printed."""
        self.boots += 1
        initrd = os.path.join(self.work, "initrd-%d" % self.boots)
        with open(initrd, "wb") as out:
            out.write(self.base)
            out.write(cpio([("job.sh", 0o100644, (JOB_HEAD + job).encode())]))
        console = os.path.join(self.work, "console-%d.log" % self.boots)
        started = time.monotonic()
        process = subprocess.Popen(qemu_command(self.kernel, initrd, images, console), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        lines, reached = [], 0
        # A machine that says nothing more is ended: a file system can hang
        # what reads it.
        watchdog = threading.Timer(BOOT_SECONDS, process.kill)
        watchdog.start()
        for raw in process.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\r\n")
            if not line.startswith("TM-"):
                line = line[line.find("TM-"):] if "TM-" in line else line
            lines.append(line)
            if line.startswith("TM-AT-CUT"):
                reached += 1
                if cuts and reached == cuts:
                    # The journals commit within a second of the last stop
                    # (what they were sent goes on meanwhile, as it does
                    # while a card loses its power).
                    time.sleep(1.5)
                    process.kill()
                    break
        process.wait()
        watchdog.cancel()
        if time.monotonic() - started >= BOOT_SECONDS:
            problem("boot %d did not end within %d s: %s" % (self.boots, BOOT_SECONDS, lines[-5:]))
        if os.environ.get("TRACKMEND_VM_VERBOSE") == "1":
            print("\n".join("boot %d: %s" % (self.boots, line) for line in lines))
        self.seconds.append(time.monotonic() - started)
        os.remove(initrd)
        if cuts and reached < cuts:
            problem("boot %d reached %d of its %d stops: %s" % (self.boots, reached, cuts, lines[-8:]))
        for line in lines:
            if line.startswith("TM-UNMOUNTED"):
                problem("boot %d could not mount %s" % (self.boots, line.split()[1]))
        if not cuts and "TM-DONE" not in lines:
            problem("boot %d ended early: %s\n%s" % (self.boots, lines[-8:], open(console, errors="replace").read()[-2000:]))
        return lines


def libraries_of(program):
    found = []
    for line in subprocess.run(["ldd", program], capture_output=True, text=True).stdout.splitlines():
        parts = line.split()
        for part in parts:
            if part.startswith("/") and os.path.exists(part):
                found.append(part)
                real = os.path.realpath(part)
                if real != part:
                    found.append(real)
    return found


def tm(name, arguments, cut_at=None, shutdown=None):
    """The job's line that runs trackmend with arguments as run NAME; with
    cut_at, stopped there by the shim (shutting down the file system of the
    folder shutdown first, where given)."""
    stop = "env CUT_AT=%s CUT_NAME=%s LD_PRELOAD=/cut_shim.so " % (cut_at, name) if cut_at else ""
    stop += "CUT_SHUTDOWN=%s " % shutdown if shutdown else ""
    return "run %s %s/trackmend %s" % (name, stop, arguments)


def expect_run(lines, name, wanted, what):
    """A run's exit code and its count of lines that say "Success!" or
    "cannot read", as wanted."""
    result = said(lines, "TM-RESULT " + name)
    if result != wanted:
        told = [line.split(" ", 2)[2] for line in lines if line.startswith("TM-SAID %s " % name)]
        problem("%s: %s, wanted %s: %s" % (name, result, wanted, " | ".join(told)))


def listed(lines, target):
    """The files a boot listed under target: path to (size, MD5)."""
    files = {}
    for line in lines:
        if line.startswith("TM-FILE %s " % target):
            _, _, size, digest, path = line.split(" ", 4)
            files[path] = (int(size), digest)
    if "TM-LISTED %s" % target not in lines:
        problem("no listing of %s came" % target)
    return files


def tree(folder):
    files = {}
    for place, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(place, name)
            data = open(path, "rb").read()
            files[os.path.relpath(path, folder)] = (len(data), hashlib.md5(data).hexdigest())
    return files


def said(lines, key):
    for line in lines:
        if line.startswith(key + " "):
            return line[len(key) + 1:]
    return None


def without_records(files):
    return {path: value for path, value in files.items()
            if os.path.basename(path) not in ("trackmend-exports.tsv", "trackmend-exports-copy.tsv")}


def final_names_hold_their_bytes(what, files, reference):
    """Every file under a final name (no draft's) is the clean run's file of
    that name, byte for byte; a draft may stand anywhere."""
    for path, (size, digest) in sorted(without_records(files).items()):
        if path.endswith("partial"):  # a draft: ".partial", ".export-partial"
            continue
        if path not in reference:
            problem("%s: %s is no file a clean run writes (%d bytes)" % (what, path, size))
        elif reference[path] != (size, digest):
            problem("%s: %s stands under its final name with other bytes (%d of %d bytes)" %
                    (what, path, size, reference[path][0]))


def fsck(kind, image):
    commands = {"vfat": ["fsck.vfat", "-n", image], "exfat": ["fsck.exfat", "-n", image],
                "ext4": ["e2fsck", "-fn", image], "ext4nada": ["e2fsck", "-fn", image],
                "xfs": ["xfs_repair", "-n", image], "btrfs": ["btrfs", "check", image]}
    result = subprocess.run(commands[kind], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def mtools_files(image):
    """The files of a FAT image as mtools reads them."""
    out = tempfile.mkdtemp(dir=os.path.dirname(image))
    env = dict(os.environ, MTOOLS_SKIP_CHECK="1")
    listing = subprocess.run(["mdir", "-i", image, "-b", "::/"], capture_output=True, text=True, env=env)
    result = listing
    if listing.returncode == 0 and listing.stdout.strip():
        result = subprocess.run(["mcopy", "-i", image, "-s", "-n", "-m", "::/*", out], capture_output=True,
                                text=True, env=env)
    files = tree(out) if result.returncode == 0 or not listing.stdout.strip() else None
    shutil.rmtree(out)
    return files, result.stderr


# What fsck.fat says of a FAT that Linux had mounted when its power went:
# Linux marks it dirty while mounted (in the boot sector, which its backup
# then differs from at that byte) and keeps a count of free clusters that is
# a hint only. Nothing of a file.
FAT_HARMLESS = ("fsck.fat ", "There are differences between boot sector and its backup.",
                "This is mostly harmless. Differences: (offset:original/backup)", "  65:01/00",
                "  Not automatically fixing this.",
                "Dirty bit is set. Fs was not properly unmounted and some data may be corrupt.",
                " Automatically removing dirty bit.", "Free cluster summary wrong", "  Auto-correcting.",
                "Leaving filesystem unchanged.")


def harmless_on_fat(line):
    return not line.strip() or line.startswith(FAT_HARMLESS) or re.match(r"^/.*: \d+ files, \d+/\d+ clusters$", line)


def check_cards(image_of, what, every=False):
    """Each image checked by its own fsck (a journaled one only once a mount
    has replayed its journal: at the end), and the FAT image's files as
    mtools reads them."""
    for kind in (CARDS + JOURNALED if every else ("vfat", "exfat")):
        code, text = fsck(kind, image_of[kind])
        found = [line for line in text.splitlines() if kind != "vfat" or not harmless_on_fat(line)]
        if code != 0 and (kind != "vfat" or found):
            problem("%s: fsck after %s exited %d:\n%s" % (kind, what, code, "\n".join(found)))
    files, errors = mtools_files(image_of["vfat"])
    if files is None:
        problem("mtools could not read the FAT image after %s: %s" % (what, errors))
    return files


def check_linux_sees(kind, lines, seen_by_mtools, what, listing=None):
    if kind != "vfat" or seen_by_mtools is None:
        return
    linux = listed(lines, listing or kind)
    if linux != seen_by_mtools:
        problem("vfat %s: mtools and Linux see other files: %s" % (
            what, sorted(set(linux.items()) ^ set(seen_by_mtools.items()))))


def main():
    trackmend, shim, kernel_root = sys.argv[1:4]
    if not os.path.isdir(os.path.join(kernel_root, "boot")) or shutil.which("qemu-system-x86_64") is None:
        print("FAIL: no kernel at %s or no qemu: scripts/install-deps.sh test unpacks and installs them" % kernel_root)
        return 1
    rows = titles()
    rng = random.Random(42)
    work = tempfile.mkdtemp(prefix="trackmend-power-")
    try:
        return run(work, rows, rng, trackmend, shim, kernel_root)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(work, rows, rng, trackmend, shim, kernel_root):
    started = time.monotonic()
    source = os.path.join(work, "source")
    # Each target its own copy of the library: runs side by side never read
    # one file at once (each run opens its tracks alone).
    library = os.path.join(work, "lib")
    for name, row in LIBRARY.items():
        make_set(os.path.join(library, name), rows[row], rng)
    for kind in CARDS + JOURNALED:
        shutil.copytree(library, os.path.join(source, "lib-" + kind))
    repair_set = os.path.join(source, "repair")
    make_set(repair_set, rows[33], rng)
    make_listed_wave(os.path.join(repair_set, "Track-01.wav"), int(rows[33][0][1:]), rng)

    # The clean runs, on this machine: what every run in the machine must
    # come to.
    clean = os.path.join(work, "clean")
    shutil.copytree(repair_set, os.path.join(clean, "repair"))
    subprocess.run([trackmend, "repair", os.path.join(clean, "repair")], check=True, capture_output=True)
    repaired = tree(os.path.join(clean, "repair"))
    if repaired == tree(repair_set):
        problem("the clean repair changed nothing")
    out = os.path.join(clean, "out")
    subprocess.run([trackmend, "export", "--library", library, "--for", "mister", "--out", out], capture_output=True)
    reference = without_records(tree(out))
    if len(reference) != 10:
        problem("the clean export wrote %d files, not 10" % len(reference))

    images = []
    for kind in CARDS + JOURNALED:
        image = os.path.join(work, kind + ".img")
        with open(image, "wb") as out:
            # A card's FAT32 has clusters of 32 KiB, and so at least 2 GiB
            # (the images are sparse); xfs takes no less than 300 MiB.
            out.truncate({"vfat": 2200, "xfs": 320, "btrfs": 320}.get(kind, 96) << 20)
        make = {"vfat": ["mkfs.vfat", "-F", "32", "-s", "64"], "exfat": ["mkfs.exfat"],
                "ext4": ["mkfs.ext4", "-q"], "ext4nada": ["mkfs.ext4", "-q"], "xfs": ["mkfs.xfs", "-q"],
                "btrfs": ["mkfs.btrfs", "-q"]}[kind]
        subprocess.run(make + [image], check=True, capture_output=True)
        images.append(image)
    source_image = os.path.join(work, "source.img")
    with open(source_image, "wb") as out:
        out.truncate(256 << 20)
    subprocess.run(["mkfs.ext4", "-q", "-d", source, source_image], check=True, capture_output=True)
    images.append(source_image)
    image_of = dict(zip(CARDS + JOURNALED, images))
    machine = Machine(work, kernel_root, trackmend, shim)

    # Boot 1: each card gets the set to repair and an export of three sets,
    # both put on the disk by the test itself; then the repairs run side by
    # side, and the power is cut once each has said "Success!" and exited.
    # Beside them, on the journaled systems, an export of the four sets is
    # stopped at the entry of the batch's flush (the second syncfs: the first
    # puts the export folder on the disk), where every file has been
    # written once and none flushed by the export: xfs and ext4 are shut
    # down there with their journals written, btrfs (which has no such call
    # in this kernel) commits its own every second and is cut after that;
    # either way, whatever was renamed by then is on the disk.
    job = "bind a b c\n"
    for kind in CARDS:
        job += "(cp -r /src/repair /t/%s/repair; %s) &\n" % (
            kind, tm("first-x-" + kind, "export --library /lib/%s --for mister --out /t/%s/X" % (kind, kind)))
    job += "wait\nsync\nbind d\n"
    for kind in CARDS:
        job += "(%s; stop_here repair-%s) &\n" % (tm("repair-" + kind, "repair /t/%s/repair" % kind), kind)
    for kind in JOURNALED:
        job += tm("first-flush-" + kind, "export --library /lib/%s --for mister --out /t/%s/Z" % (kind, kind),
                  "syncfs:2", None if kind == "btrfs" else "/t/" + kind) + " &\n"
    job += "wait\n"
    lines = machine.boot(images, job, len(CARDS) + len(JOURNALED))
    for kind in CARDS:
        expect_run(lines, "first-x-" + kind, "0 0", "the first export")
        expect_run(lines, "repair-" + kind, "0 1", "the repair before the cut (exit 0, said \"Success!\")")
    seen_by_mtools = check_cards(image_of, "the cut after the repairs")

    # Boot 2: what the cut left. The repaired set must be the clean repair's,
    # every file under a final name on the journaled systems the clean
    # export's, and their next run the clean run. Then each card's export
    # over the earlier one (a fourth set, the record replaced) runs to its
    # end, and an export into a fresh folder is stopped at its third rename;
    # the power is cut once all three cards are there.
    job = "bind a b c d\n"
    for kind in CARDS:
        job += "files %s /t/%s\n" % (kind, kind)
        job += tm("check-" + kind, "check /t/%s/repair" % kind) + "\n"
    for kind in JOURNALED:
        job += "(files %s-cut /t/%s/Z; %s; files %s-next /t/%s/Z) &\n" % (
            kind, kind, tm("next-z-" + kind, "export --library /lib/%s --for mister --out /t/%s/Z" % (kind, kind)),
            kind, kind)
    job += "wait\n"
    for kind in CARDS:
        job += "(%s; %s) &\n" % (tm("over-x-" + kind, "export --library /lib/%s --for mister --out /t/%s/X" % (kind, kind)),
                                  tm("fresh-y-" + kind, "export --library /lib/%s --for mister --out /t/%s/Y" % (kind, kind),
                                     "rename:3"))
    job += "wait\n"
    lines = machine.boot(images, job, len(CARDS))
    for kind in CARDS:
        check_linux_sees(kind, lines, seen_by_mtools, "after the cut after the repairs")
        files = listed(lines, kind)
        kept = {path[len("repair/"):]: value for path, value in files.items() if path.startswith("repair/")}
        if kept != repaired:
            problem("%s: after a cut that followed the repair's success, the set is not the clean repair's: %s" %
                    (kind, sorted(set(kept.items()) ^ set(repaired.items()))))
        expect_run(lines, "check-" + kind, "0 0", "check of the repaired set after the cut")
        expect_run(lines, "over-x-" + kind, "0 0", "the export over the earlier one")
    for kind in JOURNALED:
        cut = listed(lines, kind + "-cut")
        # The record's mark of the sets begun is on the disk: the cut came
        # where it was meant to, after the journal took what came before.
        if "trackmend-exports.tsv" not in cut:
            problem("%s: nothing of the export was on the disk after the cut" % kind)
        final_names_hold_their_bytes("%s, cut before the first flush" % kind, cut, reference)
        expect_run(lines, "next-z-" + kind, "0 0", "the run after the cut")
        if without_records(listed(lines, kind + "-next")) != reference:
            problem("%s: the run after the cut did not write what a clean run writes" % kind)
    seen_by_mtools = check_cards(image_of, "the cut during the exports")

    # Boot 3: the export over the earlier one and the fresh one as the cut
    # left them, then the next run of each: it reads the record (or its
    # copy) and ends with the clean run's files. The machine then shuts down
    # as it should, and every image is checked once more.
    job = "bind a b c d\n"
    for kind in CARDS:
        job += "files %s /t/%s\n" % (kind, kind)
    for kind in CARDS:
        job += "(%s; %s) &\n" % tuple(tm("after-%s-%s" % (folder, kind), "export --library /lib/%s --for mister "
                                         "--out /t/%s/%s" % (kind, kind, folder)) for folder in ("X", "Y"))
    job += "wait\n"
    for kind in CARDS:
        job += "files %s-end /t/%s\n" % (kind, kind)
    job += "for place in /t/*; do umount $place; done\n"
    lines = machine.boot(images, job, 0)
    for kind in CARDS:
        check_linux_sees(kind, lines, seen_by_mtools, "after the cut during the exports")
        files = listed(lines, kind)
        for folder in ("X", "Y"):
            under = {path[2:]: value for path, value in files.items() if path.startswith(folder + "/")}
            final_names_hold_their_bytes("%s, %s as the cut left it" % (kind, folder), under, reference)
            expect_run(lines, "after-%s-%s" % (folder, kind), "0 0", "the run into %s after the cut" % folder)
        end = listed(lines, kind + "-end")
        for folder in ("X", "Y"):
            under = {path[2:]: value for path, value in end.items() if path.startswith(folder + "/")}
            if without_records(under) != reference:
                problem("%s: %s after the next run is not the clean run's: %s" %
                        (kind, folder, sorted(set(without_records(under)) ^ set(reference))))
            if not {"trackmend-exports.tsv", "trackmend-exports-copy.tsv"} <= set(under):
                problem("%s: %s has no record and copy after the next run" % (kind, folder))
    seen_by_mtools = check_cards(image_of, "the last run", every=True)
    check_linux_sees("vfat", lines, seen_by_mtools, "at the end", listing="vfat-end")
    print("power cuts: %d boots (%s s), %.0f s in all, %s" % (
        machine.boots, " + ".join("%.0f" % seconds for seconds in machine.seconds), time.monotonic() - started,
        "%d problems" % len(problems) if problems else "every check held"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
