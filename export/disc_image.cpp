#include "export/disc_image.h"

#include <algorithm>

#include "core/sparse_read.h"

Event trackReadFault(ReadFailure failure, const char* name, uint32_t errorCode) {
    switch (failure) {
        case ReadFailure::kHeld:
            return event::TrackHeld{name, errorCode};
        case ReadFailure::kShrank:
            return event::ChangedWhileRead{name};
        case ReadFailure::kHeaderChanged:
            return event::ChangedSinceChecked{name};
        default:
            return event::CannotOpenTrack{name, errorCode};
    }
}

// A sample takes 4 bytes here, so a shift of 10 reads the audio 40 bytes further on.
DiscImage::DiscImage(const SystemCalls& system, const SetListing& set, const DiscLayout& layout, int32_t shiftSamples)
    : system_(system), set_(set), layout_(layout), audio_(system, set, layout.row),
      shiftBytes_(int64_t(shiftSamples) * 4), isos_(layout.spans.size(), kNoFile) {}

DiscImage::~DiscImage() {
    for (FileHandle file : isos_) {
        if (file != kNoFile) system_.closeFile(file);
    }
}

bool DiscImage::readData(uint32_t k, uint32_t first, uint32_t count, uint8_t* userData) {
    FileHandle& file = isos_[k];
    Attempt read;
    if (file == kNoFile) read = Attempt::of(system_.openForReading(set_.pathOf(k).c_str(), &file));
    if (read) read = readSkippingHoles(system_, file, uint64_t(first) * kUserDataSize, userData, count * kUserDataSize);
    if (read) return true;
    failedTrack = k + 1;
    failure = readFailureOf(read);
    errorCode = read.errorCode;
    return false;
}

bool DiscImage::read(uint32_t lba, uint32_t count, uint8_t* sectors) {
    const std::vector<TrackSpan>& spans = layout_.spans;
    uint32_t k = 0;
    while (count > 0) {
        while (k + 1 < spans.size() && lba >= spans[k].fileEnd) ++k;
        while (k > 0 && lba < spans[k].fileStart) --k;
        const TrackSpan& span = spans[k];
        uint32_t start = trackStart(layout_.row, k);
        bool audio = titleTable[layout_.row].tracks[k].isAudio != 0;
        // A run never crosses the end of a pregap or of a file.
        uint32_t runEnd = !audio && lba < start ? start : span.fileEnd;
        uint32_t run = std::min(count, runEnd - lba);
        if (audio) {
            if (!audio_.read(int64_t(lba) * kRawSectorSize + shiftBytes_, run * kRawSectorSize, sectors)) {
                failedTrack = audio_.failedTrack;
                failure = audio_.failure();
                errorCode = audio_.errorCode;
                return false;
            }
        } else if (lba < start) {
            for (uint32_t i = 0; i < run; ++i) {
                makePregapSector(span.form, lba + i - span.fileStart, start - span.fileStart, lba + i,
                                 reinterpret_cast<Sector*>(sectors) + i);
            }
        } else {
            userData_.resize(size_t(run) * kUserDataSize);
            if (!readData(k, lba - start, run, userData_.data())) return false;
            makeMode1Sectors(lba, userData_.data(), run, reinterpret_cast<Sector*>(sectors));
        }
        lba += run;
        count -= run;
        sectors += size_t(run) * kRawSectorSize;
    }
    return true;
}
