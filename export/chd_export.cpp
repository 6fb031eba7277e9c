#include "export/chd_export.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/text.h"

namespace {

const char kWorkMark[] = ".chd-work-";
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

// The last part of what a tool wrote into its log, for the report.
void tellToolOutput(const RunContext& run, const std::string& log) {
    const SystemCalls& system = run.system;
    FileHandle file = kNoFile;
    if (!system.openForReading(log.c_str(), &file)) return;
    uint64_t size = 0, position = 0;
    char text[kShownToolOutput];
    uint32_t got = 0;
    uint64_t from = 0;
    bool read = bool(system.fileSize(file, &size));
    if (read && size > kShownToolOutput) from = size - kShownToolOutput;
    read = read && system.seekFile(file, static_cast<int64_t>(from), SeekOrigin::kBegin, &position) &&
           system.readFile(file, text, kShownToolOutput, &got);
    system.closeFile(file);
    if (!read || got == 0) return;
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
    run.tell(event::ChdmanSaid{lines});
}

// Runs chdman with arguments in the work folder, so that it is given names
// without a folder: chdman takes a backslash in a path for a separator, even
// where a folder's name holds one. A failure to start it or an exit other
// than 0 is reported with what chdman said.
bool runChdman(const RunContext& run, std::vector<const char*> arguments, const std::string& work, ToolOutput output,
               FileHandle lock, ChdmanStep what) {
    arguments.insert(arguments.begin(), "chdman");
    arguments.push_back(nullptr);
    int exitCode = -1;
    std::string log = work + kLogName;
    const char* logName = output == ToolOutput::kShown ? nullptr : log.c_str();
    SystemResult ran = run.system.runProgram(arguments.data(), work.c_str(), logName, lock, &exitCode);
    if (!ran) {
        run.tell(event::ChdmanCouldNotRun{what, ran.code});
        return false;
    }
    if (exitCode == 0) return true;
    run.tell(event::ChdmanFailed{what, exitCode, output == ToolOutput::kShown});
    if (output == ToolOutput::kKeptForErrors) tellToolOutput(run, log);
    return false;
}

Attempt flushFileNamed(const SystemCalls& system, const std::string& path) {
    FileHandle file = kNoFile;
    Attempt flushed = Attempt::of(system.openForUpdating(path.c_str(), &file));
    if (flushed) flushed = Attempt::of(system.flushFile(file));
    if (file != kNoFile) system.closeFile(file);
    return flushed;
}

}  // namespace

uint32_t exportChd(const RunContext& run, const ExportJob& job, ToolOutput output) {
    const SystemCalls& system = run.system;
    const char* folder = job.folder;
    const char* name = job.name;
    std::string target = std::string(folder) + name + ".chd";
    std::string prefix = std::string(".") + name + kWorkMark;
    // The work folder's longest path: its BIN drafts (bin_export checks them too).
    if (std::strlen(folder) + prefix.size() + 4 + std::strlen(name) + sizeof "/ (Track 00).bin.export-partial" >
        size_t(kMaxPath)) {
        run.tell(event::ChdPathTooLong{target});
        return 1;
    }
    FileStatus status;
    SystemResult looked = system.fileStatus(target.c_str(), &status);
    if (!looked) {
        run.tell(event::CannotTellWhetherExists{target, looked.code});
        return 1;
    }
    if (status.kind != FileKind::kMissing && job.existing != ExistingFiles::kReplaced) {
        run.tell(event::ExistsAlready{target});
        return 1;
    }
    removeAbandonedWorkFolders(system, folder, prefix);

    // The first number no other run has taken; a failure other than a taken
    // name (a folder that refuses writing, say) ends the search.
    std::string work;
    SystemResult made;
    for (int number = 1; work.empty() && number <= kMostWorkFolders; ++number) {
        std::string candidate = std::string(folder) + prefix + std::to_string(number);
        made = system.makeFolder(candidate.c_str());
        if (made) {
            work = candidate + kPathSeparator;
            break;
        }
        if (!system.fileStatus(candidate.c_str(), &status) || status.kind == FileKind::kMissing) break;
    }
    if (work.empty()) {
        run.tell(event::CannotMakeWorkFolder{folder, made.code});
        return 1;
    }
    FileHandle lock = kNoFile;
    SystemResult locked = system.createOrReplace((work + kLockName).c_str(), &lock);
    if (!locked) {
        run.tell(event::CannotWriteIntoWorkFolder{work, locked.code});
        removeWorkFolder(system, work);
        return 1;
    }
    // Named from the work folder itself, so that a name starting with '-'
    // reaches chdman as a file, not as an option.
    std::string here = std::string(".") + kPathSeparator;
    std::string sheet = here + name + ".cue", chd = here + name + ".chd", madeChd = work + name + ".chd";
    ExportJob binCue{job.set, job.layout, work.c_str(), name, ExistingFiles::kReplaced, BinFiles::kOnePerTrack,
                     job.shiftSamples};
    bool done = exportBinCue(run, binCue) == 0 &&
                runChdman(run, {"createcd", "-f", "-i", sheet.c_str(), "-o", chd.c_str()}, work, output, lock,
                          ChdmanStep::kMaking) &&
                runChdman(run, {"verify", "-i", chd.c_str()}, work, ToolOutput::kKeptForErrors, lock,
                          ChdmanStep::kVerifying);
    if (done) {
        Attempt placed = flushFileNamed(system, madeChd);
        if (placed) placed = Attempt::of(system.renameReplacing(madeChd.c_str(), target.c_str()));
        if (!placed) {
            run.tell(event::CannotPutInPlace{target, placed.errorCode});
            done = false;
        }
    }
    // Closed before the folder goes: Windows removes no file that is open.
    system.closeFile(lock);
    removeWorkFolder(system, work);
    return done ? 0 : 1;
}
