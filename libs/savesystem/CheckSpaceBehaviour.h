// The step that checks the device has room for the operation's instance; when it has not,
// the player aborts, picks another device or deletes saves from the platform's list, after
// which the space is checked again.
#pragma once
#include "libs/savesystem/BehaviourDialogs.h"
#include "libs/savesystem/CoreBaseBehaviour.h"

namespace SaveSystem {

class CheckSpaceBehaviour : public CoreBaseBehaviour {
public:
    static constexpr ZUN::TypeDescriptor kType{"CheckSpaceBehaviour", &BaseBehaviour::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    bool Configure(EResult incoming) override;
    bool Execute() override;

private:
    // After the list deletion: 2 or 8 checks again, anything else ends with it.
    void AfterListDeletion();

    BehaviourDialogs m_dialogs;
    bool m_bDeleteFromAListBkg = false;
};

} // namespace SaveSystem
