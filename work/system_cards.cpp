#include "work/system_cards.h"

SystemCardsOutcome placeSystemCards(const RunContext& run, const SystemCardsRequest& request) {
    CardPlanning planning = planSystemCards(request.device, request.gamesFolder, request.cards, request.games);
    SystemCardsOutcome outcome{{}, planning.wants, false};
    for (const CardPlan& plan : planning.plans) {
        CardPlacement placement{CardPlaced::kPlaced, 0};
        if (plan.use != CardUse::kNotNeeded) {
            placement = placeSystemCard(run.system, request.cards[plan.card], plan.path, request.replace);
        }
        outcome.failed = outcome.failed || placement.as == CardPlaced::kOtherFileThere ||
                         placement.as == CardPlaced::kFailed;
        outcome.cards.push_back({plan, placement});
    }
    return outcome;
}

std::vector<CardReading> readSystemCards(const SystemCalls& system, const std::vector<std::string>& files) {
    std::vector<CardReading> cards;
    for (const std::string& file : files) cards.push_back(readSystemCard(system, file));
    return cards;
}
