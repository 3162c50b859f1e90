// Fires once for each time the current race reported reaching "RaceState" (race event 232)
// since the element last ended a step.
#pragma once
#include "game/race/RaceState.h"
#include "game/race/replay/RecordingPolicy.h"
#include "libs/genericlib/IObject.h"

namespace Replay {

class RaceEventPolicy : public RecordingPolicy, public IObject {
public:
    RaceEventPolicy() = default;
    // Leaves the observers of the race it was bound to.
    ~RaceEventPolicy() override;

    uint64_t GetClassId() const override;
    void Observe(const RecordingContext&) override {}
    bool ShouldRecord() const override { return m_bTriggered; }
    void EndStep() override { m_bTriggered = false; }
    void Bind(CAbsRace* race) override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    EOldRaceState m_eRaceState = ERaceState_NotValid;
    bool m_bTriggered = false;
    ZUN_METADATA_DECLARE(RaceEventPolicy);

private:
    CAbsRace* m_pRace = nullptr;
};

} // namespace Replay
