// Keeps the start-up in the legal screens' loading step for a minimum time
// ("MinDurationMillis", 5000 by default), then "PROCEED" once in the object's life.
#pragma once
#include <cstdint>

#include "fsm/DefaultState.h"

inline constexpr ZUN::TypeDescriptor kLoadingDuringLegalsStateTypeDescriptor{"LoadingDuringLegalsState",
                                                                             &kStateTypeDescriptor};

class LoadingDuringLegalsState : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kLoadingDuringLegalsStateTypeDescriptor;
    LoadingDuringLegalsState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Descriptor property "MinDurationMillis"; a negative value counts as 0.
    void SetMinDurationMillis(int duration) { m_uiMinDurationMillis = duration > 0 ? uint32_t(duration) : 0u; }
    uint32_t GetMinDurationMillis() const { return m_uiMinDurationMillis; }
    bool HasFired() const { return m_bFired; }

protected:
    void OnEnter() override;
    void OnUpdate() override;

private:
    int64_t m_frequency = 1;
    int64_t m_start = 0;
    bool m_bFired = false;
    uint32_t m_uiMinDurationMillis = 5000;
};
