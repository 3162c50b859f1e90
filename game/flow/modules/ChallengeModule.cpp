#include "game/flow/modules/ChallengeModule.h"

#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/VehicleResultsItemResults.h"
#include "libs/db/ChallengeRecords.h"
#include "libs/db/Queries.h"

namespace {

// The player's run in the results; false when he is not listed or has no time.
// A challenge or time-attack item keeps the whole run; the other items write theirs.
bool PlayerTime(const GameData::EventResult& results, const ParticipantId& player, float& o_time)
{
    const GameData::ItemResults* item = results.FindResult(player);
    if (!item) return false;
    CAbsVehicleResults vehicle;
    if (item->GetTypeDescriptor()->IsA(GameData::kChallengeItemResultsType))
        vehicle = static_cast<const GameData::ChallengeItemResults*>(item)->GetVehicleResults();
    else if (item->GetTypeDescriptor()->IsA(GameData::kTimeAttackItemResultsType))
        vehicle = static_cast<const GameData::TimeAttackItemResults*>(item)->GetVehicleResults();
    else
        item->WriteVehicleResults(vehicle);
    if (vehicle.fRaceTime <= 0.0f) return false;
    o_time = vehicle.fRaceTime;
    return true;
}

} // namespace

bool ChallengeModule::CheckResult(const GameData::EventResult& results, const ParticipantId& player)
{
    const DB::Challenge* challenge = DB::FindChallenge(m_oChallenge);
    float time = 0.0f;
    if (!challenge || !PlayerTime(results, player, time)) return false;
    // An equal time does not beat the target.
    return challenge->m_fTimeToBeat > time;
}

bool ChallengeModule::CheckBest(const GameData::EventResult& results, const ParticipantId& player,
                                float& o_time)
{
    if (!PlayerTime(results, player, o_time)) return false;
    return m_fBestTime < 0.0f || o_time < m_fBestTime;
}

void ChallengeModule::Record(bool beaten, bool newBest, float time)
{
    if (beaten) m_bTargetBeaten = true;
    if (newBest) m_fBestTime = time;
}

void ChallengeModule::EvaluateResult()
{
    if (!m_pRaceHolder) return;
    // The race's own result: the deepest container of the event that keeps one.
    const GameData::EventResult* results = nullptr;
    for (GameData::EventContainer* c = m_pRaceHolder; c; c = c->GetEventInProgress())
        if (c->GetResults()) results = c->GetResults();
    if (!results) return;
    const ParticipantId player(DB::GetPlayerConfigByNumber(0));
    float time = 0.0f;
    const bool newBest = CheckBest(*results, player, time);
    Record(CheckResult(*results, player), newBest, time);
}

void ChallengeModule::ResetResult()
{
    m_bTargetBeaten = false;
    m_fBestTime = kNoBest;
}
