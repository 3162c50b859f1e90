// The race graphics: the vehicles' behaviour inputs, the modules, drawables, mirrors, track
// emitters and timed effects.
#include "libs/gamelib/graphics/GraphicsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "libs/iolib/FileLayer.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "libs/cameralib/cameras/InternalCamera.h"
#include "libs/cameralib/cameras/PhysicCockpitCamera.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "game3d/graphic_component/gclib/BehaviourGroup.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game/codriver/CodriverComponent.h"
#include "game/components/ControlZonesSettings.h"
#include "game3d/graphic_component/cockpit/LeverBehaviour.h"
#include "game3d/graphic_component/gclib/OwnedGraphicComponent.h"
#include "game3d/graphic_component/vehicle/AntennaBehaviour.h"
#include "game3d/graphic_component/vehicle/AttachPartBehaviour.h"
#include "game3d/graphic_component/vehicle/AttachablePartLinks.h"
#include "game3d/graphic_component/vehicle/CrewCodriverBehaviour.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/CameraBasedLodBehaviour.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "game3d/graphic_component/vehicle/DamageBehaviour.h"
#include "game3d/graphic_component/vehicle/DeformationBehaviour.h"
#include "game3d/graphic_component/vehicle/DirtBehaviour.h"
#include "game3d/graphic_component/vehicle/BlurWheelBehaviour.h"
#include "game3d/graphic_component/vehicle/BlurWheelBikeBehaviour.h"
#include "game3d/graphic_component/vehicle/DirtWheelBehaviour.h"
#include "game3d/graphic_component/vehicle/WheelBehaviour.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "game3d/graphic_component/vehicle/LightBehaviour.h"
#include "game3d/graphic_component/vehicle/ParticlesBehaviour.h"
#include "game3d/graphic_component/vehicle/SectorBasedBehaviour.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "game3d/graphic_component/gclib/GraphicModuleInterface.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/gamelib/graphics/SyncSkidManager.h"
#include "game/race/animators/ClothManager.h"
#include "game/components/PhysicsSimulation.h"
#include "libs/zunutils/SceneFile.h"
#include "libs/gamelib/graphics/DrawableLine.h"
#include "libs/gamelib/graphics/DrawableSpline.h"
#include "libs/gamelib/graphics/RaceDrawable.h"
#include "platform/render/Camera.h"
#include "platform/render/PointEmitter.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/gamelib/graphics/ExhaustParticleAffector.h"
#include "libs/gamelib/graphics/SparksParticleAffector.h"
#include "libs/gamelib/graphics/WaterParticleAffector.h"
#include "libs/genericlib/FloatCompare.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/renderlib/scene/RenderTargetInterface.h"
#include "libs/renderlib/scene/ThreadReflectionMatrix.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"

using GCLib::BehaviourInputVehicle;
using GCLib::CockpitBehaviourInput;
using GCLib::GraphicComponentInterface;

// The keys under which a vehicle's graphic component and its cockpit component keep their
// children. Child looks them up, and the code that fills the inputs relies on the same keys as the
// code that creates them.
const ZUN::CObjectId CXR_GraphicsManager::kVehicleKey("Vehicle");
const ZUN::CObjectId CXR_GraphicsManager::kDriverKey("Driver");
const ZUN::CObjectId CXR_GraphicsManager::kCodriverKey("Codriver");
const ZUN::CObjectId CXR_GraphicsManager::kCockpitKey("CockpitTag");
const ZUN::CObjectId CXR_GraphicsManager::kHandsKey("HandTag");

namespace {

// A car's view of one terrain or contact set-up: its kind, rate rules, resolved materials
// (a listed collision group stands for every material it holds) and emitters.
EmitterGroupSetup MakeEmitterGroupSetup(const ParticleSystems::ParticleSystemSetup& setup)
{
    EmitterGroupSetup g;
    const ParticleSystems::VehicleParams& v = setup.m_VehicleParams;
    // The slot is the one ApplyParticleCollection stored when it made the system, so this must run
    // after the systems are created. The kind is what links a car's effect to its particle system.
    g.kind = setup.m_iSlot;
    g.persistency = v.Persistency;
    g.minRate = v.MinRate;
    g.maxWaterHeight = setup.MaxWaterHeight;
    g.rateBySpeed = v.m_RateBySpeed.Enabled;
    g.minVehicleSpeed = v.m_RateBySpeed.MinVehicleSpeed;
    g.maxVehicleSpeed = v.m_RateBySpeed.MaxVehicleSpeed;
    g.rateBySlip = v.m_RateBySlip.Enabled;
    g.minSlipThreshold = v.m_RateBySlip.MinSlipThreshold;
    g.maxSlipThreshold = v.m_RateBySlip.MaxSlipThreshold;
    g.slipMaxVehicleSpeed = v.m_RateBySlip.MaxVehicleSpeed;
    g.rateByImpulse = v.m_RateByImpulse.Enabled;
    g.minImpulse = v.m_RateByImpulse.MinImpulse;
    g.maxImpulse = v.m_RateByImpulse.MaxImpulse;
    g.terrains = setup.m_terrains;
    g.collisions = setup.m_materialGroups;
    const CollisionLib::MaterialsCatalog* catalogue = CollisionLib::MaterialsCatalog::GetInstance();
    // The members of the groups are merged with a bitwise or, so a material held by two groups
    // counts once. A group the catalogue does not know adds nothing here, though its id stays in
    // g.collisions.
    for (uint64_t id : g.collisions) {
        if (const CollisionLib::MaterialGroup* group = catalogue->FindGroup(ZUN::CObjectId::FromHash(id)))
            g.collisionMembers |= group->members;
    }
    g.emitters.reserve(v.FromObjects.Count());
    for (const ParticleSystems::ObjEmitter& e : v.FromObjects)
        g.emitters.push_back({e.CollidedBBoxRatio, e.CollidedBBoxRatioEnabled});
    return g;
}


// The damage model part whose level makes the cockpit read-outs flicker.
constexpr uint64_t kShortCircuitPart = ZUN::Hash64("Short circuit");
// A crew member's wheel counts as set above this value.
constexpr float kWheelFlagThreshold = 0.1f;

// The cast rests on an exact class id, so an input of another class, even a derived one with its
// own id, gives null. Callers take null as "nothing to fill", which also covers a missing
// component or input.
template <typename T>
T* InputOf(GraphicComponentInterface* component)
{
    GCLib::BehaviourInput* input = component ? component->GetInput() : nullptr;
    return input && input->GetClassId() == T::kClassId ? static_cast<T*>(input) : nullptr;
}

// Accepts a null parent, so that lookups can be chained for vehicles that have no graphics or no
// cockpit.
GraphicComponentInterface* Child(GraphicComponentInterface* parent, const ZUN::CObjectId& key)
{
    return parent ? parent->FindChildComponent(key) : nullptr;
}

GameCockpitGraphicComponent* CockpitOf(const CXR_BaseVehicle& vehicle)
{
    return dynamic_cast<GameCockpitGraphicComponent*>(vehicle.GetCockpitGraphicComponent());
}

// The shared part of the crew and cockpit fills: the driving values of the physics.
void FillDriving(CockpitBehaviourInput& input, const CXR_GraphicsManager::SVehicleFrame& frame)
{
    input.Speed = frame.m_fSpeed;
    input.SteeringAngle = frame.m_fSteeringAngle;
    input.MaxSteeringAngle = frame.m_fMaxSteeringAngle;
    input.EngineRpm = frame.m_fEngineRpm;
    input.Gear = frame.m_iGear;
    // The analogue value becomes a yes or no here, and a reading that is barely above zero does
    // not count as pulled.
    input.Handbrake = IsClearlyGreater(frame.m_fHandbrake, 0.0f);
    input.Brake = frame.m_fBrake;
    input.Throttle = frame.m_fThrottle;
}

} // namespace

CXR_GraphicsManager::~CXR_GraphicsManager()
{
    // The manager owns what this frees, and the order follows who refers to whom. Cloth groups
    // leave while the world pointer is set, and the particle systems leave the world before the
    // manager's store is cleared. The world itself goes last: SetWorld(nullptr) takes out the
    // remaining synchronisation objects and gives back the reference.
    for (auto& entry : m_drawables) MemDeleteObject(entry.second);
    m_drawables.clear();
    m_modules.DeleteAll();
    DestroyBehaviourInputs();
    m_clothGroups.clear();
    if (m_pWorld)
        for (size_t slot = 0; slot < m_particleManager.GetSystemCount(); ++slot)
            m_pWorld->LeaveParticleSystem(m_particleManager.GetSystem(int(slot)));
    m_particleManager.Clear();
    FreeParticleCollection(0);
    FreeParticleCollection(1);
    SetWorld(nullptr);
}

// --- The race's life

void CXR_GraphicsManager::TakeVehicles(CXR_BaseVehicle* const* vehicles, size_t count)
{
    // A null array counts as an empty list whatever count says. Everything below drops records
    // whose vehicle is not in the new list, since they are keyed by the vehicle's address and
    // would otherwise outlive it.
    m_vehicles.assign(vehicles, vehicles + (vehicles ? count : 0));
    if (std::find(m_vehicles.begin(), m_vehicles.end(), m_pCameraTarget) == m_vehicles.end())
        m_pCameraTarget = nullptr;
    // A vehicle that went takes its mirrors with it.
    std::erase_if(m_mirrors, [this](const SMirror& mirror) {
        return std::find(m_vehicles.begin(), m_vehicles.end(), mirror.m_pVehicle) == m_vehicles.end();
    });
    std::erase_if(m_skids, [this](const SVehicleSkids& skids) {
        return std::find(m_vehicles.begin(), m_vehicles.end(), skids.m_pVehicle) == m_vehicles.end();
    });
    std::erase_if(m_reflectionSyncs, [this](const auto& entry) {
        // The predicate also takes the synchronisation object out of the world before its entry is
        // erased, because the entry is the only place here that remembers it.
        if (std::find(m_vehicles.begin(), m_vehicles.end(), entry.first) != m_vehicles.end()) return false;
        if (m_pWorld) m_pWorld->RemoveThreadSync(entry.second);
        return true;
    });
}

ZUN::CGameWorld* CXR_GraphicsManager::SetWorld(ZUN::Object* object)
{
    // An object of another class is treated like null, so passing one lets go of the current
    // world.
    auto* world = object && object->GetClassId() == ZUN::CGameWorld::kClassId ? static_cast<ZUN::CGameWorld*>(object)
                                                                             : nullptr;
    // Setting the same world again must change nothing: going on would throw away the cloth
    // groups, skid trails and reflection objects built in it.
    if (world == m_pWorld) return m_pWorld;
    // The hand-overs belong to the world they were added to, which stays while they do.
    RemoveReflectionSyncs();
    RemoveSkidManager();
    m_clothGroups.clear();
    // The new world's reference is taken before the old one is given back, and m_pWorld changes
    // only after the removals above, which still need the old world.
    if (world) ZUN::ObjectRef::AddRef(world);
    if (m_pWorld) ZUN::ObjectRef::Release(m_pWorld);
    m_pWorld = world;
    return m_pWorld;
}

void CXR_GraphicsManager::SetUp()
{
    // The world may have been set after the view was last switched, and FollowCockpitView tells it
    // only about changes, so the present state is passed on once here.
    if (m_pWorld) m_pWorld->SetCockpitView(m_bCockpitView);
    for (CXR_BaseVehicle* vehicle : m_vehicles)
        if (vehicle) CreateBehaviourInputs(*vehicle);
    for (auto& [flags, drawable] : m_drawables)
        if (flags & kReshowAtSetUp) drawable->SetVisible(drawable->IsVisible());
    CreateReflectionSyncs();
}

// Takes the inputs away from the direct children of the three graphic components without deleting
// them. The objects stay in m_inputs, which still owns them until DestroyBehaviourInputs or a
// replacement through Give.
void CXR_GraphicsManager::ReleaseInputs()
{
    for (CXR_BaseVehicle* vehicle : m_vehicles) {
        if (!vehicle) continue;
        for (int slot : {CXR_BaseVehicle::kSlotGraphic, CXR_BaseVehicle::kSlotCockpitGraphic,
                         CXR_BaseVehicle::kSlotExtraGraphic}) {
            auto* component = static_cast<GraphicComponentInterface*>(vehicle->GetComponent(slot));
            if (!component) continue;
            for (size_t i = 0; i < component->GetChildCount(); ++i)
                if (GraphicComponentInterface* child = component->GetChildAt(i)) child->SetInput(nullptr);
        }
    }
}

// The behaviour classes whose Reset is wanted between races. ResetBehaviours leaves the others as
// they are, so a new behaviour that gathers state during a race has to be listed here to start the
// next one fresh.
bool CXR_GraphicsManager::KeepsRaceState(uint32_t behaviourClassId)
{
    switch (behaviourClassId) {
    case GCLib::DeformationBehaviour::kClassId:
    case GCLib::DamageBehaviour::kClassId:
    case GCLib::LightBehaviour::kClassId:
    case GCLib::AttachPartBehaviour::kClassId:
    case GCLib::CameraBasedLodBehaviour::kClassId:
    case GCLib::DirtBehaviour::kClassId:
    case GCLib::ParticlesBehaviour::kClassId:
    case GCLib::DirtWheelBehaviour::kClassId:
        return true;
    default:
        return false;
    }
}

// Walks the component and its children, resetting the listed behaviours of the "Race" group at
// each level. A component without that group still has its children visited and its input taken
// away.
void CXR_GraphicsManager::ResetBehaviours(GraphicComponentInterface* component)
{
    if (!component) return;
    static constexpr uint64_t kRaceGroup = ZUN::Hash64("Race");
    if (GCLib::BehaviourGroup* group = component->FindGroup(kRaceGroup)) {
        for (size_t i = 0; i < group->GetEntryCount(); ++i) {
            GCLib::GraphicBehaviourInterface* behaviour = group->GetEntryBehaviour(i);
            if (behaviour && KeepsRaceState(behaviour->GetClassId())) behaviour->Reset();
        }
    }
    for (size_t i = 0; i < component->GetChildCount(); ++i) ResetBehaviours(component->GetChildAt(i));
    // After the behaviours have been reset and the children visited, so their Reset calls run
    // while this component still holds its input.
    component->SetInput(nullptr);
}

