// What the ghost save and the photo save share: a save under an operation dialog; when the
// device is full the player retries, gives up, picks another device or deletes saves from
// the platform's list (optionally under a background message), after which the save runs
// again. The two differ in their step numbers, their dialogs and what giving up means.
#pragma once
#include "libs/savesystem/BehaviourDialogs.h"
#include "libs/savesystem/CoreBaseBehaviour.h"

namespace SaveSystem {

class SpaceRetrySaveBehaviour : public CoreBaseBehaviour {
public:
    bool Configure(EResult incoming) override;

protected:
    // The steps of the shared part, in the machine of the derived behaviour.
    struct Steps {
        int32_t save;
        int32_t showBackground;
        int32_t listDeletion;
        int32_t closeBackground;
        int32_t spaceQuestion;
        int32_t closeOperation;
    };
    explicit SpaceRetrySaveBehaviour(const Steps& steps) : m_steps(steps) {}

    // The save step: success and other failures go to close the operation dialog with
    // their status, a full device to the space question.
    bool SaveStep(bool entered, int32_t mask, const char* name, int32_t slot);
    bool ShowBackgroundStep();
    bool ListDeletionStep(bool entered);
    bool CloseBackgroundStep(bool entered);
    // `abortResult`: the result when the player gives up.
    bool SpaceQuestionStep(bool entered, const ZUN::CObjectId& dialog, EResult abortResult);
    // Closes the operation dialog; true once it is gone.
    bool CloseOperationStep(bool entered, const ZUN::CObjectId& dialog);

    BehaviourDialogs m_dialogs;

private:
    // After the list deletion: 2 or 8 saves again, anything else ends with it.
    void AfterListDeletion();

    Steps m_steps;
    bool m_bDeleteFromAListBkg = false;
};

} // namespace SaveSystem
