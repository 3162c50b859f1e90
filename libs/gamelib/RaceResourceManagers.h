// The resource managers a race is built with outside the program (the demos and the
// benchmarks): a graphic resource manager with the installation's resource types, a set
// manager with its sets on the caller's worker, the drivers' and cars' descriptions read,
// and the texture sequence at the caller's engine hooks. The program's start-up does the
// same with the program's own managers.
#pragma once
#include <string>

#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/SetManager.h"

class WorkingThread;
namespace ZUN {
class CThreadManager;
}

namespace RaceConstruction {

class RaceFactory;

class RaceResourceManagers {
public:
    static constexpr const char* kTypesFile = "Data\\ResourceDescriptors.xml";
    static constexpr const char* kSetsFile = "Data/ResourceSetQEL.xml";

    // Works of the sets run on `worker` (not owned; the caller starts and stops it).
    explicit RaceResourceManagers(WorkingThread& worker);
    // Unloads what is left (UnloadAll) and takes the texture sequence off the engine's hooks.
    ~RaceResourceManagers();
    RaceResourceManagers(const RaceResourceManagers&) = delete;
    RaceResourceManagers& operator=(const RaceResourceManagers&) = delete;

    // Reads the types and sets of the installation, the descriptions they name, and puts
    // the texture sequence at the engine's hooks; the maker builds the game's vehicle and
    // cockpit components (none: cars are built without them). False, with the file and
    // what was wrong in `why`, when the types, the sets or the descriptions cannot be read.
    bool SetUp(ZUN::CThreadManager& engine, ResourceManagement::VehicleComponentMaker* maker, std::string& why);
    // The next races of the factory are built with these managers.
    void HandTo(RaceFactory& factory);
    // Unloads every resource the sets track (the races built with them are gone, the
    // worker idle): their graphic components are deleted at the engine's next
    // synchronisation point, so a frame of the engine must still run.
    void UnloadAll();

    ResourceManagement::QEL_GraphicResourceManager& GetGraphics() { return m_graphics; }
    ResourceManagement::SetManager& GetSets() { return m_sets; }

private:
    WorkingThread& m_worker;
    // Declared first: the set manager refers to it until it goes.
    ResourceManagement::QEL_GraphicResourceManager m_graphics;
    ResourceManagement::SetManager m_sets;
};

} // namespace RaceConstruction
