// A championship mode's configuration.
#include "game/gamedata/config/modes/BaseChampionshipConfig.h"

#include <algorithm>

#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/config/ModeOverprint.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/genericlib/MetadataMarks.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/savesystem/SaveHeaders.h"

namespace GameData {

namespace {

// The player's standing in a rally's result when it is a rally standing; null otherwise.
const RallyItemResults* RallyStandingOf(const EventHistoryItem* rally, int32_t playerNumber)
{
    // GetRallyHistory gives null for a place not yet played, and its callers pass that straight
    // in.
    if (!rally) return nullptr;
    const ItemResults* item = rally->GetResults().FindResult(ParticipantId(DB::GetPlayerConfigByNumber(playerNumber)));
    // The descriptor is checked before the static cast, because FindResult returns the general
    // result type and other kinds of item can stand behind it.
    return item && item->GetTypeDescriptor()->IsA(kRallyItemResultsType) ? static_cast<const RallyItemResults*>(item)
                                                                          : nullptr;
}

} // namespace

BaseChampionshipConfig::BaseChampionshipConfig()
{
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
        registry->InsertObject(kPublishedName, this);
    // The pool is stocked before anything is taken from it: Acquire below takes the championship
    // container, and the championship reaches the others through the pool it is given.
    for (const ZUN::TypeDescriptor* type : {&kPowerStageContainerType, &kSingleStageContainerType,
                                            &kSuperSingleStageContainerType, &kRallyContainerType,
                                            &kChampionshipContainerType})
        m_Pool.AddContainers(type->GetId(), 1);
    m_pChampionship = static_cast<ChampionshipContainer*>(m_Pool.Acquire(kChampionshipContainerType));
    m_Results.CreateChampItems(kResultItems);
    // The pool's answer may be null. The methods that use the championship test for it, so that a
    // configuration without one answers kNoRace, null, 0 or -1.
    if (m_pChampionship) {
        m_pChampionship->SetResults(&m_Results);
        m_pChampionship->SetPool(&m_Pool);
    }
}

BaseChampionshipConfig::~BaseChampionshipConfig()
{
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) {
        registry->Unregister(kPublishedName);
        // The constructor does not insert this second name, but it is withdrawn here as well so
        // that it does not outlive the configuration.
        registry->Unregister(kPhantomSlotsName);
    }
}

RallyContainer* BaseChampionshipConfig::GetCurrentRally() const
{
    // The cast rests on the type passed to FindInChain, so the two must be changed together.
    return m_pChampionship ? static_cast<RallyContainer*>(m_pChampionship->FindInChain(kRallyContainerType)) : nullptr;
}

bool BaseChampionshipConfig::AllPlayersRetired() const
{
    const RallyContainer* rally = GetCurrentRally();
    return rally && rally->AreAllPlayersRetired();
}

// 0 means both the first stage and no current rally; a caller that must tell them apart asks
// GetCurrentRally.
int32_t BaseChampionshipConfig::GetCurrentStageIndex() const
{
    const RallyContainer* rally = GetCurrentRally();
    return rally ? rally->GetCurrentEvent() : 0;
}

int32_t BaseChampionshipConfig::GetStageCount() const
{
    const RallyContainer* rally = GetCurrentRally();
    return rally ? int32_t(rally->GetStageCount()) : 0;
}

// Gathers the history into a local array of pointers and picks one by place. The array ends with
// the call, the item it pointed to does not. A negative index is turned away because
// GetCurrentRallyIndex can give -1.
EventHistoryItem* BaseChampionshipConfig::GetRallyHistory(int32_t rallyIndex) const
{
    if (!m_pChampionship || rallyIndex < 0) return nullptr;
    ZUN::CGrowableArray<EventHistoryItem*> rallies;
    m_pChampionship->GetHistoryOfType(kChampionshipContainerType, rallies);
    return size_t(rallyIndex) < rallies.Count() ? rallies[size_t(rallyIndex)] : nullptr;
}

