// The super special stage victory: in a head-to-head stage that ended without a finish for
// the local player, the winner's points of the super special stage table for two players.
#pragma once
#include "libs/onlinelib/OLExperienceGain.h"

namespace ONLINE {

class OLSSSWinExperience : public OLExperienceGain {
public:
    void Apply(DB::ExperienceGainList& list) override;
};

} // namespace ONLINE
