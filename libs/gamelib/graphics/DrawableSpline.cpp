/*
 * Builds a ribbon of vertex pairs along a spline and picks the part of it to draw around a current
 * sample. MakeSpline fills the vertices and marks the path built. SetCurrentSample then moves or
 * hides the window, and Update stores the strips CollectStrips finds, for the render side to
 * fetch. A path must be built before a sample is accepted, and Reset returns it to the unbuilt
 * state.
 */
#include "libs/gamelib/graphics/DrawableSpline.h"

#include "libs/collisionlib/SampledSpline.h"

void CXR_DrawableSpline::MakeSpline(const CXR_SampledSpline& spline, uint32_t colour, float width, float height)
{
    const int samples = spline.GetSampleCount();
    m_uiColour = colour;
    m_iPairCount = samples > 0 ? samples + 1 : 0;
    m_vertices.assign(size_t(m_iPairCount) * 2, SVertex{});
    const float half = width * 0.5f;
    for (int i = 0; i < samples; ++i) {
        const CXR_SplineInfo& s = spline.GetSample(i);
        const ZUN::GVector3& v = s.m_vSide;
        // Vertices 2i and 2i + 1 form pair i. With x at 10, a side vector of (1, 0, 0) and a width
        // of 4, they stand at x 12 and x 8.
        m_vertices[size_t(2 * i)] = {{s.m_vPosition.x + v.x * half, s.m_vPosition.y + v.y * half + height,
                                      s.m_vPosition.z + v.z * half},
                                     0.0f,
                                     0.0f};
        m_vertices[size_t(2 * i + 1)] = {{s.m_vPosition.x - v.x * half, s.m_vPosition.y - v.y * half + height,
                                          s.m_vPosition.z - v.z * half},
                                         1.0f,
                                         0.0f};
    }
    if (samples > 0) {
        // The closing pair: the first again on a closed spline, the last on an open one.
        const size_t from = spline.IsClosed() ? 0 : size_t(2 * (samples - 1));
        m_vertices[size_t(2 * samples)] = {m_vertices[from].m_vPosition, 0.0f, 0.0f};
        m_vertices[size_t(2 * samples + 1)] = {m_vertices[from + 1].m_vPosition, 1.0f, 0.0f};
    }
    m_bBuilt = samples > 0;
}

void CXR_DrawableSpline::SetCurrentSample(int index)
{
    if (!m_bBuilt) return;
    m_bHidden = index < 0;
    if (index >= 0) m_iCurrentSample = index;
}

size_t CXR_DrawableSpline::CollectStrips(SStrip out[2]) const
{
    if (!m_bBuilt || m_bHidden || !IsVisible()) return 0;
    const int pairs = m_iPairCount;
    SStrip strips[2];
    size_t count = 0;
    if (pairs <= 2 * kWindowPairs) {
        strips[count++] = {0, pairs};
    } else {
        const int start = m_iCurrentSample - kWindowPairs;
        const int end = m_iCurrentSample + kWindowPairs;
        if (start < 0) {
            // The window starts before the first pair and wraps. With 1001 pairs and sample 100,
            // start is -156 and end 356, which gives pairs 845 to 1000 and then 0 to 355, 512 in
            // total.
            strips[count++] = {pairs + start, -start};
            strips[count++] = {0, end};
        } else if (end > pairs) {
            strips[count++] = {start, pairs - start};
            strips[count++] = {0, end - pairs};
        } else {
            strips[count++] = {start, 2 * kWindowPairs};
        }
    }
    size_t kept = 0;
    // With start at -1 the wrapped piece is a single pair, which spans no triangle.
    for (size_t i = 0; i < count; ++i)
        if (strips[i].m_iPairs > 1) out[kept++] = strips[i];
    return kept;
}

void CXR_DrawableSpline::Update(float, float, const ZUN::CCamera*) { m_drawnCount = CollectStrips(m_drawn); }

void CXR_DrawableSpline::Reset()
{
    m_vertices.clear();
    m_iPairCount = 0;
    m_iCurrentSample = 0;
    m_bBuilt = false;
    m_bHidden = false;
    m_drawnCount = 0;
}
