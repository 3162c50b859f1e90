// The pause page over a paused race: left with "BACK" (any letter case) the race runs
// again, unless that way leads to another paused state (photo mode back to the pause page);
// any other way out leaves it paused for the state that follows.
#pragma once
#include "fsm/LayeredViewState.h"

class RaceMacroController;

inline constexpr ZUN::TypeDescriptor kPauseRaceGameStateTypeDescriptor{"PauseRaceGameState",
                                                                       &kLayeredViewStateTypeDescriptor};

class PauseRaceGameState : public LayeredViewState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kPauseRaceGameStateTypeDescriptor;
    PauseRaceGameState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void OnLeave() override;

private:
    // The exit label's transition ends in another state of this kind.
    bool LeadsToAnotherPause() const;

    RaceMacroController* m_pRace;
};
