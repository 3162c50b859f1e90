/*
 * Corrects the freely moved photo camera in a fixed order: distance from the car, ceiling, ground,
 * then a ray against the scenery. Each step works on the position the one before it left.
 * OnActivate copies the car's terrain follower, which then tracks the eye, while a second follower
 * is copied from it to probe the near plane's corners. The ray origin and the accepted position
 * carry over between frames.
 */
#include "libs/cameralib/behaviours/BehavPhotoModeCollision.h"

#include <cmath>

#include "libs/cameralib/behaviours/BehavCollision.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/NearRect.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavPhotoModeCollision::SXR_Params, "cameralib::CXR_BehavPhotoModeCollisionSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavPhotoModeCollisionClassId());
    c.Member("m_fMinHeightFromTerrain", &SXR_Params::m_fMinHeightFromTerrain);
    c.Member("m_fMaxHeightFromTerrain", &SXR_Params::m_fMaxHeightFromTerrain);
    c.Member("m_fMinDistFromTarget", &SXR_Params::m_fMinDistFromTarget);
    c.Member("m_fMaxDistFromTarget", &SXR_Params::m_fMaxDistFromTarget);
    c.Member("m_fRayResolutionBias", &SXR_Params::m_fRayResolutionBias);
    c.Member("m_fRayBeforeAfterBias", &SXR_Params::m_fRayBeforeAfterBias);
    c.Member("m_vTargetOffset", &SXR_Params::m_vTargetOffset);
    c.Member("m_fNearPlaneMargin", &SXR_Params::m_fNearPlaneMargin);
    c.Member("m_bMoveInterest", &SXR_Params::m_bMoveInterest);
    c.Member("m_bResetPrevPos", &SXR_Params::m_bResetPrevPos);
}

const uint64_t* CXR_BehavPhotoModeCollision::SXR_Params::GetClassId() const
{
    return &BehavPhotoModeCollisionClassId();
}

CXR_BehavPhotoModeCollision::~CXR_BehavPhotoModeCollision()
{
    // The behaviour owns both followers, which are its own copies and not the car's.
    MemDeleteObject(m_pFollowerB);
    MemDeleteObject(m_pFollowerA);
}

void CXR_BehavPhotoModeCollision::OnActivate(CameraContext& context)
{
    const CollisionLib::TerrainFollower* terrain = context.targetState.terrainFollower;
    if (!terrain) return;
    m_rayOrigin = m_previousPosition = context.position;
    CXR_BehavCollision::CopyFollower(m_pFollowerA, *terrain, m_followersMade);
    // The copied follower still describes the car's point, so its height difference has to be
    // paired with the car's height until the first Update moves it to the eye.
    m_fFollowedY = context.targetState.matrix.m[3][1];
}

void CXR_BehavPhotoModeCollision::MoveBack(CameraContext& context) const
{
    // The bare write leaves the look-at point where it is and so can turn the view.
    if (Params().m_bMoveInterest)
        context.MoveEyeTo(m_previousPosition);
    else
        context.position = m_previousPosition;
}

void CXR_BehavPhotoModeCollision::LiftAboveGround(CameraContext& context,
                                                  const CollisionLib::TerrainFollower& follower) const
{
    const SXR_Params& p = Params();
    const float rise = CXR_BehavCollision::RiseAboveGround(follower, p.m_fMinHeightFromTerrain);
    // A rise of exactly 0 goes on: it lifts by nothing, but with m_bResetPrevPos it still sends
    // the eye back.
    if (rise < 0.0f) return;
    if (p.m_bResetPrevPos) {
        MoveBack(context);
        return;
    }
    ZUN::GVector3 q = context.position;
    q.y += rise;
    if (p.m_bMoveInterest)
        context.MoveEyeTo(q);
    else
        context.position = q;
}