int32_t BaseChampionshipConfig::CountPowerStageWins(int32_t playerNumber) const
{
    int32_t wins = 0;
    // The current rally is included: at index 2 the places 0, 1 and 2 are looked at. An index of
    // -1 runs no step and gives 0, and a rally without a standing for the player is passed over.
    for (int32_t i = 0; i <= GetCurrentRallyIndex(); ++i) {
        const RallyItemResults* standing = RallyStandingOf(GetRallyHistory(i), playerNumber);
        if (standing && standing->GetPowerStagePosition() == 1) ++wins;
    }
    return wins;
}

// A player with no standing in that rally gets the same false as one who retired.
bool BaseChampionshipConfig::FinishedRally(int32_t rallyIndex, int32_t playerNumber) const
{
    const RallyItemResults* standing = RallyStandingOf(GetRallyHistory(rallyIndex), playerNumber);
    return standing && !standing->IsRetired();
}

int32_t BaseChampionshipConfig::StartChampionship()
{
    if (!m_pChampionship) return EventContainer::kNoRace;
    // The championship already holds a pointer to m_Results from the constructor, so the drivers
    // must be in place before the first step runs. The choices, calendar and options below must be
    // set before it too.
    AddRosterDriversToResult(&m_PlayerChoice, m_Results);
    m_pChampionship->SetPlayerChoice(&m_PlayerChoice);
    m_pChampionship->SetEventConfig(&m_ChampConfig);
    m_pChampionship->SetOptions(m_pOptions);
    m_pChampionship->SetRaceOptions(m_pRaceOptions);
    return m_pChampionship->StartNextRace(&m_pRaceEvent);
}

int32_t BaseChampionshipConfig::StartNextRace()
{
    if (!m_pChampionship) return EventContainer::kNoRace;
    const int32_t started = m_pChampionship->StartNextRace(&m_pRaceEvent);
    // Any other answer leaves no stage about to start, so the HUD keeps its contents. The call is
    // virtual, so a derived mode fills its own.
    if (started == EventContainer::kRaceReady) UpdateOverprintConfig();
    return started;
}

void BaseChampionshipConfig::Abort()
{
    if (m_pChampionship) m_pChampionship->Abort();
}

void BaseChampionshipConfig::ResetVehicleDamages()
{
    // The records are cleared in place, so their number stays as it was.
    for (VehicleDamages& damages : m_aVehicleDamages) {
        damages.m_fPenaltyTime = 0.0f;
        for (float& level : damages.m_aInitialDamages) level = 0.0f;
        damages.ClearValues();
    }
}

void BaseChampionshipConfig::UpdateOverprintConfig()
{
    // Set first, so that FillStageOverprint is handed a HUD record that already carries the
    // current stage.
    m_OverprintConfig.m_uiCurrentStage = GetCurrentStageIndex();
    FillStageOverprint(m_OverprintConfig, m_PlayerChoice);
    FillGaugeOverprint(m_OverprintConfig, m_PlayerChoice, GetCurrentPlayerIndex());
}

void BaseChampionshipConfig::CollectDataContents(ZUN::CGrowableArray<ZUN::CObjectId>& out) const
{
    m_PlayerChoice.CollectDataContents(out);
    // Stages are looked up one by one, and a stage without a track in the database adds no
    // package.
    for (const ChampionshipContainer::RallyItem& rally : m_ChampConfig.Rallies)
        for (const ZUN::CObjectId& stage : rally.Stages)
            if (DB::FindTrack(stage)) PlayerChoice::AddDataContent(out, DB::GetTrackPackage(stage));
}

// This changes only the configuration and its HUD. The championship gets the pointer in
// StartChampionship or OnPostLoad, so the options must be set before either runs.
void BaseChampionshipConfig::SetOptions(Options* options)
{
    m_pOptions = options;
    m_OverprintConfig.SetOptions(options, options ? &options->m_VideoOptions : nullptr);
}

