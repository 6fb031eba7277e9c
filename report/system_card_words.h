#pragma once
#include <string>

#include "export/system_card.h"
#include "work/system_cards.h"

// What both programs say of a System Card: which card a file is, why a
// device cannot be given it, where it was put or why not, and what a game
// still needs. Sentences without a line end; titles in UTF-8.

// "the TurboGrafx CD Super System Card 3.0 (USA), as dumped (...)".
std::string cardWords(const CardReading& card);

// Why the file is no card this program can place, or why the device cannot
// be given it, with what to do; empty where it can.
std::string cardRefusalWords(const DeviceLayout& device, const CardReading& card);

// What became of a card of the plan: put in place (or there already), or
// why not; problem says whether it is one.
std::string cardPlacedWords(const CardReading& card, const PlacedCard& placed, bool* problem);

// What a game of the export still needs.
std::string gameWantWords(const DeviceLayout& device, const GameWant& want);
