// A page around a static menu bar: it listens to its bar (found by "MenuBarName" when the
// page shows), tells its controller the selected index under each "OnFocusChangedAction"
// event name when the focus moves, and turns a pressed item of the bar into
// "MenuBarItemSelected" with the item's response before the page's own handling of the
// press.
#pragma once
#include <string>
#include <vector>

#include "libs/genericlib/IObject.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/View.h"

namespace Widgets {

class StaticMenuBar;

class StaticMenuBarView : public View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kStaticMenuBarViewTypeDescriptor;
    static constexpr const char* kItemSelectedEvent = "MenuBarItemSelected";
    static constexpr const char* kButtonPressedTransition = "TRANS_BUTTON_PRESSED";
    static constexpr const char* kUpdateSelectedEvent = "UPDATE_SELECTED_BUTTON";
    static constexpr const char* kItemSelectableEvent = "FOCUSED_ITEM_SELECTABLE";
    static constexpr const char* kDescriptionEvent = "DESCRIPTION_CHANGED_REQUEST";

    // How a description travels to the controller: a literal text as wide text, a
    // dictionary text as its id.
    static ZUN::GVariant DescriptionValue(const TextLib::TextEntry& description);

    StaticMenuBarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~StaticMenuBarView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds its bar and listens to it, then the page's show; takes the navigation when
    // "RequestFocus" is on, and switches the movie's wrap-around focus search on whatever
    // the bar's "CircularNavigation" said.
    void OnShow() override;
    // With the movie's navigation on: the page's handling, then each focus event name to
    // the controller: "UPDATE_SELECTED_BUTTON" with the bar's selected index followed by
    // "FOCUSED_ITEM_SELECTABLE" (false for an item named with "_lock" or "_dis"), any
    // other name without a value.
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;
    // With a controller: "TRANS_BUTTON_PRESSED" queues the selected item's own transition;
    // an item of the bar with a response sends "MenuBarItemSelected" with it first. Then
    // the page's handling.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    // The bar's focused item changed: its description goes to the controller as
    // "DESCRIPTION_CHANGED_REQUEST"; without a controller yet, at the first update that
    // finds one.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    void Update(float dt) override;
    bool IsDescriptionPending() const { return m_bDescriptionPending; }

    void SetMenuBarName(const ZUN::TString& name) { m_szMenuBarName = name.c_str(); }
    void AddFocusChangedAction(const ZUN::TString& event) { m_aFocusActions.emplace_back(event.c_str()); }
    void SetRequestFocus(bool on) { m_bRequestFocus = on; }
    bool IsRequestFocus() const { return m_bRequestFocus; }
    StaticMenuBar* GetMenuBar() const { return m_pMenuBar; }
    const std::vector<std::string>& GetFocusChangedActions() const { return m_aFocusActions; }

private:
    std::string m_szMenuBarName;
    std::vector<std::string> m_aFocusActions;
    bool m_bRequestFocus = true;
    StaticMenuBar* m_pMenuBar = nullptr;
    bool m_bDescriptionPending = false;
    TextLib::TextEntry m_oPendingDescription;
};

} // namespace Widgets
