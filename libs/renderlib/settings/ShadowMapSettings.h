// The shadow-map settings the game hands to the render side: how far shadows reach and
// over which distance they fade out. A plain record; copies are whole copies.
#pragma once

namespace RenderLib {

struct ShadowMapSettings {
    // Distance from the eye at which shadows start to fade, in metres.
    float m_fFadeDistance = 200.0f;
    // Length of the fade, in metres.
    float m_fFadeRange = 2.0f;

    bool operator==(const ShadowMapSettings&) const = default;
};

} // namespace RenderLib
