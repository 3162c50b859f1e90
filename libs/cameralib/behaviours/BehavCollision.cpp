/*
 * Corrects the eye in stages, each starting from the position the previous one left. A terrain
 * follower is first placed at the car and then moved to the eye, which shows whether the eye left
 * the terrain; a second follower repeats this for the near plane's corners. Ray tests against the
 * scenery come last. The two followers are kept between calls and refreshed by copying, so a call
 * normally clones nothing.
 */
#include "libs/cameralib/behaviours/BehavCollision.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/NearRect.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/SplineParameterSpecializer.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavCollision::SXR_Params, "cameralib::CXR_BehavCollisionSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavCollisionClassId());
    c.Member("m_fCollTrackThreshold", &SXR_Params::m_fCollTrackThreshold);
    c.Member("m_fMaxHeightFromFloor", &SXR_Params::m_fMaxHeightFromFloor);
    c.Member("m_fNoCompressionThereshold", &SXR_Params::m_fNoCompressionThereshold);
    c.Member("m_fMinAngleYDeg", &SXR_Params::m_fMinAngleYDeg);
    c.Member("m_fMinElevationFromTarget", &SXR_Params::m_fMinElevationFromTarget);
    c.Member("m_fNearPlaneMargin", &SXR_Params::m_fNearPlaneMargin);
    c.Member("m_fCompenetrationLengthForMaxElevation", &SXR_Params::m_fCompenetrationLengthForMaxElevation);
    c.Member("m_fCollisionNearPlaneFactor", &SXR_Params::m_fCollisionNearPlaneFactor);
    c.Member("m_bOneRayTest", &SXR_Params::m_bOneRayTest);
    c.Member("m_bUnleashFromVehicle", &SXR_Params::m_bUnleashFromVehicle);
}

const uint64_t* CXR_BehavCollision::SXR_Params::GetClassId() const { return &BehavCollisionClassId(); }

CXR_BehavCollision::~CXR_BehavCollision()
{
    // The behaviour owns both clones; a slot that was never filled is still null here.
    MemDeleteObject(m_pFollowerB);
    MemDeleteObject(m_pFollowerA);
    m_pFollowerA = m_pFollowerB = nullptr;
}

float ElevationForMove(float y, float e, float across, float full)
{
    // An eye already at or above the minimum elevation is never lowered.
    if (!(e > y)) return y;
    float k;
    if (full > 0.0f)
        k = across / full;
    else
        k = across > 0.0f ? 1.0f : 0.0f;
    // With y = 1, e = 2.4 and full = 1, a move of 0.5 gives k = 0.5 and a height of 1.7; a move of
    // 3 is capped at k = 1 and gives 2.4.
    k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
    return y + (e - y) * k;
}

bool CXR_BehavCollision::CastRay(CameraContext& context, const ZUN::GVector3& from, const ZUN::GVector3& to,
                                 ZUN::GVector3& point)
{
    ZUN::GVector3 hit = to, normal{0, 1, 0};
    // Without a manager the line counts as free, and the caller gets the end point back.
    if (context.manager && context.manager->IsLineBlocked(from, to, hit, normal)) {
        point = hit;
        return true;
    }
    point = to;
    return false;
}

void CXR_BehavCollision::PullInside(CameraContext& context, const ZUN::GVector3& p) const
{
    const SXR_Params& params = Params();
    // The minimum elevation is measured from the height of the car's matrix position, not from the
    // ground.
    const float e = context.targetState.matrix.m[3][1] + params.m_fMinElevationFromTarget;
    const float dx = context.position.x - p.x, dz = context.position.z - p.z;
    // Only the horizontal distance counts, and the height starts from the eye's present one: the
    // height of p itself is not used.
    const float y = ElevationForMove(context.position.y, e, std::sqrt(dx * dx + dz * dz),
                                     params.m_fCompenetrationLengthForMaxElevation);
    context.MoveEyeTo({p.x, y, p.z});
}

void CXR_BehavCollision::LiftAboveGround(CameraContext& context, const CollisionLib::TerrainFollower& follower) const
{
    const SXR_Params& params = Params();
    const float rise = RiseAboveGround(follower, params.m_fCollTrackThreshold);
    // A negative rise is the signal for no correction; a rise of 0 still passes and applies the
    // near plane factor.
    if (rise < 0.0f) return;
    ZUN::GVector3 q = context.position;
    q.y += rise;
    const float near = params.m_fCollisionNearPlaneFactor * context.nearPlane;
    if (near > 0.0f) context.nearPlane = near;
    context.MoveEyeTo(q);
}

CollisionLib::TerrainFollower* CXR_BehavCollision::CopyFollower(CollisionLib::TerrainFollower*& slot,
                                                                const CollisionLib::TerrainFollower& from, int& made)
{
    // The slot is a reference, so a clone made here stays with the behaviour for later calls. A
    // failed clone leaves it null and uncounted, and the next call tries again.
    if (slot) {
        slot->CopyFrom(from);
    } else {
        slot = from.Clone();
        if (slot) ++made;
    }
    return slot;
}

