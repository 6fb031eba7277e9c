#include <chrono>
#include <mutex>
#include <cstdio>
#include <string>
#include <vector>

#include "disc/cd_audio.h"
#include "catalogue/redump_table.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "cli/arguments/dat_argument.h"
#include "cli/arguments/options.h"
#include "cli/arguments/path_argument.h"
#include "cli/arguments/set_arguments.h"
#include "cli/commands/commands.h"
#include "cli/help/command_help.h"
#include "cli/report_output.h"
#include "cli/terminal_progress.h"
#include "identify/folder_identity.h"
#include "export/bin_export.h"
#include "export/chd_export.h"
#include "export/device_layouts.h"
#include "report/collection_words.h"
#include "report/device_words.h"
#include "report/system_card_words.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "cli/commands/set_result.h"
#include "cli/library/library_run.h"
#include "core/limits.h"
#include "work/collection_export.h"
#include "work/device_export.h"
#include "work/export_batch.h"
#include "work/set_work.h"
#include "work/system_cards.h"

const CommandHelp kExportHelp = {
    "export",
    {"[[TITLE] PATH] [--for DEVICE | --format bin|chd] --out DIR [--system-card FILE] [--dat FILE] "
     "[--correct-offset] [--force]",
     "--library ROOT [--for DEVICE | --format bin|chd] --out DIR [--repair] [--dat FILE] [--correct-offset] "
     "[--force] [--json]",
     "--list-devices"},
    "write a set at its sizes as a device's loader takes it (BIN/CUE or CHD)",
    "Writes a set that is at its title's sizes in the forms other emulators and\n"
    "devices read. --for DEVICE writes what that device's loader takes (see\n"
    "--list-devices): a folder named after the game where the device wants one,\n"
    "one BIN a track or one for the whole disc, WAV files for the audio where it\n"
    "takes those, or a CHD; no PREGAP line, sheets the loader reads whole. --format\n"
    "names the form itself:\n"
    "  bin  one .bin a track and a sheet, redump's layout: data tracks as Mode 1\n"
    "       sectors of 2352 bytes (sync, address, the ISO's data, EDC and ECC),\n"
    "       audio tracks as raw 2352-byte sectors, each pregap inside its track's\n"
    "       file under INDEX 00, the lead-in of the discs that have one likewise;\n"
    "       a data track's pregap as in redump's dump of the disc: where the track\n"
    "       matches a dump (as verify finds it), that dump's pregap length and form\n"
    "       and its name, else the length of the title's first dump, in Mode 1\n"
    "  chd  one .chd, made by chdman (Debian package mame-tools) from such a sheet\n"
    "       and verified before it is put in its place\n"
    "Files are named as redump names the disc (the title where redump's data\n"
    "names none), \"NAME (Track 2).bin\" and \"NAME.cue\". A set that is not at its\n"
    "sizes is not exported: repair it first. An export that is stopped is finished\n"
    "by the next; one that fails takes back the folders it made. On a terminal a\n"
    "progress line shows how far it is.\n",
    "  --for DEVICE      what DEVICE takes: redump (the default), mister, mist,\n"
    "                    pocket, duo, geargrafx, libretro, ares or mame\n"
    "  --format bin|chd  what to write: bin is --for redump, chd --for mame\n"
    "  --out DIR         the folder to write into (made if missing)\n"
    "  --dat FILE        redump's checksums from FILE (as verify takes it) instead\n"
    "                    of the built-in ones\n"
    "  --correct-offset  write the audio as redump has it: where every audio track\n"
    "                    matches one dump at one read offset (as verify finds it),\n"
    "                    shifted by that offset, in that dump's layout and name;\n"
    "                    the report gives the offset as verify does (+N: the audio\n"
    "                    stood N samples late and is written N samples earlier);\n"
    "                    the set's own files stay as they are; otherwise nothing\n"
    "                    is written\n"
    "  --system-card FILE\n"
    "                    a System Card image for the device, checked by its\n"
    "                    CRC-32 against the known cards (a copier's 512-byte\n"
    "                    header left out), said which it is, and put under the\n"
    "                    name and in the folder the device reads it from\n"
    "                    (MiSTer: cd_bios.rom in DIR; the Pocket: bios_3_0_usa.pce\n"
    "                    and its like in DIR; the Duo: DIR/BIOS/): the highest\n"
    "                    card given for every game, and a game's own where its\n"
    "                    title needs the System Card 1.0 or the Games Express card\n"
    "                    and the device reads one in the game's folder (MiSTer,\n"
    "                    the Duo); again for more cards. Refused, nothing\n"
    "                    written, for a card the device cannot take: MiSTer needs\n"
    "                    a US card as dumped, the Pocket in the form emulators\n"
    "                    keep it; other devices read theirs from their settings.\n"
    "                    With --library too; without TITLE and PATH, only the\n"
    "                    cards are placed\n"
    "  --force           replace files that are there already\n"
    "  --library ROOT    every set under ROOT, identified and checked as check\n"
    "                    --library does; each at its sizes is exported into DIR\n"
    "                    (its own folder where the device wants one); one line a\n"
    "                    set: exported, already-exported (its files in DIR as the\n"
    "                    record at DIR's top, trackmend-exports.tsv, has them: not\n"
    "                    written again), changed (one of them changed since, by\n"
    "                    its size or its CRC-32: --force writes it again),\n"
    "                    set-changed (the set's own files were written since:\n"
    "                    --force exports it again), name-taken (another set's export\n"
    "                    has its name: never written over), exists (files of its\n"
    "                    name no record knows: --force replaces them), failed, or\n"
    "                    why the set was left alone (needs-repair, unfit, ...);\n"
    "                    then a summary. Without --repair, files are put in place\n"
    "                    and on the disk a batch (16 GiB, 256 sets or 30 seconds)\n"
    "                    at a time, each set's line once its batch is; a run\n"
    "                    stopped is finished by the next\n"
    "  --repair          with --library, repair a set that needs it first, as\n"
    "                    repair --library would\n"
    "  --json            with --library, one JSON document instead\n"
    "  --list-devices    each device in a line: the form a game gets, and what\n"
    "                    its loader cannot take\n"
    "  -h, --help        show this help\n",
    "  With --library: {\"root\", \"sets\": [{\"folder\", \"row\", \"title\", \"status\",\n"
    "  \"detail\", \"tracks\"}], \"summary\": {STATUS: count}}, printed set by set; a\n"
    "  set's status is one of those --library names, its detail what became of it\n"
    "  (exported: \"to\" the folder it went to), its tracks empty.\n",
    "  Into DIR, or a folder in it named after the game where the device wants one:\n"
    "  one BIN file a track and \"NAME.cue\", one BIN for the disc and its sheet, or\n"
    "  \"NAME.chd\". Each file is written as FILE.export-partial and renamed into\n"
    "  place once it is on the disk; a CHD is made in a work folder beside it,\n"
    "  .NAME.chd-work-N, removed at the end. With --library also DIR's record,\n"
    "  trackmend-exports.tsv: the files each set's export wrote, with their sizes,\n"
    "  times and CRC-32s; with --repair the sets' own files, as repair writes them.\n"
    "  With --system-card, the card under the device's name in DIR (the Duo's in\n"
    "  DIR/BIOS), and a game's own in the game's folder, each written as\n"
    "  NAME.partial and renamed into place once it is on the disk.\n",
    "  0  written\n"
    "  1  the set needs a repair first, its audio's offset could not be corrected,\n"
    "     the device's loader could not read its sheet, or writing failed (a\n"
    "     System Card's too); with --library also a set changed, set-changed,\n"
    "     name-taken or exists\n"
    "  2  usage error, or an unusable TITLE, PATH, FILE, DIR or System Card\n"
    "  3  the files do not fit the title, or no title fits them\n"
    "  4  the report could not be written to standard output\n"
    "  With --library, the code of the worst set: 1, then 2, then 3.\n"};

