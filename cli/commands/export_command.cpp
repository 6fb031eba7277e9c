#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/device_layouts.h"
#include "catalogue/redump_table.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "cli/arguments/dat_argument.h"
#include "cli/arguments/options.h"
#include "cli/arguments/path_argument.h"
#include "cli/commands/commands.h"
#include "cli/commands/one_set.h"
#include "cli/commands/set_result.h"
#include "cli/library/library_run.h"
#include "cli/help/command_help.h"
#include "cli/report_output.h"
#include "cli/terminal_progress.h"
#include "core/limits.h"
#include "report/collection_words.h"
#include "report/device_words.h"
#include "report/line_safe.h"
#include "report/system_card_words.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "work/device_export.h"
#include "work/library_run.h"
#include "work/system_cards.h"

const CommandHelp kExportHelp = {
    "export",
    {"[[TITLE] PATH] [--for DEVICE | --format bin|chd] --out DIR [--system-card FILE] [--dat FILE] "
     "[--correct-offset] [--force]",
     "--library ROOT [--for DEVICE | --format bin|chd] --out DIR [--repair [--limit SECONDS]] [--dat FILE] "
     "[--correct-offset] [--force] [--json]",
     "--list-devices"},
    "write an exact set as a device's loader takes it (BIN/CUE or CHD)",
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
    "names none), \"NAME (Track 2).bin\" and \"NAME.cue\". A set that is not exact\n"
    "as check finds it is not exported: repair it first. An export that is stopped\n"
    "is finished by the next; one that fails takes back the folders it made. The\n"
    "set's files are only read, side by side with other programs that read them;\n"
    "one another program holds (writes, or keeps for itself) makes the set busy.\n"
    "Two runs never write into one DIR at once: the second says so and waits. On a\n"
    "terminal a progress line shows how far it is.\n",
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
    "                    --library does; each exact one is exported into DIR\n"
    "                    (its own folder where the device wants one); one line a\n"
    "                    set: exported, already-exported (its files in DIR as the\n"
    "                    record at DIR's top, trackmend-exports.tsv, has them: not\n"
    "                    written again), changed (one of them changed since, by\n"
    "                    its size or its CRC-32: --force writes it again),\n"
    "                    set-changed (the set's own files were written since:\n"
    "                    --force exports it again), name-taken (another set's export\n"
    "                    has its name: never written over), exists (files of its\n"
    "                    name no record knows: --force replaces them), refused\n"
    "                    (the files are out of track order, or their audio's\n"
    "                    offset could not be corrected), busy (another program\n"
    "                    holds a file of it), failed, or the set's\n"
    "                    status where it was left alone (needs-repair,\n"
    "                    needs-decoding, unfit, ...); then a summary. Without\n"
    "                    --repair, files are put in place and on the disk a batch\n"
    "                    (16 GiB, 256 sets or 30 seconds) at a time, each set's\n"
    "                    line once its batch is; a run stopped is finished by the\n"
    "                    next\n"
    "  --repair          with --library, repair a set that needs it first, as\n"
    "                    repair --library would; its line says what the repair\n"
    "                    did, its JSON each track's action\n"
    "  --limit SECONDS   with --repair, how far an audio track may be off and the\n"
    "                    largest change the repair makes to one, as repair takes\n"
    "                    it; default 3\n"
    "  --json            with --library, one JSON document instead\n"
    "  --list-devices    each device in a line: the form a game gets, and what\n"
    "                    its loader cannot take\n"
    "  -h, --help        show this help\n",
    "  With --library: {\"root\", \"sets\": [{\"folder\", \"row\", \"title\", \"status\",\n"
    "  \"detail\", \"tracks\"}], \"summary\": {STATUS: count}}, printed set by set; a\n"
    "  set's status is one of those --library names, its detail what became of it\n"
    "  (exported: \"to\" the folder it went to), its tracks empty but with --repair\n"
    "  for a set repaired first: each track as the repair left it, {\"name\", \"size\",\n"
    "  \"expected\", \"status\", \"reason\", \"action\", \"error\"} as repair has them.\n",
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
    "  1  the set needs a repair first (needs-repair, layout, needs-decoding), a\n"
    "     track does not decode, its audio's offset could not be corrected, the\n"
    "     device's loader could not read its sheet, or writing failed (a System\n"
    "     Card's too), or another program holds a file (busy); with --library also\n"
    "     a set changed, set-changed, name-taken, exists or refused\n"
    "  2  usage error, or an unusable TITLE, PATH, FILE, DIR or System Card\n"
    "  3  the files do not fit the title, or no title fits them (format, unfit,\n"
    "     unknown)\n"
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
    uint32_t limitBytes;
};

