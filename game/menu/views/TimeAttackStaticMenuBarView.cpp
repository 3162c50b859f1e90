// The time attack's bar under its race menu: its menu bar, and the nav bar it holds for the
// ghost's upload button alone, shown while the controller offers an upload.
#include "game/menu/views/TimeAttackStaticMenuBarView.h"

#include <cstring>

#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/Plugin.h"

namespace {
// The upload button's label.
constexpr const char* kUploadText = "NAVBAR_UPLOAD_GHOST";
} // namespace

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
        m_pNavButtons = buttons;
        if (m_pUploadButton && m_pUploadButton->GetTypeDescriptor()->IsA(Widgets::Button::kType))
            static_cast<Widgets::Button*>(m_pUploadButton)->GetLabel().SetTextById(kUploadText, 0);
    }
}

void TimeAttackStaticMenuBarView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    StaticMenuBarView::ReceiveData(context);
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    // The bar's movie draws all its buttons; only the upload is this bar's (the others would
    // stand there without a label).
    if (m_pNavButtons)
        for (size_t i = 0; i < m_pNavButtons->GetChildCount(); ++i)
            if (Widgets::Widget* button = m_pNavButtons->GetChildAt(i); button && button != m_pUploadButton) button->SetVisible(false);
    if (context && m_pUploadButton)
        m_pUploadButton->SetVisible(m_reader.ResolveRegistryPathInt("Controller.UploadButton/Show") != 0);
}
