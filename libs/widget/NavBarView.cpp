// The nav bar's page view.
#include "libs/widget/NavBarView.h"

#include "libs/genericlib/MetadataQuery.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Button.h"
#include "libs/widget/ButtonListModel.h"
#include "libs/widget/Label.h"
#include "libs/widget/MultiStateObject.h"
#include "libs/widget/NavBar.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/TryGetValue.h"

namespace Widgets {

namespace {

// Keeps the bar's buttons and description in step with a shared data view. Attaching that model
// subscribes three functors; when one of its properties changes, the matching handler looks up the
// "NavBar" plug-in by name and writes straight to its children. No plug-in or button pointer is
// kept between calls, so a missing bar or child only makes a handler do less. Transitions take
// another path: a parent that expects one answers first, then the view's own handling.
Button* AsNavButton(Widget* widget)
{
    return widget && widget->GetTypeDescriptor()->IsA(Button::kType) ? static_cast<Button*>(widget) : nullptr;
}

// Null and empty both count as absent.
bool IsSet(const char* text) { return text && *text; }

} // namespace

NavBarView::NavBarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent), m_oButtonList(this, &NavBarView::OnButtonList),
      m_oHighlightAll(this, &NavBarView::OnHighlightAll), m_oDescription(this, &NavBarView::OnDescription)
{
    SetIndependentNavigation(true);
}

// The functors leave the properties they observe when they go.
NavBarView::~NavBarView() = default;

NavBar* NavBarView::FindNavBar() const
{
    Plugin* plugin = FindPlugin("NavBar");
    // The lookup goes by name alone, so the descriptor check is what makes the downcast valid; a
    // plug-in of another type under that name gives null.
    return plugin && plugin->GetTypeDescriptor()->IsA(NavBar::kType) ? static_cast<NavBar*>(plugin) : nullptr;
}

int32_t NavBarView::OnTransition(CXR_ZTransitionSlot& slot)
{
    View* parent = GetParentView();
    if (parent && !m_bAskingParent && parent->ExpectsTransition(slot.name)) {
        m_bAskingParent = true;
        const int32_t result = parent->OnTransition(slot);
        m_bAskingParent = false;
        // Any answer but -1 is final, 0 included; only -1 falls through to the view's own
        // handling.
        if (result != -1) return result;
    }
    return View::OnTransition(slot);
}

void NavBarView::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    View::BindDataRequesters(context);
    ApplyNavigationInputConfig(context);
}

void NavBarView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    View::ReceiveData(context);
    const MetadataQuery page(context);
    // Asking whether the property is registered first lets a page without it keep the current
    // visibility. "Enabled" follows the same rule.
    if (page.HasRegisteredProperty("Controller", "Visible")) SetVisible(page.GetBool("Controller/Visible"));
    if (page.HasRegisteredProperty("Controller", "Enabled")) SetNavigationEnabled(page.GetBool("Controller/Enabled"));
    ApplyNavigationInputConfig(context);
}

void NavBarView::OnShow()
{
    View::OnShow();
    Plugin* plugin = FindPlugin("NavBar");
    Widget* text = plugin ? plugin->FindChildByName("TXT_scrolling") : nullptr;
    if (text && text->GetTypeDescriptor()->IsA(Label::kType))
        static_cast<Label*>(text)->SetText(TextLib::TextEntry(kEmptyText, 0));
}

void NavBarView::OnModelAttached(DataView::IModel* model)
{
    auto* bar = dynamic_cast<DataView::NavBarDataView*>(model);
    // Models of other types arrive here too and are ignored.
    if (!bar) return;
    // Attached again: still one subscription each.
    OnModelDetached(bar);
    bar->Buttons.AddObserver(&m_oButtonList);
    bar->ResetButtonState.AddObserver(&m_oHighlightAll);
    bar->Description.AddObserver(&m_oDescription);
}

