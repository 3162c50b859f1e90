// A colour of the environment (the statics' horizon colour) written as a four-component
// vector of channel / 255 into a material parameter.
#pragma once
#include "libs/renderlib/settings/MaterialSetter.h"
#include "platform/engine/Math.h"

namespace RenderLib {

class MaterialColorSetter : public MaterialSetter {
public:
    using Value = ZUN::GColor;

    MaterialColorSetter() = default;
    explicit MaterialColorSetter(ZUN::GColor colour) { SetColor(colour); }

    bool Apply(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material) override;
    MaterialSetter* Clone() const override;

    // Stores (red, green, blue, alpha) / 255 when it differs from the stored vector.
    bool SetColor(ZUN::GColor colour);
    bool Change(ZUN::GColor colour) { return SetColor(colour); }
    const ZUN::GVector4& GetColor() const { return m_color; }

private:
    alignas(16) ZUN::GVector4 m_color;
};

} // namespace RenderLib
