#include "verify/data_track_verify.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "disc/disc_layout.h"
#include "catalogue/title_summary.h"
#include "core/sparse_read.h"
#include "disc/cd_sector.h"
#include "platform/crc32.h"
#include "platform/sha1.h"

namespace {

constexpr uint32_t kBlockSectors = 256;

struct Block {
    uint8_t userData[kBlockSectors * kUserDataSize];
    Sector sectors[kBlockSectors];
};

// The data sectors of the track, made from its ISO a block at a time and
// handed to take(bytes, count); false when the ISO cannot be read whole.
template <typename Take>
Attempt encodeDataSectors(const RunContext& run, const std::string& path, uint32_t start, uint32_t sectors,
                          uint32_t track, uint32_t tracks, Take take) {
    FileHandle file = kNoFile;
    Attempt read = Attempt::of(run.system.openForReading(path.c_str(), &file));
    if (!read) return read;
    auto block = std::make_unique<Block>();
    for (uint32_t done = 0; read && done < sectors;) {
        uint32_t count = std::min(kBlockSectors, sectors - done);
        read = readSkippingHoles(run.system, file, uint64_t(done) * kUserDataSize, block->userData,
                                 count * kUserDataSize);
        if (read) {
            makeMode1Sectors(start + done, block->userData, count, block->sectors);
            take(block->sectors[0].bytes, count * kRawSectorSize);
        }
        done += count;
        if (read) run.advance(ProgressStep{Work::kVerifying, track, tracks, path.c_str(), done, sectors});
    }
    run.system.closeFile(file);
    return read;
}

// The pregap ends right before the track: with start 1000 and 150 sectors, the addresses run from
// 850 to 999. Zero sectors give an empty vector.
std::vector<Sector> pregapSectors(uint32_t start, uint32_t sectors, PregapForm form) {
    std::vector<Sector> pregap(sectors);
    for (uint32_t s = 0; s < sectors; ++s) makePregapSector(form, s, sectors, start - sectors + s, &pregap[s]);
    return pregap;
}

// Hashes the pregap and then the data, in the order they have in the dump's file. False means
// either a different digest or a failed pass; the caller tells them apart by *read.
bool sha1Matches(const RunContext& run, const std::vector<Sector>& pregap, const std::string& path, uint32_t start,
                 uint32_t sectors, uint32_t track, uint32_t tracks, const uint8_t* expected, Attempt* read) {
    Sha1 sha1;
    if (!pregap.empty()) sha1.update(pregap[0].bytes, pregap.size() * kRawSectorSize);
    auto hash = [&sha1](const uint8_t* bytes, uint32_t count) { sha1.update(bytes, count); };
    *read = encodeDataSectors(run, path, start, sectors, track, tracks, hash);
    uint8_t digest[kSha1Size];
    sha1.finish(digest);
    return read->done && std::memcmp(digest, expected, sizeof digest) == 0;
}

// A file a dump gives of the track, and where its layout puts the track's
// data in it: after pregap sectors, dataSectors of them (all the ISO's, or
// fewer where the ISO's last sectors lie in the next track's pregap).
struct Candidate {
    const RedumpEntry* entry;
    uint32_t pregap;
    uint32_t dataSectors;
};

TrackVerdict verifyTrack(const RunContext& run, const SetListing& set, int row, uint32_t k,
                         const std::vector<RedumpDump>& dumps) {
    TrackVerdict verdict{k + 1, TrackVerdictKind::kNoData, "", 0, PregapForm::kMode1, 0, noDataOf(dumps, k)};
    uint32_t start = trackStart(row, k);
    uint32_t tracks = summarizeTitle(row).trackCount;
    // Each file once, however many dumps give it: a dump's layout has already
    // found its size to fit the track.
    std::vector<Candidate> candidates;
    for (const RedumpDump& dump : dumps) {
        const RedumpEntry* entry = dump.dataKnown ? dump.tracks[k] : nullptr;
        if (entry == nullptr) continue;
        Candidate candidate{entry, dump.layout.pregapOf(k), dump.layout.spans[k].fileEnd - start};
        bool seen = std::any_of(candidates.begin(), candidates.end(), [&candidate](const Candidate& c) {
            return c.entry->size == candidate.entry->size && c.entry->crc32 == candidate.entry->crc32 &&
                   std::memcmp(c.entry->sha1, candidate.entry->sha1, 20) == 0 && c.pregap == candidate.pregap;
        });
        if (!seen) candidates.push_back(candidate);
    }
    if (candidates.empty()) return verdict;
    verdict.kind = TrackVerdictKind::kNoMatch;
    std::string path = set.pathOf(k);
    // One pass over the data sectors gives the CRC-32 of each length a
    // candidate holds of them.
    std::vector<uint32_t> lengths;
    for (const Candidate& c : candidates) lengths.push_back(c.dataSectors);
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    std::vector<uint32_t> lengthCrcs(lengths.size());
    uint32_t running = 0, summed = 0;
    size_t next = 0;
    auto sum = [&](const uint8_t* bytes, uint32_t count) {
        uint32_t sectors = count / kRawSectorSize;
        for (; next < lengths.size() && lengths[next] <= summed + sectors; ++next) {
            lengthCrcs[next] = crc32Continued(running, bytes, (lengths[next] - summed) * kRawSectorSize);
        }
        running = crc32Continued(running, bytes, count);
        summed += sectors;
    };
    Attempt read = encodeDataSectors(run, path, start, lengths.back(), k + 1, tracks, sum);
    // A track of a CD is under 1 GiB: z_off_t holds its length everywhere
    // (it is 32 bits on Windows).
    for (size_t c = 0; read && c < candidates.size(); ++c) {
        const Candidate& candidate = candidates[c];
        const RedumpEntry& entry = *candidate.entry;
        size_t length = std::lower_bound(lengths.begin(), lengths.end(), candidate.dataSectors) - lengths.begin();
        uint32_t pregap = candidate.pregap;
        for (PregapForm form : {PregapForm::kMode1, PregapForm::kSilenceThenMode1, PregapForm::kMode0}) {
            if (form == PregapForm::kSilenceThenMode1 && pregap <= kMode1PregapEnd) continue;
            std::vector<Sector> gap = pregapSectors(start, pregap, form);
            uint32_t pregapCrc = gap.empty() ? 0 : crc32Continued(0, gap[0].bytes, gap.size() * kRawSectorSize);
            uLong whole = crc32_combine(pregapCrc, lengthCrcs[length],
                                        static_cast<z_off_t>(uint64_t(candidate.dataSectors) * kRawSectorSize));
            if (whole != entry.crc32) continue;
            if (sha1Matches(run, gap, path, start, candidate.dataSectors, k + 1, tracks, entry.sha1, &read)) {
                return TrackVerdict{k + 1, TrackVerdictKind::kMatches, entry.name, pregap, form, 0, verdict.noData};
            }
        }
    }
    if (!read) {
        verdict.kind = TrackVerdictKind::kUnreadable;
        verdict.errorCode = read.errorCode;
        verdict.failure = readFailureOf(read);
    }
    return verdict;
}

}  // namespace

// Verdicts come in track order but audio tracks leave no entry, so find one by its track number,
// not by its index.
std::vector<TrackVerdict> verifyDataTracks(const RunContext& run, const SetListing& set, int row,
                                           const std::vector<RedumpDump>& dumps) {
    std::vector<TrackVerdict> verdicts;
    for (uint32_t k = 0, count = summarizeTitle(row).trackCount; k < count && k < set.count; ++k) {
        if (titleTable[row].tracks[k].isAudio != 0) continue;
        verdicts.push_back(verifyTrack(run, set, row, k, dumps));
    }
    return verdicts;
}
