// The participation bonus of a race the local player did not finish: the ranks table's
// "ParticipationBonus", given even when it is worth nothing.
#pragma once
#include "libs/onlinelib/OLExperienceGain.h"

namespace ONLINE {

class OLConsolationExperience : public OLExperienceGain {
public:
    void Apply(DB::ExperienceGainList& list) override;
};

} // namespace ONLINE
