/*
 * Runs a photo save as numbered steps over repeated Execute calls: count the stored photos, show
 * the dialog, save, close. Steps 3 to 6, 8 and 9 go through helpers, 7 asks when the instance
 * limit is reached, and 10 finishes. The steps written out here answer false while they wait and
 * true once they have moved on.
 */
#include "libs/savesystem/PhotoSaveBehaviour.h"

#include "libs/savesystem/BehaviourContext.h"
#include "libs/savesystem/LayerState.h"
#include "libs/savesystem/SaveDialogIds.h"
#include "libs/savesystem/SaveSystemCore.h"

namespace SaveSystem {

namespace Ids = SaveDialogIds;

// These numbers must match the case labels in Execute, because the base class knows the steps only
// through them.
PhotoSaveBehaviour::PhotoSaveBehaviour() : SpaceRetrySaveBehaviour(Steps{3, 4, 5, 6, 8, 9}) {}

bool PhotoSaveBehaviour::Execute()
{
    const bool entered = EnterTick();
    switch (GetStep()) {
    case 0: SetStep(1); return true;
    case 1: {
        if (entered) {
            m_status.Reset();
            m_request.Reset();
            PrepareAndRun(m_request, GetOperationPackage(), OperationRequest::kCount, nullptr, 0, nullptr, -1, false);
        }
        if (!HasOperationEnded()) return false;
        const PackageDescriptor* package = m_pCore ? m_pCore->FindPackage(GetOperationPackage()) : nullptr;
        // With a maximum of 10, a count of 10 goes to the question and 9 to the save. An unknown
        // package never counts as full.
        const bool full = package && package->isMultiInstance &&
                          m_request.m_iCountedInstances >= int32_t(package->maxInstances);
        SetStep(full ? 7 : 2);
        return true;
    }
    case 2:
        m_dialogs.Show(Ids::kPhotoSave);
        SetStep(3);
        return true;
    case 3: {
        // Mask 3: the photo's header and its picture.
        if (!entered) return SaveStep(false, 3, nullptr, -1);
        // The local string keeps the characters alive during the call; an empty name is passed as
        // null.
        const std::string name = m_pContext->pLayerState->GetOperationName();
        return SaveStep(true, 3, name.empty() ? nullptr : name.c_str(), -1);
    }
    case 4: return ShowBackgroundStep();
    case 5: return ListDeletionStep(entered);
    case 6: return CloseBackgroundStep(entered);
    case 7: {
        if (entered) m_dialogs.Ask(Ids::kInstanceLimit, {"Abort", "Retry"}, GetPackageUIName());
        if (!m_dialogs.IsAnswered()) return false;
        const ZUN::CObjectId answer = m_dialogs.GetResponse();
        if (answer.IsEqual(Ids::kRetry)) {
            // Back to the count, not to the save, so that the limit is tested against a fresh
            // number.
            SetStep(1);
        } else if (answer.IsEqual(Ids::kAbort)) {
            m_eResult = kResultInstanceLimit;
            SetStep(10);
        } else {
            return false;
        }
        return true;
    }
    case 8: return SpaceQuestionStep(entered, Ids::kPhotoSpace, m_status.GetStatus());
    case 9:
        if (!CloseOperationStep(entered, Ids::kPhotoSave)) return false;
        SetStep(10);
        return true;
    case 10: Finish(); return true;
    default: return false;
    }
}

} // namespace SaveSystem
