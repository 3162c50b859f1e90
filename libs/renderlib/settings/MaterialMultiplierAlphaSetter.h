// Scales the red, green and blue of a material's own value and replaces its fourth
// component: the statics' global-illumination modulation.
#pragma once
#include "libs/renderlib/settings/MaterialSetter.h"
#include "platform/engine/Math.h"

namespace RenderLib {

class MaterialMultiplierAlphaSetter : public MaterialSetter {
public:
    using Value = ZUN::GVector4;

    MaterialMultiplierAlphaSetter() = default;
    explicit MaterialMultiplierAlphaSetter(const ZUN::GVector4& multiplier) : m_multiplier(multiplier) {}

    bool Apply(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material) override;
    void OnMaterialAdded(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material) override;
    MaterialSetter* Clone() const override;

    // Stores the multiplier when it differs in some component; true when it did.
    bool SetMultiplier(const ZUN::GVector4& multiplier);
    bool Change(const ZUN::GVector4& multiplier) { return SetMultiplier(multiplier); }
    const ZUN::GVector4& GetBase() const { return m_base; }
    const ZUN::GVector4& GetMultiplier() const { return m_multiplier; }

private:
    alignas(16) ZUN::GVector4 m_base;
    alignas(16) ZUN::GVector4 m_multiplier{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace RenderLib
