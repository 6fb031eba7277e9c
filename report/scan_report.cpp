#include "report/scan_report.h"

#include <vector>

#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "core/limits.h"
#include "platform/text.h"
#include "report/decode_texts.h"
#include "report/fault_words.h"
#include "report/grouped_number.h"
#include "scan/size_comparison.h"
#include "scan/track_kind.h"

namespace {

// Where the system hands out names in a code page (Windows' narrow calls),
// a character it cannot hold arrives as '?', and the name opens nothing.
constexpr char kNameLostText[] =
    "Error: The name of the track file '%s' holds characters that this system cannot pass to the program "
    "(each '?' stands for one), so the file cannot be opened. Rename it with other letters and scan the "
    "folder again.\r\n";

// A compressed track that could not be decoded has no size to compare (its
// file's own is shown); a repair would fail on it. A WAV file that holds no
// CD audio, or cannot be read, is no track whatever its size.
constexpr char kUndecodableLine[] =
    "Size Error:\tIt cannot be decoded (the reason is above); a repair cannot make it this track.\r\n\r\n";
constexpr char kNotCdAudioLine[] =
    "Size Error:\tIt holds no CD audio (the reason is above); a repair cannot make it this track.\r\n\r\n";
constexpr char kUnreadableWaveLine[] =
    "Size Error:\tIt cannot be read (the reason is above); a repair cannot make it this track.\r\n\r\n";
// A file another program holds is not at fault: it is looked at once let go.
constexpr char kHeldLine[] =
    "Size Error:\tAnother program holds it, so what it holds is not known yet.\r\n\r\n";
// A WAV file whose audio is its track's, behind chunks that make the file
// larger or smaller: a repair writes it again, and its size follows.
constexpr char kOtherLayoutLine[] =
    "Size Error:\tIts audio is the track's, but the chunks around it make the file %s bytes %s.\r\n\r\n";
constexpr char kErrorsCounted[] = "Total Size Errors Detected:\t%u\r\n\r\n";
constexpr char kDamagedVerdict[] =
    "%u compressed track(s) cannot be decoded, and a repair cannot help them: replace each with a whole file "
    "(or its WAV file) and scan the folder again.\r\n";
constexpr char kLibraryVerdict[] =
    "%u compressed track(s) cannot be decoded here: the decoder library each needs is missing or incomplete "
    "(the reason above names it); install it and scan the folder again.\r\n";
constexpr char kNotCdAudioVerdict[] =
    "%u WAV file(s) hold no CD audio (the reason is above), and a repair cannot help them: write each again as "
    "16-bit stereo PCM at 44,100 Hz, or replace it, and scan the folder again.\r\n";
constexpr char kUnreadableVerdict[] =
    "%u WAV file(s) cannot be read (the reason is above): make each readable and scan the folder again.\r\n";
constexpr char kHeldVerdict[] =
    "%u track file(s) are held by another program: scan the folder again once it has let them go.\r\n";
// A set of compressed tracks at their sizes is not yet a set every reader
// takes: a repair decodes them.
constexpr char kCompressedVerdictInWindow[] =
    "\r\nNo size-mismatch errors were detected, but %u track(s) are compressed: Repair decodes each into its "
    "WAV file first.\r\n";
constexpr char kCompressedVerdict[] =
    "\r\nNo size-mismatch errors were detected, but %u track(s) are compressed: 'trackmend repair' decodes each "
    "into its WAV file first.\r\n";

// A compressed track's own size, and the size its WAV file has as it decodes.
constexpr char kCompressedFileSize[] = "File:\t\t%s\r\nFile Size:\t%s bytes\r\n";
constexpr char kDecodedSize[] = "Decoded Size:\t%s bytes of WAV\r\n";

// A track file's name that stands for no file the set can use.
constexpr char kNotAFileText[] =
    "Error: '%s' is %s, not a track file. Every track must be a regular file: move it out of the folder, or put "
    "the track's file in its place, and try again.\r\n";
constexpr char kScanStoppedText[] =
    "Stopped as asked: the set's compressed tracks were not all measured, and nothing was changed. Scan the "
    "set again to see it.\r\n";

}  // namespace

