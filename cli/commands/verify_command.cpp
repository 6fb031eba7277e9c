#include <nlohmann/json.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/arguments/dat_argument.h"
#include "cli/arguments/json_output.h"
#include "cli/arguments/options.h"
#include "cli/arguments/set_arguments.h"
#include "cli/commands/commands.h"
#include "cli/commands/set_result.h"
#include "cli/library/library_run.h"
#include "cli/report_output.h"
#include "cli/terminal_progress.h"
#include "catalogue/title_summary.h"
#include "catalogue/title_table.h"
#include "identify/folder_identity.h"
#include "platform/text.h"
#include "report/grouped_number.h"
#include "scan/size_comparison.h"
#include "verify/audio_track_verify.h"
#include "verify/data_track_verify.h"

namespace {

const char kHelp[] =
    "Usage: trackmend verify [TITLE] PATH [--dat FILE] [--json]\n"
    "       trackmend verify --library ROOT [--dat FILE] [--json]\n"
    "\n"
    "Tells whether a set's data tracks are good dumps. Each data track is rebuilt\n"
    "as redump dumps it (its pregap, then every sector as a Mode 1 sector at its\n"
    "own address on the disc) and compared with redump's checksums of the title's\n"
    "disc: CRC-32 first, then SHA-1. The pregap's sectors are tried as Mode 1\n"
    "sectors, as audio silence before the last 150 of them, and as Mode 0 sectors;\n"
    "the report says which matched.\n"
    "\n"
    "The audio tracks are compared with redump's files of them, which hold each\n"
    "track's audio as it lies on the disc (the first after a data track with its\n"
    "2-second pregap) and corrected for the drive's read offset. A rip was read\n"
    "with its drive's offset: every offset within 3,000 samples either way is\n"
    "tried, and the report says the one at which every audio track matches. WAV\n"
    "files decoded from MP3 or Ogg Vorbis (the compressed file beside them) are\n"
    "lossy and never match: they are reported as such, not compared. The set must\n"
    "be at its title's sizes: repair it first.\n"
    "\n"
    "  --dat FILE  redump's checksums from FILE (a redump DAT, Logiqx XML as redump\n"
    "              gives it, or clrmamepro's text form) instead of the built-in ones\n"
    "  --library ROOT  every set under ROOT, identified, then verified: one line a\n"
    "              set (good, bad, no-data, needs-repair, unfit, unknown,\n"
    "              ambiguous or unreadable; title; folder; what was found) and a\n"
    "              summary; with --json one document of root, sets and summary\n"
    "  --json      one JSON document: folder, row, title, status (good, bad,\n"
    "              no-data) and tracks (track, result: matches, no-match, no-data,\n"
    "              lossy or unreadable; with a match its name, and a data track's\n"
    "              pregap and form or an audio track's offset in samples)\n"
    "  -h, --help  show this help\n"
    "\n"
    "Exit codes: 0 every track with redump data matches (lossy audio aside); 1 one\n"
    "does not, or the set needs a repair first; 2 usage error, or an unusable\n"
    "TITLE, PATH or FILE; 3 no track has redump data, or the files do not fit the\n"
    "title.\n"
    "With --library, the code of the worst set: 1, then 2, then 3.\n";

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
        case AudioVerdictKind::kLossy:
            return "lossy";
        case AudioVerdictKind::kUnreadable:
            return "unreadable";
    }
    return "unreadable";
}

// What verify found of a set: each data track's verdict, and the audio tracks'.
struct SetVerdicts {
    std::vector<TrackVerdict> data;
    AudioVerdict audio;
};

SetVerdicts verifyTracks(const SetListing& set, int row, const std::vector<RedumpEntry>& entries) {
    TerminalProgress progress;
    return SetVerdicts{verifyDataTracks(set, row, entries, &progress),
                       verifyAudioTracks(set, row, entries, &progress)};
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
    switch (verdict.kind) {
        case AudioVerdictKind::kNoAudio:
            break;
        case AudioVerdictKind::kMatches:
            std::printf("Audio tracks: every audio track matches redump %s at %+d samples\n", verdict.name.c_str(),
                        verdict.offsetSamples);
            break;
        case AudioVerdictKind::kNoMatch: {
            char widest[kGroupedNumberSize];
            formatGrouped(kLargestOffset, widest);
            std::printf("Audio tracks: do not match any redump dump of this title at any offset within %s "
                        "samples (a lossy rip, or another master)\n",
                        widest);
            break;
        }
        case AudioVerdictKind::kNoData:
            std::printf("Audio tracks: no redump data\n");
            break;
        case AudioVerdictKind::kLossy:
            std::printf("Audio tracks: not compared: '%s' is lossy, and its audio cannot match a dump\n",
                        verdict.lossyTrack.c_str());
            break;
        case AudioVerdictKind::kUnreadable:
            std::printf("Audio tracks: cannot be read: %s\n", errorReason(verdict.errorCode).c_str());
            break;
    }
}

