// Base of the engine's render-side objects (textures, materials, effects): a counted
// object that also counts itself among the live ones, so that tests can see every
// reference given back after a teardown.
#pragma once
#include <cstdint>

#include "platform/engine/Object.h"

namespace ZUN {

class CRenderObject : public Object {
public:
    CRenderObject();
    CRenderObject(const CRenderObject& other);
    ~CRenderObject() override;

    // Render-side engine objects alive in the process.
    static int64_t GetLiveCount();
};

} // namespace ZUN
