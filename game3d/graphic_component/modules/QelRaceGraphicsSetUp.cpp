/*
 * Connects a race's graphics modules and component behaviours to the race objects they work from:
 * the world, its vehicles, ghosts and cameras. Each set-up method starts from the shared RaceData
 * and looks up afresh what it needs, either the graphics manager through RaceGraphicsOf or a
 * single component through FindComponent, whose request is rebuilt from the race settings. Nothing
 * is kept here between calls, so the modules, behaviours and settings hold the results. A
 * component, module or behaviour that is not found is passed over without an error.
 */
#include "game3d/graphic_component/modules/QelRaceGraphicsSetUp.h"

#include <string>
#include <vector>

#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "game3d/graphic_component/gclib/BehaviourGroup.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/modules/PhantomModule.h"
#include "game3d/graphic_component/modules/RaceModuleBinding.h"
#include "game3d/graphic_component/vehicle/AnimationsInfoList.h"
#include "game3d/graphic_component/vehicle/CameraBasedLodBehaviour.h"
#include "game3d/graphic_component/vehicle/CrewAnimationsBehaviour.h"
#include "game3d/graphic_component/vehicle/DriverIconsBehaviour.h"
#include "game3d/graphic_component/vehicle/GraphicComponentDriverName.h"
#include "game3d/graphic_component/vehicle/QelPilotLodBehaviour.h"
#include "game3d/resources/GraphicComponentResource.h"
#include "game3d/resources/ParticipantRequests.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/TextureResource.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/VData.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/renderlib/scene/DropManager.h"
#include "libs/renderlib/scene/WorldScene.h"

using namespace ResourceManagement;

namespace {

const ZUN::CObjectId kRacePart("Race");
// The hash of the same name as kRacePart, because FindGroup is asked with a 64-bit value and
// FindChild with an object id.
constexpr uint64_t kRaceGroup = ZUN::Hash64("Race");
const ZUN::CObjectId kVehiclePart("Vehicle");
// PhotoModeLodModule compares against the hash of this same name, so the two have to change
// together.
const ZUN::CObjectId kPhotoModeCamera("PhotoModeCamera");
const ZUN::CObjectId kStartLightsCamera("SemaphoreCamera");
constexpr uint64_t kLodSelection = ZUN::Hash64("LodSelection");
constexpr uint64_t kAnimations = ZUN::Hash64("AnimationsBehaviour");
constexpr uint64_t kCameraBasedLod = ZUN::Hash64("CameraBasedLodBehaviour");
constexpr uint64_t kDriverIcons = ZUN::Hash64("DriverIconsBehaviour");
const ZUN::CObjectId kNameText("name");
const ZUN::CObjectId kLevelText("level");

// Installed as soon as the library is loaded, before any race is built.
const bool s_installed = [] {
    // GetInstance() builds the object on first use, so the pointer handed over is valid whatever
    // order the static objects are initialised in.
    RaceConstruction::RaceGraphicsSetUp::Install(&QelRaceGraphicsSetUp::GetInstance());
    return true;
}();

GCLib::GraphicComponentInterface* FindComponent(RaceConstruction::RaceData& data, const ZUN::CObjectId& type,
                                                const ResourceParams& request)
{
    // Null stands for three cases alike: no resource manager, no resource for this request, or a
    // resource without an object. Callers need only one test.
    GraphicComponentResource* found = data.m_pGraphics ? data.m_pGraphics->FindGraphicComponent(type, &request, 0) : nullptr;
    return found ? found->GetObject() : nullptr;
}

// The race's own graphics, else those the race is completed in.
CXR_GraphicsManager* RaceGraphicsOf(RaceConstruction::RaceData& data)
{
    // A non-null result therefore also proves that data.m_pRace is set, and several callers below
    // use the race on that ground alone.
    if (!data.m_pRace) return nullptr;
    CXR_BaseVehicleManager* vehicles = data.m_pRace->GetVehicleManager();
    RaceConstruction::RaceGraphics* graphics = vehicles ? vehicles->GetRaceGraphics() : nullptr;
    // The fallback is taken only when the vehicle manager has no graphics. Graphics of another
    // class give null, not the fallback.
    return dynamic_cast<CXR_GraphicsManager*>(graphics ? graphics : data.m_pRaceGraphics);
}

// A phantom's name label: known by the phantom's id, its driver's name and level written on
// its plates, made ready, and its icons bound again to the written plates.
void WriteNameLabel(GCLib::GraphicComponentInterface& label, const CVehicleCfg& phantom, const ZUN::CObjectId& id)
{
    // SetupPhantoms passes the id of the phantom's car, so label and car answer to one id.
    label.SetId(id);
    // A label of another class keeps its texts but is still prepared.
    if (auto* plates = dynamic_cast<GCLib::GraphicComponentDriverName*>(&label)) {
        plates->SetNameText(kNameText.Get64(), ZUN::Utf8ToUtf16(phantom.DriverName.c_str()));
        plates->SetNameText(kLevelText.Get64(), phantom.m_wsLevelLabel);
    }
    label.Prepare();
    GCLib::GraphicComponentInterface* race = label.FindChild(kRacePart);
    if (auto* icons = race ? dynamic_cast<GCLib::DriverIconsBehaviour*>(race->FindBehaviour(kDriverIcons)) : nullptr)
        icons->BindIcons();
}

} // namespace

