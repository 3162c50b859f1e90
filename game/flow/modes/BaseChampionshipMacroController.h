// The base of the championship modes' controllers (one player, or a party of up to four
// taking turns): it owns the mode's configuration and its ghost slot, answers the flow's
// save and ghost events, starts the championship, hands each stage's race over and, when a
// race is left, walks the championship on: the next player, the next stage, the next rally,
// or the championship's end. At each rally's end it rebuilds its achievement record,
// published as "AchievData.Champ", and reports "END_STAGE", "END_CHAMP_RALLY" and
// "END_CHAMP" to the achievements.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/modes/SavingGameModeMacroController.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/gamedata/config/modes/BaseChampionshipConfig.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

class BaseChampionshipMacroController : public SavingGameModeMacroController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kBaseChampionshipMacroControllerTypeDescriptor;
    static constexpr int32_t kPlayers = 4;
    static constexpr int32_t kCompletedRallyRoom = 20;
    static constexpr const char* kAchievementName = "AchievData.Champ";
    // The database's championship whose calendar is the official one.
    static constexpr ZUN::CObjectId kOfficialChampionship{"QEL_Championship"};
    // The team category whose championships may be official.
    static constexpr ZUN::CObjectId kOfficialCategory{"QEL"};

    struct CompletedRally {
        ZUN::CObjectId RallyID;
        ZUN_METADATA_DECLARE(CompletedRally);
    };
    struct CompletedRallies {
        CompletedRallies();
        ZUN::CGrowableArray<CompletedRally> m_CompletedRallies;
        ZUN_METADATA_DECLARE(CompletedRallies);
    };
    // What the achievements read of a championship: the rallies each player completed
    // without retiring, his power-stage wins, whether the calendar is the official one, and
    // how many players lead the championship's standings.
    struct AchievementData {
        AchievementData();
        ZUN::CGrowableArray<CompletedRallies> m_CompletedRalliesByPlayer;
        ZUN::CGrowableArray<uint32_t> m_aWonPowerStagesByPlayer;
        bool m_bIsOfficialCalendar = false;
        uint32_t m_uiLeadingPlayerCount = 0;
        ZUN_METADATA_DECLARE(AchievementData);
    };

    ~BaseChampionshipMacroController() override;

    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    bool OnEvent(const FSMLabel& event, FSMLabel& o_label) override;
    void OnStartGame() override;
    void OnExitToRace(FSMLabel& o_label) override;
    void OnRaceExit(const FSMLabel& returnLabel) override;
    GameData::OverprintConfig* GetOverprintConfig() override { return &m_pConfig->GetOverprintConfig(); }
    GameData::VehicleDamages* GetCurrentVehicleDamages() override { return m_pConfig->GetCurrentVehicleDamages(); }

    GameData::BaseChampionshipConfig& GetConfig() { return *m_pConfig; }
    const AchievementData& GetAchievementData() const { return m_achievement; }
    // The track of the stage in progress; the empty id without one.
    ZUN::CObjectId GetCurrentStageTrack() const;
    // Whether the championship plays, in order and in number, the official calendar with
    // the official team category.
    bool IsOfficialCalendar();
    // The rallies the first player finished (classified, not retired) from the first on, up
    // to the first he did not: counted when the championship ends.
    int32_t GetFinishedEventCount() const { return m_iFinishedEvents; }

protected:
    struct Names {
        ZUN::CObjectId package;
        const char* raceKind;
        bool party;
    };
    BaseChampionshipMacroController(std::unique_ptr<GameData::BaseChampionshipConfig> config, const Names& names,
                                    void* package);

    int32_t PlayerCount() { return m_pConfig->GetPlayerChoice().GetNumPlayers(); }

    std::unique_ptr<GameData::BaseChampionshipConfig> m_pConfig;

private:
    void SetupFromRaceForCurrentPlayer();
    // The next step when the championship goes on: saving a new ghost first, or loading
    // the next stage's ghost headers.
    void SetContinuationStep();
    void RebuildRallyAchievements();
    // The championship's last event is over: the finished rallies are counted, the
    // achievements hear "END_CHAMP" and the next step is the championship's end (saving a
    // new ghost first).
    void OnChampionshipEventEnd();

    Names m_names;
    // The menus' choices in the configuration's record; the calendar they hand over is the
    // championship's.
    DefaultPlayerChoicesModule m_playerChoices;
    AchievementData m_achievement;
    int32_t m_iFinishedEvents = 0;
};
