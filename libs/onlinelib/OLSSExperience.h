// The experience of a stage: points for the finishing position, for the winner's margin over
// the runner-up, and a bonus for finishing ahead of the special opponent.
#pragma once

#include "libs/onlinelib/OLExperienceGain.h"

namespace ONLINE {

class OLSSExperience : public OLExperienceGain {
public:
    // The online mode of a super special stage match.
    static constexpr int32_t kSuperSpecialStageMode = 104;

    void Apply(DB::ExperienceGainList& list) override;
};

} // namespace ONLINE
