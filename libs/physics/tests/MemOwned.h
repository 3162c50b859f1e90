// Tests own what the engine allocator made (elements, records) through this pointer.
#pragma once
#include <memory>

#include "libs/genericlib/Memory.h"

namespace PhysicsTest {

struct MemDelete {
    template <typename T>
    void operator()(T* p) const
    {
        MemDeleteObject(p);
    }
};

template <typename T>
using MemOwned = std::unique_ptr<T, MemDelete>;

} // namespace PhysicsTest
