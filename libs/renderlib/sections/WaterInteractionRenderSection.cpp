/*
 * Simulates the nearest visible water in the update phase and draws it ahead of the section's
 * other objects. The choice is handed over through two slots: UpdateWaterInteraction writes
 * m_active[m_choiceSlot], SyncPhase prepares that object and swaps the slots, and Render reads
 * m_active[m_drawSlot], so a choice still being made does not reach drawing. TryAddObject fills
 * the list the choice is made from, and the wheel positions must be set again before every step.
 */
#include "libs/renderlib/sections/WaterInteractionRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/WRSPlugInInterface.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/WaterMeshController.h"
#include "platform/render/WaterSimulation.h"

namespace RenderLib {

namespace {
// Farther than any water the camera can see.
constexpr float kNoWaterDistance = 1.0e9f;
} // namespace

static TWorldSectionRegistrar<WaterInteractionRenderSection> s_waterKind(WaterInteractionRenderSection::kClassId);

WaterInteractionRenderSection::~WaterInteractionRenderSection()
{
    if (m_bSimulationStarted) ZUN::WaterSimulation::GetInstance().EndLevel();
}

int WaterInteractionRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads,
                                              Base3dWorld* world)
{
    m_bSimulationStarted = false;
    return DefaultRenderSection::Initialize(device, threads, world);
}

bool WaterInteractionRenderSection::TryAddObject(ZUN::CObject3d* object)
{
    Base3dWorld* world = GetWorld();
    const SceneEnvSettings* env = world ? world->GetSceneEnvSettings() : nullptr;
    if (env && env->WaterSimulation.EnableSimulation && ZUN::WaterMeshController::IsSimulationEnabled()) {
        // Set before it is known whether the object is water, so the destructor ends the level
        // even if none was registered.
        m_bSimulationStarted = true;
        if (ZUN::WaterMeshController::AddFromObject(object)) {
            ZUN::WaterMeshController* controller = ZUN::WaterMeshController::Of(object);
            // The parameters are read, changed and written back so that values other than the two
            // wave limits survive.
            ZUN::WaterMeshParameters params = controller->GetParameters();
            params.values[1] = env->WaterSimulation.MaxWaveDepth;
            params.values[2] = env->WaterSimulation.MaxWaveHeight;
            controller->SetParameters(params);
            m_waterObjects.push_back(object);
        }
    }
    return DefaultRenderSection::TryAddObject(object);
}

int WaterInteractionRenderSection::Update(ZUN::CCamera* camera, float time, float elapsed)
{
    if (!(GetEnableFlags() & kEnableUpdate)) return 1;
    return DefaultRenderSection::Update(camera, time, elapsed);
}

int WaterInteractionRenderSection::UpdateWaterInteraction(ZUN::CCamera* camera, float elapsed)
{
    // Returning here makes no new choice, so with none pending SyncPhase leaves the water
    // published last in the draw slot.
    if (!(GetEnableFlags() & kEnableUpdate) || !m_pWheelPositions || !camera) return 1;
    ++m_steps;
    m_bChoicePending = true;
    // This slot may still hold an older choice; once cleared, a step with no visible water
    // publishes null and Render draws none up front.
    m_active[m_choiceSlot] = nullptr;
    float best = kNoWaterDistance;
    const ZUN::GVector3 eye = camera->GetWorldPosition();
    for (ZUN::CObject3d* object : m_waterObjects) {
        ZUN::WaterMeshController* controller = ZUN::WaterMeshController::Of(object);
        if (!controller || !controller->IsVisible(eye)) continue;
        const float distance = controller->GetDistToCamera();
        // Only a strictly nearer object replaces the choice: for distances 40, 25 and 25 the
        // second object is kept.
        if (distance < best) {
            m_active[m_choiceSlot] = object;
            best = distance;
        }
    }
    ZUN::CObject3d* chosen = m_active[m_choiceSlot];
    ZUN::CObject3d* drawn = m_active[m_drawSlot];
    // Another water, or another car whose wheels are handed over: the rings of the wheels
    // handed so far are not this car's in this water.
    const bool otherCar = TakeSlotChange();
    // The reset comes before the new wheel positions are added, so a new car in the same water
    // starts without the former one's rings.
    if (drawn && (chosen != drawn || otherCar))
        if (ZUN::WaterMeshController* old = ZUN::WaterMeshController::Of(drawn)) old->ResetWheelsPos();
    if (ZUN::WaterMeshController* controller = ZUN::WaterMeshController::Of(chosen)) {
        // A mesh not yet prepared for drawing is still simulated, without the wheels.
        if (controller->IsMeshPrepared()) controller->AddWheelsPos(*m_pWheelPositions);
        Base3dWorld* world = GetWorld();
        controller->SetWorld(world);
        if (world)
            ZUN::WaterSimulation::GetInstance().PlatformSetSchedulers(&world->GetTaskScheduler(),
                                                                      &world->GetSecondScheduler());
        const SceneEnvSettings* env = world ? world->GetSceneEnvSettings() : nullptr;
        // The limits are taken again each step, so a changed environment reaches water that was
        // registered earlier.
        if (env) controller->SetWaveLimits(env->WaterSimulation.MaxWaveDepth, env->WaterSimulation.MaxWaveHeight);
        controller->UpdateMesh(elapsed);
    }
    // Used up: without new positions the next step returns early.
    m_pWheelPositions = nullptr;
    return 1;
}

