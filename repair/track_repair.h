#pragma once
#include <cstdint>

// What the repair did to one track's file.
enum class TrackAction {
    kNone,        // it had its size (and, for audio, the canonical layout)
    kReduced,     // cut to its size
    kEnlarged,    // padded to its size
    kSizedAgain,  // rewritten or finished at the size it had
    kFailed,      // left as it was, or as far as a failed step took it: the fault says why
    kNotReached,  // the checks before any change failed
};

// Why a track's repair failed.
enum class TrackFault {
    kNone,
    kSystem,          // a call to the system failed: errorCode says why
    kNotCdAudio,      // a WAV file that is no CD audio, or whose header is broken
    kBeyondLimit,     // its audio would change by more than the limit allows
    kDataCutRefused,  // cutting a data track would throw away bytes that are not zero
    kWaveInDataSlot,  // a WAV file stands in a data track's place
    kOther,           // the events say why
};

// How one track's repair ended, as its steps return it: done, or the fault
// and the system's code of the first call that failed (0 for none).
// headerRefused: the header check of CD audio refused the file's header.
struct TrackRepairEnd {
    bool done;
    TrackFault fault;
    uint32_t errorCode;
    bool headerRefused;

    static TrackRepairEnd success() { return TrackRepairEnd{true, TrackFault::kNone, 0, false}; }
    // A failure of a call to the system, or of a step that had none.
    static TrackRepairEnd failedCall(uint32_t code) {
        return TrackRepairEnd{false, code != 0 ? TrackFault::kSystem : TrackFault::kOther, code, false};
    }
    static TrackRepairEnd refused(TrackFault fault, bool header = false) {
        return TrackRepairEnd{false, fault, 0, header};
    }
    explicit operator bool() const { return done; }
};
