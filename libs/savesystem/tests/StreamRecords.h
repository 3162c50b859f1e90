// Small reflected records that exercise every path of the save stream: values of each
// width, a nested record, a growable array of records, a fixed text and pointers.
// Included by one source per program (the tests, the fuzz entry).
#pragma once
#include "libs/genericlib/Metadata.h"

namespace StreamRecords {

struct Split {
    float m_fTime = 0.0f;
    int32_t m_iPosition = 0;
    ZUN_METADATA_DECLARE(Split);
};

// The same layout as Split with a member named otherwise.
struct SplitRenamed {
    float m_fTime = 0.0f;
    int32_t m_iPosition = 0;
    ZUN_METADATA_DECLARE(SplitRenamed);
};

struct Empty {
    int32_t m_iUnsaved = 0;
    ZUN_METADATA_DECLARE(Empty);
};

struct Stage {
    bool m_bNight = false;
    int16_t m_sLaps = 0;
    uint64_t m_hWeather = 0;
    char m_szName[8] = {};
    Split m_Best;
    ZUN::CGrowableArray<Split> m_aSplits;
    Split* m_pLeader = nullptr;
    Split* m_pSecond = nullptr;
    int32_t m_aFixed[2] = {};
    ZUN_METADATA_DECLARE(Stage);
};

ZUN_METADATA_DEFINE(Split, "StreamRecords::Split")
{
    c.Member("Time", &Split::m_fTime);
    c.Member("Position", &Split::m_iPosition);
}

ZUN_METADATA_DEFINE(SplitRenamed, "StreamRecords::SplitRenamed")
{
    c.Member("Time", &SplitRenamed::m_fTime);
    c.Member("Place", &SplitRenamed::m_iPosition);
}

ZUN_METADATA_DEFINE(Empty, "StreamRecords::Empty")
{
    c.Member("Unsaved", &Empty::m_iUnsaved).NotSaved();
}

ZUN_METADATA_DEFINE(Stage, "StreamRecords::Stage")
{
    c.Member("Night", &Stage::m_bNight);
    c.Member("Laps", &Stage::m_sLaps);
    c.Member("Weather", &Stage::m_hWeather);
    c.Member("Name", &Stage::m_szName);
    c.Member("Best", &Stage::m_Best);
    c.Member("Splits", &Stage::m_aSplits);
    c.Member("Leader", &Stage::m_pLeader);
    c.Member("Second", &Stage::m_pSecond);
    c.Member("Fixed", &Stage::m_aFixed);
}

} // namespace StreamRecords