void CXR_BehavPhotoModeCollision::Apply(CameraContext& context)
{
    const SXR_Params& p = Params();
    // The distance band around the car.
    ZUN::GVector3 t{0, 0, 0};
    if (context.target) {
        if (!context.target->GetCenterPoint(t)) t = RowOf(*context.target->GetMatrix(0), 3);
    } else {
        t = RowOf(context.targetState.matrix, 3);
    }
    t += p.m_vTargetOffset;
    const ZUN::GVector3 d = context.position - t;
    const float s = d.Dot(d);
    // An eye on the reference point has no direction to be pushed in, and the division by length
    // below would fail.
    if (s > 1e-10f) {
        const float minimum = p.m_fMinDistFromTarget, maximum = p.m_fMaxDistFromTarget;
        // Squared lengths are compared to save the root for a broken limit, and -1 marks a
        // distance within the band.
        const float limit = s < minimum * minimum ? minimum : (s > maximum * maximum ? maximum : -1.0f);
        if (limit >= 0.0f) {
            if (p.m_bResetPrevPos) {
                context.MoveEyeTo(m_previousPosition);
            } else {
                const float length = std::sqrt(s);
                // At length 1 with a minimum of 2 the factor is 1 and the eye moves out to 2; at
                // 12.5 with a maximum of 10 it is -0.2 and the eye comes in to 10. Moving both
                // points alike keeps the view direction.
                const ZUN::GVector3 move = d * ((limit - length) / length);
                context.position += move;
                context.interest += move;
            }
        }
    }

    // Camera activated without a terrain: the band and the sweep only.
    CollisionLib::TerrainFollower* a = m_pFollowerA;
    if (a) {
        // The ground is the last followed height plus the follower's difference, still taken under
        // the earlier point because Update comes later. For 12 and -3 it is 9; with a maximum of
        // 5, an eye at 16 is over by 2 and drops to 14.
        const float over = context.position.y - (m_fFollowedY + a->GetHeightDifference()) - p.m_fMaxHeightFromTerrain;
        if (over > 0.0f) {
            if (p.m_bResetPrevPos) {
                context.MoveEyeTo(m_previousPosition);
            } else {
                context.position.y -= over;
                context.interest.y -= over;
            }
        }
        a->Update(context.position);
        // This must go with the Update above: the height difference has meaning only together with
        // the height of the point it was measured from.
        m_fFollowedY = context.position.y;
        if (p.m_fNearPlaneMargin > 0.0f) {
            for (int index : {2, 1, 3, 0}) {
                ZUN::GVector3 corners[4];
                // Recomputed for each corner, since the correction for the one before may have
                // moved the eye.
                NearRect::Compute(context).Corners(p.m_fNearPlaneMargin, corners);
                // A fresh copy makes each corner's probe start from the eye's place on the
                // terrain, not from the previous corner.
                CollisionLib::TerrainFollower* b = CXR_BehavCollision::CopyFollower(m_pFollowerB, *a, m_followersMade);
                if (!b) break;
                if (b->Update(corners[index])) {
                    const ZUN::GVector3 n = b->GetBorderNormal();
                    // Just the part along the border normal is corrected, so the eye can slide
                    // along the border. With a normal of (1, 0, 0), a follower stopped at x = 10
                    // and a corner at 10.4, the eye moves by -0.4 in x.
                    context.MoveEyeTo(context.position + n * n.Dot(b->GetPosition() - corners[index]));
                }
                LiftAboveGround(context, *b);
            }
        } else {
            LiftAboveGround(context, *a);
        }
    }

    // The sweep: the near plane's centre may not pass through scenery since the last origin.
    const ZUN::GVector3 f = Normalized(context.interest - context.position);
    ZUN::GVector3 centre = context.position + f * context.nearPlane;
    ZUN::GVector3 hit, normal{0, 1, 0};
    if (context.manager && context.manager->IsLineBlocked(m_rayOrigin, centre, hit, normal)) {
        // The small step along the normal keeps the new centre, and a later ray that starts there,
        // off the surface.
        const ZUN::GVector3 r = hit + normal * p.m_fRayResolutionBias;
        // The centre lies nearPlane ahead of the eye, so both points shift by r - centre and the
        // view direction stays.
        context.interest += r - centre;
        context.position = r - f * context.nearPlane;
        centre = r;
    }
    // The threshold is compared with a squared distance: at 0.1 a step of 0.3 (0.09) keeps the old
    // origin and one of 0.35 (0.1225) moves it. Until then the ray spans the summed small steps,
    // so slow creeping is still tested.
    if ((centre - m_rayOrigin).Dot(centre - m_rayOrigin) >= p.m_fRayBeforeAfterBias) m_rayOrigin = centre;
    // Stored after the corrections, so a later reset returns to a position that has been through
    // them.
    m_previousPosition = context.position;
    // Corner probes move the second follower alone, so this pair still gives the ground under the
    // eye as of its own Update.
    if (a) context.photoModeHeight = context.position.y - (m_fFollowedY + a->GetHeightDifference());
}

} // namespace cameralib
