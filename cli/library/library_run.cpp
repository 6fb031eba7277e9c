#include "cli/library/library_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "cli/arguments/json_output.h"
#include "cli/arguments/path_argument.h"
#include "cli/identify/identity_report.h"
#include "cli/report_output.h"
#include "cli/terminal_progress.h"
#include "core/limits.h"
#include "platform/text.h"
#include "report/grouped_number.h"
#include "report/line_safe.h"

namespace {

// Why a folder could not be read, as the user reads it.
std::string whyUnreadable(const LibrarySet& folder) {
    if (folder.pathTooLong) {
        char reason[64];
        std::snprintf(reason, sizeof reason, "its path is longer than %d characters", kMaxPath - 1);
        return reason;
    }
    if (folder.nameLost) return std::string("its name ") + kLettersLost;
    std::string reason = errorReason(folder.errorCode);
    return reason.empty() ? "it cannot be read" : reason;
}

// The work a library run does to each set, as its progress line names it.
const char* workOnSets(const char* command) {
    static const struct {
        const char* command;
        const char* work;
    } kWords[] = {{"check", "Checking"}, {"repair", "Repairing"}, {"verify", "Verifying"}, {"export", "Exporting"}};
    for (const auto& words : kWords) {
        if (std::strcmp(words.command, command) == 0) return words.work;
    }
    return "Working on";
}

// The walk hands on each set as it reads its folder, so how many are still
// to come is not known; an export adds the bytes written so far, as each set
// ends. The cursor goes back to the line's start, so that a set's own line,
// on the same terminal, writes over the count. A line is written when it
// changes. A set's own work (a repair's decoding) has a line of its own.
class LibraryProgress : public Progress {
public:
    explicit LibraryProgress(const char* command) : work_(workOnSets(command)) {}

    void advance(const ProgressStep& step) override {
        if (step.work != Work::kLibrary) {
            tracks_.advance(step);
            return;
        }
        if (!standardErrorIsTerminal()) return;
        char grouped[kGroupedNumberSize];
        formatGrouped(step.done, grouped);
        char line[96];
        int length = step.done == 0
                         ? std::snprintf(line, sizeof line, "%s set %u", work_, step.track)
                         : std::snprintf(line, sizeof line, "%s set %u, %s bytes written", work_, step.track, grouped);
        if (shown_ == line) return;
        shown_ = line;
        longest_ = std::max(longest_, length);
        std::fprintf(stderr, "%s\r", line);
    }

    void clear() {
        if (longest_ == 0 || !standardErrorIsTerminal()) return;
        std::fprintf(stderr, "%*s\r", longest_, "");
    }

private:
    const char* work_;
    TerminalProgress tracks_;
    std::string shown_;
    int longest_ = 0;
};

// The exit codes in the order a script must hear them: a set partly
// verified is no failure, but no set that is all it should be either.
int rankOf(int exitCode) {
    return exitCode == kExitSizesWrong ? 4
           : exitCode == kExitUsage    ? 3
           : exitCode == kExitSetUnfit ? 2
           : exitCode == kExitPartial  ? 1
                                       : 0;
}

// Each set's line or JSON record as it is done, and the counts for the
// summary.
class LinePrinter : public LibraryListener {
public:
    LinePrinter(const char* root, Output output, const SetWords& words)
        : root_(root), json_(output == Output::kJson), words_(words) {}

    // The document's head, before its first set or its end.
    void start() {
        if (!json_ || started_) return;
        started_ = true;
        std::printf("{\n  \"root\": %s,\n  \"sets\": [", jsonText(systemTextAsUtf8(root_), 1).c_str());
    }

    void setDone(const LibrarySet& set) override {
        SetLine line = lineOf(set);
        start();
        ++printed_;
        ++counts_[line.status];
        if (rankOf(line.exitCode) > rankOf(worst_)) worst_ = line.exitCode;
        int row = set.row;
        if (json_) {
            nlohmann::json record = {{"folder", systemTextAsUtf8(set.folder.c_str())},
                                     {"row", row >= 0 ? nlohmann::json(row) : nlohmann::json(nullptr)},
                                     {"title", row >= 0 ? nlohmann::json(titleUtf8(row)) : nlohmann::json(nullptr)},
                                     {"status", line.status},
                                     {"detail", line.detail},
                                     {"tracks", line.tracks}};
            std::printf("%s\n    %s", printed_ > 1 ? "," : "", jsonText(record, 2).c_str());
        } else {
            std::printf("%s\t%s\t%s\t%s\n", line.status.c_str(), row >= 0 ? shownTitle(row).c_str() : "-",
                        lineSafe(set.folder).c_str(), line.detail.c_str());
        }
    }

    void summarize() {
        start();
        if (json_) {
            std::printf("%s,\n  \"summary\": %s", printed_ == 0 ? "]" : "\n  ]", jsonText(counts_, 1).c_str());
            return;
        }
        std::printf("%u set(s):", printed_);
        for (const auto& [status, count] : counts_) std::printf(" %d %s", count, status.c_str());
        std::printf("\n");
    }

    int worst() const { return worst_; }

private:
    SetLine lineOf(const LibrarySet& set) const {
        if (!set.readable) return SetLine{"unreadable", whyUnreadable(set), nlohmann::json::array(), kExitUsage};
        if (set.row < 0) {
            return SetLine{statusName(set.set.status), whyUnidentified(*set.identity), nlohmann::json::array(),
                           exitCodeOf(set.set.status, SetWork::kCheck)};
        }
        return words_(set);
    }

    const char* root_;
    bool json_;
    SetWords words_;
    bool started_ = false;
    uint32_t printed_ = 0;
    std::map<std::string, int> counts_;
    int worst_ = kExitOk;
};

}  // namespace

SetLine checkedLine(const LibrarySet& set, SetWork work, Output output) {
    return SetLine{statusName(set.set.status), setDetail(set.set, work),
                   output == Output::kJson ? tracksJson(set.set, work) : nlohmann::json::array(),
                   exitCodeOf(set.set.status, work)};
}

CommandEnd runLibraryCommand(const char* command, const char* root, LibraryJob job, Output output,
                             const SetWords& words, const std::function<void(const LibraryOutcome& outcome)>& finish) {
    job.root = absolutePath(root);
    if (job.root.empty()) return usageError(command, "--library takes a folder, and '%s' is none", root);
    SetWork checked = job.work == LibraryWork::kRepair ? SetWork::kRepair : SetWork::kCheck;
    LinePrinter printer(root, output,
                        words ? words : [checked, output](const LibrarySet& set) { return checkedLine(set, checked, output); });
    // A set's report has no place among the one-line results; a run that
    // waits for another says so on standard error.
    LibraryProgress progress(command);
    StandardErrorReport notices;
    ReportPresenter presenter(Controls::kCommandLine, notices, &progress);
    LibraryOutcome outcome = runLibrary(RunContext{kNativeSystemCalls, presenter}, job, printer);
    progress.clear();
    if (outcome.rootUnusable) return usageError(command, "--library takes a folder, and '%s' is none", root);
    if (outcome.recordUnusable) {
        return CommandEnd(kExitUsage,
                          sayError(command, "cannot read '%s%s'%s%s", job.target.c_str(), ExportRecord::kFileName,
                                   outcome.recordError != 0 ? ": " : ", which is no export record",
                                   outcome.recordError != 0 ? errorReason(outcome.recordError).c_str() : ""));
    }
    printer.summarize();
    if (finish) finish(outcome);
    if (output == Output::kJson) std::printf("\n}\n");
    return printer.worst();
}
