// The drop-down list's items, selection and opening.
#include "startdeck/core/ComboBox.h"

namespace Startdeck {

void CComboBox::ResetContent()
{
    m_items.clear();
    m_iSelected = -1;
    m_iTop = 0;
}

int CComboBox::AddString(std::string text)
{
    m_items.push_back(std::move(text));
    return int(m_items.size()) - 1;
}

// An index outside the items clears the selection to -1; the old one is not kept.
int CComboBox::SetCurSel(int index)
{
    m_iSelected = index >= 0 && index < int(m_items.size()) ? index : -1;
    return m_iSelected;
}

void CComboBox::Enable(bool on)
{
    m_bEnabled = on;
    if (!on) m_bDropped = false;
}

// Opens only an enabled, visible list. The rows move just far enough to show the selection: with
// 10 items, 7 rows and item 9 chosen below them, the top becomes 9 - 7 + 1 = 3.
void CComboBox::ShowDropDown(bool on)
{
    m_bDropped = on && m_bEnabled && m_bVisible;
    if (!m_bDropped) return;
    // The selection shows in the rows: at the top when it lay below them.
    if (m_iSelected >= 0 && !IsItemShown(m_iSelected))
        SetTopIndex(m_iSelected < m_iTop ? m_iSelected : m_iSelected - GetShownRows() + 1);
    else
        SetTopIndex(m_iTop);
}

void CComboBox::SetDropDownRows(int rows)
{
    // 0 means no limit: GetShownRows then returns the full item count.
    m_iDropRows = rows > 0 ? rows : 0;
    SetTopIndex(m_iTop);
}

int CComboBox::GetShownRows() const
{
    return m_iDropRows > 0 && m_iDropRows < GetCount() ? m_iDropRows : GetCount();
}

void CComboBox::SetTopIndex(int index)
{
    // Keeps the rows filled: 10 items in 7 rows allow a top index from 0 to 3.
    const int last = GetCount() - GetShownRows();
    m_iTop = index < 0 ? 0 : index > last ? last : index;
}

CComboBox::Rect CComboBox::ItemRect(int index) const
{
    // Rows are counted from the top row down, so only items from m_iTop on lie below the field.
    const int top = m_rect.bottom + (index - m_iTop) * kItemHeight;
    // The scroll bar takes the rows' right end.
    const int right = HasScrollBar() ? m_rect.right - kScrollBarWidth : m_rect.right;
    return {m_rect.left, top, right, top + kItemHeight};
}

CComboBox::Rect CComboBox::ScrollBarRect() const
{
    if (!HasScrollBar()) return {m_rect.right, m_rect.bottom, m_rect.right, m_rect.bottom};
    return {m_rect.right - kScrollBarWidth, m_rect.bottom, m_rect.right, m_rect.bottom + GetShownRows() * kItemHeight};
}

CComboBox::Click CComboBox::OnClick(int x, int y)
{
    if (!m_bVisible || !m_bEnabled) return Click::Missed;
    if (m_bDropped) {
        const Rect bar = ScrollBarRect();
        // The bar is tested first and leaves the list open; its upper half scrolls one row up, its
        // lower half one row down.
        if (HasScrollBar() && bar.Contains(x, y)) {
            SetTopIndex(m_iTop + (y < (bar.top + bar.bottom) / 2 ? -1 : 1));
            return Click::Scrolled;
        }
        // Any other click closes the list; one outside the rows leaves the selection unchanged.
        m_bDropped = false;
        for (int i = m_iTop; i < m_iTop + GetShownRows(); ++i)
            if (ItemRect(i).Contains(x, y)) {
                m_iSelected = i;
                return Click::Selected;
            }
        return Click::Closed;
    }
    if (!m_rect.Contains(x, y)) return Click::Missed;
    ShowDropDown(true);
    return Click::Opened;
}

} // namespace Startdeck
