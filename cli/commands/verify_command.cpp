#include <nlohmann/json.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/arguments/dat_argument.h"
#include "cli/arguments/json_output.h"
#include "cli/arguments/options.h"
#include "cli/commands/commands.h"
#include "cli/commands/one_set.h"
#include "cli/help/command_help.h"
#include "cli/commands/set_result.h"
#include "cli/library/library_run.h"
#include "cli/report_output.h"
#include "cli/terminal_progress.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "core/whole_file.h"
#include "platform/text.h"
#include "report/grouped_number.h"
#include "work/collection_report.h"
#include "work/set_verify.h"

const CommandHelp kVerifyHelp = {
    "verify",
    {"[TITLE] PATH [--dat FILE] [--json]", "--library ROOT [--dat FILE] [--missing] [--fixdat FILE] [--json]"},
    "are the data and audio tracks good dumps, by redump's checksums?",
    "Tells whether a set's tracks are good dumps. Each data track is rebuilt as\n"
    "redump dumps it (its pregap, then every sector as a Mode 1 sector at its own\n"
    "address on the disc) and compared with redump's checksums of the title's\n"
    "disc: CRC-32 first, then SHA-1. The pregap's sectors are tried as Mode 1\n"
    "sectors, as audio silence before the last 150 of them, and as Mode 0 sectors;\n"
    "the report says which matched.\n"
    "\n"
    "The audio tracks are compared with redump's files of them, which hold each\n"
    "track's audio as it lies on the disc (the first after a data track with its\n"
    "2-second pregap) and corrected for the drive's read offset. A rip was read\n"
    "with its drive's offset: every offset within 3,000 samples either way is\n"
    "tried, and the report says the one at which every audio track matches. A WAV\n"
    "file whose audio is what an MP3 or Ogg Vorbis file of its name beside it\n"
    "decodes to is lossy: it is not compared, and the set is never good. A dump\n"
    "counts only with files that lie on the disc as redump lays them out: an audio\n"
    "file that does not cover its track is no checksum of it. The set must be\n"
    "exact as check finds it, every track a WAV or ISO file: a set that needs a\n"
    "repair (needs-repair, layout, needs-decoding) says so, with its status. On a\n"
    "terminal a progress line shows the tracks compared.\n",
    "  --dat FILE      redump's checksums from FILE (a redump DAT, Logiqx XML as\n"
    "                  redump gives it, or clrmamepro's text form; a regular file of\n"
    "                  at most 64 MiB) instead of the built-in ones\n"
    "  --library ROOT  every set under ROOT, identified, then verified: one line a\n"
    "                  set (good, bad, lossy, no-data, or the status check gives a\n"
    "                  set that is not exact: needs-repair, needs-decoding, ...;\n"
    "                  title; folder; what was found) and a summary; then what the\n"
    "                  collection holds of the DAT's discs (the built-in data's\n"
    "                  without --dat): how many are there good, bad, lossy and not\n"
    "                  yet at their sizes, and how many sets' discs could not be\n"
    "                  told among their title's dumps\n"
    "  --missing       with --library, list the DAT's discs no set in ROOT is\n"
    "  --fixdat FILE   with --library, write FILE: a Logiqx DAT of those discs, the\n"
    "                  form ROM managers exchange\n"
    "  --json          one JSON document instead\n"
    "  -h, --help      show this help\n",
    "  {\"folder\", \"row\", \"title\", \"status\", \"detail\", \"tracks\": [{\"track\",\n"
    "  \"result\", \"name\", \"pregap\", \"form\", \"offset\", \"source\"}]}: status is\n"
    "  good, bad, lossy, no-data, or why the set was not verified (the status check\n"
    "  gives it: needs-repair, needs-decoding, layout, undecodable, format, unfit,\n"
    "  unknown, ambiguous, unreadable); a track's result matches, no-match,\n"
    "  no-data, lossy or unreadable; with a match the dump's name, and a data\n"
    "  track's pregap in sectors and form (mode1, silence-then-mode1 or mode0) or an\n"
    "  audio track's offset in samples; a lossy track's source, its lossy file.\n"
    "  With --library: {\"root\", \"sets\": [{\"folder\", \"row\", \"title\", \"status\",\n"
    "  \"detail\", \"tracks\"}], \"summary\": {STATUS: count}} as the sets are done, and\n"
    "  \"collection\": {\"discs\", \"untold\", \"good\", \"bad\", \"lossy\",\n"
    "  \"needs-repair\", \"missing\"}: the DAT's disc count, the sets whose disc\n"
    "  could not be told, the names of the discs in each state, and with --missing\n"
    "  the names of the discs no set is.\n",
    "  Writes nothing; with --fixdat FILE, FILE, replaced whole.\n",
    "  0  every track with redump data matches\n"
    "  1  one does not, cannot be read or is lossy, the set needs a repair first, or\n"
    "     a track does not decode\n"
    "  2  usage error, or an unusable TITLE, PATH or FILE\n"
    "  3  no track has redump data, or the files do not fit the title (format,\n"
    "     unfit, unknown)\n"
    "  4  the report could not be written to standard output\n"
    "  With --library, the code of the worst set: 1, then 2, then 3.\n"};

