// Base of the scenes: one ordered pass list of a world.
#pragma once
#include <cstdint>

#include "libs/renderlib/util/AllocatedObject.h"

namespace RenderLib {

class CWorldScene : public CAllocatedObject {
public:
    // The id the scene's class is registered under.
    uint32_t GetClassId() const override = 0;
};

} // namespace RenderLib
