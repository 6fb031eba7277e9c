#include "report/system_card_words.h"

#include "core/text_format.h"
#include "identify/folder_identity.h"
#include "report/device_words.h"
#include "report/grouped_number.h"
#include "report/report_log.h"

namespace {

const char* kindWords(CardKind kind) {
    switch (kind) {
        case CardKind::kSystemCard1:
            return "CD-ROM System Card 1.0";
        case CardKind::kSystemCard2:
            return "CD-ROM System Card 2.0";
        case CardKind::kSuperSystemCard3:
            return "Super System Card 3.0";
        case CardKind::kGamesExpress:
            break;
    }
    return "Games Express CD Card";
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

std::string cardWords(const CardReading& card) {
    std::string words = std::string("the ") + card.card->name;
    if (card.form == CardForm::kOriginalDump) words += ", as dumped (its copyright text unreadable)";
    if (card.form == CardForm::kAsEmulatorsKeepIt) {
        words += ", in the form emulators keep it (its copyright text readable)";
    }
    return words;
}

std::string cardRefusalWords(const DeviceLayout& device, const CardReading& card) {
    const DeviceWords& words = deviceWords(device);
    switch (card.problem) {
        case CardProblem::kCannotRead:
            return "cannot read " + quoted(card.path) +
                   (card.errorCode != 0 ? ": " + errorReason(card.errorCode) : std::string(": there is no such file"));
        case CardProblem::kNotAFile:
            return quoted(card.path) + " is not a file";
        case CardProblem::kSize:
            return quoted(card.path) + " is " + Grouped(card.size).text +
                   " bytes: a System Card is 262,144 (the Games Express card 32,768), or 512 more with a copier's "
                   "header";
        case CardProblem::kUnknown: {
            char crc[16];
            formatText(crc, sizeof crc, "%08X", card.crc);
            return quoted(card.path) + " is no System Card this program knows: its CRC-32 is " + crc +
                   ", and no known card's is, in either form";
        }
        case CardProblem::kNone:
            break;
    }
    switch (cardFitFor(device, card)) {
        case CardFit::kReadElsewhere:
            return quoted(card.path) + " is " + cardWords(card) + "; " + words.cardElsewhere;
        case CardFit::kNoNameForIt:
            return quoted(card.path) + " is " + cardWords(card) + ", and " + words.loader +
                   " reads no card but a System Card, in its one card slot";
        case CardFit::kWrongForm:
            if (device.usCard == UsCardForm::kOriginalDump) {
                return quoted(card.path) + " is " + cardWords(card) + "; " + words.loader +
                       " needs the original dump of 262,144 bytes, the text unreadable, or some CD games will "
                       "refuse to start: give it that one";
            }
            return quoted(card.path) + " is " + cardWords(card) + "; " + words.loader +
                   " loads a card as it is and needs it in the form emulators keep it, the text readable: give "
                   "it that one";
        case CardFit::kFits:
            break;
    }
    return "";
}

std::string cardPlacedWords(const CardReading& card, const PlacedCard& placed, bool* problem) {
    const CardPlan& plan = placed.plan;
    std::string what = cardWords(card);
    *problem = false;
    if (plan.use == CardUse::kNotNeeded) return "Left out " + what + ": no game of this export needs it";
    std::string whose = plan.use == CardUse::kShared ? ", the card every game boots with"
                                                     : ", the card " + shownTitle(plan.row) + " boots with";
    switch (placed.placement.as) {
        case CardPlaced::kPlaced:
            return "Placed " + what + " as " + quoted(plan.path) + whose +
                   (card.headerLeftOut ? " (its copier's header left out)" : "");
        case CardPlaced::kAlreadyThere:
            return quoted(plan.path) + " holds " + what + " already" + whose;
        case CardPlaced::kOtherFileThere:
            *problem = true;
            return quoted(plan.path) + " holds another file; --force replaces it with " + what;
        case CardPlaced::kFailed:
            break;
    }
    *problem = true;
    return "cannot put " + what + " in its place " + quoted(plan.path) + ": " + errorReason(placed.placement.errorCode);
}

std::string gameWantWords(const DeviceLayout& device, const GameWant& want) {
    std::string title = shownTitle(want.row);
    switch (want.want) {
        case CardWant::kNotGiven:
            if (device.cardPerGame) {
                return title + " boots with the " + kindWords(want.kind) +
                       " only: --system-card FILE places it in the game's folder";
            }
            return title + " boots with the " + kindWords(want.kind) + " only, and " + deviceWords(device).loader +
                   " reads one card for every game";
        case CardWant::kOneForAll:
            return title + " boots with the " + kindWords(want.kind) + " only, and " + deviceWords(device).loader +
                   " reads one card for every game: it is not placed";
        case CardWant::kArcadeCard:
            break;
    }
    return title + " is an Arcade Card game: a System Card file does not give it the Arcade Card's memory, the "
                    "device's own Arcade Card does, where it has one";
}
