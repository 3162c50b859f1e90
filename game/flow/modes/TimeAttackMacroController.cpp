#include "game/flow/modes/TimeAttackMacroController.h"

#include <cmath>

#include "game/flow/modes/ConfigBlocks.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/flow/modes/SavingGameModeMacroController.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/StageRecords.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/db/progression/UnlockableMng.h"

TimeAttackMacroController::TimeAttackMacroController(void* package)
    : GameModeMacroController(package),
      m_pConfig(std::make_unique<GameData::TimeAttackConfig>()),
      m_pPhantomSaveHelper(std::make_unique<SaveGame::PhantomSaveHelper>())
{
    // The player's display options (the race's overlays) and race options (the rewinds a
    // race allows, the opponents' level) from the main menu's package, as the single stage
    // takes them: without them every run was raced with none.
    TakePlayerOptions(*m_pConfig, package);
    m_playerChoices.SetCurrentRecord(&m_pConfig->GetPlayerChoice());
    RegisterModule(&m_playerChoices);
    CreateInRaceResults();
    // The stage's ghost is saved and loaded in the one-slot form the rallies use (the files
    // of a stage are shared); it is raced from the configuration's first slot.
    m_pPhantomSaveHelper->SetGhostSlot(0, &m_savedGhost);
    // The downloaded ghost of the stage (the time records' download saves it as the stage's
    // online ghost) is read into a slot of its own and raced from the configuration's second.
    m_pPhantomSaveHelper->SetGhostSlot(1, &m_savedOnlineGhost);
    m_phantomProvider.SetHelper(m_pPhantomSaveHelper.get());
    m_pSaveSystem = GetModule<ISaveSystemModule>();
    if (m_pSaveSystem) m_pSaveSystem->RegisterProvider(SavingGameModeMacroController::kPhantomHelperId, &m_phantomProvider);
    m_pStageGhost = std::make_unique<StageGhost>(m_pConfig->GetPhantomBuffers());
    // The car's results are cleared by the time the race is left.
    m_pStageGhost->GetModule().SetRecordedResultsFlag(true);
    RegisterModule(&m_pStageGhost->GetModule());
    RegisterModule(&m_pStageGhost->GetRaceBehaviours());
}

TimeAttackMacroController::~TimeAttackMacroController()
{
    // Another mode may own the id by now; only this mode's helper is withdrawn.
    if (m_pSaveSystem) m_pSaveSystem->UnregisterProvider(SavingGameModeMacroController::kPhantomHelperId, &m_phantomProvider);
}

bool TimeAttackMacroController::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    o_label = event;
    const std::string_view text = event.view();
    GameData::PlayerChoice& choice = m_pConfig->GetPlayerChoice();
    if (text == "RALLY_SELECTED") {
        m_pPhantomSaveHelper->SetStageId(choice.m_oRallyKey);
        FireLabel("SAVE_GoToPhantomLoadHeaders");
        return false;
    }
    if (text == "STAGE_SELECTED") {
        // The ghosts are loaded and saved under the chosen stage; both slots start empty.
        m_pPhantomSaveHelper->SetStageId(choice.m_oTrackKey);
        m_pConfig->GetPhantomBuffers() = GameData::PhantomDataSlots(GameData::TimeAttackConfig::kPhantomSlots);
        m_pConfig->GetPhantomBuffers().SetMaxTime(GameData::TimeAttackConfig::kPhantomSeconds);
        m_savedGhost = GameData::PhantomDataSlots(1);
        m_savedOnlineGhost = GameData::PhantomDataSlots(2, GameData::PhantomDataSlots::kStandardBufferSize);
        FireLabel("SAVE_GoToPhantomLoad");
        return false;
    }
    if (text == "GHOST_LOADED") {
        // The stage's saved ghost (when one was read) is raced from the first slot, unless
        // the ghost page then says otherwise.
        const GameData::PhantomDataSlots::Slot* saved = m_savedGhost.GetSlot(0);
        if (saved && saved->header.m_bUsed && saved->header.TrackHash.IsEqual(choice.m_oTrackKey))
            m_pConfig->GetPhantomBuffers().Store(0, *saved, true);
        const GameData::PhantomDataSlots::Slot* online = m_savedOnlineGhost.GetSlot(kOnlineGhostSlot);
        if (online && online->header.m_bUsed && online->header.TrackHash.IsEqual(choice.m_oTrackKey))
            m_pConfig->GetPhantomBuffers().Store(1, *online, true);
        m_pStageGhost->Show(choice.m_oTrackKey);
        FireLabel("GoToGhostSel");
        return false;
    }
    return GameModeMacroController::OnEvent(event, o_label);
}

void TimeAttackMacroController::OnExitToRace(FSMLabel& o_label)
{
    m_startError.clear();
    GameData::PlayerChoice& choice = m_pConfig->GetPlayerChoice();
    // The ghost slots and the one raced against are as the ghost page left them.
    m_pConfig->StartTimeAttack(&m_startError);
    SetInRaceResultsEvent(&m_pConfig->GetContainer());
    HandOverRace(m_pConfig->GetRaceEvent());
    o_label = std::string_view("EXIT_TO_RACE_TATTACK");
    if (const DB::Roster* roster = DB::FindRoster(choice.m_oCurrentRosterKey))
        SetupToRaceBackground(*roster, DB::GetPlayerConfigByNumber(0), choice.m_oTrackKey);
}

void TimeAttackMacroController::OnRaceExit(const FSMLabel& /*returnLabel*/)
{
    SetupFromRaceBackground();
    const int32_t advanced = m_pConfig->AdvanceEvent();
    SetInRaceResultsEvent(&m_pConfig->GetContainer());
    if (advanced != GameData::EventContainer::kRaceEndProcessed) return;
    if (GetLabelSink()) {
        GameData::PhantomDataSlots& ghosts = m_pConfig->GetPhantomBuffers();
        const bool newGhost = ghosts.IsChanged();
        ghosts.ClearChanged();
        // The run that beat the stage's ghost is the one saved.
        if (newGhost)
            if (const GameData::PhantomDataSlots::Slot* run = ghosts.GetSlot(0)) m_savedGhost.Store(0, *run, true);
        m_pStageGhost->Reset();
        SetReturnLabel(newGhost ? "Save_Phantom" : "Save_GameProg");
    }
    m_reported.emplace_back("TIME_ATTACK_END");
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent("TIME_ATTACK_END", true);
}

void TimeAttackMacroController::OnRaceStart()
{
    const GameData::RaceEvent* event = m_pConfig->GetRaceEvent();
    if (!event || event->vehicles.Empty() || !event->vehicles[0].Config) return;
    const DB::TrackRecord* records = DB::FindTrackRecord(m_pConfig->GetPlayerChoice().m_oTrackKey);
    if (!records) return;
    // The stage's record is its best time; a time that is not a positive number is none.
    float best = 0.0f;
    for (const DB::TrackRecordEntry* entry : records->m_aItems)
        if (entry && std::isfinite(entry->m_fRecord) && entry->m_fRecord > 0.0f && (best == 0.0f || entry->m_fRecord < best)) best = entry->m_fRecord;
    if (best > 0.0f) event->vehicles[0].Config->m_fTargetTime = best;
}