void BaseChampionshipConfig::OnPostLoad()
{
    // The option pointers are not among the reflected members, so a load does not bring them back
    // and they are passed down again from here.
    if (m_pChampionship) m_pChampionship->RebindAfterLoad(m_pRaceOptions, m_pOptions);
    // Covers every slot, whether or not a player uses it.
    for (int32_t i = 0; i < PlayerChoice::kPlayerSlots; ++i) m_PlayerChoice.GetPreset(i)->UpdateTexts();
}

// Collects what both kinds of header share, then fills whichever kind it was given; a header of
// neither kind is left untouched.
void BaseChampionshipConfig::FillSaveHeader(SaveGame::BaseSaveHeader& header) const
{
    const ZUN::CObjectId& driver = m_PlayerChoice.m_aoPilotKey[0];
    // Without a championship the index is -1; raising it to 0 keeps a negative place out of the
    // header and out of GetRally.
    const int32_t rallyIndex = std::max(GetCurrentRallyIndex(), 0);
    // Without a championship the rally the player chose stands in for the current one.
    const ZUN::CObjectId rally = m_pChampionship ? m_pChampionship->GetRally(rallyIndex) : m_PlayerChoice.m_oRallyKey;
    const RallyContainer* current = GetCurrentRally();
    const ZUN::CObjectId track = current ? current->GetStage(current->GetCurrentEvent()) : ZUN::CObjectId();
    const int32_t stage = SaveHeaderStageWord(rally, track, GetCurrentStageIndex());
    if (auto* single = dynamic_cast<SaveGame::SingleChampSaveHeader*>(&header)) {
        const DB::Vehicle* car = DB::GetRosterEntryVehicle(m_PlayerChoice.m_oCurrentRosterKey, driver);
        single->m_PilotHash = driver;
        single->m_CarHash = car ? car->GetId() : ZUN::CObjectId();
        single->m_RallyHash = rally;
        single->m_iCurrentRallyIndex = rallyIndex;
        single->m_iNumStages = GetStageCount();
        single->m_iNumRallies = GetRallyCount();
        single->m_iCurrentSStageIndex = stage;
        // Turns a place counted from 0 into one counted from 1: the player at index 2 is written
        // as 3.
        single->m_iChampPosition = m_Results.FindResultIndex(ParticipantId(DB::GetPlayerConfigByNumber(0))) + 1;
    } else if (auto* party = dynamic_cast<SaveGame::PartyChampSaveHeader*>(&header)) {
        party->m_RallyHash = rally;
        party->m_FirstPlayer = driver;
        // The field is one byte, so the count is limited before the cast; 300 would become 255
        // instead of wrapping to 44.
        party->m_ucNumPlayers = uint8_t(std::clamp(m_PlayerChoice.GetNumPlayers(), 0, 255));
        party->m_iNumRallies = GetRallyCount();
        party->m_iCurrentSStageIndex = stage;
        party->m_iCurrentRallyIndex = rallyIndex;
        party->m_iNumStages = GetStageCount();
    }
}

ZUN_METADATA_DEFINE(BaseChampionshipConfig, "GameData::BaseChampionshipConfig")
{
    using R = BaseChampionshipConfig;
    c.NoInstancer();
    c.StructIdProperty("ClassID");
    // GetStructId is virtual, so the value read under this name is that of the most-derived class.
    c.Getter("ClassID", &R::GetStructId);
    c.Member("VehicleDamages", &R::m_aVehicleDamages);
    c.Member("PlayerChoice", &R::m_PlayerChoice);
    c.Member("ChampConfig", &R::m_ChampConfig);
    c.Member("Pool", &R::m_Pool);
    // The container belongs to the pool, which is registered just above, so this member is marked
    // as a reference to it and not as an object of its own.
    c.Member("Championship", &R::m_pChampionship).Mark(ZUN::Metadata::kMarkReference);
    c.Member("Results", &R::m_Results);
    c.Member("SavePhantomOption", &R::m_eSavePhantomOption);
    // Makes OnPostLoad callable by name through the metadata.
    c.Action("OnPostLoad", &R::OnPostLoad);
}

} // namespace GameData
