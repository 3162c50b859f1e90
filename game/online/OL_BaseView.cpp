/*
 * Ties two things to an online page's life: its place among the online manager's observers and the
 * one dialog it may have open. Showing the page registers it, and detaching or destroying it takes
 * it off again. Posting a dialog first closes the page's previous one, since both would answer
 * into the same holder.
 */
#include "game/online/OL_BaseView.h"

#include "game/dialogs/DialogResponseIds.h"
#include "libs/onlinelib/OnlineManager.h"

OL_BaseView::OL_BaseView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : Widgets::View(movie, name, parent)
{
    m_oPageResponse.SetResponse(kClosedResponseId, ZUN::GVariant::FromInt(0));
}

OL_BaseView::~OL_BaseView()
{
    // The dispatcher would otherwise answer into a holder that is gone.
    ClosePageDialog();
    StopListening();
}

IMessageDispatcher* OL_BaseView::Dispatcher() const
{
    return m_pDispatcher ? m_pDispatcher : GetMessageDispatcher();
}

uint64_t OL_BaseView::PostPageDialog(const ZUN::CObjectId& dialog,
                                     const IMessageDispatcher::IExpectedResponses* expected,
                                     const IMessageDispatcher::IMessageParams* params)
{
    ClosePageDialog();
    IMessageDispatcher* dispatcher = Dispatcher();
    if (!dispatcher) return IMessageDispatcher::kNoRequest;
    m_uiPageDialog = dispatcher->PostMessage(dialog, &m_oPageResponse, expected, params, 0);
    return m_uiPageDialog;
}

bool OL_BaseView::IsPageDialogOpen() const
{
    // An answered dialog keeps its request id, so the id alone does not mean open: the holder must
    // also lack a final response.
    return m_uiPageDialog != IMessageDispatcher::kNoRequest && !IsFinalResponse(m_oPageResponse.GetResponseId());
}

void OL_BaseView::ClosePageDialog()
{
    if (!IsPageDialogOpen()) return;
    if (IMessageDispatcher* dispatcher = Dispatcher()) dispatcher->CloseMessage(m_uiPageDialog, nullptr, true);
    m_uiPageDialog = IMessageDispatcher::kNoRequest;
    // Detached, the holder would keep waiting: it reads closed, as at construction.
    m_oPageResponse.SetResponse(kClosedResponseId, ZUN::GVariant::FromInt(0));
}

void OL_BaseView::OnShow()
{
    Widgets::View::OnShow();
    // Drops an earlier registration first, so that two shows without a detach between them leave
    // only one.
    StopListening();
    ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    // The manager is remembered only when it took the observer, so StopListening removes just what
    // was added here.
    if (manager && manager->AddObserver(this)) m_pHeardManager = manager;
}

void OL_BaseView::OnDetach()
{
    Widgets::View::OnDetach();
    StopListening();
}

void OL_BaseView::StopListening()
{
    // Only the manager still living is told.
    if (m_pHeardManager && m_pHeardManager == ONLINE::CXR_OnlineManager::GetInstance())
        m_pHeardManager->RemoveObserver(this);
    m_pHeardManager = nullptr;
}
