// One pooled body of a track-object processor and the object it stands for now.
#pragma once
#include <cstdint>

#include "libs/zunutils/DeformableCollidableObj3d.h"
#include "platform/engine/Math.h"

namespace Physics {
class Object;
}

struct PoolSlot {
    ZUN::GVector3 position;
    ZUN::GQuaternion rotation = ZUN::GQuaternion::IDENTITY;
    Physics::Object* body = nullptr; // owned by the processor that pools it
    ZUN::TRef<CDeformableCollidableObj3d> object;
    uint32_t entryId = 0;
};