void WaterInteractionRenderSection::DrawWaterMeshes(ZUN::CObject3d* water, ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    // The object's own render records that it drew itself; its meshes, moved by the waves,
    // are drawn here as the section's drawer draws any object's.
    const std::vector<ZUN::TRef<ZUN::CMesh>>* meshes = water->GetMeshArray();
    if (!meshes || !device) return;
    m_waterItems.clear();
    // Sized in full before addresses are taken, since growth would move the items; clearing first
    // resets each one to its defaults.
    m_waterItems.resize(meshes->size());
    SectionDrawList list;
    for (size_t i = 0; i < meshes->size(); ++i) {
        ZUN::CMesh* mesh = (*meshes)[i].Get();
        // Null meshes and those the drawer cannot batch are left out, and their slots stay unused.
        if (!mesh || PrepareSectionMesh(mesh)) continue;
        SectionDrawItem& item = m_waterItems[i];
        item.mesh = mesh;
        item.worldMatrix = &water->GetWorldMatrix();
        item.object = water;
        list.push_back(&item);
    }
    if (!list.empty()) DrawObjects(list, device, camera, false);
}

void WaterInteractionRenderSection::SyncPhase()
{
    DefaultRenderSection::SyncPhase();
    // Swapping without a new choice would bring back the water of the publication before.
    if (!m_bChoicePending) return;
    if (ZUN::WaterMeshController* controller = ZUN::WaterMeshController::Of(m_active[m_choiceSlot]))
        controller->PrepareToRender();
    // Starting from choice 0 and draw 1, one pass gives draw 0 and choice 1, the next draw 1 and
    // choice 0, so the two never name the same slot.
    m_drawSlot = m_choiceSlot;
    m_choiceSlot ^= 1;
    m_bChoicePending = false;
}

int WaterInteractionRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                                          uint32_t firstIndex, float time, float elapsed)
{
    if (!(GetEnableFlags() & kEnableRender)) {
        // The default render, which otherwise begins the record, is not reached on this path.
        BeginDrawnRecord();
        return 1;
    }
    ZUN::CObject3d* water = m_active[m_drawSlot];
    uint32_t kept = 0;
    bool drewWater = false;
    if (water) {
        // Saved because the flags are overwritten to keep the water out of the default render.
        kept = water->GetFlags();
        ZUN::WaterMeshController* controller = ZUN::WaterMeshController::Of(water);
        if (controller && controller->IsMeshPrepared()) {
            water->Render(&GetStateContext(), device, camera, 0);
            DrawWaterMeshes(water, device, camera);
            drewWater = true;
            // Drawn already: the plug-in's list passes over it.
            water->SetFlags(1, ~0u);
        }
    }
    const int result = DefaultRenderSection::Render(device, camera, visibility, firstIndex, time, elapsed);
    if (water) {
        // Without this the water would stay hidden after the frame, and WalkVisible would go on
        // skipping it.
        water->SetFlags(kept, ~0u);
        // The default render began the record; the water drawn before it joins it.
        if (drewWater) RecordDrawn(water);
    }
    return result;
}

} // namespace RenderLib
