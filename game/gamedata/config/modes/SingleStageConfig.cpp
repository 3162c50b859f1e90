// The single stage mode's configuration.
#include "game/gamedata/config/modes/SingleStageConfig.h"

#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/config/ModeOverprint.h"
#include "game/gamedata/containers/CounterSeed.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "libs/db/IdealSettings.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace GameData {

// Plays one chosen stage, with the players taking turns on it. PrepareStage picks an ordinary or
// super special container and its matching result from the track, then hands over the choices and
// options, which must be set beforehand. Each turn then goes through StartNextRace and EndRace.
// Until PrepareStage has run there is no root container, and starting a race answers kNoRace.
SingleStageConfig::SingleStageConfig()
{
    m_aVehicleDamages.Resize(kPlayers);
    m_Phantoms.SetMaxTime(kPhantomSeconds);
    m_SingleStageResults.CreateSingleStageItems(kResultItems);
    m_SuperStageResults.CreateSuperSingleStageItems(kResultItems);
    m_Pool.AddContainers(kSingleStageContainerType.GetId(), 1);
    m_Pool.AddContainers(kSuperSingleStageContainerType.GetId(), 1);
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
        registry->InsertObject(kPublishedName, this);
}

SingleStageConfig::~SingleStageConfig()
{
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) {
        registry->Unregister(kPhantomSlotsName);
        registry->Unregister(kPublishedName);
    }
}

VehicleDamages* SingleStageConfig::GetCurrentVehicleDamages()
{
    const int32_t player = GetCurrentPlayerIndex();
    // Before a stage is prepared the index is 0, so this gives the first player's record rather
    // than null.
    return player >= 0 && player < kPlayers ? &m_aVehicleDamages[size_t(player)] : nullptr;
}

void SingleStageConfig::SetOptions(Options* options)
{
    m_pOptions = options;
    m_OverprintConfig.SetOptions(options, options ? &options->m_VideoOptions : nullptr);
}

int32_t SingleStageConfig::PrepareStage()
{
    // A stage chosen again gives the previous container back first.
    if (m_pRoot) m_Pool.Release(m_pRoot);
    const DB::Track* track = DB::FindTrack(m_PlayerChoice.m_oTrackKey);
    // A track the database does not know is treated as an ordinary stage.
    const bool super = track && DB::IsTrackSuperSpecialStage(track->GetId());
    m_pRoot = static_cast<BaseStageContainer*>(
        m_Pool.Acquire(super ? kSuperSingleStageContainerType : kSingleStageContainerType));
    m_pResults = super ? &m_SuperStageResults : &m_SingleStageResults;
    if (m_pRoot) {
        m_pRoot->SetResults(m_pResults);
        // Drawn before the choices are handed to the container, and only for a super special
        // stage.
        if (super) DrawDistinctOpponents(m_PlayerChoice, m_PlayerChoice.GetNumPlayers());
        m_pRoot->SetPlayerChoice(&m_PlayerChoice);
        m_pRoot->SetOptions(m_pOptions);
        m_pRoot->SetRaceOptions(m_pRaceOptions);
        // Going through uint32_t keeps the low 32 bits of the counter; the seed may come out
        // negative.
        m_pRoot->SetRandomSeed(int32_t(uint32_t(CounterMicroseconds())));
    }
    // Every slot gets the track's set-up, including slots without a player, and loses the preset
    // it had. A track without ideal settings leaves the presets alone.
    if (const DB::IIdealSettings* setup = track ? DB::FindIdealSettings(track->m_oIdealPreset) : nullptr) {
        const DynamicPreset preset(*setup);
        for (int32_t i = 0; i < PlayerChoice::kPlayerSlots; ++i) m_PlayerChoice.SetPreset(preset, i);
    }
    FillStageOverprint(m_OverprintConfig, m_PlayerChoice);
    // Comes after FillStageOverprint so the hot-seat mode is not overwritten; a lone player keeps
    // the mode already there.
    if (m_PlayerChoice.GetNumPlayers() > 1) m_OverprintConfig.m_eHudMode = OverprintConfig::kHotSeat;
    return m_PlayerChoice.GetNumPlayers();
}

int32_t SingleStageConfig::StartNextRace()
{
    if (!m_pRoot) return EventContainer::kNoRace;
    const int32_t started = m_pRoot->StartNextRace(&m_pRaceEvent);
    // The gauge belongs to the player whose turn has just begun, so it is filled after the
    // container has started the race.
    FillGaugeOverprint(m_OverprintConfig, m_PlayerChoice, GetCurrentPlayerIndex());
    return started;
}

void SingleStageConfig::Abort()
{
    if (m_pRoot) m_pRoot->Abort();
}

ZUN_METADATA_DEFINE(SingleStageConfig, "GameData::SingleStageConfig")
{
    // The choices are visible to metadata but not written to saves.
    c.Member("PlayerChoice", &SingleStageConfig::m_PlayerChoice).NotSaved();
}

} // namespace GameData
