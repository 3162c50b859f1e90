#include "game/online/dialogs/PageDialogHelper.h"

#include "game/dialogs/DialogResponseIds.h"

PageDialogHelper::~PageDialogHelper()
{
    // The dispatcher would otherwise answer into a holder that is gone.
    if (IsOpen()) Close(false);
    m_uiContext = 0;
}

IMessageDispatcher* PageDialogHelper::Dispatcher() const
{
    return m_pDispatcher ? m_pDispatcher : GetMessageDispatcher();
}

bool PageDialogHelper::IsOpen() const { return m_oResponse.GetResponseId() == kWaitingResponseId; }

void PageDialogHelper::Close(bool tellHolder)
{
    m_uiContext = 0;
    if (!IsOpen()) return;
    IMessageDispatcher* dispatcher = Dispatcher();
    if (dispatcher && m_uiRequest != IMessageDispatcher::kNoRequest)
        dispatcher->CloseMessage(m_uiRequest, tellHolder ? &m_oResponse : nullptr, !tellHolder);
    // Detached, the holder would keep waiting: it reads closed.
    if (!tellHolder || !dispatcher) m_oResponse.SetResponse(kClosedResponseId, ZUN::GVariant());
    m_uiRequest = IMessageDispatcher::kNoRequest;
}
