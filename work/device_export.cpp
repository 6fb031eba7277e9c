#include "work/device_export.h"

#include "catalogue/redump_table.h"
#include "catalogue/title_summary.h"
#include "identify/folder_identity.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "report/export_texts.h"
#include "verify/data_track_verify.h"

namespace {

// Files are named as redump names the disc, where one of its dumps maps to
// the title: a DAT manager then knows them.
std::string titleExportName(int row) {
    RedumpDiscs discs = redumpDiscsOf(row);
    return discs.begin() != discs.end() ? redumpNameOf(*discs.begin()) : shownTitle(row);
}

// A dump's name from a DAT names files only where it cannot lead out of the
// folder written into or be no name on some system.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:*?\"<>|") == std::string::npos;
}

}  // namespace

DeviceExportOutcome exportForDevice(const DeviceExportRequest& request) {
    DeviceExportOutcome outcome{1, titleExportName(request.row), asFolderPath(request.outFolder)};
    std::vector<DataPregap> pregaps;
    for (const TrackVerdict& verdict : verifyDataTracks(request.set, request.row, request.entries, request.progress)) {
        if (verdict.kind != TrackVerdictKind::kMatches) continue;
        pregaps.push_back(DataPregap{verdict.track - 1, verdict.pregapSectors, verdict.form});
        if (isPlainFileName(verdict.name)) outcome.name = verdict.name;
    }
    if (request.device.folderOfItsOwn) outcome.place += outcome.name + kPathSeparator;
    if (!makeFolders(outcome.place)) {
        reportError(request.report, kErrorCannotMakeExportFolder, outcome.place.c_str());
        return outcome;
    }
    ExportJob job{request.set,      request.row,    outcome.place.c_str(), outcome.name.c_str(), request.existing,
                  request.progress, request.report, pregaps,
                  binFilesFor(request.device, summarizeTitle(request.row).trackCount)};
    if (request.device.format == ImageFormat::kChd) {
        outcome.failures = exportChd(job, request.toolOutput);
        outcome.place += outcome.name + ".chd";
    } else {
        outcome.failures = exportBinCue(job);
    }
    return outcome;
}