void CXR_GraphicsManager::Reset()
{
    // The effect slots are reset before the particle store they sit in. The drawables get their
    // own Reset before they are deleted, while the objects they may refer to are still there.
    m_particleManager.GetEffectSlots().ResetAll();
    m_particleManager.ResetAll();
    ReleaseComponents();
    for (auto& entry : m_drawables) {
        entry.second->Reset();
        MemDeleteObject(entry.second);
    }
    m_drawables.clear();
    // Both point at drawables just deleted. Left as they were, the next CreateDrawLine or
    // CreateDrivePath would build on a freed object instead of making a new one.
    m_pFinishLines = nullptr;
    m_pDrivePath = nullptr;
    m_mirrors.clear();
    RemoveReflectionSyncs();
    m_raceComponents.clear();
    m_pRace = nullptr;
}

// --- Scene components

void CXR_GraphicsManager::AddComponentEntry(GraphicComponentInterface* component, uint32_t flags)
{
    // Enabled entries fill the front of m_components and m_enabledEntries counts them. The new
    // entry is put at the end and swapped with the first disabled one: with A and B enabled and C
    // disabled, adding D gives A, B, D, C and a count of 3. The order of the entries therefore
    // means nothing.
    if (!component) return;
    m_components.emplace_back(flags, component);
    std::swap(m_components.back(), m_components[m_enabledEntries]);
    ++m_enabledEntries;
}

void CXR_GraphicsManager::DisableComponentEntry(GraphicComponentInterface* component)
{
    // Swaps the entry with the last enabled one and shortens the enabled part: from A, B, D
    // enabled, disabling A leaves D, B enabled and A behind them. The entry stays in the list, and
    // a component that is not enabled is ignored.
    for (size_t i = 0; i < m_enabledEntries; ++i) {
        if (m_components[i].second != component) continue;
        std::swap(m_components[i], m_components[m_enabledEntries - 1]);
        --m_enabledEntries;
        return;
    }
}

void CXR_GraphicsManager::ReleaseComponents()
{
    for (auto& entry : m_components) entry.second->Release();
}

void CXR_GraphicsManager::AddDrawable(RaceDrawable* drawable, uint32_t flags)
{
    // The list takes ownership and frees its entries with MemDeleteObject, so the drawable must
    // come from the engine allocator, as the two creators below do.
    if (drawable) m_drawables.emplace_back(flags, drawable);
}

CXR_DrawableLine* CXR_GraphicsManager::CreateDrawLine(float width, float height, const float* distances,
                                                     size_t count, uint32_t colour, CollisionLib::Terrain* terrain,
                                                     const CXR_SampledSpline& spline)
{
    // One drawable serves the lines of the race. A later call hands its values to the same object,
    // which is already in the list and must not be added a second time or it would be deleted
    // twice.
    if (!m_pFinishLines) {
        m_pFinishLines = MemNew<CXR_DrawableLine>();
        if (!m_pFinishLines) return nullptr;
        AddDrawable(m_pFinishLines, 0);
    }
    m_pFinishLines->Create(width, height, distances, count, colour, terrain, spline);
    return m_pFinishLines;
}

CXR_DrawableSpline* CXR_GraphicsManager::CreateDrivePath(const CXR_SampledSpline& spline, float width, float height)
{
    // Made on first use and then rebuilt in place, so the pointer returned stays the same until
    // Reset deletes the drawables.
    if (!m_pDrivePath) {
        m_pDrivePath = MemNew<CXR_DrawableSpline>();
        if (!m_pDrivePath) return nullptr;
        AddDrawable(m_pDrivePath, 0);
    }
    m_pDrivePath->MakeSpline(spline, kDrivePathColour, width, height);
    return m_pDrivePath;
}

// --- Mirrors

void CXR_GraphicsManager::CreateRaceDrivePath(const CXR_SampledSpline& spline)
{
    const CXR_GameConfig defaults;
    // Without the file manager the configuration's default values are used. The local object lives
    // as long as the call, which is as long as the pointer is needed.
    const CXR_GameConfig* config =
        CXR_GameFileMng::HasInstance() ? CXR_GameFileMng::GetInstance()->GetGameConfig() : &defaults;
    CreateDrivePath(spline, config->m_fSplineWidth, config->m_fSplineTrackOffset);
}

// Builds the matrix that mirrors a point in the plane, for row vectors with the translation in row
// 3. For the plane y = 2, given as (0, 1, 0, -2), m[1][1] becomes -1 and m[3][1] becomes 4, so a
// point at height 5 goes to -5 + 4 = -1.
ZUN::GMatrix CXR_GraphicsManager::ReflectionMatrix(const ZUN::GPlane& plane)
{
    const float length = std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
    // Written as a negated comparison so that a length that is not a number is caught too. A plane
    // without a direction gives the identity, which mirrors nothing.
    if (!(length > 0.0f)) return ZUN::GMatrix::IDENTITY;
    // The plane's four values are scaled together, as the formula below holds only for a normal of
    // length one. (0, 2, 0, -4) is the same plane as (0, 1, 0, -2).
    const float n[3] = {plane.a / length, plane.b / length, plane.c / length};
    const float d = plane.d / length;
    ZUN::GMatrix m;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m.m[r][c] = (r == c ? 1.0f : 0.0f) - 2.0f * n[r] * n[c];
        m.m[3][r] = -2.0f * d * n[r];
    }
    m.m[3][3] = 1.0f;
    return m;
}

// The mirror's point and normal are kept in the car's frame and carried into the world with this
// frame's body matrix. Update calls it after the inputs are filled, so the hidden flag read here
// belongs to the same frame.
void CXR_GraphicsManager::UpdateMirrors()
{
    for (SMirror& mirror : m_mirrors) {
        SVehicleFrame frame;
        m_reader(*mirror.m_pVehicle, &frame);
        const ZUN::GMatrix& body = frame.m_mBody;
        ZUN::GVector3 point, normal;
        mirror.m_vLocalPoint.TransformCoord(point, body);
        mirror.m_vLocalNormal.TransformNormal(normal, body);
        // The last value places the plane through the point: a normal of (0, 1, 0) and a point at
        // height 2 give -2, and the point then satisfies the plane's equation.
        const ZUN::GPlane plane{normal.x, normal.y, normal.z, -normal.Dot(point)};
        mirror.m_mReflection = ReflectionMatrix(plane);
        const BehaviourInputVehicle* input =
            InputOf<BehaviourInputVehicle>(Child(mirror.m_pVehicle->GetGraphicComponent(), kVehicleKey));
        mirror.m_bActive = input && !input->m_bHidden;
    }
    for (auto& [vehicle, sync] : m_reflectionSyncs)
        for (const SMirror& mirror : m_mirrors)
            if (mirror.m_pVehicle == vehicle) {
                // A vehicle has one reflection object, so its first mirror in the list supplies
                // the matrix and further ones are passed over.
                sync->SetMatrix(mirror.m_mReflection);
                break;
            }
}

void CXR_GraphicsManager::CreateReflectionSyncs()
{
    if (!m_pWorld) return;
    for (const SMirror& mirror : m_mirrors) {
        // Several mirrors of one car share an object, and a repeated SetUp makes no second one.
        if (!mirror.m_pVehicle || FindReflectionSync(mirror.m_pVehicle)) continue;
        auto* sync = MemNew<RenderLib::CThreadReflectionMatrix>();
        if (!sync) continue;
        // The identity is copied before the object joins the world, as the synchronisation may
        // start using it from then on.
        if (ZUN::CThreadManager* threads = m_pWorld->GetThreadManager()) sync->CopyIdentityFrom(*threads);
        m_reflectionSyncs.emplace_back(mirror.m_pVehicle, sync);
        m_pWorld->AddThreadSync(sync);
    }
}

void CXR_GraphicsManager::InstallSkidManager()
{
    if (!m_pWorld) return;
    // A manager already in the world is emptied and kept. Adding another would leave two objects
    // working on the marks.
    if (m_pSkidManager) {
        m_pSkidManager->ClearEntries();
        return;
    }
    m_pSkidManager = ZUN::ZUN_SyncSkidManager::Create(m_pWorld->GetThreadManager());
    if (m_pSkidManager) m_pWorld->AddThreadSync(m_pSkidManager);
}

void CXR_GraphicsManager::BuildClothGroups(PhysicsSimulation* physics)
{
    // The old groups go first, each taking its object out of the world in its destructor, so a
    // call without cloth leaves none behind.
    m_clothGroups.clear();
    auto* cloth = physics ? dynamic_cast<PhysicsAnimators::ClothManager*>(physics->GetClothAnimator()) : nullptr;
    if (!cloth || !m_pWorld) return;
    for (size_t kind = 0; kind < cloth->GetKindCount(); ++kind) {
        const PhysicsAnimators::ClothProperties* properties = cloth->GetKind(int32_t(kind));
        if (!properties) continue;
        GfxClothGroup::Params params;
        // The kind's index becomes ClothType, the value a group compares with each instance's
        // kind, so it must be the index in the manager and not the place in m_clothGroups. The two
        // differ once a kind is skipped.
        params.name = properties->Flag;
        params.ReferenceObject = properties->Object3dName;
        params.UVOffset = properties->UvStart;
        params.GfxSize = properties->GfxSize;
        params.ClothType = int32_t(kind);
        auto group = std::make_unique<GfxClothGroup>();
        // Steps are the gaps between grid points: 8 steps need 9 points. A kind the group cannot
        // build for is left out, and the others are still drawn.
        if (!group->Build(m_pWorld, properties->HorizontalSteps + 1, properties->VerticalSteps + 1,
                          properties->MaxStrips, cloth, params))
            continue;
        m_clothGroups.push_back(std::move(group));
    }
    for (auto& group : m_clothGroups) group->Reset(m_pWorld);
}

void CXR_GraphicsManager::RemoveSkidManager()
{
    // The trails' entries leave it first; the trails belong to the world that goes with it.
    m_skids.clear();
    // Its entries are the vehicles' trails: it must not run after they go.
    if (m_pSkidManager && m_pWorld) m_pWorld->RemoveThreadSync(m_pSkidManager);
    m_pSkidManager = nullptr;
}

bool CXR_GraphicsManager::LoadFurrows(const char* path, const std::vector<uint64_t>& materials, std::string* reason)
{
    return LoadFurrowEntries(path ? path : "", materials, &m_furrows, reason);
}

void CXR_GraphicsManager::CreateSkidTrails(const CXR_BaseVehicle& vehicle, GCLib::ParticlesBehaviour& behaviour)
{
    // Binding a vehicle again replaces its trails. They are dropped before the tests below, so a
    // car that no longer qualifies ends up with none.
    std::erase_if(m_skids, [&](const SVehicleSkids& skids) { return skids.m_pVehicle == &vehicle; });
    VehicleParticleSet* set = behaviour.GetParticleSet();
    // Only the local player's car lays marks (the set keeps the entries for it alone).
    if (!set || set->GetFurrowEntries().empty() || !m_pWorld) return;
    auto trails = std::make_unique<VehicleSkidTrails>();
    // With no trail made there is nothing to feed, and the unique pointer frees the unused object
    // on return.
    if (trails->Create(m_pWorld, m_pSkidManager, set->GetFurrowEntries(), set->GetWheelCount()) == 0) return;
    m_skids.push_back({&vehicle, &behaviour, std::move(trails)});
}

void CXR_GraphicsManager::FeedSkidTrails()
{
    // The set is asked for each frame because DestroyParticleSet can take it from the behaviour.
    // The trails stay but get nothing until there is a set again.
    for (SVehicleSkids& skids : m_skids)
        if (VehicleParticleSet* set = skids.m_pBehaviour->GetParticleSet()) skids.m_pTrails->Feed(set->GetFurrowEntries());
}

const VehicleSkidTrails* CXR_GraphicsManager::FindSkidTrails(const CXR_BaseVehicle* vehicle) const
{
    for (const SVehicleSkids& skids : m_skids)
        if (skids.m_pVehicle == vehicle) return skids.m_pTrails.get();
    return nullptr;
}

void CXR_GraphicsManager::RemoveReflectionSyncs()
{
    // The world is told before the list is cleared. SetWorld calls this while m_pWorld is still
    // the world the objects were added to.
    for (auto& entry : m_reflectionSyncs)
        if (m_pWorld) m_pWorld->RemoveThreadSync(entry.second);
    m_reflectionSyncs.clear();
}

RenderLib::CThreadReflectionMatrix* CXR_GraphicsManager::FindReflectionSync(const CXR_BaseVehicle* vehicle) const
{
    for (const auto& entry : m_reflectionSyncs)
        if (entry.first == vehicle) return entry.second;
    return nullptr;
}

// --- Track emitters and timed effects

void CXR_GraphicsManager::AddEmitterEntry(ZUN::CPointEmitter* emitter, const ZUN::GVector3& position,
                                          const float* range)
{
    // The range is kept as a pointer, not a value, so it must stay valid as long as the entry. A
    // null range means the emitter is not limited by distance.
    if (emitter) m_emitters.push_back({emitter, position, range});
}

