/*
 * Tests the centre of the near plane against an ellipsoid around each obstacle that has a matrix.
 * Apply scales the distance along the obstacle's own axes by the half extents and reports the
 * outcome through RequestSwitch, with no state kept between frames.
 */
#include "libs/cameralib/behaviours/BehavObstacleReactor.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavObstacleReactor::SXR_Params, "cameralib::CXR_BehavObstacleReactorSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavObstacleReactorClassId());
    c.Member("m_sReaction", &SXR_Params::m_sReaction);
    c.Member("m_vObstacleRadii", &SXR_Params::m_vObstacleRadii);
    c.Member("fTransitionWidth", &SXR_Params::fTransitionWidth);
}

const uint64_t* CXR_BehavObstacleReactor::SXR_Params::GetClassId() const { return &BehavObstacleReactorClassId(); }

void CXR_BehavObstacleReactor::Apply(CameraContext& context)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    const ZUN::GVector3& e = p.m_vObstacleRadii;
    // A zero extent leaves the obstacles out.
    if (e.x == 0.0f || e.y == 0.0f || e.z == 0.0f) return;
    // The extents are full widths, so they are halved before squaring: 4, 3 and 10 give factors of
    // 0.25, about 0.444 and 0.04.
    const float kx = 1.0f / (e.x * 0.5f * e.x * 0.5f), ky = 1.0f / (e.y * 0.5f * e.y * 0.5f),
                kz = 1.0f / (e.z * 0.5f * e.z * 0.5f);
    const ZUN::GVector3 s = context.position + Normalized(context.interest - context.position) * context.nearPlane;
    for (size_t i = 0; i < context.obstacles.Count(); ++i) {
        const ObstacleEntry& entry = context.obstacles[i];
        if (!entry.matrix) continue;
        const ZUN::GVector3 d = s - entry.position;
        const float u = RowOf(*entry.matrix, 1).Dot(d), r = RowOf(*entry.matrix, 0).Dot(d),
                    f = RowOf(*entry.matrix, 2).Dot(d);
        // Below 1 is inside, and exactly 1 counts as outside. An offset of 1 right, 1 up and 2
        // forward gives 0.25 + 0.444 + 0.16 = 0.854, a hit; 3 forward gives 1.054, a miss.
        const float v = u * u * ky + r * r * kx + f * f * kz;
        // A miss also makes a request, with 0. The index is the place in the obstacle list, where
        // skipped entries still count.
        context.RequestSwitch(v < 1.0f ? 1.0f : 0.0f, int(i));
    }
}

} // namespace cameralib
