// The step that deletes the operation's instance under a progress dialog; a missing instance
// is either passed over ("OnFNFContinue") or put to the player.
#pragma once
#include "libs/savesystem/BehaviourDialogs.h"
#include "libs/savesystem/CoreBaseBehaviour.h"

namespace SaveSystem {

class AutoDeleteBehaviour : public CoreBaseBehaviour {
public:
    static constexpr ZUN::TypeDescriptor kType{"AutoDeleteBehaviour", &BaseBehaviour::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    bool Configure(EResult incoming) override;
    bool Execute() override;

private:
    BehaviourDialogs m_dialogs;
    bool m_bOnFNFContinue = false;
};

} // namespace SaveSystem
