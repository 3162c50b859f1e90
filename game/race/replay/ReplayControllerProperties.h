// The settings of one replay controller, read from the replay settings file: its element
// count, key-frame interval, spill layout and the settings of its elements in order.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

namespace Replay {

class ReplayElementProperties;

struct ReplayControllerProperties {
    ReplayControllerProperties() = default;
    ReplayControllerProperties(const ReplayControllerProperties&) = delete;
    ReplayControllerProperties& operator=(const ReplayControllerProperties&) = delete;
    // Destroys the element settings, the last one first.
    ~ReplayControllerProperties();

    int32_t m_iFrameRate = 0;         // frames per slot of the state spill stream
    int32_t m_iMaxReplayElements = 0; // elements the controller reserves room for
    int32_t m_iKeyFrameInterval = 0;  // frames between key frames
    int32_t m_iMaxSlotCount = 0;      // slots of the state spill stream's offset table
    ZUN::CGrowableArray<ReplayElementProperties*> m_apReplayElementProperties;
    ZUN_METADATA_DECLARE(ReplayControllerProperties);
};

} // namespace Replay
