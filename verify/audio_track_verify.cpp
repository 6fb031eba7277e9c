#include "verify/audio_track_verify.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "catalogue/disc_layout.h"
#include "catalogue/title_summary.h"
#include "export/cd_sector.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/sha1.h"
#include "platform/system_calls.h"
#include "scan/track_kind.h"
#include "scan/track_scan.h"

namespace {

constexpr int64_t kSlackBytes = int64_t(kLargestOffset) * 4;  // each way
constexpr uint32_t kOffsets = 2 * kLargestOffset + 1;
constexpr uint32_t kWaveHeaderSize = 44;
constexpr uint32_t kReadBlock = 256 * 1024;
constexpr uint32_t kPregapAfterData = 150;

// The set's audio as it lies on the disc, a byte a position: each WAV file's
// audio from its track's first sector, silence everywhere else (gaps, data
// tracks, before the disc and after it).
class DiscAudio {
public:
    DiscAudio(const SetListing& set, int row) {
        for (uint32_t k = 0; k < set.count; ++k) {
            const TrackSpec& track = titleTable[row].tracks[k];
            if (track.isAudio == 0) continue;
            int64_t begin = int64_t(trackStart(row, k)) * kRawSectorSize;
            pieces_.push_back(Piece{begin, begin + int64_t(trackSectors(track)) * kRawSectorSize, set.pathOf(k)});
        }
    }

    ~DiscAudio() {
        for (Piece& piece : pieces_) {
            if (piece.file != kNoFile) systemCalls->closeFile(piece.file);
        }
    }

    // count bytes from position; false, with errorCode, when a file fails.
    bool read(int64_t position, uint32_t count, uint8_t* out) {
        std::memset(out, 0, count);
        for (Piece& piece : pieces_) {
            int64_t from = std::max(position, piece.begin), to = std::min(position + int64_t(count), piece.end);
            if (from >= to) continue;
            if (piece.file == kNoFile) piece.file = systemCalls->openForReading(piece.path.c_str());
            uint64_t at = 0;
            uint32_t wanted = uint32_t(to - from), got = 0;
            if (piece.file == kNoFile ||
                !systemCalls->seekFile(piece.file, kWaveHeaderSize + (from - piece.begin), SeekOrigin::kBegin, &at) ||
                !systemCalls->readFile(piece.file, out + (from - position), wanted, &got) || got != wanted) {
                errorCode = lastErrorCode();
                return false;
            }
        }
        return true;
    }

    uint32_t errorCode = 0;

private:
    struct Piece {
        int64_t begin, end;  // of its audio on the disc, in bytes
        std::string path;
        FileHandle file = kNoFile;
    };
    std::vector<Piece> pieces_;
};

// One track file of a dump, where it lies on the disc.
struct DumpTrack {
    const RedumpEntry* entry;
    int64_t start;  // in bytes, at offset 0
};

// Feeds length bytes of the disc's audio from start to take(bytes, count),
// telling progress how far the track is.
template <typename Take>
bool readRange(DiscAudio& audio, int64_t start, uint64_t length, const ProgressStep& step, Progress* progress,
               Take take) {
    auto block = std::make_unique<uint8_t[]>(kReadBlock);
    for (uint64_t done = 0; done < length;) {
        uint32_t count = uint32_t(std::min<uint64_t>(kReadBlock, length - done));
        if (!audio.read(start + int64_t(done), count, block.get())) return false;
        take(block.get(), count);
        done += count;
        if (progress != nullptr) {
            ProgressStep now = step;
            now.done = done;
            progress->advance(now);
        }
    }
    return true;
}

// The CRC-32 of the track's file at every offset, from the first (the most
// negative) on: one pass over the file at that offset, then each next byte
// rolled in and the byte that leaves rolled out. A byte v that leaves a
// window of L bytes takes away crc(v followed by L zeros) ^ crc(L zeros),
// which is v's CRC carried over L zero bytes (zlib's combine with nothing).
bool rollingCrcs(DiscAudio& audio, const DumpTrack& track, const ProgressStep& step, Progress* progress,
                 std::vector<uint32_t>* crcs) {
    uint64_t length = track.entry->size;
    int64_t first = track.start - kSlackBytes;
    uLong crc = crc32(0, Z_NULL, 0);
    auto sum = [&crc](const uint8_t* bytes, uint32_t count) { crc = crc32(crc, bytes, count); };
    if (!readRange(audio, first, length, step, progress, sum)) return false;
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
                 Progress* progress, bool* read) {
    Sha1 sha1;
    auto hash = [&sha1](const uint8_t* bytes, uint32_t count) { sha1.update(bytes, count); };
    *read = readRange(audio, track.start + int64_t(offset) * 4, track.entry->size, step, progress, hash);
    uint8_t digest[kSha1Size];
    sha1.finish(digest);
    return *read && std::memcmp(digest, track.entry->sha1, sizeof digest) == 0;
}

// The compressed file a WAV track was decoded from, when a lossy one is
// beside it among the folder's entries.
std::string lossySource(const std::vector<FolderFile>& entries, const char* wave) {
    if (trackKindOf(wave) != TrackKind::kWave) return "";
    for (TrackKind lossy : {TrackKind::kMp3, TrackKind::kOggVorbis}) {
        for (const FolderFile& entry : entries) {
            if (trackKindOf(entry.name.c_str()) != lossy) continue;
            char decoded[kMaxPath];
            waveNameOf(entry.name.c_str(), decoded);
            if (sameNameIgnoringCase(decoded, wave)) return entry.name;
        }
    }
    return "";
}

}  // namespace

