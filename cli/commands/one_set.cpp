#include "cli/commands/one_set.h"

#include <nlohmann/json.hpp>
#include <cstdio>
#include <string>

#include "cli/arguments/json_output.h"
#include "cli/arguments/set_arguments.h"
#include "cli/identify/identity_report.h"
#include "cli/library/library_run.h"
#include "cli/report_output.h"
#include "cli/terminal_progress.h"
#include "core/limits.h"
#include "platform/text.h"
#include "report/scan_report.h"

namespace {

// The set as JSON has one that was not worked on: folder, row, title,
// status, detail and no tracks.
void printRefusedSet(const OpenedSet& set, const char* folder, const std::string& detail) {
    bool titled = set.row >= 0;
    printJson({{"folder", systemTextAsUtf8(folder)},
               {"row", titled ? nlohmann::json(set.row) : nlohmann::json(nullptr)},
               {"title", titled ? nlohmann::json(titleUtf8(set.row)) : nlohmann::json(nullptr)},
               {"status", statusName(set.check.status)},
               {"detail", detail},
               {"tracks", nlohmann::json::array()}});
}

// A set no one title was chosen for, without TITLE: with text output the
// candidates and why, on standard error what to do; with JSON its document.
CommandEnd refuseUnidentified(const char* command, const char* folder, const OpenedSet& set, Output output) {
    const FolderIdentity& identity = set.identity;
    int exitCode = exitCodeOf(set.check.status, SetWork::kCheck);
    std::string detail = whyUnidentified(identity);
    if (output == Output::kJson) {
        printRefusedSet(set, folder, detail);
        return exitCode;
    }
    if (!identity.readable()) {
        // The scan's own words say what a listing that gives no set found.
        if (identity.listing.error == ListingError::kNotAFile) {
            TextReport scan;
            reportScan(identity.listing, 0, Controls::kCommandLine, scan);
            writeReportTo(stderr, scan.text());
        }
        sayError(command, "the folder '%s' gives no set: %s; nothing was changed", folder, detail.c_str());
        return exitCode;
    }
    printIdentity(folder, identity);
    bool several = set.check.status == SetStatus::kAmbiguous;
    sayError(command, "%s; nothing was changed. Name the title: trackmend %s TITLE PATH",
             several ? "several titles fit the set" : "no title fits the set", command);
    return exitCode;
}

// What to do with a set that is not exact, in a line after its report.
void sayWhatToDo(const char* command, const char* folder, const SetResult& check, const char* consequence) {
    switch (check.status) {
        case SetStatus::kNeedsRepair:
        case SetStatus::kNeedsDecoding:
        case SetStatus::kLayout:
            sayError(command,
                     "the set is not at its title's sizes as WAV and ISO files; run 'trackmend repair' first.%s",
                     consequence);
            return;
        case SetStatus::kUndecodable:
        case SetStatus::kFormat:
            sayError(command, "%s; replace the files and try again.%s", setDetail(check, SetWork::kCheck).c_str(),
                     consequence);
            return;
        case SetStatus::kUnreadable:
            sayError(command, "the folder '%s' gives no set: %s.%s", folder, setDetail(check, SetWork::kCheck).c_str(),
                     consequence);
            return;
        default:
            sayError(command, "the files do not fit the title; name another title, or rename the files.%s",
                     consequence);
            return;
    }
}

}  // namespace

