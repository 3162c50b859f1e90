#include "game/flow/modes/AcademyMacroController.h"

#include "game/flow/modes/ConfigBlocks.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/results/ParticipantId.h"
#include "libs/db/ChallengeRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"

AcademyMacroController::AcademyMacroController(void* package)
    : GameModeMacroController(package), m_pConfig(std::make_unique<GameData::AcademyConfig>())
{
    // Of the main menu's package the academy takes the player's options only: the challenge
    // names its own driver, car and stage.
    TakePlayerOptions(*m_pConfig, package);
    m_challenge.BindConfiguration(m_pConfig.get());
    RegisterModule(&m_sequence);
    RegisterModule(&m_challenge);
    m_playerChoices.SetCurrentRecord(&m_pConfig->GetPlayerChoice());
    RegisterModule(&m_playerChoices);
    CreateInRaceResults();
}

AcademyMacroController::~AcademyMacroController() = default;

void AcademyMacroController::OnStartGame()
{
    // Without it the academy's flow stopped at the challenge's pick: no race was ever run.
    if (GetLabelSink()) {
        FireLabel("GoToRace");
        return;
    }
    FSMLabel ignored;
    OnExitToRace(ignored);
}

void AcademyMacroController::OnExitToRace(FSMLabel& o_label)
{
    GameData::PlayerChoice& choice = m_pConfig->GetPlayerChoice();
    m_challenge.SetChallenge(choice.m_oChallengeKey);
    // A challenge driven again starts from an empty result and a reset container.
    m_pConfig->ResetChallenge();
    m_pConfig->StartChallenge();
    SetInRaceResultsEvent(&m_pConfig->GetContainer());
    HandOverRace(m_pConfig->GetRaceEvent());
    // Every challenge is a new event: the car starts it sound, with the whole service time.
    VehicleDamageModule& damage = GetVehicleDamageModule();
    damage.BindRecord(&m_pConfig->GetVehicleDamages());
    damage.ClearAll();
    o_label = std::string_view("EXIT_TO_RACE_CHALL");
    const DB::Challenge* challenge = DB::FindChallenge(choice.m_oChallengeKey);
    if (const DB::Roster* roster = DB::FindRoster(choice.m_oCurrentRosterKey))
        SetupToRaceBackground(*roster, DB::GetPlayerConfigByNumber(0),
                              challenge ? challenge->m_oTrack : ZUN::CObjectId());
}

void AcademyMacroController::RecordChallenge()
{
    const ParticipantId player(DB::GetPlayerConfigByNumber(0));
    const GameData::RaceResult& results = m_pConfig->GetResults();
    const bool beaten = m_challenge.CheckResult(results, player);
    float time = 0.0f;
    const bool newBest = m_challenge.CheckBest(results, player, time);
    m_challenge.Record(beaten, newBest, time);
    m_pConfig->EndChallenge(beaten, time);
    SetReturnLabel("Exit_Race");
}

void AcademyMacroController::OnRaceExit(const FSMLabel& returnLabel)
{
    SetupFromRaceBackground();
    if (returnLabel.view() == "FromRace_Forced") {
        RecordChallenge();
        return;
    }
    // An unfinished challenge leaves the step as it was.
    const int32_t advanced = m_pConfig->AdvanceEvent();
    SetInRaceResultsEvent(&m_pConfig->GetContainer());
    if (advanced == GameData::EventContainer::kRaceEndProcessed && GetLabelSink()) RecordChallenge();
}
