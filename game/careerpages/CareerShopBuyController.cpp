/*
 * Runs a buy page from one list of item ids, rebuilt on activation. The same index addresses an
 * item in that list, its row in the shop list and its button on the menu bar, so the row is always
 * filled before the button that copies it. The focus lives in the menu bar's data view and is read
 * from there each time. Events move the focus, ask for the purchase or make it, and each of these
 * ends by bringing the bottom bar or the catalogue into step.
 */
#include "game/careerpages/CareerShopBuyController.h"

#include "game/career/CareerShopListFillers.h"
#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerColourSwatch.h"
#include "game/careerpages/CareerShopCatalogueController.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"
#include "libs/widget/DynamicMenuBarTransformedPlayerImageDataView.h"

namespace {

using Widgets::DataView::ButtonPlayerImageObject;
using Widgets::DataView::DynamicMenuBarPlayerImageDataView;

// Set when a page is activated and cleared by that page's destructor; it does not own the page.
const CareerShopBuyController* s_pOpenShopPage = nullptr;

} // namespace

CareerShopBuyController::CareerShopBuyController(CareerShopItems::Goods goods, Widgets::View* page,
                                                 ZUN::CXR_MetadataRegistryContext* registry,
                                                 IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_eGoods(goods)
{
}

bool CareerShopBuyController::IsForwardMove(CareerShopItems::Goods goods, int32_t from, int32_t to, size_t count)
{
    // The ends are tested before the plain comparison, which would give the opposite answer there:
    // with 5 colours, 4 to 0 is forward although 4 > 0, and 0 to 4 is backward. Cars skip this and
    // go by the comparison alone.
    if (goods != CareerShopItems::kCars && count > 1) {
        const int32_t last = int32_t(count) - 1;
        if (from == last && to == 0) return true;
        if (from == 0 && to == last) return false;
    }
    return from < to;
}

int32_t CareerShopBuyController::GetFocus() const
{
    const DynamicMenuBarPlayerImageDataView* bar = GetMenuBar(m_eGoods);
    return bar ? bar->CurrentFocus.Get() : 0;
}

bool CareerShopBuyController::HasProviders() const
{
    if (!FrontEnd::GetModule<ICareerBuyableItemsModule>(*this) || !FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this))
        return false;
    return m_eGoods == CareerShopItems::kCars || FrontEnd::GetModule<IPlayerChoices>(*this) != nullptr;
}

void CareerShopBuyController::RunCatalogueInit()
{
    using Catalogue = CareerShopCatalogueController;
    // The names come from the catalogue class itself, so both sides agree on them. The action is
    // called at once with the focused index, so the focus has to be set before this runs.
    GetControllerAction(ZUN::CObjectId(Catalogue::GetInitActionName(m_eGoods)),
                        ZUN::CObjectId(Catalogue::GetProviderName(m_eGoods)))({ZUN::GVariant::FromInt(GetFocus())});
}

CareerShopBuyController::~CareerShopBuyController()
{
    // Only the page still registered clears the pointer; when another page has been activated
    // since, its entry stays.
    if (s_pOpenShopPage == this) s_pOpenShopPage = nullptr;
}

const CareerShopBuyController* CareerShopBuyController::GetOpen() { return s_pOpenShopPage; }

DynamicMenuBarPlayerImageDataView* CareerShopBuyController::GetMenuBar(CareerShopItems::Goods goods)
{
    // The colours' bar is a different data view, handed out through the common type, so the other
    // methods need not tell the two apart.
    if (goods == CareerShopItems::kColors)
        return FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarTransformedPlayerImageDataView>();
    return FrontEnd::ExistingDataView<DynamicMenuBarPlayerImageDataView>();
}

void CareerShopBuyController::OnActivate()
{
    // The order matters: Refresh builds the buttons and sets the focus, which the bottom bar and
    // the catalogue then read.
    s_pOpenShopPage = this;
    Refresh();
    ShowFocusedInNavBar();
    RunCatalogueInit();
}

