// A dialog state shown on top of the state that opened it: a bound answer returns there with
// its label instead of being fired at the flow.
#pragma once
#include "game/flow/states/DialogState.h"

inline constexpr ZUN::TypeDescriptor kInternalDialogStateTypeDescriptor{"InternalDialogState",
                                                                        &kDialogStateTypeDescriptor};

class InternalDialogState : public DialogState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kInternalDialogStateTypeDescriptor;
    InternalDialogState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void OnAnswer(const char* label) override;
    // The label followed by "," and the answer's text when the answer carries a wide text.
    ZUN::TString LabelWithAnswerText(const char* label);
};
