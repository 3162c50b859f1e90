// The race flow's side of the HUD: when the race macro controller has built the race view
// it shows the overprint manager's pieces for the race (base overprint, navigator screen,
// the mode's main overprint, the respawn page and the start lights, from the controller's
// overprint configuration) with the manager following the race, hands the field to the
// standings at the race start, and hides them all when the race is left.
// The application installs one as the race macro controller's overprint host.
#pragma once
#include "game/flow/race/RaceMacroController.h"

class OverprintManager;

class OverprintManagerHost : public RaceMacroController::IOverprintHost {
public:
    // `manager`: the one it drives (null: the process's).
    explicit OverprintManagerHost(OverprintManager* manager = nullptr) : m_pManager(manager) {}

    void OnRaceViewSetUp(RaceMacroController& controller, CAbsRace* race) override;
    void OnRaceStarted(RaceMacroController& controller) override;
    void OnRaceViewTornDown() override;

private:
    OverprintManager& Manager() const;

    OverprintManager* m_pManager;
};
