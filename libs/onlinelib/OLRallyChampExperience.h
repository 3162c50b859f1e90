// The rally and championship experience: the participation bonus of the series, and once
// its last race is over, the points of the local player's final place in the rally's or
// the championship's standings, weighed by the series' length.
#pragma once
#include "libs/onlinelib/OLExperienceGain.h"

namespace ONLINE {

class OLRallyChampExperience : public OLExperienceGain {
public:
    static constexpr int32_t kRallyPoints = 0;
    static constexpr int32_t kChampionshipPoints = 1;
    static constexpr int32_t kNoPoints = 2;

    void Apply(DB::ExperienceGainList& list) override;
};

} // namespace ONLINE
