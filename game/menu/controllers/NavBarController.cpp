/*
 * Copies button records of the database into button views and lets other code find, show, restyle
 * or retitle one nav bar button by name. The by-name functions fetch the shared bar view afresh on
 * each call and commit after a change, while the fill functions mark values as changed without
 * committing. The controller fills that same view from its page parameters on activation and on
 * rebind. It posts its page's events to the other layers and answers their messages by switching
 * two published flags.
 */
#include "game/menu/controllers/NavBarController.h"

#include "fsm/LayerMessage.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/FrontEndIds.h"
#include "libs/db/Queries.h"
#include "libs/db/TableRecords.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/widget/ButtonListModel.h"
#include "libs/widget/ButtonModel.h"
#include "libs/widget/MultiStateObject.h"
#include "libs/widget/NavBarDataView.h"

ZUN_METADATA_DEFINE(NavBarController, "NavBarController")
{
    c.Member("NavigationInputConfig", &NavBarController::m_oInputConfig);
    c.Member("Visible", &NavBarController::m_bVisible);
    c.Member("Enabled", &NavBarController::m_bEnabled);
}

namespace {

// A parameter naming an id, written either as the id or as its name.
bool GetIdParameter(const ViewController& controller, const char* name, ZUN::CObjectId& out)
{
    // The out id is written only when the parameter exists and holds an id or text; in the other
    // cases the caller's id stays as it was.
    ZUN::GVariant value;
    if (!controller.GetParameter(name, value)) return false;
    if (value.GetType() == ZUN::GVariant::kObjectId) out = ZUN::CObjectId::FromHash(value.GetObjectId());
    else if (value.IsText()) out = ZUN::CObjectId(value.GetString());
    else return false;
    return true;
}

template <typename T>
void SetMarked(Widgets::DataView::WrappedProperty<T>& property, const T& value)
{
    // The mark does not depend on the old value, so setting an equal value still counts as a
    // change.
    property.Set(value);
    property.SetChanged(true);
}

void SetText(Widgets::DataView::WrappedProperty<TextLib::TextEntry>& property, const TextLib::TextEntry& value)
{
    // The entry is written in place through GetValue instead of Set, so the change mark has to
    // follow by hand.
    property.GetValue().Assign(value);
    property.SetChanged(true);
}

} // namespace

