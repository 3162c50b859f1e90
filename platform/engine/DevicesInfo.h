// The engine's list of the machine's display adapters and sound devices, handed by the game
// to the launcher before the engine starts; the launcher only reads it.
#pragma once
#include "platform/engine/String.h"

#include <cstdint>
#include <vector>

namespace ZUN {

struct DisplayModeInfo {
    uint32_t m_uiWidth = 0;
    uint32_t m_uiHeight = 0;
    uint32_t m_uiRefreshRate = 0; // Hz; 0 when the adapter lets the driver choose
};

struct VideoAdapterInfo {
    TString m_szDescription;
    // Set for an adapter the game cannot run on (shader support missing).
    bool m_bUnusable = false;
    // Memory amounts in bytes, in the order the engine reports them: dedicated video memory,
    // memory available to textures, shared system memory.
    uint64_t m_uiDedicatedVideoMemory = 0;
    uint64_t m_uiAvailableTextureMemory = 0;
    uint64_t m_uiSharedSystemMemory = 0;
    std::vector<DisplayModeInfo> m_vModes;
};

struct AudioDeviceInfo {
    TString m_szDescription;
};

struct DevicesInfo {
    std::vector<VideoAdapterInfo> m_vVideoAdapters;
    std::vector<AudioDeviceInfo> m_vAudioDevices;
};

} // namespace ZUN
