/*
 * Asks a three-way question when the state is entered, keeps the request's id, and on later ticks
 * reads the shared response until it holds a final id, which then goes to the machine as an event
 * of the same name.
 */
#include "game/dialogs/YesNoCancelDialog.h"

#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogResponseIds.h"
#include "game/flow/machine/FSMMachine.h"

void YesNoCancelDialog::OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package)
{
    DialogBase::OnEnter(label, package);
    IMessageDispatcher* dispatcher = GetMessageDispatcher();
    if (!dispatcher) return;
    const DialogManager::ExpectedResponses expected{"YES", "NO", "CANCEL"};
    const ZUN::CObjectId dialog = m_dialogName.empty() ? ZUN::CObjectId() : ZUN::CObjectId(m_dialogName);
    m_request = dispatcher->ShowMessageWithResponses(dialog, &m_response, &expected, m_uiPostOption);
}

void YesNoCancelDialog::Update(float dt)
{
    const ZUN::CObjectId answer = m_response.GetResponseId();
    if (!IsFinalResponse(answer)) return;
    // A final id outside these three matches nothing, so the loop ends without an event.
    for (const char* name : {"YES", "NO", "CANCEL"}) {
        if (!answer.IsEqual(ZUN::CObjectId(name))) continue;
        if (CFSMMachine* machine = GetMachine()) machine->SetEvent(name, 1, 0);
        return;
    }
}
