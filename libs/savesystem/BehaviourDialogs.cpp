/*
 * Posts dialogs through the dispatcher and reads the outcome by polling, so no call here waits for
 * the player. One response object serves both questions and closings: Ask and Close reset it, and
 * IsAnswered and IsClosed look at whichever came last. A caller therefore has to finish with one
 * dialog's response before it asks or closes another. Acquire must succeed first; without a
 * dispatcher Ask, Show and Close do nothing.
 */
#include "libs/savesystem/BehaviourDialogs.h"

#include "libs/genericlib/DialogResponseIds.h"

namespace SaveSystem {

bool BehaviourDialogs::Acquire(IMessageDispatcher* dispatcher)
{
    // Giving back what an earlier call took lets a step be configured more than once.
    Release();
    if (!dispatcher) return false;
    m_pDispatcher = dispatcher;
    m_pExpected = dispatcher->CreateExpectedResponses();
    m_pResponse = dispatcher->CreateAsyncResponse();
    m_pParams = dispatcher->CreateParams();
    if (m_pExpected && m_pResponse && m_pParams) return true;
    // If only some of the three objects could be made, they go back too, so the class holds either
    // all of them or none.
    Release();
    return false;
}

void BehaviourDialogs::Release()
{
    if (!m_pDispatcher) return;
    // A question still waiting must not write into a response that is gone.
    if (m_pResponse && m_uiQuestion != IMessageDispatcher::kNoRequest &&
        m_pResponse->GetResponseId().IsEqual(kWaitingResponseId))
        m_pDispatcher->CloseMessage(m_uiQuestion, nullptr, true);
    // A progress dialog of a step that ends early (the layer was reset) goes with it.
    for (Shown& shown : m_shown) {
        if (shown.handle != IMessageDispatcher::kNoRequest) m_pDispatcher->CloseMessage(shown.handle, nullptr, true);
        shown.handle = IMessageDispatcher::kNoRequest;
    }
    m_pDispatcher->Release(m_pExpected);
    m_pDispatcher->Release(m_pResponse);
    m_pDispatcher->Release(m_pParams);
    m_pExpected = nullptr;
    m_pResponse = nullptr;
    m_pParams = nullptr;
    m_pDispatcher = nullptr;
    m_uiQuestion = IMessageDispatcher::kNoRequest;
}

void BehaviourDialogs::Ask(const ZUN::CObjectId& dialog, std::initializer_list<const char*> buttons,
                           const std::u16string& saveName, const uint64_t* requiredKB)
{
    if (!m_pDispatcher) return;
    m_pExpected->Clear();
    m_pResponse->Reset();
    m_pParams->Clear();
    for (const char* button : buttons) m_pExpected->Add(ZUN::CObjectId(button));
    m_pParams->Add("SaveName", ZUN::GVariant::FromWideText(saveName));
    if (requiredKB) m_pParams->Add("RequiredSpace", ZUN::GVariant::FromUInt64(*requiredKB));
    m_uiQuestion = m_pDispatcher->PostMessage(dialog, m_pResponse, m_pExpected, m_pParams, 0);
}

void BehaviourDialogs::Show(const ZUN::CObjectId& dialog)
{
    if (!m_pDispatcher) return;
    // Takes the first free place. With all three taken nothing is shown, and closing a dialog that
    // has no place reports it closed at once.
    for (Shown& shown : m_shown) {
        if (shown.handle != IMessageDispatcher::kNoRequest) continue;
        shown.dialog = dialog;
        shown.handle = m_pDispatcher->ShowMessage(dialog, 0);
        return;
    }
}

void BehaviourDialogs::Close(const ZUN::CObjectId& dialog)
{
    if (!m_pDispatcher) return;
    m_pResponse->Reset();
    for (Shown& shown : m_shown) {
        if (shown.handle == IMessageDispatcher::kNoRequest || !shown.dialog.IsEqual(dialog)) continue;
        const uint64_t handle = shown.handle;
        // The place is freed before the dispatcher is called, so Release will not close the same
        // dialog a second time.
        shown.handle = IMessageDispatcher::kNoRequest;
        m_pDispatcher->CloseMessage(handle, m_pResponse, false);
        return;
    }
    // Never shown (the dispatcher posted nothing): there is nothing to wait for.
    m_pResponse->SetResponse(kClosedResponseId, ZUN::GVariant());
}

ZUN::CObjectId BehaviourDialogs::GetResponse() const
{
    return m_pResponse ? m_pResponse->GetResponseId() : kWaitingResponseId;
}

bool BehaviourDialogs::IsAnswered() const
{
    if (!m_pResponse || m_uiQuestion == IMessageDispatcher::kNoRequest) return false;
    const ZUN::CObjectId response = m_pResponse->GetResponseId();
    if (!IsFinalResponse(response)) return false;
    // The response must also match an expected button, so the closed response that Close leaves
    // behind does not count as an answer.
    for (size_t i = 0; i < m_pExpected->Count(); ++i)
        if (m_pExpected->Get(i).IsEqual(response)) return true;
    return false;
}

bool BehaviourDialogs::IsClosed() const { return GetResponse().IsEqual(kClosedResponseId); }

void BehaviourDialogs::ResetResponse()
{
    if (m_pResponse) m_pResponse->Reset();
}

void BehaviourDialogs::ClearExpected()
{
    if (m_pExpected) m_pExpected->Clear();
}

} // namespace SaveSystem
