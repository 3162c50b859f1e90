// What the car and cockpit builders need from the vehicle graphics above them: the race
// car over its body and crew, the in-car view over cockpit and hands, and the driver-name
// component's set-up. The vehicle graphics install their maker at start-up; without one
// those builds are refused.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "libs/genericlib/ObjectId.h"

class CGfxFont;

namespace GCLib {
class GraphicComponentInterface;
}
namespace ZUN {
class CEngine;
}

namespace ResourceManagement {

class VehicleComponentMaker {
public:
    // The dummies the crew is seated on.
    struct CrewSeats {
        ZUN::CObjectId driverPosition;
        ZUN::CObjectId driver;
        ZUN::CObjectId codriver;
    };
    // The cockpit's windscreen, side glass and wiper behaviour.
    struct CockpitParts {
        ZUN::CObjectId frontGlass;
        ZUN::CObjectId sideGlass;
        ZUN::CObjectId wiperBehaviour;
    };

    virtual ~VehicleComponentMaker() = default;
    // The car with its crew (the co-driver may be null); null when it cannot be made.
    virtual GCLib::GraphicComponentInterface* MakeVehicle(GCLib::GraphicComponentInterface* car,
                                                          GCLib::GraphicComponentInterface* driver,
                                                          GCLib::GraphicComponentInterface* codriver,
                                                          const CrewSeats& seats) = 0;
    virtual GCLib::GraphicComponentInterface* MakeCockpit(GCLib::GraphicComponentInterface* cockpit,
                                                          GCLib::GraphicComponentInterface* hands,
                                                          const CockpitParts& parts) = 0;
    // Wiper 0 (left) or 1 (right) of a cockpit MakeCockpit made.
    virtual void SetCockpitWiper(GCLib::GraphicComponentInterface* cockpit, int index, float angle, float speed) = 0;
    // The lens drops' wipers of a cockpit MakeCockpit made, read from the car's wiper file;
    // false (with the file and key in `error` when a value was refused) when none was taken.
    virtual bool LoadCockpitLensWipers(GCLib::GraphicComponentInterface* cockpit, const char* fileName,
                                       std::string* error)
    {
        (void)cockpit;
        (void)fileName;
        if (error) error->clear();
        return false;
    }
    // The name display's plates "name" and "level" made ready to take texts (written with
    // `engine`'s device at its synchronisation point), then its "name" value, font and
    // "level" colour (bytes in memory order).
    virtual void SetUpDriverName(GCLib::GraphicComponentInterface* name, ZUN::CEngine* engine, CGfxFont* font,
                                 uint32_t nameValue, uint32_t levelColour) = 0;
    // Width and height of every text item that has a text object, in item order.
    virtual std::vector<std::pair<uint32_t, uint32_t>> GetTextItemSizes(GCLib::GraphicComponentInterface* name) = 0;
};

} // namespace ResourceManagement
