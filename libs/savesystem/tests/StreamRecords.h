// Small reflected records that exercise every path of the save stream: values of each
// width, a nested record, a growable array of records, a fixed text and pointers.
// Included by one source per program (the tests, the fuzz entry).
#pragma once
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataMarks.h"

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

// Split with a member added at its end (a record's newer form).
struct SplitGrown {
    float m_fTime = 0.0f;
    int32_t m_iPosition = 0;
    int32_t m_iLaps = 5;
    ZUN_METADATA_DECLARE(SplitGrown);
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

// A node of a linked structure: it names a split someone else owns.
struct Node {
    int32_t m_iValue = 0;
    Split* m_pSplit = nullptr;
    ZUN_METADATA_DECLARE(Node);
};

// Two nodes and the splits they name: one split held in place, one owned through a pointer
// and written after the node that names it.
struct Chain {
    int32_t m_iTag = 0;
    Node m_First;
    Split m_Split;
    Split* m_pOwned = nullptr;
    Node m_Second;
    ZUN_METADATA_DECLARE(Chain);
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

ZUN_METADATA_DEFINE(SplitGrown, "StreamRecords::SplitGrown")
{
    c.Member("Time", &SplitGrown::m_fTime);
    c.Member("Position", &SplitGrown::m_iPosition);
    c.Member("Laps", &SplitGrown::m_iLaps);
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

ZUN_METADATA_DEFINE(Node, "StreamRecords::Node")
{
    c.Member("Value", &Node::m_iValue);
    c.Member("Split", &Node::m_pSplit).Mark(ZUN::Metadata::kMarkReference);
}

ZUN_METADATA_DEFINE(Chain, "StreamRecords::Chain")
{
    c.Member("Tag", &Chain::m_iTag);
    c.Member("First", &Chain::m_First);
    c.Member("Split", &Chain::m_Split);
    c.Member("Owned", &Chain::m_pOwned);
    c.Member("Second", &Chain::m_Second);
}

} // namespace StreamRecords