void CareerShopBuyController::Refresh()
{
    const ICareerBuyableItemsModule* buyable = FrontEnd::GetModule<ICareerBuyableItemsModule>(*this);
    const ICareerUnlockableItemsModule* unlockable = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    DynamicMenuBarPlayerImageDataView* bar = GetMenuBar(m_eGoods);
    // Tested before anything is collected, so a missing bar or provider leaves the items and
    // buttons as they were.
    if (!bar || !HasProviders()) return;
    m_aItems = CareerShopItems::Collect(m_eGoods, m_oCategory, buyable, unlockable);
    FillList();
    // One button for each item, sized before the filling because FillButton passes over an index
    // the bar doesn't have.
    bar->Buttons.Resize(m_aItems.size());
    for (size_t i = 0; i < m_aItems.size(); ++i) FillButton(i);
    if (m_eGoods == CareerShopItems::kColors) {
        // Each colour's button shows the colour itself.
        bar->Images.Resize(m_aItems.size());
        for (size_t i = 0; i < m_aItems.size(); ++i) {
            CareerColourSwatch::Fill(bar->Images.Row(i), DB::FindCareerColor(m_aItems[i]));
            // The swatch is written through the row's own object, so the element is marked as
            // changed by hand, as FillButton does for its button.
            bar->Images[i].SetChanged(true);
        }
    }
    // The list's selected row is the start when it exists: with 6 items 0 to 5 are kept, and -1 or
    // 6 becomes 0. An empty shop also gets 0, so those who read the focus check it against the
    // item count.
    int32_t cursor = m_List.SelectedRow.Get();
    if (cursor < 0 || size_t(cursor) >= m_aItems.size()) cursor = 0;
    bar->InitialFocus.Set(cursor);
    bar->CurrentFocus.Set(cursor);
    bar->CommitChanges();
}

void CareerShopBuyController::FillList()
{
    const ICareerBuyableItemsModule* buyable = FrontEnd::GetModule<ICareerBuyableItemsModule>(*this);
    const ICareerUnlockableItemsModule* unlockable = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    // The shop's own list fill makes the rows; the menu bar's buttons show them.
    switch (m_eGoods) {
    case CareerShopItems::kCars: FillCareerVehicleShopList(m_List, m_aItems, buyable, unlockable); break;
    case CareerShopItems::kColors: FillCareerColourShopList(m_List, m_aItems, buyable, unlockable); break;
    case CareerShopItems::kLiveries: FillCareerLiveryShopList(m_List, m_aItems, buyable, unlockable); break;
    }
}

void CareerShopBuyController::FillButton(size_t index)
{
    DynamicMenuBarPlayerImageDataView* bar = GetMenuBar(m_eGoods);
    // Items, buttons and rows are sized separately, so the index is checked against all three
    // before it is used.
    if (!bar || index >= m_aItems.size() || index >= bar->Buttons.GetCount()) return;
    if (index >= m_List.Rows.GetCount()) return;
    const DataView::CareerShopListDataView::Row& row = m_List.Rows[index];
    ButtonPlayerImageObject& button = bar->Buttons.Row(index);
    button.Text.Set(row.Name.Get());
    button.Description.Set(row.Label.Get());
    button.Image.Set(row.Image.Get());
    button.PlayerImage.Set(row.StatusImage.Get());
    button.NewObjectVisible.Set(row.IsNew.Get());
    button.Response.Set(row.Action.Get());
    // Only the locked state carries over to the button; any other row state shows as the default
    // one.
    button.State.Set(row.State.Get() == DataView::CareerShopListDataView::kRowLocked ? CXR_ZOMultiStateObject::kLocked
                                                                                       : CXR_ZOMultiStateObject::kDefault);
    button.Visible.Set(true);
    // Emptied first, so an item unlocked since the last fill doesn't keep its old unlock text.
    button.LongDescription.Set(TextLib::TextEntry());
    if (button.State.Get() == CXR_ZOMultiStateObject::kLocked) {
        const IOptionsModule* options = FrontEnd::GetModule<IOptionsModule>(*this);
        // Without the options module the text uses metric units.
        const bool imperial = options && !options->GetKMSpeedUnitActive();
        CareerShopItems::FillUnlockText(m_eGoods, m_aItems[index], button, button.LongDescription, imperial);
    }
    bar->Buttons[index].SetChanged(true);
}