SetLine collectedLine(const CollectionExport& done, const std::string& folder) {
    switch (done.as) {
        case CollectedAs::kExported:
            return SetLine{"exported", "to " + done.outcome.place, nlohmann::json::array(), kExitOk};
        case CollectedAs::kAlreadyThere:
            return SetLine{"already-exported", "its files in " + folder + " are as they were written",
                           nlohmann::json::array(), kExitOk};
        case CollectedAs::kChangedSince:
            return SetLine{"changed", "its files in " + folder + " changed since they were written; --force "
                           "writes them again", nlohmann::json::array(), kExitSizesWrong};
        case CollectedAs::kSetChangedSince:
            return SetLine{"set-changed", "its files changed since it was exported into " + folder + "; --force "
                           "exports it again", nlohmann::json::array(), kExitSizesWrong};
        case CollectedAs::kNameTaken:
            return SetLine{"name-taken", "the export of " + done.otherSet + " has its name; it is not written over",
                           nlohmann::json::array(), kExitSizesWrong};
        case CollectedAs::kExistsAlready:
            return SetLine{"exists", "files of its name that no export here wrote are there; --force replaces "
                           "them", nlohmann::json::array(), kExitSizesWrong};
        case CollectedAs::kRecordUnwritable:
            return SetLine{"failed", "the record in " + folder + " cannot be written: " +
                           errorReason(done.errorCode), nlohmann::json::array(), kExitSizesWrong};
        case CollectedAs::kRefused:
            return SetLine{"refused", exportFailureWords(done.outcome.failure, Controls::kCommandLine), nlohmann::json::array(),
                           kExitSizesWrong};
        case CollectedAs::kBusy: {
            const auto* held = done.outcome.failure ? std::get_if<event::TrackHeld>(&*done.outcome.failure) : nullptr;
            return SetLine{"busy",
                           held != nullptr ? "another program holds '" + held->file + "'"
                                           : exportFailureWords(done.outcome.failure, Controls::kCommandLine),
                           nlohmann::json::array(), kExitSizesWrong};
        }
        case CollectedAs::kFailed:
            break;
    }
    return SetLine{"failed", exportFailureWords(done.outcome.failure, Controls::kCommandLine), nlohmann::json::array(), kExitSizesWrong};
}

// The System Cards given, each read and found to fit the device, each one
// that does not said with what to do (error, the first line); false then,
// and nothing is written.
bool readCards(const std::vector<std::string>& files, const DeviceLayout& device, std::vector<CardReading>* cards,
               std::string* error) {
    *cards = readSystemCards(kNativeSystemCalls, files);
    bool fit = true;
    for (const CardReading& card : *cards) {
        std::string refusal = cardRefusalWords(device, card);
        if (refusal.empty()) continue;
        std::string said = sayError("export", "%s. Nothing was written.", refusal.c_str());
        if (fit) *error = said;
        fit = false;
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
            std::fprintf(results, "%s\n", controlsVisible(words, false).c_str());
        }
    }
    for (const GameWant& want : outcome.wants) std::fprintf(results, "Note: %s\n", gameWantWords(device, want).c_str());
    return outcome.failed ? kExitSizesWrong : kExitOk;
}

