/*
 * Shows a window of a list model in a fixed set of rows and keeps it current. Setup comes first:
 * it allocates pools of cells and gives each look of each row its own slice of them. Movie objects
 * then arrive through OfferToRows, singly or from BindPlaced, and bind to the rows. Refresh maps
 * each row to an item, sets the row's state from the model and fills it; changes of model, first
 * item or listener and the model's list-changed notice all lead there.
 */
#include "libs/widget/PTK_Table.h"

#include <cstdio>
#include <cstring>

#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_ListModel.h"
#include "platform/engine/Log.h"

namespace {

// The looks a row has beside the normal one, in naming order.
// Object sets each row's slice of the pools holds: one per look, and 7 for the layout
// value 99 (whose bits build only the looks they name).
uint32_t SetsPerRow(uint32_t flags)
{
    // Tested before the bits, because 99 also has the locked bit (2) set and would otherwise count
    // as 2 sets. With 99 Setup builds the normal and locked looks, using 2 of the 7 slices per
    // row. Flags 8 and 2 together give 1 + 1 + 1 = 3.
    if (flags == PTK_Table::kWideLayoutValue) return PTK_Table::kWideLayoutSets;
    return 1 + ((flags & PTK_TableRow::kAlternativeLayout) ? 1 : 0) +
           ((flags & PTK_TableRow::kDisabledLayout) ? 1 : 0) + ((flags & PTK_TableRow::kLockedLayout) ? 1 : 0);
}

// The first of `first`, its siblings and everything below them that the binding attaches to.
bool AttachInTree(CXR_ZCallbackInterface& binding, CXR_ZPlacedObj* first)
{
    // Depth first: an object is tried before its children, and its children before its next
    // sibling. A null `first` finds nothing.
    for (CXR_ZPlacedObj* o = first; o; o = o->GetNext())
        if (binding.Attach(o) || AttachInTree(binding, o->GetFirstChild())) return true;
    return false;
}

// Offers every named, enabled object among `first`, its siblings and below them to the
// nearest binding above it; parents go first so that their bindings take their children.
void OfferPlacedTree(CXR_ZPlacedObj* first)
{
    for (CXR_ZPlacedObj* o = first; o; o = o->GetNext()) {
        // An unnamed or disabled object is not offered itself, but its children are still visited
        // below.
        const char* name = o->GetInstanceName();
        if (name && name[0] && o->IsEnabled())
            for (CXR_ZPlacedObj* p = o->GetParent(); p; p = p->GetParent())
                if (IXR_ZInterfaceR* binding = p->GetRegisterInterface()) {
                    // A binding that declines passes the object on to the next binding further up;
                    // the climb ends at the first that accepts.
                    if (binding->Offer(o)) break;
                }
        OfferPlacedTree(o->GetFirstChild());
    }
}

// Writes "<prefix><rr><suffix>"; false when it passes the longest row name.
bool RowName(char (&out)[64], const char* prefix, uint32_t row, const char* suffix)
{
    // snprintf returns the full length even when it had to cut the text, so the length test
    // catches a cut name too; a negative result is a formatting error. Rows have at least two
    // digits: row 7 gives "07". With "_lock" and two digits, a prefix can have up to 17
    // characters.
    const int written = std::snprintf(out, sizeof out, "%s%02u%s", prefix ? prefix : "", row, suffix);
    return written >= 0 && size_t(written) <= PTK_Table::kMaxRowNameLength;
}

} // namespace

PTK_Table::PTK_Table() = default;

PTK_Table::~PTK_Table()
{
    // The model holds this table as an observer and would otherwise notify a destroyed object. The
    // pointer is already null if the model went first.
    if (m_pModel) m_pModel->RemoveObserver(this);
}

