// The menu bar whose items come from a list model: nine table rows ("BTN_icon_00" to
// "BTN_icon_08" inside "MOV_table", each with its "_dis" and "_lock" looks). Fixed mode
// moves a highlight over the rows; scrolling mode ("Scrolling") scrolls the list under row
// 4, which always shows the focused item. The bar steps itself on direction input, tells
// its listeners (event 0: focus changed, 1: stepped by -1 or +1, 2: a direction released
// with its code), keeps the nav bar's confirm button hidden on disabled or locked rows,
// and queues "TRANS_BUTTON_PRESSED" when accept is pressed and released on one item. With
// "WindowedImageLoading" it streams the items' ".dds" pictures through a sliding window
// around the focused item.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libs/genericlib/IObject.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/widget/DynamicMetadataModel.h"
#include "libs/widget/MenuBar.h"
#include "libs/widget/PTK_CellListener.h"
#include "libs/widget/PTK_Table.h"
#include "libs/widget/ScrolledTable.h"

class PTK_ListModel;
class SlidingWindow;
struct SInputMessage;

namespace UI {
class TextureManagerBrowser;
}

namespace Widgets {

namespace DataView {
class IModel;
}

class IObjectSetTransform;

class DynamicMenuBar : public MenuBar, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kDynamicMenuBarTypeDescriptor;
    static constexpr const char* kTableObject = "MOV_table";
    static constexpr const char* kRowPrefix = "BTN_icon_";
    static constexpr const char* kAlternativePrefix = "UNUSED_INTERFACE";
    static constexpr const char* kButtonPressedTransition = "TRANS_BUTTON_PRESSED";
    // The rows' disabled ("_dis") and locked ("_lock") looks.
    static constexpr uint32_t kLayoutFlags = 10;
    // Scrolling mode draws the focused item here, its neighbours above and below.
    static constexpr int32_t kLeadInRow = 4;
    // Listener events.
    static constexpr int32_t kFocusedItemChanged = 0;
    static constexpr int32_t kStepped = 1;
    static constexpr int32_t kDirectionReleased = 2;
    // A cell of every row: its column and the movie object it binds.
    using CellName = std::pair<uint32_t, std::string>;

    DynamicMenuBar(const char* name, View* owner);
    ~DynamicMenuBar() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Builds the rows (once), names their cells, sets the scrolled table up in scrolling
    // mode or puts the highlight on the focused row, aligns on the rows' show and hide,
    // makes the sliding window with windowed loading; then the menu bar's show.
    void OnShow() override;
    // The menu bar's, then the restored index is focused again.
    void ReadInternalPackage(ZUN::Metadata::DataPackageClass* package) override;
    // Scrolling mode: the scrolled table's only; else the menu bar's.
    void OnFrameLabel(const char* label) override;
    // The rows (or the scrolled table) first, then the plug-in's widgets.
    bool OfferObject(CXR_ZPlacedObj* object) override;
    // Steps on the bar's own directions; accept remembers the focused item.
    bool OnInputPress(const SInputMessage& message) override;
    // Tells the released direction; accept released on the item it was pressed on, with no
    // step between, queues "TRANS_BUTTON_PRESSED".
    bool OnInputRelease(const SInputMessage& message) override;
    // The scrolled table's notices, passed on.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    // Scrolling mode: the scrolled table's current item.
    int32_t GetSelectedIndex() const override;
    // Focuses the item: the scrolled table's current item, or the highlighted row.
    void SelectItem(int32_t index) override;
    void SetCircularNavigation(bool circular) override;
    // Each row's current look and its first picture.
    void CollectAlignmentObjects() override;
    // After the list changed: the selection kept on the list, the rows filled again.
    virtual void Refresh();
    virtual void SetVertical(bool vertical);

    // Not owned; the table shows it at once.
    void SetModel(PTK_ListModel* model);
    PTK_ListModel* GetModel() const { return m_pModel; }
    // Not owned; null removes it. Applied to every label and picture the table fills.
    void SetTransform(IObjectSetTransform* transform);
    IObjectSetTransform* GetTransform() const { return m_oTransform.transform; }
    // Scrolling switches the alignment off.
    void SetScrolling(bool scrolling);
    void SetHighlightedRow(int32_t row);
    void SetNumTableImages(uint32_t count) { m_uiImages = count; }
    void SetNumTableTexts(uint32_t count) { m_uiTexts = count; }
    void SetNumTableWidgets(uint32_t count) { m_uiWidgets = count; }
    void SetNumTableSubRenderer(uint32_t count) { m_uiSubRenderers = count; }
    // The descriptor's two texts: a column number and a movie object name; an equal column
    // replaces the name, a column that is no number is refused.
    void AddTableImage(const PropertyStringList32& pair);
    void AddTableText(const PropertyStringList32& pair);
    void AddTableWidget(const PropertyStringList32& pair);
    // The rows' names are this prefix and their two-digit number ("BTN_icon_" unless set);
    // taken when the table is built at the first show.
    void SetRowPrefix(const ZUN::TString& prefix) { m_sRowPrefix = prefix.empty() ? kRowPrefix : prefix.c_str(); }
    const std::string& GetRowPrefix() const { return m_sRowPrefix; }
    void SetWindowedImageLoading(bool on) { m_bWindowedImageLoading = on; }
    void SetWindowedImageLoadingSize(uint32_t count) { m_uiWindowSize = count; }

