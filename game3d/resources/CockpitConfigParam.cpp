#include "game3d/resources/CockpitConfigParam.h"

#include <new>

namespace ResourceManagement {

// Requests free their custom settings with delete.
CustomParamBase* CockpitConfigParam::Clone() const { return new (std::nothrow) CockpitConfigParam(*this); }

} // namespace ResourceManagement