const char* entryKindWords(FileKind kind) {
    switch (kind) {
        case FileKind::kFolder:
            return "a folder";
        case FileKind::kPipe:
            return "a named pipe";
        case FileKind::kDevice:
            return "a device";
        case FileKind::kSocket:
            return "a socket";
        case FileKind::kBrokenLink:
            return "a link that leads to no file (its target is gone, or it leads round in a loop)";
        default:
            return "no regular file";
    }
}

namespace {

const char kFoundListHeading[] =
    "\r\n     -------------------------- Track Files Found List --------------------------\r\n";

// Room kept at the end of the text for the line that says how many names
// did not fit.
constexpr uint32_t kOmissionLineRoom = 64;

// A warning and the files found make one text of at most kReportBufferSize
// bytes: one line per file for as long as whole lines fit.
void reportWarningWithFileList(const SetListing& set, char* text, uint32_t used, ReportSink& report) {
    uint32_t listed = 0;
    while (listed < set.count &&
           appendPiece(text, kReportBufferSize - kOmissionLineRoom, &used, "%s\r\n", set.files[listed].name)) {
        ++listed;
    }
    if (listed < set.count) {
        appendPiece(text, kReportBufferSize, &used, "... and %u more track file(s) not listed here.\r\n",
                    set.count - listed);
    }
    report.write(text);
}

void reportUnequalLengths(const SetListing& set, const char* title, ReportSink& report) {
    std::vector<char> buffer(kReportBufferSize);
    char* text = buffer.data();
    uint32_t used = 0;
    appendPiece(text, kReportBufferSize - kOmissionLineRoom, &used,
                "Warning: One or more track files were found in the folder you selected that vary in file "
                "name\r\nlength! You must correctly rename all files before proceeding! They MUST be renamed "
                "to be\r\nin sequential order and of the same length, for example, Track-01.wav, Track-02.iso,"
                "\r\nTrack-03.wav ... Track-32.iso, etc. Sorting determines track order, so it must be correct!"
                "\r\n\r\nWorking Folder:\t%s\r\nGame Title:\t%s\r\nTotal Track Files Found:\t%u\r\n%s",
                set.folder.c_str(), title, set.count, kFoundListHeading);
    reportWarningWithFileList(set, text, used, report);
}

void reportOtherCount(const SetListing& set, uint32_t expected, const char* title, ReportSink& report) {
    std::vector<char> buffer(kReportBufferSize);
    char* text = buffer.data();
    uint32_t used = 0;
    appendPiece(text, kReportBufferSize - kOmissionLineRoom, &used,
                "Warning: %s track files were found in the folder you selected than correspond to the\r\n"
                "actual game title selection. Cannot continue. Try another game title selection and/or\r\n"
                "check the files in the folder you selected.\r\n\r\nWorking Folder:\t%s\r\nGame Title:\t%s\r\n"
                "Total Track Files Expected:\t%u\r\nTotal Track Files Found:\t%u\r\n%s",
                set.count > expected ? "More" : "Less", set.folder.c_str(), title, expected, set.count,
                kFoundListHeading);
    reportWarningWithFileList(set, text, used, report);
}

// What the files came to, for the verdict.
struct FileCounts {
    uint32_t sizeErrors;  // files whose block ends in a size error
    uint32_t damaged, libraryMissing, notCdAudio, unreadable, held;
    uint32_t compressed;  // at their sizes: decoded by a repair
};

bool needsLibrary(const DecodeFault& fault) {
    return fault.kind == DecodeFaultKind::kLibraryMissing || fault.kind == DecodeFaultKind::kLibraryIncomplete;
}

FileCounts reportEachFile(const SetListing& set, int row, ReportSink& report) {
    const TrackSpec* tracks = titleTable[row].tracks;
    FileCounts counts{};
    char current[kGroupedNumberSize], verified[kGroupedNumberSize], difference[kGroupedNumberSize];
    for (uint32_t i = 0; i < set.count; ++i) {
        uint64_t cur = set.files[i].size;
        uint64_t ver = tracks[i].byteSize;
        formatGrouped(cur, current);
        formatGrouped(ver, verified);
        formatGrouped(cur < ver ? ver - cur : cur - ver, difference);
        if (isCompressedKind(trackKindOf(set.files[i].name))) {
            // What is compared is what the file decodes to, not the file.
            appendReport(report, kCompressedFileSize, set.files[i].name, Grouped(set.files[i].fileSize).text);
            if (set.files[i].length != TrackLength::kUndecodable) appendReport(report, kDecodedSize, current);
            appendReport(report, "Verified Size:\t%s bytes\r\n", verified);
        } else {
            appendReport(report, "File:\t\t%s\r\nCurrent Size:\t%s bytes\r\nVerified Size:\t%s bytes\r\n",
                         set.files[i].name, current, verified);
        }
        TrackState state = trackStateOf(set.files[i], tracks[i]);
        switch (state) {
            case TrackState::kOk:
            case TrackState::kCompressed:
                counts.compressed += state == TrackState::kCompressed ? 1 : 0;
                appendReport(report, "Size Match:\tOK\r\n\r\n");
                continue;
            case TrackState::kOtherLayout:
                if (cur == ver) {
                    appendReport(report, "Size Match:\tOK\r\n\r\n");
                    continue;
                }
                appendReport(report, kOtherLayoutLine, difference, cur < ver ? "smaller" : "larger");
                break;
            case TrackState::kSmaller:
            case TrackState::kLarger:
                appendReport(report, "Size Error:\tYour Track File is %s bytes %s than the original!\r\n\r\n",
                             difference, cur < ver ? "smaller" : "larger");
                break;
            case TrackState::kUndecodable:
                ++(needsLibrary(set.files[i].fault) ? counts.libraryMissing : counts.damaged);
                appendReport(report, kUndecodableLine);
                break;
            case TrackState::kNotCdAudio:
                ++counts.notCdAudio;
                appendReport(report, kNotCdAudioLine);
                break;
            case TrackState::kUnreadable:
                ++counts.unreadable;
                appendReport(report, kUnreadableWaveLine);
                break;
            case TrackState::kBusy:
                ++counts.held;
                appendReport(report, kHeldLine);
                break;
        }
        ++counts.sizeErrors;
    }
    return counts;
}

void reportListingError(const SetListing& set, ReportSink& report) {
    if (set.error == ListingError::kNoRoom) {
        reportErrorCode(report, set.errorCode, "Error: Failed to allocate the list of %u track files : ",
                        set.count + 1);
    } else if (set.error == ListingError::kNameLost) {
        appendReport(report, kNameLostText, set.entryName.c_str());
    } else if (set.error == ListingError::kNotAFile) {
        appendReport(report, kNotAFileText, set.entryName.c_str(), entryKindWords(set.entryKind));
    } else if (set.error == ListingError::kStopped) {
        appendReport(report, kScanStoppedText);
    } else {
        reportErrorCode(report, set.errorCode, "Error: Wildcard search for %s file(s) in the selected folder failed : ",
                        "*.ISO");
    }
}

}  // namespace

