#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "core/progress.h"

struct SetListing;

// Why an audio's read offset was not corrected.
enum class OffsetUncorrected : uint8_t {
    kNoMatch,  // the audio tracks match no dump at one offset
    kNoAudio,  // the title has no audio track
    kLossy,    // a track was decoded from a lossy file: its audio cannot match a dump
};

// What chdman was run for.
enum class ChdmanStep : uint8_t { kMaking, kVerifying };

// Which of a loader's limits a sheet would break: a line's length, the
// sheet's, a file's name in it.
enum class SheetLimit : uint8_t { kLine, kSheet, kFileName };

// Why a compressed track does not decode.
enum class DecodeFaultKind : uint8_t {
    kNone,
    kKindUnknown,          // no decoder takes its extension
    kLibraryMissing,       // detail: the library's file, package: Debian's package of it
    kLibraryIncomplete,    // detail: the library's file
    kDecoderCannotStart,
    kCannotOpen,
    kCannotReadThrough,    // the decoder cannot read through this program's calls
    kNoFlac,
    kNoOggVorbis,
    kNoMp3,                // detail: the decoder's own words
    kFlacNotCdAudio,       // rate, bits, channels
    kOggNotCdAudio,        // rate, channels; laterPart
    kMp3NotStereo,         // channels
    kFlacPartNotCdAudio,
    kMp3PartOtherFormat,
    kLostSync,
    kFrameChecksum,
    kFrameDamaged,
    kDecoderFailed,
    kAudioNotItsChecksum,  // the audio does not match the MD5 the file carries
    kEndsShort,            // delivered, promised; counter, damage
    kLastPageOpen,         // the last Ogg page does not end its stream
    kStreamHole,           // a part of the stream is missing or damaged
    kStreamDamaged,        // detail: the decoder's own words, where it has any
    kChangedMeanwhile,     // it decodes to another length than it did a moment before
    kHeld,                 // another program holds it, so it could not be opened now
};

// What counted the samples a stream that ends short promised.
enum class SampleCounter : uint8_t { kTag, kStreamInfo, kLastPage };

struct DecodeFault {
    DecodeFaultKind kind = DecodeFaultKind::kNone;
    uint64_t delivered = 0, promised = 0;
    uint32_t rate = 0, bits = 0, channels = 0;
    bool laterPart = false;  // a later part of a chained stream
    SampleCounter counter = SampleCounter::kTag;
    bool cut = true;         // what such a file is: a cut file, or a damaged one
    char detail[96] = "";
    char package[32] = "";
};