void CXR_GraphicsManager::UpdateEmitters()
{
    // The eye is the camera matrix's translation. m_mCamera keeps the last camera seen, so a frame
    // without one still measures from the earlier place.
    const ZUN::GVector3 eye{m_mCamera.m[3][0], m_mCamera.m[3][1], m_mCamera.m[3][2]};
    for (const SEmitterEntry& entry : m_emitters) {
        const float dx = entry.m_vPosition.x - eye.x, dy = entry.m_vPosition.y - eye.y,
                    dz = entry.m_vPosition.z - eye.z;
        // Squares are compared, which avoids a root: at an offset of (30, 40, 0) and a range of
        // 50, 2500 <= 2500 keeps the emitter on, so the edge belongs to the range.
        const bool near = !entry.m_pRange || dx * dx + dy * dy + dz * dz <= *entry.m_pRange * *entry.m_pRange;
        const ZUN::CCamera* camera = FrameCamera();
        // Without a camera there is no frustum to test, and the distance alone decides. Otherwise
        // the emitter's own point must be in view.
        const bool seen = !camera || camera->GetFrustum().ContainsPoint(entry.m_vPosition);
        if (near && seen)
            entry.m_pEmitter->SwitchOn();
        else
            entry.m_pEmitter->SwitchOff();
    }
}

void CXR_GraphicsManager::ConfigureTimedEffects(size_t entryCount, size_t vehicleCount, bool online)
{
    // The caller passes the cars as the first count and the cars plus ghosts as the second, so
    // equal counts mean a race without ghosts. Three cars alone get the field's numbers; three
    // cars with one ghost, or two cars alone, get the small set.
    if (entryCount > 2 && entryCount == vehicleCount)
        m_particleManager.SetEffectSlotCount(online ? kOnlineFieldEffects : kFieldEffects,
                                       online ? kOnlineFieldEffectLife : kFieldEffectLife);
    else
        m_particleManager.SetEffectSlotCount(kFewEffects, kFewEffectLife);
}

// Reduces a body's rotation to a turn about the vertical axis, so that what follows the car does
// not pitch or roll with it.
ZUN::GMatrix CXR_GraphicsManager::UprightHeading(const ZUN::GMatrix& body)
{
    float a = body.m[2][2], b = body.m[2][0];
    // Row 2 is the forward direction and row 0 the side. When forward is the steeper of the two,
    // little of it is left in the ground plane and the side row gives a steadier heading. For a
    // car standing on its tail, forward (0, 1, 0) and side (1, 0, 0) give a = 1 and b = 0, no
    // turn.
    if (std::fabs(body.m[2][1]) > std::fabs(body.m[0][1])) {
        a = body.m[0][0];
        b = -body.m[0][2];
    }
    // A tilted row is shorter when seen from above, so the pair is brought back to length one to
    // serve as cosine and sine. A length of zero falls back to no turn.
    const float length = std::sqrt(a * a + b * b);
    const float c = length > 0.0f ? a / length : 1.0f;
    const float s = length > 0.0f ? b / length : 0.0f;
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.m[0][0] = c;
    m.m[0][2] = -s;
    m.m[2][0] = s;
    m.m[2][2] = c;
    return m;
}

void CXR_GraphicsManager::UpdateTargetRecord()
{
    if (!m_pWorld) return;
    ZUN::CGameWorld::STargetSlot& slot = m_pWorld->GetTargetRecord()->Current();
    // Zero marks the slot as holding nothing, and it is set before the tests so that an early
    // return leaves no old target. A slot filled to the end has the counter at 1.
    slot.m_uiCounter = 0;
    if (!m_pCameraTarget) return;
    GraphicComponentInterface* body = Child(m_pCameraTarget->GetGraphicComponent(), kVehicleKey);
    const GCLib::BehaviourInput* input = body ? body->GetInput() : nullptr;
    if (!input) return;
    m_scratchRoots.clear();
    body->CollectRootObjects(&m_scratchRoots);
    ZUN::GBox box{};
    ZUN::GVector3 centre{0.0f, 0.0f, 0.0f};
    // The record aims at the middle of the body's box. Without a root object or a box the centre
    // stays at the car's own origin.
    if (!m_scratchRoots.empty() && m_scratchRoots.front()->GetLocalBoundingBox(&box))
        centre = (box.min + box.max) * 0.5f;
    centre.TransformCoord(slot.m_vPosition, input->m_mWorld);
    slot.m_mOrientation = UprightHeading(input->m_mWorld);
    // The world's total time, so that a reader can tell how far apart two records are.
    slot.m_fStamp = m_pWorld->GetUpdateTime().totalTime;
    ++slot.m_uiCounter;
}

// The first root object of the followed car's body, or null when there is no such car, body or
// object. The result is a borrowed pointer; m_scratchRoots is shared by several methods and is
// overwritten by the next one.
ZUN::CObject3d* CXR_GraphicsManager::FollowedBodyTop()
{
    GraphicComponentInterface* body = m_pCameraTarget ? Child(m_pCameraTarget->GetGraphicComponent(), kVehicleKey) : nullptr;
    if (!body) return nullptr;
    m_scratchRoots.clear();
    body->CollectRootObjects(&m_scratchRoots);
    return m_scratchRoots.empty() ? nullptr : m_scratchRoots.front();
}

void CXR_GraphicsManager::FocusWorld()
{
    // Update calls this before the inputs are filled, so the matrix handed over is the one the
    // input held already. A car whose body has no input leaves the world's near and focus objects
    // as they were.
    if (!m_pWorld || !m_pCameraTarget) return;
    GraphicComponentInterface* body = Child(m_pCameraTarget->GetGraphicComponent(), kVehicleKey);
    const GCLib::BehaviourInput* input = body ? body->GetInput() : nullptr;
    if (!input) return;
    m_scratchRoots.clear();
    body->CollectRootObjects(&m_scratchRoots);
    if (m_scratchRoots.empty()) return;
    m_pWorld->SetNearObject(m_scratchRoots.front(), input->m_mWorld);
    // The world's focus volume follows the followed car's body.
    m_pWorld->SetFocusObject(m_scratchRoots.front());
}

void CXR_GraphicsManager::FollowCockpitView()
{
    // The world is told only when the followed car's view differs from the last one known, be it
    // by a key press or because the cameras moved to another car.
    if (!m_pCameraTarget || m_pCameraTarget->CockpitView == m_bCockpitView) return;
    m_bCockpitView = m_pCameraTarget->CockpitView;
    if (m_pWorld) m_pWorld->SetCockpitView(m_bCockpitView);
}

// --- Graphic modules

bool CXR_GraphicsManager::DeleteModule(uint64_t classId)
{
    GraphicModule::IGraphicModule* module = m_modules.Find(classId);
    // The module leaves the list before it is deleted, so that the list does not hold a freed
    // pointer. If the removal fails the module is kept.
    if (!module || !m_modules.Remove(classId)) return false;
    // Creators make modules through the engine allocator.
    MemDeleteObject(module);
    return true;
}

GraphicModule::IGraphicModule* CXR_GraphicsManager::CreateModule(uint64_t id)
{
    // One module for each id: a second request returns null and does not hand out the existing
    // one. Callers that want that one look it up first, as LoadModules does.
    if (m_modules.Find(id)) return nullptr;
    GraphicModule::ModuleRegistry* registry = GraphicModule::ModuleRegistry::GetInstance();
    GraphicModule::IGraphicModule* module = registry ? registry->Create(id) : nullptr;
    if (module) m_modules.Append(module);
    return module;
}

void CXR_GraphicsManager::LoadModules(const CXR_XmlElement* root)
{
    if (!root) return;
    for (const CXR_XmlElement* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetNameView() != u"Module") continue;
        const ZUN::TString name = ZUN::ConstructNarrowFromWide(child->FindAttribute("ClassId"));
        // Modules are registered under the hash of their class name, so the text in the file must
        // match the registered name.
        const uint64_t id = ZUN::CObjectId::HashOf(std::string_view(name));
        GraphicModule::IGraphicModule* module = m_modules.Find(id);
        // A module that is already there is configured again in place, which lets a second file
        // adjust it. An id the registry cannot create is passed over without an error.
        if (!module) module = CreateModule(id);
        if (module) module->Configure(child);
    }
}

bool CXR_GraphicsManager::LoadModules(const char* path, std::string* reason)
{
    ScopedXmlDocument doc(path);
    // A document without a root counts as unreadable. The parser's own message, when there is one,
    // is put in brackets behind the path and the general text.
    if (!doc.GetRoot()) {
        if (reason) {
            *reason = std::string(path ? path : "") + ": the graphic module file cannot be read";
            if (doc.GetDocument() && !doc.GetDocument()->GetLastError().empty())
                *reason += " (" + doc.GetDocument()->GetLastError() + ")";
        }
        return false;
    }
    LoadModules(doc.GetRoot());
    return true;
}

void CXR_GraphicsManager::Update(float frameTime, float steppedTime)
{
    // The followed car is settled first, as the cockpit view, the focus, the target record and the
    // drive path below read it. The inputs are then filled, the components run on them, and only
    // after that come the records and mirrors that need the new placement. The world gets the
    // finished frame last.
    FollowCameraTarget();
    FollowCockpitView();
    FocusWorld();
    for (size_t i = 0; i < m_modules.Count(); ++i) m_modules.At(i)->Update(frameTime, steppedTime);
    // After the modules (a splash's wipers stop when it is over) and before the cockpits turn them.
    RunWipersUnderRain();
    for (CXR_BaseVehicle* vehicle : m_vehicles) {
        if (!vehicle) continue;
        SVehicleFrame frame;
        // The physics is read through m_reader into a plain record, and the filling works from
        // that record alone for the car's motion. The record is new for each car, so nothing
        // carries over from the one before.
        m_reader(*vehicle, &frame);
        FillBehaviourInputs(*vehicle, frame);
    }
    // The cars' behaviours take the inputs just filled: their objects' matrices reach the
    // world at its next synchronisation.
    const ZUN::CCamera* view = FrameCamera();
    for (GraphicComponentInterface* component : m_raceComponents) {
        component->Update(frameTime, steppedTime, const_cast<ZUN::CCamera*>(view));
        component->PostUpdate(frameTime, steppedTime, const_cast<ZUN::CCamera*>(view));
    }
    UpdateTargetRecord();
    UpdateMirrors();
    for (auto& parts : m_attachableParts)
        if (const CXR_PhysicsComponent* physics = parts.second->GetPhysicsComponent())
            parts.first->UpdateFromVehicle(physics);
    // The drive path learns its sample before the drawables run, since its Update works out the
    // strips from it. The other way round the ribbon would trail one frame behind.
    FollowDrivePath();
    const ZUN::CCamera* camera = FrameCamera();
    for (auto& entry : m_drawables) entry.second->Update(frameTime, steppedTime, camera);
    // Both run on the stepped time, not the frame time, so the effects keep pace with the
    // simulation.
    m_particleManager.GetEffectSlots().Age(steppedTime);
    m_particleManager.UpdateAll(steppedTime);
    // Moved, the particles are ordered far to near for this frame's camera.
    if (m_pWorld) m_pWorld->ScheduleParticleSorting(frameTime, steppedTime);
    FeedSkidTrails();
    for (auto& group : m_clothGroups) group->Update();
    // Stored just before the emitters are tested, so that their distances use this frame's eye.
    if (camera) m_mCamera = camera->GetWorldMatrix();
    UpdateEmitters();
    PassFrameToWorld(frameTime, steppedTime);
}

// Compares the class id of the camera's settings, not of the camera. A camera without settings
// counts as not internal.
bool CXR_GraphicsManager::IsInternalCamera(const cameralib::CXR_Camera* camera)
{
    const auto* params = camera ? camera->GetParams() : nullptr;
    return params && *params->GetClassId() == cameralib::InternalCameraClassId();
}

bool CXR_GraphicsManager::IsPhysicCockpitCamera(const cameralib::CXR_Camera* camera)
{
    const auto* params = camera ? camera->GetParams() : nullptr;
    return params && *params->GetClassId() == cameralib::PhysicCockpitCameraClassId();
}

bool CXR_GraphicsManager::WantsPlanarEnvironment() const
{
    const cameralib::CXR_Camera* camera = m_pCameras ? m_pCameras->GetActiveLeafCamera() : nullptr;
    // The camera's own settings, never those of a car model.
    if (IsInternalCamera(camera))
        return static_cast<const cameralib::CXR_InternalCamera::SXR_Params*>(camera->GetParams())->m_bEnvPlanarEnable;
    if (IsPhysicCockpitCamera(camera))
        return static_cast<const cameralib::CXR_PhysicCockpitCamera::SXR_Params*>(camera->GetParams())
            ->m_bEnvPlanarEnable;
    return false;
}

float CXR_GraphicsManager::SimulationTime(float steppedTime) const
{
    const CXR_BaseVehicleManager* vehicles = m_pRace ? m_pRace->GetVehicleManager() : nullptr;
    const PhysicsSimulation* physics = vehicles ? vehicles->GetPhysicsSimulation() : nullptr;
    const float subStep = GetPhysicsSubStep();
    // Without a physics simulation or a positive sub-step the ratio is 1, which passes the time
    // through and avoids a division by zero.
    const float ratio = physics && subStep > 0.0f ? physics->GetTimeStep() / subStep : 1.0f;
    const float time = ratio * steppedTime;
    return m_pRace && m_pRace->IsBackwardPlayback() ? -time : time;
}

void CXR_GraphicsManager::PassFrameToWorld(float frameTime, float steppedTime)
{
    if (!m_pWorld) return;
    // The world's special section works on the car the cameras follow (the race world's water
    // takes its wheels).
    if (m_pRace) {
        // FollowedBodyTop may return null, which is passed on. The other cars are handed over
        // separately, and the followed one is left out there.
        m_pWorld->PlaceInSpecialRenderSection(FollowedBodyTop());
        HandWaterTheOtherCars();
    }
    m_pWorld->SetPlanarEnvMap(WantsPlanarEnvironment());
    m_pWorld->AnimateObjects(frameTime, SimulationTime(steppedTime));
    HandLensWipersToWorld();
    // A car off every line tells nothing: the world keeps the last progress.
    const CXR_PlayComponent* play = m_pCameraTarget ? m_pCameraTarget->GetPlayComponent() : nullptr;
    if (!play || !play->GetSpline()) return;
    ZUN::CGameWorld::SStageProgress progress;
    progress.m_fLength = play->GetLapLength();
    // After 1200 of a 5000 long lap, 3800 remain. The length comes from the same component as the
    // distance, so the two fit together.
    progress.m_fRemaining = progress.m_fLength - play->GetStageDistance();
    progress.m_bClosed = play->GetSpline()->IsClosed();
    m_pWorld->SetStageProgress(progress);
}

