// Applying one parameter value to its target.
#include "libs/renderlib/util/ParameterRecord.h"

#include <cstring>

#include "platform/render/Material.h"

namespace RenderLib {

bool ParameterRecord::Apply() const
{
    if (target && target->GetClassId() == ZUN::Material::kClassEffectMaterial) {
        // The index is checked before it reads the table: with a count of 10, index 9 is the last
        // one taken.
        if (index >= ZUN::g_uiInternalMaterialParamCount || !value) return false;
        const ZUN::MaterialParamDesc& desc = ZUN::g_aInternalMaterialParamDesc[index];
        if (desc.byteSize != size) return false;
        return static_cast<ZUN::Material*>(target)->SetParamRaw(desc.semantic, value, size);
    }
    // A null target ends up here too. Without a holder, a value or a size nothing is copied, and
    // the answer is still true.
    if (holder && value && size) std::memcpy(holder, value, size);
    return true;
}

} // namespace RenderLib