// What the engine tells as it works: a step done, something found, a fault.
// Each kind of event is a type of its own whose fields are its facts: the
// files, folders or paths it is about, its numbers, the system's error code
// of a call that failed, a decoder's fault; never words. The front ends'
// presenter words each kind in a function of its own, with no fallback, so
// that a kind without words does not compile; a test records them. ninja's
// Status, with a method for each kind (BuildEdgeStarted), is the model.
namespace event {
// A repair of a set.
struct RepairStarted {
    std::string folder;
    int row;  // the title's
    uint32_t tracks;
};
struct TrackStarted { std::string file; };
struct TrackSizeCorrect { uint64_t size; };
struct TrackSizeCorrectAgain { uint64_t size; };
struct TrackReduced {
    uint64_t bytes;  // cut
};
struct TrackEnlarged {
    uint64_t bytes;  // added
};
// The track's part ends after its error.
struct TrackFailed {};
struct SheetWritten { std::string sheet; };
struct SheetFailed {};
// The checks before any change, or the read-back, found problems.
struct ChecksFailed {};
struct RepairFailed { uint32_t failures; };
// A WAV file that is no CD audio was among the failures.
struct WaveFormatWarning {};
struct NoChangesMade {};
struct RepairSucceeded {};
// The report's summary, when a stop was asked.
struct RepairStopped { uint32_t tracksDone; uint32_t trackCount; };

// An audio track's file.
struct WaveVerified {};
struct TrailingBytesRemoved {};
struct RewroteWave { uint64_t audioBytes; };
struct FinishingEarlierResize { uint64_t size; };
struct WaveResizeRefused {
    uint64_t limitBytes;
    uint64_t changeBytes;
    uint32_t seconds;  // the change in whole seconds, plus one
};
struct InvalidWaveFormat {};
struct CannotOpenWave { uint32_t errorCode; };
struct CannotPutRewrittenWave { std::string file; uint32_t errorCode; };
struct WaveVerificationFailed { uint32_t errorCode; };
struct InvalidRiffSize {};
struct InvalidSoundFormat {};
struct InvalidSampleRate { uint32_t rate; };
struct InvalidChannelCount { uint16_t channels; };
struct InvalidBitsPerSample { uint16_t bits; };
struct InvalidByteRate { uint32_t rate; };
struct InvalidBlockAlign { uint16_t alignment; };
struct DataChunkTooLarge { uint32_t size; };
struct WaveAudioNotPcm { uint32_t formatTag; };
struct WaveAudioRate { uint32_t rate; };
struct WaveAudioChannels { uint32_t channels; };
struct WaveAudioBits { uint32_t bits; };
struct NoCdAudioChunks { std::string file; };
struct CannotOpenToCheckHeader { std::string file; uint32_t errorCode; };
struct CannotReadToCheckHeader { std::string file; uint32_t errorCode; };
struct OtherLayoutAtSize { std::string file; };
struct MoreAudioThanCdTrack {};
struct CannotFindFreeSpace { uint32_t errorCode; };
struct RewriteNeedsFreeSpace { uint64_t bytesNeeded; };
struct CannotCreate { std::string file; uint32_t errorCode; };
struct RewriteFailed { uint32_t errorCode; };

// A data track's file.
struct CannotOpenForUpdating { uint32_t errorCode; };
struct CannotReadDataTrack { uint32_t errorCode; };
struct WaveInDataTrackPlace {};
struct DataCutWouldLoseData {
    uint64_t cutTo;  // the size the file would be cut to
    uint64_t bytesCut;
    uint64_t notZero;  // of the bytes cut
};

// Any track's file.
struct SizeOutsideRange { int32_t asked; int32_t smallest; };
struct TooLargeToResize {};
struct ResizeFailed { uint32_t errorCode; };

// The sheet, and the checks before and after the changes.
struct CannotOpenSheet { std::string sheet; uint32_t errorCode; };
struct SheetWriteFailed { uint32_t errorCode; };
struct CannotPutSheetInPlace { std::string sheet; uint32_t errorCode; };
struct NameHoldsDoubleQuote { std::string file; };
struct CannotLookAt { std::string file; uint32_t errorCode; };
struct NotRegularFile { std::string file; };
struct NamesAreSameFile { std::string file; std::string other; };
struct NotRegularWhereSheetGoes { std::string sheet; };
struct AfterRepairCannotLookAt { std::string file; uint32_t errorCode; };
struct AfterRepairWrongSize {
    std::string file;
    uint64_t size;
    uint64_t expected;  // the size it should have
};
struct AfterRepairSheetWrong { std::string sheet; };

// Decoding compressed tracks.
struct CompressedInDataTrackPlace { std::string file; };
struct CannotBeDecodedNothingWritten { std::string file; DecodeFault fault; };
struct PathTooLongToWriteBeside { std::string wavePath; };
struct DecodedSizeBeyondLimit {
    std::string file;
    uint64_t audioBytes;
    uint64_t trackBytes;  // the track's audio bytes
};
struct DecodingFailedBecause { std::string file; std::string wave; DecodeFault fault; };
struct DecodingFailed { std::string file; std::string wave; uint32_t errorCode; };
struct Decoded {
    std::string file;
    std::string wave;
    uint64_t audioBytes;
    uint64_t trackBytes;  // the track's audio bytes
};
struct NoGaplessInformation { std::string file; };
// The tracks' part of the report ends.
struct DecodingEnded {};
// The summary, when a stop was asked.
struct DecodingStopped {
    uint32_t decoded;
    uint32_t compressed;  // the compressed tracks
};

// Exporting a set.
struct CannotOpenTrack { std::string file; uint32_t errorCode; };
struct ChangedSinceChecked { std::string file; };
// It ends before its track's size now: it changed while it was read.
struct ChangedWhileRead { std::string file; };
// Another program holds it, so it could not be opened now.
struct TrackHeld { std::string file; uint32_t errorCode; };
struct WritingFailed { std::string path; uint32_t errorCode; };
struct CannotWriteSheet { std::string path; uint32_t errorCode; };
struct WrongKindForSlot {
    std::string file;
    bool audioSlot;  // its slot is an audio track's
};
struct NothingWritten {};
struct ExportPathTooLong {
    std::string folder;
    std::string name;  // the files'
};
struct CannotTellWhetherExists { std::string path; uint32_t errorCode; };
struct ExistsAlready { std::string path; };
struct SheetOfAnother { std::string path; };
struct CannotPutInPlace { std::string path; uint32_t errorCode; };
struct ChdPathTooLong { std::string path; };
struct CannotMakeWorkFolder { std::string folder; uint32_t errorCode; };
struct CannotWriteIntoWorkFolder { std::string folder; uint32_t errorCode; };
struct CannotMakeExportFolder { std::string folder; uint32_t errorCode; };
// Another run writes into it, and this one was not to wait.
struct FolderBusy { std::string folder; };
// The files are not at their title's sizes.
struct ExportNeedsSizes {};
// Before a track: what was written is taken back.
struct ExportStopped {};
// Audio written shifted by samples, as the dump of disc has it (0: as it is).
struct AudioShifted { std::string disc; int32_t samples; };
// The audio is not shifted, for why: the audio tracks match no dump at one
// offset, the title has none, or one was decoded from a lossy file (track,
// from 1, and the file it was decoded from).
struct AudioOffsetUnverified {
    OffsetUncorrected why = OffsetUncorrected::kNoMatch;
    uint32_t track = 0;
    std::string lossyFile;
};
struct ChdmanCouldNotRun { ChdmanStep step; uint32_t errorCode; };
struct ChdmanFailed {
    ChdmanStep step;
    int32_t exitCode;
    bool shownAsItRan;  // its output was shown as it ran
};
struct ChdmanSaid {
    std::string lines;  // the last it wrote, each begun with a TAB and ended with CR LF
};
// The device's loader cannot read the sheet the export would write.
struct SheetBeyondLoader {
    std::string device;  // its name
    SheetLimit limit;
    uint64_t sheet;   // the sheet's longest line, its bytes or its longest name
    uint64_t loader;  // the most the loader reads
};
// The path holds "(USA)", which makes the device take a Japanese game for the USA's.
struct RegionFromPath { std::string device; std::string path; };
// The title is reported not to boot on the device: it is exported all the same.
struct ReportedNotToBoot { std::string device; };

// A set another run is working on: this one waits for it.
// A folder another run is changing: this one waits for it. exportFolder:
// it is a folder exported into, not a set's.
struct WaitingForAnotherRun {
    std::string folder;
    bool exportFolder = false;
};

}  // namespace event

