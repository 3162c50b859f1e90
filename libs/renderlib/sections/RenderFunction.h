// A hook the world XML runs before or after a scene entry draws.
#pragma once
#include <cstdint>

#include "libs/renderlib/util/AllocatedObject.h"

namespace RenderLib {

class IRenderFunction : public CAllocatedObject {
public:
    uint32_t GetClassId() const override = 0;
};

} // namespace RenderLib