void reportUndecodable(const SetListing& set, ReportSink& report) {
    for (uint32_t k = 0; k < set.count; ++k) {
        if (set.files[k].length != TrackLength::kUndecodable) continue;
        appendReport(report, kErrorCannotBeDecoded, set.files[k].name, decodeFaultWords(set.files[k].fault).c_str());
    }
}

void reportScan(const SetListing& set, int row, Controls controls, ReportSink& report) {
    if (set.error != ListingError::kNone) {
        reportListingError(set, report);
        return;
    }
    char title[kMaxPath];
    titleForUser(titleOf(row), title, sizeof title);
    TitleSummary summary = summarizeTitle(row);
    if (set.namesUneven) {
        reportUnequalLengths(set, title, report);
        return;
    }
    if (set.count != summary.trackCount) {
        reportOtherCount(set, summary.trackCount, title, report);
        return;
    }

    // Why a compressed track cannot be decoded, before the files' blocks
    // that point up at it.
    reportUndecodable(set, report);
    appendReport(report, "Working Folder: %s\r\n\r\n", set.folder.c_str());
    FileCounts counts = reportEachFile(set, row, report);
    char computed[kGroupedNumberSize], verified[kGroupedNumberSize];
    formatGrouped(set.totalSize, computed);
    formatGrouped(summary.totalSize, verified);
    appendReport(report,
                 "Total Track Files Analyzed:\t%u\r\nTotal Image Size Computed:\t%s bytes\r\n"
                 "Total Verified Image Size:\t%s bytes\r\n",
                 set.count, computed, verified);
    uint32_t errors = counts.sizeErrors;
    if (counts.damaged + counts.libraryMissing + counts.notCdAudio + counts.unreadable + counts.held > 0) {
        // No repair can help these: what can is said for each kind.
        appendReport(report, kErrorsCounted, errors);
        if (counts.damaged > 0) appendReport(report, kDamagedVerdict, counts.damaged);
        if (counts.libraryMissing > 0) appendReport(report, kLibraryVerdict, counts.libraryMissing);
        if (counts.notCdAudio > 0) appendReport(report, kNotCdAudioVerdict, counts.notCdAudio);
        if (counts.unreadable > 0) appendReport(report, kUnreadableVerdict, counts.unreadable);
        if (counts.held > 0) appendReport(report, kHeldVerdict, counts.held);
    } else if (errors > 0 && controls == Controls::kWindow) {
        appendReport(report,
                     "Total Size Errors Detected:\t%u (Use Repair!!)\r\n\r\nYour image is unstable and needs "
                     "repairing! Clicking the Repair button would now begin\r\nthe salvaging process. But before "
                     "that, be sure the track files are listed in the order you\r\nintended and/or believe to be "
                     "correct. If not, simply rename them using a strict naming\r\nconvention such as "
                     "Track-01.wav, Track-02.iso, etc. then restart this program. Good luck!\r\n",
                     errors);
    } else if (errors > 0) {
        appendReport(report,
                     "Total Size Errors Detected:\t%u (Use Repair!!)\r\n\r\nYour image is unstable and needs "
                     "repairing! 'trackmend repair' with the same title and\r\nfolder begins the salvaging process. "
                     "But before that, be sure the track files are listed\r\nin the order you intended and/or "
                     "believe to be correct. If not, simply rename them using a\r\nstrict naming convention such "
                     "as Track-01.wav, Track-02.iso, etc. then check again. Good luck!\r\n",
                     errors);
    } else if (counts.compressed > 0) {
        appendReport(report, controls == Controls::kWindow ? kCompressedVerdictInWindow : kCompressedVerdict,
                     counts.compressed);
    } else {
        appendReport(report, "\r\nNo size-mismatch errors were detected. Your image's TOC is already valid...\r\n");
    }
}

void reportTitleTrackList(int row, ReportSink& report) {
    TitleSummary summary = summarizeTitle(row);
    char title[kMaxPath];
    titleForUser(titleOf(row), title, sizeof title);
    char grouped[kGroupedNumberSize];
    formatGrouped(summary.totalSize, grouped);
    std::vector<char> buffer(kReportBufferSize);
    char* text = buffer.data();
    uint32_t used = formatText(text, kReportBufferSize,
                               "    --------------------- Specifications ---------------------\r\n"
                               "Game Title:\t%s\r\nTotal Image Size:\t%s bytes (ISO/2048+WAV)\r\n"
                               "Total Track Files:\t%u\r\n\r\n",
                               title, grouped, summary.trackCount);
    for (uint32_t slot = 0; slot < summary.trackCount; ++slot) {
        const TrackSpec& track = titleTable[row].tracks[slot];
        formatGrouped(track.byteSize, grouped);
        used += formatText(text + used, kReportBufferSize - used, "Track-%02u.%s\t%s bytes\r\n", slot + 1,
                           track.isAudio != 0 ? "wav" : "iso", grouped);
    }
    report.write(text);
}