bool PTK_Table::Setup(uint32_t rowCount, uint32_t widgetsPerSet, uint32_t labelsPerSet, uint32_t bitmapsPerSet,
                      uint32_t subRenderersPerSet, uint32_t layoutFlags, bool highlightable,
                      const char* alternativePrefix, const char* rowPrefix, const char* tableName)
{
    // Building again would replace the row array and free rows that GetRow has handed out
    // references to.
    if (m_bBuilt) {
        ZUN::AssertFailed("PTK_Table::Setup", "the table's rows are built already");
        return false;
    }
    char name[64];
    // All names are checked before any member is changed, so a refused call leaves the table
    // unbuilt and Setup can be called again with shorter prefixes.
    for (uint32_t r = 0; r < rowCount; ++r) {
        const bool fits = RowName(name, rowPrefix, r, "") &&
                          (!(layoutFlags & PTK_TableRow::kDisabledLayout) || RowName(name, rowPrefix, r, "_dis")) &&
                          (!(layoutFlags & PTK_TableRow::kLockedLayout) || RowName(name, rowPrefix, r, "_lock")) &&
                          (!(layoutFlags & PTK_TableRow::kAlternativeLayout) || RowName(name, alternativePrefix, r, ""));
        if (!fits) {
            ZUN::AssertFailed("PTK_Table::Setup", "a row name passes 24 characters");
            return false;
        }
    }
    SetBindingName(tableName);
    m_uiRowCount = rowCount;
    m_uiLayoutFlags = layoutFlags;
    m_bHighlightable = highlightable;
    m_uiSetsPerRow = SetsPerRow(layoutFlags);
    // With 5 rows, flags 8 and 2 and 3 labels per set, this is 15 sets and 45 labels. A count of
    // zero per set gives an empty pool.
    const uint32_t sets = rowCount * m_uiSetsPerRow;
    m_aRows = std::make_unique<PTK_TableRow[]>(rowCount);
    m_aWidgets = std::make_unique<Widgets::Widget[]>(size_t(sets) * widgetsPerSet);
    m_aLabels = std::make_unique<Widgets::Label[]>(size_t(sets) * labelsPerSet);
    m_aBitmaps = std::make_unique<Widgets::Bitmap[]>(size_t(sets) * bitmapsPerSet);
    m_aTextureIds = std::make_unique<ZUN::CObjectId[]>(size_t(sets) * bitmapsPerSet);
    // make_unique clears the array, so every slot starts as a null pointer.
    m_aSubRenderers = std::make_unique<PTK_AbstractObjectSet*[]>(size_t(sets) * subRenderersPerSet);

    // Counts the sets built so far and is the only link between a set and its part of the pools,
    // so setUp must run exactly once per set, in pool order. With 5 rows and flags 8 and 2, the
    // normal sets take slices 0 to 4, disabled 5 to 9 and locked 10 to 14; row 2's locked set has
    // slice 12. A look that is not built takes no slices.
    uint32_t slice = 0;
    auto setUp = [&](PTK_TableObjectSet& set, uint32_t layout, PTK_TableRow& row, const char* setName, bool shown) {
        set.Setup(highlightable, m_aWidgets.get() + size_t(slice) * widgetsPerSet, widgetsPerSet,
                  m_aLabels.get() + size_t(slice) * labelsPerSet, labelsPerSet,
                  m_aBitmaps.get() + size_t(slice) * bitmapsPerSet, m_aTextureIds.get() + size_t(slice) * bitmapsPerSet,
                  bitmapsPerSet, m_aSubRenderers.get() + size_t(slice) * subRenderersPerSet, subRenderersPerSet);
        ++slice;
        set.SetName(setName);
        set.SetVisible(shown);
        if (highlightable) set.SetNavigable(true);
        row.SetPresent(layout);
    };
    // The normal looks of every row first, then one pass over the rows per further look:
    // disabled, locked, alternative. Row r's look k sits at slice k x rows + r.
    for (uint32_t r = 0; r < rowCount; ++r) {
        PTK_TableRow& row = m_aRows[r];
        row.SetHighlightable(highlightable);
        RowName(name, rowPrefix, r, "");
        setUp(row.m_oNormal, 0, row, name, true);
    }
    if (layoutFlags & PTK_TableRow::kDisabledLayout)
        for (uint32_t r = 0; r < rowCount; ++r) {
            RowName(name, rowPrefix, r, "_dis");
            setUp(m_aRows[r].m_oDisabled, PTK_TableRow::kDisabledLayout, m_aRows[r], name, false);
        }
    if (layoutFlags & PTK_TableRow::kLockedLayout)
        for (uint32_t r = 0; r < rowCount; ++r) {
            RowName(name, rowPrefix, r, "_lock");
            setUp(m_aRows[r].m_oLocked, PTK_TableRow::kLockedLayout, m_aRows[r], name, false);
        }
    if (layoutFlags & PTK_TableRow::kAlternativeLayout)
        for (uint32_t r = 0; r < rowCount; ++r) {
            RowName(name, alternativePrefix, r, "");
            setUp(m_aRows[r].m_oAlternative, PTK_TableRow::kAlternativeLayout, m_aRows[r], name, false);
        }
    m_bBuilt = true;
    return true;
}