namespace {

// A device a line: its name as --for takes it, the device, the form a game is
// written in, and what its loader cannot take.
void listDevices() {
    for (uint32_t d = 0; d < kDeviceLayoutCount; ++d) {
        const DeviceLayout& device = kDeviceLayouts[d];
        const DeviceWords& words = deviceWords(device);
        std::printf("%-10s %s: %s%s%s\n", device.name, words.device, words.form,
                    words.cannotTake[0] != 0 ? "; it cannot take " : "", words.cannotTake);
    }
}

struct CollectionOptions {
    bool repair;
    bool force;
    bool correctOffset;
};

LibrarySet collectedLine(const CollectionExport& done, const std::string& report, const std::string& folder) {
    switch (done.as) {
        case CollectedAs::kExported:
            return LibrarySet{"exported", "to " + done.outcome.place, nlohmann::json::array(), kExitOk};
        case CollectedAs::kAlreadyThere:
            return LibrarySet{"already-exported", "its files in " + folder + " are as they were written",
                              nlohmann::json::array(), kExitOk};
        case CollectedAs::kChangedSince:
            return LibrarySet{"changed", "its files in " + folder + " changed since they were written; --force "
                              "writes them again", nlohmann::json::array(), kExitSizesWrong};
        case CollectedAs::kSetChangedSince:
            return LibrarySet{"set-changed", "its files changed since it was exported into " + folder + "; --force "
                              "exports it again", nlohmann::json::array(), kExitSizesWrong};
        case CollectedAs::kNameTaken:
            return LibrarySet{"name-taken", "the export of " + done.otherSet + " has its name; it is not written over",
                              nlohmann::json::array(), kExitSizesWrong};
        case CollectedAs::kExistsAlready:
            return LibrarySet{"exists", "files of its name that no export here wrote are there; --force replaces "
                              "them", nlohmann::json::array(), kExitSizesWrong};
        case CollectedAs::kRecordUnwritable:
            return LibrarySet{"failed", "the record in " + folder + " cannot be written: " +
                              errorReason(done.errorCode), nlohmann::json::array(), kExitSizesWrong};
        case CollectedAs::kRefused:
            // Still compressed, or a WAV file in another layout: a repair first.
            return LibrarySet{"needs-repair", firstErrorOf(report), nlohmann::json::array(), kExitSizesWrong};
        case CollectedAs::kFailed:
            break;
    }
    return LibrarySet{"failed", firstErrorOf(report), nlohmann::json::array(), kExitSizesWrong};
}

// The System Cards given, each read and found to fit the device, each one
// that does not said with what to do; false then, and nothing is written.
bool readCards(const std::vector<std::string>& files, const DeviceLayout& device, std::vector<CardReading>* cards) {
    bool fit = true;
    for (const std::string& file : files) {
        cards->push_back(readSystemCard(kNativeSystemCalls, file));
        std::string refusal = cardRefusalWords(device, cards->back());
        if (!refusal.empty()) {
            sayError("export", "%s. Nothing was written.", refusal.c_str());
            fit = false;
        }
    }
    return fit;
}

// The cards put where the device reads them for the games exported into
// folder, what became of each said (on results, its problems on standard
// error), and what a game still needs; the exit code that leaves.
int placeCards(const DeviceLayout& device, const std::string& folder, const std::vector<CardReading>& cards,
               std::vector<ExportedGame> games, bool replace, FILE* results) {
    if (cards.empty()) return kExitOk;
    QuietRun run;
    SystemCardsOutcome outcome =
        placeSystemCards(run.context(), SystemCardsRequest{device, folder, cards, std::move(games), replace});
    for (const PlacedCard& placed : outcome.cards) {
        bool problem = false;
        std::string words = cardPlacedWords(cards[placed.plan.card], placed, &problem);
        if (problem) {
            sayError("export", "%s", words.c_str());
        } else {
            std::fprintf(results, "%s\n", words.c_str());
        }
    }
    for (const GameWant& want : outcome.wants) std::fprintf(results, "Note: %s\n", gameWantWords(device, want).c_str());
    return outcome.failed ? kExitSizesWrong : kExitOk;
}

// The folder a set's export in the record is in: its sheet's (or its CHD's).
std::string exportFolderOf(const ExportRecord& record, const std::string& target, const std::string& set,
                           const DeviceLayout& device) {
    ExportRecord::Entry entry;
    if (!record.find(asFolderPath(set), device.name, &entry) || !entry.ended || entry.files.empty()) return "";
    std::string path = target + entry.files.back().path;
    size_t cut = path.size();
    while (cut > 0 && !isPathSeparator(path[cut - 1])) --cut;
    return path.substr(0, cut);
}

constexpr uint32_t kSetsSideBySide = 2;
// How much a batch of sets holds before it is put in place: each flush of
// the disk while others write stalls the work for seconds on a virtual
// machine's disk (bench/collection_bench: 200 small sets took 1.28 times the
// copy with batches of 4 GiB, 1.14 with 16), and a run stopped does no more
// than a batch again.
constexpr uint64_t kBatchBytes = uint64_t(16) << 30;
constexpr uint32_t kBatchSets = 256;
// A slow card takes minutes for 16 GiB: lines wait no longer than this.
constexpr std::chrono::seconds kBatchWait{30};

// export --library: every set under root checked (repaired first where
// asked), and each at its sizes exported into out, as the record there
// leaves it to do.
int exportLibrary(const char* root, const std::string& out, const DeviceLayout& device,
                  const std::vector<RedumpEntry>* fromDat, const CollectionOptions& options,
                  const std::vector<CardReading>& cards, Output output) {
    std::string target = absolutePath(out.c_str());
    FileStatus status;
    if (target.empty() || (kNativeSystemCalls.fileStatus(target.c_str(), &status) &&
                           status.kind != FileKind::kMissing && status.kind != FileKind::kFolder)) {
        sayError("export", "cannot use '%s' as the folder to write into", out.c_str());
        return kExitUsage;
    }
    target = asFolderPath(target);
    ExportRecord record;
    Attempt loaded = record.load(kNativeSystemCalls, target);
    if (!loaded) {
        sayError("export", "cannot read '%s%s'%s%s", target.c_str(), ExportRecord::kFileName,
                 loaded.errorCode != 0 ? ": " : ", which is no export record",
                 loaded.errorCode != 0 ? errorReason(loaded.errorCode).c_str() : "");
        return kExitUsage;
    }
    // Sets worked on side by side leave their files in a batch, put in place
    // and on the disk together; a repair works on one set at a time, each
    // put in place as it ends.
    ExportBatch batch(&record);
    bool batched = !options.repair;
    CollectionJob job{device, target, fromDat, options.repair, options.force, options.correctOffset,
                      batched ? &batch : nullptr};
    SetWork checked = options.repair ? SetWork::kRepair : SetWork::kCheck;
    // The sets whose export is in the folder, for the cards a game needs.
    std::mutex exportedLock;
    std::vector<std::pair<int, std::string>> exported;
    auto work = [&](FolderIdentity* identity, int row, const std::string& folder) {
        // The library's own progress line counts the sets and the bytes: a
        // set's tracks have none of their own.
        TextReport report;
        CommandRun run(report);
        QuietRun quiet(nullptr);
        CollectedSet collected = collectSet(quiet.context(), run.context(), identity, row, folder, job, &record);
        if (!collected.exportTried) {
            SetResult& result = collected.checked;
            return LibrarySet{statusName(result.status), setDetail(result, checked), nlohmann::json::array(),
                              exitCodeOf(result.status, checked)};
        }
        LibrarySet line = collectedLine(collected.exported, report.text(), target);
        line.bytesWritten = collected.exported.bytes;
        line.awaitingPlace = collected.exported.awaitingPlace;
        CollectedAs as = collected.exported.as;
        if (as == CollectedAs::kExported && (titleTable[row].notes & device.reportedNoBoot) != 0) {
            line.detail += std::string("; it is reported not to boot with ") + deviceWords(device).loader;
        }
        if (as == CollectedAs::kExported || as == CollectedAs::kAlreadyThere) {
            std::lock_guard<std::mutex> hold(exportedLock);
            exported.emplace_back(row, folder);
        }
        return line;
    };
    // A set's line says it was exported only once its files are in place
    // and on the disk.
    LibrarySettling settling{[&](std::vector<std::pair<std::string, LibrarySet*>>& sets) {
        std::vector<std::string> folders;
        for (const auto& [folder, line] : sets) folders.push_back(asFolderPath(folder));
        std::vector<ExportBatch::Placed> placed = batch.place(kNativeSystemCalls, folders);
        for (size_t k = 0; k < sets.size(); ++k) {
            for (const ExportBatch::Placed& set : placed) {
                if (set.set != folders[k] || set.as == CollectedAs::kExported) continue;
                TextReport report;
                CommandRun run(report);
                set.told.replayTo(run.context().events);
                *sets[k].second = collectedLine(CollectionExport{set.as, {}, "", 0, set.errorCode}, report.text(),
                                                target);
            }
        }
    }, kBatchBytes, kBatchSets, kBatchWait};
    // Two sets at a time: one's reading and flushing overlaps the other's
    // writing (bench/collection_bench measures it against one at a time).
    int code = runOverLibrary("export", root, kDefaultWaveResizeSeconds * kBytesPerSecond, output,
                              options.repair ? SetAccess::kChange : SetAccess::kRead, work, {}, kSetsSideBySide,
                              batched ? &settling : nullptr);
    // Each set's export is in place now, with its record's entry.
    std::vector<ExportedGame> games;
    for (const auto& [row, folder] : exported) {
        std::string place = exportFolderOf(record, target, folder, device);
        if (!place.empty()) games.push_back({row, place});
    }
    int placed = placeCards(device, target, cards, std::move(games), options.force,
                            output == Output::kJson ? stderr : stdout);
    return code != kExitOk ? code : placed;
}

}  // namespace

