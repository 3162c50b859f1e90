// A rally mode's configuration.
#include "game/gamedata/config/modes/BaseRallyConfig.h"

#include <algorithm>

#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/config/ModeOverprint.h"
#include "game/gamedata/containers/ChampionshipContainer.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "game/gamedata/results/ItemResults.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/genericlib/MetadataMarks.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/savesystem/SaveHeaders.h"

namespace GameData {

// Builds the rally once and then drives it from stage to stage. The constructor fills the pool,
// draws the rally container from it and hands that container the standings and the pool.
// StartEvent passes on the stored options, choices and stage plan and starts the first race;
// StartNextRace starts each later one. SetOptions and SetRaceOptions must therefore be called
// before StartEvent. Places, stage wins and save headers are read back from the same rally and
// standings.
BaseRallyConfig::BaseRallyConfig()
{
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
        registry->InsertObject(kPublishedName, this);
    // The pool must hold its containers before the Acquire below, which draws the rally from it.
    for (const ZUN::TypeDescriptor* type : {&kPowerStageContainerType, &kSingleStageContainerType,
                                            &kSuperSingleStageContainerType, &kRallyContainerType})
        m_Pool.AddContainers(type->GetId(), 1);
    m_pRally = static_cast<RallyContainer*>(m_Pool.Acquire(kRallyContainerType));
    m_Results.CreateRallyItems(kResultItems);
    if (m_pRally) {
        m_pRally->SetResults(&m_Results);
        m_pRally->SetPool(&m_Pool);
    }
}

BaseRallyConfig::~BaseRallyConfig()
{
    // The registry was given a raw pointer to this object, so the name has to go before the object
    // does.
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) registry->Unregister(kPublishedName);
}

void BaseRallyConfig::UpdateOverprintConfig()
{
    m_OverprintConfig.m_uiCurrentStage = GetCurrentStageIndex();
    FillStageOverprint(m_OverprintConfig, m_PlayerChoice);
    FillGaugeOverprint(m_OverprintConfig, m_PlayerChoice, GetCurrentPlayerIndex());
}

int32_t BaseRallyConfig::GetPlayerPosition(int32_t playerNumber) const
{
    // Standings are searched by participant, not by player slot, so the number is first turned
    // into an id through the database's player configuration.
    return m_Results.FindResultIndex(ParticipantId(DB::GetPlayerConfigByNumber(playerNumber)));
}

int32_t BaseRallyConfig::CountStageWins(int32_t playerNumber) const
{
    if (!m_pRally) return 0;
    const ParticipantId player(DB::GetPlayerConfigByNumber(playerNumber));
    ZUN::CGrowableArray<EventHistoryItem*> stages;
    m_pRally->GetHistoryItems(stages);
    int32_t wins = 0;
    // Part way through a rally the history can be shorter than the plan: with 3 entries and 8
    // stages, 3 are examined.
    const size_t played = std::min(stages.Count(), size_t(GetStageCount()));
    for (size_t i = 0; i < played; ++i) {
        const EventResult& stage = stages[i]->GetResults();
        // Entry 0 counts as the stage winner. The count test keeps an empty result from being
        // asked for it.
        if (stage.GetCount() > 0 && stage.GetResult(0u)->GetParticipant().IsEqual(player)) ++wins;
    }
    return wins;
}

int32_t BaseRallyConfig::StartEvent()
{
    if (!m_pRally) return EventContainer::kNoRace;
    // The roster joins the standings here only; StartNextRace does not add it again.
    AddRosterDriversToResult(&m_PlayerChoice, m_Results);
    m_pRally->SetOptions(m_pOptions);
    m_pRally->SetRaceOptions(m_pRaceOptions);
    m_pRally->SetPlayerChoice(&m_PlayerChoice);
    m_pRally->SetEventConfig(&m_RallyConfig);
    // The rally writes the race through the pointer to m_pRaceEvent. Unlike StartNextRace, this
    // does not refresh the HUD.
    return m_pRally->StartNextRace(&m_pRaceEvent);
}

int32_t BaseRallyConfig::StartNextRace()
{
    if (!m_pRally) return EventContainer::kNoRace;
    const int32_t started = m_pRally->StartNextRace(&m_pRaceEvent);
    // Must follow the start, because the stage index and current player shown on the HUD are read
    // from the rally's chain.
    UpdateOverprintConfig();
    return started;
}

void BaseRallyConfig::CollectDataContents(ZUN::CGrowableArray<ZUN::CObjectId>& out) const
{
    m_PlayerChoice.CollectDataContents(out);
    // A stage id the database does not know is skipped and adds no package.
    for (const ZUN::CObjectId& stage : m_RallyConfig.Stages)
        if (DB::FindTrack(stage)) PlayerChoice::AddDataContent(out, DB::GetTrackPackage(stage));
}

