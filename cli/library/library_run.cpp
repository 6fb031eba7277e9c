#include "cli/library/library_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "cli/arguments/json_output.h"
#include "cli/arguments/options.h"
#include "cli/commands/set_work.h"
#include "cli/console_session.h"
#include "cli/identify/folder_identity.h"
#include "cli/identify/identity_report.h"
#include "platform/text.h"
#include "scan/track_scan.h"

namespace fs = std::filesystem;

namespace {

bool isTrackName(const std::string& name) {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = name.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(c | 32);
    return extension == "iso" || extension == "wav" || extension == "mp3" || extension == "ogg" ||
           extension == "flac";
}

bool holdsTrackFiles(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file(error) && isTrackName(entry->path().filename().string())) return true;
    }
    return false;
}

// Every folder under root, root included, that holds a track file, in name
// order; links to folders are not followed.
std::vector<std::string> setFolders(const std::string& root) {
    std::vector<std::string> folders;
    if (holdsTrackFiles(root)) folders.push_back(root);
    std::error_code error;
    fs::recursive_directory_iterator entry(root, fs::directory_options::skip_permission_denied, error), end;
    for (; !error && entry != end; entry.increment(error)) {
        if (entry->is_directory(error) && !entry->is_symlink(error) && holdsTrackFiles(entry->path())) {
            folders.push_back(entry->path().string());
        }
    }
    for (std::string& folder : folders) {
        if (folder.back() != kPathSeparator) folder += kPathSeparator;
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

void showProgress(size_t k, size_t count) {
    if (standardErrorIsTerminal()) std::fprintf(stderr, "\rSet %zu of %zu%s", k, count, k == count ? "\n" : "");
}

SetResult unidentified(const FolderIdentity& identity) {
    const SetIdentification& found = identity.identification;
    SetStatus status = SetStatus::kUnknown;
    if (!identity.readable) {
        status = SetStatus::kFailed;
    } else if (identity.namesUneven || (found.fittingGroups == 0 && found.kindsKnown)) {
        status = SetStatus::kUnfit;
    } else if (found.fittingGroups > 1) {
        status = SetStatus::kAmbiguous;
    }
    std::string detail = found.fittingGroups > 1 ? "several titles fit; name one" : whyNothingFits(identity);
    return SetResult{status, detail, nlohmann::json::array(), 0};
}

int exitCodeOf(const std::map<std::string, int>& counts) {
    auto has = [&](const char* status) { return counts.count(status) > 0; };
    if (has("failed") || has("needs-repair")) return kExitSizesWrong;
    if (has("unfit") || has("unknown") || has("ambiguous")) return kExitSetUnfit;
    return kExitOk;
}

}  // namespace

int runLibrary(const char* command, const char* root, bool repair, uint32_t limitBytes, bool allowDataLoss,
               bool json) {
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        return usageError(command, "--library takes a folder, and '%s' is none", root);
    }
    std::vector<std::string> folders = setFolders(fs::absolute(root, error).string());
    nlohmann::json sets = nlohmann::json::array();
    std::map<std::string, int> counts;
    for (size_t k = 0; k < folders.size(); ++k) {
        showProgress(k + 1, folders.size());
        const char* folder = folders[k].c_str();
        FolderIdentity identity;
        identifyFolder(folder, limitBytes, &identity);
        int row = chosenRow(identity, folder);
        std::string report;
        SetResult result = unidentified(identity);
        if (row >= 0) {
            consoleSession.reportCapture = &report;
            result = workOnSet(SetJob{row, folder, repair, limitBytes, allowDataLoss, true, identity.namesUneven, json});
            consoleSession.reportCapture = nullptr;
        }
        releaseTrackFiles();
        ++counts[statusName(result.status)];
        std::string title = row >= 0 ? shownTitle(row) : "-";
        if (json) {
            sets.push_back({{"folder", folders[k]},
                            {"row", row >= 0 ? nlohmann::json(row) : nlohmann::json(nullptr)},
                            {"title", row >= 0 ? nlohmann::json(titleUtf8(row)) : nlohmann::json(nullptr)},
                            {"status", statusName(result.status)},
                            {"detail", result.detail},
                            {"tracks", result.tracks}});
        } else {
            std::printf("%s\t%s\t%s\t%s\n", statusName(result.status), title.c_str(), folder, result.detail.c_str());
        }
    }
    if (json) {
        printJson({{"root", root}, {"sets", sets}, {"summary", counts}});
    } else {
        std::printf("%zu set(s):", folders.size());
        for (const auto& [status, count] : counts) std::printf(" %d %s", count, status.c_str());
        std::printf("\n");
    }
    return exitCodeOf(counts);
}