// Every track in track order: a data track's own verdict, an audio track the
// verdict of them all.
nlohmann::json tracksJson(const SetVerdicts& verdicts, int row) {
    nlohmann::json tracks = nlohmann::json::array();
    size_t nextData = 0;
    for (uint32_t k = 0, count = summarizeTitle(row).trackCount; k < count; ++k) {
        nlohmann::json track = {{"track", k + 1}};
        if (titleTable[row].tracks[k].isAudio != 0) {
            track["result"] = audioResultName(verdicts.audio.kind);
            if (verdicts.audio.kind == AudioVerdictKind::kMatches) {
                track["name"] = verdicts.audio.name;
                track["offset"] = verdicts.audio.offsetSamples;
            }
        } else if (nextData < verdicts.data.size()) {
            const TrackVerdict& verdict = verdicts.data[nextData++];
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

// What a set's verified tracks come to: good when every track with redump
// data matches, bad when one does not, no-data when none has any. Lossy
// audio counts neither way.
LibrarySet verdictOf(const SetVerdicts& verdicts, int row) {
    uint32_t bad = 0, withData = 0;
    for (const TrackVerdict& verdict : verdicts.data) {
        bad += verdict.kind == TrackVerdictKind::kNoMatch || verdict.kind == TrackVerdictKind::kUnreadable ? 1 : 0;
        withData += verdict.kind != TrackVerdictKind::kNoData ? 1 : 0;
    }
    AudioVerdictKind audio = verdicts.audio.kind;
    bool audioBad = audio == AudioVerdictKind::kNoMatch || audio == AudioVerdictKind::kUnreadable;
    bool audioCompared = audioBad || audio == AudioVerdictKind::kMatches;
    const char* audioWords = audio == AudioVerdictKind::kMatches ? ", the audio tracks too"
                             : audioBad                          ? "; the audio tracks match no redump dump"
                             : audio == AudioVerdictKind::kLossy ? "; the audio is lossy"
                                                                 : "";
    char detail[160];
    if (bad > 0 || audioBad) {
        std::snprintf(detail, sizeof detail, "%u of %u data tracks match no redump dump%s", bad, withData,
                      audioBad ? audioWords : "");
        return LibrarySet{"bad", detail, tracksJson(verdicts, row), kExitSizesWrong};
    }
    if (withData == 0 && !audioCompared) {
        return LibrarySet{"no-data", std::string("no redump data for its tracks") + audioWords,
                          tracksJson(verdicts, row), kExitSetUnfit};
    }
    std::snprintf(detail, sizeof detail, "%u data track(s) match redump%s", withData, audioWords);
    return LibrarySet{"good", detail, tracksJson(verdicts, row), kExitOk};
}

// What verifying one identified set of a library came to.
LibrarySet verifySet(FolderIdentity* identity, int row, const std::vector<RedumpEntry>& entries) {
    SetListing& set = identity->listing;
    ScanOutcome outcome = compareWithTitle(set, row);
    nlohmann::json none = nlohmann::json::array();
    if (outcome == ScanOutcome::kSizesWrong) {
        return LibrarySet{"needs-repair", "repair it first", none, kExitSizesWrong};
    }
    if (outcome != ScanOutcome::kSizesMatch) {
        return LibrarySet{"unfit", unfitDetail(!set.namesUneven), none, kExitSetUnfit};
    }
    return verdictOf(verifyTracks(set, row, entries), row);
}

}  // namespace

int runVerifyCommand(int argc, char** argv) {
    static const struct option kOptions[] = {{"dat", required_argument, nullptr, 'd'},
                                             {"library", required_argument, nullptr, 'L'},
                                             {"json", no_argument, nullptr, 'j'},
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    const char* dat = nullptr;
    const char* library = nullptr;
    Output output = Output::kText;
    for (int option; (option = nextOption(argc, argv, "h", kOptions)) != -1;) {
        if (option == 'h') {
            std::fputs(kHelp, stdout);
            return kExitOk;
        }
        if (option == 'd') dat = optarg;
        if (option == 'L') library = optarg;
        if (option == 'j') output = Output::kJson;
        if (option == '?') return kExitUsage;
    }
    std::vector<RedumpEntry> fromDat;
    if (dat != nullptr && !readDatArgument("verify", dat, &fromDat)) return kExitUsage;
    if (library != nullptr) {
        if (optind != argc) return usageError("verify", "--library takes no TITLE or PATH");
        return runOverLibrary("verify", library, kDefaultWaveResizeSeconds * kBytesPerSecond, output,
                              [&](FolderIdentity* identity, int row, const std::string&) {
                                  return verifySet(identity, row, dat != nullptr ? fromDat : builtInRedumpEntries(row));
                              });
    }
    int exitCode = kExitUsage, row = -1;
    char folder[kMaxPath];
    if (!prepareSet("verify", argc, argv, kDefaultWaveResizeSeconds * kBytesPerSecond, &row, folder, &exitCode,
                    output)) {
        return exitCode;
    }
    SetListing set;
    if (!listSetAtSizes("verify", folder, row, "", &set, &exitCode)) return exitCode;
    SetVerdicts verdicts = verifyTracks(set, row, dat != nullptr ? fromDat : builtInRedumpEntries(row));
    LibrarySet verdict = verdictOf(verdicts, row);
    if (output == Output::kJson) {
        printJson({{"folder", systemTextAsUtf8(folder)},
                   {"row", row},
                   {"title", titleUtf8(row)},
                   {"status", verdict.status},
                   {"tracks", verdict.tracks}});
    } else {
        std::printf("%s\n", shownTitle(row).c_str());
        for (const TrackVerdict& track : verdicts.data) printVerdict(track);
        printAudioVerdict(verdicts.audio);
    }
    return verdict.exitCode;
}
