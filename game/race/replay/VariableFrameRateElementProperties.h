// Settings of a variable frame rate element: the policies that decide when a state is stored
// and which frame's state is captured; both owned.
#pragma once
#include "game/race/replay/ReplayElementProperties.h"

namespace Replay {

class VariableFrameRateElementProperties : public ReplayElementProperties {
public:
    ~VariableFrameRateElementProperties() override;
    uint64_t GetClassId() const override;
    ReplayElement* CreateElement(CAbsRace* race, bool createRing, std::string* error = nullptr) const override;

    RecordingPolicy* m_pRecordingPolicy = nullptr;
    RecordingPolicy* m_pExtractionPolicy = nullptr;
    ZUN_METADATA_DECLARE(VariableFrameRateElementProperties);
};

} // namespace Replay
