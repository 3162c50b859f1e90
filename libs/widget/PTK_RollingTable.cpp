/*
 * Rolls a table over its list item by item: m_iWindowStart is the item in the top row, and the
 * selected item is that plus the focused row. Next and Previous go through Step, which leaves the
 * press to the movie (true) or consumes it (false) and rolls with StepForward or StepBack. Both
 * end in SelectRow, which moves the window, then the cursor, then the bar and counters, and tells
 * the listeners last. SetSelectedRow brings window and cursor back into a list that shrank.
 */
#include "libs/widget/PTK_RollingTable.h"

#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_ListModel.h"
#include "libs/widget/PTK_Table.h"

int32_t PTK_RollingTable::Rows() const
{
    return m_pTable ? int32_t(m_pTable->GetRowCount()) : 0;
}

PTK_RollingTable::PTK_RollingTable(PTK_Table* table, bool highlight, const char* currentItemLabel,
                                   const char* itemCountLabel, const char* upButton, const char* downButton,
                                   const char* counterLabel)
{
    m_bHighlight = highlight;
    m_oScrollBar.SetNames(upButton, downButton, "mov_scroll_start", "mov_scroll_end", "img_scroller");
    m_oCurrentItem.SetName(currentItemLabel);
    m_oItemCount.SetName(itemCountLabel);
    m_oCounter.SetName(counterLabel);
    if (table) SetTable(table);
}

void PTK_RollingTable::SetTable(PTK_Table* table)
{
    m_pTable = table;
    m_iWindowStart = 0;
    if (m_pTable) {
        m_pTable->SetRowsNavigable(m_bHighlight);
        m_pTable->SetFirstItem(0);
        if (m_bHighlight) m_pTable->SetHighlightedRow(0);
    }
    UpdateScrollBar();
    UpdateCounter();
}

int32_t PTK_RollingTable::Direction(bool forward) const
{
    // The same direction codes as the paged table's.
    if (m_iHorizontal != 0) return forward ? 1 : 3;
    return forward ? 2 : 0;
}

void PTK_RollingTable::SelectRow(int32_t item, bool moveHighlight, bool notify)
{
    if (!m_pTable) return;
    // The window moves first because the cursor's row is counted from its start. With 5 rows from
    // item 0, selecting item 5 moves the start to 1 and puts the cursor on row 4.
    EnsureVisible(item);
    if (moveHighlight && m_bHighlight) m_pTable->SetHighlightedRow(item - m_iWindowStart);
    // The arrows and counters first: a listener reads them as the selection it hears.
    UpdateScrollBar();
    UpdateCounter();
    // Widened with its sign first, so a negative item survives the cast back.
    if (notify) Notify(kSelectionMovedEvent, uintptr_t(intptr_t(item)));
}

void PTK_RollingTable::SetSelectedRow()
{
    if (!m_pTable) return;
    PTK_ListModel* model = m_pTable->GetModel();
    const int32_t selected = GetSelectedIndex();
    const int32_t last = model ? model->GetLast() : -1;
    if (last >= 0 && selected > last) {
        // The list lost the selected item, maybe several at once: the cursor goes onto
        // the list's new end rather than one step back onto another missing item.
        SelectRow(last, true, true);
        return;
    }
    // Without a selection this is -1, which EnsureVisible ignores, so the window stays and the
    // rows are just refilled.
    EnsureVisible(selected);
    m_pTable->Refresh();
    UpdateScrollBar();
    UpdateCounter();
}

void PTK_RollingTable::StepBack(bool highlight)
{
    // Sent before anything moves: a listener asking for the selection now still gets the old item,
    // and the new one comes with the selection event.
    Notify(kScrolledEvent, uintptr_t(Direction(false)));
    const int32_t selected = GetSelectedIndex();
    // Without a cursor the item just above the window is asked for, which rolls the window up by
    // one.
    SelectRow(m_bHighlight && selected >= 0 ? selected - 1 : m_iWindowStart - 1, highlight, true);
}

void PTK_RollingTable::StepForward(bool highlight)
{
    Notify(kScrolledEvent, uintptr_t(Direction(true)));
    const int32_t selected = GetSelectedIndex();
    // Without a cursor this is the first item below the window: start 2 with 5 rows asks for item
    // 7, and the start becomes 3.
    SelectRow(m_bHighlight && selected >= 0 ? selected + 1 : m_iWindowStart + Rows(), highlight, true);
}

bool PTK_RollingTable::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (!object) return false;
    if (PTK_ScrollableTableBase::OnObjectEvent(object)) return true;
    if (m_oCurrentItem.Attach(object) || m_oItemCount.Attach(object)) return true;
    return m_pTable && m_pTable->OnOffer(object);
}

bool PTK_RollingTable::IsItemInWindow(int32_t item) const
{
    const int64_t offset = int64_t(item) - m_iWindowStart;
    return offset >= 0 && offset < Rows();
}

