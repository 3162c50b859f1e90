// The academy mode's controller: the player drives the chosen challenge alone against its
// ghost. When the flow leaves for the race it starts the challenge afresh and hands the
// race over; when the race is left it records the run with its challenge module and ends
// the challenge in the configuration, then goes back out of the race.
#pragma once
#include <memory>

#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/modules/ChallengeModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/SequenceModule.h"
#include "game/gamedata/config/modes/AcademyConfig.h"

class AcademyMacroController : public GameModeMacroController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kAcademyMacroControllerTypeDescriptor;

    explicit AcademyMacroController(void* package = nullptr);
    ~AcademyMacroController() override;

    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    // The challenge picked: "GoToRace" into the menu flow (without one, the race is prepared
    // at once); the challenge itself is set up when the flow leaves for the race.
    void OnStartGame() override;
    void OnExitToRace(FSMLabel& o_label) override;
    void OnRaceExit(const FSMLabel& returnLabel) override;
    GameData::OverprintConfig* GetOverprintConfig() override { return &m_pConfig->GetOverprintConfig(); }
    GameData::VehicleDamages* GetCurrentVehicleDamages() override { return &m_pConfig->GetVehicleDamages(); }

    GameData::AcademyConfig& GetConfig() { return *m_pConfig; }
    ChallengeModule& GetChallengeModule() { return m_challenge; }

private:
    // The player's run against the challenge's time and the best so far, then the
    // challenge's end in the configuration; the step out of the race.
    void RecordChallenge();

    std::unique_ptr<GameData::AcademyConfig> m_pConfig;
    SequenceModule m_sequence;
    ChallengeModule m_challenge;
    // The challenges page's pick (the challenge, the roster, the car set-up) goes into the
    // mode's own choices, which the race start reads.
    DefaultPlayerChoicesModule m_playerChoices;
};
