// Fires on frames 1, 1 + n, 1 + 2n ... ("FrameInterval" n; every frame when n is 1).
#pragma once
#include "game/race/replay/RecordingPolicy.h"

namespace Replay {

class ConstantFrameRatePolicy : public RecordingPolicy {
public:
    uint64_t GetClassId() const override;
    // An interval of 0 never fires (and is refused by Check).
    void Observe(const RecordingContext& context) override;
    bool ShouldRecord() const override { return m_bDecision; }
    void EndStep() override {}
    bool Check(std::string& error) const override;

    int32_t m_iFrameInterval = 0;
    bool m_bDecision = false;
    ZUN_METADATA_DECLARE(ConstantFrameRatePolicy);
};

} // namespace Replay
