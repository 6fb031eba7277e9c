#pragma once
#include <string>
#include <vector>

#include "core/run_context.h"
#include "export/system_card.h"

// The System Cards an export hands a device, each read and found to fit it
// (see readSystemCard, cardFitFor), put where the device reads them for the
// games exported into gamesFolder: the one every game boots with, and each
// game's own where its title needs another and the device reads one there.
struct SystemCardsRequest {
    const DeviceLayout& device;
    std::string gamesFolder;  // ending in the separator
    const std::vector<CardReading>& cards;
    std::vector<ExportedGame> games;
    bool replace;  // files of other bytes at a card's place
};

struct PlacedCard {
    CardPlan plan;
    CardPlacement placement;  // kNotNeeded: none
};

struct SystemCardsOutcome {
    std::vector<PlacedCard> cards;
    std::vector<GameWant> wants;
    bool failed;  // a card could not be put in its place
};

SystemCardsOutcome placeSystemCards(const RunContext& run, const SystemCardsRequest& request);

// The cards in files, each read as readSystemCard reads one, in their order.
std::vector<CardReading> readSystemCards(const SystemCalls& system, const std::vector<std::string>& files);
