#include "game3d/graphic_component/cameras/QelCameraTarget.h"

CXR_BaseVehicle* CXR_QelCameraTarget::VehicleOf(const cameralib::CXR_BaseTarget* target)
{
    const auto* race = dynamic_cast<const CXR_QelCameraTarget*>(target);
    return race ? race->GetVehicle() : nullptr;
}
