// The time attack mode's controller: the player races a stage alone against the ghosts of
// its two slots. It answers the flow's rally and stage choices with the ghost loads (the
// stage's saved ghost is read into a one-slot record, the form the rallies save too, and put
// in the first slot, raced against unless the ghost page that follows chooses none), starts the time attack when the flow leaves for the race and,
// once the race is over, goes on to save a new ghost (a run that beat the stage's ghost) or
// the game's progress and reports "TIME_ATTACK_END".
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/modes/StageGhost.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/SaveHelperProvider.h"
#include "game/gamedata/config/modes/TimeAttackConfig.h"
#include "game/savegame/PhantomSaveHelper.h"

class TimeAttackMacroController : public GameModeMacroController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kTimeAttackMacroControllerTypeDescriptor;

    explicit TimeAttackMacroController(void* package = nullptr);
    ~TimeAttackMacroController() override;

    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    bool OnEvent(const FSMLabel& event, FSMLabel& o_label) override;
    void OnExitToRace(FSMLabel& o_label) override;
    void OnRaceExit(const FSMLabel& returnLabel) override;
    // The player's car (the race descriptor's first) races against the stage's record when
    // the database keeps records of the stage: the best of them becomes its target time.
    void OnRaceStart() override;
    GameData::OverprintConfig* GetOverprintConfig() override { return &m_pConfig->GetOverprintConfig(); }
    GameData::VehicleDamages* GetCurrentVehicleDamages() override { return &m_pConfig->GetVehicleDamages(); }

    GameData::TimeAttackConfig& GetConfig() { return *m_pConfig; }
    SaveGame::PhantomSaveHelper& GetPhantomSaveHelper() { return *m_pPhantomSaveHelper; }
    // The stage's ghost as it is saved and loaded: one slot.
    GameData::PhantomDataSlots& GetSavedGhost() { return m_savedGhost; }
    // The stage's online ghost (downloaded from the time records) as it is loaded: the time
    // records save it in the second of two slots.
    GameData::PhantomDataSlots& GetSavedOnlineGhost() { return m_savedOnlineGhost; }
    // The ghost raced against (the configuration's slots) and the player's run stored there.
    StageGhost& GetStageGhost() { return *m_pStageGhost; }
    // Why the last start refused (empty when it started).
    const ZUN::TString& GetStartError() const { return m_startError; }
    // The achievement events reported, in order, since construction.
    const std::vector<std::string>& GetReportedEvents() const { return m_reported; }

private:
    std::unique_ptr<GameData::TimeAttackConfig> m_pConfig;
    std::unique_ptr<SaveGame::PhantomSaveHelper> m_pPhantomSaveHelper;
    GameData::PhantomDataSlots m_savedGhost{1};
    static constexpr int32_t kOnlineGhostSlot = 1;
    GameData::PhantomDataSlots m_savedOnlineGhost{2, GameData::PhantomDataSlots::kStandardBufferSize};
    std::unique_ptr<StageGhost> m_pStageGhost;
    // The save system the ghost helper is registered with; null without one.
    ISaveSystemModule* m_pSaveSystem = nullptr;
    SaveHelperProvider m_phantomProvider;
    // The set-up pages' choices in the configuration's record.
    DefaultPlayerChoicesModule m_playerChoices;
    ZUN::TString m_startError;
    std::vector<std::string> m_reported;
};
