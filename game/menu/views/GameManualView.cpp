/*
 * Shows the manual's current page and hides the nav buttons that would lead past either end.
 * ReceiveData reads the page number through the registry reader, sets the picture from that page's
 * record and asks FindNavButton for the two buttons. Missing widgets are skipped.
 */
#include "game/menu/views/GameManualView.h"

#include "game/dataviews/OptionRecords.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/Widget.h"

GameManualView::GameManualView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent)
{
}

Widgets::Widget* GameManualView::FindNavButton(const char* name) const
{
    if (Widgets::Widget* own = FindWidget(name)) return own;
    const Widgets::Plugin* bar = FindPlugin("NavBar");
    for (size_t i = 0; bar && i < bar->GetWidgetCount(); ++i) {
        Widgets::Widget* clip = bar->GetWidget(i);
        if (!clip) continue;
        // The button clip may be one of the plug-in's own widgets or sit inside one, so both cases
        // are tried.
        if (clip->GetId().EqualsName("MOV_BTN_NAV")) {
            if (Widgets::Widget* button = clip->FindChild(name)) return button;
        } else if (Widgets::Widget* nested = clip->FindChild("MOV_BTN_NAV")) {
            if (Widgets::Widget* button = nested->FindChild(name)) return button;
        }
    }
    return nullptr;
}

void GameManualView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    if (context) {
        const int32_t page = m_reader.ResolveRegistryPathInt("Controller/CurrentPage");
        const int32_t count = m_reader.ResolveRegistryPathInt("Controller/NumPages");
        const size_t pages = m_reader.CountRegistryPathResults("Controller.Manual/Pages");
        // Checked against the records actually found, not against NumPages; the sign is tested
        // before the cast to size_t.
        if (page >= 0 && size_t(page) < pages)
            if (auto* picture = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_bkg")))
                if (const auto* record = static_cast<const DataView::GameManualPage*>(
                        m_reader.ResolveRegistryPathItem("Controller.Manual/Pages", size_t(page))))
                    picture->SetTextureByName(record->PageDDS);
        if (Widgets::Widget* previous = FindNavButton("PCBTN_extra3")) previous->SetVisible(page != 0);
        // With 3 pages, page 2 hides it; with none, 0 < -1 fails and it is hidden too.
        if (Widgets::Widget* next = FindNavButton("PCBTN_extra4")) next->SetVisible(page < count - 1);
    }
    View::ReceiveData(context);
}