void CXR_GraphicsManager::RunWipersUnderRain()
{
    // Called each frame while the climate is rainy, so wipers that something else has stopped are
    // started again. Wipers already running are left alone, which keeps their sweep from starting
    // over.
    if (!m_pWorld || !m_pWorld->HasRainyClimate()) return;
    for (CXR_BaseVehicle* vehicle : m_vehicles)
        if (GameCockpitGraphicComponent* cockpit = vehicle ? CockpitOf(*vehicle) : nullptr)
            if (!cockpit->AreWipersRunning()) cockpit->StartWipers();
}

void CXR_GraphicsManager::HandWaterTheOtherCars()
{
    // A stage without water has nothing for the cars' wheels to press.
    if (!m_pWorld->FindRenderSection(ZUN::CGameWorld::kInteractiveWaterSectionId)) {
        // The world may still hold cars from before; they are cleared once, and the count test
        // skips the call after that.
        if (m_pWorld->GetWaterCarCount()) m_pWorld->SetWaterCars(nullptr, 0);
        return;
    }
    std::vector<ZUN::CGameWorld::SWaterCar> cars;
    for (CXR_BaseVehicle* vehicle : m_vehicles) {
        // The followed car is left out because PassFrameToWorld has already placed it through the
        // world's special section.
        if (!vehicle || vehicle == m_pCameraTarget) continue;
        GraphicComponentInterface* body = Child(vehicle->GetGraphicComponent(), kVehicleKey);
        const GCLib::BehaviourInput* input = body ? body->GetInput() : nullptr;
        if (!input) continue;
        m_scratchRoots.clear();
        body->CollectRootObjects(&m_scratchRoots);
        ZUN::CGameWorld::SWaterCar car;
        // The box is in the root object's own frame and car.place carries it into the world, so a
        // car without a box cannot be described and is skipped.
        if (m_scratchRoots.empty() || !m_scratchRoots.front() || !m_scratchRoots.front()->GetLocalBoundingBox(&car.box))
            continue;
        car.place = input->m_mWorld;
        cars.push_back(car);
    }
    m_pWorld->SetWaterCars(cars.data(), cars.size());
}

void CXR_GraphicsManager::HandLensWipersToWorld()
{
    if (!m_pWorld) return;
    // Outside the cockpit view, or without a followed car, two null wipers are handed over so that
    // the world does not go on using the last ones. Wiper 1 goes first and wiper 0 second.
    const GameCockpitGraphicComponent* cockpit = m_pCameraTarget && m_bCockpitView ? CockpitOf(*m_pCameraTarget) : nullptr;
    m_pWorld->SetLensDropWipers(cockpit ? cockpit->GetLensWiper(1) : nullptr, cockpit ? cockpit->GetLensWiper(0) : nullptr);
}

bool CXR_GraphicsManager::StoreVehicleMatrix(CXR_BaseVehicle& vehicle, const ZUN::GMatrix& matrix)
{
    // The matrix takes effect in FillVehicleInput, and only for a vehicle with a fixed placement
    // or a remote one; others are placed by their physics. False means that the body has no
    // vehicle input yet, so CreateBehaviourInputs must have run before.
    BehaviourInputVehicle* body = InputOf<BehaviourInputVehicle>(Child(vehicle.GetGraphicComponent(), kVehicleKey));
    if (!body) return false;
    body->StoredMatrix = matrix;
    return true;
}

void CXR_GraphicsManager::SetGraphicsMode(int32_t raceMode, int32_t pauseMode)
{
    static constexpr uint64_t kRaceGroup = ZUN::Hash64("Race");
    static constexpr uint64_t kPauseGroup = ZUN::Hash64("Pause");
    // The groups are switched on the enabled scene components and on the race's own, which are
    // kept in separate lists. Disabled entries lie behind m_enabledEntries and keep their last
    // mode.
    for (size_t i = 0; i < m_enabledEntries; ++i) {
        GraphicComponentInterface* component = m_components[i].second;
        component->SetGroupActivation(kRaceGroup, raceMode);
        component->SetGroupActivation(kPauseGroup, pauseMode);
    }
    for (GraphicComponentInterface* component : m_raceComponents) {
        component->SetGroupActivation(kRaceGroup, raceMode);
        component->SetGroupActivation(kPauseGroup, pauseMode);
    }
}

void CXR_GraphicsManager::BindVehicleItems(GraphicComponentInterface* component, CXR_BaseVehicle* vehicle,
                                           const SVehicleBinding& binding)
{
    if (!component || !vehicle) return;
    // One parts list serves the whole component tree, so that the behaviours in its children react
    // to the same parts. The heap object does not move when the unique pointer does, so the
    // observers' list keeps its address.
    auto parts = std::make_unique<GCLib::AttachablePartLinks>();
    // A file that cannot be read gives a car without attachable parts.
    parts->Load(kAttachablePartsFile, binding.m_szName ? binding.m_szName : "");
    BindItems(component, vehicle, binding, *parts);
    // After BindItems, because the observers are added there; states set earlier would reach
    // nobody.
    parts->InitializeStates();
    m_attachableParts.emplace_back(std::move(parts), vehicle);
}

void CXR_GraphicsManager::BindItems(GraphicComponentInterface* component, CXR_BaseVehicle* vehicle,
                                    const SVehicleBinding& binding, GCLib::AttachablePartLinks& partsList)
{
    // Connects the behaviours at this level to the car's components, picked by class id, then goes
    // on to the children. The components may be null for a car that lacks them, and the null is
    // passed on where the setter takes it.
    GCLib::AttachablePartLinks* parts = &partsList;
    CXR_PhysicsComponent* physics = vehicle->GetPhysicsComponent();
    DamageComponent* damage = vehicle->GetDamageComponent();
    const DirtComponent* dirt = vehicle->GetDirtComponent();
    auto* codriver = dynamic_cast<CodriverComponent*>(vehicle->GetCodriverComponent());
    // The car's own components know their car: the behaviours that read it (the antenna's
    // spring on the car's physics, the sectors, the driver's name) find it through them.
    if (auto* owned = dynamic_cast<GCLib::OwnedGraphicComponent<CXR_BaseVehicle>*>(component)) owned->SetOwner(vehicle);
    for (size_t i = 0; i < component->GetBehaviourCount(); ++i) {
        GCLib::GraphicBehaviourInterface* behaviour = component->GetBehaviourAt(i);
        const uint32_t id = behaviour ? behaviour->GetClassId() : 0;
        // Each class id names the behaviour's class; one that is not it is left unbound.
        if (id == GCLib::DamageBehaviour::kClassId || id == GCLib::DamageBehaviour::kClassIdNoGlass) {
            if (auto* b = dynamic_cast<GCLib::DamageBehaviour*>(behaviour)) {
                b->SetDamageComponent(damage);
                b->SetControlZones(binding.m_pZones);
            }
        } else if (id == GCLib::LightBehaviour::kClassId) {
            if (auto* b = dynamic_cast<GCLib::LightBehaviour*>(behaviour)) {
                b->SetDamageComponent(damage);
                b->SetVehicle(physics);
            }
        } else if (id == GCLib::AttachPartBehaviour::kClassId) {
            if (auto* b = dynamic_cast<GCLib::AttachPartBehaviour*>(behaviour)) {
                b->SetPhysicsVehicle(physics);
                parts->AddObserver(b);
            }
        } else if (id == GCLib::DeformationBehaviour::kClassId) {
            if (auto* b = dynamic_cast<GCLib::DeformationBehaviour*>(behaviour))
                b->SetDeformationSource(physics ? physics->GetDeformationSource() : nullptr);
        } else if (id == GCLib::CameraBasedLodBehaviour::kClassId) {
            if (auto* b = dynamic_cast<GCLib::CameraBasedLodBehaviour*>(behaviour)) b->SetCameraManager(binding.m_pCameras);
        } else if (id == GCLib::CrewCodriverBehaviour::kClassId) {
            if (auto* b = dynamic_cast<GCLib::CrewCodriverBehaviour*>(behaviour)) {
                // The co-driver reacts to the car's crashes and to its own pace notes.
                b->SubscribeCollisions(physics);
                b->SubscribePaceNotes(codriver);
            }
        } else if (id == GCLib::AntennaBehaviour::kClassId) {
            if (auto* b = dynamic_cast<GCLib::AntennaBehaviour*>(behaviour)) b->AttachToVehicle();
        } else if (id == GCLib::LeverBehaviour::kClassId) {
            if (auto* b = dynamic_cast<GCLib::LeverBehaviour*>(behaviour)) b->SetPhysics(physics);
        } else if (id == GCLib::DirtBehaviour::kClassId) {
            if (auto* b = dynamic_cast<GCLib::DirtBehaviour*>(behaviour)) {
                parts->AddObserver(b);
                b->SetControlZones(binding.m_pZones);
                b->SetDirtSources(dirt, binding.m_pTrackDirt);
            }
        } else if (id == GCLib::ParticlesBehaviour::kClassId) {
            if (auto* b = dynamic_cast<GCLib::ParticlesBehaviour*>(behaviour)) {
                // Setup comes before the trails: CreateSkidTrails reads the behaviour's particle
                // set and gives up when there is none. The vehicle's events are subscribed in
                // between.
                b->Setup(vehicle, binding.m_iSurfaceMode, &m_particleManager, m_furrows, m_emitterGroups);
                b->SubscribeVehicleEvents(physics);
                CreateSkidTrails(*vehicle, *b);
            }
        } else if (id == GCLib::WheelBehaviour::kClassId || id == GCLib::BlurWheelBehaviour::kClassId) {
            // The wheels of the track's surface: the surface mode is the variant's index.
            const bool variant = binding.m_iSurfaceMode >= 0 && binding.m_iSurfaceMode < int(GCLib::WheelBehaviour::kVariantCount);
            if (auto* b = dynamic_cast<GCLib::WheelBehaviour*>(behaviour); b && variant)
                b->BindSurfaceVariant(uint32_t(binding.m_iSurfaceMode));
            if (auto* b = dynamic_cast<GCLib::BlurWheelBehaviour*>(behaviour); b && variant)
                b->BindSurfaceVariant(uint32_t(binding.m_iSurfaceMode));
        } else if (id == GCLib::BlurWheelBikeBehaviour::kClassId) {
            // A bike's brake discs turn their texture back at speed, its chain runs along.
            static const ZUN::CObjectId s_brake("BRAKE"), s_chain("CHAIN");
            if (auto* b = dynamic_cast<GCLib::BlurWheelBikeBehaviour*>(behaviour))
                for (size_t k = 0; k < b->GetItemCount(); ++k) {
                    const GCLib::GraphicItem* item = b->GetItem(k);
                    if (!item) continue;
                    if (const ZUN::CObject3d* brake = item->FindObjectForId(s_brake))
                        b->AddUvScroll(ZUN::CObjectId::FromHash(brake->GetId()), 0.0f, 0.0f, 0.0f, -0.25f, 20.0f);
                    if (const ZUN::CObject3d* chain = item->FindObjectForId(s_chain))
                        b->AddUvScroll(ZUN::CObjectId::FromHash(chain->GetId()), 0.55f, 0.0f, 0.0f, 0.5f, 20.0f);
                }
        } else if (id == GCLib::DirtWheelBehaviour::kClassId) {
            if (auto* b = dynamic_cast<GCLib::DirtWheelBehaviour*>(behaviour)) {
                b->SetDirtSources(dirt, binding.m_pTrackDirt);
                b->SetSurfaceSet(binding.m_piWheelSurfaces);
            }
        }
        // The damage, dirt and sector items of a car with damage and zones take the sector
        // planes of zones 9 to 11.
        const bool sectored = id == GCLib::DamageBehaviour::kClassId || id == GCLib::DamageBehaviour::kClassIdNoGlass ||
                              id == GCLib::DirtBehaviour::kClassId || id == GCLib::SectorBasedBehaviour::kClassId;
        // A separate test, not another branch of the chain above, as the damage and dirt
        // behaviours were already bound there and take the planes in addition.
        auto* sector = sectored ? dynamic_cast<GCLib::SectorBasedBehaviour*>(behaviour) : nullptr;
        if (sector && damage && binding.m_pZones) {
            ZUN::GPlane planes[GCLib::SectorBasedBehaviour::kPlaneCount];
            for (size_t k = 0; k < GCLib::SectorBasedBehaviour::kPlaneCount; ++k)
                if (const ZUN::GPlane* zone = binding.m_pZones->GetZoneVector(9 + k)) planes[k] = *zone;
            sector->SetPlanes(planes);
        }
    }
    for (size_t i = 0; i < component->GetChildCount(); ++i)
        if (GraphicComponentInterface* child = component->GetChildAt(i)) BindItems(child, vehicle, binding, partsList);
}

