#!/usr/bin/env python3
"""export --system-card: a card is known by its CRC-32, said which it is and
in which form, put where the device reads it, and refused where the device
cannot take it, nothing written then.

Usage: check_system_cards.py TRACKMEND

No card is shipped or needed: each card here is random bytes ending in the
card's copyright text, plain (the form emulators keep) or with each byte's
bits reversed (a US card as its chip holds it), with four bytes solved so
that zlib's CRC-32 of the card (or of its bits reversed) is a known card's,
as Geargrafx's game database lists them. MiSTer gets a US card as dumped as
cd_bios.rom, and refuses the other form with what to do, in either reading of
which form the known checksum is of; the Pocket the other way round, under
its core's name; the Duo under BIOS/. Juuouki (row 190), which boots with the
System Card 1.0 alone, gets that card in its own folder on MiSTer (one set
exported) and the Duo (a library exported), where the Super System Card goes
to every game; the Pocket, which reads one card for every game, says so. A
card already there is kept, another file there replaced only with --force,
a copier's header is left out, and an unknown card, a card of no card's size
and a device that reads its card from its settings are refused.
"""

import os
import random
import shutil
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from track_files import write_track  # noqa: E402

US3 = 0x2B5B75FE      # TurboGrafx CD Super System Card 3.0 (USA)
JAPAN3 = 0x6D9A73EF   # Super CD-ROM System Card 3.0 (Japan)
JAPAN1 = 0x3F9F95A4   # CD-ROM System Card 1.0 (Japan)
GAMES_EXPRESS = 0x51A12D90
COPYRIGHT = b"NEC Home Electronics,Ltd.\0"
SIZE = 262144
problems = []


def problem(text):
    problems.append(text)
    print(text)


def reversed_bits(data):
    table = bytes(int("{:08b}".format(byte)[::-1], 2) for byte in range(256))
    return data.translate(table)


def with_crc(data, crc, at=0x100):
    """data with the four bytes at at solved so that its CRC-32 is crc (CRC-32 is affine over GF(2))."""
    data = bytearray(data)
    data[at:at + 4] = bytes(4)
    base = zlib.crc32(data)
    columns = []
    for bit in range(32):
        probe = bytearray(data)
        probe[at + bit // 8] ^= 1 << (bit % 8)
        columns.append(zlib.crc32(probe) ^ base)
    # Solve sum(x_i * column_i) = crc ^ base by elimination on the columns.
    rows = [(columns[i], 1 << i) for i in range(32)]
    want, chosen = crc ^ base, 0
    for bit in range(32):
        pivot = next((k for k in range(bit, 32) if rows[k][0] >> bit & 1), None)
        rows[bit], rows[pivot] = rows[pivot], rows[bit]
        for k in range(32):
            if k != bit and rows[k][0] >> bit & 1:
                rows[k] = (rows[k][0] ^ rows[bit][0], rows[k][1] ^ rows[bit][1])
    for bit in range(32):
        if want >> bit & 1:
            chosen ^= rows[bit][1]
    data[at:at + 4] = chosen.to_bytes(4, "little")
    assert zlib.crc32(data) == crc
    return bytes(data)


def card(crc, form, known_form=None, size=SIZE):
    """A card of size bytes whose known CRC-32 is crc, in form "plain" or "reversed" (the copyright text's,
    at the end); known_form is the form the checksum is of (the card's own form unless given)."""
    body = random.randbytes(size - len(COPYRIGHT)) + COPYRIGHT
    known = with_crc(body, crc)  # the plain form with the known checksum
    if (known_form or form) == "plain":
        return known if form == "plain" else reversed_bits(known)
    solved = with_crc(body, 0)  # any: then the reversed form is solved to the checksum
    reversed_known = with_crc(reversed_bits(solved), crc)
    return reversed_known if form == "reversed" else reversed_bits(reversed_known)


def run(trackmend, *arguments):
    return subprocess.run([trackmend, "export", *arguments], capture_output=True, text=True)


def expect(what, done, code, out="", err=""):
    if (done.returncode, done.stdout, done.stderr) != (code, out, err):
        problem("%s: exit %d\nstdout %r\nstderr %r\nexpected exit %d\nstdout %r\nstderr %r" %
                (what, done.returncode, done.stdout, done.stderr, code, out, err))


def expect_file(what, path, data):
    if not os.path.isfile(path) or open(path, "rb").read() != data:
        problem("%s: %s does not hold the card" % (what, path))


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)
    return path


def juuouki(work):
    folder = os.path.join(work, "Juuouki")
    os.mkdir(folder)
    tokens = [line.split("\t")[2] for line in open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                                    "..", "catalogue", "titles.tsv"),
                                                       encoding="utf-8") if line.startswith("190\t")][0]
    for k, token in enumerate(tokens.split()):
        audio = token[0] == "A"
        write_track(os.path.join(folder, "Track-%02d.%s" % (k + 1, "wav" if audio else "iso")), audio, int(token[1:]))
    return folder


