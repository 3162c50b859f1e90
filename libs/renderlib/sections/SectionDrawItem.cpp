#include "libs/renderlib/sections/SectionDrawItem.h"

#include "platform/render/SkinController.h"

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

uint32_t GetSkinTechniqueIndex(const ZUN::CMesh* mesh, const ZUN::CController* controller)
{
    const auto* skin = dynamic_cast<const ZUN::SkinController*>(controller);
    if (!mesh || !skin || skin->IsSoftwareSkinningEnabled()) return 0;
    return mesh->HasFourBoneWeights() ? 2 : 1;
}

} // namespace RenderLib
