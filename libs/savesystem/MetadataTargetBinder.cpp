// Reflected objects bound to save files.
#include "libs/savesystem/MetadataTargetBinder.h"

#include "libs/savesystem/MetadataElementTarget.h"

namespace SaveSystem {

bool MetadataTargetBinder::MetadataUnknownObjInfo::Apply(MetadataElementTarget* target) const
{
    if (!target) return false;
    target->SetObject(m_pObject, m_pClass);
    return true;
}

void MetadataTargetBinder::SetObject(void* object, const ZUN::Metadata::Class* cls)
{
    m_pInfo = std::make_unique<MetadataUnknownObjInfo>(object, cls);
}

bool MetadataTargetBinder::Bind(BaseTarget* target)
{
    if (!target || !m_pInfo || !target->IsA(MetadataElementTarget::kType)) return false;
    return m_pInfo->Apply(static_cast<MetadataElementTarget*>(target));
}

} // namespace SaveSystem
