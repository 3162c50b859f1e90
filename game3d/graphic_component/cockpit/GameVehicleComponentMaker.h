// The vehicle graphics' side of the car and cockpit builders: the race car with its crew
// seated, the in-car view with its glass and wipers, and the name plates' set-up. The
// program's graphic resource manager gets it when this library loads.
#pragma once
#include "game3d/resources/VehicleComponentMaker.h"

class GameVehicleComponentMaker : public ResourceManagement::VehicleComponentMaker {
public:
    // The one the program's manager uses.
    static GameVehicleComponentMaker& GetInstance();

    GCLib::GraphicComponentInterface* MakeVehicle(GCLib::GraphicComponentInterface* car,
                                                  GCLib::GraphicComponentInterface* driver,
                                                  GCLib::GraphicComponentInterface* codriver,
                                                  const CrewSeats& seats) override;
    GCLib::GraphicComponentInterface* MakeCockpit(GCLib::GraphicComponentInterface* cockpit,
                                                  GCLib::GraphicComponentInterface* hands,
                                                  const CockpitParts& parts) override;
    // Nothing for a component that is not an in-car view.
    void SetCockpitWiper(GCLib::GraphicComponentInterface* cockpit, int index, float angle, float speed) override;
    // False for a component that is not an in-car view.
    bool LoadCockpitLensWipers(GCLib::GraphicComponentInterface* cockpit, const char* fileName,
                               std::string* error) override;
    // The plates "name" and "level" of the name component, then the "name" value and the
    // font; the name component draws every plate in its texture's own colours, so the colour
    // is not kept. Nothing for another component.
    void SetUpDriverName(GCLib::GraphicComponentInterface* name, ZUN::CEngine* engine, CGfxFont* font,
                         uint32_t nameValue, uint32_t levelColour) override;
    // The plates with a texture to write into, each of that texture's size.
    std::vector<std::pair<uint32_t, uint32_t>> GetTextItemSizes(GCLib::GraphicComponentInterface* name) override;
};
