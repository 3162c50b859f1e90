// A page around a static menu bar: it listens to its bar (found by "MenuBarName" when the
// page shows), tells its controller the selected index under each "OnFocusChangedAction"
// event name when the focus moves, and turns a pressed item of the bar into
// "MenuBarItemSelected" with the item's response before the page's own handling of the
// press.
#pragma once
#include <string>
#include <vector>

#include "libs/genericlib/IObject.h"
#include "libs/widget/View.h"

namespace Widgets {

class StaticMenuBar;

class StaticMenuBarView : public View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kStaticMenuBarViewTypeDescriptor;
    static constexpr const char* kItemSelectedEvent = "MenuBarItemSelected";
    static constexpr const char* kButtonPressedTransition = "TRANS_BUTTON_PRESSED";

    StaticMenuBarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~StaticMenuBarView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds its bar and listens to it, then the page's show.
    void OnShow() override;
    // With the movie's navigation on: the page's handling, then each focus event name with
    // the bar's selected index to the controller.
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;
    // With a controller: "TRANS_BUTTON_PRESSED" queues the selected item's own transition;
    // an item of the bar with a response sends "MenuBarItemSelected" with it first. Then
    // the page's handling.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;

    void SetMenuBarName(const ZUN::TString& name) { m_szMenuBarName = name.c_str(); }
    void AddFocusChangedAction(const ZUN::TString& event) { m_aFocusActions.emplace_back(event.c_str()); }
    void SetRequestFocus(bool on) { m_bRequestFocus = on; }
    StaticMenuBar* GetMenuBar() const { return m_pMenuBar; }
    const std::vector<std::string>& GetFocusChangedActions() const { return m_aFocusActions; }

private:
    std::string m_szMenuBarName;
    std::vector<std::string> m_aFocusActions;
    bool m_bRequestFocus = true;
    StaticMenuBar* m_pMenuBar = nullptr;
};

} // namespace Widgets
