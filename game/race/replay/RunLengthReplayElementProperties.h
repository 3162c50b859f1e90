// Settings of a run-length element: the optional policy that forces a store on frames where
// nothing changed; owned.
#pragma once
#include "game/race/replay/ReplayElementProperties.h"

namespace Replay {

class RunLengthReplayElementProperties : public ReplayElementProperties {
public:
    ~RunLengthReplayElementProperties() override;
    uint64_t GetClassId() const override;
    ReplayElement* CreateElement(CAbsRace* race, bool createRing, std::string* error = nullptr) const override;

    RecordingPolicy* m_pForceRecording = nullptr;
    ZUN_METADATA_DECLARE(RunLengthReplayElementProperties);
};

} // namespace Replay
