/*
 * Sets the standing values of a single-stage match and chooses its stage. A join runs the base
 * class's step first, then works on the joiner's record in the game's session. The stage choice
 * lives in the match attributes "rally" and "track", written here and read back through the base
 * class.
 */
#include "game/online/session/QRSessionHelper.h"

#include "game/online/session/CHSessionHelper.h"
#include "game/online/session/OnlineSession.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/Random.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/onlinelib/OnlineManager.h"

namespace ONLINE {

void QRSessionHelper::OnRaceStarted()
{
    if (GetOnlineMode() != kModeSingleStage) return;
    if (CXR_OnlineSession* session = GetGameSession()) session->ResetStandingValues();
}

void QRSessionHelper::OnPlayerJoined(NET::CGS_NetPlayer* player)
{
    SessionHelperBase::OnPlayerJoined(player);
    CXR_OnlineSession* session = GetGameSession();
    if (!session || !player) return;
    session->AssignGridSlot(player->GetId());
    // The slot is requested in any mode, but the standing value is only for a single stage and
    // never for this machine's own player.
    if (GetOnlineMode() != kModeSingleStage || player->GetId() == session->GetLocalPlayerId()) return;
    PlayerGameData& data = session->GetGameData(player->GetId());
    data.m_iStandingValue = kJoinerStanding;
    session->SendGameDataTo(data, player->GetId());
}

bool QRSessionHelper::IsRandomChoiceHost() const
{
    return m_pSession && m_pSession->IsHost() && GetSelectionPolicy() == kPolicyRandom;
}

float QRSessionHelper::Draw()
{
    static uint32_t s_uiLocalSeed = 1;
    CXR_OnlineManager* manager = CXR_OnlineManager::GetCurrent();
    return RandomUnitFloat(manager ? &manager->GetOnlineSeed() : &s_uiLocalSeed);
}

// "rally" is written first, so observers told of the new "track" already find the rally it belongs
// to.
void QRSessionHelper::SetStage(uint32_t rallyFold, uint32_t trackFold)
{
    SetMatchInt("rally", int32_t(rallyFold), false);
    SetMatchInt("track", int32_t(trackFold), true);
}

void QRSessionHelper::ChooseNextStage()
{
    if (!IsRandomChoiceHost()) return;
    ZUN::CGrowableArray<ZUN::CObjectId> rallies;
    GetMatchContentRallies(rallies);
    if (rallies.Count() == 0) return;
    const uint32_t rallyIndex = CHSessionHelper::DrawStageIndex(Draw(), uint32_t(rallies.Count()));
    const DB::Rally* rally = DB::FindRally(rallies[rallyIndex]);
    ZUN::CGrowableArray<ZUN::CObjectId> stages;
    if (rally) CollectOpenStages(stages, rally->m_aStage);
    // A rally that was not found also leaves the list empty, so `rally` is not null below. The
    // earlier choice then stays.
    if (stages.Count() == 0) return;
    const uint32_t stageIndex = CHSessionHelper::DrawStageIndex(Draw(), uint32_t(stages.Count()));
    SetStage(rally->m_oId.Hash32(), stages[stageIndex].Hash32());
}

void QRSessionHelper::ResetStageChoice()
{
    const int32_t policy = GetSelectionPolicy();
    // An unset policy reads as -1 and ends here, as the random policy does.
    if (policy != kPolicyVoting && policy != kPolicyHost) return;
    SetMatchInt("track", int32_t(RandomTrackFold()), false);
    SetMatchInt("rally", int32_t(InvalidRallyFold()), true);
}

} // namespace ONLINE
