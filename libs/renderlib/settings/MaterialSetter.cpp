/*
 * Supplies the default parameter test, which texture setters override, and frees setters through
 * the engine allocator, matching the MemNew in Clone.
 */
#include "libs/renderlib/settings/MaterialSetter.h"

#include "libs/genericlib/Memory.h"
#include "platform/render/Material.h"

namespace RenderLib {

bool MaterialSetter::IsApplicable(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material)
{
    return material && material->HasParam(semantic);
}

void MaterialSetter::Delete(MaterialSetter* setter) { MemDeleteObject(setter); }

} // namespace RenderLib
