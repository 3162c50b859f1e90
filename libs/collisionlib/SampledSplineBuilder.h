// Builds sampled splines for the spline tool from a centre line: positions sampled along
// it with the road's half-widths; distances to the end, bends, side vectors and the map
// triangle under each sample are worked out.
//
// Source (CSV, one sample a line, '#' starts a comment, the first other line may name the
// columns): x,y,z,left,right[,sector]
//   left/right  half-widths of the road from the sample to each edge (metres)
//   sector      the stage sector the sample lies in (0..254; missing: 255, none)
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

private:
    std::vector<CXR_SplineInfo> m_samples;
};

} // namespace CollisionLib
