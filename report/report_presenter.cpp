#include "report/report_presenter.h"

#include <string>

#include "catalogue/title_table.h"
#include "core/limits.h"
#include "platform/text.h"
#include "report/decode_texts.h"
#include "report/device_words.h"
#include "report/export_texts.h"
#include "report/fault_words.h"
#include "report/grouped_number.h"
#include "report/repair_texts.h"
#include "report/scan_report.h"

namespace {

uint32_t u32(uint64_t value) { return static_cast<uint32_t>(value); }
int32_t i32(uint64_t value) { return static_cast<int32_t>(static_cast<int64_t>(value)); }
unsigned short u16(uint64_t value) { return static_cast<unsigned short>(value); }

const char* chdmanStepWords(uint64_t step) {
    return static_cast<ChdmanStep>(step) == ChdmanStep::kVerifying ? kVerifyingTheChd : kMakingTheChd;
}

// The loader of the device named, in a sentence.
const char* loaderWords(const char* device) {
    const DeviceLayout* layout = deviceLayoutNamed(device);
    return layout != nullptr ? deviceWords(*layout).loader : device;
}

}  // namespace

void ReportPresenter::scanned(const SetListing& set, int row) {
    report_.startReport();
    reportScan(set, row, controls_, report_);
}

void ReportPresenter::advance(const ProgressStep& step) {
    if (progress_ != nullptr) progress_->advance(step);
}

void ReportPresenter::tell(const Event& event) {
    switch (event.kind) {
        case EventKind::kRepairStarted:
        case EventKind::kTrackStarted:
        case EventKind::kTrackSizeCorrect:
        case EventKind::kTrackSizeCorrectAgain:
        case EventKind::kTrackReduced:
        case EventKind::kTrackEnlarged:
        case EventKind::kTrackFailed:
        case EventKind::kSheetWritten:
        case EventKind::kSheetFailed:
        case EventKind::kChecksFailed:
        case EventKind::kRepairFailed:
        case EventKind::kWaveFormatWarning:
        case EventKind::kNoChangesMade:
        case EventKind::kRepairSucceeded:
        case EventKind::kRepairStopped:
            tellRepair(event);
            return;
        case EventKind::kCompressedInDataTrackPlace:
        case EventKind::kCannotBeDecodedNothingWritten:
        case EventKind::kPathTooLongToWriteBeside:
        case EventKind::kDecodedSizeBeyondLimit:
        case EventKind::kDecodingFailedBecause:
        case EventKind::kDecodingFailed:
        case EventKind::kDecoded:
        case EventKind::kNoGaplessInformation:
        case EventKind::kDecodingEnded:
        case EventKind::kDecodingStopped:
            tellDecoding(event);
            return;
        default:
            break;
    }
    if (event.kind >= EventKind::kWaveVerified && event.kind <= EventKind::kRewriteFailed) {
        tellWave(event);
    } else if (event.kind >= EventKind::kCannotOpenForUpdating && event.kind <= EventKind::kAfterRepairSheetWrong) {
        tellFiles(event);
    } else {
        tellExport(event);
    }
}

void ReportPresenter::tellRepair(const Event& event) {
    ReportSink& report = report_;
    const uint64_t* n = event.numbers;
    switch (event.kind) {
        case EventKind::kRepairStarted: {
            report.startReport();
            char title[kMaxPath];
            titleForUser(titleOf(static_cast<int>(n[0])), title, sizeof title);
            appendReport(report, kRepairHeading, event.name, title, u32(n[1]));
            return;
        }
        case EventKind::kTrackStarted:
            appendReport(report, kRepairTrackFile, event.name);
            return;
        case EventKind::kTrackSizeCorrect:
            appendReport(report, kActionNoneSizeCorrect, Grouped(n[0]).text);
            return;
        case EventKind::kTrackSizeCorrectAgain:
            appendReport(report, kActionSizeCorrectAgain, Grouped(n[0]).text);
            return;
        case EventKind::kTrackReduced:
            appendReport(report, kActionReduced, Grouped(n[0]).text);
            return;
        case EventKind::kTrackEnlarged:
            appendReport(report, kActionEnlarged, Grouped(n[0]).text);
            return;
        case EventKind::kTrackFailed:
        case EventKind::kSheetFailed:
        case EventKind::kChecksFailed:
            appendReport(report, kEmptyLine);
            return;
        case EventKind::kSheetWritten:
            appendReport(report, kActionWroteSheet, event.name);
            return;
        case EventKind::kRepairFailed:
            appendReport(report, kFailureErrorsOccured, u32(n[0]));
            return;
        case EventKind::kWaveFormatWarning:
            appendReport(report, kWarningWaveFormatError);
            return;
        case EventKind::kNoChangesMade:
            appendReport(report, kNoChangesMade);
            return;
        case EventKind::kRepairStopped:
            appendReport(report, kRepairStopped, u32(n[0]), u32(n[1]));
            return;
        default:
            appendReport(report, kRepairSucceeded);
            return;
    }
}

