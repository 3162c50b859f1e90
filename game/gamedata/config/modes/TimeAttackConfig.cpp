// The time attack mode's configuration.
#include "game/gamedata/config/modes/TimeAttackConfig.h"

#include <string>

#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/config/ModeOverprint.h"
#include "game/gamedata/containers/CounterSeed.h"
#include "game/gamedata/containers/PhantomNameHelper.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/db/IdealSettings.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/gamelib/VehicleCfg.h"

namespace GameData {

// Runs one player's attempt at a stage, with up to two loaded ghosts beside him. StartTimeAttack
// looks up its three database records before it touches anything, then resets the container, lends
// it the result, choices and options, fills the HUD, adds the cars and asks for the race. The
// options are passed on at that moment, so they have to be set before it.
TimeAttackConfig::TimeAttackConfig()
{
    m_Results.CreateTimeAttackItems(kResultItems);
    m_Phantoms.SetMaxTime(kPhantomSeconds);
}

TimeAttackConfig::~TimeAttackConfig()
{
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) registry->Unregister(kPhantomSlotsName);
}

void TimeAttackConfig::SetOptions(Options* options)
{
    m_pOptions = options;
    m_OverprintConfig.SetOptions(options, options ? &options->m_VideoOptions : nullptr);
}

int32_t TimeAttackConfig::StartTimeAttack(ZUN::TString* error)
{
    const DB::Track* track = DB::FindTrack(m_PlayerChoice.m_oTrackKey);
    const DB::Rally* rally = DB::FindRally(m_PlayerChoice.m_oRallyKey);
    const DB::IIdealSettings* setup = track ? DB::FindIdealSettings(track->m_oIdealPreset) : nullptr;
    // Refusing here, ahead of the reset, leaves the container, the HUD and the race descriptor as
    // they were. A missing track also leaves the set-up null, so the track is tested first and
    // named as the reason.
    if (!track || !rally || !setup) {
        if (error)
            *error = std::string("time attack: ") +
                     (!track ? "the chosen track" : !rally ? "the chosen rally" : "the track's set-up") +
                     " is not in the database";
        return EventContainer::kNoRace;
    }
    m_Container.Reset();
    m_Container.SetResults(&m_Results);
    m_Container.SetPlayerChoice(&m_PlayerChoice);
    m_Container.SetOptions(m_pOptions);
    m_Container.SetRaceOptions(m_pRaceOptions);
    m_Container.SetRandomSeed(int32_t(uint32_t(CounterMicroseconds())));
    m_PlayerChoice.SetPreset(DynamicPreset(*setup), 0);

    OverprintConfig& o = m_OverprintConfig;
    FillStageOverprint(o, m_PlayerChoice);
    FillGaugeOverprint(o, m_PlayerChoice, 0);
    o.m_eHudMode = kHudMode;

    m_Container.AddPlayerVehicle(m_PlayerChoice.m_aoPilotKey[0]);
    for (int32_t slot = 0; slot < kPhantomSlots; ++slot) {
        const PhantomDataSlots::Slot* ghost = m_Phantoms.GetSlot(slot);
        if (!ghost || !ghost->header.m_bUsed) continue;
        TextLib::TextEntry onlineName;
        onlineName.SetFromName("ONLINE_GHOST", 0);
        // Slot 0 races under the pilot name stored in its header, slot 1 under the ONLINE_GHOST
        // text whatever its header says.
        PhantomNameHelper name = slot == 0 ? PhantomNameHelper(std::u16string(ghost->header.PilotName))
                                           : PhantomNameHelper(onlineName);
        m_Container.AddGhostCar(GhostSlotIds::kLoadedPhantom[slot], ghost->header.DriverHash, ghost->header.VehicleHash,
                                &ghost->header.VehicleResults, &name);
    }
    m_pRaceEvent = nullptr;
    return m_Container.StartNextRace(&m_pRaceEvent);
}

// Writes into the car held by the race descriptor, so it has effect once StartTimeAttack has put
// the player's car there. An unknown track, an ordinary stage or a descriptor without a human
// vehicle changes nothing.
void TimeAttackConfig::ApplySuperSpecialSide()
{
    const DB::Track* track = DB::FindTrack(m_PlayerChoice.m_oTrackKey);
    if (!track || !DB::IsTrackSuperSpecialStage(track->GetId())) return;
    if (CVehicleCfg* car = m_Container.GetRaceDescriptor().GetHumanVehicle(0)) {
        car->m_iSide = m_PlayerChoice.GetSuperSpecialSide();
        car->m_iDisplaySide = m_PlayerChoice.GetSuperSpecialSide();
    }
}

ZUN_METADATA_DEFINE(TimeAttackConfig, "GameData::TimeAttackConfig")
{
    c.Member("PlayerChoice", &TimeAttackConfig::m_PlayerChoice).NotSaved();
}

} // namespace GameData
