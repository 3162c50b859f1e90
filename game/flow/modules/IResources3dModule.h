// The 3D resources as the game flow and the menu pages ask for them: graphics settings, the
// menus' scene and the cars shown in it.
#pragma once
#include <cstdint>
#include <string>

#include "game/flow/machine/MacroController.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

class CXR_BoxCameraMng;

class IResources3dModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIResources3dModuleTypeDescriptor;
    // The graphics-quality block of the game settings reaches the 3D resources.
    virtual void ApplyGraphicsSettings() = 0;
    // The menus' 3D scene is built and can be shown.
    virtual bool IsMenuSceneReady() const = 0;
    // The cars shown in the menus' 3D scene from car slot `slot` on: one driver, vehicle
    // and extra entry per car, in order (a null id: none).
    virtual void SetMenuCars(int32_t slot, const ZUN::CGrowableArray<ZUN::CObjectId>& drivers,
                             const ZUN::CGrowableArray<ZUN::CObjectId>& vehicles,
                             const ZUN::CGrowableArray<ZUN::CObjectId>& extras) = 0;
    // The race of the race settings is built (the race flow's initialisation asks once per
    // race); IsRaceConstructed turns true once it is current and stays true until it goes.
    virtual void ConstructRace() {}
    virtual bool IsRaceConstructed() const { return false; }
    // The last race asked for will never be constructed: true, with why, once its
    // construction was refused or stopped.
    virtual bool HasRaceConstructionFailed(std::string* /*o_why*/) const { return false; }
    // The race is put back to its start.
    virtual void OnRaceRestart() {}
    // The show room stands on the graphics of that track (its key in the track graphics
    // lists), the track of the event the player is about to drive.
    virtual void SetShowRoomSurface(const char* /*track*/) {}
    // The camera manager the menu scene's showroom is seen through (the module keeps it);
    // null: no showroom camera.
    virtual CXR_BoxCameraMng* GetShowRoomCameraMng() { return nullptr; }
};
