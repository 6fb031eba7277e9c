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
constexpr size_t kAloneTries = 4;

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

// The offsets at which the track's CRC-32 is its file's, as indexes from
// the first (the most negative), nearest to index near first.
std::vector<uint32_t> crcMatchesNear(const std::vector<uint32_t>& crcs, uint32_t crc, uint32_t near) {
    std::vector<uint32_t> found;
    for (uint32_t i = 0; i < kOffsets; ++i) {
        if (crcs[i] == crc) found.push_back(i);
    }
    std::stable_sort(found.begin(), found.end(), [near](uint32_t a, uint32_t b) {
        return std::abs(int64_t(a) - int64_t(near)) < std::abs(int64_t(b) - int64_t(near));
    });
    return found;
}

int32_t offsetAt(uint32_t index) { return int32_t(index) - kLargestOffset; }

// The dump and offset at which the most tracks are confirmed, and which.
struct BestOffset {
    const RedumpDump* dump = nullptr;
    uint32_t index = 0;
    std::vector<DumpTrack> files;
    std::vector<bool> matches;  // one a file
    uint32_t count = 0;
};

}  // namespace

bool AudioVerdict::anyLossy() const {
    return std::any_of(tracks.begin(), tracks.end(),
                       [](const AudioTrackVerdict& t) { return t.kind == AudioTrackKind::kLossy; });
}

AudioVerdict verifyAudioTracks(const RunContext& run, const SetListing& set, int row,
                               const std::vector<RedumpDump>& dumps, const std::vector<LossyTrack>& lossy) {
    AudioVerdict verdict{AudioVerdictKind::kNoAudio, "", 0, 0, 0, {}};
    uint32_t tracks = summarizeTitle(row).trackCount;
    std::vector<uint32_t> compared;
    std::vector<size_t> verdictOf;  // where each compared track's verdict stands in verdict.tracks
    for (uint32_t k = 0; k < tracks && k < set.count; ++k) {
        if (titleTable[row].tracks[k].isAudio == 0) continue;
        auto source = std::find_if(lossy.begin(), lossy.end(), [k](const LossyTrack& t) { return t.track == k + 1; });
        if (source != lossy.end()) {
            verdict.tracks.push_back(AudioTrackVerdict{k + 1, AudioTrackKind::kLossy, 0, {}, source->source});
            continue;
        }
        compared.push_back(k);
        verdictOf.push_back(verdict.tracks.size());
        verdict.tracks.push_back(AudioTrackVerdict{k + 1, AudioTrackKind::kNoData, 0, noDataOf(dumps, k), ""});
    }
    if (verdict.tracks.empty()) return verdict;
    verdict.kind = compared.empty() ? AudioVerdictKind::kAllLossy : AudioVerdictKind::kNoData;
    if (compared.empty()) return verdict;
    DiscAudio audio(run.system, set, row);
    auto unreadable = [&] {
        for (size_t at : verdictOf) verdict.tracks[at].kind = AudioTrackKind::kUnreadable;
        verdict.kind = AudioVerdictKind::kUnreadable;
        verdict.errorCode = audio.errorCode;
        verdict.failedTrack = audio.failedTrack;
        return verdict;
    };
    auto stepOf = [tracks](const RedumpDump& dump, const DumpTrack& track) {
        return ProgressStep{Work::kVerifying, track.entry->track, tracks, dump.name.c_str(), 0, track.entry->size};
    };
    // A file's CRC-32 at every offset, by where it lies: dumps alike share it.
    std::map<std::pair<int64_t, uint64_t>, std::vector<uint32_t>> crcsOf;
    auto crcsOfFile = [&crcsOf](const DumpTrack& track) -> std::vector<uint32_t>& {
        return crcsOf[{track.start, track.entry->size}];
    };
    BestOffset best;
    for (const RedumpDump& dump : dumps) {
        if (!dump.audioKnown) continue;
        verdict.kind = AudioVerdictKind::kNoMatch;
        std::vector<DumpTrack> files;
        for (uint32_t k : compared) {
            int64_t start = int64_t(dump.layout.spans[k].fileStart) * kRawSectorSize;
            files.push_back(DumpTrack{dump.tracks[k], start});
        }
        // How many tracks' CRC-32s are their files' at each offset.
        std::vector<uint16_t> matching(kOffsets, 0);
        for (const DumpTrack& track : files) {
            std::vector<uint32_t>& crcs = crcsOfFile(track);
            if (crcs.empty() && !rollingCrcs(audio, track, stepOf(dump, track), run, &crcs)) return unreadable();
            for (uint32_t i = 0; i < kOffsets; ++i) matching[i] += crcs[i] == track.entry->crc32 ? 1 : 0;
        }
        std::vector<uint32_t> offsets;
        for (uint32_t i = 0; i < kOffsets; ++i) {
            if (matching[i] > best.count) offsets.push_back(i);
        }
        // The most tracks first; the offset nearest none among equals, the
        // likeliest where silence lets several match.
        std::sort(offsets.begin(), offsets.end(), [&matching](uint32_t a, uint32_t b) {
            if (matching[a] != matching[b]) return matching[a] > matching[b];
            return std::abs(offsetAt(a)) < std::abs(offsetAt(b));
        });
        for (uint32_t i : offsets) {
            if (matching[i] <= best.count) break;
            std::vector<bool> matches(files.size(), false);
            uint32_t count = 0;
            for (size_t t = 0; t < files.size(); ++t) {
                const DumpTrack& track = files[t];
                if (crcsOfFile(track)[i] != track.entry->crc32) continue;
                bool read = true;
                matches[t] = sha1Matches(audio, track, offsetAt(i), stepOf(dump, track), run, &read);
                if (!read) return unreadable();
                count += matches[t] ? 1 : 0;
            }
            if (count > best.count) best = BestOffset{&dump, i, files, matches, count};
        }
        if (best.count == compared.size()) break;
    }
    if (verdict.kind == AudioVerdictKind::kNoData) return verdict;
    for (size_t at : verdictOf) verdict.tracks[at].kind = AudioTrackKind::kNoMatch;
    if (best.dump == nullptr) return verdict;
    verdict.name = best.dump->name;
    verdict.offsetSamples = offsetAt(best.index);
    for (size_t t = 0; t < best.files.size(); ++t) {
        AudioTrackVerdict& track = verdict.tracks[verdictOf[t]];
        if (best.matches[t]) {
            track.kind = AudioTrackKind::kMatches;
            continue;
        }
        // Where this track alone would match: the nearest offset its SHA-1
        // confirms. A CRC-32 that matches where the SHA-1 does not is a
        // DAT's error or a one in four billion chance: a few are tried.
        const DumpTrack& file = best.files[t];
        std::vector<uint32_t> near = crcMatchesNear(crcsOfFile(file), file.entry->crc32, best.index);
        if (near.size() > kAloneTries) near.resize(kAloneTries);
        for (uint32_t i : near) {
            bool read = true;
            bool matches = sha1Matches(audio, file, offsetAt(i), stepOf(*best.dump, file), run, &read);
            if (!read) return unreadable();
            if (!matches) continue;
            track.kind = AudioTrackKind::kOtherOffset;
            track.aloneOffset = offsetAt(i);
            break;
        }
    }
    if (best.count == compared.size()) verdict.kind = AudioVerdictKind::kMatches;
    return verdict;
}
