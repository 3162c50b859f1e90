// What the race's world hands from its update side to its render side each frame, in two
// buffers the engine swaps at the synchronisation point: the environment position and the
// streaming flag, and one pair of vectors a frame. While a race runs it also holds one of
// the render device's settings off, and gives it back when it goes.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/engine/ThreadSync.h"

namespace ZUN {
class CRenderDevice;
}

class CThreadWorldData : public ZUN::ThreadSync {
public:
    struct Slot {
        ZUN::GVector3 vEnvironmentPosition{0.0f, 0.0f, 0.0f};
        bool bStreaming = false;
        ZUN::GVector3 vA{0.0f, 0.0f, 0.0f};
        ZUN::GVector3 vB{0.0f, 0.0f, 0.0f};
        bool bValid = false;
    };

    // Restores the device's setting when it was saved.
    ~CThreadWorldData() override;

    void SetDevice(ZUN::CRenderDevice* device) { m_pDevice = device; }
    void SetFrozenLink(const bool* frozen) { m_pFrozen = frozen; }
    // Into the update side's slot, marked valid.
    void StoreVectors(const ZUN::GVector3& a, const ZUN::GVector3& b);
    Slot& GetUpdateSlot() { return m_slots[GetIdentityWord(0) & 1]; }
    const Slot& GetRenderSlot() const { return m_slots[GetIdentityWord(1) & 1]; }
    bool HasSavedDeviceSetting() const { return m_bSaved; }

protected:
    // The update side's vectors are stale until stored again.
    void FirstHook() override;
    // The first time with a device: its setting saved and switched off.
    bool ThirdHook() override;

private:
    Slot m_slots[2];
    ZUN::CRenderDevice* m_pDevice = nullptr;
    bool m_bSaved = false;
    uint32_t m_uiSaved = 0;
    const bool* m_pFrozen = nullptr;
};
