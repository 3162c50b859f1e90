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
#include "game/flow/BaseChampionshipMacroController.h"
#include "game/flow/SavingGameModeMacroController.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/GameModeRaceBehaviourContainerModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/gamedata/containers/CareerConfig.h"
#include "game/savegame/CareerSaveHelper.h"
#include "libs/savesystem/SaveHeaders.h"
#include "platform/engine/Hash.h"

class CareerMacroController : public SavingGameModeMacroController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kCareerMacroControllerTypeDescriptor;
    static constexpr const char* kAchievementName = BaseChampionshipMacroController::kAchievementName;
    static constexpr ZUN::CObjectId kPlayerPilot{"CUSTOM_DRIVER"};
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
    // (The booking of a finished race is not built yet: see the issue.)
    void OnRaceExit(const FSMLabel& returnLabel) override;
    GameData::OverprintConfig* GetOverprintConfig() override { return &m_pConfig->m_OverprintConfig; }

    // The pages' query: "SALARY_COST" (any letter case) is the office's wage total in
    // decimal digits; false, the answer untouched, for another key or without an office.
    // (The data-query module has no provider list yet: the pages ask the controller.)
    bool Query(const char* question, std::u16string& answer) const;

    GameData::CareerConfig& GetConfig() { return *m_pConfig; }
    SaveGame::CareerSaveHeader& GetSaveHeader() { return *m_pSaveHeader; }
    SaveGame::CareerSaveHelper& GetSaveHelper() { return *m_pSaveHelper; }
    const BaseChampionshipMacroController::AchievementData& GetAchievementData() const { return m_achievement; }
    // Whether the record is bound to the save package "Career" (the layer's binding and the
    // save system's "Header" and "Body" files).
    bool IsSaveBound() const { return m_saveBound; }

    // The ghost save goes to the rally holding the chosen stage, and to that stage.
    bool PrepareGhostSaveForTrack();
    // The career date becomes the date of the selected programme's first event.
    void GoToDateOfFirstEvent();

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
    // The label of the current tutorial step, kept while an event may change the step.
    std::string m_tutorialLabel;

    // The one place the career meets the save system: bound at construction, unbound at
    // destruction.
    void BindSave(bool bind);
    void SetStatsModeHash(uint64_t hash);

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
    DefaultPhantomModule m_ghost{1};
    GameModeRaceBehaviourContainerModule m_raceBehaviours;
    CareerStatsModule m_stats;
    BaseChampionshipMacroController::AchievementData m_achievement;
    bool m_saveBound = false;
};