namespace FrontEnd {

namespace {

template <typename TButton>
bool FillButtons(Widgets::DataView::WrappedDataViewArrayProperty<TButton>& list, const ZUN::CObjectId& id)
{
    const DB::ButtonList* record = DB::FindButtonList(id);
    if (!record) return false;
    list.Clear();
    // The list carries a mark of its own besides those of its rows: a record without buttons has
    // no row that could show the change.
    list.SetChanged(true);
    list.Resize(record->m_aButtons.Count());
    for (size_t i = 0; i < record->m_aButtons.Count(); ++i) {
        const DB::Button* from = record->m_aButtons[i];
        TButton& to = list.Row(i);
        // A null record entry leaves its row as the resize made it, so row i still stands for
        // record button i.
        if (!from) continue;
        SetMarked<const char*>(to.Name, from->m_szName.c_str());
        SetMarked<const char*>(to.Image, from->m_szImage.c_str());
        SetMarked(to.Visible, from->m_bVisible);
        SetText(to.Text, from->m_Text);
        SetMarked<const char*>(to.Response, from->m_szResponse.c_str());
        // The cast gives the property's own enum type: SetMarked deduces T from both arguments and
        // would not compile with two different types.
        SetMarked(to.State, CXR_ZOMultiStateObject::EState(CXR_ZOMultiStateObject::ParseState(from->m_szState.c_str())));
        SetText(to.Description, from->m_Description);
        SetText(to.LongDescription, from->m_LongDescription);
    }
    return true;
}

} // namespace

bool FillButtonList(Widgets::DataView::ButtonList& list, const ZUN::CObjectId& id) { return FillButtons(list, id); }

bool FillButtonList(Widgets::DataView::WrappedDataViewArrayProperty<Widgets::DataView::Button>& list,
                    const ZUN::CObjectId& id)
{
    return FillButtons(list, id);
}

bool FillButtonList(Widgets::DataView::WrappedDataViewArrayProperty<Widgets::DataView::ButtonNewObject>& list,
                    const ZUN::CObjectId& id)
{
    return FillButtons(list, id);
}

// Changes Visible alone. A button put into kHidden and then shown through here keeps the state
// kHidden, so FindNavBarButtonOfResponse still passes it over and IsNavBarButtonInState answers
// false for kHidden.
bool SetNavBarButtonVisible(const char* buttonName, bool visible)
{
    Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
    if (!bar || !buttonName) return false;
    Widgets::DataView::Button* button = bar->Buttons.FindButton(buttonName);
    if (!button) return false;
    SetMarked(button->Visible, visible);
    bar->CommitChanges();
    return true;
}

bool SetNavBarButtonState(const char* buttonName, CXR_ZOMultiStateObject::EState state)
{
    Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
    if (!bar || !buttonName) return false;
    Widgets::DataView::Button* button = bar->Buttons.FindButton(buttonName);
    if (!button) return false;
    SetMarked(button->State, state);
    // Visible follows from the state: kDisabled gives true and kHidden gives false, so going from
    // kHidden back to kDefault also shows the button again.
    SetMarked(button->Visible, state != CXR_ZOMultiStateObject::kHidden);
    bar->CommitChanges();
    return true;
}

bool IsNavBarButtonInState(const char* buttonName, CXR_ZOMultiStateObject::EState state)
{
    Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
    const Widgets::DataView::Button* button = bar && buttonName ? bar->Buttons.FindButton(buttonName) : nullptr;
    // Both values must agree. A button in kDefault whose Visible was set to false by
    // SetNavBarButtonVisible does not count as standing in kDefault.
    return button && button->State.Get() == state &&
           button->Visible.Get() == (state != CXR_ZOMultiStateObject::kHidden);
}

bool SetNavBarButtonText(const char* buttonName, const TextLib::TextEntry& text)
{
    Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
    Widgets::DataView::Button* button = bar && buttonName ? bar->Buttons.FindButton(buttonName) : nullptr;
    if (!button) return false;
    SetText(button->Text, text);
    bar->CommitChanges();
    return true;
}

const char* FindNavBarButtonOfResponse(const char* response)
{
    Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
    // An empty response is turned away at once, so it cannot pair with a button whose own Response
    // is empty.
    if (!bar || !response || !*response) return nullptr;
    for (size_t i = 0; i < bar->Buttons.GetCount(); ++i) {
        const Widgets::DataView::Button& button = bar->Buttons.Row(i);
        const char* asked = button.Response.Get();
        const int32_t state = button.State.Get();
        const bool usable = button.Visible.Get() && state != CXR_ZOMultiStateObject::kHidden &&
                            state != CXR_ZOMultiStateObject::kDisabled;
        // The first match in list order wins. A button without a name is skipped, because the name
        // is the result and null already means that nothing was found.
        if (usable && asked && button.Name.Get() && PlixName::EqualNoCase(asked, response)) return button.Name.Get();
    }
    return nullptr;
}

// The sender is compared with the id of the controller class, so the question needs no pointer to
// the live bar.
bool IsFromNavBar(const LayerMessage& message) { return message.sender.IsEqual(NavBarController::kType.GetId()); }

} // namespace FrontEnd

NavBarController::NavBarController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                   IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    // The published members have their default values by now, and m_published is declared after
    // them, so it is also destroyed before them.
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
}

void NavBarController::LoadConfiguration()
{
    // One id serves both lookups, which works because it is used only after a lookup that
    // succeeded. A parameter that is absent keeps what the bar had: the old buttons stay, or the
    // old input configuration.
    ZUN::CObjectId id;
    Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
    if (bar && GetIdParameter(*this, "ButtonList", id)) FrontEnd::FillButtonList(bar->Buttons, id);
    if (GetIdParameter(*this, "NavigationInputCfg", id)) m_oInputConfig = id;
}

void NavBarController::OnActivate()
{
    LoadConfiguration();
}

void NavBarController::OnRebind()
{
    LoadConfiguration();
    // The request is marked as changed even if the value is still true from an earlier rebind, so
    // a second rebind asks for the reset again. The page is refreshed last, when the new input
    // configuration is already in place.
    if (Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView())
        SetMarked(bar->ResetButtonState, true);
    FrontEnd::RefreshPage(*this);
}

void NavBarController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (!name || FrontEnd::EventIs(name, "VIEW_DISPLAYED")) return;
    // Only the event's name travels on; its value is not passed. The page's registry goes along as
    // the context of the message.
    FrontEnd::PostLayerMessage(*this, name, "*", GetRegistry(), name);
}

void NavBarController::OnLayerMessage(const LayerMessage& message)
{
    static constexpr ZUN::CObjectId kHide{"NAVBAR_HIDE"}, kShow{"NAVBAR_SHOW"}, kEnable{"NAVBAR_ENABLE"},
        kDisable{"NAVBAR_DISABLE"};
    if (message.message == kHide) {
        // The flag changes before the refresh, since the page reads it through the published
        // member "Visible".
        m_bVisible = false;
        FrontEnd::RefreshPage(*this);
    } else if (message.message == kShow) {
        m_bVisible = true;
        FrontEnd::RefreshPage(*this);
    }
    if (message.message == kEnable) {
        m_bEnabled = true;
        FrontEnd::RefreshPage(*this);
    } else if (message.message == kDisable) {
        m_bEnabled = false;
        FrontEnd::RefreshPage(*this);
    }
}
