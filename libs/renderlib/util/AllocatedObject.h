// Counted render-library objects (worlds, scenes, sections, plug-ins, sorters, render
// functions) come from the engine allocator; the last reference gives them back to it.
#pragma once
#include "platform/engine/Object.h"

namespace RenderLib {

class CAllocatedObject : public ZUN::Object {
public:
    ZUN::DeallocatorFunc GetDeallocatorFunc() const override;
};

} // namespace RenderLib
