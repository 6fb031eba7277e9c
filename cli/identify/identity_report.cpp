#include "cli/identify/identity_report.h"

#include <nlohmann/json.hpp>
#include <cstdio>

#include "catalogue/title_table.h"
#include "core/limits.h"
#include "cli/report_output.h"
#include "platform/text.h"
#include "report/line_safe.h"
#include "report/scan_report.h"

namespace {

double seconds(uint64_t bytes) { return secondsOfAudio(bytes); }

// Looks back over the earlier matches, so a group's members need not stand together: for groups 5,
// 7, 5 the third match is not a first.
bool firstOfItsGroup(const SetIdentification& found, int i) {
    for (int j = 0; j < i; ++j) {
        if (found.matches[j].group == found.matches[i].group) return false;
    }
    return true;
}

std::string kinds(const SetListing& set) {
    std::string text;
    for (uint32_t k = 0; k < set.count; ++k) {
        if (k > 0) text += ' ';
        text += nameIsAudio(set.files[k].name) ? 'A' : 'D';
    }
    return text;
}

// A difference in data sectors is named first and hides the audio difference; the audio figure
// appears only when the data agrees.
std::string fitText(const TitleMatch& match) {
    char text[128];
    if (match.dataSectorsOff > 0) {
        std::snprintf(text, sizeof text, "data off by %u sector(s)", match.dataSectorsOff);
    } else {
        std::snprintf(text, sizeof text, "%s: audio at most %.2f s off", match.fits ? "fits" : "too far",
                      seconds(match.audioOff));
    }
    return text;
}

}  // namespace

// Meant for a listing that failed. Errors without a case of their own fall to the default, which
// leaves out the colon when the system has no text for the code.
std::string whyNoSet(const SetListing& listing) {
    switch (listing.error) {
        case ListingError::kNoTrackFiles:
            return "it holds no track files (*.iso, *.wav, *.mp3, *.ogg, *.flac)";
        case ListingError::kNameLost:
            return "the name of the track file '" + listing.entryName + "' " + kLettersLost;
        case ListingError::kNotAFile:
            return "'" + listing.entryName + "' is " + entryKindWords(listing.entryKind) + ", not a track file";
        case ListingError::kNoRoom:
            return "the list of its track files could not be made: " + errorReason(listing.errorCode);
        default: {
            std::string reason = errorReason(listing.errorCode);
            return reason.empty() ? "it cannot be read" : "it cannot be read: " + reason;
        }
    }
}

// 0 is one fitting group, 1 several, 2 an unreadable folder and 3 nothing usable. Uneven names are
// tested before the groups, because a fit found with the tracks in doubtful order must not count
// as identified.
int identityExitCode(const FolderIdentity& identity) {
    if (!identity.readable()) return 2;
    if (identity.listing.namesUneven) return 3;
    int groups = identity.identification.fittingGroups;
    return groups == 1 ? 0 : groups > 1 ? 1 : 3;
}

// Derived from the exit code so that the word in the JSON and the code cannot disagree.
const char* identityResult(const FolderIdentity& identity) {
    switch (identityExitCode(identity)) {
        case 0:
            return "identified";
        case 1:
            return "ambiguous";
        case 2:
            return "unreadable";
        default:
            return "none";
    }
}

// The tests run from the broadest obstacle to the narrowest, and each relies on those before it
// having passed. An empty text means that at least one group fits.
std::string whyNothingFits(const FolderIdentity& identity) {
    const SetIdentification& found = identity.identification;
    char text[256];
    if (!identity.readable()) return whyNoSet(identity.listing);
    if (identity.listing.namesUneven) return "the names are not all of one length, so the track order is not sure";
    if (found.fittingGroups > 0) return "";
    if (!found.countKnown) {
        std::snprintf(text, sizeof text, "no title has %u tracks", found.trackCount);
    } else if (!found.kindsKnown) {
        // The buffer has room for a full disc: 99 tracks make 197 characters of kinds and 237 in
        // all. A longer text would be cut, not overrun.
        std::snprintf(text, sizeof text, "no title of %u tracks has these kinds (%s)", found.trackCount,
                      kinds(identity.listing).c_str());
    } else {
        // Takes the first match as the nearest, so the identification must deliver at least one
        // match here and put the closest first.
        std::snprintf(text, sizeof text, "the nearest, %s, is %s", shownTitle(found.matches[0].row).c_str(),
                      fitText(found.matches[0]).c_str());
    }
    return text;
}

