#include <nlohmann/json.hpp>
#include <algorithm>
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
#include "platform/text.h"
#include "report/grouped_number.h"
#include "report/line_safe.h"
#include "report/verify_words.h"
#include "work/collection_report.h"
#include "work/fix_dat.h"
#include "work/set_verify.h"

const CommandHelp kVerifyHelp = {
    "verify",
    {"[TITLE] PATH [--dat FILE] [--json]",
     "--library ROOT [--dat FILE] [--missing] [--fixdat FILE [--only-missing]] [--json]"},
    "are the data and audio tracks good dumps, by redump's checksums?",
    "Tells, track by track, whether a set's tracks are good dumps: the set is good\n"
    "only when every track matches one of redump's dumps of the title's disc. Each\n"
    "data track is rebuilt as redump dumps it (its pregap, then every sector as a\n"
    "Mode 1 sector at its own address on the disc) and compared with redump's\n"
    "checksums: CRC-32 first, then SHA-1. The pregap's sectors are tried as Mode 1\n"
    "sectors, as audio silence before the last 150 of them, and as Mode 0 sectors;\n"
    "the report says which matched.\n"
    "\n"
    "The audio tracks are compared with redump's files of them, which hold each\n"
    "track's audio as it lies on the disc (the first after a data track with its\n"
    "2-second pregap) and corrected for the drive's read offset. A rip was read\n"
    "with its drive's offset, one for the whole disc: every offset within 3,000\n"
    "samples either way is tried, the one at which the most audio tracks match is\n"
    "taken, and each other audio track does not match there (the report says\n"
    "where it alone would, if anywhere). A WAV file whose audio is what an MP3 or\n"
    "Ogg Vorbis file of its name beside it decodes to is lossy: it is not\n"
    "compared, and the set is never good.\n"
    "\n"
    "A DAT's game is a dump of the title's disc by its name, where the built-in\n"
    "data names the disc (a game of another title's name never is), or else only\n"
    "where it gives a file of every track and they lie on the disc as redump lays\n"
    "them out. A track of which no dump gives a file that fits it (an audio file\n"
    "of one sector, say) has no redump data and is not verified: the set is then\n"
    "partial, never good. The set must be exact as check finds it, every track a\n"
    "WAV or ISO file: a set that needs a repair (needs-repair, layout,\n"
    "needs-decoding) says so, with its status. A track another program holds (it\n"
    "writes the file, or keeps it for itself) is not read: the set is busy, never\n"
    "bad. On a terminal a progress line shows the tracks compared.\n",
    "  --dat FILE      redump's checksums from FILE (a redump DAT, Logiqx XML as\n"
    "                  redump gives it, or clrmamepro's text form, in UTF-8; a\n"
    "                  regular file of at most 64 MiB, not compressed) instead of\n"
    "                  the built-in ones\n"
    "  --library ROOT  every set under ROOT, identified, then verified: one line a\n"
    "                  set (good, partial, bad, lossy, no-data, busy, or the status\n"
    "                  check gives a set that is not exact: needs-repair,\n"
    "                  needs-decoding, ...; title; folder; what was found) and a\n"
    "                  summary; then what the collection holds of the DAT's discs\n"
    "                  (the built-in data's without --dat): how many are there\n"
    "                  good, partial, bad, lossy and not yet at their sizes, how\n"
    "                  many are missing, and how many sets' discs could not be told\n"
    "                  among their title's dumps or were busy (neither is counted\n"
    "                  missing)\n"
    "  --missing       with --library, list the DAT's discs no set in ROOT is\n"
    "  --fixdat FILE   with --library, write FILE: a Logiqx DAT, the form ROM\n"
    "                  managers exchange, of every disc of the DAT the collection\n"
    "                  holds no good set of (missing, bad, lossy, partial, not yet\n"
    "                  at its sizes, or one a set whose disc could not be told may\n"
    "                  be), each game whole as the DAT gives it (every file, the\n"
    "                  sheet too, with every checksum, and the DAT's header), and\n"
    "                  list them; never over the DAT read, a link, a device or a\n"
    "                  pipe\n"
    "  --only-missing  with --fixdat, only the discs no set in ROOT is\n"
    "  --json          one JSON document instead\n"
    "  -h, --help      show this help\n",
    "  {\"folder\", \"row\", \"title\", \"status\", \"detail\", \"tracks\": [{\"track\",\n"
    "  \"result\", \"name\", \"pregap\", \"form\", \"offset\", \"aloneOffset\", \"why\",\n"
    "  \"size\", \"source\"}]}: status is good, partial, bad, lossy, no-data, busy,\n"
    "  or why the set was not verified (the status check gives it: needs-repair,\n"
    "  needs-decoding, layout, undecodable, format, unfit, unknown, ambiguous,\n"
    "  unreadable, busy); every track's own result: matches, no-match, no-data,\n"
    "  lossy, unreadable or busy (another program holds its file); with a match\n"
    "  the dump's name, and a data track's pregap in\n"
    "  sectors and form (mode1, silence-then-mode1 or mode0) or an audio track's\n"
    "  offset in samples; an audio track that does not match, the dump and offset\n"
    "  it was compared at, and aloneOffset where it alone matches; a track without\n"
    "  data why (no-dump, no-file, or unfit-file with the file's size); a lossy\n"
    "  track's source, its lossy file.\n"
    "  With --library: {\"root\", \"sets\": [{\"folder\", \"row\", \"title\", \"status\",\n"
    "  \"detail\", \"tracks\"}], \"summary\": {STATUS: count}} as the sets are done, and\n"
    "  \"collection\": {\"discs\", \"untold\", \"busy\", \"good\", \"partial\", \"bad\",\n"
    "  \"lossy\", \"needs-repair\", \"missing\", \"fixdat\": {\"file\", \"written\",\n"
    "  \"discs\": [{\"name\", \"state\"}], \"replaced\"}}: the DAT's disc count, the sets\n"
    "  whose disc could not be told, the busy sets, the names of the discs in each\n"
    "  state, with --missing\n"
    "  the names of the discs no set is, and with --fixdat the discs written there\n"
    "  with their states and the names whose characters XML cannot hold.\n",
    "  Writes nothing; with --fixdat FILE, FILE, replaced whole: written beside it,\n"
    "  then renamed into its place.\n",
    "  0  good: every track matches\n"
    "  1  a track does not match, cannot be read or is lossy, the set needs a repair\n"
    "     first, a track does not decode, or another program holds a file (busy)\n"
    "  2  usage error, or an unusable TITLE, PATH or FILE\n"
    "  3  no track has redump data, or the files do not fit the title\n"
    "  4  the report could not be written to standard output\n"
    "  5  partial: every track with redump data matches, but some have none\n"
    "  With --library, the code of the worst set: 1, then 2, then 3, then 5.\n"};

