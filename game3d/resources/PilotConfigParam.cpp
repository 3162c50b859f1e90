#include "game3d/resources/PilotConfigParam.h"

#include <new>

namespace ResourceManagement {

// Requests free their custom settings with delete.
CustomParamBase* PilotConfigParam::Clone() const { return new (std::nothrow) PilotConfigParam(*this); }

} // namespace ResourceManagement