std::string whyUnidentified(const FolderIdentity& identity) {
    if (!identity.readable()) return whyNoSet(identity.listing);
    return identity.identification.fittingGroups > 1 ? "several titles fit; name one" : whyNothingFits(identity);
}

void printIdentity(const char* folder, const FolderIdentity& identity) {
    const SetIdentification& found = identity.identification;
    std::printf("Folder:\t%s\n", controlsVisible(folder, false).c_str());
    if (identity.readable()) std::printf("Tracks:\t%u (%s)\n", identity.listing.count, kinds(identity.listing).c_str());
    for (int i = 0; i < found.matchCount; ++i) {
        if (!firstOfItsGroup(found, i)) continue;
        const TitleMatch& match = found.matches[i];
        std::printf("%5d  %s  (%s)\n", match.row, shownTitle(match.row).c_str(), fitText(match).c_str());
        for (int j = i + 1; j < found.matchCount; ++j) {
            if (found.matches[j].group != match.group) continue;
            std::printf("       equivalent edition: %d  %s\n", found.matches[j].row,
                        shownTitle(found.matches[j].row).c_str());
        }
    }
    switch (identityExitCode(identity)) {
        case 0:
            std::printf("Identified: %s\n", shownTitle(found.matches[0].row).c_str());
            break;
        case 1:
            std::printf("Several titles fit; name one as TITLE.\n");
            break;
        default:
            std::printf("Nothing fits: %s.\n", whyNothingFits(identity).c_str());
    }
}

// Names and titles are converted to UTF-8 first, because the JSON library throws on other bytes
// when it writes the document out.
nlohmann::json identityJson(const char* folder, const FolderIdentity& identity) {
    const SetIdentification& found = identity.identification;
    nlohmann::json tracks = nlohmann::json::array(), matches = nlohmann::json::array();
    const SetListing& set = identity.listing;
    // An unreadable folder gives an empty track array, so the key is present in either case.
    for (uint32_t k = 0; identity.readable() && k < set.count; ++k) {
        tracks.push_back({{"name", systemTextAsUtf8(set.files[k].name)},
                          {"kind", nameIsAudio(set.files[k].name) ? "audio" : "data"},
                          {"size", set.files[k].size}});
    }
    for (int i = 0; i < found.matchCount; ++i) {
        if (!firstOfItsGroup(found, i)) continue;
        const TitleMatch& match = found.matches[i];
        nlohmann::json equivalents = nlohmann::json::array();
        for (int j = i + 1; j < found.matchCount; ++j) {
            if (found.matches[j].group != match.group) continue;
            equivalents.push_back({{"row", found.matches[j].row}, {"title", titleUtf8(found.matches[j].row)}});
        }
        matches.push_back({{"row", match.row},
                           {"title", titleUtf8(match.row)},
                           {"fits", match.fits},
                           {"audioOffSeconds", seconds(match.audioOff)},
                           {"dataSectorsOff", match.dataSectorsOff},
                           {"equivalents", equivalents}});
    }
    // The same five keys are present for every outcome; the reason is empty when one or several
    // groups fit and the names are even.
    return {{"folder", systemTextAsUtf8(folder)},
            {"tracks", tracks},
            {"matches", matches},
            {"result", identityResult(identity)},
            {"reason", whyNothingFits(identity)}};
}
