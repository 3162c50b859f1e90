// The race set-up's binding of the race-wide graphic modules to the race: its world, its
// camera manager, the player's car, every car, the lens drops and the ghost list.
#pragma once
#include <vector>

class CXR_BaseVehicle;
class CXR_GraphicsManager;
class PhantomsRegister;
namespace ZUN {
class CGameWorld;
}
namespace RenderLib {
class CXR_DropManager;
}
namespace cameralib {
class CXR_CameraMng;
}

namespace GraphicModule {

struct RaceModuleBinding {
    ZUN::CGameWorld* world = nullptr;
    cameralib::CXR_CameraMng* cameras = nullptr;
    CXR_BaseVehicle* player = nullptr;
    std::vector<CXR_BaseVehicle*> vehicles;
    RenderLib::CXR_DropManager* drops = nullptr;
    PhantomsRegister* phantoms = nullptr;
};

// Binds every module the manager holds; the wiper module is bound only for a player with a
// cockpit when the race scene has lens drops, and leaves the list (deleted) when it is not
// ready then, so that it never updates unbound.
void BindRaceModules(CXR_GraphicsManager& graphics, const RaceModuleBinding& race);

} // namespace GraphicModule
