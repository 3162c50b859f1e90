// Static text characters: their table of text records.
#include "libs/plixplayer/Text.h"

#include "platform/engine/Log.h"

bool CXR_ZText::CreateTextRecords(size_t count)
{
    ZUN_CHECK(!m_aRecords, "CXR_ZText::CreateTextRecords", "The textrecords is already set up!");
    if (m_aRecords) return false;
    m_aRecords = std::make_unique<CXR_ZTextRecord[]>(count);
    m_uiRecordCount = count;
    return true;
}

CXR_ZTextRecord* CXR_ZText::GetTextRecords(size_t index)
{
    ZUN_CHECK(index < m_uiRecordCount, "CXR_ZText::GetTextRecords", "Index out of range!");
    return index < m_uiRecordCount ? &m_aRecords[index] : nullptr;
}

namespace {

// The text's own matrix, then the given one.
ZUN::GMatrix Through(const ZUN::GMatrix& text, const ZUN::GMatrix& matrix)
{
    ZUN::GMatrix both;
    ZUN::GMatrix::Multiply(both, text, matrix);
    return both;
}

} // namespace

bool CXR_ZText::IntersectRay(const ZUN::GMatrix& matrix, const ZUN::GVector2& origin, const ZUN::GVector2& direction,
                             ZUN::GVector2* nearest) const
{
    return IntersectRectEdges(m_oBounds, Through(m_oMatrix, matrix), origin, direction, nearest);
}

bool CXR_ZText::GetMiddlePoint(const ZUN::GMatrix& matrix, ZUN::GVector2* out) const
{
    if (!out) return false;
    *out = TransformPoint(matrix, {(m_oBounds.left + m_oBounds.Width()) / 2.0f, (m_oBounds.top + m_oBounds.Height()) / 2.0f});
    return true;
}

bool CXR_ZText::ContainsPoint(const ZUN::GMatrix& matrix, const ZUN::GVector2& point) const
{
    return RectContains(m_oBounds, matrix, point);
}
