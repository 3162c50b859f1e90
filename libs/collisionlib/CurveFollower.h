// Tracks a moving position along a sampled spline: the sample just behind it, its
// projection onto the line, the distances to the end and from the start, and a local frame
// that turns smoothly along the curve. The AI, race progress, ghosts, track objects and
// race cameras each hold some.
#pragma once
#include <cstdint>

#include "libs/collisionlib/SampledSpline.h"
#include "platform/engine/Math.h"

// The track frame at a follower's sample, as the vehicle graphics read it.
struct SplineSampleFrame {
    ZUN::GVector3 position;
    ZUN::GVector3 direction; // unit tangent
    ZUN::GVector3 side;
    float distanceFromStart = 0.0f;
};

class CXR_CurveFollower {
public:
    CXR_CurveFollower() { Construct(); }

    // The starting values: frame right (1, 0, 0), up (0, 1, 0), forward (0, 0, 1), no
    // spline, no sample.
    void Construct();
    // Binds to the spline at the sample nearest the position.
    void Initialize(const CXR_SampledSpline* spline, void* userData, const ZUN::GVector3& position);
    // Binds to the spline at the given sample without a search (null: a neutral frame).
    void InitializeAtSample(const CXR_SampledSpline* spline, const CXR_SplineInfo* sample, void* userData,
                            const ZUN::GVector3& position);
    // Binds to the spline at sample `startIndex` and moves on from there to the position
    // (the race switches from the start line to the main line so).
    void SetSpline(int startIndex, void* userData, const CXR_SampledSpline* spline, const ZUN::GVector3& position);
    // Stands on the sample, at its own position, with a fresh frame.
    void SetSample(const CXR_SampledSpline* spline, const CXR_SplineInfo* sample);
    // Re-seats on the sample nearest the position (searches the whole spline).
    void Reset(const CXR_SampledSpline* spline, const ZUN::GVector3& position);
    // Projection of the position on the current segment, clamped to it; with
    // `recomputeFrame` the frame is rebuilt from the sample's tangent.
    void Precompute(const ZUN::GVector3& position, bool recomputeFrame);

    // Moves along the spline to the position, sample by sample. `maxSampleMoves` limits
    // the steps of one call (0: up to one lap). True only at the end of an open spline.
    bool Update(const ZUN::GVector3& position, int maxSampleMoves = 0);

    int GetCurrentSampleIndex() const;
    // The sample `offset` places ahead, with the closed spline's wrap; when there is none
    // (past the end of an open spline) the spline's last sample and true.
    bool GetAdjacentCrossSpline(int offset, const CXR_SplineInfo*& o_poSample,
                                const CXR_SampledSpline*& o_poSpline) const;
    // The sample `offset` places away, always wrapping (also on open splines).
    const CXR_SplineInfo* GetSampleAt(int offset) const;
    void GetSampleFrame(SplineSampleFrame& o_frame) const;

    const ZUN::GVector3& GetRight() const { return m_vRight; }
    const ZUN::GVector3& GetUp() const { return m_vUp; }
    const ZUN::GVector3& GetForward() const { return m_vForward; }
    // The current sample's segment to the next (its spacing long), as the last seat or walk
    // left it.
    const ZUN::GVector3& GetSegment() const { return m_vSegment; }
    float GetDistanceToEnd() const { return m_fDistanceToEnd; }
    float GetDistanceFromStart() const { return m_fDistanceFromStart; }
    int GetStartIndex() const { return m_iStartIndex; }
    void* GetUserData() const { return m_pUserData; }
    const CXR_SampledSpline* GetSpline() const { return m_poSpline; }
    const CXR_SplineInfo* GetCurrentSample() const { return m_poCurrentSample; }
    const ZUN::GVector3& GetProjectedPoint() const { return m_vProjected; }

private:
    // The neighbour of a sample for the walk: wraps on closed splines, null past the ends
    // of open ones.
    const CXR_SplineInfo* Neighbour(const CXR_SplineInfo* sample, int offset) const;

    ZUN::GVector3 m_vRight;
    ZUN::GVector3 m_vUp;
    ZUN::GVector3 m_vForward;
    ZUN::GVector3 m_vSegment;
    float m_fDistanceToEnd = 0.0f;
    float m_fDistanceFromStart = 0.0f;
    int32_t m_iStartIndex = 0;
    void* m_pUserData = nullptr;
    const CXR_SampledSpline* m_poSpline = nullptr;
    const CXR_SplineInfo* m_poCurrentSample = nullptr;
    ZUN::GVector3 m_vProjected;
};