void PTK_Table::SetObjectSet(PTK_ListModel* model)
{
    // The old model is left before the pointer changes, so that it no longer notifies this table.
    // With a null model Refresh returns at once and the rows keep what they last showed.
    if (m_pModel && m_pModel != model) m_pModel->RemoveObserver(this);
    m_pModel = model;
    if (m_pModel) m_pModel->AddObserver(this);
    Refresh();
}

void PTK_Table::SetFirstItem(int32_t item)
{
    // The item is not clamped; Refresh hides the rows that fall outside the list.
    m_iFirstItem = item;
    Refresh();
}

void PTK_Table::SetCellListener(PTK_CellListener* listener)
{
    m_pListener = listener;
    Refresh();
}

bool PTK_Table::SetHighlightedRow(int32_t row)
{
    if (!m_bHighlightable || row < 0 || uint32_t(row) >= m_uiRowCount) return false;
    PTK_TableObjectSet& set = m_aRows[row].GetCell();
    if (set.IsBound()) return set.Highlight();
    // The set has no movie object to focus yet, so the row is remembered for OfferToRows.
    m_iHighlightedRow = row;
    return false;
}

int32_t PTK_Table::GetFocusedRow() const
{
    if (!m_bHighlightable) return -1;
    for (uint32_t r = 0; r < m_uiRowCount; ++r) {
        // The cast gives null for a row with no object or one that cannot be navigated, and such
        // rows are passed over.
        auto* object = dynamic_cast<CXR_ZNavigationObj*>(m_aRows[r].GetCell().GetObject());
        if (object && object->GetNavigationMng() && object->GetNavigationMng()->GetFocusObject() == object)
            return int32_t(r);
    }
    return -1;
}

int32_t PTK_Table::GetRowState(int32_t row) const
{
    if (!m_bHighlightable || row < 0 || uint32_t(row) >= m_uiRowCount) return 0;
    return m_aRows[row].GetState();
}

void PTK_Table::SetRowsNavigable(bool navigable)
{
    PTK_TableObjectSet* sets[4];
    for (uint32_t r = 0; r < m_uiRowCount; ++r) {
        // Hidden looks are included, so a row that changes its look later already has the setting.
        // The other setters over all rows work the same way.
        const uint32_t count = m_aRows[r].GetPresentSets(sets);
        for (uint32_t i = 0; i < count; ++i) sets[i]->SetNavigable(navigable);
    }
}

void PTK_Table::SetWidgetNameInRows(uint32_t column, const char* name)
{
    PTK_TableObjectSet* sets[4];
    for (uint32_t r = 0; r < m_uiRowCount; ++r) {
        const uint32_t count = m_aRows[r].GetPresentSets(sets);
        for (uint32_t i = 0; i < count; ++i) sets[i]->SetWidgetName(column, name);
    }
}

