#include "game3d/resources/MenuWorldSettingParam.h"

#include <new>

namespace ResourceManagement {

// Requests free their custom settings with delete.
CustomParamBase* MenuWorldSettingParam::Clone() const { return new (std::nothrow) MenuWorldSettingParam(*this); }

} // namespace ResourceManagement
