/*
 * Turns gate distances measured from the start into samples of a racing line, and a sample into
 * two upright post matrices. Map fills a distance and a sample index per gate; such an index then
 * goes to ComputeTransforms, which places the posts. ComputeEdgeTransforms does both steps for a
 * single distance. The line is searched by distance to its end, so both lookups pass m_startToEnd
 * minus the distance.
 */
#include "libs/gamelib/GateSplineMapper.h"

#include <cmath>

#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SplineInfo.h"

GateSplineMapper::GateSplineMapper(const CXR_SampledSpline* line, float startToEnd, float finishToEnd)
    : m_pLine(line), m_startToEnd(startToEnd), m_finishToEnd(finishToEnd)
{
}

void GateSplineMapper::Map(const CheckpointConfiguration& gates, float* distances, uint32_t* values, size_t count) const
{
    const float length = GetLaneLength();
    for (size_t i = 0; i < count; ++i) {
        distances[i] = 0.0f;
        values[i] = kNoSample;
        const CheckpointConfiguration::Entry* entry = gates.GetEntry(int(i));
        if (!entry || !m_pLine) continue;
        // With m_startToEnd 1000 and m_finishToEnd 200 the lane is 800 long; a value of 50 counted
        // from the end becomes 750 from the start and is looked up at 250.
        const float distance = entry->bFromEnd ? length - entry->fValue : entry->fValue;
        distances[i] = distance;
        // The distance is stored before this test, so a gate outside the lane still reports it and
        // just lacks a sample. NaN would slip through both comparisons, hence isfinite.
        if (!std::isfinite(distance) || distance < 0.0f || distance > length) continue;
        const int sample = m_pLine->FindSampleByDistance(m_startToEnd - distance);
        if (sample >= 0) values[i] = uint32_t(sample);
    }
}

bool GateSplineMapper::ComputeTransforms(const CheckpointConfiguration::Entry& entry, float distance, uint32_t value,
                                         ZUN::GMatrix& left, ZUN::GMatrix& right) const
{
    (void)distance;
    if (!m_pLine || value == kNoSample || value >= uint32_t(m_pLine->GetSampleCount())) return false;
    const CXR_SplineInfo& at = m_pLine->GetSample(int(value));
    // Across the road towards the left edge.
    ZUN::GVector3 side = at.m_vSide;
    if (side.Length() < 1e-6f) side = at.GetSideXZ(*m_pLine);
    ZUN::GVector3 ahead = m_pLine->GetSampleUnitTangent(&at);
    // Dropping the slope keeps the posts upright; a vertical tangent then has no length left, and
    // +z stands in rather than a division by zero.
    ahead.y = 0.0f;
    const float aheadLength = ahead.Length();
    if (aheadLength < 1e-6f) ahead = ZUN::GVector3{0.0f, 0.0f, 1.0f};
    else ahead = ahead * (1.0f / aheadLength);
    // The posts stand upright, their z axis along the road and their x axis across it as
    // the line's side runs (a gate on a line running up +z is not turned).
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    const ZUN::GVector3 across{ahead.z, 0.0f, -ahead.x};
    m.m[0][0] = across.x, m.m[0][1] = across.y, m.m[0][2] = across.z;
    m.m[1][0] = 0.0f, m.m[1][1] = 1.0f, m.m[1][2] = 0.0f;
    m.m[2][0] = ahead.x, m.m[2][1] = ahead.y, m.m[2][2] = ahead.z;
    left = m;
    right = m;
    left.SetTranslation(at.m_vPosition + side * entry.fGfxDeltaLeft);
    right.SetTranslation(at.m_vPosition - side * entry.fGfxDeltaRight);
    return true;
}

bool GateSplineMapper::ComputeEdgeTransforms(float distance, ZUN::GMatrix& left, ZUN::GMatrix& right) const
{
    if (!m_pLine || !std::isfinite(distance) || distance < 0.0f || distance > GetLaneLength()) return false;
    const int sample = m_pLine->FindSampleByDistance(m_startToEnd - distance);
    if (sample < 0) return false;
    const CXR_SplineInfo& at = m_pLine->GetSample(sample);
    // A temporary entry carries the road's widths as post offsets, so gates and edge signs share
    // the same placement code.
    CheckpointConfiguration::Entry edges;
    edges.fValue = distance;
    edges.fGfxDeltaLeft = at.m_fLeftWidth;
    edges.fGfxDeltaRight = at.m_fRightWidth;
    return ComputeTransforms(edges, distance, uint32_t(sample), left, right);
}
