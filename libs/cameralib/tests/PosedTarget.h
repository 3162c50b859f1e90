// A followed object for the camera tests: its frame placed by hand, a ground normal, and
// one published variable "Speed".
#pragma once
#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/targets/BaseTarget.h"

namespace camtest {

struct PosedTarget : cameralib::CXR_BaseTarget {
    ZUN::GMatrix matrix = ZUN::GMatrix::IDENTITY;
    ZUN::GVector3 groundNormal{0, 1, 0};
    float speed = 0.0f;

    PosedTarget() { AddStateVar<PosedTarget>("Speed", &PosedTarget::Speed); }
    float Speed() const { return speed; }
    const ZUN::GMatrix* GetMatrix(uint32_t) const override { return &matrix; }
    ZUN::GVector3& GetGroundNormal(ZUN::GVector3& out) const override { return out = groundNormal; }

    // Turned by yaw (radians, about the vertical) and placed at position.
    void Place(float yaw, const ZUN::GVector3& position)
    {
        const float c = std::cos(yaw), s = std::sin(yaw);
        matrix.SetAxes({c, 0, -s}, {0, 1, 0}, {s, 0, c}, position);
    }
};

// Both frames of the context follow the target: its matrix and the state the game writes.
inline void Follow(cameralib::CameraContext& context, PosedTarget& target)
{
    context.target = &target;
    context.targetState.matrix = target.matrix;
    context.targetState.valid = 1;
}

} // namespace camtest