bool CareerShopBuyController::IsFocusedPurchasable(bool money) const
{
    const ICareerBuyableItemsModule* buyable = FrontEnd::GetModule<ICareerBuyableItemsModule>(*this);
    const ICareerUnlockableItemsModule* unlockable = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    const int32_t focus = GetFocus();
    if (!buyable || !unlockable || focus < 0 || size_t(focus) >= m_aItems.size()) return false;
    const ZUN::CObjectId& item = m_aItems[size_t(focus)];
    const int32_t kind = CareerShopItems::BuyableKind(m_eGoods);
    // An unlocked item not yet owned but too dear gives true without `money` and false with it. An
    // owned or locked item gives false either way.
    return !buyable->IsBought(kind, item) &&
           unlockable->IsItemUnlocked(CareerShopItems::UnlockableKind(m_eGoods), item) &&
           (!money || buyable->CanAfford(kind, item));
}

void CareerShopBuyController::ShowFocusedInNavBar()
{
    DynamicMenuBarPlayerImageDataView* bar = GetMenuBar(m_eGoods);
    const int32_t focus = GetFocus();
    // A focus without a button leaves the description as it is, but the confirm button is still
    // updated below, and hidden when no item stands at the focus.
    if (bar && focus >= 0 && size_t(focus) < bar->Buttons.GetCount()) {
        const ButtonPlayerImageObject& button = bar->Buttons.Row(size_t(focus));
        // A locked item names what unlocks it.
        TextLib::TextEntry text;
        text.Assign(button.State.Get() == CXR_ZOMultiStateObject::kLocked ? button.LongDescription.Get()
                                                                           : button.Description.Get());
        FrontEnd::ChangeNavBarDescription(text);
    }
    // Cars are checked against the money at once, colours and liveries when asked for.
    FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", IsFocusedPurchasable(m_eGoods == CareerShopItems::kCars));
}

void CareerShopBuyController::Focus(int32_t index)
{
    // Read before the focus moves, because the scroll action and the clearing of the new mark both
    // need the item being left.
    const int32_t previous = GetFocus();
    // The catalogue beside turns a page from the item left.
    const DynamicMenuBarPlayerImageDataView* shown = GetMenuBar(m_eGoods);
    const bool forward = shown ? IsForwardMove(m_eGoods, previous, index, shown->Buttons.GetCount()) : previous < index;
    using Catalogue = CareerShopCatalogueController;
    // Sent while the bar still holds the old focus, with the direction and the index left, not the
    // one arrived at.
    GetControllerAction(ZUN::CObjectId(Catalogue::GetScrollActionName(m_eGoods)),
                        ZUN::CObjectId(Catalogue::GetProviderName(m_eGoods)))(
        {ZUN::GVariant::FromBool(forward), ZUN::GVariant::FromInt(previous)});
    ICareerUnlockableItemsModule* unlockable = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    // The item left has been seen: its new mark goes.
    if (unlockable && previous >= 0 && size_t(previous) < m_aItems.size()) {
        unlockable->ClearNew(CareerShopItems::UnlockableKind(m_eGoods), m_aItems[size_t(previous)]);
        // The mark is cleared first, then the rows are made again, then the one button is copied
        // from its row; in another order the button would still show the mark.
        FillList();
        FillButton(size_t(previous));
    }
    DynamicMenuBarPlayerImageDataView* bar = GetMenuBar(m_eGoods);
    bool moved = false;
    // An index outside the bar or the items leaves the focus where it was. The button of the item
    // left is still committed, but the other pages are told nothing.
    if (bar && index >= 0 && size_t(index) < bar->Buttons.GetCount() && size_t(index) < m_aItems.size()) {
        bar->CurrentFocus.Set(index);
        moved = true;
    }
    if (bar) bar->CommitChanges();
    ShowFocusedInNavBar();
    if (!moved) return;
    // The other pages of the screen follow the item focused.
    FrontEnd::PostLayerMessage(*this, "MENU_BAR_FOCUS_CHANGED", "*");
    ++m_uFocusNotices;
}