int runExportCommand(int argc, char** argv) {
    static const struct option kOptions[] = {{"format", required_argument, nullptr, 'f'},
                                             {"for", required_argument, nullptr, 'D'},
                                             {"list-devices", no_argument, nullptr, 'l'},
                                             {"dat", required_argument, nullptr, 'd'},
                                             {"out", required_argument, nullptr, 'o'},
                                             {"force", no_argument, nullptr, 'F'},
                                             {"correct-offset", no_argument, nullptr, 'c'},
                                             {"library", required_argument, nullptr, 'L'},
                                             {"repair", no_argument, nullptr, 'R'},
                                             {"json", no_argument, nullptr, 'j'},
                                             {"system-card", required_argument, nullptr, 'S'},
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    std::string format, out;
    const char* dat = nullptr;
    const char* device = nullptr;
    ExistingFiles existing = ExistingFiles::kKept;
    bool correctOffset = false, repair = false;
    const char* library = nullptr;
    Output output = Output::kText;
    std::vector<std::string> cardFiles;
    for (int option; (option = nextOption(argc, argv, "h", kOptions)) != -1;) {
        if (option == 'h') {
            std::fputs(commandHelpText(kExportHelp).c_str(), stdout);
            return kExitOk;
        }
        if (option == 'f') format = optarg;
        if (option == 'o') out = optarg;
        if (option == 'd') dat = optarg;
        if (option == 'D') device = optarg;
        if (option == 'l') {
            listDevices();
            return kExitOk;
        }
        if (option == 'F') existing = ExistingFiles::kReplaced;
        if (option == 'c') correctOffset = true;
        if (option == 'L') library = optarg;
        if (option == 'R') repair = true;
        if (option == 'j') output = Output::kJson;
        if (option == 'S') cardFiles.push_back(optarg);
        if (option == '?') return kExitUsage;
    }
    if (device != nullptr && !format.empty()) return usageError("export", "--for and --format exclude each other");
    // Without either, the export is redump's own layout, as the help says.
    const DeviceLayout* layout = deviceLayoutNamed(device != nullptr ? device : format == "chd" ? "mame" : "redump");
    if (layout == nullptr) {
        std::string names;
        for (uint32_t d = 0; d < kDeviceLayoutCount; ++d) {
            names += std::string(d == 0 ? "" : d + 1 == kDeviceLayoutCount ? " or " : ", ") + kDeviceLayouts[d].name;
        }
        return usageError("export", "--for takes %s", names.c_str());
    }
    if (!format.empty() && format != "bin" && format != "chd") {
        return usageError("export", "--format takes bin or chd, or --for a device");
    }
    if (out.empty()) return usageError("export", "--out DIR is needed");
    if (layout->format == ImageFormat::kChd && !programIsFound("chdman")) {
        sayError("export", "the chd format needs chdman; install the Debian package mame-tools");
        return kExitUsage;
    }
    DatReading reading;
    if (dat != nullptr && !readDatArgument("export", dat, &reading)) return kExitUsage;
    const std::vector<RedumpEntry>& fromDat = reading.entries;
    if ((repair || output == Output::kJson) && library == nullptr) {
        return usageError("export", "%s goes with --library", repair ? "--repair" : "--json");
    }
    std::vector<CardReading> cards;
    if (!cardFiles.empty() && !readCards(cardFiles, *layout, &cards)) return kExitUsage;
    bool replace = existing == ExistingFiles::kReplaced;
    if (library != nullptr) {
        if (optind != argc) return usageError("export", "--library takes no TITLE or PATH");
        return exportLibrary(library, out, *layout, dat != nullptr ? &fromDat : nullptr,
                             CollectionOptions{repair, replace, correctOffset}, cards, output);
    }
    std::string target = absolutePath(out.c_str());
    if (!cards.empty() && optind == argc) {
        FileStatus status;
        if (target.empty() || (kNativeSystemCalls.fileStatus(target.c_str(), &status) &&
                               status.kind != FileKind::kMissing && status.kind != FileKind::kFolder)) {
            sayError("export", "cannot use '%s' as the folder to write into", out.c_str());
            return kExitUsage;
        }
        return placeCards(*layout, asFolderPath(target), cards, {}, replace, stdout);
    }
    NamedSet named;
    if (!prepareSet("export", argc, argv, kDefaultWaveResizeSeconds * kBytesPerSecond, Output::kText,
                    SetAccess::kRead, &named) ||
        !checkSetAtSizes("export", " Nothing was written.", Output::kText, &named)) {
        return named.exitCode;
    }
    int row = named.row;
    SetListing& set = named.listing;
    // The export makes the folder, and takes it back when it fails.
    if (target.empty()) {
        sayError("export", "cannot use '%s' as the folder to write into", out.c_str());
        return kExitUsage;
    }
    FileStatus status;
    if (kNativeSystemCalls.fileStatus(target.c_str(), &status) && status.kind != FileKind::kMissing &&
        status.kind != FileKind::kFolder) {
        sayError("export", "cannot use '%s' as the folder to write into: it is a file, not a folder", out.c_str());
        return kExitUsage;
    }
    TerminalProgress progress;
    TextReport report;
    CommandRun run(report, &progress);
    std::vector<RedumpEntry> entries = dat != nullptr ? fromDat : builtInRedumpEntries(row);
    DeviceExportOutcome outcome = exportForDevice(
        run.context(), DeviceExportRequest{set, row, *layout, target, entries, existing,
                                           standardErrorIsTerminal() ? ToolOutput::kShown : ToolOutput::kKeptForErrors,
                                           correctOffset});
    writeReportTo(stderr, report.text());
    if (outcome.refusal == ExportRefusal::kFolderUnusable) return kExitUsage;
    if (outcome.refusal != ExportRefusal::kNone) return kExitSizesWrong;
    std::printf("Exported %s to %s\n", outcome.name.c_str(), outcome.place.c_str());
    std::vector<ExportedGame> games;
    if (layout->folderOfItsOwn) games.push_back({row, outcome.place});
    return placeCards(*layout, asFolderPath(target), cards, std::move(games), replace, stdout);
}
