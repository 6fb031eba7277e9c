#pragma once
#include <cstdint>
#include <vector>

#include "image/image_toc.h"
#include "platform/system_calls.h"

// Why a read of an image's sectors failed.
enum class ImageReadFault : uint8_t {
    kNone,
    kNotHeld,     // no file holds the address (a PREGAP or POSTGAP, or past the lead-out)
    kNotData,     // user data asked of an audio track's sector
    kNotAudio,    // audio asked of a data track's sector
    kNotRaw,      // the file keeps less of the sector than the whole (MODE2/2336, say)
    kCompressed,  // the file is compressed audio, to be decoded
    kCannotOpen,  // errorCode
    kCannotRead,  // errorCode; 0 where the file ends before the sectors
};

// The sectors of an image as its TOC lays them, read by their disc
// addresses through the system calls, whatever the form keeps: a data
// sector's user data, an audio sector's 2352 bytes with the samples
// little-endian (a MOTOROLA file's turned round), or the sector of 2352
// bytes the disc holds (a MODE1/2048 track's made again from its user data
// at its address). Files are opened on first need and closed with the
// reader.
class ImageReader {
public:
    ImageReader(const SystemCalls& system, const ImageToc& toc);
    ~ImageReader();
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;

    // count sectors from address on into data (2048, 2352 and 2352 bytes a
    // sector); false on a fault, which fault, faultAddress and errorCode say.
    bool readUserData(uint32_t address, uint32_t count, uint8_t* data);
    bool readAudio(uint32_t address, uint32_t count, uint8_t* data);
    bool readRaw(uint32_t address, uint32_t count, uint8_t* sectors);

    ImageReadFault fault = ImageReadFault::kNone;
    uint32_t faultAddress = 0;
    uint32_t errorCode = 0;

private:
    enum class Want { kUserData, kAudio, kRaw };
    bool read(Want want, uint32_t address, uint32_t count, uint8_t* out);
    bool readPiece(Want want, const ImageTrack& track, const TrackPiece& piece, uint32_t address, uint32_t count,
                   uint8_t* out);
    bool fail(ImageReadFault why, uint32_t address, uint32_t code = 0);

    const SystemCalls& system_;
    const ImageToc& toc_;
    std::vector<FileHandle> files_;  // one a file of the TOC, once opened
    std::vector<uint8_t> buffer_;
};

// A run of bytes of an image's file.
struct ByteRange {
    uint32_t file;  // into ImageToc::files
    uint64_t offset;
    uint64_t length;
};

// The bytes of the image's files that hold count sectors from address on
// exactly as the disc has them (2352 bytes a sector, the samples
// little-endian), in order, runs that follow one another in a file joined:
// copied one after another, they are those sectors, so a single BIN is cut
// into redump's files by copying. False where any of the sectors is kept
// otherwise (held by no file, cooked, big-endian, compressed).
bool rawByteRanges(const ImageToc& toc, uint32_t address, uint32_t count, std::vector<ByteRange>* ranges);