// export --library: every set under root opened (repaired first where
// asked), and each exact exported into out, as the record there leaves it to
// do; then the cards placed for the games exported.
CommandEnd exportLibrary(const char* root, const std::string& out, const DeviceLayout& device,
                         const std::vector<RedumpEntry>* fromDat, const CollectionOptions& options,
                         const std::vector<CardReading>& cards, Output output) {
    std::string target = absolutePath(out.c_str());
    FileStatus status;
    if (target.empty() || (kNativeSystemCalls.fileStatus(target.c_str(), &status) &&
                           status.kind != FileKind::kMissing && status.kind != FileKind::kFolder)) {
        return CommandEnd(kExitUsage, sayError("export", "cannot use '%s' as the folder to write into", out.c_str()));
    }
    target = asFolderPath(target);
    LibraryJob job;
    job.work = LibraryWork::kExport;
    job.limitBytes = options.limitBytes;
    job.fromDat = fromDat;
    job.device = &device;
    job.target = target;
    job.repairFirst = options.repair;
    job.force = options.force;
    job.correctOffset = options.correctOffset;
    int placed = kExitOk;
    CommandEnd end = runLibraryCommand(
        "export", root, job, output,
        [&target, &device, output](const LibrarySet& set) {
            // A repair first says what it did to each track, and why a set it
            // could not bring to its sizes was left.
            SetWork work = set.repaired ? SetWork::kRepair : SetWork::kCheck;
            SetLine line = set.exportTried ? collectedLine(set.exported, target) : checkedLine(set, work, output);
            if (!set.repaired) line.tracks = nlohmann::json::array();
            if (!set.exportTried) return line;
            if (set.exported.as == CollectedAs::kExported && (titleTable[set.row].notes & device.reportedNoBoot) != 0) {
                line.detail += std::string("; it is reported not to boot with ") + deviceWords(device).loader;
            }
            if (set.repaired) {
                line.detail += "; repaired first: " + setDetail(set.set, SetWork::kRepair);
                if (output == Output::kJson) line.tracks = tracksJson(set.set, SetWork::kRepair);
            }
            return line;
        },
        [&](const LibraryOutcome& outcome) {
            // The cards are said after the sets, on standard error beside a
            // JSON document.
            placed = placeCards(device, target, cards, outcome.exported, options.force,
                                output == Output::kJson ? stderr : stdout);
        });
    if (end.stopped || end.exitCode != kExitOk) return end;
    return placed;
}

}  // namespace

