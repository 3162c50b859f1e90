// The leaf event's race: settings, descriptor and hand-out.
#include "game/gamedata/containers/RaceEventContainer.h"

#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"

namespace GameData {

bool RaceEventContainer::Reset() { return ResetRaceEvent(); }

// Both copies of the chain's head are dropped, so neither points at an earlier chain until
// GetRaceEvent builds the next.
bool RaceEventContainer::ResetRaceEvent()
{
    m_RaceEvent.Clear();
    m_pFirstBehaviour = nullptr;
    m_RaceEvent.m_pFirstBehaviour = nullptr;
    return ResetBase();
}

void RaceEventContainer::RestoreAfterLoad()
{
    // All three states move together, so no transition out of FSM_MAIN stays pending; any other
    // state is kept.
    if (m_eCurrentState == FSM_MAIN) m_ePreviousState = m_eCurrentState = m_eNextState = FSM_IDLE;
}

// Each call builds the chain again, even when `out` is null. The caller gets a pointer to a
// member, valid only while this container lives.
int32_t RaceEventContainer::GetRaceEvent(RaceEvent** out)
{
    m_pFirstBehaviour = BuildBehaviourChain();
    m_RaceEvent.m_pFirstBehaviour = m_pFirstBehaviour;
    if (out) *out = &m_RaceEvent;
    return kRaceReady;
}

CVehicleCfg* RaceEventContainer::AddGhostCar(const ZUN::CObjectId& slotId, const ZUN::CObjectId& driver,
                                             const ZUN::CObjectId& vehicle, const CAbsVehicleResults* results,
                                             VehicleCustomInfo* customInfo)
{
    return m_RaceEvent.AddGhost(ParticipantId(slotId), driver, vehicle, results, 0, customInfo);
}

// Resets NumLaps to 1, so ApplyTrackLaps has to come after it. Damage multipliers and rules are
// not touched here.
void RaceEventContainer::ApplyRaceDefaults(const char* gameMode, ERaceType raceType)
{
    CAbsRaceSettings& s = m_RaceSettings;
    s.GameMode = ZUN::CObjectId(gameMode);
    s.Weather = ZUN::CObjectId("Sunny");
    s.WetCondition = false;
    s.eStartType = CAbsRaceSettings::ETLight;
    s.RaceType = raceType;
    s.NumLaps = 1;
    s.NumRewind = 0;
    s.MaxRaceTime = -1.0f;
    s.Ghost = false;
    s.LapSync = false;
    s.TrajectoryHelp = false;
    s.EnglishUnits = true;
    s.RaceGrid = true;
    s.BoxLoading = false;
    s.m_pChallengeConfig = nullptr;
    ApplyGameConfig(s);
}

void RaceEventContainer::ApplyGameConfig(CAbsRaceSettings& settings)
{
    CXR_GameFileMng* files = CXR_GameFileMng::GetInstance();
    // Without a file manager the settings get a null config.
    settings.m_pGameConfig = files ? files->GetGameConfig() : nullptr;
}

void RaceEventContainer::ApplyDamageSetting(CAbsRaceSettings& settings, const ZUN::CObjectId& setting)
{
    // Factors of 1 remain when there is no database or no entry has the key. The first matching
    // entry wins.
    float multipliers[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (DB::g_database) {
        for (const DB::GameConfig::DamageMultiplier& entry : DB::g_database->m_GameConfig.m_aDamageMultipliers) {
            if (!entry.key.IsEqual(setting)) continue;
            multipliers[0] = entry.performance;
            multipliers[1] = entry.graphical;
            multipliers[2] = entry.impulse;
            multipliers[3] = entry.wreck;
            break;
        }
    }
    settings.DamageMultiplier = multipliers[0];
    settings.GraphicalDamageMultiplier = multipliers[1];
    settings.DamageImpulseMultiplier = multipliers[2];
    settings.m_fWreckDamageMultiplier = multipliers[3];
}

void RaceEventContainer::ApplyTrackLaps(CAbsRaceSettings& settings, const ZUN::CObjectId& track)
{
    // Emptied first so that repeated calls don't pile up respawn rules; rules added by others go
    // too, so add those afterwards. A super special stage with a lap count of 3 ends with one rule
    // and NumLaps 3, an unknown track with no rule and 1.
    settings.m_aRules.Clear();
    const DB::Track* record = DB::FindTrack(track);
    if (record && record->m_bIsSuperSingleStage) {
        settings.m_aRules.PushBack(CAbsRaceSettings::Rule{ZUN::CObjectId(kAutoRespawn), 0});
        settings.NumLaps = record->m_iLapCount;
    } else {
        settings.NumLaps = 1;
    }
}

} // namespace GameData