namespace {

const char* formName(PregapForm form) {
    switch (form) {
        case PregapForm::kMode1:
            return "mode1";
        case PregapForm::kSilenceThenMode1:
            return "silence-then-mode1";
        case PregapForm::kMode0:
            return "mode0";
    }
    return "mode1";
}

const char* formWords(PregapForm form) {
    switch (form) {
        case PregapForm::kMode1:
            return "Mode 1";
        case PregapForm::kSilenceThenMode1:
            return "silence, then 150 Mode 1";
        case PregapForm::kMode0:
            return "Mode 0";
    }
    return "Mode 1";
}

const char* resultName(TrackVerdictKind kind) {
    switch (kind) {
        case TrackVerdictKind::kMatches:
            return "matches";
        case TrackVerdictKind::kNoMatch:
            return "no-match";
        case TrackVerdictKind::kNoData:
            return "no-data";
        case TrackVerdictKind::kUnreadable:
            return "unreadable";
    }
    return "unreadable";
}

const char* audioResultName(AudioVerdictKind kind) {
    switch (kind) {
        case AudioVerdictKind::kMatches:
            return "matches";
        case AudioVerdictKind::kNoMatch:
            return "no-match";
        case AudioVerdictKind::kNoData:
        case AudioVerdictKind::kNoAudio:
            return "no-data";
        case AudioVerdictKind::kAllLossy:
            return "lossy";
        case AudioVerdictKind::kUnreadable:
            return "unreadable";
    }
    return "unreadable";
}

const char* verifyStatusName(VerifyStatus status) {
    switch (status) {
        case VerifyStatus::kGood:
            return "good";
        case VerifyStatus::kBad:
            return "bad";
        case VerifyStatus::kLossy:
            return "lossy";
        case VerifyStatus::kNoData:
            return "no-data";
    }
    return "bad";
}

int verifyExitCode(VerifyStatus status) {
    switch (status) {
        case VerifyStatus::kGood:
            return kExitOk;
        case VerifyStatus::kNoData:
            return kExitSetUnfit;
        default:
            return kExitSizesWrong;
    }
}

const LossyTrack* lossyOf(const AudioVerdict& audio, uint32_t track) {
    for (const LossyTrack& lossy : audio.lossy) {
        if (lossy.track == track) return &lossy;
    }
    return nullptr;
}

void printVerdict(const TrackVerdict& verdict) {
    switch (verdict.kind) {
        case TrackVerdictKind::kMatches:
            std::printf("Track %02u: matches redump %s (a pregap of %u sectors, %s)\n", verdict.track,
                        verdict.name.c_str(), verdict.pregapSectors, formWords(verdict.form));
            break;
        case TrackVerdictKind::kNoMatch:
            std::printf("Track %02u: does not match any redump dump of this title\n", verdict.track);
            break;
        case TrackVerdictKind::kNoData:
            std::printf("Track %02u: no redump data\n", verdict.track);
            break;
        case TrackVerdictKind::kUnreadable:
            std::printf("Track %02u: cannot be read: %s\n", verdict.track, errorReason(verdict.errorCode).c_str());
            break;
    }
}

void printAudioVerdict(const AudioVerdict& verdict) {
    for (const LossyTrack& lossy : verdict.lossy) {
        std::printf("Track %02u: not compared: it was decoded from '%s', which is lossy, so its audio cannot match "
                    "a dump\n",
                    lossy.track, lossy.source.c_str());
    }
    const char* which = verdict.lossy.empty() ? "every audio track" : "the other audio tracks";
    switch (verdict.kind) {
        case AudioVerdictKind::kNoAudio:
        case AudioVerdictKind::kAllLossy:
            break;
        case AudioVerdictKind::kMatches:
            std::printf("Audio tracks: %s %s redump %s at %+d samples\n", which,
                        verdict.lossy.empty() ? "matches" : "match", verdict.name.c_str(), verdict.offsetSamples);
            break;
        case AudioVerdictKind::kNoMatch: {
            char widest[kGroupedNumberSize];
            formatGrouped(kLargestOffset, widest);
            std::printf("Audio tracks: %sdo not match any redump dump of this title at any offset within %s "
                        "samples (a lossy rip, or another master)\n",
                        verdict.lossy.empty() ? "" : "the others ", widest);
            break;
        }
        case AudioVerdictKind::kNoData:
            std::printf("Audio tracks: no redump data\n");
            break;
        case AudioVerdictKind::kUnreadable:
            std::printf("Audio tracks: cannot be read: %s\n", errorReason(verdict.errorCode).c_str());
            break;
    }
}

// Every track in track order: a data track's own verdict, an audio track its
// own where it is lossy, else the verdict of them all.
nlohmann::json tracksJson(const SetVerification& found, int row) {
    nlohmann::json tracks = nlohmann::json::array();
    size_t nextData = 0;
    for (uint32_t k = 0, count = summarizeTitle(row).trackCount; k < count; ++k) {
        nlohmann::json track = {{"track", k + 1}};
        if (const LossyTrack* lossy = lossyOf(found.audio, k + 1)) {
            track["result"] = "lossy";
            track["source"] = systemTextAsUtf8(lossy->source.c_str());
        } else if (titleTable[row].tracks[k].isAudio != 0) {
            track["result"] = audioResultName(found.audio.kind);
            if (found.audio.kind == AudioVerdictKind::kMatches) {
                track["name"] = found.audio.name;
                track["offset"] = found.audio.offsetSamples;
            }
        } else if (nextData < found.data.size()) {
            const TrackVerdict& verdict = found.data[nextData++];
            track["result"] = resultName(verdict.kind);
            if (verdict.kind == TrackVerdictKind::kMatches) {
                track["name"] = verdict.name;
                track["pregap"] = verdict.pregapSectors;
                track["form"] = formName(verdict.form);
            }
        }
        tracks.push_back(track);
    }
    return tracks;
}

// A set's verdict on its library line.
std::string verdictDetail(const SetVerification& found) {
    uint32_t bad = 0, withData = 0;
    for (const TrackVerdict& verdict : found.data) {
        bad += verdict.kind == TrackVerdictKind::kNoMatch || verdict.kind == TrackVerdictKind::kUnreadable ? 1 : 0;
        withData += verdict.kind != TrackVerdictKind::kNoData ? 1 : 0;
    }
    AudioVerdictKind audio = found.audio.kind;
    bool audioBad = audio == AudioVerdictKind::kNoMatch || audio == AudioVerdictKind::kUnreadable;
    char lossy[96] = "";
    if (!found.audio.lossy.empty()) {
        std::snprintf(lossy, sizeof lossy, "; %zu audio track(s) decoded from lossy files", found.audio.lossy.size());
    }
    const char* audioWords = audio == AudioVerdictKind::kMatches ? ", the audio tracks too"
                             : audioBad                          ? "; the audio tracks match no redump dump"
                                                                 : "";
    char detail[256];
    switch (found.status) {
        case VerifyStatus::kBad:
            // Bad by its audio alone: its data tracks are told as good.
            if (bad == 0) {
                std::snprintf(detail, sizeof detail, "%u data track(s) match redump%s%s", withData, audioWords, lossy);
            } else {
                std::snprintf(detail, sizeof detail, "%u of %u data tracks match no redump dump%s%s", bad, withData,
                              audioWords, lossy);
            }
            break;
        case VerifyStatus::kNoData:
            std::snprintf(detail, sizeof detail, "no redump data for its tracks%s", lossy);
            break;
        default:
            std::snprintf(detail, sizeof detail, "%u data track(s) match redump%s%s", withData, audioWords, lossy);
            break;
    }
    return detail;
}

const char* heldName(HeldState state) {
    switch (state) {
        case HeldState::kGood:
            return "good";
        case HeldState::kBad:
            return "bad";
        case HeldState::kLossy:
            return "lossy";
        case HeldState::kNotAtSizes:
            return "needs-repair";
    }
    return "";
}

std::string xmlText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// A Logiqx DAT of discs, as ROM managers read it: a game a disc, a rom a
// track file with its size, CRC-32 and SHA-1.
std::string fixDatText(const std::vector<const DatDisc*>& discs, const std::string& source) {
    std::string text =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
        "\"http://www.logiqx.com/dats/datafile.dtd\">\n"
        "<datafile>\n\t<header>\n\t\t<name>Missing discs</name>\n\t\t<description>The discs of " +
        xmlText(source) + " that no set is</description>\n\t</header>\n";
    for (const DatDisc* disc : discs) {
        text += "\t<game name=\"" + xmlText(disc->name) + "\">\n\t\t<description>" + xmlText(disc->name) +
                "</description>\n";
        for (const RedumpEntry* file : disc->files) {
            char sha1[41];
            for (int i = 0; i < 20; ++i) std::snprintf(sha1 + 2 * i, 3, "%02x", file->sha1[i]);
            char fields[160];
            std::snprintf(fields, sizeof fields, "\" size=\"%llu\" crc=\"%08x\" sha1=\"%s\"/>\n",
                          static_cast<unsigned long long>(file->size), file->crc32, sha1);
            text += "\t\t<rom name=\"" + xmlText(file->file) + fields;
        }
        text += "\t</game>\n";
    }
    return text + "</datafile>\n";
}

// Writes text as the whole of path, or says why it could not.
bool writeWholeFile(const char* path, const std::string& text, std::string* error) {
    Attempt written = replaceFileWith(kNativeSystemCalls, path, text);
    if (!written) {
        std::string reason = written.errorCode != 0 ? errorReason(written.errorCode) : "it could not be written whole";
        *error = sayError("verify", "cannot write '%s': %s", path, reason.c_str());
    }
    return written.done;
}

// The collection's part of the report, after the sets': what it holds of
// the DAT's discs, and with missing the discs it lacks.
void reportCollection(const CollectionReport& collection, const std::vector<DatDisc>& discs, bool missing,
                      Output output) {
    std::map<std::string, uint32_t> counts = {{"good", 0}, {"bad", 0}, {"lossy", 0}, {"needs-repair", 0}};
    nlohmann::json byState = {{"good", nlohmann::json::array()}, {"bad", nlohmann::json::array()},
                              {"lossy", nlohmann::json::array()}, {"needs-repair", nlohmann::json::array()}};
    for (const auto& [name, state] : collection.held()) {
        ++counts[heldName(state)];
        byState[heldName(state)].push_back(name);
    }
    std::vector<const DatDisc*> gone = collection.missing(discs);
    if (output == Output::kJson) {
        nlohmann::json document = {{"discs", discs.size()}, {"untold", collection.untold()}};
        for (const auto& [state, names] : byState.items()) document[state] = names;
        if (missing) {
            document["missing"] = nlohmann::json::array();
            for (const DatDisc* disc : gone) document["missing"].push_back(disc->name);
        }
        std::printf(",\n  \"collection\": %s", jsonText(document, 1).c_str());
        return;
    }
    std::printf("%zu disc(s) of the DAT: %u good, %u bad, %u lossy, %u not yet at their sizes, %zu missing\n",
                discs.size(), counts["good"], counts["bad"], counts["lossy"], counts["needs-repair"], gone.size());
    if (collection.untold() > 0) {
        std::printf("%u set(s) of a title with several dumps match none: their discs are not counted\n",
                    collection.untold());
    }
    if (!missing) return;
    for (const DatDisc* disc : gone) std::printf("missing\t%s\n", disc->name.c_str());
}

}  // namespace

