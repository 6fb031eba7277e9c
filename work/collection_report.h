#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "verify/redump_entry.h"
#include "work/set_verify.h"

// What a collection holds of a DAT's discs, set by set.

// The best a disc's sets reach, in rising order.
enum class HeldState { kNotAtSizes, kBad, kLossy, kPartial, kGood };

// One disc of a DAT: its name, its track files, in the DAT's order, and
// the game of the DAT that lists it (the first, where it lists it twice).
struct DatDisc {
    std::string name;
    std::vector<const RedumpEntry*> files;
    uint32_t game;
};

// What the collection holds of one disc of the DAT.
enum class DiscHolding {
    kGood,
    kPartial,
    kLossy,
    kBad,
    kNotAtSizes,
    kUntold,   // no set is known to be it, but a set whose disc could not be told may be
    kMissing,  // no set is it, and none may be
};

// The DAT's discs in its order; a game it lists twice is one disc.
std::vector<DatDisc> datDiscsOf(const std::vector<RedumpEntry>& entries);

class CollectionReport {
public:
    // A set of a title whose dumps in the DAT are titleDiscs, verified: the
    // disc its tracks matched holds its status; a set that matched none is
    // that disc's where the title has one dump, else its disc cannot be told.
    void addVerified(const SetVerification& found, const std::vector<std::string>& titleDiscs);
    // A set of such a title whose files are not at their sizes yet.
    void addNotAtSizes(const std::vector<std::string>& titleDiscs);

    const std::map<std::string, HeldState>& held() const { return held_; }
    // Sets whose disc could not be told among their title's dumps.
    uint32_t untold() const { return untold_; }
    // What it holds of disc: a disc no set is, and none may be (a set
    // whose disc could not be told may be any of its title's), is missing.
    DiscHolding holdingOf(const DatDisc& disc) const;
    // The discs of which the collection holds no good set, in the DAT's
    // order: every disc but the good ones (bad, lossy, partial, not yet at
    // its sizes, untold or missing), or, onlyMissing, the missing ones.
    std::vector<const DatDisc*> wanted(const std::vector<DatDisc>& discs, bool onlyMissing) const;

private:
    void hold(const std::string& name, HeldState state);
    void holdOne(const std::vector<std::string>& titleDiscs, HeldState state);

    std::map<std::string, HeldState> held_;
    std::set<std::string> maybe_;
    uint32_t untold_ = 0;
};