void PTK_RollingTable::EnsureVisible(int32_t item)
{
    PTK_ListModel* model = m_pTable ? m_pTable->GetModel() : nullptr;
    if (!model) return;
    const int32_t first = model->GetFirst();
    const int32_t last = model->GetLast();
    const int32_t n = Rows();
    // An empty list or a missing selection leaves the window where it is.
    if (first < 0 || last < 0 || item < 0) return;
    int32_t w = m_iWindowStart;
    // An item above the window becomes its top row.
    if (item < w) w = item;
    if (item < w + n) {
        // The item is in view, but the list may end before the window does. With last item 9, 5
        // rows and start 7 the start goes back to 5, so no row stays blank; a list with last item
        // 3 starts at its first item.
        if (last < w + n - 1) w = last < n ? first : last - n + 1;
    } else {
        // An item below goes to the bottom row, the shortest roll that shows it: item 12 with 5
        // rows gives start 8.
        w = item - n + 1;
    }
    m_iWindowStart = w;
    m_pTable->SetFirstItem(w);
    UpdateScrollBar();
}

int32_t PTK_RollingTable::GetSelectedIndex() const
{
    if (!m_bHighlight || !m_pTable) return -1;
    const int32_t row = m_pTable->GetFocusedRow();
    return row >= 0 ? row + m_iWindowStart : -1;
}

bool PTK_RollingTable::Step(int32_t direction)
{
    PTK_ListModel* model = m_pTable ? m_pTable->GetModel() : nullptr;
    // Nothing to roll: the movie's own navigation acts.
    if (!model || model->GetLast() < 0 || m_iWindowStart < 0) return true;
    const int32_t selected = GetSelectedIndex();
    if (m_bHighlight && selected >= 0) {
        // The model is asked only whether there is an item to go on to; an answer equal to the
        // selected one means the list ends here. The move itself is one item, made by the step
        // methods.
        const int32_t target = direction > 0 ? model->Next(selected) : model->Previous(selected);
        if (target == selected) return true;
        direction > 0 ? StepForward(true) : StepBack(true);
        return false;
    }
    // The last start that still fills the window: last item 9 with 5 rows gives 5. For a list
    // shorter than the table it lies below the first item, so the press is left to the movie.
    const int32_t lastStart = model->GetLast() - Rows() + 1;
    const int32_t w = m_iWindowStart + direction;
    if (w < model->GetFirst() || w > lastStart) return true;
    direction > 0 ? StepForward(false) : StepBack(false);
    return false;
}

bool PTK_RollingTable::Next()
{
    return Step(1);
}

bool PTK_RollingTable::Previous()
{
    return Step(-1);
}

void PTK_RollingTable::SetHighlight(bool highlight)
{
    m_bHighlight = highlight;
    if (m_pTable) m_pTable->SetRowsNavigable(highlight);
}

void PTK_RollingTable::SetReversed(bool reversed)
{
    m_bReversed = reversed;
    m_oScrollBar.SetReversed(reversed);
}

void PTK_RollingTable::UpdateScrollBar()
{
    PTK_ListModel* model = m_pTable ? m_pTable->GetModel() : nullptr;
    if (model && model->GetLast() > 0) {
        const int32_t first = model->GetFirst();
        const int32_t last = model->GetLast();
        // The bar runs over window starts, not items: items 0 to 9 on 5 rows give 0 to 5. A list
        // that fits gets an empty range.
        if (Rows() < last - first + 1) m_oScrollBar.SetRange(first, last - Rows() + 1);
        else m_oScrollBar.SetRange(0, 0);
        m_oScrollBar.SetCurrent(m_iWindowStart);
    } else {
        m_oScrollBar.SetRange(0, 0);
    }
}

void PTK_RollingTable::UpdateCounter()
{
    PTK_ListModel* model = m_pTable ? m_pTable->GetModel() : nullptr;
    if (model && model->GetLast() >= 0) {
        m_iItemCount = model->GetLast() - model->GetFirst() + 1;
        const int32_t selected = GetSelectedIndex();
        // Shown counting from 1; with no focused row it reads 1.
        const int32_t current = selected < 0 ? 1 : selected + 1;
        for (Widgets::Label* label : {&m_oCurrentItem, &m_oItemCount, &m_oCounter}) {
            // Without a row cursor there is no current item to number, so the three labels are
            // hidden.
            label->SetVisible(m_bHighlight);
            label->SetEnabled(m_bHighlight);
        }
        ShowCounter(current, m_iItemCount);
        ShowNumber(m_oCurrentItem, current);
        ShowNumber(m_oItemCount, m_iItemCount);
    } else {
        m_iItemCount = 0;
        ShowNumber(m_oCurrentItem, 0);
        ShowNumber(m_oItemCount, 0);
        ShowCounter(0, 0);
    }
}
