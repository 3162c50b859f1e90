// Settings of a constant frame rate element: one state every "FrameInterval" frames.
#pragma once
#include "game/race/replay/ReplayElementProperties.h"

namespace Replay {

class ConstantFrameRateElementProperties : public ReplayElementProperties {
public:
    uint64_t GetClassId() const override;
    ReplayElement* CreateElement(CAbsRace* race, bool createRing, std::string* error = nullptr) const override;

    int32_t m_iFrameInterval = 0;
    ZUN_METADATA_DECLARE(ConstantFrameRateElementProperties);
};

} // namespace Replay
