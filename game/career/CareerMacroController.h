// The career game mode's controller: it owns the career record and every module the career
// pages and races reach it through (the programme, the office, the player's standing and
// purchases, the unlocks, the cars, the tutorial, the statistics, the custom driver and
// team, the player's choices, the in-race results, the ghost and the race behaviours),
// binds the record to the save package "Career", answers the pages' "SALARY_COST" query and
// publishes its championship achievement record as "AchievData.Champ".
#pragma once
#include <memory>
#include <string>

#include "game/career/CareerBuyableItemsModule.h"
#include "game/career/CareerCarsModule.h"
#include "game/career/CareerCustomCharactersModule.h"
#include "game/career/CareerCustomTeamModule.h"
#include "game/career/CareerOfficeModule.h"
#include "game/career/CareerProgramModule.h"
#include "game/career/CareerStateModule.h"
#include "game/career/CareerStatsModule.h"
#include "game/career/CareerTutorialModule.h"
#include "game/career/CareerUnlockableItemsModule.h"
#include "game/flow/modes/BaseChampionshipMacroController.h"
#include "game/flow/modes/SavingGameModeMacroController.h"
#include "game/flow/machine/IQueryDataProvider.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/GameModeRaceBehaviourContainerModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/gamedata/containers/CareerConfig.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/savegame/CareerSaveHelper.h"
#include "libs/savesystem/SaveHeaderSource.h"
#include "libs/savesystem/SaveHeaders.h"
#include "platform/engine/Hash.h"

