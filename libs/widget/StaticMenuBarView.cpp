// A page around a static menu bar.
#include "libs/widget/StaticMenuBarView.h"

#include <string_view>

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Button.h"
#include "libs/widget/StaticMenuBar.h"
#include "platform/engine/String.h"

namespace Widgets {

StaticMenuBarView::StaticMenuBarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
}

StaticMenuBarView::~StaticMenuBarView()
{
    // Without this the bar would keep notifying a view that no longer exists.
    if (m_pMenuBar) m_pMenuBar->RemoveObserver(this);
}

void StaticMenuBarView::OnShow()
{
    // A show can come again and may find another bar, so the old one is let go before the lookup.
    if (m_pMenuBar) m_pMenuBar->RemoveObserver(this);
    m_pMenuBar = dynamic_cast<StaticMenuBar*>(FindPlugin(m_szMenuBarName.c_str()));
    // Observing starts before the base show, so a description the bar announces during that call
    // is already heard.
    if (m_pMenuBar) m_pMenuBar->AddObserver(this);
    View::OnShow();
    if (m_pMenuBar)
        for (size_t i = 0; i < m_pMenuBar->GetItemCount(); ++i)
            if (Button* item = m_pMenuBar->GetItem(i)) StaticMenuBar::AttachItemBalloon(*item);
    if (m_bRequestFocus) TakeNavigation();
    // After the bar's own "CircularNavigation": a static menu bar page always wraps.
    if (CXR_ZFlashFile* movie = GetMovie())
        if (CXR_ZNavigationMng* navigation = movie->GetNavigationMng()) navigation->SetWrap(true);
}

// With navigation off not even the base class hears of the change. Otherwise the configured focus
// actions go to the controller in their listed order.
void StaticMenuBarView::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    CXR_ZFlashFile* movie = GetMovie();
    if (!movie || !movie->IsNavigationEnabled()) return;
    View::OnFocusChanged(focus);
    if (focus.IsNull() || !GetController() || !m_pMenuBar) return;
    for (const std::string& event : m_aFocusActions) {
        // Other events are sent without a value. The update event is sent with the selected index
        // and followed by a second event telling whether that item can be chosen.
        if (event != kUpdateSelectedEvent) {
            SendEventToController(event.c_str(), ValuelessVariant());
            continue;
        }
        const int32_t selected = m_pMenuBar->GetSelectedIndex();
        SendEventToController(kUpdateSelectedEvent, ZUN::GVariant::FromInt(selected));
        // A locked or disabled item may be looked at but not chosen.
        const Button* item = selected >= 0 ? m_pMenuBar->GetItem(size_t(selected)) : nullptr;
        // With no item to look at the name is empty, carries neither mark and so counts as
        // selectable.
        const std::string_view name(item && item->GetName() ? item->GetName() : "");
        const bool selectable = name.find("_lock") == std::string_view::npos && name.find("_dis") == std::string_view::npos;
        SendEventToController(kItemSelectableEvent, ZUN::GVariant::FromBool(selectable));
    }
}

// The controller receives one of two kinds of value: the wide text itself for a literal
// description, or else the 64-bit id of the text entry.
ZUN::GVariant StaticMenuBarView::DescriptionValue(const TextLib::TextEntry& description)
{
    if (description.HasLiteralText()) return ZUN::GVariant::FromWideText(description.GetLiteralText().c_str());
    ZUN::GVariant value;
    value.SetObjectId(description.GetId().Get64());
    return value;
}

void StaticMenuBarView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // The argument is the address sent by the bar's ShowItemDescription, so the source and event
    // must match before it is cast.
    if (!m_pMenuBar || source != m_pMenuBar || event != StaticMenuBar::kFocusedItemChanged || !argument) return;
    const auto& description = *reinterpret_cast<const TextLib::TextEntry*>(argument);
    if (GetController()) {
        SendEventToController(kDescriptionEvent, DescriptionValue(description));
        // Drops an older description still waiting, which Update would otherwise send after this
        // newer one.
        m_bDescriptionPending = false;
        return;
    }
    // The entry is copied because the address belongs to the button. Just the latest is held:
    // after two focus changes without a controller, the second is the one sent.
    m_oPendingDescription.Assign(description);
    m_bDescriptionPending = true;
}

void StaticMenuBarView::Update(float dt)
{
    View::Update(dt);
    // Delivers the held description in the first update that finds a controller.
    if (m_bDescriptionPending && GetController()) {
        m_bDescriptionPending = false;
        SendEventToController(kDescriptionEvent, DescriptionValue(m_oPendingDescription));
    }
}

int32_t StaticMenuBarView::OnTransition(CXR_ZTransitionSlot& slot)
{
    if (GetController() && m_pMenuBar) {
        // The general press transition is redirected to the selected button: a transition of the
        // same kind is queued under that button's instance name. The slot counts as handled even
        // when nothing could be queued, and the base class does not see it.
        if (ZUN::EqualsNoCaseAscii(slot.name, kButtonPressedTransition)) {
            // A selected index of -1 becomes a huge size_t, which GetItem's range check turns into
            // null.
            const Button* item = m_pMenuBar->GetItem(size_t(m_pMenuBar->GetSelectedIndex()));
            const CXR_ZPlacedObj* object = item ? item->GetObject() : nullptr;
            CXR_ZTransitionMng* transitions = GetMovie() ? GetMovie()->GetTransitionMng() : nullptr;
            if (object && object->GetInstanceName() && transitions)
                transitions->AddTransition(object->GetInstanceName(), slot.kind, nullptr);
            return 0;
        }
        const std::string_view name(slot.name);
        // A button's own transition sends the button's action text to the controller if it has
        // one, and then still goes on to the base class.
        if (name.substr(0, 4) == "BTN_") {
            const Widget* item = m_pMenuBar->FindChildByName(slot.name);
            if (const char* action = item ? item->GetAction() : nullptr)
                SendEventToController(kItemSelectedEvent, ZUN::GVariant::FromText(action));
        }
    }
    return View::OnTransition(slot);
}

} // namespace Widgets
