#include "libs/renderlib/sections/SectionDrawItem.h"

namespace RenderLib {

bool IsLodModel(const ZUN::CObject3d* object)
{
    return dynamic_cast<const ZUN::CLODModel3d*>(object) != nullptr;
}

bool PrepareSectionMesh(ZUN::CMesh* mesh)
{
    // The device keeps no geometry, so there is no vertex declaration to make.
    const ZUN::Material* material = mesh ? mesh->GetMaterial() : nullptr;
    return !(material && material->GetClassId() == ZUN::Material::kClassEffectMaterial);
}

} // namespace RenderLib