void PTK_Table::SetItemNameInRows(uint32_t column, const char* name)
{
    PTK_TableObjectSet* sets[4];
    for (uint32_t r = 0; r < m_uiRowCount; ++r) {
        const uint32_t count = m_aRows[r].GetPresentSets(sets);
        for (uint32_t i = 0; i < count; ++i) sets[i]->SetItemName(column, name);
    }
}

void PTK_Table::SetImageNameInRows(uint32_t column, const char* name)
{
    PTK_TableObjectSet* sets[4];
    for (uint32_t r = 0; r < m_uiRowCount; ++r) {
        const uint32_t count = m_aRows[r].GetPresentSets(sets);
        for (uint32_t i = 0; i < count; ++i) sets[i]->SetImageName(column, name);
    }
}

void PTK_Table::SetLabelAutoScale(bool on, uint32_t column)
{
    PTK_TableObjectSet* sets[4];
    for (uint32_t r = 0; r < m_uiRowCount; ++r) {
        const uint32_t count = m_aRows[r].GetPresentSets(sets);
        for (uint32_t i = 0; i < count; ++i)
            if (Widgets::Label* label = sets[i]->GetLabel(column)) label->SetAutomaticScaleIfTooBig(on);
    }
}

void PTK_Table::StoreSubRenderer(PTK_TableRow& row, uint32_t slot, PTK_AbstractObjectSet* main,
                                 PTK_AbstractObjectSet* further)
{
    row.m_oNormal.SetCustomItem(slot, main);
    // The further looks of a row all receive the same pointer; a look the row lacks is skipped.
    if (row.HasLayout(PTK_TableRow::kAlternativeLayout)) row.m_oAlternative.SetCustomItem(slot, further);
    if (row.HasLayout(PTK_TableRow::kLockedLayout)) row.m_oLocked.SetCustomItem(slot, further);
    if (row.HasLayout(PTK_TableRow::kDisabledLayout)) row.m_oDisabled.SetCustomItem(slot, further);
}

void PTK_Table::SetSubRenderers(uint32_t slot, PTK_AbstractObjectSet** sets)
{
    if (!sets) return;
    // The array needs two entries per row even when the rows have only the normal look, because
    // the second half is read regardless. With 5 rows, row 2 takes sets[2] and sets[7].
    for (uint32_t r = 0; r < m_uiRowCount; ++r) StoreSubRenderer(m_aRows[r], slot, sets[r], sets[m_uiRowCount + r]);
}

bool PTK_Table::SetRowSubRenderers(uint32_t row, PTK_AbstractObjectSet** elements, uint32_t columnCount)
{
    if (!elements || row >= m_uiRowCount) return false;
    for (uint32_t c = 0; c < columnCount; ++c)
        StoreSubRenderer(m_aRows[row], c, elements[c], elements[columnCount + c]);
    return true;
}

void PTK_Table::Refresh()
{
    if (!m_pModel) return;
    const int32_t first = m_pModel->GetFirst();
    const int32_t last = m_pModel->GetLast();
    // Widened to 64 bits so that the extremes of the list cannot overflow. A list from 0 to -1 is
    // empty and counts 0.
    const int64_t count = int64_t(last) - first + 1;
    for (uint32_t r = 0; r < m_uiRowCount; ++r) {
        PTK_TableRow& row = m_aRows[r];
        // With first item 4 and offset 1, row 0 shows item 3 and row 1 shows item 4.
        int64_t item = int64_t(m_iFirstItem) + r - m_iRowOffset;
        // The count test also keeps the divisions below from dividing by zero.
        if (m_bWrap && last >= 0 && count > 0) {
            // Round the list in one step: as the repeated adding and subtracting would.
            if (item < first) item += ((first - item + count - 1) / count) * count;
            // Both divisions round up to whole rounds of the list. For items 0 to 4, item -2 gains
            // one round of 5 and becomes 3; item 6 loses one and becomes 1.
            if (item > last) item -= ((item - last + count - 1) / count) * count;
        }
        if (item < 0 || item > last) {
            // A hidden row is not filled, so its cells keep their old contents until an item
            // returns to it.
            row.SetState(PTK_ListModel::kRowHidden);
            continue;
        }
        // The state must be set before Fill, which decides by it whether and where to write.
        row.SetState(m_pModel->GetRowState(int32_t(item)));
        row.Fill(int32_t(item), m_pModel, m_pListener);
    }
}