class CareerMacroController : public SavingGameModeMacroController,
                              public IQueryDataProvider,
                              public ICareerProgramListener,
                              public GameData::ICareerEventListener,
                              public SaveGame::ISaveHeaderSource {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kCareerMacroControllerTypeDescriptor;
    static constexpr const char* kAchievementName = BaseChampionshipMacroController::kAchievementName;
    static constexpr ZUN::CObjectId kPlayerPilot{"CUSTOM_DRIVER"};
    // A simulated event gives up after this many races in a row that still ask for another
    // pass (a container that never ends would hold the game forever).
    static constexpr int32_t kMaxSimulatedPasses = 256;
    // The race sound provider's value for the career.
    static constexpr int32_t kSoundProviderValue = 6;
    // The statistics container's mode hash while the career runs.
    static constexpr uint64_t kModeHash = ZUN::Hash64("Career");

    // Builds, wires and registers everything; an allocation that fails throws and nothing
    // half-built is left (see `Create`).
    explicit CareerMacroController(void* package = nullptr);
    ~CareerMacroController() override;
    CareerMacroController(const CareerMacroController&) = delete;
    CareerMacroController& operator=(const CareerMacroController&) = delete;

    // Null when the controller could not be built (no memory).
    static std::unique_ptr<CareerMacroController> Create(void* package = nullptr);

    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    // The career menu flow's events: each listed one changes the career and fires one
    // label; every event then goes on to the game-mode handling ("HEADERS_LOADED" alone
    // stops after its label). Names are compared exactly.
    bool OnEvent(const FSMLabel& event, FSMLabel& o_label) override;
    // The race kind of the coming career race: "EXIT_TO_RACE_FIRST_EVENT" for the career's
    // first race, else by the running event's kind (championship, rally, tournament), with
    // the stage switches the race pages read.
    void OnExitToRace(FSMLabel& o_label) override;
    // A race left by force: to the main menu (through the ghost save when a ghost waits),
    // or, forced to the main menu by the game, the stored label kept and the ghost dropped.
    // Any other end books the race: the stage, then by the event's kind the rally, the
    // championship or the tournament when they end, with their rewards, and stores the
    // label the career flow resumes with (the ghost save first when a ghost waits at a
    // rally's or an event's end).
    void OnRaceExit(const FSMLabel& returnLabel) override;
    GameData::OverprintConfig* GetOverprintConfig() override { return &m_pConfig->m_OverprintConfig; }
    // The career's car carries its damage from event to event.
    GameData::VehicleDamages* GetCurrentVehicleDamages() override { return &m_pConfig->m_VehicleDamages; }

    // The pages' query: "SALARY_COST" (any letter case) is the office's wage total in
    // decimal digits; false, the answer untouched, for another key or without an office.
    // The controller and its tutorial answer through the data-query module below while the
    // career lives.
    bool Query(const char* question, std::u16string& answer) const override;

    GameData::CareerConfig& GetConfig() { return *m_pConfig; }
    const GameData::CareerConfig& GetConfig() const { return *m_pConfig; }
    SaveGame::CareerSaveHeader& GetSaveHeader() { return *m_pSaveHeader; }
    SaveGame::CareerSaveHelper& GetSaveHelper() { return *m_pSaveHelper; }
    const BaseChampionshipMacroController::AchievementData& GetAchievementData() const { return m_achievement; }
    // Whether the record is bound to the save package "Career" (the layer's binding and the
    // save system's "Header" and "Body" files).
    bool IsSaveBound() const { return m_saveBound; }
    // The career header's facts just before it is saved: the player's driver and team
    // names (cut to the header's room), his reputation level, the career's completion and
    // its season.
    void FillSaveHeader(SaveGame::BaseSaveHeader& header) const override;

    // The ghost save goes to the rally holding the chosen stage, and to that stage.
    bool PrepareGhostSaveForTrack();
    // The career date becomes the date of the selected programme's first event.
    void GoToDateOfFirstEvent();
    // The ghost save goes to the chosen rally, and to the chosen stage; the ghost store's
    // marks stay.
    bool PrepareGhostSaveForRally();
    // A recorded ghost not yet saved: true once, the mark taken.
    bool TakePendingGhost() { return TakeNewGhost(); }
    // The race's resources stay loaded for a next race that follows at once.
    void SetFromRaceResources();

    // --- Booking a race, by event slot (0 primary, 1 secondary)
    // The power stages won so far, the stage's objectives and position reward, the
    // statistics; "END_STAGE" reported.
    void EndStage(int32_t slot);
    // The rallies completed, the player's place, the rally's objectives and rewards, the
    // makers' respect, the next event's date, the next shop car, the statistics; the QEL car
    // may change again and the car is repaired. "CAREER_RALLY_ENDED" reported.
    void EndRally(int32_t slot);
    // As a rally's end without the completed rallies, the statistics, the report and the
    // repair.
    void EndTournament(int32_t slot);
    // The championship's place, objectives and position reward.
    void EndChampionship(int32_t slot);
    // Each hidden objective of the level that the slot's side sponsor names and that is
    // reached now hands out its rewards, in order.
    void GrantObjectiveRewards(int32_t slot, const ZUN::CObjectId& level);
    // The event level's objectives, the event's own reward for the player's place, the
    // car repaired.
    void GrantEventRewards(int32_t slot);
    // The side sponsor's stage feats not yet reached are watched on the coming stage.
    void CheckSponsorObjectives(int32_t slot);
    // The career date moves to the next event's, when there is one.
    void AdvanceToNextEventDate();
    // The rest of the slot's event run through: each race the player is not in is
    // simulated, until a race of the player's is ready or the event is over (the
    // tournament's end booked then). The last status is kept and answered.
    int32_t SimulateEvent(int32_t slot);
    // The last status of the event's update or race preparation: 2 the event is over.
    int32_t GetEventAdvanceStatus() const { return m_eventStatus; }

    // The programme's starts: the sponsor levels the level's objectives are drawn at.
    void OnChampionshipStarted(int32_t slot) override;
    void OnRallyStarted(int32_t slot) override;
    void OnTournamentStarted(int32_t slot) override;
    void OnRacePrepared(int32_t slot) override { CheckSponsorObjectives(slot); }
    // An event's start has no race of its own: the race comes with the next preparation.
    int32_t OnCareerEventStarted(int32_t /*slot*/) override { return GameData::EventContainer::kNoRace; }
    // The statistics refreshed; "CAREER_EVENT_ENDED" reported.
    void OnCareerEventFinished(int32_t slot) override { OnCareerEventEnded(slot); }
    void OnCareerEventEnded(int32_t slot);

private:
    struct FlowEvent;
    static const FlowEvent kFlowEvents[];
    // The label of one listed event; null fires none.
    const char* OnLoadedCareer();
    const char* OnChooseCareerFlow();
    const char* OnSeasonEnd();
    const char* OnRewardCheck(const char* skipped, const char* shown);
    const char* OnPrizeCheck(const char* skipped, const char* shown);
    const char* OnReportCheck(const ZUN::CObjectId& category, const char* shown, const char* skipped);
    const char* OnRallyEnded();
    const char* OnEventEnded();
    const char* OnCheckQelProgram();
    const char* OnPayContracts();
    // The label of the current tutorial step, kept while an event may change the step; the
    // fallback for a step without one.
    const char* TutorialLabel(const char* fallback);
    std::string m_tutorialLabel;

    // The one place the career meets the save system: bound at construction, unbound at
    // destruction.
    void BindSave(bool bind);
    void SetStatsModeHash(uint64_t hash);

    // Grants a reward with what earned it and the slot's two sponsors.
    void Grant(int32_t slot, const DB::CareerReward* reward, const ZUN::CObjectId& earnedBy, int32_t count);
    // The final place's reward and the makers' respect after a rally or a tournament.
    void GrantFinalPositionRewards(int32_t slot);
    void RepairCar();
    // The stored label, through the ghost save when a ghost waits.
    void StoreGhostLabel(const char* withGhost, const char* plain);
    // A race that ended normally, booked by the event's kind.
    void BookRace();

    int32_t m_eventStatus = 0;
    std::unique_ptr<GameData::CareerConfig> m_pConfig;
    std::unique_ptr<SaveGame::CareerSaveHeader> m_pSaveHeader;
    std::unique_ptr<SaveGame::CareerSaveHelper> m_pSaveHelper;

    InRaceResultsModule m_inRaceResults;
    DefaultPlayerChoicesModule m_playerChoices;
    CareerCustomCharactersModule m_customCharacters;
    CareerCustomTeamModule m_customTeam;
    CareerProgramModule m_program;
    CareerUnlockableItemsModule m_unlockables;
    CareerBuyableItemsModule m_buyables;
    CareerOfficeModule m_office;
    std::unique_ptr<CareerTutorialModule> m_pTutorial;
    CareerStateModule m_state;
    CareerCarsModule m_cars;
    // The ghost module's view of the mode's ghost slots (made once the slots stand); it
    // outlives the module that points at it.
    std::unique_ptr<GameData::GhostStore> m_pGhostStore;
    DefaultPhantomModule m_ghost{1};
    GameModeRaceBehaviourContainerModule m_raceBehaviours;
    CareerStatsModule m_stats;
    BaseChampionshipMacroController::AchievementData m_achievement;
    bool m_saveBound = false;
};
