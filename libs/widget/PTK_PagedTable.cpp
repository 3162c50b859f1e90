#include "libs/widget/PTK_PagedTable.h"

#include <cmath>

#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_ListModel.h"
#include "libs/widget/PTK_Table.h"

PTK_PagedTable::~PTK_PagedTable()
{
    if (m_pTable && m_pTable->GetModel()) m_pTable->GetModel()->RemoveObserver(this);
}

void PTK_PagedTable::SetTable(PTK_Table* table)
{
    if (m_pTable && m_pTable->GetModel()) m_pTable->GetModel()->RemoveObserver(this);
    m_pTable = table;
    m_iCurrentPage = 0;
    if (m_pTable && m_pTable->GetModel()) m_pTable->GetModel()->AddObserver(this);
    ShowPage();
}

int32_t PTK_PagedTable::Rows() const
{
    return m_pTable ? int32_t(m_pTable->GetRowCount()) : 0;
}

void PTK_PagedTable::ShowPage()
{
    if (m_pTable) m_pTable->SetFirstItem(m_iCurrentPage * Rows());
    UpdateCounter();
}

bool PTK_PagedTable::TurnPageForward()
{
    if (!m_oScrollBar.CanIncrease()) return false;
    ++m_iCurrentPage;
    ShowPage();
    return true;
}

bool PTK_PagedTable::TurnPageBack()
{
    if (!m_oScrollBar.CanDecrease()) return false;
    --m_iCurrentPage;
    ShowPage();
    return true;
}

bool PTK_PagedTable::Next()
{
    if (!m_bPagingEnabled || !m_pTable) return true;
    if (m_bHighlight && m_pTable->GetFocusedRow() >= 0 && m_pTable->GetFocusedRow() < m_iLastRow) return true;
    if (!m_oScrollBar.CanIncrease() || !m_oScrollBar.PressDown()) return true;
    TurnPageForward();
    return false;
}

bool PTK_PagedTable::Previous()
{
    if (!m_bPagingEnabled || !m_pTable) return true;
    if (m_bHighlight && m_pTable->GetFocusedRow() > 0) return true;
    if (!m_oScrollBar.CanDecrease() || !m_oScrollBar.PressUp()) return true;
    TurnPageBack();
    return false;
}

void PTK_PagedTable::Revalidate()
{
    UpdateCounter();
    const int32_t lastPage = m_iPageCount > 0 ? m_iPageCount - 1 : 0;
    if (m_iCurrentPage > lastPage) {
        m_iCurrentPage = lastPage;
        ShowPage();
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
    m_iLastRow = more ? n - 1 : (model->GetLast() - n * m_iCurrentPage) % n;
}
