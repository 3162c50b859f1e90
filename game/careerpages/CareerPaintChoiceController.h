// A choice page of the career's paint (a colour slot's colours, or the livery patterns):
// what the team owns on the menu bar (the shared "DynamicMenuBarNewDataView", or its
// transformed twin), each focused item worn by the current car at once and the show-room
// car repainted, the pressed one kept, and "BACK" putting back what the car wore when the
// page was first entered, even after visits to other pages (kept in the internal package).
#pragma once
#include <cstdint>
#include <vector>

#include "fsm/ViewController.h"

namespace Widgets::DataView {
class ButtonNewObject;
class DynamicMenuBarNewDataView;
} // namespace Widgets::DataView

inline constexpr ZUN::TypeDescriptor kCareerPaintChoiceControllerType{"CareerPaintChoiceController",
                                                                     &ViewController::kType};

class CareerPaintChoiceController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerPaintChoiceControllerType;

    using ViewController::ViewController;
    ~CareerPaintChoiceController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The owned list and its buttons, then the cursor on what the car wears (item 0 when
    // it wears nothing listed), which is previewed.
    void OnActivate() override;
    // "UPDATE_SELECTED_BUTTON" (preview item n), "MenuBarItemSelected" (wear the focused
    // item, then back to the paint hub) and "BACK" (wear the first entry's again, then back).
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    void DeclareInternalPackage(DataPackageBuilder& builder) override;
    void FillInternalPackage(DataPackage& package) override;
    void ReadInternalPackage(DataPackage& package) override;

    const std::vector<ZUN::CObjectId>& GetItems() const { return m_aItems; }
    const ZUN::CObjectId& GetFocused() const { return m_oFocused; }
    const ZUN::CObjectId& GetLastAssigned() const { return m_oLastAssigned; }
    // How many previews the page has told the other pages of ("MENU_BAR_FOCUS_CHANGED").
    uint32_t GetFocusNotices() const { return m_uFocusNotices; }

protected:
    // The page's menu bar, when kept.
    virtual Widgets::DataView::DynamicMenuBarNewDataView* GetMenuBar() const = 0;
    // The owned items in database order.
    virtual std::vector<ZUN::CObjectId> CollectOwned() const = 0;
    virtual void FillButton(Widgets::DataView::ButtonNewObject& button, const ZUN::CObjectId& item) const = 0;
    // The bar's pictures of the listed items ("Images"); none by default.
    virtual void FillImages(Widgets::DataView::DynamicMenuBarNewDataView& bar, const std::vector<ZUN::CObjectId>& items) const
    {
        (void)bar;
        (void)items;
    }
    // What the car wears now (the null id when the page changes nothing) and the change.
    virtual ZUN::CObjectId GetWorn() const = 0;
    virtual void Wear(const ZUN::CObjectId& item) = 0;
    // The internal package's member.
    virtual const char* GetMemberName() const = 0;

private:
    void Preview(int32_t index);
    void RefreshShowRoom();

    std::vector<ZUN::CObjectId> m_aItems;
    ZUN::CObjectId m_oFocused;
    ZUN::CObjectId m_oLastAssigned;
    uint32_t m_uFocusNotices = 0;
};
