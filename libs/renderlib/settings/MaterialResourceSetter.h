// A texture of the world (the environment map) placed in a texture slot of the materials;
// the setter holds a reference on it.
#pragma once
#include "libs/renderlib/settings/MaterialSetter.h"

namespace ZUN {
class Object;
}

namespace RenderLib {

class MaterialResourceSetter : public MaterialSetter {
public:
    using Value = ZUN::Object*;

    MaterialResourceSetter() = default;
    explicit MaterialResourceSetter(ZUN::Object* resource) { SetResource(resource); }
    MaterialResourceSetter(const MaterialResourceSetter& other);
    MaterialResourceSetter& operator=(const MaterialResourceSetter& other);
    ~MaterialResourceSetter() override;

    bool Apply(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material) override;
    bool IsApplicable(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material) override;
    MaterialSetter* Clone() const override;

    // Takes a reference on the new resource (none for null) and drops the old one; true
    // when the resource changed.
    bool SetResource(ZUN::Object* resource);
    bool Change(ZUN::Object* resource) { return SetResource(resource); }
    ZUN::Object* GetResource() const { return m_pResource; }

private:
    ZUN::Object* m_pResource = nullptr;
};

} // namespace RenderLib
