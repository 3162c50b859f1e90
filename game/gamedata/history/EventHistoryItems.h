// The history items of each kind of child event: a stage, a super special stage heat, a
// power stage, a rally, a championship and a tournament heat. They differ in the class of
// their result and of its participant records; a super special heat also keeps its
// starting list.
#pragma once

#include "game/gamedata/events/SingleStageInfo.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/RaceResult.h"
#include "libs/genericlib/Memory.h"

namespace GameData {

// Self's result is a Result whose pool is made by Create with a full field.
template <typename Self, typename Result, const ZUN::TypeDescriptor& Type, bool (EventResult::*Create)(uint32_t)>
class TEventHistoryItem : public EventHistoryItem {
public:
    static constexpr const ZUN::TypeDescriptor& kType = Type;

    TEventHistoryItem() { (m_Results.*Create)(kPoolSize); }

    const EventResult& GetResults() const override { return m_Results; }
    EventResult& GetResults() override { return m_Results; }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &Type; }
    bool ResetResults() override { return m_Results.ResetItems(false); }
    bool ClearResults() override { return m_Results.Clear(false); }
    EventHistoryItem* Clone() const override
    {
        Self* copy = MemNew<Self>();
        if (!copy) return nullptr;
        m_Results.CloneInto(copy->m_Results);
        copy->m_iRandomSeed = m_iRandomSeed;
        static_cast<const Self*>(this)->CloneExtrasInto(*copy);
        return copy;
    }
    EventResult& GetResultTarget() override { return m_Results; }

protected:
    // What a kind keeps besides the result; none by default.
    void CloneExtrasInto(Self&) const {}

    Result m_Results;
};

class SingleStageHistoryItem final
    : public TEventHistoryItem<SingleStageHistoryItem, RaceResult, kSingleStageHistoryItemType,
                               &EventResult::CreateSingleStageItems> {
public:
    ZUN_METADATA_DECLARE(SingleStageHistoryItem);
};

class SuperSingleStageHistoryItem final
    : public TEventHistoryItem<SuperSingleStageHistoryItem, RaceResult, kSuperSingleStageHistoryItemType,
                               &EventResult::CreateSuperSingleStageItems> {
public:
    // The heat's starting list has room for that many participants.
    explicit SuperSingleStageHistoryItem(size_t participantCount = 0) : m_SingleStageInfo(participantCount) {}

    // The starting list goes with the results.
    bool ClearResults() override;

    const SingleStageInfo& GetSingleStageInfo() const { return m_SingleStageInfo; }
    SingleStageInfo& GetSingleStageInfo() { return m_SingleStageInfo; }

    // A clone takes the starting list too.
    void CloneExtrasInto(SuperSingleStageHistoryItem& copy) const { copy.m_SingleStageInfo = m_SingleStageInfo; }

    ZUN_METADATA_DECLARE(SuperSingleStageHistoryItem);

private:
    SingleStageInfo m_SingleStageInfo;
};

class PowerStageHistoryItem final
    : public TEventHistoryItem<PowerStageHistoryItem, RaceResult, kPowerStageHistoryItemType,
                               &EventResult::CreatePowerStageItems> {
public:
    ZUN_METADATA_DECLARE(PowerStageHistoryItem);
};

class ChampionshipHistoryItem final
    : public TEventHistoryItem<ChampionshipHistoryItem, EventResult, kChampionshipHistoryItemType,
                               &EventResult::CreateChampItems> {
public:
    ZUN_METADATA_DECLARE(ChampionshipHistoryItem);
};

class RallyHistoryItem final
    : public TEventHistoryItem<RallyHistoryItem, EventResult, kRallyHistoryItemType, &EventResult::CreateRallyItems> {
public:
    ZUN_METADATA_DECLARE(RallyHistoryItem);
};

class TournamentHistoryItem final
    : public TEventHistoryItem<TournamentHistoryItem, RaceResult, kTournamentHistoryItemType,
                               &EventResult::CreateTournamentItems> {
public:
    ZUN_METADATA_DECLARE(TournamentHistoryItem);
};

} // namespace GameData
