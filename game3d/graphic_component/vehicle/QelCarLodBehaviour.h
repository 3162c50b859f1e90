// The race car's level of detail: the best level while a listed camera (menus, photo mode)
// is active or the menus show the car, otherwise the close level for a car the camera sees
// near (or beside, or behind it) and the far level beyond.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/vehicle/CameraBasedLodBehaviour.h"

class QelCarLodBehaviour : public GCLib::CameraBasedLodBehaviour {
public:
    static constexpr uint32_t kClassId = 0x9B86DEB6u;
    // The car's levels: close, far.
    static constexpr int32_t kNearLevel = 1;
    static constexpr int32_t kFarLevel = 2;
    // A car whose distance along the view, scaled by the view's half-height slope, stays
    // below this fills enough of the screen to need the close level.
    static constexpr double kNearScreenExtent = 40.0;
    // The slope used when a camera has no near distance: a 70-degree vertical view.
    static constexpr float kDefaultSlope = 0.70020753f;

    QelCarLodBehaviour();

    uint32_t GetClassId() const override { return kClassId; }
    void Update(GCLib::BehaviourInput* input) override;

    // The tangent of half the camera's vertical view, never negative.
    static float ViewSlope(const ZUN::CCamera& camera);
};
