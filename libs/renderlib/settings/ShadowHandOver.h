// What a world needs of the object that carries its shadow-map settings to the render side:
// it takes the world's settings when the world is set up, and hands the render side's fade
// values to a material manager every frame.
#pragma once

#include "libs/renderlib/settings/ShadowMapSettings.h"

namespace RenderLib {

class MaterialManager;

class ShadowHandOver {
public:
    virtual ~ShadowHandOver() = default;
    // The world's own settings, kept apart from the double buffer.
    virtual void TakeWorldSettings(const ShadowMapSettings& settings) = 0;
    // The render side's fade values to the materials; nothing without a manager.
    virtual void ApplyToMaterials(MaterialManager* materials) const = 0;
};

} // namespace RenderLib
