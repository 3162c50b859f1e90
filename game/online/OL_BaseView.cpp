#include "game/online/OL_BaseView.h"

#include "libs/onlinelib/OnlineManager.h"

OL_BaseView::OL_BaseView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : Widgets::View(movie, name, parent)
{
}

OL_BaseView::~OL_BaseView() { StopListening(); }

void OL_BaseView::OnShow()
{
    Widgets::View::OnShow();
    StopListening();
    ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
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
