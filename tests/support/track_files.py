"""Track files as the Python checks make them: a WAV file with the canonical
header of CD audio for its size, an ISO file as it is; sparse unless given
content."""

import struct


def write_track(path, audio, size, content=b""):
    with open(path, "wb") as out:
        if audio:
            out.write(b"RIFF" + struct.pack("<I", size - 8) + b"WAVEfmt " +
                      struct.pack("<IHHIIHH", 16, 1, 2, 44100, 176400, 4, 16) + b"data" +
                      struct.pack("<I", size - 44))
        out.write(content)
        out.truncate(size)