void ReportPresenter::tellWave(const Event& event) {
    ReportSink& report = report_;
    const uint64_t* n = event.numbers;
    uint32_t code = event.errorCode;
    switch (event.kind) {
        case EventKind::kWaveVerified:
            appendReport(report, kActionWaveVerified);
            return;
        case EventKind::kTrailingBytesRemoved:
            appendReport(report, kActionTrailingBytesRemoved);
            return;
        case EventKind::kRewroteWave:
            appendReport(report, kActionRewroteWave, Grouped(n[0]).text);
            return;
        case EventKind::kFinishingEarlierResize:
            appendReport(report, kActionFinishingEarlierResize, Grouped(n[0]).text);
            return;
        case EventKind::kWaveResizeRefused:
            appendReport(report, kActionNoneResizingAborted, Grouped(n[0]).text, Grouped(n[1]).text, u32(n[2]));
            if (controls_ == Controls::kWindow) {
                appendReport(report, kWaveResizeHowInSettings, u32(n[2]));
            } else {
                appendReport(report, kWaveResizeHowOnCommandLine, u32(n[2]));
            }
            appendReport(report, kWaveResizeWarning);
            return;
        case EventKind::kInvalidWaveFormat:
            appendReport(report, kErrorInvalidWaveFormat);
            return;
        case EventKind::kCannotOpenWave:
            reportErrorCode(report, code, kErrorCannotOpenWave);
            return;
        case EventKind::kCannotPutRewrittenWave:
            reportErrorCode(report, code, kErrorCannotPutRewrittenWave, event.name);
            return;
        case EventKind::kWaveVerificationFailed:
            reportErrorCode(report, code, kErrorWaveVerificationFailed);
            return;
        case EventKind::kInvalidRiffSize:
            appendReport(report, kErrorInvalidRiffSize);
            return;
        case EventKind::kInvalidSoundFormat:
            appendReport(report, kErrorInvalidSoundFormat);
            return;
        case EventKind::kInvalidSampleRate:
            appendReport(report, kErrorInvalidSampleRate, u32(n[0]));
            return;
        case EventKind::kInvalidChannelCount:
            appendReport(report, kErrorInvalidChannelCount, u16(n[0]));
            return;
        case EventKind::kInvalidBitsPerSample:
            appendReport(report, kErrorInvalidBitsPerSample, u16(n[0]));
            return;
        case EventKind::kInvalidByteRate:
            appendReport(report, kErrorInvalidByteRate, u32(n[0]));
            return;
        case EventKind::kInvalidBlockAlign:
            appendReport(report, kErrorInvalidBlockAlign, u16(n[0]));
            return;
        case EventKind::kDataChunkTooLarge:
            appendReport(report, kErrorDataChunkTooLarge, u32(n[0]));
            return;
        case EventKind::kWaveAudioNotPcm:
            appendReport(report, kErrorWaveAudioNotPcm, u32(n[0]));
            return;
        case EventKind::kWaveAudioRate:
            appendReport(report, kErrorWaveAudioRate, Grouped(n[0]).text);
            return;
        case EventKind::kWaveAudioChannels:
            appendReport(report, kErrorWaveAudioChannels, u32(n[0]));
            return;
        case EventKind::kWaveAudioBits:
            appendReport(report, kErrorWaveAudioBits, u32(n[0]));
            return;
        case EventKind::kNoCdAudioChunks:
            appendReport(report, kErrorNoCdAudioChunks, event.name);
            return;
        case EventKind::kCannotOpenToCheckHeader:
            reportErrorCode(report, code, kErrorCannotOpenToCheckHeader, event.name);
            return;
        case EventKind::kCannotReadToCheckHeader:
            reportErrorCode(report, code, kErrorCannotReadToCheckHeader, event.name);
            return;
        case EventKind::kOtherLayoutAtSize:
            appendReport(report, kWarningOtherLayoutAtSize, event.name);
            return;
        case EventKind::kMoreAudioThanCdTrack:
            appendReport(report, kErrorMoreAudioThanCdTrack);
            return;
        case EventKind::kCannotFindFreeSpace:
            reportErrorCode(report, code, kErrorCannotFindFreeSpace);
            return;
        case EventKind::kRewriteNeedsFreeSpace:
            appendReport(report, kErrorRewriteNeedsFreeSpace, Grouped(n[0]).text);
            return;
        case EventKind::kCannotCreate:
            reportErrorCode(report, code, kErrorCannotCreate, event.name);
            return;
        default:
            reportErrorCode(report, code, kErrorRewriteFailed);
            return;
    }
}

