// Builds sampled splines for the spline tool from a centre line: positions sampled along
// it with the road's half-widths; distances to the end, bends, side vectors and the map
// triangle under each sample are worked out.
//
// Source (CSV, one sample a line, '#' starts a comment, the first other line may name the
// columns): x,y,z,left,right[,sector]
//   left/right  half-widths of the road from the sample to each edge (metres)
//   sector      the stage sector the sample lies in (0..254; missing: 255, none)
// A listing of a built spline (splinetool dump) pins what a build would otherwise work out,
// so that it builds the very bytes it was read from: its rows carry
// x,y,z,left,right,sector,to_end,bend,triangle,flags (sector 0..255, flags 0..255), and two
// statements stand on lines of their own: "length L" (the spline's length) and "closed".
#pragma once
#include <string_view>
#include <vector>

#include "libs/collisionlib/SampledSpline.h"
#include "platform/engine/String.h"

class CXR_AdjMap;

namespace CollisionLib {

class SampledSplineBuilder {
public:
    bool ParseCsv(std::string_view text, ZUN::TString& o_error);
    void AddSample(const ZUN::GVector3& position, float left, float right, int sector = 255);

    // Fills the spline. On a closed spline the length includes the segment from the last
    // sample back to the first. With a map, each sample gets the triangle under it (or -1).
    bool Build(CXR_SampledSpline& o_spline, bool closed, CXR_AdjMap* map, ZUN::TString& o_error) const;

    size_t GetSampleCount() const { return m_samples.size(); }
    // Whether a text said "closed".
    bool IsClosedByText() const { return m_closedByText; }

private:
    std::vector<CXR_SplineInfo> m_samples;
    std::vector<bool> m_pinned; // a listing's row: its worked-out fields as given
    bool m_lengthGiven = false;
    float m_length = 0.0f;
    bool m_closedByText = false;
};

} // namespace CollisionLib
