// Render states changed for a stretch of drawing: every state set through the context
// gets its earlier value back when the context closes (or is destroyed open).
#pragma once
#include <cstdint>

namespace ZUN {

class CRenderDevice;

class CRenderDeviceStateContext {
public:
    static constexpr uint32_t kMaxSaved = 64;

    // A context opened on the device (a null device leaves it closed).
    explicit CRenderDeviceStateContext(CRenderDevice* device = nullptr);
    CRenderDeviceStateContext(const CRenderDeviceStateContext&) = delete;
    CRenderDeviceStateContext& operator=(const CRenderDeviceStateContext&) = delete;
    ~CRenderDeviceStateContext();

    // Sets the state for the context's lifetime; false when the context is closed or holds
    // as many states as it can restore (the state is then left as it was).
    bool SetRenderState(uint32_t state, uint32_t value) { return SetRenderState(0, state, value); }
    // A state of one family (1 pixel test, 2 fog, 3 blend, 4 miscellaneous).
    bool SetRenderState(uint32_t kind, uint32_t state, uint32_t value);
    // Opens a closed context on a device; false when it is open already or the device is null.
    bool Open(CRenderDevice* device);
    // Restores every state set through the context; a second close does nothing.
    void Close();
    bool IsOpen() const { return m_bOpen; }
    CRenderDevice* GetDevice() const { return m_pDevice; }

private:
    struct Saved {
        uint32_t kind;
        uint32_t state;
        uint32_t value;
    };
    CRenderDevice* m_pDevice;
    Saved m_saved[kMaxSaved];
    uint32_t m_savedCount = 0;
    bool m_bOpen = false;
};

} // namespace ZUN
