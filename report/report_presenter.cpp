#include "report/report_presenter.h"

#include <string>
#include <variant>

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

const char* chdmanStepWords(ChdmanStep step) {
    return step == ChdmanStep::kVerifying ? kVerifyingTheChd : kMakingTheChd;
}

// The loader of the device named, in a sentence.
const char* loaderWords(const std::string& device) {
    const DeviceLayout* layout = deviceLayoutNamed(device.c_str());
    return layout != nullptr ? deviceWords(*layout).loader : device.c_str();
}

// Each kind of event in its words: one function a kind and no fallback, so
// that a kind without words does not compile.
struct Wording {
    Controls controls;
    ReportSink& report;

    // A repair's steps.
    void operator()(const event::RepairStarted& told) const {
        report.startReport();
        char title[kMaxPath];
        titleForUser(titleOf(told.row), title, sizeof title);
        appendReport(report, kRepairHeading, told.folder.c_str(), title, told.tracks);
    }
    void operator()(const event::TrackStarted& told) const {
        appendReport(report, kRepairTrackFile, told.file.c_str());
    }
    void operator()(const event::TrackSizeCorrect& told) const {
        appendReport(report, kActionNoneSizeCorrect, Grouped(told.size).text);
    }
    void operator()(const event::TrackSizeCorrectAgain& told) const {
        appendReport(report, kActionSizeCorrectAgain, Grouped(told.size).text);
    }
    void operator()(const event::TrackReduced& told) const {
        appendReport(report, kActionReduced, Grouped(told.bytes).text);
    }
    void operator()(const event::TrackEnlarged& told) const {
        appendReport(report, kActionEnlarged, Grouped(told.bytes).text);
    }
    void operator()(const event::TrackFailed&) const { appendReport(report, kEmptyLine); }
    void operator()(const event::SheetWritten& told) const {
        appendReport(report, kActionWroteSheet, told.sheet.c_str());
    }
    void operator()(const event::SheetFailed&) const { appendReport(report, kEmptyLine); }
    void operator()(const event::ChecksFailed&) const { appendReport(report, kEmptyLine); }
    void operator()(const event::RepairFailed& told) const {
        appendReport(report, kFailureErrorsOccured, told.failures);
    }
    void operator()(const event::WaveFormatWarning&) const { appendReport(report, kWarningWaveFormatError); }
    void operator()(const event::NoChangesMade&) const { appendReport(report, kNoChangesMade); }
    void operator()(const event::RepairSucceeded&) const { appendReport(report, kRepairSucceeded); }
    void operator()(const event::RepairStopped& told) const {
        appendReport(report, kRepairStopped, told.tracksDone, told.trackCount);
    }

