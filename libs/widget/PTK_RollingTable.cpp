#include "libs/widget/PTK_RollingTable.h"

#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_ListModel.h"
#include "libs/widget/PTK_Table.h"

int32_t PTK_RollingTable::Rows() const
{
    return m_pTable ? int32_t(m_pTable->GetRowCount()) : 0;
}

void PTK_RollingTable::SetTable(PTK_Table* table)
{
    m_pTable = table;
    m_iWindowStart = 0;
    if (m_pTable) {
        m_pTable->SetRowsNavigable(m_bHighlight);
        m_pTable->SetFirstItem(0);
    }
    UpdateScrollBar();
    UpdateCounter();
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
    if (first < 0 || last < 0 || item < 0) return;
    int32_t w = m_iWindowStart;
    if (item < w) w = item;
    if (item < w + n) {
        if (last < w + n - 1) w = last < n ? first : last - n + 1;
    } else {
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
    if (!model || model->GetLast() < 0) return true;
    const int32_t selected = GetSelectedIndex();
    if (m_bHighlight && selected >= 0) {
        const int32_t target = direction > 0 ? model->Next(selected) : model->Previous(selected);
        if (target == selected) return true;
        EnsureVisible(target);
        m_pTable->SetHighlightedRow(target - m_iWindowStart);
        UpdateCounter();
        return false;
    }
    const int32_t lastStart = model->GetLast() - Rows() + 1;
    const int32_t w = m_iWindowStart + direction;
    if (w < model->GetFirst() || w > lastStart) return true;
    m_iWindowStart = w;
    m_pTable->SetFirstItem(w);
    UpdateScrollBar();
    UpdateCounter();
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
        const int32_t current = selected < 0 ? 1 : selected + 1;
        for (Widgets::Label* label : {&m_oCurrentItem, &m_oItemCount, &m_oCounter}) {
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
