// How a world is to be viewed, as the launcher's graphics switches leave it: fog, the
// eight optional effects, the aspect ratio, the mode and the multisample level. The menu
// world is set up from it.
#pragma once
#include <cstdint>

struct WorldViewSettings {
    bool m_bEnabled = true;
    bool m_bFeatures[8] = {true, true, true, true, true, true, true, true};
    float m_fAspectRatio = 16.0f / 9.0f;
    int32_t m_iMode = 1;
    int32_t m_iMultisample = 0;

    // Everything on, 16/9, mode 1, no multisampling.
    void InitDefaults() { *this = WorldViewSettings(); }
};
