// The super special stage mode's controller: it owns the mode's configuration, starts the
// stage, hands each player's turn over and, when a race is left, chooses the next step:
// the next player's turn, or leaving the mode once every player has driven or the race
// was abandoned. No ghosts are raced or recorded in this mode.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/modes/GameModeMacroController.h"
#include "game/gamedata/config/modes/SuperSingleStageConfig.h"
#include "libs/genericlib/TypeDescriptor.h"

class SuperSingleStageMacroController : public GameModeMacroController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kSuperSingleStageMacroControllerTypeDescriptor;

    explicit SuperSingleStageMacroController(void* package = nullptr);

    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    void OnStartGame() override;
    void OnExitToRace(FSMLabel& o_label) override;
    void OnRaceExit(const FSMLabel& returnLabel) override;
    GameData::OverprintConfig* GetOverprintConfig() override { return &m_Config.GetOverprintConfig(); }
    GameData::VehicleDamages* GetCurrentVehicleDamages() override { return m_Config.GetCurrentVehicleDamages(); }

    GameData::SuperSingleStageConfig& GetConfig() { return m_Config; }
    // The game events reported to the achievements, in order.
    const std::vector<std::string>& GetReportedEvents() const { return m_reported; }

private:
    void ReportEvent(const char* event);

    GameData::SuperSingleStageConfig m_Config;
    std::vector<std::string> m_reported;
};
