// The kind of race the game mode asks for, as the race settings' "RaceType" and the race
// configurations name it.
#pragma once
#include <cstdint>

#include "libs/genericlib/MetadataEnum.h"

// The bits: 1 time attack, 2 quick race, 4 challenge, 8 qualification, 16 online,
// 32 instant. The race's own timing rules read the same word by their own bit names
// (`CAbsRaceSettings`).
enum ERaceType : int32_t {
    EStandard = 0,
    ETimeAttack = 1,
    EQuickRace = 2,
    EChallenge = 4,
    EQualifications = 8,
    EOnlineRace = 16,
    EOnlineTimeAttack = 17,
    EOnlineQuickRace = 18,
    EOnlineQualification = 24,
    EInstantRace = 34,
};
const ZUN::Metadata::XmlEnum* GetXmlEnum(ERaceType);