    // An audio track's file.
    void operator()(const event::WaveVerified&) const { appendReport(report, kActionWaveVerified); }
    void operator()(const event::TrailingBytesRemoved&) const { appendReport(report, kActionTrailingBytesRemoved); }
    void operator()(const event::RewroteWave& told) const {
        appendReport(report, kActionRewroteWave, Grouped(told.audioBytes).text);
    }
    void operator()(const event::FinishingEarlierResize& told) const {
        appendReport(report, kActionFinishingEarlierResize, Grouped(told.size).text);
    }
    void operator()(const event::WaveResizeRefused& told) const {
        appendReport(report, kActionNoneResizingAborted, Grouped(told.limitBytes).text, Grouped(told.changeBytes).text,
                     told.seconds);
        if (controls == Controls::kWindow) {
            appendReport(report, kWaveResizeHowInSettings, told.seconds);
        } else {
            appendReport(report, kWaveResizeHowOnCommandLine, told.seconds);
        }
        appendReport(report, kWaveResizeWarning);
    }
    void operator()(const event::InvalidWaveFormat&) const { appendReport(report, kErrorInvalidWaveFormat); }
    void operator()(const event::CannotOpenWave& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotOpenWave);
    }
    void operator()(const event::CannotPutRewrittenWave& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotPutRewrittenWave, told.file.c_str());
    }
    void operator()(const event::WaveVerificationFailed& told) const {
        reportErrorCode(report, told.errorCode, kErrorWaveVerificationFailed);
    }
    void operator()(const event::InvalidRiffSize&) const { appendReport(report, kErrorInvalidRiffSize); }
    void operator()(const event::InvalidSoundFormat&) const { appendReport(report, kErrorInvalidSoundFormat); }
    void operator()(const event::InvalidSampleRate& told) const {
        appendReport(report, kErrorInvalidSampleRate, told.rate);
    }
    void operator()(const event::InvalidChannelCount& told) const {
        appendReport(report, kErrorInvalidChannelCount, told.channels);
    }
    void operator()(const event::InvalidBitsPerSample& told) const {
        appendReport(report, kErrorInvalidBitsPerSample, told.bits);
    }
    void operator()(const event::InvalidByteRate& told) const {
        appendReport(report, kErrorInvalidByteRate, told.rate);
    }
    void operator()(const event::InvalidBlockAlign& told) const {
        appendReport(report, kErrorInvalidBlockAlign, told.alignment);
    }
    void operator()(const event::DataChunkTooLarge& told) const {
        appendReport(report, kErrorDataChunkTooLarge, told.size);
    }
    void operator()(const event::WaveAudioNotPcm& told) const {
        appendReport(report, kErrorWaveAudioNotPcm, told.formatTag);
    }
    void operator()(const event::WaveAudioRate& told) const {
        appendReport(report, kErrorWaveAudioRate, Grouped(told.rate).text);
    }
    void operator()(const event::WaveAudioChannels& told) const {
        appendReport(report, kErrorWaveAudioChannels, told.channels);
    }
    void operator()(const event::WaveAudioBits& told) const { appendReport(report, kErrorWaveAudioBits, told.bits); }
    void operator()(const event::NoCdAudioChunks& told) const {
        appendReport(report, kErrorNoCdAudioChunks, told.file.c_str());
    }
    void operator()(const event::CannotOpenToCheckHeader& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotOpenToCheckHeader, told.file.c_str());
    }
    void operator()(const event::CannotReadToCheckHeader& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotReadToCheckHeader, told.file.c_str());
    }
    void operator()(const event::OtherLayoutAtSize& told) const {
        appendReport(report, kWarningOtherLayoutAtSize, told.file.c_str());
    }
    void operator()(const event::MoreAudioThanCdTrack&) const { appendReport(report, kErrorMoreAudioThanCdTrack); }
    void operator()(const event::CannotFindFreeSpace& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotFindFreeSpace);
    }
    void operator()(const event::RewriteNeedsFreeSpace& told) const {
        appendReport(report, kErrorRewriteNeedsFreeSpace, Grouped(told.bytesNeeded).text);
    }
    void operator()(const event::CannotCreate& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotCreate, told.file.c_str());
    }
    void operator()(const event::RewriteFailed& told) const {
        reportErrorCode(report, told.errorCode, kErrorRewriteFailed);
    }

    // A data track's file, and any track's.
    void operator()(const event::CannotOpenForUpdating& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotOpenForUpdating);
    }
    void operator()(const event::CannotReadDataTrack& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotReadDataTrack);
    }
    void operator()(const event::WaveInDataTrackPlace&) const { appendReport(report, kErrorWaveInDataTrackPlace); }
    void operator()(const event::DataCutWouldLoseData& told) const {
        appendReport(report, kErrorDataCutWouldLoseData, Grouped(told.cutTo).text, Grouped(told.bytesCut).text,
                     Grouped(told.notZero).text);
    }
    void operator()(const event::SizeOutsideRange& told) const {
        appendReport(report, kErrorSizeOutsideRange, told.asked, told.smallest);
    }
    void operator()(const event::TooLargeToResize&) const { appendReport(report, kErrorTooLargeToResize); }
    void operator()(const event::ResizeFailed& told) const {
        reportErrorCode(report, told.errorCode, kErrorResizeFailed);
    }

    // The sheet, and the checks before and after the changes.
    void operator()(const event::CannotOpenSheet& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotOpenSheetForWriting, told.sheet.c_str());
    }
    void operator()(const event::SheetWriteFailed& told) const {
        reportErrorCode(report, told.errorCode, kErrorWriteFailed);
    }
    void operator()(const event::CannotPutSheetInPlace& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotPutSheetInPlace, told.sheet.c_str());
    }
    void operator()(const event::NameHoldsDoubleQuote& told) const {
        appendReport(report, kErrorNameHoldsDoubleQuote, told.file.c_str());
    }
    void operator()(const event::CannotLookAt& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotLookAt, told.file.c_str());
    }
    void operator()(const event::NotRegularFile& told) const {
        appendReport(report, kErrorNotRegularFile, told.file.c_str());
    }
    void operator()(const event::NamesAreSameFile& told) const {
        appendReport(report, kErrorNamesAreSameFile, told.file.c_str(), told.other.c_str());
    }
    void operator()(const event::NotRegularWhereSheetGoes& told) const {
        appendReport(report, kErrorNotRegularFileWhereSheetGoes, told.sheet.c_str());
    }
    void operator()(const event::AfterRepairCannotLookAt& told) const {
        reportErrorCode(report, told.errorCode, kErrorAfterRepairCannotLookAt, told.file.c_str());
    }
    void operator()(const event::AfterRepairWrongSize& told) const {
        appendReport(report, kErrorAfterRepairWrongSize, told.file.c_str(), Grouped(told.size).text,
                     Grouped(told.expected).text);
    }
    void operator()(const event::AfterRepairSheetWrong& told) const {
        appendReport(report, kErrorAfterRepairSheetWrong, told.sheet.c_str());
    }

    // Decoding compressed tracks.
    void operator()(const event::CompressedInDataTrackPlace& told) const {
        appendReport(report, kErrorCompressedInDataTrackPlace, told.file.c_str());
    }
    void operator()(const event::CannotBeDecodedNothingWritten& told) const {
        appendReport(report, kErrorCannotBeDecodedNothingWritten, told.file.c_str(),
                     decodeFaultWords(told.fault).c_str());
    }
    void operator()(const event::PathTooLongToWriteBeside& told) const {
        appendReport(report, kErrorPathTooLongToWriteBeside, told.wavePath.c_str());
    }
    void operator()(const event::DecodedSizeBeyondLimit& told) const {
        appendReport(report, kErrorDecodedSizeBeyondLimit, told.file.c_str(), Grouped(told.audioBytes).text,
                     Grouped(told.trackBytes).text);
    }
    void operator()(const event::DecodingFailedBecause& told) const {
        appendReport(report, kErrorDecodingFailedBecause, told.file.c_str(), told.wave.c_str(),
                     decodeFaultWords(told.fault).c_str());
    }
    void operator()(const event::DecodingFailed& told) const {
        reportErrorCode(report, told.errorCode, kErrorDecodingFailed, told.file.c_str(), told.wave.c_str());
    }
    void operator()(const event::Decoded& told) const {
        appendReport(report, kActionDecoded, told.file.c_str(), told.wave.c_str(), Grouped(told.audioBytes).text,
                     Grouped(told.trackBytes).text);
    }
    void operator()(const event::NoGaplessInformation& told) const {
        appendReport(report, kWarningNoGaplessInformation, told.file.c_str());
    }
    void operator()(const event::DecodingEnded&) const { appendReport(report, kEmptyLine); }
    void operator()(const event::DecodingStopped& told) const {
        appendReport(report, kDecodingStopped, told.decoded, told.compressed);
    }

    // Exporting a set.
    void operator()(const event::CannotOpenTrack& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotOpenTrack, told.file.c_str());
    }
    void operator()(const event::ChangedSinceChecked& told) const {
        appendReport(report, kErrorChangedSinceChecked, told.file.c_str());
    }
    void operator()(const event::ChangedWhileRead& told) const {
        appendReport(report, kErrorChangedWhileRead, told.file.c_str());
    }
    void operator()(const event::TrackHeld& told) const { appendReport(report, kErrorTrackHeld, told.file.c_str()); }
    void operator()(const event::WritingFailed& told) const {
        reportErrorCode(report, told.errorCode, kErrorWritingFailed, told.path.c_str());
    }
    void operator()(const event::CannotWriteSheet& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotWriteSheet, told.path.c_str());
    }
    void operator()(const event::WrongKindForSlot& told) const {
        appendReport(report, kErrorWrongKindForSlot, told.file.c_str(), told.audioSlot ? "WAV" : "ISO");
    }
    void operator()(const event::NothingWritten&) const { appendReport(report, kErrorNothingWritten); }
    void operator()(const event::ExportPathTooLong& told) const {
        appendReport(report, kErrorExportPathTooLong, told.folder.c_str(), told.name.c_str());
    }
    void operator()(const event::CannotTellWhetherExists& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotTellWhetherExists, told.path.c_str());
    }
    void operator()(const event::ExistsAlready& told) const {
        appendReport(report, controls == Controls::kWindow ? kErrorExistsAlreadyInWindow : kErrorExistsAlready,
                     told.path.c_str());
    }
    void operator()(const event::SheetOfAnother& told) const {
        appendReport(report, kErrorSheetOfAnother, told.path.c_str());
    }
    void operator()(const event::CannotPutInPlace& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotPutInPlace, told.path.c_str());
    }
    void operator()(const event::ChdPathTooLong& told) const {
        appendReport(report, kErrorChdPathTooLong, told.path.c_str());
    }
    void operator()(const event::CannotMakeWorkFolder& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotMakeWorkFolder, told.folder.c_str());
    }
    void operator()(const event::CannotWriteIntoWorkFolder& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotWriteIntoWorkFolder, told.folder.c_str());
    }
    void operator()(const event::CannotMakeExportFolder& told) const {
        reportErrorCode(report, told.errorCode, kErrorCannotMakeExportFolder, told.folder.c_str());
    }
    void operator()(const event::FolderBusy& told) const {
        appendReport(report, kErrorFolderBusy, told.folder.c_str());
    }
    void operator()(const event::ExportNeedsSizes&) const {
        appendReport(report, controls == Controls::kWindow ? kErrorExportNeedsSizes : kErrorExportNeedsRepair);
    }
    void operator()(const event::ExportStopped&) const { appendReport(report, kExportStopped); }
    void operator()(const event::AudioShifted& told) const {
        if (told.samples == 0) {
            appendReport(report, kAudioNotShifted, told.disc.c_str());
            return;
        }
        // A set whose audio stands late against the dump's gives it with
        // each sample taken that much later: its samples move earlier.
        appendReport(report, kAudioShifted, told.samples, told.disc.c_str(),
                     told.samples < 0 ? -told.samples : told.samples, told.samples > 0 ? "earlier" : "later");
    }
    void operator()(const event::AudioOffsetUnverified& told) const {
        switch (told.why) {
            case OffsetUncorrected::kNoAudio:
                appendReport(report, kErrorNoAudioOffset);
                return;
            case OffsetUncorrected::kLossy:
                appendReport(report, kErrorLossyAudioOffset, told.track, told.lossyFile.c_str());
                return;
            case OffsetUncorrected::kNoMatch:
                break;
        }
        appendReport(report, kErrorAudioOffsetUnverified);
    }
    void operator()(const event::ChdmanCouldNotRun& told) const {
        reportErrorCode(report, told.errorCode, kErrorChdmanCouldNotRun, chdmanStepWords(told.step));
    }
    void operator()(const event::ChdmanFailed& told) const {
        appendReport(report, kErrorChdmanFailed, chdmanStepWords(told.step), told.exitCode,
                     told.shownAsItRan ? kChdmanShownItself : kChdmanSaid);
    }
    void operator()(const event::ChdmanSaid& told) const {
        appendReport(report, kToolOutputLines, told.lines.c_str());
    }

    void operator()(const event::SheetBeyondLoader& told) const {
        const char* loader = loaderWords(told.device);
        if (told.limit == SheetLimit::kLine) {
            appendReport(report, kErrorSheetLineBeyondLoader, uint32_t(told.sheet), loader, uint32_t(told.loader));
        } else if (told.limit == SheetLimit::kSheet) {
            appendReport(report, kErrorSheetBeyondLoader, Grouped(told.sheet).text, loader, Grouped(told.loader).text);
        } else {
            appendReport(report, kErrorFileNameBeyondLoader, uint32_t(told.sheet), loader, uint32_t(told.loader));
        }
    }
    void operator()(const event::RegionFromPath& told) const {
        appendReport(report, kErrorRegionFromPath, told.path.c_str(), loaderWords(told.device));
    }
    void operator()(const event::ReportedNotToBoot& told) const {
        appendReport(report, kReportedNotToBoot, loaderWords(told.device));
    }

    // Waiting for another run.
    void operator()(const event::WaitingForAnotherRun& told) const {
        appendReport(report, told.exportFolder ? kWaitingForAnotherExport : kWaitingForAnotherRun, told.folder.c_str());
    }
};

}  // namespace

void ReportPresenter::scanned(const SetListing& set, int row) {
    // Has to come before reportScan writes, so that a terminal's blank line lands between the
    // reports and not inside one.
    report_.startReport();
    reportScan(set, row, controls_, report_);
}

void ReportPresenter::advance(const ProgressStep& step) {
    // Progress is optional: without a receiver the steps are dropped and the report is unaffected.
    if (progress_ != nullptr) progress_->advance(step);
}

void ReportPresenter::tell(const Event& event) { std::visit(Wording{controls_, report_}, event); }