void CareerShopBuyController::Confirm()
{
    // The money counts here for all goods. A colour that is too dear therefore shows the confirm
    // button, yet pressing it opens no dialog.
    if (IsFocusedPurchasable(true)) FrontEnd::FireLabel(*this, kConfirmDialog);
}

void CareerShopBuyController::Buy()
{
    ICareerBuyableItemsModule* buyable = FrontEnd::GetModule<ICareerBuyableItemsModule>(*this);
    // The purchase comes as an event of its own after the dialog, so ownership, lock and money are
    // checked again for the item focused now.
    if (!buyable || !IsFocusedPurchasable(true)) return;
    const size_t index = size_t(GetFocus());
    // A refused purchase leaves the page unchanged, and m_bBought with it, so it alone doesn't
    // make leaving fire "SHOP_SAVE".
    if (!buyable->Buy(CareerShopItems::BuyableKind(m_eGoods), m_aItems[index])) return;
    m_bBought = true;
    // The row is made again after the purchase so that the button copies the item's new state.
    FillList();
    FillButton(index);
    // The catalogue shows the item sold.
    RunCatalogueInit();
    if (DynamicMenuBarPlayerImageDataView* bar = GetMenuBar(m_eGoods)) bar->CommitChanges();
    // The tutorial is told at most once per page object, at its first car. The flag is set even
    // when there is no tutorial or it is over.
    if (m_eGoods == CareerShopItems::kCars && !m_bCarBought) {
        m_bCarBought = true;
        ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
        if (tutorial && !tutorial->IsTutorialOver()) tutorial->OnTag(ZUN::CObjectId("TUTORIAL_FIRST_CAR_BUY"));
    }
    // Comes last because the item is now owned: the purchase check fails for it and the confirm
    // button goes.
    ShowFocusedInNavBar();
}

void CareerShopBuyController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    using FrontEnd::EventIs;
    if (!name) return;
    if (EventIs(name, "VIEW_DISPLAYED")) {
        ShowFocusedInNavBar();
        // The livery shop's first visit shows its hint.
        ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
        const ZUN::CObjectId hint("FirstTimeShop");
        if (m_eGoods == CareerShopItems::kLiveries && tutorial && tutorial->IsFirstTime(hint)) TriggerDialog(hint);
    }
    else if (EventIs(name, "UPDATE_SELECTED_BUTTON")) Focus(value.GetInt());
    else if (EventIs(name, "CONFIRM")) Confirm();
    else if (EventIs(name, "MenuBarItemSelected")) {
        // The row pressed is the one asked for, focused first when the press came alone.
        if (value.GetInt() != GetFocus()) Focus(value.GetInt());
        // The focus is read again because Focus refuses an index out of range: with 6 items and
        // the focus on 2, a press giving 9 leaves it on 2, and nothing is confirmed.
        if (value.GetInt() == GetFocus()) Confirm();
    }
    else if (EventIs(name, "CONFIRM_BUY")) Buy();
    else if (EventIs(name, "LEAVE_SHOP") || EventIs(name, "BACK"))
        FrontEnd::FireLabel(*this, m_bBought ? "SHOP_SAVE" : "BACK");
}