    // The pictures the window streams: the ".dds" results of the image columns for each
    // query result, or the ".dds" names of each "Images" entry of a menu-bar data view. No
    // items leaves the lists as they were.
    void SetImageColumns(const std::vector<DynamicColumnEntry>& columns) { m_aImageColumns = columns; }
    void SetImageSourceQuery(const MetadataQuery& query);
    void SetImageSourceModel(DataView::IModel* images);

    // The focus moves one item; both answer false (the movie's navigation does not act).
    bool StepBack();
    bool StepForward();
    // The nav bar's "PCBTN_confirm" shows unless the focused row is disabled or locked.
    void UpdateConfirmButton();
    // Moves the window onto the item after the focused one (item 0 after the last).
    void PreloadNextImages();

    bool IsScrolling() const { return m_bScrolling; }
    bool IsVertical() const { return m_bVertical; }
    bool IsCircular() const { return m_bCircular; }
    bool IsWindowedImageLoading() const { return m_bWindowedImageLoading; }
    uint32_t GetWindowedImageLoadingSize() const { return m_uiWindowSize; }
    uint32_t GetSubRendererCount() const { return m_uiSubRenderers; }
    int32_t GetCursorRows() const { return m_iCursorRows; }
    uint32_t GetNumTableImages() const { return m_uiImages; }
    uint32_t GetNumTableTexts() const { return m_uiTexts; }
    uint32_t GetNumTableWidgets() const { return m_uiWidgets; }
    const std::vector<CellName>& GetTableImages() const { return m_aImages; }
    const std::vector<CellName>& GetTableTexts() const { return m_aTexts; }
    const std::vector<CellName>& GetTableWidgets() const { return m_aWidgets; }
    const std::vector<std::vector<std::string>>& GetItemTextures() const { return m_aItemTextures; }
    SlidingWindow* GetWindow() const { return m_pWindow.get(); }
    PTK_Table& GetTable() { return m_oTable; }
    ScrolledTable& GetScrolledTable() { return m_oScrolled; }

private:
    // Hands each filled cell to the row transform.
    struct TransformListener : PTK_CellListener {
        IObjectSetTransform* transform = nullptr;
        void OnLabelFilled(int32_t item, uint32_t column, Label* label) override;
        void OnBitmapFilled(int32_t item, uint32_t column, Bitmap* bitmap) override;
    };

    static void AddCellName(std::vector<CellName>& names, const PropertyStringList32& pair);
    bool IsNavigationHeld() const;
    // Every child plug-in must accept.
    bool ChildrenPress(const SInputMessage& message);
    bool ChildrenRelease(const SInputMessage& message);
    void FocusPrevious();
    void FocusNext();
    void FocusRow(int32_t index);
    int32_t LastIndex() const;
    void ResetItemTextures(size_t count);

    bool m_bScrolling = false;
    int32_t m_iScrolledHorizontal = 1;
    ScrolledTable m_oScrolled;
    PTK_Table m_oTable;
    PTK_ListModel* m_pModel = nullptr;
    TransformListener m_oTransform;
    bool m_bHighlightable = true;
    int32_t m_iLeadInRow = kLeadInRow;
    int32_t m_iCursorRows = 1;
    uint32_t m_uiImages = 0;
    uint32_t m_uiTexts = 0;
    uint32_t m_uiWidgets = 0;
    uint32_t m_uiSubRenderers = 0;
    std::vector<CellName> m_aImages;
    std::vector<CellName> m_aTexts;
    std::vector<CellName> m_aWidgets;
    bool m_bCircular = false;
    std::string m_sRowPrefix = kRowPrefix;
    bool m_bVertical = false;
    bool m_bWindowedImageLoading = false;
    std::vector<DynamicColumnEntry> m_aImageColumns;
    uint32_t m_uiWindowSize = 0;
    uint32_t m_uiWindowMargin = 0;
    MetadataQuery m_oImageQuery;
    bool m_bAcceptPressed = false;
    bool m_bSteppedSinceAccept = false;
    int32_t m_iIndexAtAccept = 0;
    // The browser before the window that calls it, so that the window goes first.
    std::unique_ptr<UI::TextureManagerBrowser> m_pBrowser;
    std::unique_ptr<SlidingWindow> m_pWindow;
    std::vector<std::vector<std::string>> m_aItemTextures;
};

} // namespace Widgets