void ReportPresenter::tellFiles(const Event& event) {
    ReportSink& report = report_;
    const uint64_t* n = event.numbers;
    uint32_t code = event.errorCode;
    switch (event.kind) {
        case EventKind::kCannotOpenForUpdating:
            reportErrorCode(report, code, kErrorCannotOpenForUpdating);
            return;
        case EventKind::kCannotReadDataTrack:
            reportErrorCode(report, code, kErrorCannotReadDataTrack);
            return;
        case EventKind::kWaveInDataTrackPlace:
            appendReport(report, kErrorWaveInDataTrackPlace);
            return;
        case EventKind::kDataCutWouldLoseData:
            appendReport(report, kErrorDataCutWouldLoseData, Grouped(n[0]).text, Grouped(n[1]).text,
                         Grouped(n[2]).text);
            return;
        case EventKind::kSizeOutsideRange:
            appendReport(report, kErrorSizeOutsideRange, i32(n[0]), i32(n[1]));
            return;
        case EventKind::kTooLargeToResize:
            appendReport(report, kErrorTooLargeToResize);
            return;
        case EventKind::kResizeFailed:
            reportErrorCode(report, code, kErrorResizeFailed);
            return;
        case EventKind::kCannotOpenSheet:
            reportErrorCode(report, code, kErrorCannotOpenSheetForWriting, event.name);
            return;
        case EventKind::kSheetWriteFailed:
            reportErrorCode(report, code, kErrorWriteFailed);
            return;
        case EventKind::kCannotPutSheetInPlace:
            reportErrorCode(report, code, kErrorCannotPutSheetInPlace, event.name);
            return;
        case EventKind::kNameHoldsDoubleQuote:
            appendReport(report, kErrorNameHoldsDoubleQuote, event.name);
            return;
        case EventKind::kCannotLookAt:
            reportErrorCode(report, code, kErrorCannotLookAt, event.name);
            return;
        case EventKind::kNotRegularFile:
            appendReport(report, kErrorNotRegularFile, event.name);
            return;
        case EventKind::kNamesAreSameFile:
            appendReport(report, kErrorNamesAreSameFile, event.name, event.other);
            return;
        case EventKind::kNotRegularWhereSheetGoes:
            appendReport(report, kErrorNotRegularFileWhereSheetGoes, event.name);
            return;
        case EventKind::kAfterRepairCannotLookAt:
            reportErrorCode(report, code, kErrorAfterRepairCannotLookAt, event.name);
            return;
        case EventKind::kAfterRepairWrongSize:
            appendReport(report, kErrorAfterRepairWrongSize, event.name, Grouped(n[0]).text, Grouped(n[1]).text);
            return;
        default:
            appendReport(report, kErrorAfterRepairSheetWrong, event.name);
            return;
    }
}

void ReportPresenter::tellDecoding(const Event& event) {
    ReportSink& report = report_;
    const uint64_t* n = event.numbers;
    std::string why = event.fault != nullptr ? decodeFaultWords(*event.fault) : "";
    switch (event.kind) {
        case EventKind::kCompressedInDataTrackPlace:
            appendReport(report, kErrorCompressedInDataTrackPlace, event.name);
            return;
        case EventKind::kCannotBeDecodedNothingWritten:
            appendReport(report, kErrorCannotBeDecodedNothingWritten, event.name, why.c_str());
            return;
        case EventKind::kPathTooLongToWriteBeside:
            appendReport(report, kErrorPathTooLongToWriteBeside, event.name);
            return;
        case EventKind::kDecodedSizeBeyondLimit:
            appendReport(report, kErrorDecodedSizeBeyondLimit, event.name, Grouped(n[0]).text, Grouped(n[1]).text);
            return;
        case EventKind::kDecodingFailedBecause:
            appendReport(report, kErrorDecodingFailedBecause, event.name, event.other, why.c_str());
            return;
        case EventKind::kDecodingFailed:
            reportErrorCode(report, event.errorCode, kErrorDecodingFailed, event.name, event.other);
            return;
        case EventKind::kDecoded:
            appendReport(report, kActionDecoded, event.name, event.other, Grouped(n[0]).text, Grouped(n[1]).text);
            return;
        case EventKind::kNoGaplessInformation:
            appendReport(report, kWarningNoGaplessInformation, event.name);
            return;
        case EventKind::kDecodingStopped:
            appendReport(report, kDecodingStopped, u32(n[0]), u32(n[1]));
            return;
        default:
            appendReport(report, kEmptyLine);
            return;
    }
}

