/*
 * Keeps the table of race graphics classes and proves an entry by really making its object: the
 * entry's registry is asked for the id, the object's reported id is compared with the table, and
 * the object is freed again. Graphic modules are registered on demand before that lookup, while
 * the other kinds must already be in their registries. Separately, the metadata of a few records
 * is built during static initialisation, so that a lookup by name finds them. The lists are
 * constant and handed out as pointers with a length.
 */
#include "game3d/graphic_component/registration/RaceGraphicsRegistrations.h"

#include <iterator>
#include <string_view>

#include "game3d/graphic_component/cameras/GameCameraBehavFactory.h"
#include "game3d/graphic_component/cameras/GameCameraFactory.h"
#include "game3d/graphic_component/cameras/PhotoModeExtraEffectBehaviour.h"
#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicModuleInterface.h"
#include "game3d/graphic_component/modules/GraphicModuleRegistrations.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"
#include "game/overprints/GaugeNeedleWidgetBehaviour.h"
#include "game/overprints/OverprintDataSource.h"

namespace RaceGraphics {

namespace {

// The first three registries use 32-bit ids, written out here; modules use the 64-bit hash of
// their name. A class made under two ids has two rows that differ in `argument`, such as
// GCLib::DamageBehaviour with 0 and 1. Those rows must spell the class name alike, since SameClass
// pairs them by it. The argument is information for the reader of the table: Resolves does not
// check it.
constexpr RegisteredClass kClasses[] = {
    {0x096B07C9, Registry::Behaviour, "GCLib::EffectBehaviour", -1},
    {0x16288FC6, Registry::Behaviour, "GCLib::DetachedPartSwitchBehaviour", -1},
    {0x1CA9F504, Registry::Behaviour, "GCLib::DeformationBehaviour", -1},
    {0x24D9AF40, Registry::Behaviour, "GCLib::BlurWheelBikeBehaviour", -1},
    {0x32A63F20, Registry::Behaviour, "GCLib::DynamicParamBehaviour", -1},
    {0x335C3CBC, Registry::Behaviour, "GCLib::DamageBehaviour", 0},
    {0x37391895, Registry::Behaviour, "GCLib::LightBehaviour", -1},
    {0x3F59DC20, Registry::Behaviour, "GCLib::BlurWheelBehaviour", -1},
    {0x49AC6456, Registry::Behaviour, "GCLib::IncandescentBrakeBehaviour", 0},
    {0x54C373A6, Registry::Behaviour, "GCLib::SetUpdatePhysicPositionBehaviour", -1},
    {0x56376FF6, Registry::Behaviour, "GCLib::WheelBikeBehaviour", -1},
    {0x7572536A, Registry::Behaviour, "GCLib::CameraBasedLodBehaviour", -1},
    {0x7A20FC8D, Registry::Behaviour, "GCLib::IncandescentBrakeBehaviour", 1},
    {0x874731CA, Registry::Behaviour, "GCLib::CrewCodriverBehaviour", -1},
    {0x8BD1E4A2, Registry::Behaviour, "GCLib::AntennaBehaviour", -1},
    {0x9B86DEB6, Registry::Behaviour, "QelCarLodBehaviour", -1},
    {0xA6E21DFF, Registry::Behaviour, "GCLib::VibrationBehaviour", -1},
    {0xB33715A4, Registry::Behaviour, "GCLib::LeverBehaviour", -1},
    {0xB6312F3F, Registry::Behaviour, "GCLib::CrewDriverBehaviour", -1},
    {0xBC46F180, Registry::Behaviour, "GCLib::DirtBehaviour", -1},
    {0xBCC44426, Registry::Behaviour, "GCLib::DriverIKBehaviour", -1},
    {0xC20CEF06, Registry::Behaviour, "QelPilotLodBehaviour", -1},
    {0xCB1C1593, Registry::Behaviour, "GCLib::WheelBehaviour", -1},
    {0xD3CF930B, Registry::Behaviour, "GCLib::Textures2DObserverBehaviour", -1},
    {0xDD2C4919, Registry::Behaviour, "GCLib::OnlineInterpolatedBehaviour", -1},
    {0xEFD26124, Registry::Behaviour, "GCLib::ParticlesBehaviour", -1},
    {0xF19BDE1D, Registry::Behaviour, "GCLib::DirtWheelBehaviour", -1},
    {0xF4204E93, Registry::Behaviour, "GCLib::DamageBehaviour", 1},
    {0x310C67D8, Registry::Component, "GCLib::GraphicComponentAnimated", -1},
    {0x3E0BAF06, Registry::Component, "GCLib::GraphicComponentDriverName", -1},
    {0x51A72CF5, Registry::Component, "GCLib::GraphicComponentVehicle", -1},
    {0xFDBF25FF, Registry::Component, "GCLib::OwnedGraphicComponent<GCLib::T>", -1},
    {0xAAC5D749, Registry::Input, "GCLib::CockpitBehaviourInput", -1},
    {ZUN::Hash64("GraphicModule::BenderVolumeModule"), Registry::Module, "GraphicModule::BenderVolumeModule", -1},
    {ZUN::Hash64("GraphicModule::LodSelectionModule"), Registry::Module, "GraphicModule::LodSelectionModule", -1},
    {ZUN::Hash64("GraphicModule::PhantomModule"), Registry::Module, "GraphicModule::PhantomModule", -1},
    {ZUN::Hash64("GraphicModule::PhotoModeLodModule"), Registry::Module, "GraphicModule::PhotoModeLodModule", -1},
    {ZUN::Hash64("GraphicModule::WaterInteractionModule"), Registry::Module, "GraphicModule::WaterInteractionModule", -1},
    {ZUN::Hash64("GraphicModule::WiperGraphicModule"), Registry::Module, "GraphicModule::WiperGraphicModule", -1},
};

// Two records both called "Module" elsewhere are kept apart by their owner's name here.
constexpr const char* kStartupMetaClasses[] = {
    "PhotoModeExtraEffectBehaviour",
    "SemaphoreCamera",
    "Furrow",
    "FurrowArray",
    "GCLib::AntennaPhysicData",
    "VibrationBehaviour::VibratingBones",
    "BenderVolumeModule::Config",
    "Config",
    "PhantomModule::Config",
    "SXR_RewindAudio",
    "SXR_Rewind",
    "AnimationsInfoList::Entry",
    "AnimationsInfoList::EntryList",
    "GaugeNeedleWidgetBehaviour",
    "OverprintDataSource::NearVehicleInfo",
    "OverprintDataSource",
};

// Records of other libraries that data names before their own code runs: built here, at
// start-up, so that a file naming one finds it.
[[maybe_unused]] const ZUN::Metadata::Class* const s_builtAtStartup[] = {
    PhotoModeExtraEffectBehaviour::SXR_Params::GetMetaClass(),
    GaugeNeedleWidgetBehaviour::GetMetaClass(),
    OverprintDataSource::NearVehicleInfo::GetMetaClass(),
    OverprintDataSource::GetMetaClass(),
};

// Whether an object of the entry's class may report the id: its own, or that of another
// entry of the same class (a class made under two ids with two arguments may report one).
bool SameClass(const RegisteredClass& entry, uint64_t reported)
{
    // The plain case. The search below serves the double rows: an object made under 0x335C3CBC
    // that reports 0xF4204E93 still passes, because that id's row has the same registry and the
    // same class name. The names are compared as text, not as pointers.
    if (reported == entry.id) return true;
    for (const RegisteredClass& other : kClasses)
        if (other.id == reported && other.registry == entry.registry &&
            std::string_view(other.className) == entry.className)
            return true;
    return false;
}

// Makes one object through the registry for `Base` and checks it. Both template arguments select
// the registry, so they must be the pair the classes were registered with; another key type would
// name a different registry.
template <typename Base, typename Key>
bool Makes(const RegisteredClass& entry)
{
    auto* registry = ZUN::TRegistry<Base, Key>::GetInstance();
    // `Key` narrows the table's 64-bit id to the registry's own width. A missing registry and an
    // unknown id both end as null, which means the entry does not resolve.
    Base* made = registry ? registry->Create(Key(entry.id)) : nullptr;
    if (!made) return false;
    // The id is read while the object still lives and the result is kept, so that the object is
    // freed whether or not the ids agree. Widening the reported id lets 32-bit and 64-bit classes
    // share one comparison.
    const bool same = SameClass(entry, uint64_t(made->GetClassId()));
    MemDeleteObject(made);
    return same;
}

} // namespace

const RegisteredClass* GetRegisteredClasses(size_t& count)
{
    // The caller gets a pointer to the static table itself: it stays valid for the whole run and
    // must not be freed.
    count = std::size(kClasses);
    return kClasses;
}

const char* const* GetStartupMetaClasses(size_t& count)
{
    // The names have no terminating null entry, so a caller must stop at `count`.
    count = std::size(kStartupMetaClasses);
    return kStartupMetaClasses;
}

// Chooses the base class and key width that belong to the entry's registry. Making the object runs
// its real constructor, so this is a check for audits and not a cheap lookup.
bool Resolves(const RegisteredClass& entry)
{
    switch (entry.registry) {
    case Registry::Behaviour: return Makes<GCLib::GraphicBehaviourInterface, uint32_t>(entry);
    case Registry::Component: return Makes<GCLib::GraphicComponentInterface, uint32_t>(entry);
    case Registry::Input: return Makes<GCLib::BehaviourInput, uint32_t>(entry);
    case Registry::Module:
        // Modules are registered here, before they are looked up, so that the result does not
        // depend on other code having done it. The call is repeated for each module entry that is
        // checked.
        GraphicModule::RegisterGraphicModules();
        return Makes<GraphicModule::IGraphicModule, uint64_t>(entry);
    }
    // Reached only with a value outside the four enumerators; without a `default` the compiler can
    // warn when a new registry has no case.
    return false;
}

bool GameCameraFactoriesInstalled()
{
    // Compares addresses: the current factories must be the game's own instances, and both must be
    // in place, since cameras and behaviours are made through separate ones.
    return cameralib::CXR_CameraFactory::GetCurrent() == &CXR_GameCameraFactory::Instance() &&
           cameralib::CXR_BehaviourFactory::GetCurrent() == &CXR_GameCameraBehavFactory::Instance();
}

} // namespace RaceGraphics