def main():
    trackmend = sys.argv[1]
    random.seed(45)
    work = tempfile.mkdtemp(prefix="trackmend-cards-")
    try:
        us_plain = write(os.path.join(work, "us-plain.pce"), card(US3, "plain"))
        us_plain_other = write(os.path.join(work, "us-plain-other.pce"), card(US3, "plain", "reversed"))
        us_dump = write(os.path.join(work, "us-dump.pce"), card(US3, "reversed"))
        us_dump_other = write(os.path.join(work, "us-dump-other.pce"), card(US3, "reversed", "plain"))
        japan3 = card(JAPAN3, "plain")
        japan3_file = write(os.path.join(work, "japan3.pce"), japan3)
        japan1 = card(JAPAN1, "plain")
        japan1_file = write(os.path.join(work, "japan1.pce"), japan1)
        express = write(os.path.join(work, "gexpress.pce"), card(GAMES_EXPRESS, "plain", size=32768))

        # MiSTer needs a US card as dumped: the readable one is refused, in
        # either reading of which form the known checksum is of.
        out = os.path.join(work, "mister")
        for path in (us_plain, us_plain_other):
            expect("MiSTer and the readable US card", run(trackmend, "--for", "mister", "--system-card", path,
                                                        "--out", out), 2,
                   err="trackmend export: '%s' is the TurboGrafx CD Super System Card 3.0 (USA), in the form "
                       "emulators keep it (its copyright text readable); MiSTer's loader needs the original dump "
                       "of 262,144 bytes, the text unreadable, or some CD games will refuse to start: give it that "
                       "one. Nothing was written.\n" % path)
        if os.path.exists(out):
            problem("MiSTer: a refused card left %s" % out)
        for path in (us_dump, us_dump_other):
            expect("MiSTer and the US card as dumped", run(trackmend, "--for", "mister", "--system-card", path,
                                                         "--out", out, "--force"), 0,
                   out="Placed the TurboGrafx CD Super System Card 3.0 (USA), as dumped (its copyright text "
                       "unreadable) as '%s/cd_bios.rom', the card every game boots with\n" % out)
            expect_file("MiSTer", os.path.join(out, "cd_bios.rom"), open(path, "rb").read())
        expect("the same card again", run(trackmend, "--for", "mister", "--system-card", us_dump_other, "--out", out),
               0, out="'%s/cd_bios.rom' holds the TurboGrafx CD Super System Card 3.0 (USA), as dumped (its copyright "
                      "text unreadable) already, the card every game boots with\n" % out)
        expect("another card there", run(trackmend, "--for", "mister", "--system-card", japan3_file, "--out", out), 1,
               err="trackmend export: '%s/cd_bios.rom' holds another file; --force replaces it with the Super "
                   "CD-ROM System Card 3.0 (Japan)\n" % out)
        headered = write(os.path.join(work, "headered.pce"), bytes(512) + japan3)
        expect("a copier's header", run(trackmend, "--for", "mister", "--system-card", headered, "--out", out,
                                        "--force"), 0,
               out="Placed the Super CD-ROM System Card 3.0 (Japan) as '%s/cd_bios.rom', the card every game boots "
                   "with (its copier's header left out)\n" % out)
        expect_file("the header left out", os.path.join(out, "cd_bios.rom"), japan3)
        if sorted(os.listdir(out)) != ["cd_bios.rom"]:
            problem("MiSTer's folder holds %s" % sorted(os.listdir(out)))

        # The Pocket loads a card as it is: the readable US card, under its name.
        out = os.path.join(work, "pocket")
        expect("the Pocket and the US card as dumped", run(trackmend, "--for", "pocket", "--system-card", us_dump,
                                                         "--out", out), 2,
               err="trackmend export: '%s' is the TurboGrafx CD Super System Card 3.0 (USA), as dumped (its "
                   "copyright text unreadable); the Pocket's core 0.2.3 loads a card as it is and needs it in the "
                   "form emulators keep it, the text readable: give it that one. Nothing was written.\n" % us_dump)
        expect("the Pocket and the readable card", run(trackmend, "--for", "pocket", "--system-card", us_plain,
                                                     "--out", out), 0,
               out="Placed the TurboGrafx CD Super System Card 3.0 (USA), in the form emulators keep it (its "
                   "copyright text readable) as '%s/bios_3_0_usa.pce', the card every game boots with\n" % out)
        expect("the Pocket and Games Express", run(trackmend, "--for", "pocket", "--system-card", express, "--out",
                                                 out), 2,
               err="trackmend export: '%s' is the Games Express CD Card, blue (Japan), and the Pocket's core 0.2.3 "
                   "reads no card but a System Card, in its one card slot. Nothing was written.\n" % express)

        # Cards the export cannot take, and devices it cannot place one for.
        unknown = write(os.path.join(work, "unknown.pce"), card(0x12345678, "plain"))
        expect("an unknown card", run(trackmend, "--for", "duo", "--system-card", unknown, "--out", out), 2,
               err="trackmend export: '%s' is no System Card this program knows: its CRC-32 is 12345678, and no "
                   "known card's is, in either form. Nothing was written.\n" % unknown)
        short = write(os.path.join(work, "short.pce"), bytes(1000))
        expect("a file of no card's size", run(trackmend, "--for", "duo", "--system-card", short, "--out", out), 2,
               err="trackmend export: '%s' is 1,000 bytes: a System Card is 262,144 (the Games Express card 32,768), "
                   "or 512 more with a copier's header. Nothing was written.\n" % short)
        expect("libretro", run(trackmend, "--for", "libretro", "--system-card", japan3_file, "--out", out), 2,
               err="trackmend export: '%s' is the Super CD-ROM System Card 3.0 (Japan); libretro's cores read it "
                   "from the front end's system folder as syscard3.pce (syscard2.pce, syscard1.pce or gexpress.pce, "
                   "as the core option pce_fast_cdbios chooses), which an export does not reach: copy it there. "
                   "Nothing was written.\n" % japan3_file)

        # Juuouki boots with the System Card 1.0 alone: its own card in its
        # folder where the device reads one there.
        source = juuouki(work)
        out = os.path.join(work, "mister-games")
        game = os.path.join(out, "Juuouki (Japan) (Rev 4)")
        expect("a set for MiSTer with two cards", run(trackmend, "190", source, "--for", "mister", "--system-card",
                                                    japan1_file, "--system-card", japan3_file, "--out", out), 0,
               out="Exported Juuouki (Japan) (Rev 4) to %s/\n"
                   "Placed the Super CD-ROM System Card 3.0 (Japan) as '%s/cd_bios.rom', the card every game boots "
                   "with\n"
                   "Placed the CD-ROM System Card 1.0 (Japan) as '%s/cd_bios.rom', the card Juuouki (J) boots with\n"
                   % (game, out, game))
        expect_file("MiSTer's card for every game", os.path.join(out, "cd_bios.rom"), japan3)
        expect_file("MiSTer's card for Juuouki", os.path.join(game, "cd_bios.rom"), japan1)
        out = os.path.join(work, "duo-games")
        library = os.path.join(work, "library")
        os.mkdir(library)
        shutil.move(source, os.path.join(library, "Juuouki"))
        done = run(trackmend, "--library", library, "--for", "duo", "--system-card", japan3_file, "--system-card",
                   japan1_file, "--system-card", express, "--out", out)
        game = os.path.join(out, "Juuouki (Japan) (Rev 4)")
        expect("a library for the Duo", done, 0,
               out="exported\tJuuouki (J)\t%s/\tto %s/\n1 set(s): 1 exported\n"
                   "Placed the Super CD-ROM System Card 3.0 (Japan) as '%s/BIOS/syscard3.pce', the card every game "
                   "boots with\n"
                   "Placed the CD-ROM System Card 1.0 (Japan) as '%s/syscard1.pce', the card Juuouki (J) boots with\n"
                   "Left out the Games Express CD Card, blue (Japan): no game of this export needs it\n"
                   % (os.path.join(library, "Juuouki"), game, out, game))
        expect_file("the Duo's card for every game", os.path.join(out, "BIOS", "syscard3.pce"), japan3)
        expect_file("the Duo's card for Juuouki", os.path.join(game, "syscard1.pce"), japan1)
        out = os.path.join(work, "pocket-games")
        done = run(trackmend, "--library", library, "--for", "pocket", "--system-card", japan1_file, "--system-card",
                   japan3_file, "--out", out)
        game = os.path.join(out, "Juuouki (Japan) (Rev 4)")
        expect("a library for the Pocket", done, 0,
               out="exported\tJuuouki (J)\t%s/\tto %s/\n1 set(s): 1 exported\n"
                   "Placed the Super CD-ROM System Card 3.0 (Japan) as '%s/bios_3_0_jap.pce', the card every game "
                   "boots with\n"
                   "Left out the CD-ROM System Card 1.0 (Japan): no game of this export needs it\n"
                   "Note: Juuouki (J) boots with the CD-ROM System Card 1.0 only, and the Pocket's core 0.2.3 reads "
                   "one card for every game: it is not placed\n" % (os.path.join(library, "Juuouki"), game, out))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if not problems:
        print("system cards: each known by its checksum and form, placed where its device reads it or refused")
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
