// The start-up registration list of the race-wide graphic modules.
#include "game3d/graphic_component/modules/GraphicModuleRegistrations.h"

#include "game3d/graphic_component/modules/BenderVolumeModule.h"
#include "game3d/graphic_component/modules/LodSelectionModule.h"
#include "game3d/graphic_component/modules/PhantomModule.h"
#include "game3d/graphic_component/modules/PhotoModeLodModule.h"
#include "game3d/graphic_component/modules/SSSFadeVehicleModule.h"
#include "game3d/graphic_component/modules/WaterInteractionModule.h"
#include "game3d/graphic_component/modules/WiperGraphicModule.h"
#include "libs/genericlib/Memory.h"

namespace GraphicModule {

namespace {

// Gives the module registry one creator per race-wide module, keyed by class id, so that modules
// can be built from an id alone. The list runs once through a constant initialised with this
// unit's statics, and the public function can run it again.
template <typename T>
IGraphicModule* Make()
{
    return MemNew<T>();
}

template <typename T>
void Register(ModuleRegistry& registry)
{
    // Each Make<T> returns the common interface pointer, so all the creators share one plain
    // function type.
    registry.RegisterCreator(T::kClassId, &Make<T>);
}

// Runs during static initialisation, so the registry has to be obtainable at that stage, whatever
// other statics exist by then.
const bool s_registerGraphicModules = RegisterGraphicModules();

} // namespace

bool RegisterGraphicModules()
{
    ModuleRegistry* registry = ModuleRegistry::GetInstance();
    if (!registry) return false;
    Register<LodSelectionModule>(*registry);
    Register<PhotoModeLodModule>(*registry);
    Register<PhantomModule>(*registry);
    Register<BenderVolumeModule>(*registry);
    Register<WiperGraphicModule>(*registry);
    Register<WaterInteractionModule>(*registry);
    Register<SSSFadeVehicleModule>(*registry);
    return true;
}

} // namespace GraphicModule