// One event, of any kind.
using Event = std::variant<
    event::RepairStarted, event::TrackStarted, event::TrackSizeCorrect, event::TrackSizeCorrectAgain,
    event::TrackReduced, event::TrackEnlarged, event::TrackFailed, event::SheetWritten, event::SheetFailed,
    event::ChecksFailed, event::RepairFailed, event::WaveFormatWarning, event::NoChangesMade, event::RepairSucceeded,
    event::RepairStopped, event::WaveVerified, event::TrailingBytesRemoved, event::RewroteWave,
    event::FinishingEarlierResize, event::WaveResizeRefused, event::InvalidWaveFormat, event::CannotOpenWave,
    event::CannotPutRewrittenWave, event::WaveVerificationFailed, event::InvalidRiffSize, event::InvalidSoundFormat,
    event::InvalidSampleRate, event::InvalidChannelCount, event::InvalidBitsPerSample, event::InvalidByteRate,
    event::InvalidBlockAlign, event::DataChunkTooLarge, event::WaveAudioNotPcm, event::WaveAudioRate,
    event::WaveAudioChannels, event::WaveAudioBits, event::NoCdAudioChunks, event::CannotOpenToCheckHeader,
    event::CannotReadToCheckHeader, event::OtherLayoutAtSize, event::MoreAudioThanCdTrack, event::CannotFindFreeSpace,
    event::RewriteNeedsFreeSpace, event::CannotCreate, event::RewriteFailed, event::CannotOpenForUpdating,
    event::CannotReadDataTrack, event::WaveInDataTrackPlace, event::DataCutWouldLoseData, event::SizeOutsideRange,
    event::TooLargeToResize, event::ResizeFailed, event::CannotOpenSheet, event::SheetWriteFailed,
    event::CannotPutSheetInPlace, event::NameHoldsDoubleQuote, event::CannotLookAt, event::NotRegularFile,
    event::NamesAreSameFile, event::NotRegularWhereSheetGoes, event::AfterRepairCannotLookAt,
    event::AfterRepairWrongSize, event::AfterRepairSheetWrong, event::CompressedInDataTrackPlace,
    event::CannotBeDecodedNothingWritten, event::PathTooLongToWriteBeside, event::DecodedSizeBeyondLimit,
    event::DecodingFailedBecause, event::DecodingFailed, event::Decoded, event::NoGaplessInformation,
    event::DecodingEnded, event::DecodingStopped, event::CannotOpenTrack, event::ChangedSinceChecked,
    event::ChangedWhileRead, event::TrackHeld, event::WritingFailed, event::CannotWriteSheet, event::WrongKindForSlot, event::NothingWritten,
    event::ExportPathTooLong, event::CannotTellWhetherExists, event::ExistsAlready, event::SheetOfAnother,
    event::CannotPutInPlace, event::ChdPathTooLong, event::CannotMakeWorkFolder, event::CannotWriteIntoWorkFolder,
    event::CannotMakeExportFolder, event::FolderBusy, event::ExportNeedsSizes, event::ExportStopped, event::AudioShifted,
    event::AudioOffsetUnverified, event::ChdmanCouldNotRun, event::ChdmanFailed, event::ChdmanSaid,
    event::SheetBeyondLoader, event::RegionFromPath, event::ReportedNotToBoot, event::WaitingForAnotherRun>;

// Where one run's events go. The engine is handed one for each run and keeps
// none of its own; ninja's Status is the model.
class Events {
public:
    virtual ~Events() = default;
    virtual void tell(const Event& event) = 0;
    // A scan of a set against the title of row has found its track files (or
    // why it found none): a new report starts with what it found.
    virtual void scanned(const SetListing& set, int row) = 0;
    // How far long work is.
    virtual void advance(const ProgressStep& step) = 0;
    // Whether advance may be called from several threads at once; see
    // Progress::takesStepsFromAnyThread.
    virtual bool takesStepsFromAnyThread() const { return false; }
};

// Events no one hears: a run whose record is all its caller wants.
class UnheardEvents : public Events {
public:
    void tell(const Event&) override {}
    void scanned(const SetListing&, int) override {}
    void advance(const ProgressStep&) override {}
};
