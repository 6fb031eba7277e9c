#include "export/chd_export.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "report/export_texts.h"
#include "report/report_log.h"

namespace {

const char kWorkMark[] = ".chd-work-";
const char kLockName[] = "lock";
const char kLogName[] = "chdman.log";
// A run takes the first free number; more runs than this at once are refused.
constexpr int kMostWorkFolders = 100;
// What of a failing tool's output is shown: its last lines.
constexpr uint32_t kShownToolOutput = 2048;

// A folder that cannot be read has no entries to act on here.
std::vector<FolderFile> entriesOf(const std::string& folder) {
    std::vector<FolderFile> entries;
    readFolderFiles(folder.c_str(), &entries);
    return entries;
}

// Removes a work folder with everything in it (files only: a work folder
// holds no folder).
void removeWorkFolder(const std::string& work) {
    for (const auto& entry : entriesOf(work)) systemCalls->removeFile((work + entry.name).c_str());
    std::string path = work.substr(0, work.size() - 1);
    systemCalls->removeFolder(path.c_str());
}

// The work folders of runs that ended without removing theirs: a folder
// whose lock can be taken (or that has none yet) belongs to no live run.
void removeAbandonedWorkFolders(const std::string& folder, const std::string& prefix) {
    for (const auto& entry : entriesOf(folder)) {
        if (entry.kind != FileKind::kFolder || entry.name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string work = folder + entry.name + kPathSeparator;
        std::string lock = work + kLockName;
        FileStatus status;
        if (!systemCalls->fileStatus(lock.c_str(), &status)) continue;
        FileHandle held = status.kind == FileKind::kMissing ? kNoFile : systemCalls->openForUpdating(lock.c_str());
        if (status.kind != FileKind::kMissing && held == kNoFile) continue;  // a live run's
        if (held != kNoFile) systemCalls->closeFile(held);
        removeWorkFolder(work);
    }
}

// The last part of what a tool wrote into its log, for the report.
void reportToolOutput(const std::string& log, ReportSink& report) {
    FileHandle file = systemCalls->openForReading(log.c_str());
    if (file == kNoFile) return;
    uint64_t size = 0, position = 0;
    char text[kShownToolOutput];
    uint32_t got = 0;
    uint64_t from = 0;
    bool read = systemCalls->fileSize(file, &size);
    if (read && size > kShownToolOutput) from = size - kShownToolOutput;
    read = read && systemCalls->seekFile(file, static_cast<int64_t>(from), SeekOrigin::kBegin, &position) &&
           systemCalls->readFile(file, text, kShownToolOutput, &got);
    systemCalls->closeFile(file);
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
    appendReport(report, kToolOutputLines, lines.c_str());
}

// Runs chdman with arguments in the work folder, so that it is given names
// without a folder: chdman takes a backslash in a path for a separator, even
// where a folder's name holds one. A failure to start it or an exit other
// than 0 is reported with what chdman said.
bool runChdman(std::vector<const char*> arguments, const std::string& work, ToolOutput output, FileHandle lock,
               const char* what, ReportSink& report) {
    arguments.insert(arguments.begin(), "chdman");
    arguments.push_back(nullptr);
    int exitCode = -1;
    std::string log = work + kLogName;
    const char* logName = output == ToolOutput::kShown ? nullptr : log.c_str();
    if (!systemCalls->runProgram(arguments.data(), work.c_str(), logName, lock, &exitCode)) {
        reportError(report, kErrorChdmanCouldNotRun, what);
        return false;
    }
    if (exitCode == 0) return true;
    appendReport(report, kErrorChdmanFailed, what, exitCode,
                 output == ToolOutput::kShown ? kChdmanShownItself : kChdmanSaid);
    if (output == ToolOutput::kKeptForErrors) reportToolOutput(log, report);
    return false;
}

bool flushFileNamed(const std::string& path) {
    FileHandle file = systemCalls->openForUpdating(path.c_str());
    bool flushed = file != kNoFile && systemCalls->flushFile(file);
    if (file != kNoFile) systemCalls->closeFile(file);
    return flushed;
}

}  // namespace

uint32_t exportChd(const ExportJob& job, ToolOutput output) {
    ReportSink& report = job.report;
    const char* folder = job.folder;
    const char* name = job.name;
    std::string target = std::string(folder) + name + ".chd";
    std::string prefix = std::string(".") + name + kWorkMark;
    // The work folder's longest path: its BIN drafts (bin_export checks them too).
    if (std::strlen(folder) + prefix.size() + 4 + std::strlen(name) + sizeof "/ (Track 00).bin.export-partial" >
        size_t(kMaxPath)) {
        appendReport(report, kErrorChdPathTooLong, target.c_str());
        return 1;
    }
    FileStatus status;
    if (!systemCalls->fileStatus(target.c_str(), &status)) {
        reportError(report, kErrorCannotTellWhetherExists, target.c_str());
        return 1;
    }
    if (status.kind != FileKind::kMissing && job.existing != ExistingFiles::kReplaced) {
        appendReport(report, kErrorExistsAlready, target.c_str());
        return 1;
    }
    removeAbandonedWorkFolders(folder, prefix);

    // The first number no other run has taken; a failure other than a taken
    // name (a folder that refuses writing, say) ends the search.
    std::string work;
    uint32_t code = 0;
    for (int number = 1; work.empty() && number <= kMostWorkFolders; ++number) {
        std::string candidate = std::string(folder) + prefix + std::to_string(number);
        if (systemCalls->makeFolder(candidate.c_str())) {
            work = candidate + kPathSeparator;
            break;
        }
        code = lastErrorCode();
        if (!systemCalls->fileStatus(candidate.c_str(), &status) || status.kind == FileKind::kMissing) break;
    }
    if (work.empty()) {
        setLastErrorCode(code);
        reportError(report, kErrorCannotMakeWorkFolder, folder);
        return 1;
    }
    FileHandle lock = systemCalls->createOrReplace((work + kLockName).c_str());
    if (lock == kNoFile) {
        reportError(report, kErrorCannotWriteIntoWorkFolder, work.c_str());
        removeWorkFolder(work);
        return 1;
    }
    // Named from the work folder itself, so that a name starting with '-'
    // reaches chdman as a file, not as an option.
    std::string here = std::string(".") + kPathSeparator;
    std::string sheet = here + name + ".cue", chd = here + name + ".chd", made = work + name + ".chd";
    ExportJob binCue{job.set,    job.layout, work.c_str(), name, ExistingFiles::kReplaced, job.progress,
                     report,     BinFiles::kOnePerTrack, job.shiftSamples};
    bool done = exportBinCue(binCue) == 0 &&
                runChdman({"createcd", "-f", "-i", sheet.c_str(), "-o", chd.c_str()}, work, output, lock,
                          kMakingTheChd, report) &&
                runChdman({"verify", "-i", chd.c_str()}, work, ToolOutput::kKeptForErrors, lock,
                          kVerifyingTheChd, report);
    if (done && !(flushFileNamed(made) && systemCalls->renameReplacing(made.c_str(), target.c_str()))) {
        reportError(report, kErrorCannotPutInPlace, target.c_str());
        done = false;
    }
    // Closed before the folder goes: Windows removes no file that is open.
    systemCalls->closeFile(lock);
    removeWorkFolder(work);
    return done ? 0 : 1;
}
