// The finish-line scene: the HUD is hidden while it shows (only when it was shown and not
// already hidden for the start), "FINISHED" is fired when the race's results are in, and
// once its layers have left the race is over for the controller (finish replay) and the HUD
// comes back when this state hid it.
#pragma once
#include "fsm/LayeredViewState.h"
#include "libs/genericlib/IObject.h"

class RaceMacroController;

inline constexpr ZUN::TypeDescriptor kFinishLineGameStateTypeDescriptor{"FinishLineGameState",
                                                                        &kLayeredViewStateTypeDescriptor};

class FinishLineGameState : public LayeredViewState, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kFinishLineGameStateTypeDescriptor;
    FinishLineGameState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    ~FinishLineGameState() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void Enter() override;
    void Exit() override;
    void FinishExit() override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

private:
    void Unsubscribe();

    RaceMacroController* m_pRace;
    bool m_bSubscribed = false;
};
