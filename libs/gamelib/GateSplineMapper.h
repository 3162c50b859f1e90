// Where a course's checkpoint gates stand on the racing line: each gate's distance from the
// start along the line and the line's sample there, then the transforms of its two posts
// (each beside the sample by its offset, facing along the line, upright).
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/gamelib/CheckpointConfiguration.h"
#include "platform/engine/Math.h"

class CXR_SampledSpline;

class GateSplineMapper {
public:
    // A gate the line does not reach (or without an entry) has no sample.
    static constexpr uint32_t kNoSample = 0xFFFFFFFFu;

    // The racing line (not owned; null maps nothing) and how far its end lies from the
    // course's start and from its finish: the lane runs between the two.
    GateSplineMapper(const CXR_SampledSpline* line, float startToEnd, float finishToEnd);
    float GetLaneLength() const { return m_startToEnd - m_finishToEnd; }

    // For the first `count` gates: the distance from the start (0 without an entry) and the
    // line's sample there (kNoSample when the gate has no entry, lies outside the lane or
    // the line has no sample near it).
    void Map(const CheckpointConfiguration& gates, float* distances, uint32_t* values, size_t count) const;
    // The left and right posts of a gate at a sample: false, the transforms untouched, for
    // kNoSample or a sample the line does not have.
    bool ComputeTransforms(const CheckpointConfiguration::Entry& entry, float distance, uint32_t value,
                           ZUN::GMatrix& left, ZUN::GMatrix& right) const;

    // A pair of signs at the road's two edges, `distance` metres from the start: false for a
    // place outside the lane or the line.
    bool ComputeEdgeTransforms(float distance, ZUN::GMatrix& left, ZUN::GMatrix& right) const;

private:
    const CXR_SampledSpline* m_pLine = nullptr;
    float m_startToEnd = 0.0f;
    float m_finishToEnd = 0.0f;
};
