// An engine controller: behaviour attached to a 3D object (skinning, instance buffers,
// playback) and found on it by its controller id.
#pragma once
#include <cstdint>

#include "platform/render/RenderObject.h"

namespace ZUN {

class CController : public CRenderObject {
public:
    explicit CController(uint32_t controllerId) : m_controllerId(controllerId) {}
    uint32_t GetControllerId() const { return m_controllerId; }

private:
    uint32_t m_controllerId;
};

} // namespace ZUN
