// A page around a dynamic menu bar: it owns the bar's list model (rows from the page data's
// "Controller/MenuBarQuery", or the "Buttons" of a menu-bar data view, columns from the
// view's column queries), hands the bar its pictures, transform and first focus, tells its
// controller each focus change under the "OnFocusChangedAction" names and a step as
// "EVENT_SWAP", turns the bar's "TRANS_BUTTON_PRESSED" into "MenuBarItemSelected" with the
// focused index, and describes the focused item ("DescriptionQuery") to the controller and
// in the nav bar. Its 27 balloons serve as the rows' sub-renderers.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/IObject.h"
#include "libs/widget/Balloon.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/DynamicMetadataModel.h"
#include "libs/widget/DynamicModelView.h"

class MetadataQuery;

namespace Widgets {

class DynamicMenuBar;

class DynamicMenuBarView : public DynamicModelView, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kDynamicMenuBarViewTypeDescriptor;
    static constexpr size_t kBalloonCount = 27;
    static constexpr const char* kBalloonObject = "MOV_baloon";
    static constexpr const char* kItemSelectedEvent = "MenuBarItemSelected";
    static constexpr const char* kUpdateSelectedEvent = "UPDATE_SELECTED_BUTTON";
    static constexpr const char* kDescriptionEvent = "DESCRIPTION_CHANGED_REQUEST";
    static constexpr const char* kSwapEvent = "EVENT_SWAP";
    static constexpr const char* kRefreshEvent = "REFRESH";
    static constexpr const char* kQueryPath = "Controller/MenuBarQuery";
    static constexpr const char* kInitialFocusPath = "Controller/InitialFocus";

    DynamicMenuBarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~DynamicMenuBarView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The page's show; finds the bar and listens to it; the balloons become the rows'
    // sub-renderers when the bar has them; with "RequestFocusOnInit" takes the navigation.
    void OnShow() override;
    // "FRM_NAV_EN" asks a controller without a data view to "REFRESH".
    int32_t OnFrameLabel(const char* label) override;
    // Takes the navigation once, unless it was taken at show.
    void Update(float dt) override;
    // "TRANS_BUTTON_PRESSED" (any case) becomes "MenuBarItemSelected" with the focused index.
    // In fixed mode a row's own click ("BTN_icon_NN", a button transition) of an item of
    // the list, unless it follows the pad's accept of that row, focuses the row and becomes
    // "MenuBarItemSelected" with its index.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    // The bar's focus change and step, told to the controller.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // The query's rows into the model (given to the bar the first time), the description,
    // then the child views.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // "Controller/InitialFocus" other than -1 focuses that item; the view parameters'
    // libraries as at InitFromParameters; then the child views.
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    // The view parameters' "DynMenuBarLibrary" and "DynMenuBarLibrarySet" loaded as the
    // page's texture library and set, each name once; then the child views.
    void InitFromParameters() override;
    // The view's, then "Transform".
    void RegisterDataProperties() override;
    // A menu-bar data view: its "Buttons" become the rows, its "Images" the pictures, a
    // changed "InitialFocus" the focus, a changed "Transform" the rows' transform.
    using View::SetDataView;
    bool SetDataView(DataView::IModel* model);
    bool OnModelChanged(DataView::IModel* model) override { return SetDataView(model); }
    // Follows the data view's "InitialFocus".
    void OnModelAttached(DataView::IModel* model) override;
    void OnModelDetached(DataView::IModel* model) override;
    // With "ResetOnDataSizeChange" the bar goes back to item 0; then OnMenuBarReset.
    void ResetMenuBar();
    virtual void OnMenuBarReset() {}
    // The "DescriptionQuery" text of the focused row, to the controller and the nav bar.
    void ShowDescription(const MetadataQuery& rows);

    void SetMenuBarName(const ZUN::TString& name) { m_szMenuBarName = name.c_str(); }
    void SetDescriptionQuery(const ZUN::TString& query) { m_szDescriptionQuery = query.c_str(); }
    void AddFocusChangedAction(const ZUN::TString& event) { m_aFocusActions.emplace_back(event.c_str()); }
    void SetResetOnDataSizeChange(bool on) { m_bResetOnDataSizeChange = on; }
    void SetRequestFocusOnInit(bool on) { m_bRequestFocusOnInit = on; }

    DynamicMenuBar* GetMenuBar() const { return m_pMenuBar; }
    DynamicMetadataModel& GetModel() { return m_oModel; }
    bool IsModelGiven() const { return m_bModelGiven; }
    bool IsNavigationTaken() const { return m_bNavigationTaken; }
    Balloon& GetBalloon(size_t i) { return m_aBalloons[i]; }
    // Balloons the rows asked for beyond the 27 (none attached for them).
    size_t GetMissingBalloons() const { return m_uiMissingBalloons; }

private:
    bool OnInitialFocus(DataView::IModel* model);
    void LoadLibraries();
    bool OnTransformData(DataView::IModel* model);
    // The bar takes the new rows: the first time the model itself.
    void TakeRows(bool sizeChanged, const MetadataQuery* query, DataView::IModel* images);
    void AttachBalloons();

    DynamicMetadataModel m_oModel;
    bool m_bModelGiven = false;
    // The row the bar's row of that click is, or -1 for another transition.
    int32_t ClickedRow(const CXR_ZTransitionSlot& slot) const;

    DynamicMenuBar* m_pMenuBar = nullptr;
    // The row the pad's accept chose, whose own click comes next; -1 when none.
    int32_t m_iAcceptedRow = -1;
    std::string m_szMenuBarName;
    std::string m_szDescriptionQuery;
    std::vector<std::string> m_aFocusActions;
    bool m_bResetOnDataSizeChange = false;
    bool m_bNavigationTaken = false;
    bool m_bRequestFocusOnInit = false;
    std::array<Balloon, kBalloonCount> m_aBalloons;
    size_t m_uiMissingBalloons = 0;
    DataView::DataRequesterFunctor<DynamicMenuBarView> m_oInitialFocus;
    DataView::IModel* m_pInitialFocusSource = nullptr;
};

} // namespace Widgets
