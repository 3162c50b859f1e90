// Fires when the pending capture differs from the newest stored state, and on every frame
// for which it receives no states.
#pragma once
#include "game/race/replay/RecordingPolicy.h"

namespace Replay {

class OnChangePolicy : public RecordingPolicy {
public:
    uint64_t GetClassId() const override;
    void Observe(const RecordingContext& context) override;
    bool ShouldRecord() const override { return m_bDecision; }
    void EndStep() override { m_bDecision = false; }

    bool m_bDecision = false;
    ZUN_METADATA_DECLARE(OnChangePolicy);
};

} // namespace Replay
