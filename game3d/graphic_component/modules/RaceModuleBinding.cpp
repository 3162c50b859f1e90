// Binding the race-wide graphic modules at the race set-up.
#include "game3d/graphic_component/modules/RaceModuleBinding.h"

#include "game3d/graphic_component/modules/BenderVolumeModule.h"
#include "game3d/graphic_component/modules/LodSelectionModule.h"
#include "game3d/graphic_component/modules/PhantomModule.h"
#include "game3d/graphic_component/modules/PhotoModeLodModule.h"
#include "game3d/graphic_component/modules/SSSFadeVehicleModule.h"
#include "game3d/graphic_component/modules/WaterInteractionModule.h"
#include "game3d/graphic_component/modules/WiperGraphicModule.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/genericlib/Memory.h"

namespace GraphicModule {

namespace {
// Looks the module up by T's class id and casts without a runtime check, so the id is the only
// proof of the type: two module classes must not share one. The callers test the result for null,
// which is how a race without that module passes through.
template <typename T>
T* Find(CXR_GraphicsManager& graphics)
{
    return static_cast<T*>(graphics.GetModules().Find(T::kClassId));
}
} // namespace

void BindRaceModules(CXR_GraphicsManager& graphics, const RaceModuleBinding& race)
{
    BindLodSelection(graphics, race.world, race.vehicles);
    BindPhotoModeLod(graphics, race.world, race.cameras);
    // The world, graphics manager and player's car go in before the phantoms are bound one by one.
    // Without a ghost list the loop is skipped, but the module is still attached to the null list.
    if (auto* ghosts = Find<PhantomModule>(graphics)) {
        ghosts->SetWorld(race.world);
        ghosts->SetGraphicsManager(&graphics);
        ghosts->SetReferenceVehicle(race.player);
        if (race.phantoms)
            for (size_t i = 0; i < race.phantoms->GetCount(); ++i) ghosts->BindPhantom(*race.phantoms->Get(i));
        ghosts->AttachToPhantoms(race.phantoms);
    }
    BindBenderVolume(graphics, race.world, race.player);
    if (auto* wiper = Find<WiperGraphicModule>(graphics)) {
        // All three are needed together, so the module is either given everything or nothing.
        // SetWaterDropScene can still come up empty when the world has no such scene, which is why
        // readiness is tested separately below.
        if (race.player && race.player->GetCockpitGraphicComponent() && race.drops) {
            wiper->SetWaterDropScene(race.world);
            wiper->SetDropManager(race.drops);
            wiper->SetVehicle(race.player);
        }
        if (!wiper->IsReady()) {
            // The module leaves the list before it is deleted, so the list does not hold a pointer
            // to freed memory.
            graphics.GetModules().Remove(WiperGraphicModule::kClassId);
            MemDeleteObject(static_cast<IGraphicModule*>(wiper));
        }
    }
    BindWaterInteraction(graphics, race.world, race.vehicles);
    BindSuperSpecialFade(graphics, race.superSpecialReference, race.superSpecialFaded);
}

void BindSuperSpecialFade(CXR_GraphicsManager& graphics, CXR_BaseVehicle* reference, CXR_BaseVehicle* faded)
{
    // Both setters run even for null cars, so a module bound for an earlier race lets go of those
    // cars and its update returns early.
    if (auto* fade = Find<SSSFadeVehicleModule>(graphics)) {
        fade->SetReferenceVehicle(reference);
        fade->SetFadedVehicle(faded);
    }
}

void BindBenderVolume(CXR_GraphicsManager& graphics, ZUN::CGameWorld* world, CXR_BaseVehicle* player)
{
    if (auto* bender = Find<BenderVolumeModule>(graphics)) {
        bender->SetWorld(world);
        bender->SetVehicle(player);
    }
}

void BindWaterInteraction(CXR_GraphicsManager& graphics, ZUN::CGameWorld* world,
                          const std::vector<CXR_BaseVehicle*>& vehicles)
{
    if (auto* water = Find<WaterInteractionModule>(graphics)) {
        water->SetWorld(world);
        // The order of the cars here fixes the order of their blocks of points; AddVehicle skips a
        // null car without reserving points for it.
        for (CXR_BaseVehicle* vehicle : vehicles) water->AddVehicle(vehicle);
    }
}

void BindLodSelection(CXR_GraphicsManager& graphics, ZUN::CGameWorld* world, const std::vector<CXR_BaseVehicle*>& vehicles)
{
    if (auto* lod = Find<LodSelectionModule>(graphics)) {
        // Bound again for a new race: the cars of the last one leave first.
        lod->RemoveVehicles();
        lod->SetWorld(world);
        // AddVehicle turns away a car without a graphic component or one already entered, so its
        // result needs no check here.
        for (CXR_BaseVehicle* vehicle : vehicles) lod->AddVehicle(vehicle);
    }
}

void BindPhotoModeLod(CXR_GraphicsManager& graphics, ZUN::CGameWorld* world, cameralib::CXR_CameraMng* cameras)
{
    if (auto* photo = Find<PhotoModeLodModule>(graphics)) {
        // The world goes in before the camera manager, so that a camera named from then on finds a
        // world whose detail it can switch.
        photo->SetWorld(world);
        photo->AttachToCameraManager(cameras);
    }
}

} // namespace GraphicModule
