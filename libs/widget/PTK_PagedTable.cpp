/*
 * Turns a table page by page: SetPage moves the table's first item, and UpdateCounter then derives
 * the page count, the labels, the scroll bar and the last used row, each step relying on those
 * before it. Next and Previous leave the cursor to the movie inside a page; at its edge they turn
 * at once or set a pending flag that OnFrameLabel later carries out. A change told by the model
 * goes through OnNotify to Revalidate, which leaves pages that no longer hold items.
 */
#include "libs/widget/PTK_PagedTable.h"

#include <cmath>

#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_ListModel.h"
#include "libs/widget/PTK_Table.h"
#include "platform/engine/String.h"

PTK_PagedTable::PTK_PagedTable(PTK_Table* table, bool highlight, const char* currentPageLabel,
                               const char* pageCountLabel, const char* upButton, const char* downButton,
                               const char* counterLabel)
{
    m_bHighlight = highlight;
    m_oScrollBar.SetNames(upButton, downButton, "mov_scroll_start", "mov_scroll_end", "img_scroller");
    m_oCurrentPage.SetName(currentPageLabel);
    m_oPageCount.SetName(pageCountLabel);
    m_oCounter.SetName(counterLabel);
    if (table) SetTable(table);
}

PTK_PagedTable::~PTK_PagedTable()
{
    // The model must not keep a pointer to a destroyed observer. The table is asked for its model
    // here, so it has to outlive the pager or be taken away with SetTable(nullptr) first.
    if (m_pTable && m_pTable->GetModel()) m_pTable->GetModel()->RemoveObserver(this);
}

void PTK_PagedTable::SetTable(PTK_Table* table)
{
    // Done before the pointer is replaced, as the old model is reached only through the old table.
    if (m_pTable && m_pTable->GetModel()) m_pTable->GetModel()->RemoveObserver(this);
    m_pTable = table;
    m_iCurrentPage = 0;
    // A turn still pending belongs to the old table; kept, it would turn the new one at the next
    // "FRM_change".
    m_bPendingForward = m_bPendingBack = m_bAnimationRunning = false;
    if (!m_pTable) {
        UpdateCounter();
        return;
    }
    if (m_pTable->GetModel()) m_pTable->GetModel()->AddObserver(this);
    if (m_bHighlight) {
        m_pTable->SetRowsNavigable(true);
        m_pTable->SetHighlightedRow(0);
    }
    m_pTable->SetFirstItem(0);
    UpdateCounter();
}

int32_t PTK_PagedTable::Rows() const
{
    return m_pTable ? int32_t(m_pTable->GetRowCount()) : 0;
}

int32_t PTK_PagedTable::Direction(bool forward) const
{
    if (m_iHorizontal != 0) return forward ? 1 : 3;
    return forward ? 2 : 0;
}

void PTK_PagedTable::SetPage(int32_t page, bool highlight)
{
    if (!m_pTable) return;
    m_iCurrentPage = page;
    if (m_bHighlight && highlight) {
        // The page number is already the new one when listeners hear this, so GetSelectedIndex
        // answers for the new page, though the table gets its first item only below.
        m_pTable->SetHighlightedRow(0);
        Notify(kSelectionMovedEvent, 0);
    }
    // Page 2 of a table with 8 rows starts at item 16. The page is not checked against the list
    // here; Next, Previous and the TurnPage methods ask the scroll bar beforehand.
    m_pTable->SetFirstItem(int32_t(int64_t(page) * Rows()));
    UpdateCounter();
}

void PTK_PagedTable::PageForward(bool highlight)
{
    SetPage(m_iCurrentPage + 1, highlight);
    Notify(kScrolledEvent, uintptr_t(Direction(true)));
    if (m_bHighlight && highlight && m_pTable) m_pTable->SetHighlightedRow(0);
}

void PTK_PagedTable::PageBack(bool highlight)
{
    // Has to run before the cursor is placed: its UpdateCounter recomputes m_iLastRow for the page
    // arrived at.
    SetPage(m_iCurrentPage - 1, highlight);
    Notify(kScrolledEvent, uintptr_t(Direction(false)));
    // The last row that shows an item: the whole page, unless the list ends inside it.
    if (m_bHighlight && highlight && m_pTable) m_pTable->SetHighlightedRow(m_iLastRow);
}

bool PTK_PagedTable::TurnPageForward()
{
    if (!m_pTable || !m_oScrollBar.CanIncrease()) return false;
    // With false no cursor move is asked for and no selection event sent; listeners hear just the
    // scrolled event.
    PageForward(false);
    return true;
}

bool PTK_PagedTable::TurnPageBack()
{
    if (!m_pTable || !m_oScrollBar.CanDecrease()) return false;
    PageBack(false);
    return true;
}

bool PTK_PagedTable::Next()
{
    if (!m_bPagingEnabled || !m_pTable) return true;
    if (m_bHighlight && m_pTable->GetFocusedRow() != m_iLastRow) {
        // The movie's navigation moves the cursor down the page.
        Notify(kSelectionMovedEvent, 0);
        return true;
    }
    // PressDown stands last so that the arrow is played only when no turn is running and a further
    // page exists.
    if (m_bAnimationRunning || !m_oScrollBar.CanIncrease() || !m_oScrollBar.PressDown()) return false;
    if (m_bAnimatedPaging) {
        m_bPendingForward = true;
        // Stays set until "FRM_finished", so further presses at the page's edge are consumed
        // without queueing a second turn.
        m_bAnimationRunning = true;
    } else {
        PageForward(true);
    }
    return false;
}

