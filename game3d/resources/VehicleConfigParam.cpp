#include "game3d/resources/VehicleConfigParam.h"

#include <new>

namespace ResourceManagement {

// Requests free their custom settings with delete.
CustomParamBase* VehicleConfigParam::Clone() const { return new (std::nothrow) VehicleConfigParam(*this); }

} // namespace ResourceManagement
