// A buy page of the career shop (cars, colours or liveries): the goods on its picture menu
// bar (the shared "DynamicMenuBarPlayerImageDataView", the colours' transformed one), each
// owned, unlocked, new or locked, a locked one naming in the bottom bar what unlocks it;
// the purchase asked for ("ConfirmBuyDialog") and made on "CONFIRM_BUY"; and on the way
// out ("LEAVE_SHOP") the career saved ("SHOP_SAVE") when something was bought. The
// catalogue beside it on the screen (CareerShopCatalogueController) follows the focus
// through its init and scroll actions, skipped when the screen has no catalogue.
#pragma once
#include <cstdint>
#include <vector>

#include "fsm/ViewController.h"
#include "game/careerpages/CareerShopItems.h"
#include "game/dataviews/CareerShopListDataView.h"

namespace Widgets::DataView {
class DynamicMenuBarPlayerImageDataView;
class ButtonPlayerImageObject;
} // namespace Widgets::DataView

inline constexpr ZUN::TypeDescriptor kCareerShopBuyControllerType{"CareerShopBuyController", &ViewController::kType};

class CareerShopBuyController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerShopBuyControllerType;
    static constexpr const char* kConfirmDialog = "ConfirmBuyDialog";

    CareerShopBuyController(CareerShopItems::Goods goods, Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                            IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Rebuilds the list and the menu bar, the cursor on the shop's start row.
    void OnActivate() override;
    // "VIEW_DISPLAYED", "UPDATE_SELECTED_BUTTON" (the catalogue beside turns a page),
    // "CONFIRM" (and the menu bar's press), "CONFIRM_BUY", "LEAVE_SHOP", "BACK".
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    CareerShopItems::Goods GetGoods() const { return m_eGoods; }
    const std::vector<ZUN::CObjectId>& GetItems() const { return m_aItems; }
    // The focused item: the menu bar's "CurrentFocus", shared with the bar and the pages
    // beside it (0 without the bar).
    int32_t GetFocus() const;
    bool HasBought() const { return m_bBought; }
    // How many focus moves the page has told the other pages of ("MENU_BAR_FOCUS_CHANGED").
    uint32_t GetFocusNotices() const { return m_uFocusNotices; }
    // Whether a move of the focus from `from` to `to` turns the catalogue forward: for cars
    // when `to` is after `from`; for colours and liveries the same, but the last to the first
    // is forward and the first to the last backward.
    static bool IsForwardMove(CareerShopItems::Goods goods, int32_t from, int32_t to, size_t count);
    // Whether the page's lists can be built: both shop providers, and for colours and
    // liveries the player's choices as well.
    bool HasProviders() const;
    // Whether the focused item may be asked for: not owned, unlocked and (with `money`)
    // within the career's money.
    bool IsFocusedPurchasable(bool money) const;

    // The page's menu bar, when the layer manager keeps it.
    static Widgets::DataView::DynamicMenuBarPlayerImageDataView* GetMenuBar(CareerShopItems::Goods goods);
    // The page open now (null: none), for the run report.
    static const CareerShopBuyController* GetOpen();
    ~CareerShopBuyController() override;

protected:
    // The car page's category (null: every category).
    ZUN::CObjectId m_oCategory;

private:
    void Refresh();
    void FillList();
    void FillButton(size_t index);
    void Focus(int32_t index);
    void ShowFocusedInNavBar();
    void Confirm();
    void Buy();
    // The catalogue beside shows the focused item (its init action; nothing without it).
    void RunCatalogueInit();

    CareerShopItems::Goods m_eGoods;
    std::vector<ZUN::CObjectId> m_aItems;
    DataView::CareerShopListDataView m_List;
    bool m_bBought = false;
    bool m_bCarBought = false;
    uint32_t m_uFocusNotices = 0;
};
