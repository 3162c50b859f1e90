/*
 * Builds a fill outline in three arrays, for positions, texture coordinates and colours, which
 * grow together so that one index means the same vertex in each. A full path or an index out of
 * range leaves the path as it was, without a report.
 */
#include "libs/plixplayer/FillPath.h"

CXR_ZFillPath::CXR_ZFillPath()
{
    m_positions.reserve(8);
    m_uvs.reserve(8);
    m_colours.reserve(8);
}

void CXR_ZFillPath::AddPoint(const ZUN::GVector2& p)
{
    if (m_positions.size() >= kMaxPoints) return;
    m_positions.push_back(p);
    m_uvs.push_back(ZUN::GVector2{0.0f, 0.0f});
    m_colours.push_back(0);
}

void CXR_ZFillPath::SetPoint(uint32_t index, const ZUN::GVector2& p)
{
    if (index < m_positions.size()) m_positions[index] = p;
}

void CXR_ZFillPath::SetVertex(uint32_t index, const ZUN::GVector2& p, const ZUN::GVector2& uv, uint32_t colour)
{
    if (index >= m_positions.size()) return;
    m_positions[index] = p;
    m_uvs[index] = uv;
    m_colours[index] = colour;
}

void CXR_ZFillPath::GetVertex(uint32_t index, ZUN::GVector2* p, ZUN::GVector2* uv, uint32_t* colour) const
{
    // The outputs keep their old values here, so the caller has to set them beforehand.
    if (index >= m_positions.size()) return;
    if (p) *p = m_positions[index];
    if (uv) *uv = m_uvs[index];
    if (colour) *colour = m_colours[index];
}

void CXR_ZFillPath::InsertPoint(uint32_t index, const ZUN::GVector2& p, const ZUN::GVector2& uv, uint32_t colour)
{
    // An index equal to the point count appends: with four points, 4 is accepted and 5 is not.
    if (m_positions.size() >= kMaxPoints || index > m_positions.size()) return;
    m_positions.insert(m_positions.begin() + index, p);
    m_uvs.insert(m_uvs.begin() + index, uv);
    m_colours.insert(m_colours.begin() + index, colour);
}