QelRaceGraphicsSetUp& QelRaceGraphicsSetUp::GetInstance()
{
    static QelRaceGraphicsSetUp s_setUp;
    return s_setUp;
}

// For each racing participant, rebuilds the crew request from the pilot, index and customization,
// and finds the component of crewType made for it. Its race part then receives the animation list
// and the camera manager. The two steps are independent: a part with only one of the behaviours
// gets just that one.
void QelRaceGraphicsSetUp::SetupCrew(RaceConstruction::RaceData& data, const ZUN::CObjectId& crewType)
{
    if (!data.m_pSettings || !data.m_pRace) return;
    const CAbsRaceSettings& s = *data.m_pSettings;
    for (int32_t i = 0; i < s.GetRacingCount(); ++i) {
        ResourceParams crew;
        BuildCrewParams(s.Partecipant[i]->Pilot, ZUN::CObjectId(), i, &s.Partecipant[i]->Customization, crew);
        GCLib::GraphicComponentInterface* component = FindComponent(data, crewType, crew);
        GCLib::GraphicComponentInterface* race = component ? component->FindChild(kRacePart) : nullptr;
        // A crew member of one component (the sample's) keeps the behaviour in its own
        // "Race" group.
        if (const GCLib::BehaviourGroup* group = !race && component ? component->FindGroup(kRaceGroup) : nullptr)
            if (group->IsEntryEnabled(kAnimations)) race = component;
        // The crew member's animation list: the file its resource type names "AnimationList"
        // for this crew. The behaviour was made with the resource, before the race knew the
        // crew: one set up already and still without animations reads the list now; one not
        // yet set up reads it when its component is prepared. A type that names none leaves
        // the behaviour's own.
        auto* animations = race ? dynamic_cast<GCLib::CrewAnimationsBehaviour*>(race->FindBehaviour(kAnimations))
                                : nullptr;
        if (animations) {
            // Animations were found only if FindComponent got a component through
            // data.m_pGraphics, so the manager is known to be set here.
            const std::vector<FileEntry> files = data.m_pGraphics->CollectTypeFiles(crewType, &crew);
            const ZUN::TString& list = FindFileDescriptor(files, Names::kAnimationList).path;
            if (!list.empty()) animations->SetAnimationsFile(list.c_str());
            std::string why;
            // An initialised behaviour that already has records is not loaded again; only its file
            // path changes.
            if (!list.empty() && animations->IsInitialized()) {
                if (animations->GetRecordCount() == 0 && !animations->LoadAnimations()) why = animations->GetLoadError();
            } else if (!list.empty()) {
                // Read here only to tell a damaged list at the race's construction.
                if (AnimationsInfoList::EntryList* read = AnimationsInfoList::Load(list.c_str(), &why))
                    AnimationsInfoList::Free(read);
            }
            // The reason stays empty unless one of the two reads above fills it, so a list that
            // loads is not reported.
            if (!why.empty()) data.Report("the crew's animation list " + std::string(list.c_str()) + ": " + why);
        }
        GCLib::GraphicBehaviourInterface* lod = race ? race->FindBehaviour(kLodSelection) : nullptr;
        // The name alone does not settle the class of the behaviour, so the class id is compared
        // before the static cast.
        if (lod && lod->GetClassId() == QelPilotLodBehaviour::kClassId)
            static_cast<QelPilotLodBehaviour*>(lod)->SetCameraManager(data.m_pRace->GetCameraManager());
    }
}

