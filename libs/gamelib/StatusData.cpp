// The reflected part of the race's replay status.
#include "libs/gamelib/StatusData.h"

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(CXR_StatusData, "CXR_StatusData")
{
    c.Member("iRandSeed", &CXR_StatusData::iRandSeed);
    c.Member("fFrameCounter", &CXR_StatusData::fFrameCounter);
    c.Member("fRaceTime", &CXR_StatusData::fRaceTime);
}
