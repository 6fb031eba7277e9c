/*
 * Takes a command's [TITLE] PATH operands and decides whether the set they name can be worked on.
 * prepareSet resolves the folder, takes the lock if the set is to change, then finds the row from
 * TITLE or by identification; checkSetAtSizes comes after it, as it needs that row and folder.
 * NamedSet carries the state between them: a listing to reuse and, on failure, the exit code,
 * status and detail that the caller returns or hands to printRefusedSet.
 */
#include "cli/arguments/set_arguments.h"

#include <nlohmann/json.hpp>
#include <cstdio>
#include <cstring>

#include "cli/arguments/json_output.h"
#include "cli/arguments/options.h"
#include "cli/arguments/path_argument.h"
#include "cli/arguments/title_argument.h"
#include "cli/identify/identity_report.h"
#include "cli/report_output.h"
#include "decode/compressed_tracks.h"
#include "identify/folder_identity.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "report/scan_report.h"
#include "scan/scan_outcome.h"
#include "scan/size_comparison.h"
#include "scan/track_kind.h"
#include "scan/track_scan.h"
#include "work/set_work.h"

int exitCodeFor(ScanOutcome outcome) {
    switch (outcome) {
        case ScanOutcome::kSizesMatch:
            return kExitOk;
        case ScanOutcome::kSizesWrong:
            return kExitSizesWrong;
        case ScanOutcome::kSetUnfit:
            return kExitSetUnfit;
        default:
            return kExitUsage;
    }
}

namespace {

// Without TITLE the set names its title itself, when exactly one fits.
bool identifyTitle(const char* command, uint32_t limitBytes, Output output, NamedSet* set) {
    TextReport listingReport;
    CommandRun run(listingReport);
    FolderIdentity identity =
        identifyListing(listTrackFiles(run.context(), set->folder, compressedTracks()), limitBytes);
    // A negative row means that no single title was chosen. Otherwise the listing moves into set
    // and listed is raised, so checkSetAtSizes does not list the folder again.
    set->row = chosenRow(identity);
    if (set->row >= 0) {
        set->listing = std::move(identity.listing);
        set->listed = true;
        return true;
    }
    set->exitCode = identityExitCode(identity);
    set->status = statusName(statusOfUnidentified(identity));
    // Why a track could not be decoded is why its size fits nothing.
    if (output == Output::kText) writeReportTo(stderr, listingReport.text());
    if (!identity.readable()) {
        set->detail = whyNoSet(identity.listing);
        // The scan's own words say what a listing that gives no set found.
        if (output == Output::kText && identity.listing.error == ListingError::kNotAFile) {
            TextReport scan;
            reportScan(identity.listing, 0, Controls::kCommandLine, scan);
            writeReportTo(stderr, scan.text());
        }
        sayError(command, "the folder '%s' gives no set: %s; nothing was changed", set->folder, set->detail.c_str());
        return false;
    }
    // The exit code doubles as the answer to which case this is: kExitSizesWrong for several
    // fitting titles, another code for none.
    set->detail = set->exitCode == kExitSizesWrong ? "several titles fit; name one" : whyNothingFits(identity);
    if (output == Output::kText) printIdentity(set->folder, identity);
    sayError(command, "%s; nothing was changed. Name the title: trackmend %s TITLE PATH",
             set->exitCode == kExitSizesWrong ? "several titles fit the set" : "no title fits the set", command);
    return false;
}

}  // namespace

FolderLock lockForChange(const char* folder) {
    StandardErrorReport notices;
    // The notices go straight to standard error instead of into a TextReport, since word of a wait
    // has to be seen while the run is still waiting.
    CommandRun run(notices);
    return lockSetForChange(run.context(), folder);
}

