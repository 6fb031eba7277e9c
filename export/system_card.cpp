#include "export/system_card.h"

#include <cstring>

#include "catalogue/title_table.h"
#include "core/whole_file.h"
#include "platform/crc32.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace {

// The last 26 bytes of a US card: the copyright text and a zero.
constexpr char kCopyright[] = "NEC Home Electronics,Ltd.";
constexpr size_t kCopyrightBytes = sizeof kCopyright;  // the zero counted

uint8_t reversedBits(uint8_t byte) {
    uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit) reversed = static_cast<uint8_t>(reversed | (((byte >> bit) & 1) << (7 - bit)));
    return reversed;
}

std::string reversedBits(const std::string& bytes) {
    std::string reversed(bytes.size(), '\0');
    for (size_t k = 0; k < bytes.size(); ++k) {
        reversed[k] = static_cast<char>(reversedBits(static_cast<uint8_t>(bytes[k])));
    }
    return reversed;
}

uint32_t crcOf(const std::string& bytes) { return crc32Continued(0, bytes.data(), bytes.size()); }

bool isCardSize(uint64_t size) { return size == kSystemCardSize || size == kGamesExpressSize; }

// How a US card's bytes end: the copyright text as it is, or with each
// byte's bits reversed; neither is the form emulators keep too, as MiSTer
// loads such a card as it is.
CardForm usFormOf(const std::string& bytes) {
    if (bytes.size() < kCopyrightBytes) return CardForm::kAsEmulatorsKeepIt;
    std::string tail = bytes.substr(bytes.size() - kCopyrightBytes);
    if (tail == reversedBits(std::string(kCopyright, kCopyrightBytes))) return CardForm::kOriginalDump;
    return CardForm::kAsEmulatorsKeepIt;
}

// Higher first: the card a device boots every game with.
int rankOf(CardKind kind) {
    switch (kind) {
        case CardKind::kSuperSystemCard3:
            return 3;
        case CardKind::kSystemCard2:
            return 2;
        case CardKind::kSystemCard1:
            return 1;
        case CardKind::kGamesExpress:
            break;
    }
    return 0;
}

}  // namespace

CardReading readSystemCard(const SystemCalls& system, const std::string& path) {
    CardReading reading;
    reading.path = path;
    FileStatus status;
    SystemResult looked = system.fileStatus(path.c_str(), &status);
    if (!looked || status.kind == FileKind::kMissing) {
        reading.problem = CardProblem::kCannotRead;
        reading.errorCode = looked ? 0 : looked.code;
        return reading;
    }
    reading.size = status.size;
    if (status.kind != FileKind::kRegular) {
        reading.problem = CardProblem::kNotAFile;
        return reading;
    }
    bool headered = isCardSize(status.size - kCardHeaderSize) && status.size > kCardHeaderSize;
    if (!isCardSize(status.size) && !headered) {
        reading.problem = CardProblem::kSize;
        return reading;
    }
    std::string bytes;
    bool missing = false;
    Attempt read = readSmallFile(system, path, kSystemCardSize + kCardHeaderSize, &bytes, &missing);
    if (!read || missing || bytes.size() != status.size) {
        reading.problem = CardProblem::kCannotRead;
        reading.errorCode = read.errorCode;
        return reading;
    }
    reading.headerLeftOut = headered;
    reading.bytes = headered ? bytes.substr(kCardHeaderSize) : bytes;
    reading.crc = crcOf(reading.bytes);
    reading.card = knownCardOf(reading.crc);
    if (reading.card == nullptr) {
        // A US card in the form the known one is not in.
        const KnownCard* other = knownCardOf(crcOf(reversedBits(reading.bytes)));
        if (other != nullptr && other->region == CardRegion::kUsa) reading.card = other;
    }
    if (reading.card == nullptr || reading.card->size != reading.bytes.size()) {
        reading.card = nullptr;
        reading.problem = CardProblem::kUnknown;
        return reading;
    }
    if (reading.card->region == CardRegion::kUsa) reading.form = usFormOf(reading.bytes);
    return reading;
}