// Gives the module its world, manager, reference vehicle and path picture, then adds a record for
// each phantom whose car is found, and last binds the race's ghosts. The records come first so
// that they exist when the ghosts are bound.
void QelRaceGraphicsSetUp::SetupPhantoms(RaceConstruction::RaceData& data)
{
    CXR_GraphicsManager* graphics = RaceGraphicsOf(data);
    auto* module = graphics ? static_cast<GraphicModule::PhantomModule*>(
                                  graphics->GetModules().Find(GraphicModule::PhantomModule::kClassId))
                            : nullptr;
    if (!module || !data.m_pSettings) return;
    module->SetWorld(data.m_pWorld);
    module->SetGraphicsManager(graphics);
    const VData* human = data.m_pRace->GetHumanVData(0);
    module->SetReferenceVehicle(human ? human->vehicle : nullptr);
    // The path's picture, imported once by the pre-loading set (no key parameters).
    ZUN::ITexture* splineTexture = nullptr;
    if (data.m_pGraphics)
        if (Resource* spline = data.m_pGraphics->FindResource(
                {data.m_pGraphics->MakeResourceId(Names::kPhantomSpline, nullptr, 0), -1});
            spline && spline->GetClassId() == Names::kTextureResource)
            splineTexture = static_cast<TextureResource*>(spline)->GetObject();
    // Reached with null too when the resource is absent or not a texture, which lets go of a
    // picture set earlier.
    module->SetSplineTexture(splineTexture);
    CAbsRaceSettings& s = *data.m_pSettings;
    // Counts only phantoms whose car was found, and serves as both car index and label number.
    // With a racer followed by two phantoms, the first phantom asks for car 0 and label 1, the
    // second for car 1 and label 2. A skipped phantom uses up no number.
    int32_t phantoms = 0;
    for (CVehicleCfg* p : s.Partecipant) {
        if (!p || !(p->Flags & CVehicleCfg::kFlagPhantom)) continue;
        ResourceParams request;
        if (!BuildPhantomCarParams(p->Vehicle, ZUN::CObjectId(), phantoms, request)) continue;
        GCLib::GraphicComponentInterface* car = FindComponent(data, Names::kPhantomCar, request);
        if (!car) continue;
        // The participant takes over the id of its car component, the same id its label is given
        // below.
        p->SetParticipantId(ParticipantId(car->GetId()));
        GCLib::GraphicComponentInterface* label = nullptr;
        if (s.ShowDriverName && data.m_pGraphics)
            if (GraphicComponentResource* found =
                    data.m_pGraphics->FindGraphicComponent(Names::kDriverName, nullptr, unsigned(phantoms + 1)))
                label = found->GetObject();
        if (label) WriteNameLabel(*label, *p, car->GetId());
        // The label is null when driver names are switched off or none was found; the car is added
        // all the same.
        module->AddPhantom(p->ParticipantHash, p->Vehicle, car, label);
        ++phantoms;
    }
    PhantomsRegister& ghosts = data.m_pRace->GetPhantoms();
    // Ghosts registered before this point are bound by hand; those added after the subscription
    // below arrive through the module's observer, which calls the same BindPhantom.
    for (size_t i = 0; i < ghosts.GetCount(); ++i)
        if (PhantomObject* ghost = ghosts.Get(i)) module->BindPhantom(*ghost);
    module->AttachToPhantoms(&ghosts);
}

void QelRaceGraphicsSetUp::SetupLocalHumanModules(RaceConstruction::RaceData& data, CXR_BaseVehicle* human)
{
    if (CXR_GraphicsManager* graphics = RaceGraphicsOf(data)) GraphicModule::BindBenderVolume(*graphics, data.m_pWorld, human);
    // The player's windscreen goes to the race world for the race scene's lens drops, all of
    // them shown and no splash yet.
    RenderLib::CWorldScene* scene = data.m_pWorld ? data.m_pWorld->FindScene(ZUN::CGameWorld::kRaceSceneId) : nullptr;
    auto* cockpit = human ? dynamic_cast<GameCockpitGraphicComponent*>(human->GetCockpitGraphicComponent()) : nullptr;
    // Without a player, a cockpit of this class or a scene with a drop manager, the world's lens
    // drop settings are left untouched.
    if (cockpit && scene && scene->GetDropManager()) {
        data.m_pWorld->SetLensDropCockpit(cockpit->FindWindscreenObject(), nullptr);
        data.m_pWorld->SetLensDropParameters(1.0f, 0.0f);
    }
}

