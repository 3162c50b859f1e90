// The page view of the nav bar shown under the menu pages. It keeps its own navigation,
// clears the description when shown, and follows the shared nav-bar data view: its button
// list fills the buttons of the bar's "MOV_BTN_NAV", its "Description" is the text of the
// bar's "TXT_scrolling", and "ResetButtonState" puts every one of those buttons but the
// greyed ones back in its highlighted state.
#pragma once
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/View.h"

namespace Widgets {

class NavBar;

namespace DataView {
class ButtonList;
class NavBarDataView;
} // namespace DataView

class NavBarView : public View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kNavBarViewTypeDescriptor;
    // The text the description shows until a page describes something.
    static constexpr const char* kEmptyText = "EMPTY_STRING";
    // The child of the bar that holds the buttons a button list names.
    static constexpr const char* kButtonsObject = "MOV_BTN_NAV";
    // The navigation state the buttons are put back in.
    static constexpr uint8_t kHighlightState = 2;

    NavBarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~NavBarView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The view's show; then the bar's "TXT_scrolling" shows "EMPTY_STRING".
    void OnShow() override;
    // A transition the parent page expects is the parent's to decide first; what it leaves
    // (-1) is the view's own handling (its buttons, then the nav bar's clicks).
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    // The child views, then the page data's navigation input configuration.
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    // The child views; then, for each of "Visible" and "Enabled" the page's controller
    // has, "Controller/Visible" shows or hides the movie and "Controller/Enabled" switches
    // its navigation; then the navigation input configuration.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // A nav-bar data view: its "Buttons", "Description" and "ResetButtonState" are followed.
    void OnModelAttached(DataView::IModel* model) override;
    void OnModelDetached(DataView::IModel* model) override;

    // Hides the bar's six buttons; then each entry of the list shows or hides the child of
    // "MOV_BTN_NAV" it names and gives it its text, and its picture and response when they
    // are not empty. The entry's "State" says how the button stands: "DISABLED" greys it
    // (shown as "Visible" says, but it cannot be pressed), "HIDDEN" hides it whatever
    // "Visible" says, any other state leaves it usable. Missing pieces are skipped; always
    // true.
    bool FillButtons(DataView::ButtonList* list);
    // The list changed: the buttons are filled from it.
    bool OnButtonList(DataView::IModel* model);
    // True: each of the bar's six PC buttons held directly by "MOV_BTN_NAV" goes to the
    // highlighted state, but a greyed one. Always false.
    bool OnHighlightAll(DataView::IModel* model);
    // The description changed: the bar's "TXT_scrolling" shows it. Always false.
    bool OnDescription(DataView::IModel* model);

    NavBar* FindNavBar() const;

private:
    DataView::DataRequesterFunctor<NavBarView> m_oButtonList;
    // Set while the parent decides, so that the parent handing the transition back to its
    // child views reaches this view's own handling instead of asking again.
    bool m_bAskingParent = false;
    DataView::DataRequesterFunctor<NavBarView> m_oHighlightAll;
    DataView::DataRequesterFunctor<NavBarView> m_oDescription;
};

} // namespace Widgets
