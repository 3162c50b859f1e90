// Fuzz entry for the ".buf" spline package loader: any bytes either load or fail with a
// reason; loaded splines are then followed and their links looked up.
#include <cstddef>
#include <cstdint>

#include "libs/collisionlib/CurveFollower.h"
#include "libs/collisionlib/SampledSpline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_SampledSpline splines[5];
    SampledSplineLinkList links;
    const int loaded = CXR_SampledSpline::LoadPackageFromMemory(data, size, splines, 5, &links);
    for (int i = 0; i < loaded; ++i) {
        if (splines[i].GetSampleCount() == 0) continue;
        CXR_CurveFollower follower;
        follower.Initialize(&splines[i], nullptr, splines[i].GetSample(0).m_vPosition);
        for (int k = 0; k < splines[i].GetSampleCount() && k < 64; ++k)
            follower.Update(splines[i].GetSample(splines[i].GetSampleCount() - 1 - k).m_vPosition);
    }
    SampledSplineLinkNode node;
    for (const SampledSplineLinkNode& n : links)
        CXR_SampledSpline::FindLink(links, n.m_poSplineA, n.m_iSampleA, node);
    return 0;
}
