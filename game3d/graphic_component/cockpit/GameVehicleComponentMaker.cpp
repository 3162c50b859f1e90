/*
 * Builds the car and cockpit composites and sets them up behind the maker interface, so callers
 * handle only GraphicComponentInterface pointers. The maker registers itself during static
 * initialization and keeps no state: what it is given goes into the component concerned. The two
 * Make methods return a component that is configured but not yet prepared. The other methods
 * recover the concrete type with dynamic_cast, so a null pointer or another kind of component is
 * passed over.
 */
#include "game3d/graphic_component/cockpit/GameVehicleComponentMaker.h"

#include <iterator>

#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "game3d/graphic_component/cockpit/GameGraphicVehicle.h"
#include "game3d/graphic_component/vehicle/GraphicComponentDriverName.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "libs/genericlib/Memory.h"
#include "platform/render/Texture.h"

GameVehicleComponentMaker& GameVehicleComponentMaker::GetInstance()
{
    // Built on the first call, so it is ready even when that call comes from another static's
    // initializer, as it does just below.
    static GameVehicleComponentMaker s_maker;
    return s_maker;
}

namespace {

// The builders reach the vehicle graphics only through the maker: it is handed over as
// soon as the library is loaded, before the program's start-up builds anything.
const bool s_installed = [] {
    ResourceManagement::QEL_GraphicResourceManager::GetInstance().SetVehicleComponentMaker(
        &GameVehicleComponentMaker::GetInstance());
    // The value only gives the constant an initializer to run; the registration is the point.
    return true;
}();

const ZUN::CObjectId kNameValueId("name");
const ZUN::CObjectId kLevelId("level");

} // namespace

GCLib::GraphicComponentInterface* GameVehicleComponentMaker::MakeVehicle(GCLib::GraphicComponentInterface* car,
                                                                         GCLib::GraphicComponentInterface* driver,
                                                                         GCLib::GraphicComponentInterface* codriver,
                                                                         const CrewSeats& seats)
{
    auto* vehicle = MemNew<GameGraphicVehicle>(car, driver, codriver);
    if (!vehicle) return nullptr;
    // These replace the default ids of GameGraphicVehicle and must be in place before Prepare,
    // which searches for the seat and the dummies with them.
    vehicle->m_SeatObjectId = seats.driverPosition;
    vehicle->m_DriverDummyId = seats.driver;
    vehicle->m_CodriverDummyId = seats.codriver;
    return vehicle;
}

GCLib::GraphicComponentInterface* GameVehicleComponentMaker::MakeCockpit(GCLib::GraphicComponentInterface* cockpit,
                                                                         GCLib::GraphicComponentInterface* hands,
                                                                         const CockpitParts& parts)
{
    auto* view = MemNew<GameCockpitGraphicComponent>(cockpit, hands);
    if (!view) return nullptr;
    // The tags and the behaviour name have to be known before Prepare, which reads the wiper
    // frames from the windscreen.
    view->SetWindscreenTag(parts.frontGlass);
    view->SetSideGlassTag(parts.sideGlass);
    view->SetWiperBehaviourName(parts.wiperBehaviour);
    return view;
}

void GameVehicleComponentMaker::SetCockpitWiper(GCLib::GraphicComponentInterface* cockpit, int index, float angle,
                                                float speed)
{
    if (auto* view = dynamic_cast<GameCockpitGraphicComponent*>(cockpit)) view->SetWiperSweep(index, angle, speed);
}

bool GameVehicleComponentMaker::LoadCockpitLensWipers(GCLib::GraphicComponentInterface* cockpit, const char* fileName,
                                                      std::string* error)
{
    // Cleared first so that no message from an earlier load survives. A component of another kind
    // thus gives false with an empty error, which tells it apart from a refused file.
    if (error) error->clear();
    auto* view = dynamic_cast<GameCockpitGraphicComponent*>(cockpit);
    return view && view->LoadLensWipers(fileName, error);
}

void GameVehicleComponentMaker::SetUpDriverName(GCLib::GraphicComponentInterface* name, ZUN::CEngine* engine,
                                                CGfxFont* font, uint32_t nameValue, uint32_t)
{
    auto* plates = dynamic_cast<GCLib::GraphicComponentDriverName*>(name);
    if (!plates) return;
    // The plates the race set-up writes: without their entries the value, the font and every
    // later text would reach nothing.
    const uint64_t ids[] = {kNameValueId.Get64(), kLevelId.Get64()};
    plates->SetEngine(engine);
    plates->CreateNameEntries(ids, std::size(ids));
    // Only "name" gets a value here; "level" is created without one. The cast turns values above
    // 0x7FFFFFFF negative, so 0xFFFFFFFF arrives as -1.
    plates->SetNameEntryValue(kNameValueId.Get64(), static_cast<int32_t>(nameValue));
    plates->SetNameFont(font);
}

// Plates without a source texture are skipped, so a position in the result is not a plate index:
// with three plates and no texture on the second, sizes[1] belongs to plate 2.
std::vector<std::pair<uint32_t, uint32_t>> GameVehicleComponentMaker::GetTextItemSizes(
    GCLib::GraphicComponentInterface* name)
{
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    auto* plates = dynamic_cast<GCLib::GraphicComponentDriverName*>(name);
    if (!plates) return sizes;
    for (size_t i = 0; i < plates->GetNameEntryCount(); ++i) {
        const GCLib::DriverNameEntry* entry = plates->GetNameEntry(i);
        if (entry && entry->sourceTexture)
            sizes.emplace_back(entry->sourceTexture->GetWidth(), entry->sourceTexture->GetHeight());
    }
    return sizes;
}