void NavBarView::OnModelDetached(DataView::IModel* model)
{
    auto* bar = dynamic_cast<DataView::NavBarDataView*>(model);
    if (!bar) return;
    // These must mirror the subscriptions made on attach, which calls this method first to avoid
    // doubles. An observer added there and not removed here would be subscribed twice after a
    // second attach.
    bar->Buttons.RemoveObserver(&m_oButtonList);
    bar->ResetButtonState.RemoveObserver(&m_oHighlightAll);
    bar->Description.RemoveObserver(&m_oDescription);
}

bool NavBarView::OnButtonList(DataView::IModel* model)
{
    // A model that is no button list becomes null, and FillButtons then only hides the bar's six
    // buttons.
    return FillButtons(dynamic_cast<DataView::ButtonList*>(model));
}

bool NavBarView::FillButtons(DataView::ButtonList* list)
{
    NavBar* bar = FindNavBar();
    if (!bar) return true;
    bar->HideButtons();
    Widget* holder = bar->FindChildByName(kButtonsObject);
    if (!holder || !list) return true;
    // The list names the buttons the page shows: a button of the bar it leaves out (one the
    // bar's movie holds beyond the bar's own six) stays hidden too, not shown without a text.
    for (size_t i = 0; i < holder->GetChildCount(); ++i)
        if (Button* button = AsNavButton(holder->GetChildAt(i))) button->SetVisible(false);
    // Entries are matched by name, not by position. If two entries name the same button, the later
    // one decides its visibility, enabled state and text, while an image or response from the
    // earlier one stays unless the later one brings its own.
    for (size_t i = 0; i < list->GetCount(); ++i) {
        DataView::Button& entry = list->Row(i);
        Button* button = IsSet(entry.Name.Get()) ? AsNavButton(holder->FindChild(entry.Name.Get())) : nullptr;
        if (!button) continue;
        // A greyed button stays on the bar but cannot be pressed; a hidden one goes whatever
        // its "Visible" says. Every other state is a usable button.
        const int32_t state = entry.State.Get();
        // Visibility and use are set apart: "Visible" true with kDisabled gives a shown button
        // that is not enabled, while "Visible" false with an ordinary state gives a hidden button
        // that is still enabled.
        button->SetVisible(entry.Visible.Get() && state != CXR_ZOMultiStateObject::kHidden);
        button->SetEnabled(state != CXR_ZOMultiStateObject::kDisabled && state != CXR_ZOMultiStateObject::kHidden);
        // The text is handed over even when empty, so it replaces the last one; an empty image or
        // response leaves what the button already has.
        button->SetIconText(entry.Text.Get());
        if (IsSet(entry.Image.Get())) button->SetImageByName(entry.Image.Get());
        if (IsSet(entry.Response.Get())) button->SetResponse(entry.Response.Get());
    }
    return true;
}

bool NavBarView::OnHighlightAll(DataView::IModel* model)
{
    bool on = false;
    // Only a change to true acts; the switch going back to false, or a model without a flag,
    // leaves the buttons alone.
    if (!DataView::TryGetValue(model, &on) || !on) return false;
    NavBar* bar = FindNavBar();
    Widget* holder = bar ? bar->FindChildByName(kButtonsObject) : nullptr;
    if (!holder) return false;
    for (size_t i = 0; i < holder->GetChildCount(); ++i) {
        Button* button = AsNavButton(holder->GetChildAt(i));
        // A button without a bound navigation object gives null here and is passed over.
        auto* nav = button ? dynamic_cast<CXR_ZNavigationObj*>(button->GetObject()) : nullptr;
        // A greyed button keeps its disabled look.
        if (nav && nav->IsEffectivelyEnabled()) nav->SetState(kHighlightState);
    }
    return false;
}

bool NavBarView::OnDescription(DataView::IModel* model)
{
    const auto* description = dynamic_cast<const DataView::WrappedProperty<TextLib::TextEntry>*>(model);
    Plugin* plugin = FindPlugin("NavBar");
    Widget* text = plugin ? plugin->FindChildByName("TXT_scrolling") : nullptr;
    // A model of another type leaves the text on screen as it is.
    if (description && text && text->GetTypeDescriptor()->IsA(Label::kType))
        static_cast<Label*>(text)->SetText(description->Get());
    return false;
}

} // namespace Widgets
