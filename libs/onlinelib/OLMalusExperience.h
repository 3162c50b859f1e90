// The points an unfinished online race costs: for every active record of unfinished races,
// a loss that grows with their count (up to four) but never takes a player far below zero.
#pragma once
#include <cstdint>

#include "libs/onlinelib/OLExperienceGain.h"

namespace ONLINE {

class OLMalusExperience : public OLExperienceGain {
public:
    // Counts above this cost no more.
    static constexpr int32_t kMaxCountedRaces = 4;

    void Apply(DB::ExperienceGainList& list) override;

    // The loss of `races` unfinished races for a player holding `points`, with the ranks
    // table's disconnection points `perRace` and minimum `minimum` (both normally negative).
    static int32_t ComputeMalus(int32_t races, int32_t perRace, int32_t minimum, int32_t points);
};

} // namespace ONLINE
