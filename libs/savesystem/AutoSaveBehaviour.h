// The step that saves the operation's instance under a progress dialog. A damaged instance
// in the way is deleted when the player agrees; a full device is put to the player, who may
// delete saves from the platform's list, after which the save runs again. A flow whose config
// says "Unattended" (the save of a game that quits, with nobody to see or answer a dialog)
// shows no dialog and asks nothing: a damaged instance or a full device ends it with that
// result.
#pragma once
#include "libs/savesystem/BehaviourDialogs.h"
#include "libs/savesystem/CoreBaseBehaviour.h"

namespace SaveSystem {

class AutoSaveBehaviour : public CoreBaseBehaviour {
public:
    static constexpr ZUN::TypeDescriptor kType{"AutoSaveBehaviour", &BaseBehaviour::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    bool Configure(EResult incoming) override;
    bool Execute() override;

private:
    // After the list deletion: 2 or 8 saves again, anything else ends with it.
    void AfterListDeletion();

    BehaviourDialogs m_dialogs;
    bool m_bStoreInstanceName = false;
    bool m_bDeleteFromAListBkg = false;
    bool m_bUnattended = false;
};

} // namespace SaveSystem