void BaseRallyConfig::SetOptions(Options* options)
{
    m_pOptions = options;
    // The video options live inside Options, so their address is taken only when there is an
    // object; null clears both pointers.
    m_OverprintConfig.SetOptions(options, options ? &options->m_VideoOptions : nullptr);
}

void BaseRallyConfig::OnPostLoad()
{
    // The option pointers are not saved, so the ones this object holds are passed to the loaded
    // rally again. They must already be set when this runs.
    if (m_pRally) m_pRally->RebindAfterLoad(m_pRaceOptions, m_pOptions);
    for (int32_t i = 0; i < PlayerChoice::kPlayerSlots; ++i) m_PlayerChoice.GetPreset(i)->UpdateTexts();
}

ZUN::CObjectId BaseRallyConfig::GetCurrentStageTrack() const
{
    const int32_t stage = GetCurrentStageIndex();
    // The planned count and the id array are checked separately since they can differ: with a
    // count of 6 and 4 ids, stage 4 passes the first test and is stopped by the second. Ruling out
    // negatives first keeps the cast to size_t valid.
    if (!m_pRally || stage < 0 || stage >= m_RallyConfig.StageCount || size_t(stage) >= m_RallyConfig.Stages.Count())
        return ZUN::CObjectId();
    return m_RallyConfig.Stages[size_t(stage)];
}

void BaseRallyConfig::FillSaveHeader(SaveGame::BaseSaveHeader& header) const
{
    const ZUN::CObjectId& driver = m_PlayerChoice.m_aoPilotKey[0];
    const int32_t stage =
        SaveHeaderStageWord(m_PlayerChoice.m_oRallyKey, GetCurrentStageTrack(), GetCurrentStageIndex());
    // The header's dynamic type decides which fields are filled; a header of neither type is left
    // untouched.
    if (auto* single = dynamic_cast<SaveGame::SingleRallySaveHeader*>(&header)) {
        const DB::Vehicle* car = DB::GetRosterEntryVehicle(m_PlayerChoice.m_oCurrentRosterKey, driver);
        single->m_PilotHash = driver;
        single->m_CarHash = car ? car->GetId() : ZUN::CObjectId();
        single->m_RallyHash = m_PlayerChoice.m_oRallyKey;
        single->m_iCurrentEventIndex = stage;
        single->m_iNumEvents = GetStageCount();
        // Adding 1 turns the index into a place from 1, and turns the -1 of a player not in the
        // standings into 0.
        single->m_iRallyPosition = GetPlayerPosition(0) + 1;
    } else if (auto* party = dynamic_cast<SaveGame::PartyRallySaveHeader*>(&header)) {
        party->m_RallyHash = m_PlayerChoice.m_oRallyKey;
        party->m_PlayerHash = driver;
        // Clamped before narrowing, as 256 would otherwise wrap to 0 in a byte; it is stored as
        // 255.
        party->m_ucNumPlayers = uint8_t(std::clamp(m_PlayerChoice.GetNumPlayers(), 0, 255));
        party->m_iCurrentSStageIndex = stage;
        party->m_iNumEvents = GetStageCount();
    }
}

ZUN_METADATA_DEFINE(BaseRallyConfig, "GameData::BaseRallyConfig")
{
    using R = BaseRallyConfig;
    c.NoInstancer();
    c.StructIdProperty("ClassID");
    // The getter is virtual, so the id reported is that of the most-derived class, such as 2 for
    // RallyPartyConfig.
    c.Getter("ClassID", &R::GetStructId);
    c.Member("PlayerChoice", &R::m_PlayerChoice);
    c.Member("VehicleDamages", &R::m_aVehicleDamages);
    c.Member("Pool", &R::m_Pool);
    // Marked as a reference because the container comes from m_Pool, which is registered as a
    // member of its own.
    c.Member("Rally", &R::m_pRally).Mark(ZUN::Metadata::kMarkReference);
    c.Member("Results", &R::m_Results);
    // Left out of saves; UpdateOverprintConfig fills it again from the rally and the choices.
    c.Member("OverprintConfig", &R::m_OverprintConfig).NotSaved();
    c.Member("RallyConfig", &R::m_RallyConfig);
    c.Member("Options", &R::m_pOptions).NotSaved();
    c.Member("RaceOptions", &R::m_pRaceOptions).NotSaved();
    c.Member("SavePhantomOption", &R::m_eSavePhantomOption);
    c.Action("OnPostLoad", &R::OnPostLoad);
}

} // namespace GameData
