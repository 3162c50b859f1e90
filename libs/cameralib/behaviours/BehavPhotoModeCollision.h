// Keeps the photo camera's freely moved eye within a band around the car, under a ceiling
// over the terrain and above the ground, with the near plane's corners inside the terrain;
// a ray swept from the last accepted near-plane centre keeps it from passing through the
// scenery. It publishes the eye's height over the terrain for the photo mode.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "platform/engine/Math.h"

namespace CollisionLib {
class TerrainFollower;
}

namespace cameralib {

class CXR_BehavPhotoModeCollision : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        float m_fMinHeightFromTerrain = 0.0f;
        float m_fNearPlaneMargin = 1.0f;
        float m_fMaxHeightFromTerrain = 1000.0f;
        float m_fRayBeforeAfterBias = 0.1f;
        float m_fRayResolutionBias = 0.01f;
        float m_fMinDistFromTarget = 0.0f;
        float m_fMaxDistFromTarget = 1000000000.0f;
        ZUN::GVector3 m_vTargetOffset{0, 0, 0};
        bool m_bMoveInterest = true;
        // A broken limit puts the eye back where it was accepted last instead.
        bool m_bResetPrevPos = false;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    ~CXR_BehavPhotoModeCollision() override;
    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;

    const ZUN::GVector3& GetRayOrigin() const { return m_rayOrigin; }

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }
    void LiftAboveGround(CameraContext& context, const CollisionLib::TerrainFollower& follower) const;
    void MoveBack(CameraContext& context) const;

    ZUN::GVector3 m_previousPosition{0, 0, 0};
    ZUN::GVector3 m_rayOrigin{0, 0, 0};
    CollisionLib::TerrainFollower* m_pFollowerA = nullptr;
    CollisionLib::TerrainFollower* m_pFollowerB = nullptr;
    int m_followersMade = 0;
    // The height of the point the first follower followed last: with its depth, the ground
    // under that point.
    float m_fFollowedY = 0.0f;
};

} // namespace cameralib