void ReportPresenter::tellExport(const Event& event) {
    ReportSink& report = report_;
    const uint64_t* n = event.numbers;
    uint32_t code = event.errorCode;
    switch (event.kind) {
        case EventKind::kCannotOpenTrack:
            reportErrorCode(report, code, kErrorCannotOpenTrack, event.name);
            return;
        case EventKind::kChangedSinceChecked:
            appendReport(report, kErrorChangedSinceChecked, event.name);
            return;
        case EventKind::kWritingFailed:
            reportErrorCode(report, code, kErrorWritingFailed, event.name);
            return;
        case EventKind::kCannotWriteSheet:
            reportErrorCode(report, code, kErrorCannotWriteSheet, event.name);
            return;
        case EventKind::kWrongKindForSlot:
            appendReport(report, kErrorWrongKindForSlot, event.name, n[0] != 0 ? "WAV" : "ISO");
            return;
        case EventKind::kNothingWritten:
            appendReport(report, kErrorNothingWritten);
            return;
        case EventKind::kExportPathTooLong:
            appendReport(report, kErrorExportPathTooLong, event.name, event.other);
            return;
        case EventKind::kCannotTellWhetherExists:
            reportErrorCode(report, code, kErrorCannotTellWhetherExists, event.name);
            return;
        case EventKind::kExistsAlready:
            appendReport(report, controls_ == Controls::kWindow ? kErrorExistsAlreadyInWindow : kErrorExistsAlready,
                         event.name);
            return;
        case EventKind::kSheetOfAnother:
            appendReport(report, kErrorSheetOfAnother, event.name);
            return;
        case EventKind::kCannotPutInPlace:
            reportErrorCode(report, code, kErrorCannotPutInPlace, event.name);
            return;
        case EventKind::kChdPathTooLong:
            appendReport(report, kErrorChdPathTooLong, event.name);
            return;
        case EventKind::kCannotMakeWorkFolder:
            reportErrorCode(report, code, kErrorCannotMakeWorkFolder, event.name);
            return;
        case EventKind::kCannotWriteIntoWorkFolder:
            reportErrorCode(report, code, kErrorCannotWriteIntoWorkFolder, event.name);
            return;
        case EventKind::kCannotMakeExportFolder:
            reportErrorCode(report, code, kErrorCannotMakeExportFolder, event.name);
            return;
        case EventKind::kAudioShifted: {
            int32_t samples = static_cast<int32_t>(n[0]);
            if (samples == 0) {
                appendReport(report, kAudioNotShifted, event.name);
                return;
            }
            // A set whose audio stands late against the dump's gives it with
            // each sample taken that much later: its samples move earlier.
            appendReport(report, kAudioShifted, samples, event.name, samples < 0 ? -samples : samples,
                         samples > 0 ? "earlier" : "later");
            return;
        }
        case EventKind::kAudioOffsetUnverified:
            appendReport(report, kErrorAudioOffsetUnverified);
            return;
        case EventKind::kExportStopped:
            appendReport(report, kExportStopped);
            return;
        case EventKind::kExportNeedsSizes:
            appendReport(report, controls_ == Controls::kWindow ? kErrorExportNeedsSizes : kErrorExportNeedsRepair);
            return;
        case EventKind::kChdmanCouldNotRun:
            reportErrorCode(report, code, kErrorChdmanCouldNotRun, chdmanStepWords(n[0]));
            return;
        case EventKind::kChdmanFailed:
            appendReport(report, kErrorChdmanFailed, chdmanStepWords(n[0]), i32(n[1]),
                         n[2] != 0 ? kChdmanShownItself : kChdmanSaid);
            return;
        case EventKind::kChdmanSaid:
            appendReport(report, kToolOutputLines, event.name);
            return;
        case EventKind::kSheetBeyondLoader:
            if (static_cast<SheetLimit>(n[0]) == SheetLimit::kLine) {
                appendReport(report, kErrorSheetLineBeyondLoader, u32(n[1]), loaderWords(event.name), u32(n[2]));
            } else if (static_cast<SheetLimit>(n[0]) == SheetLimit::kSheet) {
                appendReport(report, kErrorSheetBeyondLoader, Grouped(n[1]).text, loaderWords(event.name),
                             Grouped(n[2]).text);
            } else {
                appendReport(report, kErrorFileNameBeyondLoader, u32(n[1]), loaderWords(event.name), u32(n[2]));
            }
            return;
        case EventKind::kRegionFromPath:
            appendReport(report, kErrorRegionFromPath, event.other, loaderWords(event.name));
            return;
        case EventKind::kReportedNotToBoot:
            appendReport(report, kReportedNotToBoot, loaderWords(event.name));
            return;
        case EventKind::kWaitingForAnotherRun:
            appendReport(report, kWaitingForAnotherRun, event.name);
            return;
        default:
            return;
    }
}
