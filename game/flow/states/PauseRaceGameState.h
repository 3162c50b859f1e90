// The pause page over a paused race: left with "BACK" (any letter case) the race runs
// again; any other way out leaves it paused for the state that follows.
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
    RaceMacroController* m_pRace;
};