CommandEnd runExportCommand(int argc, char** argv) {
    static const struct option kOptions[] = {{"format", required_argument, nullptr, 'f'},
                                             {"for", required_argument, nullptr, 'D'},
                                             {"list-devices", no_argument, nullptr, 'l'},
                                             {"dat", required_argument, nullptr, 'd'},
                                             {"out", required_argument, nullptr, 'o'},
                                             {"force", no_argument, nullptr, 'F'},
                                             {"correct-offset", no_argument, nullptr, 'c'},
                                             {"library", required_argument, nullptr, 'L'},
                                             {"repair", no_argument, nullptr, 'R'},
                                             {"limit", required_argument, nullptr, 'm'},
                                             {"json", no_argument, nullptr, 'j'},
                                             {"system-card", required_argument, nullptr, 'S'},
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    std::string format, out, error;
    const char* dat = nullptr;
    const char* device = nullptr;
    ExistingFiles existing = ExistingFiles::kKept;
    bool correctOffset = false, repair = false, limited = false;
    uint32_t seconds = kDefaultWaveResizeSeconds;
    const char* library = nullptr;
    Output output = Output::kText;
    std::vector<std::string> cardFiles;
    OptionReader reader(argc, argv, "h", kOptions);
    for (int option; (option = reader.next()) != -1;) {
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
        if (option == 'm' && !parseLimit("export", optarg, &seconds, &error)) return CommandEnd(kExitUsage, error);
        if (option == 'm') limited = true;
        if (option == 'j') output = Output::kJson;
        if (option == 'S') cardFiles.push_back(optarg);
        if (option == '?') return reader.refused();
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
        return CommandEnd(kExitUsage,
                          sayError("export", "the chd format needs chdman; install the Debian package mame-tools"));
    }
    DatReading reading;
    if (dat != nullptr && !readDatArgument("export", dat, &reading, &error)) return CommandEnd(kExitUsage, error);
    const std::vector<RedumpEntry>& fromDat = reading.entries;
    if ((repair || output == Output::kJson) && library == nullptr) {
        return usageError("export", "%s goes with --library", repair ? "--repair" : "--json");
    }
    if (limited && !repair) return usageError("export", "--limit goes with --library and --repair");
    std::vector<CardReading> cards;
    if (!cardFiles.empty() && !readCards(cardFiles, *layout, &cards, &error)) return CommandEnd(kExitUsage, error);
    bool replace = existing == ExistingFiles::kReplaced;
    if (library != nullptr) {
        if (optind != argc) return usageError("export", "--library takes no TITLE or PATH");
        return exportLibrary(library, out, *layout, dat != nullptr ? &fromDat : nullptr,
                             CollectionOptions{repair, replace, correctOffset, limitOfSeconds(seconds)}, cards,
                             output);
    }
    std::string target = absolutePath(out.c_str());
    if (!cards.empty() && optind == argc) {
        FileStatus status;
        if (target.empty() || (kNativeSystemCalls.fileStatus(target.c_str(), &status) &&
                               status.kind != FileKind::kMissing && status.kind != FileKind::kFolder)) {
            return CommandEnd(kExitUsage,
                              sayError("export", "cannot use '%s' as the folder to write into", out.c_str()));
        }
        return placeCards(*layout, asFolderPath(target), cards, {}, replace, stdout);
    }
    CommandEnd end = kExitOk;
    std::optional<OpenedSet> opened = openExactSet("export", " Nothing was written.", argc, argv, Output::kText, &end);
    if (!opened) return end;
    int row = opened->row;
    // The export makes the folder, and takes it back when it fails.
    if (target.empty()) {
        return CommandEnd(kExitUsage, sayError("export", "cannot use '%s' as the folder to write into", out.c_str()));
    }
    FileStatus status;
    if (kNativeSystemCalls.fileStatus(target.c_str(), &status) && status.kind != FileKind::kMissing &&
        status.kind != FileKind::kFolder) {
        return CommandEnd(kExitUsage, sayError("export", "cannot use '%s' as the folder to write into: it is a file, "
                                                         "not a folder", out.c_str()));
    }
    TerminalProgress progress;
    TextReport report;
    CommandRun run(report, &progress);
    std::vector<RedumpEntry> entries = dat != nullptr ? fromDat : builtInRedumpEntries(row);
    DeviceExportOutcome outcome = exportForDevice(
        run.context(), DeviceExportRequest{opened->listing(), row, *layout, target, entries, existing,
                                           standardErrorIsTerminal() ? ToolOutput::kShown : ToolOutput::kKeptForErrors,
                                           correctOffset});
    writeReportTo(stderr, report.text());
    if (outcome.refusal == ExportRefusal::kFolderUnusable) return kExitUsage;
    if (outcome.refusal != ExportRefusal::kNone) return kExitSizesWrong;
    std::printf("Exported %s to %s\n", outcome.name.c_str(), controlsVisible(outcome.place, false).c_str());
    std::vector<ExportedGame> games;
    if (layout->folderOfItsOwn) games.push_back({row, outcome.place});
    return placeCards(*layout, asFolderPath(target), cards, std::move(games), replace, stdout);
}
