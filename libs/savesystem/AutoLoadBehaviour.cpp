/*
 * Loads the operation's instance through a state machine that repeated calls of Execute advance,
 * with an optional progress dialog. Step 2 runs the load; damaged or missing data leads to the
 * questions of steps 6 and 7, unless the flow's flags let it pass. From step 6 the player can
 * reach a delete, confirmed in step 4 and run in step 3. Every path ends in steps 8 to 10, which
 * close the progress dialog if it was shown and turn m_eResult into a direction.
 */
#include "libs/savesystem/AutoLoadBehaviour.h"

#include "libs/savesystem/BehaviourContext.h"
#include "libs/savesystem/BehaviourFlow.h"
#include "libs/savesystem/OperationHandle.h"
#include "libs/savesystem/SaveDialogIds.h"

namespace SaveSystem {

namespace Ids = SaveDialogIds;

namespace {
// A buffer that is too small is handled just like corrupted data, both for the dialog and for the
// final result.
bool IsDamaged(EResult status) { return status == kResultCorrupted || status == kResultBufferTooSmall; }
} // namespace

bool AutoLoadBehaviour::Configure(EResult /*incoming*/)
{
    if (!m_pContext || !m_dialogs.Acquire(m_pContext->pDispatcher)) return false;
    // Only empty ids get the defaults, so a dialog id that is already set is kept.
    if (m_notFoundDialog.IsEmpty()) m_notFoundDialog = Ids::kNotFound;
    if (m_corruptedDialog.IsEmpty()) m_corruptedDialog = Ids::kCorrupted;
    // Without a flow every flag reads as false.
    auto flag = [this](const char* name) { return m_pFlow && m_pFlow->GetBool(ZUN::CObjectId(name)); };
    m_bShowLoadIcon = flag("ShowLoadIcon");
    m_bOnFNFContinue = flag("OnFNFContinue");
    m_bLoadBothTypesOfFiles = flag("LoadBothTypesOfFiles");
    m_bLoadHeader = flag("LoadHeader");
    m_bOnCorruptContinue = flag("OnCorruptContinue");
    // Reset first, so that a handle without a file filter does not inherit the one from an earlier
    // Configure.
    m_filter = RequestFilter{};
    if (m_pHandle && m_pHandle->m_pFileFilter) m_filter.files = *m_pHandle->m_pFileFilter;
    SetStep(0);
    return true;
}

bool AutoLoadBehaviour::Execute()
{
    const bool entered = EnterTick();
    switch (GetStep()) {
    case 0: SetStep(m_bShowLoadIcon ? 1 : 2); return true;
    case 1:
        m_dialogs.Show(Ids::kLoadOperation);
        SetStep(2);
        return true;
    case 2: {
        if (entered) {
            m_status.Reset();
            m_request.Reset();
            // Headers and bodies (3), headers (1) or bodies (2).
            const int32_t mask = m_bLoadBothTypesOfFiles ? 3 : m_bLoadHeader ? 1 : 2;
            std::string name;
            int32_t slot = -1;
            GetWorkInstance(name, slot);
            PrepareAndRun(m_request, GetOperationPackage(), OperationRequest::kLoad, &m_filter, mask, name.c_str(),
                          slot, true);
        }
        if (!HasOperationEnded()) return false;
        const EResult status = m_status.GetStatus();
        // m_eResult is not set on the two dialog branches; the player's answer decides it later.
        if (IsDamaged(status) && !m_bOnCorruptContinue) {
            SetStep(6);
        } else if (status == kResultNotFound && !m_bOnFNFContinue) {
            SetStep(7);
        } else {
            m_eResult = status;
            SetStep(8);
        }
        return true;
    }
    case 3:
        if (entered) {
            m_status.Reset();
            m_request.Reset();
            std::string name;
            int32_t slot = -1;
            GetWorkInstance(name, slot);
            PrepareAndRun(m_request, GetOperationPackage(), OperationRequest::kDelete, nullptr, 0, name.c_str(), -1,
                          false);
        }
        if (!HasOperationEnded()) return false;
        // Deleted: back to whoever chose the instance, to choose again.
        m_eResult = m_status.GetStatus() == kResultSuccess ? kResultInstanceDeleted : m_status.GetStatus();
        // A successful delete is reported as kResultInstanceDeleted because step 10 would read
        // kResultSuccess as a finished load and go forward; this way it goes back.
        SetStep(8);
        return true;
    case 4: {
        if (entered) m_dialogs.Ask(Ids::kDeleteConfirm, {"Confirm", "Abort"}, GetPackageUIName());
        if (!m_dialogs.IsAnswered()) return false;
        const ZUN::CObjectId answer = m_dialogs.GetResponse();
        if (answer.IsEqual(Ids::kConfirm)) SetStep(3);
        else if (answer.IsEqual(Ids::kAbort)) SetStep(6);
        else return false;
        return true;
    }
    case 6:
    case 7: {
        // Both questions share this code, but only the one for damaged data offers the delete, so
        // that answer is accepted only when damaged is true.
        const bool damaged = GetStep() == 6;
        if (entered) {
            if (damaged) m_dialogs.Ask(m_corruptedDialog, {"Abort", "SelectDevice", "DeleteAndSave"}, GetPackageUIName());
            else m_dialogs.Ask(m_notFoundDialog, {"Abort", "SelectDevice"}, GetPackageUIName());
        }
        if (!m_dialogs.IsAnswered()) return false;
        const ZUN::CObjectId answer = m_dialogs.GetResponse();
        if (answer.IsEqual(Ids::kAbort)) {
            m_eResult = kResultAborted;
            SetStep(8);
        } else if (answer.IsEqual(Ids::kSelectDevice)) {
            m_eResult = kResultSelectDevice;
            SetStep(8);
        } else if (damaged && answer.IsEqual(Ids::kDeleteAndSave)) {
            SetStep(4);
        } else {
            return false;
        }
        return true;
    }
    // Must test the same flag as step 0, so that the progress dialog is closed exactly when it was
    // shown.
    case 8: SetStep(m_bShowLoadIcon ? 9 : 10); return true;
    case 9:
        if (entered) {
            m_dialogs.ClearExpected();
            m_dialogs.Close(Ids::kLoadOperation);
        }
        if (!m_dialogs.IsClosed()) return false;
        SetStep(10);
        return true;
    // Goes forward on success or on a failure that the flags allow. Aborting, selecting a device
    // and a deleted instance all fall through to kBack, with m_eResult telling them apart.
    case 10:
        if (m_eResult == kResultSuccess) {
            m_iDirection = kForward;
        } else if (m_eResult == kResultNotFound && m_bOnFNFContinue) {
            m_eResult = kResultContinueWithout;
            m_iDirection = kForward;
        } else if (IsDamaged(m_eResult) && m_bOnCorruptContinue) {
            // Folds kResultBufferTooSmall into kResultCorrupted, so what follows sees one result
            // for both kinds of damage.
            m_eResult = kResultCorrupted;
            m_iDirection = kForward;
        } else {
            m_iDirection = kBack;
        }
        return true;
    default: return false;
    }
}

} // namespace SaveSystem
