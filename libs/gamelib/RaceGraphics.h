// What the race construction's last step asks of the race's graphics: the race-wide
// graphic modules by class id, and the word that construction is complete. The race
// graphics manager answers it; a race without one is built all the same.
#pragma once
#include <cstddef>
#include <cstdint>

class CXR_BaseVehicle;
namespace GraphicModule {
class IGraphicModule;
}

namespace RaceConstruction {

class RaceGraphics {
public:
    virtual ~RaceGraphics() = default;
    // The first module of that class id in the module list, or null.
    virtual GraphicModule::IGraphicModule* FindModule(uint64_t classId) = 0;
    // Takes the first module of the id out of the list and deletes it; false when none.
    virtual bool DeleteModule(uint64_t classId) = 0;
    // Every element is told that the race's construction has finished, in list order.
    virtual void CompleteConstruction() = 0;
    // The race's vehicles, told again whenever the vehicle manager's list changes (none:
    // the vehicles are going). The pointers stay the manager's.
    virtual void TakeVehicles(CXR_BaseVehicle* const* vehicles, size_t count) {}
};

} // namespace RaceConstruction
