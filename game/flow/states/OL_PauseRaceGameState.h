// The pause page of an online race: a page that leaves for the results when the race is
// over, and that lets the race run again when it is left with "BACK" (any letter case).
#pragma once
#include "game/flow/states/OL_LayeredGameViewState.h"

inline constexpr ZUN::TypeDescriptor kOL_PauseRaceGameStateTypeDescriptor{"OL_PauseRaceGameState",
                                                                          &kOL_LayeredGameViewStateTypeDescriptor};

class OL_PauseRaceGameState : public OL_LayeredGameViewState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_PauseRaceGameStateTypeDescriptor;
    OL_PauseRaceGameState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void OnLeave() override;

private:
    RaceMacroController* m_pPausedRace;
};