bool prepareSet(const char* command, int argc, char** argv, uint32_t limitBytes, Output output, SetAccess access,
                NamedSet* set) {
    // Set first, so that the early returns below, a failed resolveTitle included, leave a usage
    // error; identifyTitle puts its own code here when it fails.
    set->exitCode = kExitUsage;
    int operands = argc - optind;
    if (operands != 1 && operands != 2) {
        usageError(command, "expected [TITLE] PATH");
        return false;
    }
    // PATH is the last operand whether or not TITLE stands before it.
    if (!resolveTrackPath(command, argv[argc - 1], set->folder)) return false;
    // Cuts off a file's name: '/a/b/Track-01.iso' becomes '/a/b/'. A folder already ends in a
    // separator and stays whole.
    if (char* separator = std::strrchr(set->folder, kPathSeparator)) separator[1] = '\0';
    // Another run's work must not change the files between this run's
    // listing and its own changes.
    if (access == SetAccess::kChange) set->lock = lockForChange(set->folder);
    return operands == 2 ? resolveTitle(command, argv[optind], &set->row)
                         : identifyTitle(command, limitBytes, output, set);
}

bool checkSetAtSizes(const char* command, const char* consequence, Output output, NamedSet* set) {
    TextReport report;
    CommandRun run(report);
    if (!set->listed) {
        set->listing = listTrackFiles(run.context(), set->folder, compressedTracks());
        set->listed = true;
    }
    SetResult check = checkSet(run.context(), set->row, set->folder, &set->listing);
    set->status = statusName(check.status);
    set->detail = setDetail(check, SetWork::kCheck);
    std::string compressed;
    // Compressed files count by their decoded sizes, so a set can be exact and still not hold its
    // tracks as WAV files. With 'Track-02.flac' and 'Track-03.mp3' both get an error line, and the
    // first one is named in the detail. A set that is not exact skips the loop, as it is refused
    // anyway.
    for (uint32_t k = 0; check.status == SetStatus::kExact && k < set->listing.count; ++k) {
        const char* name = set->listing.files[k].name;
        if (!isCompressedKind(trackKindOf(name))) continue;
        if (compressed.empty()) compressed = name;
        report.write(("Error:\t'" + std::string(name) + "' is compressed: a repair decodes it into its WAV file "
                      "first.\r\n").c_str());
    }
    if (check.status == SetStatus::kExact && compressed.empty()) return true;
    bool unreadable = check.status == SetStatus::kUnreadable;
    // Replaces the exact status that checkSet gave, so that the status, the detail and the exit
    // code all ask for a repair.
    if (!compressed.empty()) {
        set->status = statusName(SetStatus::kNeedsRepair);
        set->detail = "'" + compressed + "' is compressed: a repair decodes it first";
    } else if (unreadable) {
        set->detail = whyNoSet(set->listing);
    }
    set->exitCode = !compressed.empty() ? kExitSizesWrong : exitCodeOf(check.status, SetWork::kCheck);
    if (output != Output::kText) return false;
    writeReportTo(stderr, report.text());
    if (check.status == SetStatus::kNeedsRepair || !compressed.empty()) {
        sayError(command, "the set is not at its title's sizes as WAV and ISO files; run 'trackmend repair' first.%s",
                 consequence);
    } else if (unreadable) {
        sayError(command, "the folder '%s' gives no set: %s.%s", set->folder, set->detail.c_str(), consequence);
    } else {
        sayError(command, "the files do not fit the title; name another title, or rename the files.%s", consequence);
    }
    return false;
}

void printRefusedSet(const NamedSet& set) {
    // An unidentified set still has a negative row, which must not reach titleUtf8; row and title
    // are then null, so the document keeps the same keys.
    bool titled = set.row >= 0;
    printJson({{"folder", systemTextAsUtf8(set.folder)},
               {"row", titled ? nlohmann::json(set.row) : nlohmann::json(nullptr)},
               {"title", titled ? nlohmann::json(titleUtf8(set.row)) : nlohmann::json(nullptr)},
               {"status", set.status},
               {"detail", set.detail},
               {"tracks", nlohmann::json::array()}});
}
