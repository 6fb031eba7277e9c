#include "image/image_reader.h"

#include <algorithm>
#include <cstring>

#include "core/sparse_read.h"
#include "disc/cd_sector.h"

namespace {

// Sectors read in one call of the system: 2.3 MB of raw sectors.
constexpr uint32_t kSectorsAtOnce = 1024;

// The piece that holds address, and its track; false for none.
bool findPiece(const ImageToc& toc, uint64_t address, const ImageTrack** holder, const TrackPiece** held) {
    for (const ImageTrack& track : toc.tracks) {
        for (const TrackPiece& piece : track.pieces) {
            if (address >= piece.address && address - piece.address < piece.sectors) {
                *holder = &track;
                *held = &piece;
                return true;
            }
        }
    }
    return false;
}

void swapSampleBytes(uint8_t* bytes, size_t count) {
    for (size_t k = 0; k + 1 < count; k += 2) std::swap(bytes[k], bytes[k + 1]);
}

}  // namespace

ImageReader::ImageReader(const SystemCalls& system, const ImageToc& toc)
    : system_(system), toc_(toc), files_(toc.files.size(), kNoFile) {}

ImageReader::~ImageReader() {
    for (FileHandle file : files_) {
        if (file != kNoFile) system_.closeFile(file);
    }
}

bool ImageReader::readUserData(uint32_t address, uint32_t count, uint8_t* data) {
    return read(Want::kUserData, address, count, data);
}

bool ImageReader::readAudio(uint32_t address, uint32_t count, uint8_t* data) {
    return read(Want::kAudio, address, count, data);
}

bool ImageReader::readRaw(uint32_t address, uint32_t count, uint8_t* sectors) {
    return read(Want::kRaw, address, count, sectors);
}

bool ImageReader::fail(ImageReadFault why, uint32_t address, uint32_t code) {
    fault = why;
    faultAddress = address;
    errorCode = code;
    return false;
}

bool ImageReader::read(Want want, uint32_t address, uint32_t count, uint8_t* out) {
    uint32_t stride = want == Want::kUserData ? kUserDataSize : kRawSectorSize;
    while (count > 0) {
        const ImageTrack* holder = nullptr;
        const TrackPiece* held = nullptr;
        if (!findPiece(toc_, address, &holder, &held)) return fail(ImageReadFault::kNotHeld, address);
        uint32_t n = held->address + held->sectors - address;
        if (n > count) n = count;
        if (n > kSectorsAtOnce) n = kSectorsAtOnce;
        if (!readPiece(want, *holder, *held, address, n, out)) return false;
        address += n;
        count -= n;
        out += uint64_t(n) * stride;
    }
    return true;
}

bool ImageReader::readPiece(Want want, const ImageTrack& track, const TrackPiece& piece, uint32_t address,
                            uint32_t count, uint8_t* out) {
    const TrackModeFacts& facts = factsOf(track.mode);
    const ImageFile& file = toc_.files[piece.file];
    if (want == Want::kUserData && facts.audio) return fail(ImageReadFault::kNotData, address);
    if (want == Want::kAudio && !facts.audio) return fail(ImageReadFault::kNotAudio, address);
    bool cooked = facts.sectorSize == kUserDataSize && track.mode == TrackMode::kMode1Cooked;
    if (want == Want::kRaw && facts.sectorSize != kRawSectorSize && !cooked) {
        return fail(ImageReadFault::kNotRaw, address);
    }
    if (isCompressedFileType(file.type)) return fail(ImageReadFault::kCompressed, address);
    FileHandle& handle = files_[piece.file];
    if (handle == kNoFile) {
        SystemResult opened = system_.openForReading(toc_.pathOf(piece.file).c_str(), &handle);
        if (!opened) {
            handle = kNoFile;
            return fail(ImageReadFault::kCannotOpen, address, opened.code);
        }
    }
    uint64_t offset = file.dataOffset + piece.byteOffset + uint64_t(address - piece.address) * facts.sectorSize;
    uint32_t bytes = count * facts.sectorSize;
    // As the file keeps them when that is what is asked; through the buffer otherwise.
    bool direct = (want == Want::kUserData && facts.sectorSize == kUserDataSize) ||
                  (want != Want::kUserData && facts.sectorSize == kRawSectorSize);
    uint8_t* into = out;
    if (!direct) {
        buffer_.resize(bytes);
        into = buffer_.data();
    }
    Attempt got = readSkippingHoles(system_, handle, offset, into, bytes);
    if (!got) return fail(ImageReadFault::kCannotRead, address, got.errorCode);
    if (want == Want::kUserData && !direct) {
        for (uint32_t s = 0; s < count; ++s) {
            std::memcpy(out + uint64_t(s) * kUserDataSize, into + uint64_t(s) * facts.sectorSize + facts.userOffset,
                        kUserDataSize);
        }
    } else if (want == Want::kRaw && cooked) {
        for (uint32_t s = 0; s < count; ++s) {
            makeMode1Sector(address + s, into + uint64_t(s) * kUserDataSize,
                            reinterpret_cast<Mode1Sector*>(out + uint64_t(s) * kRawSectorSize));
        }
    } else if (!direct) {
        // CD+G: each sector's subcode after its audio is left out.
        for (uint32_t s = 0; s < count; ++s) {
            std::memcpy(out + uint64_t(s) * kRawSectorSize, into + uint64_t(s) * facts.sectorSize, kRawSectorSize);
        }
    }
    if (facts.audio && track.order == ByteOrder::kBigEndian) swapSampleBytes(out, uint64_t(count) * kRawSectorSize);
    return true;
}

bool rawByteRanges(const ImageToc& toc, uint32_t address, uint32_t count, std::vector<ByteRange>* ranges) {
    ranges->clear();
    uint64_t end = uint64_t(address) + count;
    for (uint64_t at = address; at < end;) {
        const ImageTrack* holder = nullptr;
        const TrackPiece* held = nullptr;
        if (!findPiece(toc, at, &holder, &held) || holder->sectorSize() != kRawSectorSize) return false;
        const ImageFile& file = toc.files[held->file];
        if (isCompressedFileType(file.type) || (holder->audio() && holder->order != ByteOrder::kLittleEndian)) {
            return false;
        }
        uint64_t n = std::min<uint64_t>(held->address + held->sectors - at, end - at);
        uint64_t offset = file.dataOffset + held->byteOffset + (at - held->address) * kRawSectorSize;
        ByteRange range{held->file, offset, n * kRawSectorSize};
        if (!ranges->empty() && ranges->back().file == range.file &&
            ranges->back().offset + ranges->back().length == range.offset) {
            ranges->back().length += range.length;
        } else {
            ranges->push_back(range);
        }
        at += n;
    }
    return true;
}
