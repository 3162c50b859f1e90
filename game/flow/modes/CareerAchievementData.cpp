/*
 * Registers the career achievement records with the metadata system, so that their fields can be
 * reached by name.
 */
#include "game/flow/modes/CareerAchievementData.h"

ZUN_METADATA_DEFINE(CareerAchievementData::CompletedRally, "Career_Champ_AchievementData_CompletedRally")
{
    c.Member("RallyID", &CareerAchievementData::CompletedRally::RallyID);
}

ZUN_METADATA_DEFINE(CareerAchievementData::CompletedRallies, "Career_Champ_AchievementData_CompletedRallies")
{
    c.Member("m_CompletedRallies", &CareerAchievementData::CompletedRallies::m_CompletedRallies);
}

ZUN_METADATA_DEFINE(CareerAchievementData, "Career_Champ_AchievementData")
{
    // The achievements look these strings up, so a field may be renamed only if its string stays.
    c.Member("m_CompletedRalliesByPlayer", &CareerAchievementData::m_CompletedRalliesByPlayer);
    c.Member("m_aWonPowerStagesByPlayer", &CareerAchievementData::m_aWonPowerStagesByPlayer);
}
