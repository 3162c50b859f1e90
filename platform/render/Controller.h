// An engine controller: behaviour attached to a 3D object (skinning, instance buffers,
// playback) and found on it by its controller id.
#pragma once
#include <cstdint>

#include "platform/render/RenderObject.h"

namespace ZUN {

class CObject3d;

class CController : public CRenderObject {
public:
    explicit CController(uint32_t controllerId) : m_controllerId(controllerId) {}
    // A copy of the controller for another object (null: the controller is not copied).
    virtual CController* CloneController() const { return nullptr; }
    uint32_t GetControllerId() const { return m_controllerId; }
    // The object the controller was set on (not counted: the object holds the controller).
    CObject3d* GetOwner() const { return m_pOwner; }
    void SetOwner(CObject3d* owner) { m_pOwner = owner; }

private:
    uint32_t m_controllerId;
    CObject3d* m_pOwner = nullptr;
};

} // namespace ZUN
