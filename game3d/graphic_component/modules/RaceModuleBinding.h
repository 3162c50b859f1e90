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
    // A two-car super special stage: the local human's car and the one that fades by it.
    CXR_BaseVehicle* superSpecialReference = nullptr;
    CXR_BaseVehicle* superSpecialFaded = nullptr;
};

// Binds every module the manager holds (the level-of-detail module takes every car of the
// race that has a graphic component); the wiper module is bound only for a player with a
// cockpit when the race scene has lens drops, and leaves the list (deleted) when it is not
// ready then, so that it never updates unbound.
void BindRaceModules(CXR_GraphicsManager& graphics, const RaceModuleBinding& race);
// The same for one module at a time, as the race construction's set-up binds them; a module
// the manager does not hold is left alone.
void BindBenderVolume(CXR_GraphicsManager& graphics, ZUN::CGameWorld* world, CXR_BaseVehicle* player);
void BindWaterInteraction(CXR_GraphicsManager& graphics, ZUN::CGameWorld* world,
                          const std::vector<CXR_BaseVehicle*>& vehicles);
// The level-of-detail module bound to the world with the cars (those of a race before leave).
void BindLodSelection(CXR_GraphicsManager& graphics, ZUN::CGameWorld* world, const std::vector<CXR_BaseVehicle*>& vehicles);
void BindPhotoModeLod(CXR_GraphicsManager& graphics, ZUN::CGameWorld* world, cameralib::CXR_CameraMng* cameras);
// The super special stage's fade module bound to the two cars (null ones leave it unbound).
void BindSuperSpecialFade(CXR_GraphicsManager& graphics, CXR_BaseVehicle* reference, CXR_BaseVehicle* faded);

} // namespace GraphicModule
