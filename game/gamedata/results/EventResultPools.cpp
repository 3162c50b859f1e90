// The event result's pools of each record class and its typed getters, kept apart so that
// the event result itself need not know the record classes.
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/gamedata/results/CareerEventItemResults.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/PowerStageItemResults.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/SuperSingleStageItemResults.h"
#include "game/gamedata/results/TournamentItemResults.h"
#include "game/gamedata/results/VehicleResultsItemResults.h"

namespace GameData {

// Each of these fixes the record class of the pool: CreateItems stores that class's id in
// m_oItemClassId, which AddParticipantResult tests later. A result that already holds items,
// listed or cached, refuses a second pool, so changing the class takes a Clear(true) first.
bool EventResult::CreateSingleStageItems(uint32_t n) { return CreateItems<SingleStageItemResults>(n); }
bool EventResult::CreateChallengeItems(uint32_t n) { return CreateItems<ChallengeItemResults>(n); }
bool EventResult::CreateRallyItems(uint32_t n) { return CreateItems<RallyItemResults>(n); }
bool EventResult::CreateChampItems(uint32_t n) { return CreateItems<ChampItemResults>(n); }
bool EventResult::CreateTournamentItems(uint32_t n) { return CreateItems<TournamentItemResults>(n); }
bool EventResult::CreateTimeAttackItems(uint32_t n) { return CreateItems<TimeAttackItemResults>(n); }
bool EventResult::CreateSuperSingleStageItems(uint32_t n) { return CreateItems<SuperSingleStageItemResults>(n); }
bool EventResult::CreatePowerStageItems(uint32_t n) { return CreateItems<PowerStageItemResults>(n); }
bool EventResult::CreateCareerEventItems(uint32_t n) { return CreateItems<CareerEventItemResults>(n); }
bool EventResult::CreateOLSingleStageItems(uint32_t n) { return CreateItems<OLSingleStageItemResult>(n); }

namespace {

// The item when it is exactly of that class.
template <typename T>
T* ExactlyOf(ItemResults* item, const ZUN::TypeDescriptor& type)
{
    // Ids are compared for equality, so a record of a class derived from T gives null as well. The
    // null test comes first because the getters pass on whatever GetResult or FindResult answers,
    // null included.
    return item && item->GetTypeDescriptor()->GetId() == type.GetId() ? static_cast<T*>(item) : nullptr;
}

} // namespace

SuperSingleStageItemResults* EventResult::GetSuperSingleStageResult(uint32_t index) const
{
    return ExactlyOf<SuperSingleStageItemResults>(GetResult(index), kSuperSingleStageItemResultsType);
}

TournamentItemResults* EventResult::GetTournamentResult(uint32_t index) const
{
    return ExactlyOf<TournamentItemResults>(GetResult(index), kTournamentItemResultsType);
}

TournamentItemResults* EventResult::FindTournamentResult(const ParticipantId& participant) const
{
    // An absent participant and a record of another class both give null, so a caller cannot tell
    // the two apart from the answer.
    return ExactlyOf<TournamentItemResults>(FindResult(participant), kTournamentItemResultsType);
}

bool EventResult::AddParticipantResult(const OLPlayerData& player)
{
    // Checked before anything is added, because the cast below relies on the pool having been made
    // of online records.
    if (!(m_oItemClassId == kOLSingleStageItemResultType.GetId())) return false;
    const ParticipantId participant = ParticipantId::ConstructFromGuid(player.m_uiPlayerId);
    // AddResult refuses a player already listed or an empty cache, and leaves the lists as they
    // were. Otherwise it puts a cleared item at the end of the ranking.
    if (!AddResult(participant, player.GetDriverId())) return false;
    // The lookup finds the item just added, since AddResult succeeds only when the participant was
    // not listed before. The player's data is assigned after the item was cleared, so the clearing
    // cannot wipe it.
    static_cast<OLSingleStageItemResult*>(FindResult(participant))->GetPlayer() = player;
    return true;
}

OLSingleStageItemResult* EventResult::FindFirstDisconnected() const
{
    // Index 0 is the leader, so with dropped players at places 2 and 5 the record at 2 is
    // returned. Records of another class are skipped.
    for (uint32_t i = 0; i < GetCount(); ++i) {
        auto* item = ExactlyOf<OLSingleStageItemResult>(GetResult(i), kOLSingleStageItemResultType);
        if (item && item->GetPlayer().m_bDisconnected) return item;
    }
    return nullptr;
}

} // namespace GameData
