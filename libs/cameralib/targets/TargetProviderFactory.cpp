/*
 * Chooses the provider class by the id that the record reports through its virtual getter, then
 * creates and initialises it.
 */
#include "libs/cameralib/targets/TargetProviderFactory.h"

#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/targets/TargetProviderMx.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

CXR_TargetProvider* CXR_TargetProviderFactory::Create(const CXR_TargetProvider::SXR_Params* record)
{
    if (!record) return nullptr;
    const uint64_t id = *record->GetClassId();
    CXR_TargetProvider* provider = nullptr;
    if (id == TargetProviderClassId())
        provider = MemNew<CXR_TargetProvider>();
    else if (id == TargetProviderMxClassId())
        provider = MemNew<CXR_TargetProviderMx>();
    // The base Init stores the record's pointer without copying it, so the record must outlive the
    // provider. A failed allocation returns null, as an unknown id does.
    if (provider) provider->Init(record);
    return provider;
}

CXR_TargetProviderFactory& CXR_TargetProviderFactory::Get()
{
    static CXR_TargetProviderFactory factory;
    return factory;
}

} // namespace cameralib