AudioVerdict verifyAudioTracks(const SetListing& set, int row, const std::vector<RedumpEntry>& entries,
                               Progress* progress) {
    AudioVerdict verdict{AudioVerdictKind::kNoAudio, "", 0, "", 0};
    std::vector<uint32_t> audioTracks;
    for (uint32_t k = 0, count = summarizeTitle(row).trackCount; k < count && k < set.count; ++k) {
        if (titleTable[row].tracks[k].isAudio != 0) audioTracks.push_back(k);
    }
    if (audioTracks.empty()) return verdict;
    // A folder that cannot be read here shows no lossy file; its tracks are
    // then compared as they are.
    std::vector<FolderFile> folderFiles;
    readFolderFiles(set.folder.c_str(), &folderFiles);
    for (uint32_t k : audioTracks) {
        std::string source = lossySource(folderFiles, set.files[k].name);
        if (!source.empty()) {
            verdict.kind = AudioVerdictKind::kLossy;
            verdict.lossyTrack = source;
            return verdict;
        }
    }
    // Each dump with a file for every audio track, by the dump's name.
    std::map<std::string, std::vector<DumpTrack>> dumps;
    for (const RedumpEntry& entry : entries) {
        for (uint32_t k : audioTracks) {
            if (entry.track != k + 1) continue;
            bool afterData = k > 0 && titleTable[row].tracks[k - 1].isAudio == 0;
            int64_t start = int64_t(trackStart(row, k) - (afterData ? kPregapAfterData : 0)) * kRawSectorSize;
            dumps[entry.name].push_back(DumpTrack{&entry, start});
        }
    }
    verdict.kind = AudioVerdictKind::kNoData;
    DiscAudio audio(set, row);
    uint32_t tracks = summarizeTitle(row).trackCount;
    for (auto& [name, dump] : dumps) {
        if (dump.size() != audioTracks.size()) continue;
        verdict.kind = AudioVerdictKind::kNoMatch;
        // The offsets at which every track's CRC-32 is its file's.
        std::vector<bool> candidate(kOffsets, true);
        std::vector<uint32_t> crcs;
        for (const DumpTrack& track : dump) {
            ProgressStep step{Work::kVerifying, track.entry->track, tracks, name.c_str(), 0, track.entry->size};
            if (!rollingCrcs(audio, track, step, progress, &crcs)) {
                return AudioVerdict{AudioVerdictKind::kUnreadable, "", 0, "", audio.errorCode};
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
            for (size_t t = 0; all && t < dump.size(); ++t) {
                const DumpTrack& track = dump[t];
                ProgressStep step{Work::kVerifying, track.entry->track, tracks, name.c_str(), 0, track.entry->size};
                all = sha1Matches(audio, track, offset, step, progress, &read);
                if (!read) return AudioVerdict{AudioVerdictKind::kUnreadable, "", 0, "", audio.errorCode};
            }
            if (all) return AudioVerdict{AudioVerdictKind::kMatches, name, offset, "", 0};
        }
    }
    return verdict;
}
