// Scales a material's own colour, component by component, by a multiplier; the colour the
// material had when it joined is the base.
#pragma once
#include "libs/renderlib/settings/MaterialSetter.h"
#include "platform/engine/Math.h"

namespace RenderLib {

class MaterialColorMultiplier : public MaterialSetter {
public:
    using Value = ZUN::GVector4;

    MaterialColorMultiplier() = default;
    // The colour as channel / 255 becomes the multiplier; the base stays 0.
    explicit MaterialColorMultiplier(ZUN::GColor multiplier);

    bool Apply(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material) override;
    void OnMaterialAdded(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material) override;
    MaterialSetter* Clone() const override;

    const ZUN::GVector4& GetBase() const { return m_base; }
    const ZUN::GVector4& GetMultiplier() const { return m_multiplier; }

private:
    alignas(16) ZUN::GVector4 m_base;
    alignas(16) ZUN::GVector4 m_multiplier{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace RenderLib
