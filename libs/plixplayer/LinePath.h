// An open outline of a shape on its way to a line mesh: up to 128 points and one colour;
// stroking turns it into the band of its line width.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

class CXR_ZLinePath {
public:
    static constexpr uint32_t kMaxPoints = 128;

    CXR_ZLinePath() { m_points.reserve(32); }
    // Nothing once the path is full.
    void AddPoint(const ZUN::GVector2& p)
    {
        if (m_points.size() < kMaxPoints) m_points.push_back(p);
    }
    void InsertPoint(uint32_t index, const ZUN::GVector2& p)
    {
        if (m_points.size() < kMaxPoints && index <= m_points.size()) m_points.insert(m_points.begin() + index, p);
    }
    void SetColor(uint32_t colour) { m_colour = colour; }
    uint32_t GetColor() const { return m_colour; }
    uint32_t GetPointCount() const { return static_cast<uint32_t>(m_points.size()); }
    const ZUN::GVector2& GetPoint(uint32_t i) const { return m_points[i]; }
    const ZUN::GVector2& GetLastPoint() const { return m_points.back(); }
    std::vector<ZUN::GVector2>& GetPoints() { return m_points; }
    const std::vector<ZUN::GVector2>& GetPoints() const { return m_points; }

private:
    std::vector<ZUN::GVector2> m_points;
    uint32_t m_colour = 0;
};
