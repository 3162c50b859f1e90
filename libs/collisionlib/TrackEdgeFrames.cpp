/*
 * Turns the two road edges of a spline sample into matrices standing on the ground. The direction
 * from left edge to right, flattened to the horizontal, serves both as the way outward and as the
 * frames' across axis. One map follower, started at the sample, is walked to the left point and on
 * from there to the right one, so the order of the two calls sets where the second walk begins.
 */
#include "libs/collisionlib/TrackEdgeFrames.h"

#include <cmath>

#include "libs/collisionlib/AdjMapFollower.h"
#include "libs/collisionlib/SampledSpline.h"

namespace {

ZUN::GVector3 EdgeFrameNormalised(const ZUN::GVector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v * (1.0f / length) : v;
}

ZUN::GVector3 Cross(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The follower walks to the point; the point takes the ground's height and the frame its
// normal.
ZUN::GMatrix FrameAt(CXR_AdjMapFollower& follower, ZUN::GVector3 point, const ZUN::GVector3& across)
{
    follower.Update(point);
    point.y = follower.GetPosition().y;
    const ZUN::GVector3 n = EdgeFrameNormalised(follower.GetSurfaceNormal());
    // On level ground with across (1, 0, 0), f is (0, 0, -1) and s is (-1, 0, 0), so the side row
    // points against across. n and f are perpendicular unit vectors, so s needs no normalising.
    const ZUN::GVector3 f = EdgeFrameNormalised(Cross(n, across));
    const ZUN::GVector3 s = Cross(n, f);
    ZUN::GMatrix frame;
    frame.SetAxes(s, n, f, point);
    return frame;
}

} // namespace

bool TrackEdgeFrames(const CXR_SampledSpline& spline, int sample, float leftDistance, float rightDistance,
                     CXR_AdjMap& map, ZUN::GMatrix* leftFrame, ZUN::GMatrix* rightFrame)
{
    if (sample < 0 || sample >= spline.GetSampleCount()) return false;
    const CXR_SplineInfo& info = spline.GetSample(sample);
    const ZUN::GVector3 left = info.GetLeftEdge(spline);
    const ZUN::GVector3 right = info.GetRightEdge(spline);
    ZUN::GVector3 d = EdgeFrameNormalised(right - left);
    d.y = 0.0f;
    // Edges one straight above the other also end here, since their direction has lost its height.
    if (d.x == 0.0f && d.z == 0.0f) return false;
    CXR_AdjMapFollower follower(info.m_iTriangle >= 0 ? info.m_iTriangle : 0, info.m_vPosition, map);
    const ZUN::GMatrix a = FrameAt(follower, left - d * leftDistance, d);
    const ZUN::GMatrix b = FrameAt(follower, right + d * rightDistance, d);
    if (leftFrame) *leftFrame = a;
    if (rightFrame) *rightFrame = b;
    return true;
}
