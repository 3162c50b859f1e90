// A light colour of the environment written into the red, green and blue of a material
// parameter; the material keeps its own fourth component (what its shader keeps there).
#pragma once
#include "libs/renderlib/settings/MaterialSetter.h"
#include "platform/engine/Math.h"

namespace RenderLib {

class MaterialColorKeepAlphaSetter : public MaterialSetter {
public:
    using Value = ZUN::GColor;

    MaterialColorKeepAlphaSetter() = default;
    explicit MaterialColorKeepAlphaSetter(ZUN::GColor colour) { SetColor(colour); }

    bool Apply(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material) override;
    MaterialSetter* Clone() const override;

    // Stores (red, green, blue) / 255 with w 1 when that differs from the stored vector.
    bool SetColor(ZUN::GColor colour);
    bool Change(ZUN::GColor colour) { return SetColor(colour); }
    const ZUN::GVector4& GetColor() const { return m_color; }

private:
    alignas(16) ZUN::GVector4 m_color;
};

} // namespace RenderLib
