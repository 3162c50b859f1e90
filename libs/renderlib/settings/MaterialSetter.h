// One world-level value written into one shader parameter of the materials of the world's
// objects: the light colours, the shadow and reflection values, the environment map. The
// world keeps one setter per entry of its material settings.
#pragma once
#include "platform/render/ParamSemantic.h"

namespace ZUN {
class Material;
}

namespace RenderLib {

class MaterialSetter {
public:
    MaterialSetter() = default;
    MaterialSetter(const MaterialSetter&) = default;
    MaterialSetter& operator=(const MaterialSetter&) = default;
    virtual ~MaterialSetter() = default;

    // Writes the value into the material's parameter; false when the material lacks it.
    virtual bool Apply(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material) = 0;
    // Whether the material has the parameter the value goes to.
    virtual bool IsApplicable(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material);
    // A material joined the entry: setters that scale the material's own value take it here.
    virtual void OnMaterialAdded(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material) {}
    // The world is switched off: puts back what the material had, where the setter knows it.
    virtual void Restore(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material) {}
    // A setter of the same kind with the same values, from the engine allocator (Delete frees it).
    virtual MaterialSetter* Clone() const = 0;

    // Frees a setter made by Clone or by the material settings; null does nothing.
    static void Delete(MaterialSetter* setter);
};

} // namespace RenderLib
