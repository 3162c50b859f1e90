// One scene's view into a visibility database: the objects registered with it and which
// of them the last update found visible. The stand-in keeps the database's scripted set,
// limited to registered objects, and records thresholds, cameras and updates.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "platform/render/PVSWorld.h"

namespace ZUN {

class CCamera;

class CPVSVisibility {
public:
    explicit CPVSVisibility(CPVSWorld* world);
    ~CPVSVisibility();
    CPVSVisibility(const CPVSVisibility&) = delete;
    CPVSVisibility& operator=(const CPVSVisibility&) = delete;

    CPVSWorld* GetPVSWorld() const { return m_pWorld; }
    void RegisterObject(uint32_t index);
    // Registers every index of [first, end).
    void RegisterRange(uint32_t first, uint32_t end);
    uint32_t GetRangeRegistrationCount() const { return m_rangeRegistrations; }
    bool IsRegistered(uint32_t index) const { return index < m_registered.size() && m_registered[index] != 0; }
    // Registrations of the index so far (a second registration is counted, not doubled).
    uint32_t GetRegistrationCount(uint32_t index) const
    {
        return index < m_registered.size() ? m_registered[index] : 0;
    }
    // Cells seen less than this (0..255) count as hidden.
    void SetVisibilityThreshold(uint8_t threshold) { m_threshold = threshold; }
    uint8_t GetVisibilityThreshold() const { return m_threshold; }
    // Finds what the camera sees; the result holds until the next update.
    void Update(CCamera* camera);
    uint32_t GetUpdateCount() const { return m_updates; }
    CCamera* GetLastCamera() const { return m_pLastCamera; }
    // Appends the visible indices in [first, end) to `out`, in increasing order.
    void GetVisibleRange(CGrowableArray<uint32_t>& out, uint32_t first, uint32_t end) const;

private:
    CPVSWorld* m_pWorld = nullptr;
    std::vector<uint32_t> m_registered;
    // One byte per index: visible after the last update.
    std::vector<uint8_t> m_visible;
    uint8_t m_threshold = 0;
    uint32_t m_updates = 0;
    uint32_t m_rangeRegistrations = 0;
    CCamera* m_pLastCamera = nullptr;
};

} // namespace ZUN
