// What the achievements read of a career championship, by member name through the
// named-object registry: the rallies each player completed and his power-stage wins.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

struct CareerAchievementData {
    struct CompletedRally {
        ZUN::CObjectId RallyID;
        ZUN_METADATA_DECLARE(CompletedRally);
    };
    struct CompletedRallies {
        ZUN::CGrowableArray<CompletedRally> m_CompletedRallies;
        ZUN_METADATA_DECLARE(CompletedRallies);
    };
    ZUN::CGrowableArray<CompletedRallies> m_CompletedRalliesByPlayer;
    ZUN::CGrowableArray<uint32_t> m_aWonPowerStagesByPlayer;
    ZUN_METADATA_DECLARE(CareerAchievementData);
};
