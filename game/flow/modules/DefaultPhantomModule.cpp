#include "game/flow/modules/DefaultPhantomModule.h"

ZUN_METADATA_DEFINE(DefaultPhantomModule::AchievementData, "PhantomModule_AchievementData")
{
    c.Member("m_bUsingOnlinePhantom", &DefaultPhantomModule::AchievementData::m_bUsingOnlinePhantom);
}
