// Reflected objects bound to save files.
#include "libs/savesystem/MetadataTargetBinder.h"

#include "libs/savesystem/MetadataElementTarget.h"

namespace SaveSystem {

bool MetadataTargetBinder::MetadataUnknownObjInfo::Apply(MetadataElementTarget* target) const
{
    if (!target) return false;
    // A null object or class is stored as it is and still returns true; the target's IsReady is
    // then false.
    target->SetObject(m_pObject, m_pClass);
    return true;
}

MetadataTargetBinder* MetadataTargetBinder::Create()
{
    return MemNew<MetadataTargetBinder>();
}

bool MetadataTargetBinder::SetObject(void* object, const ZUN::Metadata::Class* cls)
{
    // The old info goes before the allocation, so a refusal leaves nothing bound.
    m_pInfo.reset();
    m_pInfo.reset(MemNew<MetadataUnknownObjInfo>(object, cls));
    return m_pInfo != nullptr;
}

bool MetadataTargetBinder::Bind(BaseTarget* target)
{
    // The type check is what makes the downcast below valid.
    if (!target || !m_pInfo || !target->IsA(MetadataElementTarget::kType)) return false;
    return m_pInfo->Apply(static_cast<MetadataElementTarget*>(target));
}

} // namespace SaveSystem