CommandEnd runOneSet(const char* command, int argc, char** argv, const SetOptions& options, Output output) {
    bool json = output == Output::kJson;
    SetArguments named;
    std::string error;
    if (!takeSetArguments(command, argc, argv, &named, &error)) return CommandEnd(kExitUsage, error);
    TextReport kept;
    StandardOutputReport shown;
    TerminalProgress progress;
    CommandRun run(json ? static_cast<ReportSink&>(kept) : shown, &progress);
    SetUse use = options.work == SetWork::kRepair ? SetUse::kRepair : SetUse::kCheck;
    OpenedSet opened = openSet(run.context(), SetRequest{named.folder, named.row, options.limitBytes, use});
    if (opened.row < 0) return refuseUnidentified(command, named.folder, opened, output);
    int row = opened.row;
    SetResult result =
        options.work == SetWork::kRepair ? repairOpenedSet(run.context(), &opened, options) : opened.check;
    if (!json && result.reportedSuccess) {
        std::fflush(stdout);
        std::printf("CUE sheet: %s\n", result.sheetPath.c_str());
    }
    if (json) {
        printJson({{"folder", systemTextAsUtf8(named.folder)},
                   {"row", row},
                   {"title", titleUtf8(row)},
                   {"status", statusName(result.status)},
                   {"detail", setDetail(result, options.work)},
                   {"tracks", tracksJson(result, options.work)},
                   {"report", systemTextAsUtf8(kept.text().c_str())}});
    }
    std::fflush(stdout);
    if (result.refusedDataCuts > 0) {
        std::fprintf(stderr, "trackmend %s: %u data track(s) left alone; check the title, or use --force to cut "
                             "them all the same\n", command, result.refusedDataCuts);
    }
    return exitCodeOf(result.status, options.work);
}

std::optional<OpenedSet> openExactSet(const char* command, const char* consequence, int argc, char** argv,
                                      Output output, CommandEnd* end) {
    SetArguments named;
    std::string error;
    if (!takeSetArguments(command, argc, argv, &named, &error)) {
        *end = CommandEnd(kExitUsage, error);
        return std::nullopt;
    }
    TextReport report;
    CommandRun run(report);
    OpenedSet opened = openSet(run.context(), SetRequest{named.folder, named.row,
                                                         limitOfSeconds(kDefaultWaveResizeSeconds), SetUse::kCheck});
    if (opened.row < 0) {
        *end = refuseUnidentified(command, named.folder, opened, output);
        return std::nullopt;
    }
    if (opened.check.status == SetStatus::kExact) return opened;
    *end = exitCodeOf(opened.check.status, SetWork::kCheck);
    if (output == Output::kJson) {
        printRefusedSet(opened, named.folder, setDetail(opened.check, SetWork::kCheck));
    } else {
        writeReportTo(stderr, report.text());
        sayWhatToDo(command, named.folder, opened.check, consequence);
    }
    return std::nullopt;
}

CommandEnd runSetCommand(const char* command, int argc, char** argv, const CommandHelp& help, SetWork work) {
    static const struct option kOptions[] = {{"limit", required_argument, nullptr, 'l'},
                                             {"force", no_argument, nullptr, 'f'},
                                             {"library", required_argument, nullptr, 'L'},
                                             {"json", no_argument, nullptr, 'j'},
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    uint32_t seconds = kDefaultWaveResizeSeconds;
    const char* library = nullptr;
    SetOptions options{work, 0, DataCuts::kRefused};
    Output output = Output::kText;
    OptionReader reader(argc, argv, "h", kOptions);
    for (int option; (option = reader.next()) != -1;) {
        if (option == 'h') {
            std::fputs(commandHelpText(help).c_str(), stdout);
            return kExitOk;
        }
        std::string error;
        if (option == 'l' && !parseLimit(command, optarg, &seconds, &error)) return CommandEnd(kExitUsage, error);
        if (option == 'f' && work != SetWork::kRepair) return usageError(command, "--force is an option of repair");
        if (option == 'f') options.dataCuts = DataCuts::kAllowed;
        if (option == 'L') library = optarg;
        if (option == 'j') output = Output::kJson;
        if (option == '?') return reader.refused();
    }
    options.limitBytes = limitOfSeconds(seconds);
    if (library == nullptr) return runOneSet(command, argc, argv, options, output);
    if (optind != argc) return usageError(command, "--library takes no TITLE or PATH");
    LibraryJob job;
    job.work = work == SetWork::kRepair ? LibraryWork::kRepair : LibraryWork::kCheck;
    job.limitBytes = options.limitBytes;
    job.dataCuts = options.dataCuts;
    job.trackProgress = true;
    return runLibraryCommand(command, library, job, output);
}
