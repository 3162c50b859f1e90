/*
 * Runs a stage that the players drive in turns, with the configuration keeping whose turn it is.
 * OnExitToRace starts a turn and hands its race over; OnRaceExit closes it and picks the label to
 * return with. GoToNextPlayer is returned turn after turn, until the configuration reports the end
 * or a forced exit aborts the stage.
 */
#include "game/flow/modes/SuperSingleStageMacroController.h"

#include "fsm/FSMParameterList.h"
#include "game/flow/modes/ConfigBlocks.h"
#include "game/gamedata/config/RaceOptions.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/progression/UnlockableMng.h"

SuperSingleStageMacroController::SuperSingleStageMacroController(void* package) : GameModeMacroController(package)
{
    // The player's display and race options from the main menu's package: the opponents'
    // level sets the pace of the head-to-head opponent (without them every level raced as
    // the easiest).
    TakePlayerOptions(m_Config, package);
    m_playerChoices.SetCurrentRecord(&m_Config.GetPlayerChoice());
    RegisterModule(&m_playerChoices);
    CreateInRaceResults();
}

void SuperSingleStageMacroController::ReportEvent(const char* event)
{
    // Listed before the achievements are looked up, so the event is kept even when there are none
    // to notify.
    m_reported.emplace_back(event);
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent(event, true);
}

void SuperSingleStageMacroController::OnStartGame()
{
    m_Config.StartGame();
    FireLabel("GoToRace");
}

void SuperSingleStageMacroController::OnExitToRace(FSMLabel& o_label)
{
    // Must come first: the container, player index and race event read below belong to the race
    // started here.
    m_Config.StartNextRace();
    SetInRaceResultsEvent(&m_Config.GetContainer());
    // The pages of the race ask the choices whose turn it is.
    m_playerChoices.SetCurrentSlot(m_Config.GetCurrentPlayerIndex());
    HandOverRace(m_Config.GetRaceEvent());
    if (IFSMParameterHandler* params = GetFsmParams()) {
        params->SetParameter("IsLastPlayer", m_Config.IsLastPlayer());
        params->SetParameter("AreAllOthersRetired", false);
    }
    o_label = std::string_view("EXIT_TO_SUPER_STAGE");
    const GameData::PlayerChoice& choice = m_Config.GetPlayerChoice();
    // Without a roster only the background is skipped; the exit label is already set.
    if (const DB::Roster* roster = DB::FindRoster(choice.m_oCurrentRosterKey))
        SetupToRaceBackground(*roster, DB::GetPlayerConfigByNumber(m_Config.GetCurrentPlayerIndex()),
                              choice.m_oTrackKey);
}

void SuperSingleStageMacroController::OnRaceExit(const FSMLabel& returnLabel)
{
    // A forced exit returns before EndRace, so END_STAGE is not reported.
    if (returnLabel.view() == "FromRace_Forced") {
        m_Config.Abort();
        SetupFromRaceBackground();
        SetReturnLabel("Exit_Race");
        return;
    }
    m_Config.EndRace();
    SetInRaceResultsEvent(&m_Config.GetContainer());
    // Asked only after EndRace has counted this turn: with two players, the first exit goes on to
    // GoToNextPlayer and the second reports END_STAGE.
    if (m_Config.IsEnded()) {
        SetupFromRaceBackground();
        ReportEvent("END_STAGE");
        SetReturnLabel("Exit_Race");
        return;
    }
    const GameData::PlayerChoice& choice = m_Config.GetPlayerChoice();
    if (const DB::Roster* roster = DB::FindRoster(choice.m_oCurrentRosterKey))
        SetupFromRaceBackgroundForPlayer(*roster, DB::GetPlayerConfigByNumber(m_Config.GetCurrentPlayerIndex()),
                                         choice.m_oTrackKey, true);
    SetReturnLabel("GoToNextPlayer");
}
