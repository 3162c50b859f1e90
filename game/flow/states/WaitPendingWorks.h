// Behind the loading page, gives the race's resource work a few frames, then lets the
// preloaded contexts the race does not show go and fires "PROCEED": the release on the
// third update, "PROCEED" on the sixth. Without the 3D-resources module there is nothing to
// wait for: "PROCEED" at once. The step and the countdown last for the state object's life.
#pragma once
#include <cstdint>

#include "fsm/ViewState.h"

inline constexpr ZUN::TypeDescriptor kWaitPendingWorksTypeDescriptor{"WaitPendingWorks", &kViewStateTypeDescriptor};

class WaitPendingWorks : public ViewState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kWaitPendingWorksTypeDescriptor;
    static constexpr int32_t kFramesPerStep = 3;
    using ViewState::ViewState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void Update() override;
    int32_t GetStep() const { return m_iStep; }

private:
    int32_t m_iStep = 0;
    int32_t m_iCountdown = kFramesPerStep;
};
