// A plain value (a float, a two- or a four-component vector) written as it stands into a
// material parameter: the reflection, shadow and sky values of the environment.
#pragma once
#include <type_traits>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/settings/MaterialSetter.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

namespace RenderLib {

template <typename T>
class MaterialParameterSetter : public MaterialSetter {
public:
    using Value = T;

    MaterialParameterSetter() = default;
    explicit MaterialParameterSetter(const T& value) : m_value(value) {}

    bool Apply(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material) override
    {
        if constexpr (std::is_same_v<T, float>) return material->SetFloatParam(semantic, &m_value);
        else if constexpr (std::is_same_v<T, ZUN::GVector2>) return material->SetVector2Param(semantic, &m_value);
        else return material->SetVector4Param(semantic, &m_value);
    }
    MaterialSetter* Clone() const override { return MemNew<MaterialParameterSetter>(*this); }

    // Stores the value when it differs in some component; true when it did.
    bool SetValue(const T& value)
    {
        if (Same(value, m_value)) return false;
        m_value = value;
        return true;
    }
    bool Change(const T& value) { return SetValue(value); }
    const T& GetValue() const { return m_value; }

private:
    static bool Same(float a, float b) { return a == b; }
    static bool Same(const ZUN::GVector2& a, const ZUN::GVector2& b) { return a.x == b.x && a.y == b.y; }
    static bool Same(const ZUN::GVector4& a, const ZUN::GVector4& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }

    alignas(16) T m_value{};
};

} // namespace RenderLib
