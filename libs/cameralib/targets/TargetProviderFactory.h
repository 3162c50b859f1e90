// Builds target providers from their records; one library object, made on first use.
#pragma once
#include "libs/cameralib/targets/TargetProvider.h"

namespace cameralib {

class CXR_TargetProviderFactory {
public:
    virtual ~CXR_TargetProviderFactory() = default;
    // Null for a type no provider kind answers to.
    virtual CXR_TargetProvider* Create(const CXR_TargetProvider::SXR_Params* record);

    static CXR_TargetProviderFactory& Get();
};

} // namespace cameralib
