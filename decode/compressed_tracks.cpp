#include "decode/compressed_tracks.h"

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "catalogue/title_table.h"
#include "core/event_record.h"
#include "decode/wave_decoding.h"
#include "scan/track_kind.h"

namespace {

const char* const kPatterns[] = {"*.MP3", "*.OGG", "*.FLAC", nullptr};

bool isCompressed(const char* name) { return isCompressedKind(trackKindOf(name)); }

// Tracks decoded side by side tell the run's progress one at a time, unless
// it takes steps from any thread: then none waits for another.
class SharedProgress : public Events {
public:
    explicit SharedProgress(Events& events) : events_(events), oneAtATime_(!events.takesStepsFromAnyThread()) {}
    void tell(const Event& event) override { events_.tell(event); }
    void scanned(const SetListing& set, int row) override { events_.scanned(set, row); }
    void advance(const ProgressStep& step) override {
        if (!oneAtATime_) {
            events_.advance(step);
            return;
        }
        std::lock_guard<std::mutex> lock(lock_);
        events_.advance(step);
    }

private:
    Events& events_;
    bool oneAtATime_;
    std::mutex lock_;
};

}  // namespace

const CompressedTracks* compressedTracks() {
    static const CompressedTracks tracks = {kPatterns, compressedWaveSize};
    return &tracks;
}

uint32_t decodingThreads() {
    unsigned processors = std::thread::hardware_concurrency();
    return processors == 0 ? 1 : processors > kMostDecodingThreads ? kMostDecodingThreads : processors;
}

DecodeOutcome decodeCompressedTracks(const RunContext& run, SetListing* set, int row, uint32_t limitBytes,
                                     uint32_t threads) {
    std::vector<uint32_t> jobs;  // the set's compressed tracks, in track order
    for (uint32_t k = 0; k < set->count; ++k) {
        if (isCompressed(set->files[k].name)) jobs.push_back(k);
    }
    uint32_t count = static_cast<uint32_t>(jobs.size());
    const TrackSpec* tracks = titleTable[row].tracks;
    SharedProgress shared(run.events);
    std::vector<EventRecord> records(count, EventRecord(&shared));
    std::vector<std::array<char, kMaxPath>> waves(count);
    std::vector<char> decoded(count, 0);  // not vector<bool>: its elements share bytes across threads
    std::vector<char> begun(count, 0);
    bool alone = threads <= 1 || count <= 1;
    // One track's decoding; side by side each tells its own record, which
    // the run hears in track order as soon as the tracks before it have
    // ended too: a front end shows each track's lines as it can.
    auto decodeOne = [&](uint32_t j) {
        if (run.stopAsked()) return;
        begun[j] = 1;
        TrackFile& file = set->files[jobs[j]];
        RunContext into = run.heardBy(alone ? run.events : records[j]);
        if (tracks[jobs[j]].isAudio == 0) {
            into.tell(event::CompressedInDataTrackPlace{file.name});
            return;
        }
        waveNameOf(file.name, waves[j].data());
        decoded[j] = decodeIntoWave(into, set->folder.c_str(), file.name, waves[j].data(), tracks[jobs[j]].byteSize,
                                    DecodeStep{file.size, file.length, limitBytes, j + 1, count});
    };
    if (alone) {
        for (uint32_t j = 0; j < count; ++j) decodeOne(j);
    } else {
        std::atomic<uint32_t> next{0};
        std::mutex telling;
        std::vector<char> ended(count, 0);
        uint32_t told = 0;  // the records before it have been told
        std::vector<std::thread> workers;
        for (uint32_t t = 0; t < threads && t < count; ++t) {
            workers.emplace_back([&] {
                for (uint32_t j; (j = next++) < count;) {
                    decodeOne(j);
                    std::lock_guard<std::mutex> lock(telling);
                    ended[j] = 1;
                    for (; told < count && ended[told]; ++told) records[told].replayTo(run.events);
                }
            });
        }
        for (std::thread& worker : workers) worker.join();
    }
    uint32_t failures = 0, notReached = 0;
    for (uint32_t j = 0; j < count; ++j) {
        if (!begun[j]) {
            ++notReached;
            continue;
        }
        if (!decoded[j]) {
            ++failures;
            continue;
        }
        // The track is its WAV file now, as a listing would find it.
        TrackFile& file = set->files[jobs[j]];
        std::memcpy(file.name, waves[j].data(), kMaxPath);
        file.size = file.fileSize = tracks[jobs[j]].byteSize;
        file.length = TrackLength::kOfFile;
        file.wave = WaveForm::kNotLooked;
    }
    if (count > 0) run.tell(event::DecodingEnded{});
    return DecodeOutcome{count - failures - notReached, failures, notReached};
}
