/*
 * Steps through a ghost save, one case per call of Execute: the dialog opens, the save runs, the
 * shared steps handle a full device, the dialog closes and the last case turns the result into the
 * flow's direction.
 */
#include "libs/savesystem/GhostSaveBehaviour.h"

#include "libs/savesystem/SaveDialogIds.h"

namespace SaveSystem {

namespace Ids = SaveDialogIds;

// These numbers are the case labels of Execute, so renumbering a case means changing both.
GhostSaveBehaviour::GhostSaveBehaviour() : SpaceRetrySaveBehaviour(Steps{2, 3, 4, 5, 6, 7}) {}

bool GhostSaveBehaviour::Execute()
{
    const bool entered = EnterTick();
    switch (GetStep()) {
    case 0: SetStep(1); return true;
    case 1:
        m_dialogs.Show(Ids::kOperation);
        SetStep(2);
        return true;
    case 2: {
        // The instance is looked up on the entering tick alone; later ticks continue that save
        // without a name or slot.
        if (!entered) return SaveStep(false, 0, nullptr, -1);
        std::string name;
        int32_t slot = -1;
        GetWorkInstance(name, slot);
        return SaveStep(true, 0, name.c_str(), slot);
    }
    case 3: return ShowBackgroundStep();
    case 4: return ListDeletionStep(entered);
    case 5: return CloseBackgroundStep(entered);
    case 6: return SpaceQuestionStep(entered, Ids::kNoSpaceNoDisable, kResultContinueWithout);
    case 7:
        if (!CloseOperationStep(entered, Ids::kOperation)) return false;
        SetStep(8);
        return true;
    case 8:
        // A race goes on without its ghost when the player would not free the space.
        m_iDirection = m_eResult == kResultSuccess || m_eResult == kResultContinueWithout ? kForward : kBack;
        return true;
    default: return false;
    }
}

} // namespace SaveSystem
