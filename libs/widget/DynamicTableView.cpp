#include "libs/widget/DynamicTableView.h"

namespace Widgets {

uint32_t DynamicTableView::GetLayoutFlags() const
{
    return PTK_TableRow::kDisabledLayout | (m_bHighlightable ? PTK_TableRow::kAlternativeLayout : 0u);
}

void DynamicTableView::OnShow()
{
    DynamicModelView::OnShow();
    // Shown again: the rows stay as first built.
    if (m_oTable.IsBuilt()) return;
    if (!m_oTable.Setup(m_uiRows, m_uiWidgets, m_uiTexts, m_uiImages, 0, GetLayoutFlags(), m_bRowsAreButtons,
                        m_szHighlightedRowPrefix.c_str(), m_szRowPrefix.c_str(), kTableObject))
        return;
    for (const auto& [column, name] : m_aImages)
        if (column < m_uiImages) m_oTable.SetImageNameInRows(column, name.c_str());
    for (const auto& [column, name] : m_aWidgets)
        if (column < m_uiWidgets) m_oTable.SetWidgetNameInRows(column, name.c_str());
    for (const auto& [column, name] : m_aTexts)
        if (column < m_uiTexts) m_oTable.SetItemNameInRows(column, name.c_str());
}

bool DynamicTableView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (object && m_oTable.OnOffer(object)) return true;
    return DynamicModelView::OnObjectEvent(object);
}

} // namespace Widgets
