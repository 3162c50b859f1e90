// Settings of a highlight element: the size of its history and the policies that fill it;
// both owned.
#pragma once
#include "game/race/replay/ReplayElementProperties.h"

namespace Replay {

class HighlightReplayElementProperties : public ReplayElementProperties {
public:
    HighlightReplayElementProperties() { m_bUseForHighlight = true; }
    ~HighlightReplayElementProperties() override;
    uint64_t GetClassId() const override;
    ReplayElement* CreateElement(CAbsRace* race, bool createRing, std::string* error = nullptr) const override;

    int32_t m_iHystoryBufferSize = 0;
    RecordingPolicy* m_pRecordingPolicy = nullptr;
    RecordingPolicy* m_pExtractionPolicy = nullptr;
    ZUN_METADATA_DECLARE(HighlightReplayElementProperties);
};

} // namespace Replay