// Undoes BindItems over the same tree by handing null to the setters, so that no behaviour holds a
// pointer into the car, the track's dirt or the zones after the race. It tests the real types
// where BindItems goes by class id.
void CXR_GraphicsManager::UnbindVehicleItems(GraphicComponentInterface* component)
{
    if (!component) return;
    if (auto* owned = dynamic_cast<GCLib::OwnedGraphicComponent<CXR_BaseVehicle>*>(component)) owned->SetOwner(nullptr);
    for (size_t i = 0; i < component->GetBehaviourCount(); ++i) {
        GCLib::GraphicBehaviourInterface* behaviour = component->GetBehaviourAt(i);
        if (auto* b = dynamic_cast<GCLib::DamageBehaviour*>(behaviour)) {
            b->SetDamageComponent(nullptr);
            b->SetControlZones(nullptr);
        } else if (auto* b = dynamic_cast<GCLib::LightBehaviour*>(behaviour)) {
            b->SetDamageComponent(nullptr);
            b->SetVehicle(nullptr);
        } else if (auto* b = dynamic_cast<GCLib::AttachPartBehaviour*>(behaviour)) {
            b->SetPhysicsVehicle(nullptr);
        } else if (auto* b = dynamic_cast<GCLib::DeformationBehaviour*>(behaviour)) {
            b->SetDeformationSource(nullptr);
        } else if (auto* b = dynamic_cast<GCLib::CameraBasedLodBehaviour*>(behaviour)) {
            b->SetCameraManager(nullptr);
        } else if (auto* b = dynamic_cast<GCLib::CrewCodriverBehaviour*>(behaviour)) {
            b->SubscribeCollisions(nullptr);
            b->SubscribePaceNotes(nullptr);
        } else if (auto* b = dynamic_cast<GCLib::LeverBehaviour*>(behaviour)) {
            b->SetPhysics(nullptr);
        } else if (auto* b = dynamic_cast<GCLib::DirtBehaviour*>(behaviour)) {
            b->SetControlZones(nullptr);
            b->SetDirtSources(nullptr, nullptr);
        } else if (auto* b = dynamic_cast<GCLib::ParticlesBehaviour*>(behaviour)) {
            // Its emitters are the race's particle store's.
            b->DestroyParticleSet();
        } else if (auto* b = dynamic_cast<GCLib::DirtWheelBehaviour*>(behaviour)) {
            b->SetDirtSources(nullptr, nullptr);
            b->SetSurfaceSet(nullptr);
        } else if (auto* b = dynamic_cast<GCLib::BlurWheelBikeBehaviour*>(behaviour)) {
            b->ClearUvScrolls();
        }
    }
    // A null child is caught by the test at the top.
    for (size_t i = 0; i < component->GetChildCount(); ++i) UnbindVehicleItems(component->GetChildAt(i));
}

// Turns the track's terrain kind into the index of a wheel variant. "ASPHD" gives 1 with asphalt
// wheels in the model and 0 without, "ASPHW" gives 2 or 0, "GRAV" gives 3. Another text, an empty
// one or null gives 4. The comparison is exact, so case matters.
int CXR_GraphicsManager::SurfaceModeOf(const char* terrainKind, bool asphaltWheels)
{
    const std::string_view kind = terrainKind ? terrainKind : "";
    if (kind == "ASPHD") return asphaltWheels ? 1 : 0;
    if (kind == "ASPHW") return asphaltWheels ? 2 : 0;
    if (kind == "GRAV") return 3;
    return 4;
}

void CXR_GraphicsManager::SetupVehicleGraphics(CRace& race, int32_t setUpValue)
{
    m_iSetUpValue = setUpValue;
    // The race and its camera manager are remembered for the frames to come. The vehicles must
    // have been taken by then, since the effect counts and the binding below go through
    // m_vehicles.
    m_pRace = &race;
    m_pCameras = race.GetCameraManager();
    const CAbsRaceSettings* settings = race.GetSettings();
    // The race's ghosts are graphics beside its cars: a field with them keeps few effects.
    size_t ghosts = 0;
    if (settings)
        for (const CVehicleCfg* p : settings->Partecipant)
            if (p && (p->Flags & CVehicleCfg::kFlagPhantom)) ++ghosts;
    ConfigureTimedEffects(m_vehicles.size(), m_vehicles.size() + ghosts, race.IsOnline());
    // Done even without a world, as the wheel links and driver bones need only the car. The
    // binding further down creates things in the world and is skipped without one.
    SetVehicleBehaviours();
    if (!m_pWorld) return;
    const CTrackGfxZun* track = settings && CTrackGfxZunMng::GetInstance()
                                    ? CTrackGfxZunMng::GetInstance()->FindTrackGfx(settings->Track)
                                    : nullptr;
    const char* kind = track ? track->m_szTerrainType.c_str() : "";
    static const ZUN::CObjectId s_asphaltWheel(kAsphaltWheelObject);
    // The track's dirt, read at the race's first start, before the graphics are set up.
    const CXR_BaseVehicleManager* manager = race.GetVehicleManager();
    const DirtProperties* trackDirt = manager ? manager->GetTrackDirt() : nullptr;
    for (CXR_BaseVehicle* vehicle : m_vehicles) {
        GraphicComponentInterface* graphics = vehicle ? vehicle->GetGraphicComponent() : nullptr;
        GraphicComponentInterface* body = Child(graphics, kVehicleKey);
        // A vehicle without a body child is left out altogether, its cockpit included.
        if (!body) continue;
        graphics->Prepare();
        SVehicleBinding binding;
        const GCLib::GraphicConfigHandle* config = body->GetGraphicConfig();
        binding.m_szName = config && config->GetDecoration() ? config->GetDecoration() : "";
        binding.m_pCameras = m_pCameras;
        binding.m_pTrackDirt = trackDirt;
        // The model itself tells whether it has asphalt wheels: the named object is looked for in
        // the body.
        binding.m_iSurfaceMode = SurfaceModeOf(kind, body->FindObject3d(s_asphaltWheel) != nullptr);
        // The wheels' dirt reads the car's wheel set through the race's graphics.
        m_wheelSets.push_back(binding.m_iSurfaceMode);
        // The address goes on to the wheel behaviours while later cars are still being appended,
        // so m_wheelSets has to be a container that does not move its elements when it grows.
        binding.m_piWheelSurfaces = &m_wheelSets.back();
        // The vehicle's control zones, fitted to its body's item tagged for them.
        vehicle->BindComponents();
        // Read after BindComponents, which fits the zones to the body; the binding is complete
        // only with them.
        binding.m_pZones = vehicle->GetControlZones();
        BindVehicleItems(graphics, vehicle, binding);
        // Its behaviours (the body's placement, the wheels) run every frame from here on.
        m_raceComponents.push_back(graphics);
        GraphicComponentInterface* cockpit = vehicle->GetCockpitGraphicComponent();
        if (!Child(cockpit, kCockpitKey)) continue;
        cockpit->Prepare();
        // The binding is used again for the cockpit with its own surface mode. The pointer to the
        // wheel surfaces still leads to the body's value, which was stored before this change.
        binding.m_iSurfaceMode = kCockpitSurfaceMode;
        BindVehicleItems(cockpit, vehicle, binding);
        m_raceComponents.push_back(cockpit);
    }
    // The cars' groups as the race stands now (racing: the "Race" group runs).
    race.SetGraphicsMode(false);
}

bool CXR_GraphicsManager::MeasureWheel(const ZUN::CObject3d& object, float* radius, float* width)
{
    const ZUN::GBox& box = object.GetBoundingBox();
    const float r = 0.5f * (box.max.y - box.min.y), w = box.max.x - box.min.x;
    if (!std::isfinite(r) || !std::isfinite(w) || r < 0.025f || r > 1.0f || w < 0.02f || w > 1.5f) return false;
    if (radius) *radius = r;
    if (width) *width = w;
    return true;
}

void CXR_GraphicsManager::SetVehicleBehaviours()
{
    static const ZUN::CObjectId s_driverBone("BONE_DRIVER"), s_neckBone("BONE_NECK");
    for (CXR_BaseVehicle* vehicle : m_vehicles) {
        CXR_PhysicsComponent* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
        auto* body = dynamic_cast<GCLib::GraphicComponentVehicle*>(Child(vehicle ? vehicle->GetGraphicComponent() : nullptr,
                                                                        kVehicleKey));
        if (!physics || !body) continue;
        physics->SetDriverBones(body->FindObject3d(s_driverBone), body->FindObject3d(s_neckBone));
        // Links made by an earlier call are kept. Adding them again would give a physics wheel two
        // links.
        if (body->GetWheelLinks().Count() != 0) continue;
        std::vector<GCLib::GraphicItem*> wheels;
        body->CollectWheelItems(&wheels);
        size_t next = 0;
        // The first physics wheel goes with the first wheel item, the second with the second and
        // so on, so the order of the model's items matters. The loop ends with the shorter of the
        // two lists.
        for (int i = 0; i < physics->GetWheelCount() && next < wheels.size(); ++i, ++next) {
            GCLib::GraphicItem* item = wheels[next];
            const ZUN::CObject3d* object = item->GetObjectCount() ? item->GetEntry(0).object : nullptr;
            float radius = 0.0f, width = 0.0f;
            const bool measured = object && MeasureWheel(*object, &radius, &width);
            GCLib::GraphicComponentVehicle::WheelLink link;
            link.m_uiWheelIndex = uint32_t(i);
            link.m_pItem = item;
            // An item without an object, or with a box MeasureWheel refuses, still gets its link,
            // but the link keeps its default model radius and the physics wheel its own size.
            if (measured) link.m_fModelRadius = radius;
            body->AddWheelLink(link);
            // The physics wheel takes the size of the wheel it is drawn as.
            if (measured) physics->TakeWheelSize(i, radius, width);
        }
    }
}

void CXR_GraphicsManager::ResetGraphics()
{
    for (CXR_BaseVehicle* vehicle : m_vehicles) {
        if (!vehicle) continue;
        for (GraphicComponentInterface* component : {vehicle->GetGraphicComponent(), vehicle->GetCockpitGraphicComponent()}) {
            // Unbinding comes first, while the components still have their inputs. It lets go of
            // the car's pointers and the particle sets, and ResetBehaviours then clears what the
            // race left in the behaviours.
            UnbindVehicleItems(component);
            ResetBehaviours(component);
        }
    }
    // These are borrowed pointers to the cars' components. With the list empty, Update no longer
    // runs behaviours that were just unbound.
    m_raceComponents.clear();
    // The parts lists hold the behaviours they tell.
    m_attachableParts.clear();
    // After the unbinding, which took the surface pointers out of the wheel behaviours.
    m_wheelSets.clear();
    // The drawables are emptied but stay in the list, unlike in the manager's full Reset, so the
    // pointers to the finish lines and the drive path remain valid.
    for (auto& entry : m_drawables) entry.second->Reset();
    RemoveSkidManager();
    m_mirrors.clear();
    RemoveReflectionSyncs();
    m_pRace = nullptr;
}

// A camera set on the manager comes before the world's current one. The result can be null, and
// the users of it allow for that.
const ZUN::CCamera* CXR_GraphicsManager::FrameCamera() const
{
    if (m_pCamera) return m_pCamera;
    return m_pWorld ? m_pWorld->GetCurrentCamera() : nullptr;
}

void CXR_GraphicsManager::FollowDrivePath()
{
    const CXR_PlayComponent* play = m_pCameraTarget ? m_pCameraTarget->GetPlayComponent() : nullptr;
    const CXR_SampledSpline* spline = play ? play->GetSpline() : nullptr;
    const CXR_SplineInfo* sample = play ? play->GetCurrentSample() : nullptr;
    // When the car has no spline or no current sample, the path keeps the last window it was given
    // and is not hidden.
    if (m_pDrivePath && spline && sample) m_pDrivePath->SetCurrentSample(spline->GetSampleIndex(sample));
}

void CXR_GraphicsManager::FollowCameraTarget()
{
    if (!m_pCameras) return;
    const cameralib::CXR_BaseTarget* target = m_pCameras->GetCurrentTarget();
    // Without a target, or with one that belongs to none of the cars, m_pCameraTarget keeps its
    // last value. The view then stays with the previous car, as TakeVehicles clears the pointer
    // only when that car goes.
    if (!target) return;
    for (CXR_BaseVehicle* vehicle : m_vehicles)
        if (vehicle && vehicle->GetCameraTarget() == target) {
            m_pCameraTarget = vehicle;
            return;
        }
}

void CXR_GraphicsManager::AddUpdatedComponent(GraphicComponentInterface* component, int kind)
{
    if (!component) return;
    // A component is listed once; adding it again only changes its kind. RemoveUpdatedComponent
    // and the lookup rely on this, as they stop at the first match.
    for (auto& entry : m_updated) {
        if (entry.first == component) {
            entry.second = kind;
            return;
        }
    }
    m_updated.emplace_back(component, kind);
}

bool CXR_GraphicsManager::RemoveUpdatedComponent(GraphicComponentInterface* component)
{
    for (auto it = m_updated.begin(); it != m_updated.end(); ++it) {
        if (it->first == component) {
            m_updated.erase(it);
            return true;
        }
    }
    return false;
}

int CXR_GraphicsManager::FindUpdatedComponentKind(const GraphicComponentInterface* component) const
{
    for (const auto& entry : m_updated)
        if (entry.first == component) return entry.second;
    // Stands for "not listed", so -1 should not be used as a kind of its own.
    return -1;
}

// Makes the component use the input and records the manager as its owner. A null input is ignored,
// so a failed allocation leaves the component with what it had.
void CXR_GraphicsManager::Give(GraphicComponentInterface* component, GCLib::BehaviourInput* input)
{
    if (!input) return;
    // An input of ours that the component held is replaced: it goes now.
    for (auto it = m_inputs.begin(); it != m_inputs.end(); ++it) {
        // Both the component and the input must match. An input the component got from elsewhere
        // is not deleted, because its owner will do that.
        if (it->first == component && it->second == component->GetInput()) {
            MemDeleteObject(it->second);
            m_inputs.erase(it);
            break;
        }
    }
    component->SetInput(input);
    m_inputs.emplace_back(component, input);
}

// Tells an input made by this manager from one that someone else put there. A component without an
// input counts as not given, which makes the callers create one.
bool CXR_GraphicsManager::Gave(const GraphicComponentInterface* component, const GCLib::BehaviourInput* input) const
{
    if (!input) return false;
    for (const auto& entry : m_inputs)
        if (entry.first == component && entry.second == input) return true;
    return false;
}

