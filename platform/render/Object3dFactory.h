// Makes the engine's 3D objects by class id, for code that knows only the id: plain
// objects, cameras and first-person cameras.
#pragma once
#include <cstdint>

#include "platform/render/Object3d.h"

namespace ZUN {

class Object3dFactory {
public:
    // A new object holding one reference for the caller, or null for an id that is not a
    // 3D object class of the engine.
    static CObject3d* Create(uint32_t classId);
};

} // namespace ZUN
