#include "work/collection_report.h"

std::vector<DatDisc> datDiscsOf(const std::vector<RedumpEntry>& entries) {
    std::vector<DatDisc> discs;
    std::map<std::string, size_t> at;
    std::map<std::string, uint32_t> gameOf;
    for (const RedumpEntry& entry : entries) {
        auto found = at.find(entry.name);
        if (found == at.end()) {
            found = at.emplace(entry.name, discs.size()).first;
            gameOf[entry.name] = entry.game;
            discs.push_back(DatDisc{entry.name, {}, entry.game});
        }
        // A second listing of the game brings its files once more: the first's stand.
        if (gameOf[entry.name] == entry.game) discs[found->second].files.push_back(&entry);
    }
    return discs;
}

void CollectionReport::hold(const std::string& name, HeldState state) {
    auto found = held_.find(name);
    // States compare by their order in the enum: kLossy then kGood ends as kGood, and a kBad after
    // that changes nothing.
    if (found == held_.end() || found->second < state) held_[name] = state;
}

void CollectionReport::holdOne(const std::vector<std::string>& titleDiscs, HeldState state) {
    if (titleDiscs.size() == 1) {
        hold(titleDiscs.front(), state);
        return;
    }
    if (titleDiscs.empty()) return;  // no disc of the DAT is of its title
    ++untold_;
    maybe_.insert(titleDiscs.begin(), titleDiscs.end());
}

void CollectionReport::addVerified(const SetVerification& found, const std::vector<std::string>& titleDiscs) {
    HeldState state = found.status == VerifyStatus::kGood      ? HeldState::kGood
                      : found.status == VerifyStatus::kPartial ? HeldState::kPartial
                      : found.status == VerifyStatus::kLossy   ? HeldState::kLossy
                                                               : HeldState::kBad;
    std::set<std::string> matched;
    for (const TrackVerdict& verdict : found.data) {
        if (verdict.kind == TrackVerdictKind::kMatches) matched.insert(verdict.name);
    }
    // The audio's dump, where a track matches it at its offset.
    for (const AudioTrackVerdict& verdict : found.audio.tracks) {
        if (verdict.kind == AudioTrackKind::kMatches) matched.insert(found.audio.name);
    }
    // A set without redump data for its tracks says nothing of its disc.
    if (found.status == VerifyStatus::kNoData) {
        if (!titleDiscs.empty()) ++untold_;
        maybe_.insert(titleDiscs.begin(), titleDiscs.end());
        return;
    }
    if (matched.empty()) {
        holdOne(titleDiscs, state);
        return;
    }
    for (const std::string& name : matched) hold(name, state);
}

void CollectionReport::addNotAtSizes(const std::vector<std::string>& titleDiscs) {
    holdOne(titleDiscs, HeldState::kNotAtSizes);
}


DiscHolding CollectionReport::holdingOf(const DatDisc& disc) const {
    auto found = held_.find(disc.name);
    if (found == held_.end()) return maybe_.count(disc.name) != 0 ? DiscHolding::kUntold : DiscHolding::kMissing;
    switch (found->second) {
        case HeldState::kGood:
            return DiscHolding::kGood;
        case HeldState::kPartial:
            return DiscHolding::kPartial;
        case HeldState::kLossy:
            return DiscHolding::kLossy;
        case HeldState::kBad:
            return DiscHolding::kBad;
        case HeldState::kNotAtSizes:
            break;
    }
    return DiscHolding::kNotAtSizes;
}

std::vector<const DatDisc*> CollectionReport::wanted(const std::vector<DatDisc>& discs, bool onlyMissing) const {
    std::vector<const DatDisc*> wanted;
    for (const DatDisc& disc : discs) {
        DiscHolding holding = holdingOf(disc);
        if (onlyMissing ? holding == DiscHolding::kMissing : holding != DiscHolding::kGood) wanted.push_back(&disc);
    }
    return wanted;
}
