// The green sectors of the race: the sectors the local player drove fastest of all earn the
// ranks table's green-sector points.
#pragma once
#include "libs/onlinelib/OLExperienceGain.h"

namespace ONLINE {

class OLRaceStatsExperience : public OLExperienceGain {
public:
    void Apply(DB::ExperienceGainList& list) override;
};

} // namespace ONLINE