void QelRaceGraphicsSetUp::SetupWaterInteraction(RaceConstruction::RaceData& data)
{
    CXR_GraphicsManager* graphics = RaceGraphicsOf(data);
    if (!graphics) return;
    // The race needs no test of its own, since RaceGraphicsOf returns null without one.
    CXR_BaseVehicleManager* vehicles = data.m_pRace->GetVehicleManager();
    std::vector<CXR_BaseVehicle*> all;
    for (int i = 0; i < vehicles->GetVehicleCount(); ++i)
        if (CXR_BaseVehicle* vehicle = vehicles->GetVehicle(i)) all.push_back(vehicle);
    GraphicModule::BindWaterInteraction(*graphics, data.m_pWorld, all);
}

void QelRaceGraphicsSetUp::SetupLodSelection(RaceConstruction::RaceData& data)
{
    CXR_GraphicsManager* graphics = RaceGraphicsOf(data);
    if (!graphics || !data.m_pRace) return;
    CXR_BaseVehicleManager* vehicles = data.m_pRace->GetVehicleManager();
    std::vector<CXR_BaseVehicle*> all;
    for (int i = 0; i < vehicles->GetVehicleCount(); ++i)
        if (CXR_BaseVehicle* vehicle = vehicles->GetVehicle(i)) all.push_back(vehicle);
    // Empty vehicle slots were left out, so a position in the list need not be the vehicle's
    // index: with slot 1 of three empty, vehicle 2 stands at position 1.
    GraphicModule::BindLodSelection(*graphics, data.m_pWorld, all);
}

void QelRaceGraphicsSetUp::SetupSuperSpecialFade(RaceConstruction::RaceData& data, CXR_BaseVehicle* reference,
                                                 CXR_BaseVehicle* faded)
{
    // Both vehicles are passed on as received, null included.
    if (CXR_GraphicsManager* graphics = RaceGraphicsOf(data)) GraphicModule::BindSuperSpecialFade(*graphics, reference, faded);
}

void QelRaceGraphicsSetUp::SetupPhotoModeLod(RaceConstruction::RaceData& data)
{
    if (CXR_GraphicsManager* graphics = RaceGraphicsOf(data))
        GraphicModule::BindPhotoModeLod(*graphics, data.m_pWorld, data.m_pRace->GetCameraManager());
}

// Rebuilds each car's request to find its component, then walks from its "Vehicle" child component
// to the "Race" child that holds the camera-based behaviour. A car lacking any link of that chain
// is skipped and the loop goes on.
void QelRaceGraphicsSetUp::SetupCameraLod(RaceConstruction::RaceData& data)
{
    if (!data.m_pSettings || !data.m_pRace) return;
    const CAbsRaceSettings& s = *data.m_pSettings;
    CXR_BaseVehicleManager* vehicles = data.m_pRace->GetVehicleManager();
    // Vehicle i belongs to participant i.
    for (int i = 0; i < vehicles->GetVehicleCount() && i < int(s.Partecipant.Count()); ++i) {
        // The loop stops at the shorter of the two lists: with eight vehicles and six
        // participants, only indices 0 to 5 are handled.
        const CVehicleCfg& p = *s.Partecipant[i];
        ResourceParams car;
        if (!BuildRaceCarParams(p.Vehicle, p.Pilot, ZUN::CObjectId(), s.Track, i, p.Customization, car)) continue;
        GCLib::GraphicComponentInterface* component = FindComponent(data, Names::kRaceCar, car);
        GCLib::GraphicComponentInterface* body = component ? component->FindChildComponent(kVehiclePart) : nullptr;
        GCLib::GraphicComponentInterface* race = body ? body->FindChild(kRacePart) : nullptr;
        auto* lod = race ? dynamic_cast<GCLib::CameraBasedLodBehaviour*>(race->FindBehaviour(kCameraBasedLod)) : nullptr;
        if (!lod) continue;
        // Only these two cameras are given a level here; what the behaviour does for other cameras
        // is not touched.
        lod->SetCameraLod(kPhotoModeCamera, kPhotoModeLevel);
        lod->SetCameraLod(kStartLightsCamera, kStartLightsLevel);
    }
}
