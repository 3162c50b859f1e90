// Scales a material's own value: the value the material had when it joined (the base) times
// a factor the environment gives. Switching the world off writes the base back.
#pragma once
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/settings/MaterialSetter.h"
#include "platform/render/Material.h"

namespace RenderLib {

template <typename T>
class MaterialValueMultiplier : public MaterialSetter {
public:
    using Value = T;

    bool Apply(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material) override
    {
        const T product = T(double(m_base) * double(m_factor));
        return material->SetFloatParam(semantic, &product);
    }
    // The base is shared by the entry's materials: the last one to join gives it.
    void OnMaterialAdded(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material) override
    {
        material->FindFloatParam(semantic, &m_base);
    }
    void Restore(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material) override
    {
        m_factor = T(1);
        material->SetFloatParam(semantic, &m_base);
    }
    MaterialSetter* Clone() const override { return MemNew<MaterialValueMultiplier>(*this); }

    bool SetFactor(const T& factor)
    {
        if (factor == m_factor) return false;
        m_factor = factor;
        return true;
    }
    bool Change(const T& factor) { return SetFactor(factor); }
    T GetBase() const { return m_base; }
    T GetFactor() const { return m_factor; }

private:
    T m_base = T(0);
    // Zero until the environment gives one: the materials are dark rather than unscaled.
    T m_factor = T(0);
};

} // namespace RenderLib
