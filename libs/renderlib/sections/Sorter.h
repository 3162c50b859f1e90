// Orders a section's draw items (by material, distance, priority or effect).
#pragma once
#include <cstdint>

#include "libs/renderlib/util/AllocatedObject.h"

namespace RenderLib {

class CSorter : public CAllocatedObject {
public:
    // The id the sorter was registered under.
    uint32_t GetClassId() const override = 0;
};

} // namespace RenderLib
