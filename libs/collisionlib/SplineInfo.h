// One sample of a sampled track spline: where it is, which way is across the road, how far
// is still to go, how wide the road is on each side and which map triangle lies under it.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

class CXR_SampledSpline;

class CXR_SplineInfo {
public:
    // The horizontal unit vector across the road at this sample: from this sample to the
    // next (or from the previous one to it at the end of an open spline) in x and z, turned
    // to (dz, 0, -dx) / length. Zero when the two samples coincide horizontally.
    ZUN::GVector3 GetSideXZ(const CXR_SampledSpline& spline) const;
    // The road's left and right edges beside the sample.
    ZUN::GVector3 GetLeftEdge(const CXR_SampledSpline& spline) const;
    ZUN::GVector3 GetRightEdge(const CXR_SampledSpline& spline) const;

    ZUN::GVector3 m_vPosition;
    ZUN::GVector3 m_vSide;
    // Distance along the spline still to go to its end; falls from sample to sample (on a
    // closed spline it jumps back to the length at the seam).
    float m_fDistanceToEnd = 0.0f;
    // How sharply the road bends here; magnitudes up to 0.005 count as straight.
    float m_fBend = 0.0f;
    float m_fLeftWidth = 0.0f;
    float m_fRightWidth = 0.0f;
    // Filled by the race from its own data; the package does not carry them.
    float m_afAux[3] = {0.0f, 0.0f, 0.0f};
    // The adjacency-map triangle under the sample, or -1.
    int32_t m_iTriangle = -1;
    // The stage sector (split count) the sample lies in; 255 when none is given.
    uint8_t m_ucSector = 255;
    // A second per-sample byte the package carries, kept for the race.
    uint8_t m_ucFlags = 0;
};
