#include "libs/gamelib/RaceType.h"

const ZUN::Metadata::XmlEnum* GetXmlEnum(ERaceType)
{
    // Several names come twice: the first item of a value names it when written.
    static const ZUN::Metadata::XmlEnumItem kItems[] = {
        {"EStandard", 0},        {"ETimeAttack", 1},       {"EQuickRace", 2},        {"EStandard", 0},
        {"EChallenge", 4},       {"EQualifications", 8},   {"EOnlineRace", 16},      {"EInstantRace", 34},
        {"EQuickRace", 2},       {"EOnlineQuickRace", 18}, {"EQuickRace", 2},        {"EOnlineQualification", 24},
        {"EQualifications", 8},  {"EOnlineTimeAttack", 17}, {"ETimeAttack", 1},
    };
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}
