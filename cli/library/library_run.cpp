#include "cli/library/library_run.h"

#include <nlohmann/json.hpp>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/arguments/json_output.h"
#include "cli/arguments/options.h"
#include "cli/arguments/path_argument.h"
#include "cli/arguments/set_arguments.h"
#include "cli/commands/set_result.h"
#include "cli/identify/identity_report.h"
#include "cli/library/sets_side_by_side.h"
#include "cli/report_output.h"
#include "cli/terminal_progress.h"
#include "decode/compressed_tracks.h"
#include "identify/folder_identity.h"
#include "core/limits.h"
#include "library/library_walk.h"
#include "work/library_visit.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "report/grouped_number.h"
#include "report/line_safe.h"

namespace {

// Why a folder could not be read, as the user reads it.
std::string whyUnreadable(const LibraryFolder& folder) {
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
// changes.
class ProgressLine {
public:
    explicit ProgressLine(const char* command) : work_(workOnSets(command)) {}

    void show(size_t k, uint64_t bytes) {
        if (!standardErrorIsTerminal()) return;
        char grouped[kGroupedNumberSize];
        formatGrouped(bytes, grouped);
        char line[96];
        int length = bytes == 0 ? std::snprintf(line, sizeof line, "%s set %zu", work_, k)
                                : std::snprintf(line, sizeof line, "%s set %zu, %s bytes written", work_, k, grouped);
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
    std::string shown_;
    int longest_ = 0;
};

// The words of a set that no one title was chosen for.
std::string whyUnidentified(const FolderIdentity& identity) {
    if (!identity.readable()) return whyNoSet(identity.listing);
    return identity.identification.fittingGroups > 1 ? "several titles fit; name one" : whyNothingFits(identity);
}

// The exit codes in the order a script must hear them: a set partly
// verified is no failure, but no set that is all it should be either.
int rankOf(int exitCode) {
    return exitCode == kExitSizesWrong ? 4
           : exitCode == kExitUsage    ? 3
           : exitCode == kExitSetUnfit ? 2
           : exitCode == kExitPartial  ? 1
                                       : 0;
}

}  // namespace

int runOverLibrary(const char* command, const char* root, uint32_t limitBytes, Output output, SetAccess access,
                   const LibraryWork& work, const std::function<void()>& finish, uint32_t sideBySide,
                   const LibrarySettling* settling) {
    bool json = output == Output::kJson;
    std::string absoluteRoot = absolutePath(root);
    if (!isFolder(kNativeSystemCalls, root) || absoluteRoot.empty()) {
        return usageError(command, "--library takes a folder, and '%s' is none", root);
    }
    // The document goes out set by set, as printJson would print it whole,
    // so that a library of thousands of sets is never held at once.
    if (json) {
        std::printf("{\n  \"root\": %s,\n  \"sets\": [", jsonText(systemTextAsUtf8(root), 1).c_str());
        markJsonDocumentPrinted();
    }
    std::map<std::string, int> counts;
    int worst = kExitOk;
    size_t visited = 0, printed = 0;
    uint64_t written = 0;
    ProgressLine progress(command);
    // Each set's line, in the walk's order.
    auto print = [&](const std::string& folder, int row, LibrarySet& set) {
        ++printed;
        ++counts[set.status];
        written += set.bytesWritten;
        if (set.bytesWritten > 0) progress.show(visited, written);
        if (rankOf(set.exitCode) > rankOf(worst)) worst = set.exitCode;
        if (json) {
            nlohmann::json record = {{"folder", systemTextAsUtf8(folder.c_str())},
                                     {"row", row >= 0 ? nlohmann::json(row) : nlohmann::json(nullptr)},
                                     {"title", row >= 0 ? nlohmann::json(titleUtf8(row)) : nlohmann::json(nullptr)},
                                     {"status", set.status},
                                     {"detail", set.detail},
                                     {"tracks", set.tracks}};
            std::printf("%s\n    %s", printed > 1 ? "," : "", jsonText(record, 2).c_str());
        } else {
            std::printf("%s\t%s\t%s\t%s\n", set.status.c_str(), row >= 0 ? shownTitle(row).c_str() : "-",
                        lineSafe(folder).c_str(), set.detail.c_str());
        }
    };
    // A set's report has no place among the one-line results; a run that
    // waits for another says so on standard error.
    StandardErrorReport notices;
    CommandRun run(notices);
    {
        // A run that changes its sets works on each while the walk holds its
        // folder's lock: one at a time.
        std::unique_ptr<SetsSideBySide> pool;
        if (sideBySide > 1 && access == SetAccess::kRead) {
            pool.reset(new SetsSideBySide(sideBySide, work, print, settling));
        }
        visitLibrary(run.context(), absoluteRoot, limitBytes, access, [&](LibraryVisit& visit) {
            const std::string& folder = visit.folder.path;
            int row = visit.row;
            LibrarySet set{statusName(visit.status), "", nlohmann::json::array(),
                           exitCodeOf(visit.status, SetWork::kCheck)};
            if (visit.identity == nullptr) {
                set.detail = whyUnreadable(visit.folder);
            } else if (row < 0) {
                set.detail = whyUnidentified(*visit.identity);
            }
            if (pool == nullptr) {
                progress.show(++visited, written);
                if (visit.identity != nullptr && row >= 0) set = work(visit.identity, row, folder);
                print(folder, row, set);
            } else {
                pool->whileHeld([&] { progress.show(++visited, written); });
                if (visit.identity != nullptr && row >= 0) {
                    pool->add(folder, row, std::make_unique<FolderIdentity>(std::move(*visit.identity)));
                } else {
                    pool->add(folder, row, std::move(set));
                }
            }
        });
    }
    progress.clear();
    if (json) {
        std::printf("%s,\n  \"summary\": %s", printed == 0 ? "]" : "\n  ]", jsonText(counts, 1).c_str());
        if (finish) finish();
        std::printf("\n}\n");
    } else {
        std::printf("%zu set(s):", printed);
        for (const auto& [status, count] : counts) std::printf(" %d %s", count, status.c_str());
        std::printf("\n");
        if (finish) finish();
    }
    return worst;
}

int runLibrary(const char* command, const char* root, const SetOptions& options, Output output) {
    auto work = [&options, output](FolderIdentity* identity, int row, const std::string& folder) {
        // Each set's record is what a library run prints, not its report.
        TerminalProgress progress;
        QuietRun run(&progress);
        SetResult result = workOnSet(run.context(), SetJob{row, folder.c_str(), options, &identity->listing});
        SetWork kind = options.work;
        return LibrarySet{statusName(result.status), setDetail(result, kind),
                          output == Output::kJson ? tracksJson(result, kind) : nlohmann::json::array(),
                          exitCodeOf(result.status, kind)};
    };
    SetAccess access = options.work == SetWork::kRepair ? SetAccess::kChange : SetAccess::kRead;
    return runOverLibrary(command, root, options.limitBytes, output, access, work);
}
