// Render states changed for a stretch of drawing: every state set through the context
// gets its earlier value back when the context closes (or is destroyed open).
#pragma once
#include <cstdint>

namespace ZUN {

class CRenderDevice;

class CRenderDeviceStateContext {
public:
    static constexpr uint32_t kMaxSaved = 64;

    explicit CRenderDeviceStateContext(CRenderDevice* device);
    CRenderDeviceStateContext(const CRenderDeviceStateContext&) = delete;
    CRenderDeviceStateContext& operator=(const CRenderDeviceStateContext&) = delete;
    ~CRenderDeviceStateContext();

    // Sets the state for the context's lifetime; false when the context is closed or holds
    // as many states as it can restore (the state is then left as it was).
    bool SetRenderState(uint32_t state, uint32_t value);
    // Restores every state set through the context; a second close does nothing.
    void Close();
    bool IsOpen() const { return m_bOpen; }
    CRenderDevice* GetDevice() const { return m_pDevice; }

private:
    struct Saved {
        uint32_t state;
        uint32_t value;
    };
    CRenderDevice* m_pDevice;
    Saved m_saved[kMaxSaved];
    uint32_t m_savedCount = 0;
    bool m_bOpen = false;
};

} // namespace ZUN