float CXR_BehavCollision::RiseAboveGround(const CollisionLib::TerrainFollower& follower, float threshold)
{
    const float d = follower.GetHeightDifference();
    // The difference grows as the point sinks. With a threshold of 0.1, a value of -0.05 (slightly
    // too low) gives a rise of 0.05, 0.3 (below ground) gives 0.4, and -0.2 (high enough) gives
    // -1.
    return d > -threshold ? threshold + d : -1.0f;
}

void CXR_BehavCollision::Apply(CameraContext& context)
{
    const SXR_Params& p = Params();
    float margin = p.m_fNearPlaneMargin;
    if (context.manager)
        if (SplineParameterSpecializer* specializer = context.manager->GetSplineParameterSpecializer())
            if (const auto* range = specializer->GetCurrentRange())
                if (range->m_fCollisionNearPlaneMargin >= 0.0f) margin = range->m_fCollisionNearPlaneMargin;

    CollisionLib::TerrainFollower* terrain = context.targetState.terrainFollower;
    if (!terrain) return;
    CollisionLib::TerrainFollower* a = CopyFollower(m_pFollowerA, *terrain, m_followersMade);
    if (!a) return;
    const ZUN::GVector3 car = RowOf(context.targetState.matrix, 3);
    // A car outside its own terrain gives nothing to keep the eye inside.
    if (a->Update(car)) return;

    // Saved while the follower stands at the car, so that a second walk to the eye can start from
    // the same valid place.
    CollisionLib::TerrainFollowerState saved;
    a->SaveState(saved);
    // Update must come first in this condition: it moves the follower to the eye, which the steps
    // below need even when the unleash option suppresses the pull.
    if (a->Update(context.position) && !p.m_bUnleashFromVehicle) {
        PullInside(context, a->GetPosition());
        // The eye has moved, so the follower walks again from the car to the new position.
        a->RestoreState(saved);
        a->Update(context.position);
    }

    if (margin > 0.0f) {
        for (int index : {2, 1, 3, 0}) {
            ZUN::GVector3 corners[4];
            // The rectangle is computed anew for each corner, because the correction for the
            // previous one may have moved the eye or changed the near plane.
            NearRect::Compute(context).Corners(margin, corners);
            // Each corner starts from follower a's state at the eye, not from the previous
            // corner's result.
            CollisionLib::TerrainFollower* b = CopyFollower(m_pFollowerB, *a, m_followersMade);
            if (!b) break;
            const ZUN::GVector3& corner = corners[index];
            if (b->Update(corner)) {
                const ZUN::GVector3 n = b->GetBorderNormal();
                // The signed distance from the corner to the border point along the border normal;
                // moving the whole eye by it carries the corner back to the border.
                const float s = n.Dot(b->GetPosition() - corner);
                context.MoveEyeTo(context.position + n * s);
            }
            LiftAboveGround(context, *b);
        }
    } else {
        LiftAboveGround(context, *a);
    }

    const ZUN::GMatrix& m = context.targetState.matrix;
    // The rays start from the car's position plus its second and third matrix rows, not from its
    // origin.
    const ZUN::GVector3 q = RowOf(m, 3) + RowOf(m, 1) + RowOf(m, 2);
    if (p.m_bOneRayTest) {
        ZUN::GVector3 hit;
        // A free line leaves the eye untouched.
        if (CastRay(context, q, context.position, hit)) PullInside(context, hit);
        return;
    }

    const float nearPlane = context.nearPlane;
    // The two-ray test works on the centre of the near plane, one near distance from the eye
    // towards the look-at point.
    const ZUN::GVector3 s = context.position + Normalized(context.interest - context.position) * nearPlane;
    ZUN::GVector3 r1;
    // The first ray runs level at the height of q, and the second goes vertically from its end to
    // the height of s.
    const bool hit1 = CastRay(context, q, {s.x, q.y, s.z}, r1);
    if (hit1) {
        const float length = (r1 - q).Length();
        if (length > 0.0f) {
            // Scales the step to 0.01 whatever the ray's length: a length of 2 gives k = 0.005.
            // The length check avoids dividing by zero.
            const float k = 0.01f / length;
            r1.x += k * (r1.x - q.x);
            r1.z += k * (r1.z - q.z);
        }
    }
    ZUN::GVector3 r2;
    if (!CastRay(context, r1, {r1.x, s.y, r1.z}, r2)) return;
    if (hit1) {
        // After a hit on the level ray, the height comes from the elevation rule instead of the
        // vertical hit.
        const float dx = r2.x - s.x, dz = r2.z - s.z;
        r2.y = ElevationForMove(s.y, car.y + p.m_fMinElevationFromTarget, std::sqrt(dx * dx + dz * dz),
                                p.m_fCompenetrationLengthForMaxElevation);
    }
    // The near plane's centre lands on the hit; this move is not a collision offset.
    const ZUN::GVector3 d = r2 - s;
    // Eye and look-at point shift by the same amount, so the viewing direction is kept.
    context.position += d;
    context.interest += d;
    const float near = p.m_fCollisionNearPlaneFactor * context.nearPlane;
    if (near > 0.0f) context.nearPlane = near;
}

} // namespace cameralib
