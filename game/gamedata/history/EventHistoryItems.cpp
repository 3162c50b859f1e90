// The history items and their registration under the item family's root.
#include "game/gamedata/history/EventHistoryItems.h"

namespace GameData {

// Registers the history item classes with the metadata system and holds the two item methods that
// are not written in the headers. The shared base registers the class id and the random seed; each
// concrete class names that base as its parent and adds its own result. CopyResultsFrom works for
// all of them because GetResultTarget, a virtual call, supplies the result to fill.
bool EventHistoryItem::CopyResultsFrom(const EventResult& source) { return GetResultTarget().CopyFrom(source); }

ZUN_METADATA_DEFINE(EventHistoryItem, "GameData::EventHistoryItem")
{
    c.StructIdProperty("ClassID");
    // The id comes from the object's own type descriptor, the one its class registers with
    // StructId below, so the two must stay the same.
    c.Getter("ClassID", &EventHistoryItem::GetClassId);
    c.Member("RandomSeed", &EventHistoryItem::m_iRandomSeed);
}

bool SuperSingleStageHistoryItem::ClearResults()
{
    // The template's version clears only the results; without this an item handed out again would
    // still hold the last heat's starting list.
    m_SingleStageInfo.Reset();
    return m_Results.Clear(false);
}

ZUN_METADATA_DEFINE(SingleStageHistoryItem, "GameData::SingleStageHistoryItem")
{
    c.Parent<EventHistoryItem>().StructId(StructIdOf(kSingleStageHistoryItemType));
    c.Member("Results", &SingleStageHistoryItem::m_Results);
}

ZUN_METADATA_DEFINE(SuperSingleStageHistoryItem, "GameData::SuperSingleStageHistoryItem")
{
    c.Parent<EventHistoryItem>().StructId(StructIdOf(kSuperSingleStageHistoryItemType));
    c.Member("SingleStageInfo", &SuperSingleStageHistoryItem::m_SingleStageInfo);
    c.Member("Results", &SuperSingleStageHistoryItem::m_Results);
}

ZUN_METADATA_DEFINE(PowerStageHistoryItem, "GameData::PowerStageHistoryItem")
{
    c.Parent<EventHistoryItem>().StructId(StructIdOf(kPowerStageHistoryItemType));
    c.Member("Results", &PowerStageHistoryItem::m_Results);
}

ZUN_METADATA_DEFINE(ChampionshipHistoryItem, "GameData::ChampionshipHistoryItem")
{
    c.Parent<EventHistoryItem>().StructId(StructIdOf(kChampionshipHistoryItemType));
    c.Member("Results", &ChampionshipHistoryItem::m_Results);
}

ZUN_METADATA_DEFINE(RallyHistoryItem, "GameData::RallyHistoryItem")
{
    c.Parent<EventHistoryItem>().StructId(StructIdOf(kRallyHistoryItemType));
    c.Member("Results", &RallyHistoryItem::m_Results);
}

ZUN_METADATA_DEFINE(TournamentHistoryItem, "GameData::TournamentHistoryItem")
{
    c.Parent<EventHistoryItem>().StructId(StructIdOf(kTournamentHistoryItemType));
    c.Member("Results", &TournamentHistoryItem::m_Results);
}

} // namespace GameData
