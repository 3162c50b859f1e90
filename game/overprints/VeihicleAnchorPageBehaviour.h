// Holds a 3D page over the car it follows (by default the car the race cameras follow): the
// page turns with the car's heading when slow, with its travel when fast, or towards the
// camera, and sits at `Offset` in its turned frame.
#pragma once
#include "game/race/RaceOverprintPageBehaviour.h"
#include "platform/engine/Math.h"

class CXR_RaceViewManger;

class VeihicleAnchorPageBehaviour : public RaceOverprintPageBehaviour {
public:
    static uint64_t ClassId();
    uint64_t GetClassId() const override { return ClassId(); }
    // Finds the target, then places the page over it.
    void Update(float elapsed) override;

    // The race cameras whose position "LookAtCamera" turns the page to (not owned).
    void SetRaceViewManager(const CXR_RaceViewManger* views) { m_pViews = views; }

    // The direction the page faces for a car at `speedKmh` going along `velocity` with its
    // nose along `forward` (not looking at the camera).
    ZUN::GVector3 FacingDirection(const ZUN::GVector3& forward, const ZUN::GVector3& velocity, float speedKmh) const;

    ZUN::GVector3 Offset{0.0f, 0.0f, 0.0f};
    float AlignToDirMaxSpeed = 6.0f;
    float AlignToSpeedMinSpeed = 4.0f;
    bool LookAtCamera = false;
    bool FixedDistance = false;
    float DistFactor = 1.0f;
    float XRotation = 0.0f;
    ZUN_METADATA_DECLARE(VeihicleAnchorPageBehaviour);

private:
    const CXR_RaceViewManger* m_pViews = nullptr;
};
