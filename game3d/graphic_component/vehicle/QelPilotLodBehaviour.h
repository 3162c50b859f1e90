// A crew member's level of detail: the best level while a listed camera (menus, photo
// mode, the start semaphore) is active; in the menus the close level while the car faces
// away from the view; in the race the close level within 100 units of the camera and the
// lowest level beyond.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/vehicle/CameraBasedLodBehaviour.h"

class QelPilotLodBehaviour : public GCLib::CameraBasedLodBehaviour {
public:
    static constexpr uint32_t kClassId = 0xC20CEF06u;
    static constexpr int32_t kNearLevel = 1;
    static constexpr int32_t kFarLevel = 2;
    // Past the models' last level: the crew is not drawn in detail at all.
    static constexpr int32_t kHiddenLevel = 1000;
    // 100 units, squared.
    static constexpr float kNearDistanceSquared = 10000.0f;
    // In the menus: below this cosine between the car's forward axis and the view's the
    // crew is seen enough to need the close level.
    static constexpr double kMenuFacing = 0.5;

    QelPilotLodBehaviour();

    uint32_t GetClassId() const override { return kClassId; }
    void Update(GCLib::BehaviourInput* input) override;
};