namespace {


// The pregap's form as one word for JSON; formWords gives the same three cases as a phrase for the
// printed line.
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

const char* verifyStatusName(VerifyStatus status) {
    switch (status) {
        case VerifyStatus::kGood:
            return "good";
        case VerifyStatus::kBad:
            return "bad";
        case VerifyStatus::kLossy:
            return "lossy";
        case VerifyStatus::kPartial:
            return "partial";
        case VerifyStatus::kNoData:
            return "no-data";
        case VerifyStatus::kBusy:
            return "busy";
    }
    return "bad";
}

int verifyExitCode(VerifyStatus status) {
    switch (status) {
        case VerifyStatus::kGood:
            return kExitOk;
        case VerifyStatus::kPartial:
            return kExitPartial;
        case VerifyStatus::kNoData:
            return kExitSetUnfit;
        default:
            return kExitSizesWrong;
    }
}

const char* noDataName(NoDataReason reason) {
    switch (reason) {
        case NoDataReason::kNoDump:
            return "no-dump";
        case NoDataReason::kNoFile:
            return "no-file";
        case NoDataReason::kUnfitFile:
            return "unfit-file";
    }
    return "no-file";
}

const char* dataResultName(const TrackVerdict& verdict) {
    if (verdict.kind == TrackVerdictKind::kUnreadable && verdict.failure == ReadFailure::kHeld) return "busy";
    switch (verdict.kind) {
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

const char* audioResultName(AudioTrackKind kind, const AudioVerdict& audio) {
    if (kind == AudioTrackKind::kUnreadable && audio.failure == ReadFailure::kHeld) return "busy";
    switch (kind) {
        case AudioTrackKind::kMatches:
            return "matches";
        case AudioTrackKind::kOtherOffset:
        case AudioTrackKind::kNoMatch:
            return "no-match";
        case AudioTrackKind::kNoData:
            return "no-data";
        case AudioTrackKind::kLossy:
            return "lossy";
        case AudioTrackKind::kUnreadable:
            return "unreadable";
    }
    return "unreadable";
}

void addNoData(const NoData& noData, nlohmann::json* track) {
    (*track)["why"] = noDataName(noData.reason);
    if (noData.reason == NoDataReason::kUnfitFile) (*track)["size"] = noData.size;
}

// Every track in track order, each with its own verdict.
nlohmann::json tracksJson(const SetVerification& found) {
    nlohmann::json tracks = nlohmann::json::array();
    for (const TrackResult& result : trackResults(found)) {
        nlohmann::json track = {{"track", result.track}};
        if (const TrackVerdict* data = result.data) {
            track["result"] = dataResultName(*data);
            if (data->kind == TrackVerdictKind::kMatches) {
                track["name"] = data->name;
                track["pregap"] = data->pregapSectors;
                track["form"] = formName(data->form);
            }
            if (data->kind == TrackVerdictKind::kNoData) addNoData(data->noData, &track);
        } else {
            const AudioTrackVerdict& verdict = *result.audio;
            AudioTrackKind kind = verdict.kind;
            track["result"] = audioResultName(kind, found.audio);
            bool compared = kind == AudioTrackKind::kMatches || kind == AudioTrackKind::kOtherOffset ||
                            kind == AudioTrackKind::kNoMatch;
            if (compared && !found.audio.name.empty()) {
                track["name"] = found.audio.name;
                track["offset"] = found.audio.offsetSamples;
            }
            if (kind == AudioTrackKind::kOtherOffset) track["aloneOffset"] = verdict.aloneOffset;
            if (kind == AudioTrackKind::kNoData) addNoData(verdict.noData, &track);
            if (kind == AudioTrackKind::kLossy) track["source"] = systemTextAsUtf8(verdict.source.c_str());
        }
        tracks.push_back(track);
    }
    return tracks;
}

const char* holdingName(DiscHolding holding) {
    switch (holding) {
        case DiscHolding::kGood:
            return "good";
        case DiscHolding::kPartial:
            return "partial";
        case DiscHolding::kLossy:
            return "lossy";
        case DiscHolding::kBad:
            return "bad";
        case DiscHolding::kNotAtSizes:
            return "needs-repair";
        case DiscHolding::kUntold:
            return "untold";
        case DiscHolding::kMissing:
            return "missing";
    }
    return "missing";
}

// Why a fix DAT was not written, after "the fixdat 'FILE' ".
std::string fixDatRefusalWords(const FixDatOutcome& outcome) {
    switch (outcome.refusal) {
        case FixDatRefusal::kNone:
            return "";
        case FixDatRefusal::kTheDat:
            return "is the DAT it would be made from: name another file";
        case FixDatRefusal::kLink:
            return "is a link: name a file of its own (what a link leads to is never replaced)";
        case FixDatRefusal::kFolder:
            return "is a folder: name a file";
        case FixDatRefusal::kPipe:
            return "is a named pipe: name a regular file";
        case FixDatRefusal::kDevice:
            return "is a device: name a regular file";
        case FixDatRefusal::kSocket:
            return "is a socket: name a regular file";
        case FixDatRefusal::kOther:
            return "is no regular file: name one";
        case FixDatRefusal::kUnwritable:
            break;
    }
    std::string reason = errorReason(outcome.errorCode);
    return "cannot be written: " + (reason.empty() ? std::string("it could not be written whole") : reason);
}

// The fix DAT asked for, and what became of it.
struct FixDatRequest {
    const char* path;
    bool onlyMissing;
    const DatFile* dat;   // null for the built-in data
    const char* datPath;  // null for the built-in data
    FixDatWritten written;
};

// Writes the fix DAT of the discs wanted, and says on standard error the
// names whose characters XML cannot hold.
void writeWanted(const std::vector<const DatDisc*>& wanted, const std::vector<RedumpEntry>& builtIn,
                 FixDatRequest* request) {
    request->written = writeWantedDiscs(kNativeSystemCalls, request->path, request->dat, builtIn, wanted,
                                        request->onlyMissing, request->datPath != nullptr ? request->datPath : "");
    for (const std::string& text : request->written.replaced) {
        std::fprintf(stderr,
                     "trackmend verify: '%s' holds characters XML cannot hold: the fixdat has U+FFFD in their "
                     "place\n",
                     utf8LineSafe(text).c_str());
    }
    if (request->written.outcome.refusal != FixDatRefusal::kNone) {
        sayError("verify", "the fixdat '%s' %s", request->path, fixDatRefusalWords(request->written.outcome).c_str());
    }
}

// The collection's part of the report, after the sets': what it holds of
// the DAT's discs, with missing the discs it lacks, and with a fix DAT the
// discs it lists.
void reportCollection(const LibraryOutcome& outcome, bool missing, FixDatRequest* fix, Output output) {
    const CollectionReport& collection = outcome.collection;
    const std::vector<DatDisc>& discs = outcome.discs;
    std::vector<std::string> states = {"good", "partial", "lossy", "bad", "needs-repair"};
    std::map<std::string, std::vector<std::string>> byState;
    for (const std::string& state : states) byState[state];
    for (const DatDisc& disc : discs) {
        DiscHolding holding = collection.holdingOf(disc);
        if (holding != DiscHolding::kUntold) byState[holdingName(holding)].push_back(disc.name);
    }
    std::vector<const DatDisc*> gone = collection.wanted(discs, true);
    std::vector<const DatDisc*> wanted;
    if (fix != nullptr) {
        wanted = collection.wanted(discs, fix->onlyMissing);
        writeWanted(wanted, outcome.builtInEntries, fix);
    }
    if (output == Output::kJson) {
        nlohmann::json document = {
            {"discs", discs.size()}, {"untold", collection.untold()}, {"busy", collection.busy()}};
        for (const std::string& state : states) document[state] = byState[state];
        if (missing) {
            document["missing"] = nlohmann::json::array();
            for (const DatDisc* disc : gone) document["missing"].push_back(disc->name);
        }
        if (fix != nullptr) {
            nlohmann::json listed = nlohmann::json::array();
            for (const DatDisc* disc : wanted) {
                listed.push_back({{"name", disc->name}, {"state", holdingName(collection.holdingOf(*disc))}});
            }
            document["fixdat"] = {{"file", systemTextAsUtf8(fix->path)},
                                  {"written", fix->written.outcome.refusal == FixDatRefusal::kNone},
                                  {"discs", listed},
                                  {"replaced", fix->written.replaced}};
        }
        std::printf(",\n  \"collection\": %s", jsonText(document, 1).c_str());
        return;
    }
    std::printf("%zu disc(s) of the DAT: %zu good, %zu partial, %zu bad, %zu lossy, %zu not yet at their sizes, "
                "%zu missing\n",
                discs.size(), byState["good"].size(), byState["partial"].size(), byState["bad"].size(),
                byState["lossy"].size(), byState["needs-repair"].size(), gone.size());
    if (collection.untold() > 0) {
        std::printf("%u set(s) of a title with several dumps match none: their discs are not counted\n",
                    collection.untold());
    }
    if (collection.busy() > 0) {
        std::printf("%u set(s) with a file another program holds were not verified: their discs are not counted\n",
                    collection.busy());
    }
    if (missing) {
        for (const DatDisc* disc : gone) std::printf("missing\t%s\n", utf8LineSafe(disc->name).c_str());
    }
    if (fix == nullptr || fix->written.outcome.refusal != FixDatRefusal::kNone) return;
    for (const DatDisc* disc : wanted) {
        std::printf("fixdat\t%s\t%s\n", holdingName(collection.holdingOf(*disc)), utf8LineSafe(disc->name).c_str());
    }
    std::printf("%zu disc(s) written to the fixdat '%s'\n", wanted.size(), controlsVisible(fix->path, false).c_str());
}

}  // namespace

CommandEnd runVerifyCommand(int argc, char** argv) {
    static const struct option kOptions[] = {{"dat", required_argument, nullptr, 'd'},
                                             {"library", required_argument, nullptr, 'L'},
                                             {"missing", no_argument, nullptr, 'm'},
                                             {"fixdat", required_argument, nullptr, 'f'},
                                             {"only-missing", no_argument, nullptr, 'o'},
                                             {"json", no_argument, nullptr, 'j'},
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    const char* dat = nullptr;
    const char* library = nullptr;
    const char* fixDat = nullptr;
    bool missing = false, onlyMissing = false;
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
        if (option == 'o') onlyMissing = true;
        if (option == 'j') output = Output::kJson;
        if (option == '?') return reader.refused();
    }
    DatReading reading;
    // The DAT is kept whole only for a fix DAT made of it.
    DatKept kept = fixDat != nullptr ? DatKept::kWhole : DatKept::kNames;
    std::string error;
    if (dat != nullptr && !readDatArgument("verify", dat, &reading, &error, kept)) return CommandEnd(kExitUsage, error);
    const std::vector<RedumpEntry>& fromDat = reading.entries;
    if ((missing || fixDat != nullptr) && library == nullptr) {
        return usageError("verify", "%s goes with --library", missing ? "--missing" : "--fixdat");
    }
    if (onlyMissing && fixDat == nullptr) return usageError("verify", "--only-missing goes with --fixdat");
    if (library != nullptr) {
        if (optind != argc) return usageError("verify", "--library takes no TITLE or PATH");
        // A place the fix DAT cannot go is said before the sets are read.
        FixDatOutcome place = fixDat != nullptr ? fixDatPlace(kNativeSystemCalls, fixDat, dat != nullptr ? dat : "")
                                                : FixDatOutcome{FixDatRefusal::kNone, 0};
        if (place.refusal != FixDatRefusal::kNone) {
            return CommandEnd(kExitUsage,
                              sayError("verify", "the fixdat '%s' %s", fixDat, fixDatRefusalWords(place).c_str()));
        }
        LibraryJob job;
        job.work = LibraryWork::kVerify;
        job.limitBytes = limitOfSeconds(kDefaultWaveResizeSeconds);
        job.fromDat = dat != nullptr ? &fromDat : nullptr;
        job.trackProgress = true;
        FixDatRequest fix{fixDat, onlyMissing, dat != nullptr ? &reading.dat : nullptr, dat, {}};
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
                return SetLine{verifyStatusName(found.status), verdictDetail(found), tracksJson(found),
                               verifyExitCode(found.status)};
            },
            [&](const LibraryOutcome& outcome) {
                reportCollection(outcome, missing, fixDat != nullptr ? &fix : nullptr, output);
            });
        return fix.written.outcome.refusal != FixDatRefusal::kNone ? CommandEnd(kExitUsage) : end;
    }
    CommandEnd end = kExitOk;
    std::optional<OpenedSet> opened = openExactSet("verify", "", argc, argv, output, &end);
    if (!opened) return end;
    int row = opened->row;
    bool json = output == Output::kJson;
    TerminalProgress progress;
    QuietRun run(&progress);
    SetVerification found =
        verifySet(run.context(), opened->listing(), row, dat != nullptr ? fromDat : builtInRedumpEntries(row));
    if (json) {
        printJson({{"folder", systemTextAsUtf8(opened->listing().folder.c_str())},
                   {"row", row},
                   {"title", titleUtf8(row)},
                   {"status", verifyStatusName(found.status)},
                   {"detail", verdictDetail(found)},
                   {"tracks", tracksJson(found)}});
    } else {
        std::printf("%s\n", shownTitle(row).c_str());
        for (const TrackResult& result : trackResults(found)) {
            std::printf("Track %02u: %s\n", result.track, trackResultWords(result, found, dat != nullptr).c_str());
        }
        std::printf("Verdict: %s\n", verifyStatusName(found.status));
    }
    return verifyExitCode(found.status);
}
