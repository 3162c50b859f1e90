// The legal screens: shown for more than five seconds from the first entry, then "PROCEED"
// (once in the object's life).
#pragma once
#include <cstdint>

#include "fsm/ViewState.h"

inline constexpr ZUN::TypeDescriptor kLegalsViewStateTypeDescriptor{"LegalsViewState", &kViewStateTypeDescriptor};

class LegalsViewState : public ViewState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kLegalsViewStateTypeDescriptor;
    // Milliseconds the screens stay at least; they go only once more have passed.
    static constexpr uint32_t kMinimumMillis = 5000;
    using ViewState::ViewState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void Enter() override;
    void Update() override;
    uint32_t GetStartTick() const { return m_uiStartTick; }
    bool HasFired() const { return m_bFired; }

private:
    uint32_t m_uiStartTick = 0;
    bool m_bFired = false;
};
