// Camera settings that depend on where the followed car is on the track: stretches of the
// track spline carry a collision category and a near-plane margin, and the collision
// behaviour asks every frame for the stretch the car is in. The race loads one per track,
// binds it to the spline and the camera context and hands it to its camera manager.
#pragma once
#include "libs/collisionlib/SplineRangeMapper.h"

namespace cameralib {

struct CameraContext;

class SplineParameterSpecializer : public curvelib::SplineRangeMapper {
public:
    class SpecialCollisionRange : public curvelib::SplineRangeMapper::Range {
    public:
        ZUN::CObjectId GetClassId() const override;
        // Kept with the range; the cameras do not read it.
        ZUN::CObjectId m_CollisionCateogory = ZUN::CObjectId::FromHash(ZUN::CObjectId::kEmpty);
        // Below 0: not set (the collision behaviour keeps its own margin).
        float m_fCollisionNearPlaneMargin = -1.0f;
        void EditNothing() {}
        ZUN_METADATA_DECLARE(SpecialCollisionRange);
    };

    ZUN::CObjectId GetClassId() const override;

    void Bind(const CXR_SampledSpline* spline, CameraContext* context);
    // The stretch the followed car is in, else the default one; never null.
    SpecialCollisionRange* GetCurrentRange();
    const SpecialCollisionRange& GetDefaultRange() const { return m_DefaultRange; }

    // Editing at the car's place (nothing happens without a car on a spline): a new
    // "NoClamp" stretch of 10 from the car, the stretch at the car removed, every stretch
    // removed.
    void AddRangeHere();
    void RemoveCurrentRange();
    void RemoveAllRanges();

    SpecialCollisionRange m_DefaultRange;
    ZUN_METADATA_DECLARE(SplineParameterSpecializer);

private:
    // The car's distance along the spline and its side of it; false without a car that
    // follows the spline.
    bool Locate(float& distance, int& side) const;

    CameraContext* m_pContext = nullptr;
};

} // namespace cameralib
