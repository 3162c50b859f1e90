/*
 * Registers two classes during static initialisation and keeps a table of the class ids that the
 * program's registries are expected to hold. Each row of the table pairs an id with the kind of
 * registry to search, and the check walks the rows, looks each one up in its own registry and
 * collects those not found. The check only reads the registries, so its answer depends on what has
 * registered by then; asked during static initialisation, it can miss classes whose files have not
 * run yet. Three further functions hand out fixed lists of names, each built on first use and
 * shared by reference.
 */
#include "game3d/extensions/EngineExtensionRegistrations.h"

#include "game3d/graphic_component/cockpit/HandsBehaviour.h"
#include "game3d/graphic_component/cockpit/ObjectVisibility.h"
#include "game3d/graphic_component/cockpit/SteeringBehaviour.h"
#include "game3d/graphic_component/cockpit/WiperBehaviour.h"
#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/OwnedGraphicComponent.h"
#include "game3d/graphic_component/vehicle/AttachPartBehaviour.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/ColorBehaviour.h"
#include "game3d/graphic_component/vehicle/RearViewScene.h"
#include "libs/genericlib/Registry.h"
#include "libs/renderlib/world/MenuWorld.h"
#include "libs/zunutils/ComposedTexture.h"
#include "libs/zunutils/WheelOcclusion.h"