bool PTK_PagedTable::Previous()
{
    if (!m_bPagingEnabled || !m_pTable) return true;
    if (m_bHighlight && m_pTable->GetFocusedRow() != 0) {
        Notify(kSelectionMovedEvent, 0);
        return true;
    }
    if (m_bAnimationRunning || !m_oScrollBar.CanDecrease() || !m_oScrollBar.PressUp()) return false;
    if (m_bAnimatedPaging) {
        m_bPendingBack = true;
        m_bAnimationRunning = true;
    } else {
        PageBack(true);
    }
    return false;
}

void PTK_PagedTable::OnFrameLabel(const char* label)
{
    if (!label) return;
    if (m_bAnimatedPaging && ZUN::EqualsNoCaseAscii(label, kChangeLabel)) {
        if (m_bPendingForward) {
            // Cleared before the turn, so one press gives one turn even if the label comes by
            // again.
            m_bPendingForward = false;
            PageForward(true);
        } else if (m_bPendingBack) {
            m_bPendingBack = false;
            PageBack(true);
        }
        return;
    }
    if (ZUN::EqualsNoCaseAscii(label, kFinishedLabel)) m_bAnimationRunning = false;
}

bool PTK_PagedTable::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (!object) return false;
    if (m_oCurrentPage.Attach(object) || m_oPageCount.Attach(object)) return true;
    if (m_pTable && m_pTable->OnOffer(object)) return true;
    return PTK_ScrollableTableBase::OnObjectEvent(object);
}

void PTK_PagedTable::Revalidate()
{
    if (!m_pTable) {
        UpdateCounter();
        return;
    }
    PTK_ListModel* model = m_pTable->GetModel();
    const int32_t n = Rows();
    // One page back at a time until the page holds items again: a list that lost several
    // pages at once must not leave the pager on an empty page it cannot leave.
    bool turned = false;
    while (model && n > 0 && m_iCurrentPage > 0 && int64_t(model->GetLast()) < int64_t(m_iCurrentPage) * n) {
        // With 5 rows on page 3 and a last item that fell from 17 to 6, 6 < 15 and 6 < 10 give two
        // turns, ending on page 1. An empty list ends on page 0. Listeners hear each turn.
        PageBack(true);
        turned = true;
    }
    // A turn has already set the table's first item and the counters through SetPage; without one
    // the rows still show the old data.
    if (!turned) {
        m_pTable->Refresh();
        UpdateCounter();
    }
}

void PTK_PagedTable::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (m_pTable && source == m_pTable->GetModel() && event == PTK_ListModel::kListChangedEvent) Revalidate();
}

int32_t PTK_PagedTable::GetSelectedIndex() const
{
    if (!m_bHighlight || !m_pTable) return -1;
    const int32_t row = m_pTable->GetFocusedRow();
    // Row 2 on page 3 of a table with 5 rows is item 17.
    return row >= 0 ? row + m_iCurrentPage * Rows() : -1;
}

void PTK_PagedTable::UpdateCounter()
{
    PTK_ListModel* model = m_pTable ? m_pTable->GetModel() : nullptr;
    if (!m_pTable) {
        m_oCurrentPage.SetText(TextLib::TextEntry());
        m_oPageCount.SetText(TextLib::TextEntry());
        m_oCounter.SetText(TextLib::TextEntry());
        m_iPageCount = 0;
    } else if (model && model->GetLast() >= 0 && Rows() > 0) {
        // Counted in double, so the division keeps its fraction for the rounding up: 11 items on 5
        // rows give 2.2, hence 3 pages.
        const double items = double(model->GetLast()) - model->GetFirst() + 1;
        m_iPageCount = int32_t(std::ceil(items / Rows()));
        ShowNumber(m_oPageCount, m_iPageCount);
        ShowNumber(m_oCurrentPage, m_iCurrentPage + 1);
        ShowCounter(m_iCurrentPage + 1, m_iPageCount);
    } else {
        m_iPageCount = 0;
        ShowNumber(m_oPageCount, 0);
        ShowNumber(m_oCurrentPage, 0);
        ShowCounter(0, 0);
    }
    // Comes last because the bar's range is taken from the page count just set.
    UpdateScrollBar();
}

void PTK_PagedTable::UpdateScrollBar()
{
    PTK_ListModel* model = m_pTable ? m_pTable->GetModel() : nullptr;
    const int32_t n = Rows();
    bool more = false;
    if (model && model->GetLast() >= 0) {
        const int32_t last = model->GetLast();
        const bool severalPages = last - model->GetFirst() + 1 > n && m_iPageCount != 0;
        m_oScrollBar.SetRange(0, severalPages ? m_iPageCount - 1 : 0);
        m_oScrollBar.SetCurrent(m_iCurrentPage);
        // True when the next page would hold an item: with last item 11 and 5 rows, page 1 has
        // more (11 >= 10), page 2 has not (11 < 15).
        more = int64_t(last) >= int64_t(m_iCurrentPage + 1) * n;
    } else {
        m_oScrollBar.SetRange(0, 0);
    }
    ComputeLastRow(more);
}

void PTK_PagedTable::ComputeLastRow(bool more)
{
    PTK_ListModel* model = m_pTable ? m_pTable->GetModel() : nullptr;
    const int32_t n = Rows();
    if (!model || model->GetLast() < 0 || n <= 0) return;
    // On the final page with last item 11 and 5 rows, page 2 gives 11 - 10 = 1, so rows 0 and 1
    // are in use. A page with more after it is full, row 4.
    m_iLastRow = more ? n - 1 : (model->GetLast() - n * m_iCurrentPage) % n;
}
