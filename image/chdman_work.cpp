#include "image/chdman_work.h"

#include "platform/folders.h"
#include "platform/text.h"

namespace {

const char kLockName[] = "lock";
const char kLogName[] = "chdman.log";
// A run takes the first free number; more runs than this at once are refused.
constexpr int kMostWorkFolders = 100;
// What of a failing tool's output is shown: its last lines.
constexpr uint32_t kShownToolOutput = 2048;

// A folder that cannot be read has no entries to act on here.
std::vector<FolderFile> entriesOf(const SystemCalls& system, const std::string& folder) {
    std::vector<FolderFile> entries;
    (void)readFolderFiles(system, folder.c_str(), &entries);
    return entries;
}

// Removes a work folder with everything in it (files only: a work folder
// holds no folder).
void removeWorkFolder(const SystemCalls& system, const std::string& work) {
    for (const auto& entry : entriesOf(system, work)) (void)system.removeFile((work + entry.name).c_str());
    std::string path = work.substr(0, work.size() - 1);
    (void)system.removeFolder(path.c_str());
}

// The work folders of runs that ended without removing theirs: a folder
// whose lock can be taken (or that has none yet) belongs to no live run.
void removeAbandonedWorkFolders(const SystemCalls& system, const std::string& folder, const std::string& prefix) {
    for (const auto& entry : entriesOf(system, folder)) {
        if (entry.kind != FileKind::kFolder || entry.name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string work = folder + entry.name + kPathSeparator;
        std::string lock = work + kLockName;
        FileStatus status;
        if (!system.fileStatus(lock.c_str(), &status)) continue;
        FileHandle held = kNoFile;
        bool free = status.kind == FileKind::kMissing || system.openForUpdating(lock.c_str(), &held);
        if (!free) continue;  // a live run's
        if (held != kNoFile) system.closeFile(held);
        removeWorkFolder(system, work);
    }
}

}  // namespace

ChdmanWork::~ChdmanWork() { remove(); }

void ChdmanWork::remove() {
    // Closed before the folder goes: Windows removes no file that is open.
    if (lock_ != kNoFile) system_.closeFile(lock_);
    lock_ = kNoFile;
    if (owned_) removeWorkFolder(system_, folder_);
    owned_ = false;
}

ChdmanWork::Fault ChdmanWork::make(const std::string& parent, const std::string& prefix, uint32_t* errorCode) {
    removeAbandonedWorkFolders(system_, parent, prefix);
    // The first number no other run has taken; a failure other than a taken
    // name (a folder that refuses writing, say) ends the search.
    SystemResult made;
    for (int number = 1; number <= kMostWorkFolders; ++number) {
        std::string candidate = parent + prefix + std::to_string(number);
        made = system_.makeFolder(candidate.c_str());
        if (made) {
            folder_ = candidate + kPathSeparator;
            owned_ = true;
            break;
        }
        FileStatus status;
        if (!system_.fileStatus(candidate.c_str(), &status) || status.kind == FileKind::kMissing) break;
    }
    if (folder_.empty()) {
        *errorCode = made.code;
        return Fault::kCannotMake;
    }
    SystemResult locked = system_.createOrReplace((folder_ + kLockName).c_str(), &lock_);
    if (!locked) {
        lock_ = kNoFile;
        *errorCode = locked.code;
        remove();
        return Fault::kCannotWriteInto;
    }
    return Fault::kNone;
}

bool ChdmanWork::run(std::vector<const char*> arguments, const char* folder, bool keepOutput, uint32_t* startCode,
                     int* exitCode) {
    arguments.insert(arguments.begin(), "chdman");
    arguments.push_back(nullptr);
    *exitCode = -1;
    std::string log = logPath();
    SystemResult ran =
        system_.runProgram(arguments.data(), folder, keepOutput ? log.c_str() : nullptr, lock_, exitCode);
    *startCode = ran.code;
    return bool(ran);
}

std::string ChdmanWork::logPath() const { return folder_ + kLogName; }

std::string ChdmanWork::lastOutput() const {
    FileHandle file = kNoFile;
    if (!system_.openForReading(logPath().c_str(), &file)) return {};
    uint64_t size = 0, position = 0;
    char text[kShownToolOutput];
    uint32_t got = 0;
    uint64_t from = 0;
    bool read = bool(system_.fileSize(file, &size));
    if (read && size > kShownToolOutput) from = size - kShownToolOutput;
    read = read && system_.seekFile(file, static_cast<int64_t>(from), SeekOrigin::kBegin, &position) &&
           system_.readFile(file, text, kShownToolOutput, &got);
    system_.closeFile(file);
    if (!read || got == 0) return {};
    std::string shown(text, got);
    // The tool rewrites its progress line with CRs; only the last state counts.
    std::string lines;
    for (size_t start = 0; start < shown.size();) {
        size_t end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        std::string line = shown.substr(start, end - start);
        while (!line.empty() && line.back() == '\r') line.pop_back();
        size_t cut = line.rfind('\r');
        if (cut != std::string::npos) line = line.substr(cut + 1);
        if (!line.empty()) lines += "\t" + line + "\r\n";
        start = end + 1;
    }
    return lines;
}
