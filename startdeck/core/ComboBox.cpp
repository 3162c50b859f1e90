// The drop-down list's items, selection and opening.
#include "startdeck/core/ComboBox.h"

namespace Startdeck {

void CComboBox::ResetContent()
{
    m_items.clear();
    m_iSelected = -1;
}

int CComboBox::AddString(std::string text)
{
    m_items.push_back(std::move(text));
    return int(m_items.size()) - 1;
}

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

CComboBox::Rect CComboBox::ItemRect(int index) const
{
    const int top = m_rect.bottom + index * kItemHeight;
    return {m_rect.left, top, m_rect.right, top + kItemHeight};
}

CComboBox::Click CComboBox::OnClick(int x, int y)
{
    if (!m_bVisible || !m_bEnabled) return Click::Missed;
    if (m_bDropped) {
        m_bDropped = false;
        for (int i = 0; i < GetCount(); ++i)
            if (ItemRect(i).Contains(x, y)) {
                m_iSelected = i;
                return Click::Selected;
            }
        return Click::Closed;
    }
    if (!m_rect.Contains(x, y)) return Click::Missed;
    m_bDropped = true;
    return Click::Opened;
}

} // namespace Startdeck
