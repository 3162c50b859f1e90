// The step that loads the operation's instance, optionally under a load icon. A damaged
// instance may be deleted after the player confirms (the flow then goes back to select
// again), a missing one passed over or put to the player; "OnCorruptContinue" and
// "OnFNFContinue" let the flow go on without the data instead.
#pragma once
#include "libs/savesystem/BehaviourDialogs.h"
#include "libs/savesystem/CoreBaseBehaviour.h"

namespace SaveSystem {

class AutoLoadBehaviour : public CoreBaseBehaviour {
public:
    static constexpr ZUN::TypeDescriptor kType{"AutoLoadBehaviour", &BaseBehaviour::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    bool Configure(EResult incoming) override;
    bool Execute() override;

protected:
    // The questions of a missing instance and of a damaged one (the ghost load asks its own).
    ZUN::CObjectId m_notFoundDialog;
    ZUN::CObjectId m_corruptedDialog;

private:
    BehaviourDialogs m_dialogs;
    RequestFilter m_filter;
    bool m_bShowLoadIcon = false;
    bool m_bOnFNFContinue = false;
    bool m_bLoadBothTypesOfFiles = false;
    bool m_bLoadHeader = false;
    bool m_bOnCorruptContinue = false;
};

} // namespace SaveSystem
