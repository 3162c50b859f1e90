// The shadow manager's copy of an instancing model's instance data: shadows are drawn from
// it, so whoever writes the model's instances refreshes the copy and lets the controller
// swap the buffer it hands the device.
#pragma once
#include "platform/render/Controller.h"
#include "platform/render/InstanceBuffer.h"

namespace ZUN {

class CRenderDevice;

class CShadowInstanceBufferController : public CController {
public:
    static constexpr uint32_t kControllerId = 0xE3E6926Du;

    CShadowInstanceBufferController() : CController(kControllerId) {}
    uint32_t GetClassId() const override { return kControllerId; }
    Object* Instance() const override { return new CShadowInstanceBufferController(); }

    CInstanceBuffer& GetBuffer() { return m_buffer; }
    // The device draws the shadows from the buffer just written.
    void SwapActiveBuffer(CRenderDevice* /*device*/) { ++m_swaps; }
    uint32_t GetSwapCount() const { return m_swaps; }

private:
    CInstanceBuffer m_buffer;
    uint32_t m_swaps = 0;
};

} // namespace ZUN
