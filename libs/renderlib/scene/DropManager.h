// The lens-drop effect of the race scene: water drops thrown onto the camera lens when the
// player's car splashes through water. The race writes what to emit; the renderer draws it.
#pragma once
#include <cstdint>

namespace RenderLib {

class CXR_DropManager {
public:
    // The drops of the lens, restarted by the renderer when a reset flag is set.
    struct DropSet {
        bool m_bResetPositions = false;
        bool m_bResetLifetimes = false;
    };

    // Which emitters may throw drops (0 none, 0xFFFF all).
    uint32_t m_uiEmissionMask = 0;
    // Strength of the splash that throws new drops, 0..1.
    float m_fSplashAmount = 0.0f;
    // How visible the drops are, 0..1.
    float m_fFade = 1.0f;
    DropSet m_dropSet;
};

} // namespace RenderLib
