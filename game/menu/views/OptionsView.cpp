/*
 * Shows a static menu bar and sets one of its items and that item's disabled twin from two entries
 * of the controller's list. OnShow looks the pair up, and ReceiveData leaves them alone until both
 * are found.
 */
#include "game/menu/views/OptionsView.h"

#include "game/dataviews/OptionRecords.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/Widget.h"

OptionsView::OptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : StaticMenuBarView(movie, name, parent)
{
}

void OptionsView::OnShow()
{
    StaticMenuBarView::OnShow();
    // The lookups are repeated on each show, and a page without the bar clears both pointers.
    Widgets::Plugin* bar = FindPlugin(kMenuBar);
    m_pExtra = bar ? bar->FindChildByName(kExtraButton) : nullptr;
    m_pExtraDisabled = bar ? bar->FindChildByName(kExtraButtonDisabled) : nullptr;
}

void OptionsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    if (context && m_pExtra && m_pExtraDisabled) {
        const auto* shown = static_cast<const DataView::OptionsButtonState*>(m_reader.ResolveRegistryPathItem(kButtonStates, 6));
        const auto* greyed = static_cast<const DataView::OptionsButtonState*>(m_reader.ResolveRegistryPathItem(kButtonStates, 7));
        // The pair changes together: if either entry is missing, both buttons keep their last
        // state.
        if (shown && greyed) {
            m_pExtra->SetVisible(shown->Visible);
            m_pExtra->SetEnabled(shown->Enabled);
            m_pExtraDisabled->SetVisible(greyed->Visible);
            m_pExtraDisabled->SetEnabled(greyed->Enabled);
        }
    }
    StaticMenuBarView::ReceiveData(context);
}