void CXR_GraphicsManager::CreateBehaviourInputs(CXR_BaseVehicle& vehicle)
{
    GraphicComponentInterface* graphics = vehicle.GetGraphicComponent();
    if (GraphicComponentInterface* body = Child(graphics, kVehicleKey)) {
        // A remote car's input carries its network pose: it gets its own at every set-up. A
        // body that holds another's input (the menu showroom's, when the race took the car
        // the showroom presents) gets the race's own: the race fills only the inputs it made.
        if (!Gave(body, body->GetInput()) || vehicle.FixedPlacement || vehicle.Remote) {
            auto* input = MemNew<BehaviourInputVehicle>();
            if (input) {
                std::vector<GCLib::GraphicItem*> wheels;
                body->CollectItemsWithTag(ZUN::CObjectId("WHEEL"), &wheels);
                // FillWheels skips a wheel with an index past this count, so the number of items
                // tagged as wheels limits how many are updated.
                input->Wheels.Resize(wheels.size());
            }
            Give(body, input);
        }
    }
    for (const ZUN::CObjectId& key : {kDriverKey, kCodriverKey})
        if (GraphicComponentInterface* crew = Child(graphics, key); crew && !Gave(crew, crew->GetInput()))
            Give(crew, MemNew<CockpitBehaviourInput>());

    GraphicComponentInterface* cockpit = vehicle.GetCockpitGraphicComponent();
    GraphicComponentInterface* cockpitChild = Child(cockpit, kCockpitKey);
    // Unlike the body and the crew, a cockpit that holds an input of any origin is left as it is,
    // and the preparation and the mirror texture below are not repeated.
    if (cockpitChild && !cockpitChild->GetInput()) {
        auto* input = MemNew<CockpitBehaviourInput>();
        if (!input) return;
        if (CXR_GameFileMng* files = CXR_GameFileMng::GetInstance()) {
            const CXR_GameFileMng::SXR_VehicleEntry& range = files->FindVehicleEntry(vehicle.m_oVehicle);
            // Equal limits give no range for a dial to sweep, so the input's own default values
            // stay.
            if (range.m_iFloorRPM != range.m_iMaxRPM) {
                input->FloorRpm = float(range.m_iFloorRPM);
                input->MaxRpm = float(range.m_iMaxRPM);
            }
        }
        // The cockpit hands its input on to its children.
        Give(cockpit, input);
        // Once, with its input: the cockpit is prepared, then its mirrors show the rear view.
        cockpit->Prepare();
        auto* unit = dynamic_cast<GameCockpitGraphicComponent*>(cockpit);
        ZUN::ITexture* rear = m_pRenderTargets ? m_pRenderTargets->GetTarget(RenderLib::kTargetRearView) : nullptr;
        // The texture is set only when the render targets offer a rear view; otherwise the
        // cockpit's mirrors keep their own.
        if (unit && rear) unit->SetMirrorTexture(rear);
    }
}

void CXR_GraphicsManager::DestroyBehaviourInputs()
{
    for (auto& [component, input] : m_inputs) {
        // A composite answers no input of its own: its children hold it.
        GCLib::BehaviourInput* held = component->GetInput();
        // A component that meanwhile holds someone else's input keeps it. In the other cases it is
        // cleared before the input is deleted, so that nothing points at freed memory.
        if (held == input || !held) component->SetInput(nullptr);
        MemDeleteObject(input);
    }
    m_inputs.clear();
}

void CXR_GraphicsManager::FillBehaviourInputs(CXR_BaseVehicle& vehicle, const SVehicleFrame& frame)
{
    GraphicComponentInterface* graphics = vehicle.GetGraphicComponent();
    // The body comes first because the crew take their placement from its input. A part that is
    // missing or holds an input of another class is passed over, and the rest are still filled.
    BehaviourInputVehicle* body = InputOf<BehaviourInputVehicle>(Child(graphics, kVehicleKey));
    if (body) FillVehicleInput(vehicle, *body, frame);
    if (auto* driver = InputOf<CockpitBehaviourInput>(Child(graphics, kDriverKey)))
        FillCrewInput(vehicle, body, *driver, frame, 0);
    if (auto* codriver = InputOf<CockpitBehaviourInput>(Child(graphics, kCodriverKey)))
        FillCrewInput(vehicle, body, *codriver, frame, 2);

    GraphicComponentInterface* cockpit = vehicle.GetCockpitGraphicComponent();
    if (auto* input = InputOf<CockpitBehaviourInput>(Child(cockpit, kCockpitKey)))
        FillCockpitInput(vehicle, *input, frame, true);
    if (auto* input = InputOf<CockpitBehaviourInput>(Child(cockpit, kHandsKey)))
        FillCockpitInput(vehicle, *input, frame, false);
}

RenderLib::SceneEnvSettings* CXR_GraphicsManager::SceneSettingsForInputs() const
{
    if (m_pSceneSettings) return m_pSceneSettings;
    // Read through the world each frame: the world replaces its record when it loads another.
    return m_pWorld ? m_pWorld->GetSceneEnvSettings() : nullptr;
}

void CXR_GraphicsManager::FillVehicleInput(CXR_BaseVehicle& vehicle, BehaviourInputVehicle& input,
                                           const SVehicleFrame& frame)
{
    RenderLib::SceneEnvSettings* settings = SceneSettingsForInputs();
    if (settings) {
        // The input points into the settings record and copies nothing, so it follows later
        // changes. Without settings these three pointers keep their former values, while
        // SceneSettings is set to null.
        input.DynamicParamMultipliers = &settings->m_sDynamicParamMultipliers;
        input.DynamicParamValues = &settings->m_sDynamicParamValues;
        input.VehicleLighting = &settings->m_VehicleLighting;
    }
    input.SceneSettings = settings;
    // The outside body is hidden while its cockpit is in view, as well as when the whole vehicle
    // is.
    input.m_bHidden = !vehicle.Visible || vehicle.CockpitView;
    // A car with a fixed placement or a remote one takes the matrix StoreVehicleMatrix left in the
    // input. The others follow their physics.
    input.m_mWorld = vehicle.FixedPlacement || vehicle.Remote ? input.StoredMatrix : frame.m_mBody;
    input.m_bFlag2 = vehicle.ActiveFlag;
    input.InputFlag = 1;
    input.Speed = frame.m_fSpeed;
    input.SteeringAngle = frame.m_fSteeringAngle;
    input.MaxSteeringAngle = frame.m_fMaxSteeringAngle;
    if (const GameCockpitGraphicComponent* cockpit = CockpitOf(vehicle)) {
        // The outside wipers take the cockpit's sweep with the sign turned, so both views show the
        // same stroke. Without a cockpit component the angles stay as they were.
        input.WiperAngleLeft = -cockpit->GetWiperSweep(0).phase;
        input.WiperAngleRight = -cockpit->GetWiperSweep(1).phase;
    }
    // The component's own class test rather than a dynamic cast: this runs for every car each frame.
    GraphicComponentInterface* body = Child(vehicle.GetGraphicComponent(), kVehicleKey);
    if (body && body->IsKindOf(GCLib::GraphicComponentVehicle::kClassId))
        FillWheels(*static_cast<GCLib::GraphicComponentVehicle*>(body), input, frame);
}

void CXR_GraphicsManager::FillWheels(const GCLib::GraphicComponentVehicle& body, BehaviourInputVehicle& input,
                                     const SVehicleFrame& frame)
{
    // The frame may name more wheels than its array holds, so the count is cut to kMaxWheels
    // before it is used as an index.
    const int count = std::min(frame.m_iWheelCount, kMaxWheels);
    // The wheel objects hang from the car: their records (centre, hub, axes) are in the car's
    // frame, whose origin the body matrix places (see Physics::Vehicle::m_vCM).
    const ZUN::GMatrix& body2world = frame.m_mBody;
    const ZUN::GVector3 origin{body2world.m[3][0], body2world.m[3][1], body2world.m[3][2]};
    // Multiplies by the rows of the body matrix, which for a pure rotation is its inverse. With
    // the forward row at (1, 0, 0), the side row at (0, 0, -1) and the origin at x 10, a point at
    // x 12 has the difference (2, 0, 0) and becomes (0, 0, 2): two ahead of the car. Directions
    // skip the origin, points subtract it first.
    auto toCar = [&](const ZUN::GVector3& v) {
        return ZUN::GVector3{v.x * body2world.m[0][0] + v.y * body2world.m[0][1] + v.z * body2world.m[0][2],
                             v.x * body2world.m[1][0] + v.y * body2world.m[1][1] + v.z * body2world.m[1][2],
                             v.x * body2world.m[2][0] + v.y * body2world.m[2][1] + v.z * body2world.m[2][2]};
    };
    auto pointToCar = [&](const ZUN::GVector3& p) {
        return toCar(ZUN::GVector3{p.x - origin.x, p.y - origin.y, p.z - origin.z});
    };
    for (int i = 0; i < count; ++i) {
        const GCLib::GraphicComponentVehicle::WheelLink* link = nullptr;
        for (const auto& l : body.GetWheelLinks())
            if (l.m_uiWheelIndex == uint32_t(i)) link = &l;
        // A physics wheel without a link has no item to draw, and one past the input's list has no
        // place to be written; its former values stay.
        if (!link || size_t(i) >= input.Wheels.Count()) continue;
        const SWheelFrame& w = frame.m_aWheels[i];
        BehaviourInputVehicle::WheelInput& out = input.Wheels[size_t(i)];
        out.m_vCentre = pointToCar(w.m_vCentre);
        out.m_vHub = out.m_vCentre;
        out.m_vDir = toCar(w.m_vDir);
        out.m_vUp = toCar(w.m_vUp);
        // Where the tyre meets the ground stays a point of the world, as the showroom's
        // records give it.
        out.m_vContactPosition = w.m_vContactPosition;
        out.m_vContactNormal = w.m_vContactNormal;
        out.m_fSpinAngle = w.m_fSpinAngle;
        out.m_fBrakeHeat = w.m_fBrakeHeat;
        // The wheel's axis, from its up and forward directions.
        ZUN::GVector3 side;
        // Worked out from the directions already in the car's frame, so side, up and forward make
        // up the rows of a rotation relative to the car.
        out.m_vUp.Cross(side, out.m_vDir);
        out.m_mRotation = ZUN::GMatrix::IDENTITY;
        const ZUN::GVector3* rows[3] = {&side, &out.m_vUp, &out.m_vDir};
        for (int r = 0; r < 3; ++r) {
            out.m_mRotation.m[r][0] = rows[r]->x;
            out.m_mRotation.m[r][1] = rows[r]->y;
            out.m_mRotation.m[r][2] = rows[r]->z;
        }
        out.m_vPoint = out.m_vCentre;
        if (frame.m_iWheelCount == 4) {
            // Half the tyre's width along the axis: back for the first two wheels, forward for
            // the others.
            const float half = (i < 2 ? -0.5f : 0.5f) * w.m_fWidth;
            out.m_vPoint.Set(out.m_vCentre.x + side.x * half, out.m_vCentre.y + side.y * half,
                             out.m_vCentre.z + side.z * half);
        }
        out.m_fRadius = w.m_fRadius;
        // The radius of the drawn wheel beside the physical one, so that a behaviour can compare
        // the two.
        out.m_fModelRadius = link->m_fModelRadius;
        out.m_uiWheelId = link->m_pItem ? link->m_pItem->GetNameHash() : 0;
        out.m_fSpinSpeed = w.m_fSpinSpeed;
    }
}

void CXR_GraphicsManager::FillCrewInput(CXR_BaseVehicle& vehicle, const BehaviourInputVehicle* body,
                                        CockpitBehaviourInput& input, const SVehicleFrame& frame, int wheel)
{
    // Without a vehicle input on the body the crew keep the placement they had.
    if (body) input.m_mWorld = body->m_mWorld;
    if (RenderLib::SceneEnvSettings* settings = SceneSettingsForInputs()) {
        input.DynamicParamMultipliers = &settings->m_sDynamicParamMultipliers;
        input.DynamicParamValues = &settings->m_sDynamicParamValues;
    }
    input.m_bHidden = !vehicle.Visible;
    // The hidden flag and the settings are already written at this point; the driving values stay
    // as they were for a car without physics.
    if (!frame.m_bHasPhysics) return;
    FillDriving(input, frame);
    input.WheelFlag = IsClearlyGreater(frame.m_afWheelValues[wheel], kWheelFlagThreshold);
    input.LateralVelocity = frame.m_fLateralVelocity;
}

void CXR_GraphicsManager::FillCockpitInput(CXR_BaseVehicle& vehicle, CockpitBehaviourInput& input,
                                           const SVehicleFrame& frame, bool withWipers)
{
    // For a car without physics the placement stays as it was, and so does the hidden flag as long
    // as the cockpit is in view.
    if (frame.m_bHasPhysics) {
        input.m_bHidden = !vehicle.Visible;
        input.m_mWorld = frame.m_mBody;
    }
    input.m_bFlag2 = vehicle.ActiveFlag && vehicle.CockpitView;
    // Comes after the line that follows the vehicle's visibility, so that it has the last word:
    // outside the cockpit view the cockpit is hidden even if the car is visible.
    if (!vehicle.CockpitView) input.m_bHidden = true;
    if (RenderLib::SceneEnvSettings* settings = SceneSettingsForInputs()) {
        input.DynamicParamMultipliers = &settings->m_sDynamicParamMultipliers;
        input.DynamicParamValues = &settings->m_sDynamicParamValues;
        input.CockpitLighting = &settings->m_CockpitLighting;
        input.CockpitDirt = &settings->m_VehicleLighting.Dirt;
    }
    if (frame.m_bHasPhysics) {
        FillDriving(input, frame);
        input.ShiftLight = frame.m_fShiftLight;
    }
    if (const DamageComponent* damage = vehicle.GetDamageComponent())
        input.ShortCircuit = damage->GetDamageLevel(kShortCircuitPart);
    // The hands use the same input class but are filled without the wiper angles, which only the
    // cockpit child gets.
    if (withWipers) {
        if (const GameCockpitGraphicComponent* cockpit = CockpitOf(vehicle)) {
            input.WiperAngleLeft = -cockpit->GetWiperSweep(0).phase;
            input.WiperAngleRight = -cockpit->GetWiperSweep(1).phase;
        }
    }
}

