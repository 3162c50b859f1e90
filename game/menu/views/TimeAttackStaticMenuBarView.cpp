#include "game/menu/views/TimeAttackStaticMenuBarView.h"

#include <cstring>

#include "libs/widget/Plugin.h"

TimeAttackStaticMenuBarView::TimeAttackStaticMenuBarView(CXR_ZFlashFile* movie, const ZUN::TString& name,
                                                         View* parent)
    : StaticMenuBarView(movie, name, parent)
{
}

void TimeAttackStaticMenuBarView::OnShow()
{
    StaticMenuBarView::OnShow();
    m_pUploadButton = nullptr;
    for (size_t i = 0; i < GetChildViewCount(); ++i) {
        View* child = GetChildView(i);
        if (!child || std::strcmp(child->GetName().c_str(), "NavBarView") != 0) continue;
        Widgets::Plugin* bar = child->FindPlugin("NavBar");
        Widgets::Widget* buttons = bar ? bar->FindChildByName("MOV_BTN_NAV") : nullptr;
        m_pUploadButton = buttons ? buttons->FindChild("PCBTN_extra1") : nullptr;
    }
}

void TimeAttackStaticMenuBarView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    StaticMenuBarView::ReceiveData(context);
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    if (context && m_pUploadButton)
        m_pUploadButton->SetVisible(m_reader.ResolveRegistryPathInt("Controller.UploadButton/Show") != 0);
}