CardFit cardFitFor(const DeviceLayout& device, const CardReading& reading) {
    if (device.cardName == nullptr) return CardFit::kReadElsewhere;
    if (device.cardName(*reading.card) == nullptr) return CardFit::kNoNameForIt;
    bool wrong = (device.usCard == UsCardForm::kOriginalDump && reading.form == CardForm::kAsEmulatorsKeepIt) ||
                 (device.usCard == UsCardForm::kAsEmulatorsKeepIt && reading.form == CardForm::kOriginalDump);
    return wrong ? CardFit::kWrongForm : CardFit::kFits;
}

CardPlanning planSystemCards(const DeviceLayout& device, const std::string& gamesFolder,
                             const std::vector<CardReading>& cards, const std::vector<ExportedGame>& games) {
    CardPlanning planning;
    std::vector<bool> used(cards.size(), false);
    size_t shared = cards.size();
    for (size_t k = 0; k < cards.size(); ++k) {
        int rank = rankOf(cards[k].card->kind);
        if (rank > 0 && (shared == cards.size() || rank > rankOf(cards[shared].card->kind))) shared = k;
    }
    std::string folder = gamesFolder;
    if (device.cardFolder[0] != '\0') folder += std::string(device.cardFolder) + kPathSeparator;
    if (shared < cards.size()) {
        planning.plans.push_back({shared, CardUse::kShared, -1, folder + device.cardName(*cards[shared].card)});
        used[shared] = true;
    }
    for (const ExportedGame& game : games) {
        uint8_t notes = titleTable[game.row].notes;
        if ((notes & kNeedsArcadeCard) != 0) planning.wants.push_back({game.row, CardWant::kArcadeCard, CardKind{}});
        if ((notes & (kNeedsSystemCard1 | kNeedsGamesExpress)) == 0) continue;
        CardKind kind = (notes & kNeedsSystemCard1) != 0 ? CardKind::kSystemCard1 : CardKind::kGamesExpress;
        size_t given = cards.size();
        for (size_t k = 0; k < cards.size() && given == cards.size(); ++k) {
            if (cards[k].card->kind == kind) given = k;
        }
        if (given == cards.size()) {
            planning.wants.push_back({game.row, CardWant::kNotGiven, kind});
        } else if (!device.cardPerGame) {
            planning.wants.push_back({game.row, CardWant::kOneForAll, kind});
        } else {
            std::string path = game.folder + device.cardName(*cards[given].card);
            planning.plans.push_back({given, CardUse::kGame, game.row, path});
            used[given] = true;
        }
    }
    for (size_t k = 0; k < cards.size(); ++k) {
        if (!used[k]) planning.plans.push_back({k, CardUse::kNotNeeded, -1, ""});
    }
    return planning;
}

CardPlacement placeSystemCard(const SystemCalls& system, const CardReading& card, const std::string& path,
                              bool replace) {
    std::string there;
    bool missing = false;
    Attempt read = readSmallFile(system, path, kSystemCardSize + kCardHeaderSize, &there, &missing);
    if (read && !missing && there == card.bytes) return CardPlacement{CardPlaced::kAlreadyThere, 0};
    if (!missing && !replace) return CardPlacement{CardPlaced::kOtherFileThere, 0};
    size_t cut = path.size();
    while (cut > 0 && !isPathSeparator(path[cut - 1])) --cut;
    if (cut > 0) {
        // On the disk with its entry before the card is put in it, as the
        // card is at once.
        SystemResult folder = makeFolders(system, path.substr(0, cut), true);
        if (!folder) return CardPlacement{CardPlaced::kFailed, folder.code};
    }
    Attempt written = replaceFileWith(system, path, card.bytes);
    return written ? CardPlacement{CardPlaced::kPlaced, 0} : CardPlacement{CardPlaced::kFailed, written.errorCode};
}
