// Keeps a following camera's eye out of the ground and behind the scenery: with a copy of
// the car's terrain follower it pulls an eye that left the drivable terrain back in, keeps
// the near plane's corners inside the terrain and above the ground, then casts one ray (or
// two) from just above the car to the eye and moves the eye to the hit.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "platform/engine/Math.h"

namespace CollisionLib {
class TerrainFollower;
}

namespace cameralib {

class CXR_BehavCollision : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        // The least height of a tested point over the ground.
        float m_fCollTrackThreshold = 0.1f;
        // Kept with the record; the behaviour does not read them.
        float m_fMaxHeightFromFloor = 5.0f;
        float m_fNoCompressionThereshold = 4.0f;
        float m_fMinAngleYDeg = 5.14f;
        // The near plane's rectangle scaled by this must stay inside the terrain; 0 or less:
        // the eye point alone is kept above the ground.
        float m_fNearPlaneMargin = 0.0f;
        float m_fMinElevationFromTarget = 2.4f;
        // How far across a pulled-in eye must move to rise to the whole minimum elevation.
        float m_fCompenetrationLengthForMaxElevation = 1.0f;
        float m_fCollisionNearPlaneFactor = 1.0f;
        bool m_bUnleashFromVehicle = true;
        bool m_bOneRayTest = true;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    ~CXR_BehavCollision() override;
    void Apply(CameraContext& context) override;

    // The manager's line test from one point to another: the hit point when something is
    // in the way, else `to`.
    static bool CastRay(CameraContext& context, const ZUN::GVector3& from, const ZUN::GVector3& to,
                        ZUN::GVector3& point);
    // Makes the slot's follower equal to `from`, cloning it the first time (counted in
    // `made`); null when no follower could be made.
    static CollisionLib::TerrainFollower* CopyFollower(CollisionLib::TerrainFollower*& slot,
                                                       const CollisionLib::TerrainFollower& from, int& made);
    // The correction of an eye at least `threshold` over the ground under the follower's
    // point: how far it must rise, or a negative value when it need not.
    static float RiseAboveGround(const CollisionLib::TerrainFollower& follower, float threshold);
    // How many followers the behaviour has made in its life (each is made once).
    int GetFollowersMade() const { return m_followersMade; }

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }
    void PullInside(CameraContext& context, const ZUN::GVector3& point) const;
    void LiftAboveGround(CameraContext& context, const CollisionLib::TerrainFollower& follower) const;

    CollisionLib::TerrainFollower* m_pFollowerA = nullptr;
    CollisionLib::TerrainFollower* m_pFollowerB = nullptr;
    int m_followersMade = 0;
};

// The elevation rule of a pulled-in eye: from height y towards the minimum elevation e, as
// far as the horizontal move of `across` allows (a move of `full` or more reaches it; a
// `full` of 0 or less reaches it with any move, none without one).
float ElevationForMove(float y, float e, float across, float full);

} // namespace cameralib
