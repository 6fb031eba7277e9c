#pragma once
#include <cstdint>

#include "core/progress.h"

struct SetListing;

// What the engine tells as it works: a step done, something found, a fault.
// An event carries the facts, never words: the names it is about, up to
// three numbers in the order its kind gives them (below, after each kind),
// the system's error code of a call that failed, and for a decoder's error
// why, as a DecodeFault. The front ends' presenter puts it in words; a test
// records it.
enum class EventKind : uint16_t {
    // A repair of a set. name: the set's folder; numbers: the title's row, its track count.
    kRepairStarted,
    kTrackStarted,           // name: the track's file
    kTrackSizeCorrect,       // numbers: the size
    kTrackSizeCorrectAgain,  // numbers: the size
    kTrackReduced,           // numbers: by how many bytes
    kTrackEnlarged,          // numbers: by how many bytes
    kTrackFailed,            // the track's part ends after its error
    kSheetWritten,           // name: the sheet's name
    kSheetFailed,
    kChecksFailed,           // the checks before any change, or the read-back, found problems
    kRepairFailed,           // numbers: the failures
    kWaveFormatWarning,      // a WAV file that is no CD audio was among the failures
    kNoChangesMade,
    kRepairSucceeded,
    kRepairStopped,          // numbers: the tracks done, the track count; the report's summary

    // An audio track's file.
    kWaveVerified,
    kTrailingBytesRemoved,
    kRewroteWave,             // numbers: its bytes of audio
    kFinishingEarlierResize,  // numbers: the size it is resized to
    kWaveResizeRefused,       // numbers: the limit in bytes, the change in bytes, the change in whole seconds (+1)
    kInvalidWaveFormat,
    kCannotOpenWave,            // errorCode
    kCannotPutRewrittenWave,    // name: the track's file; errorCode
    kWaveVerificationFailed,    // errorCode
    kInvalidRiffSize,
    kInvalidSoundFormat,
    kInvalidSampleRate,         // numbers: the rate
    kInvalidChannelCount,       // numbers: the channels
    kInvalidBitsPerSample,      // numbers: the bits
    kInvalidByteRate,           // numbers: the rate
    kInvalidBlockAlign,         // numbers: the alignment
    kDataChunkTooLarge,         // numbers: the data chunk's size
    kWaveAudioNotPcm,           // numbers: the format tag
    kWaveAudioRate,             // numbers: the rate
    kWaveAudioChannels,         // numbers: the channels
    kWaveAudioBits,             // numbers: the bits
    kNoCdAudioChunks,           // name: the file
    kCannotOpenToCheckHeader,   // name: the file; errorCode
    kCannotReadToCheckHeader,   // name: the file; errorCode
    kOtherLayoutAtSize,         // name: the file
    kMoreAudioThanCdTrack,
    kCannotFindFreeSpace,       // errorCode
    kRewriteNeedsFreeSpace,     // numbers: the bytes needed
    kCannotCreate,              // name: the file; errorCode
    kRewriteFailed,             // errorCode

    // A data track's file.
    kCannotOpenForUpdating,   // errorCode
    kCannotReadDataTrack,     // errorCode
    kWaveInDataTrackPlace,
    kDataCutWouldLoseData,    // numbers: the size it would be cut to, the bytes cut, those not zero

    // Any track's file.
    kSizeOutsideRange,      // numbers: the size asked for, the smallest allowed (both signed 32-bit)
    kTooLargeToResize,
    kResizeFailed,          // errorCode

    // The sheet, and the checks before and after the changes.
    kCannotOpenSheet,             // name: the sheet's name; errorCode
    kSheetWriteFailed,            // errorCode
    kCannotPutSheetInPlace,       // name: the sheet's name; errorCode
    kNameHoldsDoubleQuote,        // name: the file
    kCannotLookAt,                // name: the file; errorCode
    kNotRegularFile,              // name: the file
    kNamesAreSameFile,            // name, other: the two files
    kNotRegularWhereSheetGoes,    // name: the sheet's name
    kAfterRepairCannotLookAt,     // name: the file; errorCode
    kAfterRepairWrongSize,        // name: the file; numbers: its size, the size it should have
    kAfterRepairSheetWrong,       // name: the sheet's name

    // Decoding compressed tracks. A decoder's error carries its DecodeFault.
    kCompressedInDataTrackPlace,     // name: the compressed file
    kCannotBeDecodedNothingWritten,  // name: the file
    kPathTooLongToWriteBeside,       // name: the WAV file's path
    kDecodedSizeBeyondLimit,         // name: the file; numbers: its audio bytes, the track's
    kDecodingFailedBecause,          // name: the file, other: its WAV file
    kDecodingFailed,                 // name: the file, other: its WAV file; errorCode
    kDecoded,                        // name: the file, other: its WAV file; numbers: its audio bytes, the track's
    kNoGaplessInformation,           // name: the file
    kDecodingEnded,                  // the tracks' part of the report ends
    kDecodingStopped,                // numbers: the tracks decoded, the compressed tracks; the summary

    // Exporting a set.
    kCannotOpenTrack,              // name: the track's file; errorCode
    kChangedSinceChecked,          // name: the track's file
    kWritingFailed,                // name: the path written; errorCode
    kCannotWriteSheet,             // name: the sheet's path; errorCode
    kWrongKindForSlot,             // name: the file; numbers: 1 where its slot is an audio track's
    kNothingWritten,
    kExportPathTooLong,            // name: the folder, other: the files' name
    kCannotTellWhetherExists,      // name: the path; errorCode
    kExistsAlready,                // name: the path
    kSheetOfAnother,               // name: the sheet's path
    kCannotPutInPlace,             // name: the path; errorCode
    kChdPathTooLong,               // name: the CHD's path
    kCannotMakeWorkFolder,         // name: the folder; errorCode
    kCannotWriteIntoWorkFolder,    // name: the work folder; errorCode
    kCannotMakeExportFolder,       // name: the folder; errorCode
    kExportNeedsSizes,             // the files are not at their title's sizes
    kExportStopped,                // before a track: what was written is taken back
    kAudioShifted,                 // name: the dump's disc; numbers: the samples (signed 32-bit)
    kAudioOffsetUnverified,        // the audio matches no dump at one offset: it is not shifted
    kChdmanCouldNotRun,            // numbers: the ChdmanStep; errorCode
    kChdmanFailed,                 // numbers: the ChdmanStep, its exit code, 1 where its output was shown as it ran
    kChdmanSaid,                   // name: the last lines chdman wrote, each begun with a TAB and ended with CR LF
    kSheetBeyondLoader,            // name: the device; numbers: the SheetLimit broken, the sheet's, the loader's
    kRegionFromPath,               // name: the device; other: the path whose "(USA)" makes a Japanese game the USA's
    kReportedNotToBoot,            // name: the device: the title is exported all the same

    // A set another run is working on: this one waits for it. name: the set's folder.
    kWaitingForAnotherRun,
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

struct Event {
    EventKind kind;
    const char* name = nullptr;   // the file, folder or path it is about
    const char* other = nullptr;  // a second one
    uint64_t numbers[3] = {};
    uint32_t errorCode = 0;  // the system's, of a call that failed; 0 for none
    const DecodeFault* fault = nullptr;
};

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
