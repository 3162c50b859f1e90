// The base of the rally modes' controllers (one player, or a party of up to four taking
// turns): it owns the mode's configuration and its ghost slot, answers the flow's save and
// ghost events, starts the rally, hands each stage's race over and, when a race is left,
// walks the rally on: the next player of the stage, the next stage, or the rally's end.
// At each stage's end and at the rally's end it rebuilds its achievement record, published
// as "AchievData.Rally", and reports "END_STAGE" and "END_RALLY" to the achievements.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/modes/SavingGameModeMacroController.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/gamedata/config/modes/BaseRallyConfig.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

class BaseRallyMacroController : public SavingGameModeMacroController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kBaseRallyMacroControllerTypeDescriptor;
    static constexpr int32_t kPlayers = 4;
    static constexpr const char* kAchievementName = "AchievData.Rally";

    // What the achievements read of a rally: each player's place at its end, how many
    // players were classified, each player's driver and car, and his stage wins.
    struct AchievementData {
        AchievementData();
        ZUN::CGrowableArray<uint32_t> m_auPlayerPosition;
        uint32_t m_uiNotRetiredPlayerCount = 0;
        ZUN::CGrowableArray<ZUN::CObjectId> m_aSelectedPilot;
        ZUN::CGrowableArray<ZUN::CObjectId> m_aSelectedVehicle;
        ZUN::CGrowableArray<uint32_t> m_aWonSpecialStages;
        ZUN_METADATA_DECLARE(AchievementData);
    };

    ~BaseRallyMacroController() override;

    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    bool OnEvent(const FSMLabel& event, FSMLabel& o_label) override;
    void OnStartGame() override;
    void OnExitToRace(FSMLabel& o_label) override;
    void OnRaceExit(const FSMLabel& returnLabel) override;
    GameData::OverprintConfig* GetOverprintConfig() override { return &m_pConfig->GetOverprintConfig(); }
    GameData::VehicleDamages* GetCurrentVehicleDamages() override { return m_pConfig->GetCurrentVehicleDamages(); }

    GameData::BaseRallyConfig& GetConfig() { return *m_pConfig; }
    const AchievementData& GetAchievementData() const { return m_achievement; }

protected:
    // The mode's own names: its save package, its new-game step and its race kind.
    struct Names {
        ZUN::CObjectId package;
        const char* newGameStep;
        const char* raceKind;
        bool party;
    };
    BaseRallyMacroController(std::unique_ptr<GameData::BaseRallyConfig> config, const Names& names, void* package);

    int32_t PlayerCount() { return m_pConfig->GetPlayerChoice().GetNumPlayers(); }
    // The party's three parameters ("IsLastPlayer", "AreAllOthersRetired", "AreAllRetired").
    void SetPartyParameters(bool lastPlayer, bool othersRetired, bool allRetired);
    void SetupFromRaceForCurrentPlayer();

    std::unique_ptr<GameData::BaseRallyConfig> m_pConfig;
    // The set-up pages' choices go to the configuration's record.
    DefaultPlayerChoicesModule m_playerChoices;

private:
    void RebuildStageAchievements();
    void RebuildRallyAchievements();
    // The stage goes on (another player or the next stage): the next state, the player's
    // way back, and the ghost step.
    void ContinueStage(bool nextStage);

    Names m_names;
    AchievementData m_achievement;
};
