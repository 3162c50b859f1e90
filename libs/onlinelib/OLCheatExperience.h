// The gain-one-level cheat (a test of the levels, switched on only through the cheat
// manager): the points that take the local player from the start of his level to the end
// of the level the cheat asks for.
#pragma once
#include "libs/onlinelib/OLExperienceGain.h"

namespace ONLINE {

class OLCheatExperience : public OLExperienceGain {
public:
    // Set before each use: the gain counts as a super special stage gain.
    void SetSuperSpecialStage(bool on) { m_bSuperSpecialStage = on; }
    // How many levels the cheat was asked for (the online manager counts them).
    void SetLevels(int32_t levels) { m_iLevels = levels; }
    void Apply(DB::ExperienceGainList& list) override;

private:
    bool m_bSuperSpecialStage = false;
    int32_t m_iLevels = 1;
};

} // namespace ONLINE
