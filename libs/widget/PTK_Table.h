// A list model shown in a fixed number of rows of a UI movie: row r shows item first + r
// (less the row offset) in the look the model gives the item. Paging, rolling and
// selection belong to the tables and views built on it; they move the first item and the
// highlighted row. The table observes its model and refreshes when the list changes.
#pragma once
#include <cstdint>
#include <memory>

#include "libs/genericlib/IObject.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/MovieInterface.h"
#include "libs/widget/PTK_TableRow.h"

class PTK_ListModel;
class PTK_CellListener;

namespace Widgets {
class Widget;
class Label;
class Bitmap;
} // namespace Widgets

class PTK_Table : public CXR_ZMovieInterface, public IObject {
public:
    // The longest movie-object name a row's set may take.
    static constexpr size_t kMaxRowNameLength = 24;
    // A layout value the row building accepts as it is: its pools hold 7 object sets per
    // row, of which it builds the looks its bits name.
    static constexpr uint32_t kWideLayoutValue = 99;
    static constexpr uint32_t kWideLayoutSets = 7;

    PTK_Table();
    ~PTK_Table() override;

    // Builds the rows and their cells, look by look: the normal sets of all rows first,
    // then the disabled, locked and alternative ones, each in row order in the pools. Each
    // row's normal set is named "<row prefix><rr>", its disabled set "<row prefix><rr>_dis"
    // (layout flag 8), its locked set "<row prefix><rr>_lock" (flag 2) and its alternative
    // set "<alternative prefix><rr>" (flag 4). The normal sets start shown, the others
    // hidden. Refused (false, reported, nothing built) when built already or when a name
    // would pass 24 characters.
    bool Setup(uint32_t rowCount, uint32_t widgetsPerSet, uint32_t labelsPerSet, uint32_t bitmapsPerSet,
               uint32_t subRenderersPerSet, uint32_t layoutFlags, bool highlightable, const char* alternativePrefix,
               const char* rowPrefix, const char* tableName);

    // Observes the model (not owned) and refreshes.
    void SetObjectSet(PTK_ListModel* model);
    PTK_ListModel* GetModel() const { return m_pModel; }
    void SetFirstItem(int32_t item);
    int32_t GetFirstItem() const { return m_iFirstItem; }
    void SetRowOffset(int32_t offset) { m_iRowOffset = offset; }
    int32_t GetRowOffset() const { return m_iRowOffset; }
    void SetCellListener(PTK_CellListener* listener);
    void SetWrap(bool wrap) { m_bWrap = wrap; }
    // False for a row past the rows or a table that cannot be highlighted; the row's bound
    // set takes the focus at once, an unbound row takes it when it binds (false now).
    bool SetHighlightedRow(int32_t row);
    int32_t GetHighlightedRow() const { return m_iHighlightedRow; }
    // The first row whose shown set has the focus; -1.
    int32_t GetFocusedRow() const;
    int32_t GetRowState(int32_t row) const;
    void SetRowsNavigable(bool navigable);
    void SetWidgetNameInRows(uint32_t column, const char* name);
    void SetItemNameInRows(uint32_t column, const char* name);
    void SetImageNameInRows(uint32_t column, const char* name);
    void SetLabelAutoScale(bool on, uint32_t column);
    // Gives every row's main set sets[r] at the slot, and each further look of the row
    // sets[row count + r]; a slot already holding a set keeps it.
    void SetSubRenderers(uint32_t slot, PTK_AbstractObjectSet** sets);
    // The same for one row and all its slots at once: slot c of the main set takes
    // elements[c], slot c of each further look elements[columnCount + c] (the array holds
    // 2 x columnCount entries). A row past the rows or no array changes nothing (false).
    bool SetRowSubRenderers(uint32_t row, PTK_AbstractObjectSet** elements, uint32_t columnCount);

    // Every row from the model (nothing without one): items outside the list hide their
    // row; with wrap the items go round the list.
    virtual void Refresh();
    // One kind of cell of one column in every row (no wrap); items past the list show
    // their row disabled.
    virtual void RefreshWidgetColumn(uint32_t column);
    virtual void RefreshLabelColumn(uint32_t column);
    virtual void RefreshImageColumn(uint32_t column);
    virtual void RefreshCustomColumn(uint32_t column);
    // The row of one item, whole.
    virtual void RefreshItem(int32_t item);

    // The model's list-changed notice refreshes.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // Objects the movie offers go to the rows.
    bool OnOffer(CXR_ZPlacedObj* object) override { return OfferToRows(object); }
    bool OfferToRows(CXR_ZPlacedObj* object);
    // For rows built after the movie placed them: binds the table to its object found among
    // `first`, its siblings and everything below them (unless bound already), then offers each
    // named object below the table's, parents before children, to the nearest binding above
    // it, as the movie offers a newly placed object. True when the table is bound.
    bool BindPlaced(CXR_ZPlacedObj* first);

    uint32_t GetRowCount() const { return m_uiRowCount; }
    PTK_TableRow& GetRow(uint32_t row) { return m_aRows[row]; }
    const PTK_TableRow& GetRow(uint32_t row) const { return m_aRows[row]; }
    bool IsBuilt() const { return m_bBuilt; }
    bool IsHighlightable() const { return m_bHighlightable; }
    uint32_t GetLayoutFlags() const { return m_uiLayoutFlags; }
    // Object sets the pools hold room for per row (0 before the rows are built).
    uint32_t GetSetsPerRow() const { return m_uiSetsPerRow; }

private:
    enum class ColumnKind { kWidget, kLabel, kImage, kCustom };
    void RefreshColumn(ColumnKind kind, uint32_t column);
    // A row's state for a column or item refresh: disabled past the list.
    void SetStateForItem(PTK_TableRow& row, int32_t item, int32_t last);
    // One slot of one row: the main set takes `main`, the alternative, locked and disabled
    // looks the row has take `further`, in that order.
    static void StoreSubRenderer(PTK_TableRow& row, uint32_t slot, PTK_AbstractObjectSet* main,
                                 PTK_AbstractObjectSet* further);

    uint32_t m_uiRowCount = 0;
    int32_t m_iFirstItem = 0;
    int32_t m_iRowOffset = 0;
    PTK_CellListener* m_pListener = nullptr;
    PTK_ListModel* m_pModel = nullptr;
    std::unique_ptr<PTK_TableRow[]> m_aRows;
    bool m_bBuilt = false;
    uint32_t m_uiLayoutFlags = 0;
    uint32_t m_uiSetsPerRow = 0;
    bool m_bHighlightable = true;
    bool m_bWrap = false;
    int32_t m_iHighlightedRow = -1;
    std::unique_ptr<Widgets::Widget[]> m_aWidgets;
    std::unique_ptr<Widgets::Label[]> m_aLabels;
    std::unique_ptr<Widgets::Bitmap[]> m_aBitmaps;
    std::unique_ptr<ZUN::CObjectId[]> m_aTextureIds;
    std::unique_ptr<PTK_AbstractObjectSet*[]> m_aSubRenderers;
};
