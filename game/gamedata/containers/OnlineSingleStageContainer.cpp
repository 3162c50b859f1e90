// The online single stage's players and race.
#include "game/gamedata/containers/OnlineSingleStageContainer.h"

#include "game/gamedata/config/Options.h"
#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/gamedata/containers/OLVehicleCustomInfo.h"
#include "game/gamedata/online/OLPlayerData.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/EventResult.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"

namespace GameData {

// Sets the rules of an online race and turns the session's players into drivers, cars and ghosts
// of the race event. The defaults are written at construction and at each reset; GetRaceEvent then
// writes the values that depend on options and track over what the base class prepared. AddPlayer
// is called once per player, after the track, the results and the level prefix are set, since it
// reads all three. The damage setting and the start flag are kept in members, so they survive a
// reset.
OnlineSingleStageContainer::OnlineSingleStageContainer() { ApplyDefaults(); }

void OnlineSingleStageContainer::ApplyDefaults()
{
    ApplyRaceDefaults("OnlineQuickrace", EOnlineQuickRace);
    m_RaceSettings.MaxRaceExtraTime = 45.0f;
    m_RaceSettings.AllowVehicleCollision = false;
    m_RaceSettings.ShowDriverName = true;
    ApplyDamageSetting(m_RaceSettings, m_oDamageSetting);
    m_RaceSettings.m_aRules.Clear();
    // Only the race settings' copy is cleared; m_uiStartFlag keeps its value and GetRaceEvent
    // writes it back.
    m_RaceSettings.m_uiStartFlag = 0;
}

bool OnlineSingleStageContainer::ResetRaceSetup()
{
    ApplyDefaults();
    // Cars and ghosts go back to the race event's spare list, so adding the players again can
    // reuse them. The event's other pointers stay set, unlike after its full Clear.
    m_RaceEvent.ClearVehicles();
    m_RaceEvent.ClearDrivers();
    m_RaceEvent.ClearGhosts();
    m_pLocalCar = nullptr;
    return true;
}

bool OnlineSingleStageContainer::Reset()
{
    ApplyDefaults();
    m_pLocalCar = nullptr;
    return ResetRaceEvent();
}

int32_t OnlineSingleStageContainer::GetRaceEvent(RaceEvent** out)
{
    // The base class goes first, so the online values below stand over whatever it wrote.
    int32_t code = RaceEventContainer::GetRaceEvent(out);
    // Without options the units are English; only an active kilometre setting turns them off.
    m_RaceSettings.EnglishUnits = !(m_pOptions && m_pOptions->GetKMSpeedUnitActive());
    m_RaceSettings.ShowPhantoms = true;
    m_RaceSettings.ShowDriverName = true;
    ApplyDamageSetting(m_RaceSettings, m_oDamageSetting);
    // Set after the damage setting, so the zero holds whichever setting was chosen.
    m_RaceSettings.m_fWreckDamageMultiplier = 0.0f;
    m_RaceSettings.m_uiStartFlag = m_uiStartFlag;
    ApplyTrackLaps(m_RaceSettings, m_RaceSettings.Track);
    return code;
}

void OnlineSingleStageContainer::AddPlayer(const OLPlayerData& player, bool driven)
{
    const ParticipantId participant = ParticipantId::ConstructFromGuid(player.m_uiPlayerId);
    const ZUN::CObjectId driver = player.GetDriverId();
    if (m_pResults) m_pResults->AddParticipantResult(player);
    m_RaceEvent.AddDriver(participant, driver);
    // Side by side on a super special stage: the players alternate down the list.
    const int32_t side = DB::IsTrackSuperSpecialStage(m_RaceSettings.Track) ? (player.m_iListIndex & 1) : 0;
    // Living on the stack is enough: the race event applies it while adding the car or ghost and
    // does not keep it.
    OLVehicleCustomInfo info(player, m_pLevelPrefix, side, side);
    const ZUN::CObjectId car = player.m_pCar ? player.m_pCar->m_oId : ZUN::CObjectId();
    if (player.m_bIsLocal) m_pLocalCar = player.m_pCar;
    if (driven) {
        // The car his record names: the local player may have chosen none from the menus'
        // roster (a join straight from the search), and another player's car is his own.
        const uint8_t flags = player.m_bIsLocal ? 1 : 3;
        if (player.m_pCar)
            m_RaceEvent.AddVehicle(participant, driver, *player.m_pCar, flags, &info);
        else
            m_RaceEvent.AddVehicle(participant, driver, flags, &info);
        if (player.m_bIsLocal) {
            const CAbsVehicleResults zeroed;
            // The recording ghost has a participant id of its own, so it never matches the local
            // player's entry. Its results are copied from the zeroed ones, which therefore may be
            // a local.
            m_RaceEvent.AddGhost(ParticipantId(ZUN::CObjectId(BaseStageContainer::kRecordingPhantom)), driver, car,
                                 &zeroed, 129, nullptr);
        }
    } else {
        m_RaceEvent.AddGhost(participant, driver, car, nullptr, RaceEvent::kFlagSimulated, &info);
    }
}

} // namespace GameData
