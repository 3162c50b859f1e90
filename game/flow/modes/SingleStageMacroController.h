// The single stage mode's controller (alone, or a party of up to four taking turns): it owns
// the mode's configuration and its ghost slot, answers the mode flow's selections (players,
// rally, stage), starts the stage, hands each turn's race over and, when a race is left,
// chooses the next step: the next player's turn, saving a new ghost, or leaving the mode. A
// lone player races the stage's stored ghost; a party's players race the runs of those who
// drove the stage before them.
#pragma once
#include <cstdint>
#include <memory>

#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/modes/PartyGhosts.h"
#include "game/flow/modes/StageGhost.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/SaveHelperProvider.h"
#include "game/gamedata/config/modes/SingleStageConfig.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "game/savegame/PhantomSaveHelper.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

class SingleStageMacroController : public GameModeMacroController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kSingleStageMacroControllerTypeDescriptor;
    static constexpr int32_t kPartyColours = 4;
    static constexpr int32_t kPlayers = 4;
    static constexpr int32_t kBeatDriverRoom = 32;
    static constexpr const char* kAchievementName = "AchievData.Stage";

    struct BeatDriver {
        ZUN::CObjectId DriverID;
        ZUN_METADATA_DECLARE(BeatDriver);
    };
    struct BeatDrivers {
        BeatDrivers();
        ZUN::CGrowableArray<BeatDriver> m_aBeatDrivers;
        ZUN_METADATA_DECLARE(BeatDrivers);
    };
    // What the achievements read of a stage once every player has driven: each player's
    // place (1-based, 0 for a place beyond the players or a player not ranked) and the
    // drivers classified behind him.
    struct AchievementData {
        AchievementData();
        ZUN::CGrowableArray<uint32_t> m_auPlayerPosition;
        ZUN::CGrowableArray<BeatDrivers> m_aBeatDriversByPlayer;
        ZUN_METADATA_DECLARE(AchievementData);
    };

    explicit SingleStageMacroController(void* package = nullptr);
    ~SingleStageMacroController() override;

    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    bool OnEvent(const FSMLabel& event, FSMLabel& o_label) override;
    void OnStartGame() override;
    void OnExitToRace(FSMLabel& o_label) override;
    void OnRaceExit(const FSMLabel& returnLabel) override;
    GameData::OverprintConfig* GetOverprintConfig() override { return &m_pConfig->GetOverprintConfig(); }
    GameData::VehicleDamages* GetCurrentVehicleDamages() override { return m_pConfig->GetCurrentVehicleDamages(); }

    // A party colour as the vehicle's custom look: each component (0 to 1) times the
    // single-precision 255.01, truncated; alpha in the top byte, then red, green, blue.
    static uint32_t PackPartyColour(float red, float green, float blue, float alpha);

    GameData::SingleStageConfig& GetConfig() { return *m_pConfig; }
    GameData::PhantomDataSlots& GetGhostSlots() { return *m_pGhostSlots; }
    SaveGame::PhantomSaveHelper& GetPhantomSaveHelper() { return *m_pPhantomSaveHelper; }
    // Whether a new ghost waits to be saved (set when a race is left).
    bool IsGhostSaveNeeded() const { return m_bSaveNeeded; }
    // The lone player's ghost (registered from the start); the party's, registered in its
    // place once a party was chosen (null before).
    StageGhost& GetStageGhost() { return *m_pStageGhost; }
    PartyGhosts* GetPartyGhosts() { return m_pPartyGhosts.get(); }
    const AchievementData& GetAchievementData() const { return m_achievement; }

private:
    int32_t PlayerCount() { return m_pConfig->GetPlayerChoice().GetNumPlayers(); }
    void SetupFromRaceForCurrentPlayer();
    void RebuildAchievements();
    // The ghosts of the number of players chosen are the ones registered.
    void ChooseGhosts();
    // The party's ghosts while a party plays.
    PartyGhosts* Party() { return PlayerCount() > 1 ? m_pPartyGhosts.get() : nullptr; }

    std::unique_ptr<GameData::SingleStageConfig> m_pConfig;
    // The selection pages' choices, made in the configuration's record.
    DefaultPlayerChoicesModule m_playerChoices;
    std::unique_ptr<GameData::PhantomDataSlots> m_pGhostSlots;
    std::unique_ptr<SaveGame::PhantomSaveHelper> m_pPhantomSaveHelper;
    std::unique_ptr<StageGhost> m_pStageGhost;
    std::unique_ptr<PartyGhosts> m_pPartyGhosts;
    bool m_bSaveNeeded = false;
    // The save system the ghost helper is registered with (the flow's ghost load before
    // the race and save after it); null without one.
    ISaveSystemModule* m_pSaveSystem = nullptr;
    SaveHelperProvider m_phantomProvider;
    AchievementData m_achievement;
};
