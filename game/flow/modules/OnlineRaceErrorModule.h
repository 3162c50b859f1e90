// The online error handling while an online race runs: joining errors are of no concern
// there; the other errors pause the online race while their dialog is open and resume it
// when the player confirms. Only a network error leaves the race: it fires
// "ExitFromErrorLabel" and marks the race controller's exit as an error exit (a profile
// change or an invitation already under way keeps its own exit).
#pragma once
#include "game/flow/modules/OnlineErrorModule.h"

class CRaceOnline;

class OnlineRaceErrorModule : public OnlineErrorModule {
public:
    static constexpr const char* kExitLabel = "ExitFromErrorLabel";

    // Known by the online error module's own name and interface.
    using OnlineErrorModule::OnlineErrorModule;

    bool ShowJoinErrors() override { return false; }
    bool ShowHostErrors() override;
    bool ShowConnectionErrors() override;
    bool ShowNetworkErrors() override;
    bool ShowKickErrors() override;
    void FireJoinErrorLabel() override {}
    void FireHostErrorLabel() override { ResumeRace(true); }
    void FireConnectionErrorLabel() override { ResumeRace(true); }
    void FireNetworkErrorLabel() override;
    void FireKickErrorLabel() override { ResumeRace(false); }

    // The race paused and resumed (the process's current race when none is set; only an
    // online race is touched).
    void SetRace(CRaceOnline* race) { m_pRace = race; }

private:
    CRaceOnline* Race() const;
    // The game sounds go quiet and the online race pauses for everyone's dialog.
    void PauseRace();
    // The online race runs on; `withSound`: the game sounds come back first and the race's
    // pending extra-time notice ends last.
    void ResumeRace(bool withSound);
    // The race's pending extra-time notice ends (race event 235 when one was running).
    void EndWaitingNotice();

    CRaceOnline* m_pRace = nullptr;
};
