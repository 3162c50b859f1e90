/*
 * Looks up the logo widget when the bar shows, loads the picture the page data names into slot 0
 * with each delivery, and gives that picture back when the bar detaches.
 */
#include "game/menu/views/PauseStaticMenuBarView.h"

#include "libs/widget/Bitmap.h"

PauseStaticMenuBarView::PauseStaticMenuBarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : StaticMenuBarView(movie, name, parent)
{
    m_oLogoPicture.SetOwner(this);
}

void PauseStaticMenuBarView::OnShow()
{
    StaticMenuBarView::OnShow();
    m_pRallyLogo = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_rallylogo_big"));
    m_oLogoPicture.SetImages(0, m_pRallyLogo, nullptr);
}

void PauseStaticMenuBarView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    // Without a context, a found widget or a path string, the slot keeps what it had; the base
    // gets its delivery either way.
    if (context && m_pRallyLogo)
        if (const char* logo = m_reader.ResolveRegistryPathString("Controller/RallyBigLogo"))
            m_oLogoPicture.Show(0, logo);
    StaticMenuBarView::ReceiveData(context);
}

void PauseStaticMenuBarView::OnDetach()
{
    m_oLogoPicture.Release();
    StaticMenuBarView::OnDetach();
}