CommandEnd runVerifyCommand(int argc, char** argv) {
    static const struct option kOptions[] = {{"dat", required_argument, nullptr, 'd'},
                                             {"library", required_argument, nullptr, 'L'},
                                             {"missing", no_argument, nullptr, 'm'},
                                             {"fixdat", required_argument, nullptr, 'f'},
                                             {"json", no_argument, nullptr, 'j'},
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    const char* dat = nullptr;
    const char* library = nullptr;
    const char* fixDat = nullptr;
    bool missing = false;
    Output output = Output::kText;
    OptionReader reader(argc, argv, "h", kOptions);
    for (int option; (option = reader.next()) != -1;) {
        if (option == 'h') {
            std::fputs(commandHelpText(kVerifyHelp).c_str(), stdout);
            return kExitOk;
        }
        if (option == 'd') dat = optarg;
        if (option == 'L') library = optarg;
        if (option == 'm') missing = true;
        if (option == 'f') fixDat = optarg;
        if (option == 'j') output = Output::kJson;
        if (option == '?') return reader.refused();
    }
    std::vector<RedumpEntry> fromDat;
    std::string error;
    if (dat != nullptr && !readDatArgument("verify", dat, &fromDat, &error)) return CommandEnd(kExitUsage, error);
    if ((missing || fixDat != nullptr) && library == nullptr) {
        return usageError("verify", "%s goes with --library", missing ? "--missing" : "--fixdat");
    }
    if (library != nullptr) {
        if (optind != argc) return usageError("verify", "--library takes no TITLE or PATH");
        LibraryJob job;
        job.work = LibraryWork::kVerify;
        job.limitBytes = limitOfSeconds(kDefaultWaveResizeSeconds);
        job.fromDat = dat != nullptr ? &fromDat : nullptr;
        job.trackProgress = true;
        std::string fixText;
        CommandEnd end = runLibraryCommand(
            "verify", library, job, output,
            [](const LibrarySet& set) {
                // A set that was not verified has no verify's tracks: its
                // status says why.
                if (!set.verified) {
                    return SetLine{statusName(set.set.status), setDetail(set.set, SetWork::kCheck),
                                   nlohmann::json::array(), exitCodeOf(set.set.status, SetWork::kCheck)};
                }
                const SetVerification& found = set.verification;
                return SetLine{verifyStatusName(found.status), verdictDetail(found), tracksJson(found, set.row),
                               verifyExitCode(found.status)};
            },
            [&](const LibraryOutcome& outcome) {
                reportCollection(outcome.collection, outcome.discs, missing, output);
                if (fixDat != nullptr) {
                    fixText = fixDatText(outcome.collection.missing(outcome.discs),
                                         dat != nullptr ? dat : "the built-in data");
                }
            });
        if (!end.stopped && fixDat != nullptr && !writeWholeFile(fixDat, fixText, &error)) return kExitUsage;
        return end;
    }
    CommandEnd end = kExitOk;
    std::optional<OpenedSet> opened = openExactSet("verify", "", argc, argv, output, &end);
    if (!opened) return end;
    int row = opened->row;
    TerminalProgress progress;
    QuietRun run(&progress);
    SetVerification found =
        verifySet(run.context(), opened->listing(), row, dat != nullptr ? fromDat : builtInRedumpEntries(row));
    if (output == Output::kJson) {
        printJson({{"folder", systemTextAsUtf8(opened->listing().folder.c_str())},
                   {"row", row},
                   {"title", titleUtf8(row)},
                   {"status", verifyStatusName(found.status)},
                   {"detail", verdictDetail(found)},
                   {"tracks", tracksJson(found, row)}});
    } else {
        std::printf("%s\n", shownTitle(row).c_str());
        for (const TrackVerdict& track : found.data) printVerdict(track);
        printAudioVerdict(found.audio);
    }
    return verifyExitCode(found.status);
}
