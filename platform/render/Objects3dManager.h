// The engine's 3D-object manager as code that knows only a class id sees it: it makes plain
// objects, cameras and first-person cameras by their engine class ids (a camera is
// 0x31CE52B8, as the worlds, scenes and the HUD's render-to-texture screens ask for it).
#pragma once
#include <cstdint>

#include "platform/render/Object3d.h"

namespace ZUN {

class CObjects3dManager {
public:
    // A new object holding one reference for the caller, or null for an id that is not a
    // 3D object class of the engine.
    static CObject3d* Create(uint32_t classId);
    // The objects made of that class since the program started (a report and the tests
    // tell by it that a camera came from here).
    static uint32_t GetCreatedCount(uint32_t classId);
};

} // namespace ZUN
