#pragma once
#include <cstdint>
#include <vector>

#include "disc/disc_layout.h"
#include "export/disc_audio.h"
#include "platform/system_calls.h"
#include "scan/set_listing.h"

// The sectors of a set's disc as redump's files hold them, made from the
// set's files as the layout places them: each data track's pregap in its form
// and its data as Mode 1 sectors at their addresses, and in the audio tracks'
// files the samples where the table of contents puts them, shifted by an
// offset (the samples then missing at the disc's ends are silence), with
// silence everywhere else. Files are opened on first need and closed with it.
// The event that says why the track file name could not be read through.
Event trackReadFault(ReadFailure failure, const char* name, uint32_t errorCode);

class DiscImage {
public:
    // shiftSamples: the audio is taken that many samples later (a rip that
    // stands N samples late against redump gives redump's with N).
    DiscImage(const SystemCalls& system, const SetListing& set, const DiscLayout& layout, int32_t shiftSamples);
    ~DiscImage();
    DiscImage(const DiscImage&) = delete;
    DiscImage& operator=(const DiscImage&) = delete;

    // count sectors from address lba; false when a file fails, and then
    // failedTrack (from 1), failure and errorCode say which and why.
    bool read(uint32_t lba, uint32_t count, uint8_t* sectors);

    uint32_t failedTrack = 0;
    ReadFailure failure = ReadFailure::kNone;
    uint32_t errorCode = 0;

private:
    bool readData(uint32_t k, uint32_t first, uint32_t count, uint8_t* userData);

    const SystemCalls& system_;
    const SetListing& set_;
    const DiscLayout& layout_;
    DiscAudio audio_;
    int64_t shiftBytes_;
    std::vector<FileHandle> isos_;  // a track's ISO, once opened
    std::vector<uint8_t> userData_;
};
