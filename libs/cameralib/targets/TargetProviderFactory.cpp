#include "libs/cameralib/targets/TargetProviderFactory.h"

#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

const uint64_t* CXR_TargetProvider::SXR_Params::GetClassId() const { return &TargetProviderClassId(); }

ZUN_METADATA_DEFINE(CXR_TargetProvider::SXR_Params, "TargetProvider")
{
    c.StructIdProperty("m_uiClassId").StructId(TargetProviderClassId());
    c.Getter("m_uiClassId", &SXR_Params::GetClassIdValue);
}

CXR_TargetProvider* CXR_TargetProviderFactory::Create(const CXR_TargetProvider::SXR_Params* record)
{
    if (!record) return nullptr;
    if (*record->GetClassId() == TargetProviderClassId()) {
        CXR_TargetProvider* provider = MemNew<CXR_TargetProvider>();
        if (provider) provider->Init(record);
        return provider;
    }
    return nullptr;
}

CXR_TargetProviderFactory& CXR_TargetProviderFactory::Get()
{
    static CXR_TargetProviderFactory factory;
    return factory;
}

} // namespace cameralib