// Moves from the wheel's position along its up direction by the radius. A level wheel at height 0
// with a radius of 0.33 has its hub at 0.33; on a leaning car the shift leans too.
ZUN::GVector3 CXR_GraphicsManager::WheelHub(const Physics::Wheel& wheel)
{
    const float r = wheel.m_fWheelRadius;
    return ZUN::GVector3{wheel.m_vPos.x + wheel.m_vUp.x * r, wheel.m_vPos.y + wheel.m_vUp.y * r,
                         wheel.m_vPos.z + wheel.m_vUp.z * r};
}

void CXR_GraphicsManager::ReadVehicleFrame(const CXR_BaseVehicle& vehicle, SVehicleFrame* frame)
{
    if (!frame) return;
    *frame = SVehicleFrame{};
    CXR_PhysicsComponent* physics = vehicle.GetPhysicsComponent();
    if (!physics) return;
    frame->m_bHasPhysics = true;
    const auto& reference = physics->m_oReference;
    frame->m_mBody = reference.m_mRotation;
    ZUN::GVector3 offset;
    // The reference position is that of the centre of mass, while the model hangs from the car's
    // origin. The centre's offset is turned into the world and taken off: for a level car with the
    // centre at (0, 0.4, 0) and the reference at height 1, the origin is at 0.6.
    physics->m_vCM.TransformNormal(offset, reference.m_mRotation);
    frame->m_mBody.m[3][0] = reference.m_vPos.x - offset.x;
    frame->m_mBody.m[3][1] = reference.m_vPos.y - offset.y;
    frame->m_mBody.m[3][2] = reference.m_vPos.z - offset.z;
    frame->m_mBody.m[3][3] = 1.0f;

    frame->m_fSpeed = physics->GetSpeed();
    frame->m_fMaxSteeringAngle = physics->GetMaxSteer();
    const auto& input = physics->m_sInput;
    // The steering byte is read as signed: 64 gives about 0.5 of the full lock. The clamp matters
    // at -128, which would give about -1.008.
    const float steerRatio = std::clamp(float(int8_t(input.cSteer)) / 127.0f, -1.0f, 1.0f);
    frame->m_fSteeringAngle = frame->m_fMaxSteeringAngle * steerRatio;
    frame->m_fEngineRpm = physics->GetEngine().GetRpm();
    frame->m_iGear = physics->GetEngine().GetGear();
    frame->m_fThrottle = physics->m_fThrottle;
    frame->m_fBrake = physics->m_fFrontBrake;
    frame->m_fHandbrake = float(input.cRearBrake) / 127.0f;
    // A wheel that does not exist leaves its value at zero. The four values are kept apart from
    // the wheel records below because the crew's flags read them by fixed index.
    for (int i = 0; i < 4; ++i)
        if (const Physics::Wheel* wheel = physics->GetWheel(i)) frame->m_afWheelValues[i] = wheel->m_fSlip;
    frame->m_iWheelCount = std::min(physics->GetWheelCount(), kMaxWheels);
    for (int i = 0; i < frame->m_iWheelCount; ++i) {
        Physics::Wheel* wheel = physics->GetWheel(i);
        if (!wheel) continue;
        SWheelFrame& w = frame->m_aWheels[i];
        // The physics wheel stands where its tyre meets the ground; the wheel is drawn about
        // its hub, its radius above that point along its up (a wheel drawn at the contact
        // sank half into the road).
        w.m_vCentre = WheelHub(*wheel);
        w.m_vDir = wheel->m_vDir;
        w.m_vUp = wheel->m_vUp;
        // Two contact positions are taken from the patch: this one without the bump for the
        // wheel's contact, and the one with it for m_vContactBump.
        w.m_vContactPosition = wheel->GetContactPatch().GetPositionNoBump();
        w.m_vContactNormal = wheel->GetContactPatch().GetNormal();
        w.m_fRadius = wheel->m_fWheelRadius;
        w.m_fWidth = wheel->m_width;
        w.m_fSpinSpeed = wheel->GetRotationSpeed();
        w.m_vContactBump = wheel->GetContactPatch().GetPosition();
        w.m_fWaterHeight = wheel->GetContactPatch().GetWaterHeight();
        w.m_fSpinAngle = wheel->m_sData.fAngle;
        const float upper = wheel->m_brake.GetProperties().maxDiscTemperature;
        // The disc's temperature as a share of its maximum: 300 of 600 gives 0.5, and hotter than
        // the maximum stays at 1. A maximum of zero or less gives 0 in place of a division by
        // zero.
        w.m_fBrakeHeat = upper > 0.0f ? std::clamp(wheel->m_brake.GetTemperature() / upper, 0.0f, 1.0f) : 0.0f;
    }
    const ZUN::GVector3 side{frame->m_mBody.m[0][0], frame->m_mBody.m[0][1], frame->m_mBody.m[0][2]};
    // The dot product with the body's side row leaves the part of the velocity that points
    // sideways: moving straight ahead gives 0, and the sign tells the direction of the slide.
    frame->m_fLateralVelocity = reference.m_vSpeed.Dot(side);
}

// --- The race's particle systems