namespace EngineExtension {

namespace {

using R = Registry;

// Registered before the program's entry (the classes that do not register themselves).
const bool s_registered = [] {
    // The order of static initialisation across source files is unspecified, so what runs from
    // here cannot count on another file's global objects being constructed already.
    RegisterExtensionClasses();
    // An address is never null, so the flag always ends up true; the initialiser is there for its
    // two calls, not for the value.
    return GetHideObject() != nullptr;
}();

} // namespace

// Nothing here guards against a second run: a caller that invokes this again after start-up
// repeats both registrations.
void RegisterExtensionClasses()
{
    CComposedTexture::RegisterClass();
    CWheelOcclusion::RegisterClass();
}

ObjectVisitor GetHideObject()
{
    // Also what links the cockpit library (whose behaviours register from their own files)
    // into every program that links the extensions.
    return &HideObject3d;
}

const std::vector<CreatorRow>& GetCreatorRows()
{
    // Built on the first call, so the table is usable even from another file's static initialiser.
    // The ids written as literals have to equal the ones the classes register under, or the row is
    // reported as missing; the text is only a label and plays no part in the lookup.
    static const std::vector<CreatorRow> rows = {
        {R::Texture, 0x35D0BB07u, "CComposedTexture"},
        {R::Object3d, 0x1C3FC58Au, "CWheelOcclusion"},
        {R::World, RenderLib::MenuWorld::kClassId, "MenuWorld"},
        {R::WorldScene, CRearViewScene::kClassId, "CRearViewScene"},
        {R::GraphicComponent, 0xFDBF25FFu, "GCLib::OwnedGraphicComponent<GCLib::T>"},
        {R::BehaviourInput, 0xF8C373B2u, "GCLib::BehaviourInputVehicle"},
        {R::GraphicBehaviour, 0x38C4725Au, "GCLib::AttachPartBehaviour"},
        {R::GraphicBehaviour, 0x5D8E1F9Au, "GCLib::ColorBehaviour"},
        {R::GraphicBehaviour, 0x6797D782u, "GCLib::DigitalGearsBehaviour"},
        {R::GraphicBehaviour, 0xDC6CB069u, "GCLib::DigitalRPMBehaviour"},
        {R::GraphicBehaviour, 0x5363D506u, "GCLib::DigitalSpeedBehaviour"},
        {R::GraphicBehaviour, 0x4402C46Cu, "GCLib::DriverIconsBehaviour"},
        {R::GraphicBehaviour, 0x5C371480u, "GCLib::DynamicParamMultipliersBehaviour"},
        {R::GraphicBehaviour, 0x96CBE72Eu, "GCLib::DynamicParamOffsetsBehaviour"},
        {R::GraphicBehaviour, 0x278FF407u, "GCLib::DynamicParamValuesBehaviour"},
        {R::GraphicBehaviour, 0x04B4149Cu, "GCLib::HandsBehaviour (car)"},
        {R::GraphicBehaviour, 0xC5892BCDu, "GCLib::HandsBehaviour (bike)"},
        {R::GraphicBehaviour, 0x470E8C28u, "GCLib::RPMLedBehaviour"},
        {R::GraphicBehaviour, 0xABDD6ABDu, "GCLib::SectorBasedBehaviour"},
        {R::GraphicBehaviour, 0x846F630Du, "GCLib::SteeringBehaviour (0)"},
        {R::GraphicBehaviour, 0x13D793AEu, "GCLib::SteeringBehaviour (1)"},
        {R::GraphicBehaviour, 0xE4A864AEu, "GCLib::SteeringBehaviour (2)"},
        {R::GraphicBehaviour, 0x48897F3Du, "GCLib::SteeringBehaviour (5)"},
        {R::GraphicBehaviour, 0x3CD4203Du, "GCLib::SteeringBehaviour (4)"},
        {R::GraphicBehaviour, 0x311EC13Du, "GCLib::SteeringBehaviour (3)"},
        {R::GraphicBehaviour, 0x6C22159Eu, "GCLib::WiperBehaviour"},
    };
    return rows;
}

// True only if the registry named by the row exists and finds the id; a registry without an
// instance counts as not registered.
bool IsRegistered(const CreatorRow& row)
{
    // Each registry is a separate template type, so the runtime value has to be mapped to a type
    // by hand. The row with R::Texture and 0x35D0BB07, for example, is searched for in the
    // ITexture registry alone; the same id in another registry would not count.
    switch (row.registry) {
    case R::Texture: {
        auto* r = ZUN::TRegistry<ZUN::ITexture, unsigned int>::GetInstance();
        return r && r->Find(row.classId);
    }
    case R::Object3d: {
        auto* r = ZUN::TRegistry<ZUN::CObject3d>::GetInstance();
        return r && r->Find(row.classId);
    }
    case R::World: {
        auto* r = ZUN::TRegistry<ZUN::CWorld, unsigned int>::GetInstance();
        return r && r->Find(row.classId);
    }
    case R::WorldScene: {
        auto* r = ZUN::TRegistry<RenderLib::CWorldScene, unsigned int>::GetInstance();
        return r && r->Find(row.classId);
    }
    case R::GraphicComponent: {
        auto* r = ZUN::TRegistry<GCLib::GraphicComponentInterface>::GetInstance();
        return r && r->Find(row.classId);
    }
    case R::BehaviourInput: {
        auto* r = ZUN::TRegistry<GCLib::BehaviourInput>::GetInstance();
        return r && r->Find(row.classId);
    }
    case R::GraphicBehaviour: {
        auto* r = ZUN::TRegistry<GCLib::GraphicBehaviourInterface>::GetInstance();
        return r && r->Find(row.classId);
    }
    }
    // Reached only by a registry value without a case above, so rows of a newly added kind are
    // reported as missing until they get one.
    return false;
}

// An empty result means that every row was found. The rows are copies in table order, so the
// caller may keep or change them.
std::vector<CreatorRow> FindUnregistered()
{
    std::vector<CreatorRow> missing;
    for (const CreatorRow& row : GetCreatorRows())
        if (!IsRegistered(row)) missing.push_back(row);
    return missing;
}

const std::vector<const char*>& GetMorphSemantics()
{
    static const std::vector<const char*> names = {
        "g_vMeshDeformationWeigth1", "g_vMeshDeformationWeigth2", "g_vMeshDeformationWeigth3", "g_vMeshScratchWeigth1",
        "g_vMeshScratchWeigth2",     "g_vMorphPoint",             "g_vMorphJoints",            "g_fHidefNoiseMultiplier",
    };
    return names;
}

const std::vector<const char*>& GetBlendModeNames()
{
    // Positions count from zero: "Normal" is 0 and "Multiply" is 1.
    static const std::vector<const char*> names = {"Normal", "Multiply"};
    return names;
}

const std::vector<const char*>& GetColourParameterNames()
{
    // Copies kChannelCount entries starting at kChannelTags, so the list follows the behaviour's
    // own table in length and order; only pointers are copied, not the text.
    static const std::vector<const char*> names(GCLib::ColorBehaviour::kChannelTags,
                                                GCLib::ColorBehaviour::kChannelTags + GCLib::ColorBehaviour::kChannelCount);
    return names;
}

} // namespace EngineExtension
