// The state that fires "PROCEED" after a wait in frames, or once every UI layer has
// closed: start-up screens and the steps between pages.
#pragma once
#include <cstdint>

#include "fsm/DefaultState.h"

class ProceedState : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kProceedStateTypeDescriptor;
    // Longest wait "WaitSeconds" gives: a day at the menu frame rate.
    static constexpr uint32_t kMaxWaitFrames = 30u * 60u * 60u * 24u;

    using DefaultState::DefaultState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Frames a second every ProceedState counts "WaitSeconds" in; 60 until the game director
    // sets the menus' rate at start-up.
    static void SetWaitFrameRate(int32_t framesPerSecond);
    static int32_t GetWaitFrameRate();

    void SetWaitFrames(unsigned int frames) { m_uiFrames = frames; }
    // Seconds times the wait frame rate, truncated; a negative, NaN or huge value is
    // clamped into 0 to kMaxWaitFrames.
    void SetWaitSeconds(float seconds);
    void SetCloseAllLayers(bool close) { m_bCloseAllLayers = close; }
    uint32_t GetWaitFrames() const { return m_uiFrames; }
    bool GetCloseAllLayers() const { return m_bCloseAllLayers; }
    bool HasFired() const { return m_bFired; }

protected:
    void OnEnter() override;
    void OnUpdate() override;

private:
    void Fire();

    uint32_t m_uiFrames = 0;
    bool m_bCloseAllLayers = false;
    bool m_bFired = false;
};
