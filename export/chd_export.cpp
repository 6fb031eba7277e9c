#include "export/chd_export.h"

#include <cstring>
#include <string>
#include <vector>

#include "image/chdman_work.h"
#include "platform/text.h"

namespace {

const char kExportWorkMark[] = ".chd-work-";

// Runs chdman with arguments in the work folder, so that it is given names
// without a folder: chdman takes a backslash in a path for a separator, even
// where a folder's name holds one. A failure to start it or an exit other
// than 0 is reported with what chdman said.
bool runChdman(const RunContext& run, ChdmanWork& work, std::vector<const char*> arguments, ToolOutput output,
               ChdmanStep what, KeptFault* failure) {
    int exitCode = -1;
    uint32_t startCode = 0;
    bool kept = output == ToolOutput::kKeptForErrors;
    if (!work.run(std::move(arguments), work.folder().c_str(), kept, &startCode, &exitCode)) {
        tellFault(run, failure, event::ChdmanCouldNotRun{what, startCode});
        return false;
    }
    if (exitCode == 0) return true;
    tellFault(run, failure, event::ChdmanFailed{what, exitCode, output == ToolOutput::kShown});
    if (kept) {
        std::string lines = work.lastOutput();
        if (!lines.empty()) run.tell(event::ChdmanSaid{lines});
    }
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
    std::string prefix = std::string(".") + name + kExportWorkMark;
    // The work folder's longest path: its BIN drafts (bin_export checks them too).
    if (std::strlen(folder) + prefix.size() + 4 + std::strlen(name) + sizeof "/ (Track 00).bin.export-partial" >
        size_t(kMaxPath)) {
        tellFault(run, job.failure, event::ChdPathTooLong{target});
        return 1;
    }
    FileStatus status;
    SystemResult looked = system.fileStatus(target.c_str(), &status);
    if (!looked) {
        tellFault(run, job.failure, event::CannotTellWhetherExists{target, looked.code});
        return 1;
    }
    if (status.kind != FileKind::kMissing && job.existing != ExistingFiles::kReplaced &&
        (job.existing != ExistingFiles::kAsked || !job.mayReplace({target}))) {
        tellFault(run, job.failure, event::ExistsAlready{target});
        return 1;
    }
    ChdmanWork work(system);
    uint32_t failedCode = 0;
    ChdmanWork::Fault fault = work.make(folder, prefix, &failedCode);
    if (fault == ChdmanWork::Fault::kCannotMake) {
        tellFault(run, job.failure, event::CannotMakeWorkFolder{folder, failedCode});
        return 1;
    }
    if (fault == ChdmanWork::Fault::kCannotWriteInto) {
        tellFault(run, job.failure, event::CannotWriteIntoWorkFolder{work.folder(), failedCode});
        return 1;
    }
    // Named from the work folder itself, so that a name starting with '-'
    // reaches chdman as a file, not as an option.
    std::string here = std::string(".") + kPathSeparator;
    std::string sheet = here + name + ".cue", chd = here + name + ".chd", madeChd = work.folder() + name + ".chd";
    ExportJob binCue{job.set, job.layout, work.folder().c_str(), name, ExistingFiles::kReplaced,
                     BinFiles::kOnePerTrack, AudioFiles::kBinary, job.shiftSamples};
    binCue.failure = job.failure;
    bool done = exportBinCue(run, binCue) == 0 &&
                runChdman(run, work, {"createcd", "-f", "-i", sheet.c_str(), "-o", chd.c_str()}, output,
                          ChdmanStep::kMaking, job.failure) &&
                runChdman(run, work, {"verify", "-i", chd.c_str()}, ToolOutput::kKeptForErrors,
                          ChdmanStep::kVerifying, job.failure);
    if (done) {
        Attempt placed = flushFileNamed(system, madeChd);
        if (placed) placed = Attempt::of(system.renameReplacing(madeChd.c_str(), target.c_str()));
        if (!placed) {
            tellFault(run, job.failure, event::CannotPutInPlace{target, placed.errorCode});
            done = false;
        }
    }
    return done ? 0 : 1;
}