void PTK_Table::SetStateForItem(PTK_TableRow& row, int32_t item, int32_t last)
{
    // The model is not asked about an item past its end.
    row.SetState(item > last ? int32_t(PTK_ListModel::kRowDisabled) : m_pModel->GetRowState(item));
}

void PTK_Table::RefreshColumn(ColumnKind kind, uint32_t column)
{
    if (!m_pModel) return;
    const int32_t last = m_pModel->GetLast();
    for (uint32_t r = 0; r < m_uiRowCount; ++r) {
        PTK_TableRow& row = m_aRows[r];
        const int32_t item = m_iFirstItem + int32_t(r);
        // Comes before GetCell, since the new state may switch the row to another look.
        SetStateForItem(row, item, last);
        PTK_TableObjectSet& set = row.GetCell();
        switch (kind) {
        case ColumnKind::kWidget: set.FillWidget(item, column, m_pModel, m_pListener); break;
        case ColumnKind::kLabel: set.FillLabel(item, column, m_pModel, m_pListener); break;
        case ColumnKind::kImage: set.FillImage(item, column, m_pModel, m_pListener); break;
        case ColumnKind::kCustom: set.FillCustom(item, column, m_pModel, m_pListener); break;
        }
    }
}

void PTK_Table::RefreshWidgetColumn(uint32_t column) { RefreshColumn(ColumnKind::kWidget, column); }
void PTK_Table::RefreshLabelColumn(uint32_t column) { RefreshColumn(ColumnKind::kLabel, column); }
void PTK_Table::RefreshImageColumn(uint32_t column) { RefreshColumn(ColumnKind::kImage, column); }
void PTK_Table::RefreshCustomColumn(uint32_t column) { RefreshColumn(ColumnKind::kCustom, column); }

void PTK_Table::RefreshItem(int32_t item)
{
    if (!m_pModel) return;
    // With first item 10 and 5 rows, items 10 to 14 map to rows 0 to 4; a change to another item
    // needs no work.
    const int64_t r = int64_t(item) - m_iFirstItem;
    if (r < 0 || r >= int64_t(m_uiRowCount)) return;
    PTK_TableRow& row = m_aRows[size_t(r)];
    SetStateForItem(row, item, m_pModel->GetLast());
    row.GetCell().Fill(item, m_pModel, m_pListener);
}

void PTK_Table::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // Notices from anything but the current model are ignored.
    if (!source || source != m_pModel) return;
    if (event == PTK_ListModel::kModelGoingEvent) {
        // A model that goes before its table is never touched again.
        m_pModel = nullptr;
        return;
    }
    if (event == PTK_ListModel::kListChangedEvent) Refresh();
}

bool PTK_Table::BindPlaced(CXR_ZPlacedObj* first)
{
    // Without rows there is nothing to take the objects.
    if (!m_bBuilt) return false;
    // A table that is bound already keeps its object, and `first` is not searched.
    if (!IsBound() && !AttachInTree(*this, first)) return false;
    OfferPlacedTree(GetObject()->GetFirstChild());
    return true;
}

bool PTK_Table::OfferToRows(CXR_ZPlacedObj* object)
{
    for (uint32_t r = 0; r < m_uiRowCount; ++r) {
        PTK_TableRow& row = m_aRows[r];
        // The first row to accept the object ends the search, so row order decides between rows
        // that could both take it.
        if (!row.TryAttachObject(object)) continue;
        // Carries out a highlight asked for before the row was bound. It is tried for each object
        // the row takes, and Highlight does nothing while the cell still lacks its navigation
        // object.
        if (int32_t(r) == m_iHighlightedRow) row.GetCell().Highlight();
        return true;
    }
    return false;
}