namespace {

// A reflected record read from a file into `out`; false, with the reason, when it does not
// load (missing, damaged or a value refused).
template <typename Record>
bool LoadRecord(const std::string& path, Record& out, std::string* reason)
{
    // The loader creates the object itself, so the record is copied into out and the loaded one
    // destroyed through the instancer of its own class. On failure out is not touched, which lets
    // callers try a fallback file on the same record.
    XmlMetadataSerializer loader;
    auto* loaded = static_cast<Record*>(loader.LoadObject(path.c_str(), Record::GetMetaClass()));
    if (!loaded) {
        if (reason) *reason = path + ": " + (loader.GetError().empty() ? std::string("cannot load") : loader.GetError());
        return false;
    }
    out = *loaded;
    Record::GetMetaClass()->GetInstancer()->Destroy(loaded);
    return true;
}

// "Name.ext" with n between base and extension ("Name1.ext").
std::string Numbered(const char* file, unsigned n)
{
    const std::string f = file ? file : "";
    // The number goes before the last dot. A name without a dot gets it at the end.
    const size_t dot = f.rfind('.');
    const std::string number = std::to_string(n);
    return dot == std::string::npos ? f + number : f.substr(0, dot) + number + f.substr(dot);
}

std::string Joined(const char* folder, const char* file)
{
    // The two texts are put together without a separator, so the folder has to end in one.
    return std::string(folder ? folder : "") + (file ? file : "");
}

bool HasId(const std::vector<uint64_t>& ids, uint64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void AppendLine(std::string* report, const std::string& line)
{
    // Both a missing report and an empty line are ignored, so callers need not test for either.
    // Lines are separated, not ended, by a line break.
    if (!report || line.empty()) return;
    if (!report->empty()) *report += "\n";
    *report += line;
}

} // namespace

bool CXR_GraphicsManager::ConditionApplies(const char* condition, const ZUN::CObjectId& weather)
{
    std::string list = condition ? condition : "", item;
    // A setup without a condition applies in each weather. Otherwise one matching item is enough,
    // and "_All_" matches whatever the weather is.
    if (list.empty()) return true;
    while (SplitFirstItem(list, item)) {
        const ZUN::CObjectId id{std::string_view(item)};
        if (id == weather || item == "_All_") return true;
    }
    return false;
}

void CXR_GraphicsManager::FreeParticleCollection(int index)
{
    if (ParticleSystems::ParticleSystemsCollection* c = m_particleCollections[index]) {
        // Its name goes with it (unless a later collection holds the name now).
        ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
        const ZUN::RegistryBinding* b = registry ? registry->Find(kParticleSystemsName) : nullptr;
        // The name is unregistered only if it still leads to this collection, and before the
        // object is destroyed, so that a lookup cannot find a freed one.
        if (b && b->pObject == c) registry->Unregister(kParticleSystemsName);
        ParticleSystems::ParticleSystemsCollection::GetMetaClass()->GetInstancer()->Destroy(c);
        m_particleCollections[index] = nullptr;
    }
    // The setups refer to the records inside the collection and are unbound with it. The cars'
    // emitter groups were made from collection 0, so freeing the track's collection leaves them
    // alone.
    m_particleSetups[index].Bind(nullptr);
    if (index == 0) m_emitterGroups.clear();
}

void CXR_GraphicsManager::LoadParticles(const ParticleLoadSettings& settings, std::string* report)
{
    // The slots are ready before the first collection creates a system. The failures below are
    // written to the report and do not stop the loading, so one bad file costs only its own
    // effect.
    m_particleManager.PrepareSlots();
    std::string reason;
    const uint32_t entries = uint32_t(settings.entryCount);
    if (!LoadParticleCollection(1, settings, entries, kVehicleParticleFile, &reason)) AppendLine(report, reason);
    // Cleared before each load, so that an old message is not reported again for the next file.
    reason.clear();
    if (!settings.trackParticlesFile.empty() &&
        !LoadParticleCollection(2, settings, 1, settings.trackParticlesFile.c_str(), &reason))
        AppendLine(report, reason);
    // The systems that stand outside the collections, with the number of emitters each needs. The
    // exhaust has four for each entry, so 8 cars take 32; the engine smoke has one. Those marked
    // dryOnly are skipped in wet conditions.
    struct Own {
        const char* system;
        const char* type;
        uint32_t emitters;
        bool dryOnly;
    } const own[] = {{"SkidSmokeSystemCfg.xml", "SkidSmokeTypeCfg.xml", settings.budget, true},
                     {"WaterFordFLSystemCfg.xml", "WaterFordFLTypeCfg.xml", settings.budget, true},
                     {"WaterFordFRSystemCfg.xml", "WaterFordFRTypeCfg.xml", settings.budget, true},
                     {"WaterFordRLSystemCfg.xml", "WaterFordRLTypeCfg.xml", settings.budget, true},
                     {"WaterFordRRSystemCfg.xml", "WaterFordRRTypeCfg.xml", settings.budget, true},
                     {"ExhaustSystemCfg.xml", "ExhaustTypeCfg.xml", entries * 4, false},
                     {"EngineSmokeSystemCfg.xml", "EngineSmokeTypeCfg.xml", entries, false}};
    for (const Own& o : own) {
        if (o.dryOnly && settings.wetCondition) continue;
        reason.clear();
        // A slot number is zero or more, so a negative result is the failure case.
        if (CreateParticleSystem(o.emitters, Joined(kCarEffectsFolder, o.system).c_str(),
                                 Joined(kCarEffectsFolder, o.type).c_str(), nullptr, nullptr, &reason) < 0)
            AppendLine(report, reason);
    }
}

void CXR_GraphicsManager::LoadParticles(const CRace& race, uint32_t budget, std::string* report)
{
    if (!m_pWorld) return;
    ParticleLoadSettings settings;
    if (const CAbsRaceSettings* raceSettings = race.GetSettings()) {
        settings.weather = raceSettings->Weather;
        settings.wetCondition = raceSettings->WetCondition;
    }
    if (const SceneFile* scene = race.GetSceneFile())
        if (const char* file = scene->GetValue("ParticlesCfg")) settings.trackParticlesFile = file;
    // A negative vehicle count becomes 0 before the conversion to an unsigned size, where it would
    // turn into a huge number.
    settings.entryCount = size_t(std::max(race.GetNumVehicles(), 0));
    settings.budget = budget;
    const CollisionLib::MaterialsCatalog* catalogue = CollisionLib::MaterialsCatalog::GetInstance();
    // The ids of the catalogue's materials and groups are the only ones a collection's lists may
    // name. ApplyParticleCollection drops the rest.
    for (size_t i = 0; i < catalogue->GetMaterials().Count(); ++i)
        settings.terrains.push_back(catalogue->GetMaterials()[i].id.Get64());
    for (size_t i = 0; i < catalogue->GetGroups().Count(); ++i)
        settings.materialGroups.push_back(catalogue->GetGroups()[i].id.Get64());
    LoadParticles(settings, report);
    // The marks the cars' wheels lay on those materials.
    std::string why;
    if (!LoadFurrows(kFurrowsFile, settings.terrains, &why)) AppendLine(report, why);
}

bool CXR_GraphicsManager::LoadParticleCollection(int slot, const ParticleLoadSettings& settings, uint32_t multiplier,
                                                 const char* path, std::string* reason)
{
    // Slot 2 is the track's collection at index 1, and another slot value means the vehicles' at
    // index 0. The old collection is freed before the file is read, so a failed load leaves none
    // in its place.
    const int index = slot == 2 ? 1 : 0;
    FreeParticleCollection(index);
    XmlMetadataSerializer loader;
    auto* kept = static_cast<ParticleSystems::ParticleSystemsCollection*>(
        loader.LoadObject(path ? path : "", ParticleSystems::ParticleSystemsCollection::GetMetaClass()));
    if (!kept) {
        if (reason)
            *reason = std::string(path ? path : "") + ": " +
                      (loader.GetError().empty() ? std::string("cannot load") : loader.GetError());
        return false;
    }
    // Ownership of the loaded object passes to the manager here, and FreeParticleCollection later
    // destroys it through the class's instancer.
    ApplyParticleCollection(slot, settings, multiplier, kept);
    return true;
}

void CXR_GraphicsManager::ApplyParticleCollection(int slot, const ParticleLoadSettings& settings,
                                                  uint32_t multiplier,
                                                  ParticleSystems::ParticleSystemsCollection* collection)
{
    const int index = slot == 2 ? 1 : 0;
    // Repeated here for callers that bring a collection of their own. After LoadParticleCollection
    // there is nothing left to free.
    FreeParticleCollection(index);
    if (!collection) return;
    ParticleSystems::ParticleSystemsCollection* kept = collection;
    m_particleCollections[index] = kept;
    // The lookup by camera distance below goes through this binding, so it must be in place before
    // emitters are added.
    m_particleSetups[index].Bind(&kept->ParticleSystems);
    // The collection loaded last answers to the name.
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
        registry->Insert(kParticleSystemsName, kept, ParticleSystems::ParticleSystemsCollection::GetMetaClass(), 0);
    if (m_particleManager.GetSystemCount() == 0) m_particleManager.PrepareSlots();

    for (ParticleSystems::ParticleSystemSetup& setup : kept->ParticleSystems) {
        // A setup for other weather is passed over: it gets no system, and its slot stays as it
        // came with the record.
        if (!ConditionApplies(setup.Condition.c_str(), settings.weather)) continue;
        std::string list = setup.OnTerrain.c_str(), item;
        setup.m_terrains.clear();
        setup.m_terrains.reserve(settings.terrains.size());
        while (SplitFirstItem(list, item)) {
            const uint64_t id = ZUN::CObjectId(std::string_view(item)).Get64();
            if (HasId(settings.terrains, id)) setup.m_terrains.push_back(id);
        }
        // Sorted first because unique only removes equal neighbours: 5, 3, 5 becomes 3, 5. A
        // terrain named twice in the file then counts once.
        std::sort(setup.m_terrains.begin(), setup.m_terrains.end());
        setup.m_terrains.erase(std::unique(setup.m_terrains.begin(), setup.m_terrains.end()), setup.m_terrains.end());
        list = setup.OnCollision.c_str();
        setup.m_materialGroups.clear();
        while (SplitFirstItem(list, item)) {
            const uint64_t id = ZUN::CObjectId(std::string_view(item)).Get64();
            if (HasId(settings.materialGroups, id)) setup.m_materialGroups.push_back(id);
        }
        std::sort(setup.m_materialGroups.begin(), setup.m_materialGroups.end());
        setup.m_materialGroups.erase(std::unique(setup.m_materialGroups.begin(), setup.m_materialGroups.end()),
                                     setup.m_materialGroups.end());
        const std::string systemFile = Joined(kCarEffectsFolder, setup.SystemCfgFile.c_str());
        const std::string typeFile = Joined(kCarEffectsFolder, setup.TypeCfgFile.c_str());
        if (!setup.m_terrains.empty() || !setup.m_materialGroups.empty()) {
            // Each entry gets its own emitters: 8 cars with 4 emitting objects need 32. The
            // product goes to the creation of the system as its emitter count.
            const uint32_t count = multiplier * uint32_t(setup.m_VehicleParams.FromObjects.Count());
            setup.m_iSlot = CreateParticleSystem(count, systemFile.c_str(), typeFile.c_str(), nullptr);
        }
        // A setup with a camera distance belongs to fixed places in the world. If the setup has
        // terrains as well, the slot of this second call replaces the first.
        if (setup.OnEmitterCameraDistance > 0.0f) {
            const uint32_t count = multiplier * uint32_t(setup.m_Params.FromObjects.Count());
            setup.m_iSlot = CreateParticleSystem(count, systemFile.c_str(), typeFile.c_str(), nullptr);
            // Each fixed emitter stands at its place and runs only near enough to the camera.
            for (const ParticleSystems::ObjEmitter& at : setup.m_Params.FromObjects) {
                ZUN::CPointEmitter* emitter = m_particleManager.AcquireEmitter(setup.m_iSlot);
                // The store has no free emitter left for this slot, so the places that remain
                // would get none either.
                if (!emitter) break;
                emitter->SwitchOn();
                ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
                m.SetTranslation(at.WorldPosition);
                emitter->SetLocalMatrix(m);
                // The range handed over is a pointer obtained from the bound setups, so the entry
                // depends on the collection staying loaded.
                AddEmitterEntry(emitter, at.WorldPosition, m_particleSetups[index].FindCameraDistance(setup.m_iSlot));
            }
        }
    }
    // The vehicles' collection gives each car its terrain and contact effects.
    if (index == 0) {
        m_emitterGroups.clear();
        // Only setups whose slot lies in the terrain and contact range are passed to the cars,
        // which also leaves out those whose system could not be made and returned -1, as long as
        // the range starts at zero or above.
        for (const ParticleSystems::ParticleSystemSetup& setup : kept->ParticleSystems)
            if (setup.m_iSlot >= VehicleParticleSet::kFirstTerrainKind && setup.m_iSlot <= VehicleParticleSet::kLastContactKind)
                m_emitterGroups.push_back(MakeEmitterGroupSetup(setup));
    }
}

const ParticleManager::Pair* CXR_GraphicsManager::LoadParticlePair(const char* systemFile, const char* typeFile,
                                                                   const char* fallbackSystem,
                                                                   const char* fallbackType,
                                                                   const ZUN_SLegacyPType* typeOverride,
                                                                   std::string* reason)
{
    ZUN_SLegacyPSystem system;
    ZUN_SLegacyPType type;
    std::string why;
    // The reason is taken from the first attempt, and the fallback's own failure is not recorded,
    // so the message names the file that was asked for.
    bool haveSystem = LoadRecord(systemFile ? systemFile : "", system, &why);
    if (!haveSystem && fallbackSystem) haveSystem = LoadRecord(fallbackSystem, system, nullptr);
    if (!haveSystem) {
        if (reason) *reason = why;
        return nullptr;
    }
    bool haveType = LoadRecord(typeFile ? typeFile : "", type, &why);
    if (!haveType && fallbackType) haveType = LoadRecord(fallbackType, type, nullptr);
    if (!haveType) {
        if (reason) *reason = why;
        return nullptr;
    }
    // The override supplies the picture and the two colours and nothing else; size, life and
    // motion still come from the type file.
    if (typeOverride) {
        std::memcpy(type.m_szTextureName, typeOverride->m_szTextureName, sizeof type.m_szTextureName);
        type.m_cColorStart = typeOverride->m_cColorStart;
        type.m_cColorEnd = typeOverride->m_cColorEnd;
    }
    // The name comes from a file into a fixed array. Ending it here keeps the slot lookup and the
    // message below from reading past it.
    type.m_szPTypeName[sizeof type.m_szPTypeName - 1] = 0;
    // The type's name decides the slot, not the file's. Two files with the same type name
    // therefore add their pairs to one slot.
    const int slot = ParticleManager::TypeSlot(type.m_szPTypeName);
    if (slot == ParticleManager::kNoSlot) {
        if (reason) *reason = std::string(typeFile ? typeFile : "") + ": \"" + type.m_szPTypeName + "\" is no particle type";
        return nullptr;
    }
    return m_particleManager.InsertPair(slot, system, type);
}

// Picks the class that moves a slot's particles, sets it up for the system's whole capacity and
// hands it to both the system and the store.
ZUN::ZUN_SmokeAffector* CXR_GraphicsManager::CreateParticleAffector(int slot, ZUN::CParticleSystem* system,
                                                                    const ParticleManager::Pair& pair)
{
    if (!system) return nullptr;
    std::unique_ptr<ZUN::ZUN_SmokeAffector> affector;
    switch (slot) {
    case 5:
    case 6:
    case 7:
    case 8: affector = std::make_unique<ZUN::ZUN_WaterParticleAffector>(); break;
    case 9: affector = std::make_unique<ZUN::ZUN_ExhaustParticleAffector>(); break;
    case 10:
        affector = std::make_unique<ZUN::ZUN_SparksParticleAffector>();
        // The sparks replace the technique CreateParticleSystem chose earlier, so this call must
        // come after that one.
        system->SetTechnique("Sparks");
        break;
    default:
        if (pair.system.m_bWorldSpaceSystem) affector = std::make_unique<ZUN::ZUN_SmokeAffector>();
        else affector = std::make_unique<ZUN::ZUN_LocalParticleAffector>();
    }
    AffectorParams params;
    FillAffectorParams(params, pair.type, pair.system);
    ZUN::CWorld* world = m_pWorld;
    // Affectors that work relative to their emitters, the exhaust among them, also need an entry
    // for each emitter of the system. The emitters must therefore exist before this is called. The
    // entries start from identity matrices.
    if (auto* local = dynamic_cast<ZUN::ZUN_LocalParticleAffector*>(affector.get())) {
        local->Configure(0, system->GetCapacity(), params, world);
        for (size_t i = 0; i < system->GetEmitterCount(); ++i)
            local->AddEmitterEntry(system->GetEmitter(i), ZUN::GMatrix::IDENTITY, params, ZUN::GMatrix::IDENTITY);
    } else {
        affector->Configure(0, system->GetCapacity(), params, world);
    }
    // The system gets a plain pointer and the store the ownership. Moving the unique pointer does
    // not move the object, so the system's pointer stays good as long as the store keeps it.
    system->AddAffector(affector.get());
    return m_particleManager.AddAffector(std::move(affector));
}

int CXR_GraphicsManager::CreateParticleSystem(uint32_t emitterCount, const char* systemFile, const char* typeFile,
                                              const char* overrideFolder, std::vector<ZUN::CPointEmitter*>* emitters,
                                              std::string* reason)
{
    if (m_particleManager.GetSystemCount() == 0) m_particleManager.PrepareSlots();
    ZUN_SLegacyPType overrideType;
    bool haveOverride = false;
    // The override is looked for under the type file's bare name in the other folder. If it is
    // missing there, the effect keeps its usual picture and colours and no error is given.
    if (overrideFolder && *overrideFolder && typeFile) {
        std::string name = typeFile;
        const size_t cut = name.find_last_of("\\/");
        if (cut != std::string::npos) name = name.substr(cut + 1);
        haveOverride = LoadRecord(std::string(overrideFolder) + "\\" + name, overrideType, nullptr);
    }
    const ParticleManager::Pair* pair =
        LoadParticlePair(systemFile, typeFile, nullptr, nullptr, haveOverride ? &overrideType : nullptr, reason);
    if (!pair) return -1;
    const int slot = ParticleManager::TypeSlot(pair->type.m_szPTypeName);
    // A slot has one system. A later call for the same slot only adds its pair, and its emitter
    // count has no effect on the system that is there.
    if (!m_particleManager.GetSystem(slot)) {
        // The picture's name decides the rendering: with "3d" in it the system uses another effect
        // file, another technique and another mode of loading the texture.
        const bool threeD = std::strstr(pair->type.m_szTextureName, "3d") != nullptr;
        const char* effect = threeD ? "NGParticle.fx" : "GenericParticle.fx";
        ZUN::ITexture* texture = m_particleManager.LoadParticleTexture(pair->type.m_szTextureName, kParticlePictures,
                                                                      threeD ? 0 : 1);
        std::string why;
        ZUN::CParticleSystem* system = m_particleManager.CreateParticleSystem(
            pair->system.m_szSystemName, effect, texture, pair->system.m_uiMaxParticles, emitterCount, 0,
            pair->system.m_vParticleUvSize.x, pair->system.m_fFrameRate, &why);
        if (!system) {
            if (reason) *reason = why;
            return -1;
        }
        system->SetTechnique(threeD ? "Default" : "DefaultZTest");
        // Each slot starts its random numbers from its own value, slot 0 from 1, so two systems do
        // not run the same sequence.
        system->SetSeed(uint32_t(slot + 1));
        ZUN::SPointEmissionParams params;
        FillEmissionParams(params, pair->type, pair->system);
        m_particleManager.CreateEmitters(pair->type.m_szPTypeName, emitterCount, pair->system.m_fEmissionRate,
                                         pair->system.m_fEmissionRateBias, pair->system.m_uiMaxParticles, system,
                                         params, slot);
        m_particleManager.SetSystem(slot, system);
        // In the world's list: the world orders its particles by depth each frame.
        if (m_pWorld) m_pWorld->JoinParticleSystem(system);
        m_particleManager.RegisterEntry(slot, &pair->system, &pair->type);
        // Last in the set-up: it reads the system's emitters, which CreateEmitters made, and may
        // change the technique set above.
        CreateParticleAffector(slot, system, *pair);
    }
    if (emitters) {
        emitters->clear();
        ZUN::CParticleSystem* system = m_particleManager.GetSystem(slot);
        // The list is cut to the number asked for, as a system made by an earlier call can have
        // more emitters.
        for (size_t i = 0; system && i < system->GetEmitterCount() && i < emitterCount; ++i)
            emitters->push_back(system->GetEmitter(i));
    }
    // Numbered variants, until one whose own two files both fail to load (with the
    // unnumbered files as fallbacks every variant would give a pair: the loop never ended).
    for (unsigned n = 1; n < 100; ++n) {
        // The variants count up without gaps: if number 1 is there and number 2 is not, number 3
        // is not looked for. When one of a variant's two files is missing, the unnumbered one
        // stands in for it below.
        const std::string s = Numbered(systemFile, n), t = Numbered(typeFile, n);
        ZUN_SLegacyPSystem probeSystem;
        ZUN_SLegacyPType probeType;
        // Asked of the file layer first: a variant that is not there is no read error.
        const bool hasSystem = FileExists(s.c_str()) && LoadRecord(s, probeSystem, nullptr);
        const bool hasType = FileExists(t.c_str()) && LoadRecord(t, probeType, nullptr);
        if (!hasSystem && !hasType) break;
        LoadParticlePair(s.c_str(), t.c_str(), systemFile, typeFile, haveOverride ? &overrideType : nullptr);
    }
    // The slot is returned even when the system was there already, so the caller can use it either
    // way.
    return slot;
}
