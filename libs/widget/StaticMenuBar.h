// The menu bar over the buttons its movie already holds: "BTN_icon_00" to "BTN_icon_08",
// each with an optional disabled twin "BTN_icon_00_dis" ... (a twin stands in for its own
// item when that one is hidden; a twin without its item is not an item). The movie's navigation moves
// the focus between them; the bar follows it, writes the focused item's description into
// the nav bar, shows the nav bar's confirm button only for items that are neither disabled
// ("_dis") nor locked ("_lock"), and tells its listeners (event 0 with the address of the
// item's description).
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/IObject.h"
#include "libs/widget/MenuBar.h"

namespace Widgets {

class Button;

class StaticMenuBar : public MenuBar, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kStaticMenuBarTypeDescriptor;
    static constexpr uint32_t kNoFocusedButton = 0xFFFFFFFFu;
    // Listener events.
    static constexpr int32_t kFocusedItemChanged = 0;

    StaticMenuBar(const char* name, View* owner);
    ~StaticMenuBar() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Collects the items and their twins, hands them the alignment on show and hide, gives
    // their balloons the items' texts, focuses the "FocusedButton" item when there is one,
    // then the menu bar's show.
    void OnShow() override;
    // The menu bar's, then, with "LastFocusedObj" saved, the restored item takes the focus.
    void ReadInternalPackage(ZUN::Metadata::DataPackageClass* package) override;
    // The plug-in's, then each item's "Balloon".
    void Update(float dt) override;
    // Nothing at all while the movie's navigation is off; else the focused item becomes
    // the selected one.
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;

    // The button's child "Balloon", when it has one, shows the button's description on the
    // side of its description alignment, its width kept and its height fitted to the text.
    static void AttachItemBalloon(Button& button);

    // The item's button when visible, else its visible disabled twin, else null.
    Button* GetItem(size_t index) const;
    // The item takes the navigation focus (the focus change then selects it).
    void SelectItem(int32_t index) override;
    // The wrap flag of the owner movie's navigation.
    void SetCircularNavigation(bool circular) override;
    void CollectAlignmentObjects() override;

    void SetFocusedButton(uint32_t index) { m_uiFocusedButton = index; }
    void SetManagePressInput(bool on) { m_bManagePressInput = on; }
    size_t GetItemCount() const { return m_aItems.size(); }
    uint32_t GetFocusedButton() const { return m_uiFocusedButton; }
    bool GetManagePressInput() const { return m_bManagePressInput; }

private:
    void ShowItemDescription(Button& button);
    void UpdateConfirmButton(const Button& button) const;
    void Describe(size_t index);
    bool IsNavigationOn() const;

    std::vector<Button*> m_aItems;
    std::vector<Button*> m_aDisabledItems; // item i's twin or null
    uint32_t m_uiFocusedButton = kNoFocusedButton;
    bool m_bManagePressInput = false;
};

} // namespace Widgets
