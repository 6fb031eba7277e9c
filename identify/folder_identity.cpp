/*
 * Joins what a folder's files say about its title with what its name says. identifyListing
 * measures a readable listing against the titles, and chosenRow later takes that result and
 * settles on one row, letting the folder's name decide between equivalent titles.
 */
#include "identify/folder_identity.h"

#include <cctype>
#include <utility>

#include "platform/windows1252.h"
#include "platform/text.h"

namespace {

std::string lowered(std::string text) {
    // The cast matters: tolower is undefined for a negative char, which bytes above 127 can be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// How well the folder's name names a title: 2 with its region, 1 without, 0 not.
int namedBy(const std::string& folder, int row) {
    std::string title = lowered(shownTitle(row));
    std::string mark = title.size() > 4 ? title.substr(title.size() - 4) : "";
    // A title "example (j)" is searched for as "example", so a folder without the region mark
    // still scores 1.
    std::string base = mark == " (j)" || mark == " (u)" ? title.substr(0, title.size() - 4) : title;
    if (folder.find(base) == std::string::npos) return 0;
    bool japan = folder.find("(j") != std::string::npos || folder.find("japan") != std::string::npos;
    bool usa = folder.find("(u") != std::string::npos || folder.find("usa") != std::string::npos;
    return (mark == " (j)" && japan) || (mark == " (u)" && usa) ? 2 : 1;
}

std::string lastFolderName(const char* folder) {
    std::string path = folder;
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string shownTitle(int row) {
    char title[kMaxPath];
    titleForUser(titleOf(row), title, sizeof title);
    return title;
}

std::string titleUtf8(int row) {
    // A Windows-1252 character takes at most three bytes in UTF-8, as the euro sign does.
    char title[kMaxPath * 3];
    windows1252ToUtf8(titleOf(row), title, sizeof title);
    return title;
}

FolderIdentity identifyListing(SetListing listing, uint32_t limitBytes) {
    FolderIdentity identity{std::move(listing), SetIdentification{}};
    const SetListing& set = identity.listing;
    // Goes through set because listing has been moved from; an unreadable listing keeps its zeroed
    // identification.
    if (identity.readable()) identifySet(set.files.get(), set.count, limitBytes, &identity.identification);
    return identity;
}

int chosenRow(const FolderIdentity& identity) {
    const SetIdentification& found = identity.identification;
    if (!identity.readable() || identity.listing.namesUneven || found.fittingGroups != 1) return -1;
    std::string name = lowered(lastFolderName(identity.listing.folder.c_str()));
    // Fitting titles sort first, so with one fitting group matches[0] belongs to it.
    int best = found.matches[0].row, bestNaming = 0;
    for (int i = 0; i < found.matchCount; ++i) {
        if (found.matches[i].group != found.matches[0].group) continue;
        int naming = namedBy(name, found.matches[i].row);
        // Strictly greater, so a tie keeps the earlier match, and a name that fits no title leaves
        // the group's first.
        if (naming > bestNaming) best = found.matches[i].row, bestNaming = naming;
    }
    return best;
}
