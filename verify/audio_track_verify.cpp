#include "verify/audio_track_verify.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "catalogue/title_summary.h"
#include "disc/cd_sector.h"
#include "export/disc_audio.h"
#include "platform/crc32.h"
#include "platform/sha1.h"

namespace {

constexpr int64_t kSlackBytes = int64_t(kLargestOffset) * 4;  // each way
constexpr uint32_t kOffsets = 2 * kLargestOffset + 1;
constexpr uint32_t kReadBlock = 256 * 1024;

// One track file of a dump, where it lies on the disc.
struct DumpTrack {
    const RedumpEntry* entry;
    int64_t start;  // in bytes, at offset 0
};

// Feeds length bytes of the disc's audio from start to take(bytes, count),
// telling progress how far the track is.
template <typename Take>
bool readRange(DiscAudio& audio, int64_t start, uint64_t length, const ProgressStep& step, const RunContext& run,
               Take take) {
    auto block = std::make_unique<uint8_t[]>(kReadBlock);
    for (uint64_t done = 0; done < length;) {
        uint32_t count = uint32_t(std::min<uint64_t>(kReadBlock, length - done));
        if (!audio.read(start + int64_t(done), count, block.get())) return false;
        take(block.get(), count);
        done += count;
        ProgressStep now = step;
        now.done = done;
        run.advance(now);
    }
    return true;
}

// The CRC-32 of the track's file at every offset, from the first (the most
// negative) on: one pass over the file at that offset, then each next byte
// rolled in and the byte that leaves rolled out. A byte v that leaves a
// window of L bytes takes away crc(v followed by L zeros) ^ crc(L zeros),
// which is v's CRC carried over L zero bytes (zlib's combine with nothing).
bool rollingCrcs(DiscAudio& audio, const DumpTrack& track, const ProgressStep& step, const RunContext& run,
                 std::vector<uint32_t>* crcs) {
    uint64_t length = track.entry->size;
    int64_t first = track.start - kSlackBytes;
    uLong crc = 0;
    auto sum = [&crc](const uint8_t* bytes, uint32_t count) { crc = crc32Continued(uint32_t(crc), bytes, count); };
    if (!readRange(audio, first, length, step, run, sum)) return false;
    std::vector<uint8_t> leaving(2 * kSlackBytes), entering(2 * kSlackBytes);
    if (!audio.read(first, uint32_t(leaving.size()), leaving.data()) ||
        !audio.read(first + int64_t(length), uint32_t(entering.size()), entering.data())) {
        return false;
    }
    // A track of a CD is under 1 GiB: z_off_t holds its length everywhere
    // (it is 32 bits on Windows).
    uLong carried[256];
    for (uint32_t v = 0; v < 256; ++v) {
        uint8_t byte = uint8_t(v);
        carried[v] = crc32_combine(crc32(crc32(0, Z_NULL, 0), &byte, 1), 0, z_off_t(length));
    }
    crcs->assign(kOffsets, 0);
    (*crcs)[0] = uint32_t(crc);
    for (size_t i = 0; i < leaving.size(); ++i) {
        crc = crc32(crc, &entering[i], 1) ^ carried[leaving[i]];
        if ((i + 1) % 4 == 0) (*crcs)[(i + 1) / 4] = uint32_t(crc);
    }
    return true;
}

bool sha1Matches(DiscAudio& audio, const DumpTrack& track, int32_t offset, const ProgressStep& step,
                 const RunContext& run, bool* read) {
    Sha1 sha1;
    auto hash = [&sha1](const uint8_t* bytes, uint32_t count) { sha1.update(bytes, count); };
    *read = readRange(audio, track.start + int64_t(offset) * 4, track.entry->size, step, run, hash);
    uint8_t digest[kSha1Size];
    sha1.finish(digest);
    return *read && std::memcmp(digest, track.entry->sha1, sizeof digest) == 0;
}

}  // namespace

AudioVerdict verifyAudioTracks(const RunContext& run, const SetListing& set, int row,
                               const std::vector<RedumpDump>& dumps, const std::vector<LossyTrack>& lossy) {
    AudioVerdict verdict{AudioVerdictKind::kNoAudio, "", 0, 0, lossy};
    std::vector<uint32_t> compared;
    bool anyAudio = false;
    for (uint32_t k = 0, count = summarizeTitle(row).trackCount; k < count && k < set.count; ++k) {
        if (titleTable[row].tracks[k].isAudio == 0) continue;
        anyAudio = true;
        bool isLossy = std::any_of(lossy.begin(), lossy.end(), [k](const LossyTrack& t) { return t.track == k + 1; });
        if (!isLossy) compared.push_back(k);
    }
    if (!anyAudio) return verdict;
    verdict.kind = compared.empty() ? AudioVerdictKind::kAllLossy : AudioVerdictKind::kNoData;
    if (compared.empty()) return verdict;
    DiscAudio audio(run.system, set, row);
    uint32_t tracks = summarizeTitle(row).trackCount;
    // A file's CRC-32 at every offset, by where it lies: dumps alike share it.
    std::map<std::pair<int64_t, uint64_t>, std::vector<uint32_t>> crcsOf;
    for (const RedumpDump& dump : dumps) {
        if (!dump.audioKnown) continue;
        verdict.kind = AudioVerdictKind::kNoMatch;
        std::vector<DumpTrack> files;
        for (uint32_t k : compared) {
            int64_t start = int64_t(dump.layout.spans[k].fileStart) * kRawSectorSize;
            files.push_back(DumpTrack{dump.tracks[k], start});
        }
        // The offsets at which every track's CRC-32 is its file's.
        std::vector<bool> candidate(kOffsets, true);
        for (const DumpTrack& track : files) {
            std::vector<uint32_t>& crcs = crcsOf[{track.start, track.entry->size}];
            ProgressStep step{Work::kVerifying, track.entry->track, tracks, dump.name.c_str(), 0, track.entry->size};
            if (crcs.empty() && !rollingCrcs(audio, track, step, run, &crcs)) {
                return AudioVerdict{AudioVerdictKind::kUnreadable, "", 0, audio.errorCode, lossy};
            }
            for (uint32_t i = 0; i < kOffsets; ++i) candidate[i] = candidate[i] && crcs[i] == track.entry->crc32;
        }
        std::vector<int32_t> offsets;
        for (uint32_t i = 0; i < kOffsets; ++i) {
            if (candidate[i]) offsets.push_back(int32_t(i) - kLargestOffset);
        }
        // The offset nearest none is the likeliest where silence lets several match.
        std::sort(offsets.begin(), offsets.end(), [](int32_t a, int32_t b) { return std::abs(a) < std::abs(b); });
        for (int32_t offset : offsets) {
            bool all = true, read = true;
            for (size_t t = 0; all && t < files.size(); ++t) {
                const DumpTrack& track = files[t];
                ProgressStep step{Work::kVerifying, track.entry->track, tracks, dump.name.c_str(), 0, track.entry->size};
                all = sha1Matches(audio, track, offset, step, run, &read);
                if (!read) return AudioVerdict{AudioVerdictKind::kUnreadable, "", 0, audio.errorCode, lossy};
            }
            if (all) return AudioVerdict{AudioVerdictKind::kMatches, dump.name, offset, 0, lossy};
        }
    }
    return verdict;
}
