/*
 * Runs the race's world on top of the shared base world: it loads the stage's files, joins and
 * leaves the engine, and feeds water, sounds, lens drops, reflections and particles to the parts
 * that draw them. Updating and rendering keep separate copies of much of their state, and the
 * synchronisation between them moves values from one side to the other. Many setters only stage a
 * value, which is taken up at the next synchronisation or render. Update does nothing until the
 * world is activated for a race, and rendering follows the active flag from the synchronisation
 * after that.
 */
#include "libs/gamelib/GameWorld.h"

#include "libs/gamelib/Overprint3DContainer.h"
#include "libs/gamelib/PhyFileObjects.h"
#include "libs/gamelib/SoundInputBuilder.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <unordered_set>
#include <cmath>
#include <mutex>
#include <utility>

#include "libs/genericlib/Memory.h"
#include "libs/iolib/FileLayer.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/DrawTexturedQuad2d.h"
#include "libs/zunutils/RenderStateCodes.h"
#include "platform/render/Mesh.h"
#include "libs/genericlib/Registry.h"
#include "libs/renderlib/scene/RenderTargetInterface.h"
#include "libs/renderlib/scene/DropManager.h"
#include "libs/renderlib/scene/PlanarEnvMapScene.h"
#include "libs/renderlib/sections/WaterInteractionRenderSection.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/world/ThreadWorldHelper.h"
#include "platform/engine/Object.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Engine.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/LODModel3d.h"
#include "platform/render/Light.h"
#include "platform/render/Object3d.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/Texture.h"

namespace ZUN {

namespace {

// The middle of a box.
GVector3 BoxCentre(const GBox& box)
{
    return {(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, (box.min.z + box.max.z) * 0.5f};
}

// The race's world is made by the engine's world registry under its class id.
const TRegistrar<CWorld, CGameWorld, uint32_t> s_gameWorldKind(CGameWorld::kClassId);

// The shared targets that may hold another race's last picture: the scene colours without
// and with anti-aliasing.
constexpr uint32_t kWarmUpTargets[] = {RenderLib::kTargetSceneColorNoAA0, RenderLib::kTargetSceneColorNoAA1,
                                       RenderLib::kTargetSceneColor0, RenderLib::kTargetSceneColor1};

// One source serves every world of the process. It is atomic because it may be installed on one
// thread while another looks it up; null means that there is no shadow hand-over.
std::atomic<CGameWorld::ShadowHandOverSource> s_shadowHandOverSource{nullptr};

} // namespace

void CGameWorld::SetShadowHandOverSource(ShadowHandOverSource source) { s_shadowHandOverSource.store(source); }

CGameWorld::ShadowHandOverSource CGameWorld::GetShadowHandOverSource() { return s_shadowHandOverSource.load(); }

// Asks the installed source for the hand-over that belongs to this world's thread manager. The
// result is null without a source or without a thread manager, so callers test it. The source is
// loaded once into a local, so a change between the test and the call has no effect.
RenderLib::ShadowHandOver* CGameWorld::FindShadowHandOver() const
{
    const ShadowHandOverSource source = s_shadowHandOverSource.load();
    return source && GetThreadManager() ? source(GetThreadManager()) : nullptr;
}

CGameWorld::CGameWorld()
{
    D3DXMatrixIdentity(&m_nearMatrix);
}

CGameWorld::~CGameWorld()
{
    // The race gave its sounds back when it ended (ClearAnimatedObjects): a later race's
    // sounds are not this world's to give back.
    m_animated.clear();
    m_seqMng.Clear();
    // Goes before the loop over the pending list: it takes the world's own two synchronisations
    // out of that list, so the loop cannot free them a second time.
    RemoveThreadSyncs();
    for (ThreadSync* s : m_pending) s->Free();
    m_pending.Clear();
    ReleaseTargets();
    if (m_pNearObject) ObjectRef::Release(m_pNearObject);
    if (m_pFocusObject) ObjectRef::Release(m_pFocusObject);
    // Each queued change holds a reference taken when it was queued. Those that no synchronisation
    // has applied are given back here.
    for (auto& change : m_particleChanges) ObjectRef::Release(change.first);
    ReleaseEnvironmentMaterials();
}

void CGameWorld::ReleaseEnvironmentMaterials()
{
    // A material let go draws as it did before the map.
    for (SEnvironmentMaterial& m : m_envMaterials) {
        // The technique is put back while the reference is still held, since the release may be
        // the last one.
        m.material->SetTechniqueByHandle(m.mainTechnique);
        ObjectRef::Release(m.material);
    }
    m_envMaterials.clear();
}

// Collects the object's effect materials that own the planar technique and returns how many there
// are. The earlier collection is let go first, so a null object simply empties it. An object
// without a fitting material stays remembered in m_envObject, which keeps RequestPlanarEnvMap from
// looking for another.
size_t CGameWorld::SetEnvironmentMaterials(CObject3d* object)
{
    m_envObject = object;
    ReleaseEnvironmentMaterials();
    m_fPlanarHeight = 0.0f;
    if (!object) return 0;
    GBox box{};
    // The mirror plane lies at the height of the box's middle in the world. A local box from y = 0
    // to y = 2 on an unturned, unscaled object standing at y = 5 gives a plane at 6. With no box,
    // or a height that is not finite, the plane stays at 0.
    if (object->GetLocalBoundingBox(&box)) {
        const GVector3 middle = BoxCentre(box);
        GVector3 at;
        D3DXVec3TransformCoord(&at, &middle, &object->GetWorldMatrix());
        if (std::isfinite(at.y)) m_fPlanarHeight = at.y;
    }
    const auto* meshes = object->GetMeshArray();
    if (!meshes) return 0;
    for (const auto& mesh : *meshes) {
        Material* material = mesh ? mesh->GetMaterial() : nullptr;
        const CEffect* effect = material && material->GetClassId() == Material::kClassEffectMaterial
                                    ? material->GetEffect()
                                    : nullptr;
        if (!effect) continue;
        // Several meshes can share a material. One record means one reference and one restore for
        // it.
        if (std::any_of(m_envMaterials.begin(), m_envMaterials.end(),
                        [&](const SEnvironmentMaterial& m) { return m.material == material; }))
            continue;
        SEnvironmentMaterial record;
        record.material = material;
        // The technique in use serves as the main one unless the effect has a technique of the
        // main name, whose handle then replaces it in the loop below.
        record.mainTechnique = material->GetTechnique();
        for (size_t i = 0; i < effect->GetTechniqueCount(); ++i) {
            const CEffect::Technique& t = effect->GetTechnique(i);
            if (t.name == kPlanarTechnique) record.planarTechnique = t.handle;
            else if (t.name == kMainTechnique) record.mainTechnique = t.handle;
        }
        // A material without the planar technique cannot show the map, so it is neither recorded
        // nor referenced.
        if (!record.planarTechnique) continue;
        ObjectRef::AddRef(material);
        m_envMaterials.push_back(record);
    }
    return m_envMaterials.size();
}

namespace {

// Gives the first scene in list order with the planar class id, or null. The id test is what
// permits the static cast.
RenderLib::CPlanarEnvMapScene* FindPlanarScene(const RenderLib::Base3dWorld& world)
{
    for (size_t i = 0; i < world.GetSceneListCount(); ++i) {
        RenderLib::CWorldScene* scene = world.GetSceneAt(i);
        if (scene && scene->GetClassId() == RenderLib::kScenePlanarEnvMap)
            return static_cast<RenderLib::CPlanarEnvMapScene*>(scene);
    }
    return nullptr;
}

} // namespace

// Decides at each synchronisation whether the planar map is wanted. While no object is set it
// tries the first object of the interactive water section, so water that arrives late is still
// found. The scene is told even when the answer is no, which withdraws an earlier request.
void CGameWorld::RequestPlanarEnvMap()
{
    if (!m_envObject)
        if (auto* water = dynamic_cast<RenderLib::WaterInteractionRenderSection*>(
                FindRenderSection(kInteractiveWaterSectionId)))
            if (!water->GetWaterObjects().empty()) SetEnvironmentMaterials(water->GetWaterObjects().front());
    m_bRenderPlanar = m_bPlanarEnvMap && !m_envMaterials.empty();
    if (RenderLib::CPlanarEnvMapScene* scene = FindPlanarScene(*this)) scene->Request(m_bRenderPlanar, m_fPlanarHeight);
}

void CGameWorld::ApplyEnvironmentMaterials()
{
    if (m_envMaterials.empty()) return;
    // The map of this frame: drawn by the scene only while its camera stands over the plane.
    const RenderLib::CPlanarEnvMapScene* scene = m_bRenderPlanar ? FindPlanarScene(*this) : nullptr;
    // The map counts only if it was requested, was mirrored and has a texture. Otherwise the
    // recorded materials all fall back to their main technique together, so none of them shows a
    // picture that was not drawn for this view.
    ITexture* map = scene && scene->IsRequested() && scene->IsMirrored() ? scene->GetTexture() : nullptr;
    for (SEnvironmentMaterial& m : m_envMaterials) {
        if (map) {
            m.material->SetUnknownResource(kPlanarTextureParam, map);
            m.material->SetTechniqueByHandle(m.planarTechnique);
        } else {
            m.material->SetTechniqueByHandle(m.mainTechnique);
        }
    }
    // The condition picks the counter and the increment then applies to it, so each call that has
    // materials raises exactly one of the two.
    ++(map ? m_uiPlanarFrames : m_uiMainFrames);
}

// Takes in the stage's files and stops at the first that fails, returning false with a reason made
// of the key, the file and the cause. A null or empty name means that the stage does not give that
// file. Steps done before a refusal are not undone.
bool CGameWorld::Load(const char* worldSettings, const char* environment, const char* sequence,
                      const char* renderPipe, std::string* reason)
{
    auto named = [](const char* file) { return file && *file; };
    auto refuse = [&](const char* key, const char* file, const std::string& why) {
        if (reason) *reason = std::string(key) + " \"" + file + "\": " + why;
        return false;
    };
    // Read as the XML manager reads them: an installation ships their binary images.
    if (named(worldSettings) && !ScopedXmlDocument(worldSettings).IsLoaded())
        return refuse("WorldSettings", worldSettings, "cannot be read");
    if (named(renderPipe)) {
        if (!named(environment)) return refuse("RenderPipeFile", renderPipe, "the stage names no EnvFile to light it");
        // An environment the world had before is no light for this stage.
        if (!ScopedXmlDocument(environment).IsLoaded())
            return refuse("EnvFile", environment, "no environment can be read from it");
        // The sections, the camera and the scenes the pipeline names, lit by the environment.
        if (!Configure(renderPipe, environment, named(worldSettings) ? worldSettings : nullptr)) {
            // One failure of Configure can come from either file. If the world holds no
            // environment settings afterwards the environment is named as the cause, otherwise the
            // pipeline.
            if (!GetSceneEnvSettings()) return refuse("EnvFile", environment, "no environment can be read from it");
            return refuse("RenderPipeFile", renderPipe, "no world configuration can be read from it");
        }
        // Both calls follow Configure, since the lights are made from the configuration it read;
        // without a configuration MakeConfiguredLights returns at once.
        CreateScenesFromConfig();
        MakeConfiguredLights();
        m_renderPipeFile = renderPipe;
    } else if (named(environment) && !LoadSceneEnvSettings(environment)) {
        return refuse("EnvFile", environment, "no environment can be read from it");
    }
    if (named(sequence)) {
        // Read through the XML manager, which opens the installation's binary image of it:
        // its reader says why it could not.
        m_seqMng.Clear();
        std::string why;
        if (!m_seqMng.Load(sequence, &why)) return refuse("SeqFile", sequence, why);
        m_sequenceFile = sequence;
    }
    // A configured world read its world settings with its environment.
    if (named(worldSettings) && !named(renderPipe)) LoadWorldSettings(worldSettings);
    // A loaded world stays still until ActivateForRace starts it.
    m_bActive = false;
    return true;
}

// Makes the lights that the configuration names and the world does not have yet. An empty name
// makes nothing, and a light that is found is used as it is. If no light had to be made, the
// world's lights and environment are left alone.
void CGameWorld::MakeConfiguredLights()
{
    const RenderLib::sWorldXmlConfigXML* configuration = GetConfiguration();
    if (!configuration) return;
    bool made = false;
    auto make = [&](const TString& name, uint32_t classId, CObject3d* held) {
        if (name.empty() || held) return held;
        auto* light = new CLight(classId);
        light->SetId(CObjectId(name.c_str()).Get64());
        AddLight(light);
        made = true;
        return static_cast<CObject3d*>(light);
    };
    CObject3d* statics = make(configuration->LightForStatics, kClassDirectionalLight,
                              FindDirectionalLight(configuration->LightForStatics.c_str()));
    // One name may serve both static and dynamic objects. The light found or made for the first is
    // then used for the second without another search.
    CObject3d* dynamics = configuration->LightForDynamics == configuration->LightForStatics
                              ? statics
                              : make(configuration->LightForDynamics, kClassDirectionalLight,
                                     FindDirectionalLight(configuration->LightForDynamics.c_str()));
    CObject3d* ambient =
        make(configuration->AmbientLight, kClassAmbientLight, FindAmbientLight(configuration->AmbientLight.c_str()));
    if (!made) return;
    // An ambient light is taken by its name with the environment's suffix only: the world is
    // told its lights outright.
    SetConfiguredLights(statics, dynamics, ambient);
    // Lit now: the world's reset copies its lights back into the environment before applying it.
    ApplyEnvironment();
}

// Attaches the world to the engine and posts its addition to the live worlds. A world that has
// joined already answers true and posts nothing more, and a null engine only reports the present
// state. The flag follows the result of the post, so a refused post leaves the world not joined.
bool CGameWorld::JoinEngine(CEngine* engine, RenderLib::RenderTargetInterface* targets)
{
    if (!engine || m_bJoinedEngine) return m_bJoinedEngine;
    if (!AttachToEngine(engine, targets)) return false;
    m_bJoinedEngine = RenderLib::PostWorldChange(engine->GetThreadManager(), engine->GetWorldManager(), this,
                                                 RenderLib::kWorldChangeAdd | RenderLib::kWorldChangeSort);
    return m_bJoinedEngine;
}

void CGameWorld::LeaveEngine()
{
    if (!m_bJoinedEngine) return;
    // Cleared before anything else, so a second call returns at once and Shutdown runs here once
    // for each join.
    m_bJoinedEngine = false;
    CEngine* engine = GetEngine();
    // The hand-over holds the world until it has left the live worlds; the shut-down's last
    // command lets the command managers go.
    if (engine)
        RenderLib::PostWorldChange(engine->GetThreadManager(), engine->GetWorldManager(), this,
                                   RenderLib::kWorldChangeRemove | RenderLib::kWorldChangeSort);
    Shutdown();
}

// After the base world's transfer, looks through the same objects for the materials the race
// drives itself: those whose effect has the live track's time parameter, and those of the skid
// objects. The base world's result is passed on unchanged.
int CGameWorld::TransferResources(const RenderLib::WorldResources& resources)
{
    const int result = Base3dWorld::TransferResources(resources);
    if (!resources.objects) return result;
    for (size_t i = 0; i < resources.objects->GetSize(); ++i) {
        const CObject3d* object = resources.objects->GetAt(i);
        const auto* meshes = object ? object->GetMeshArray() : nullptr;
        if (!meshes) continue;
        for (const auto& mesh : *meshes) {
            Material* material = mesh ? mesh->GetMaterial() : nullptr;
            // Add refuses a material already listed.
            if (material && material->GetClassId() == Material::kClassEffectMaterial && material->GetEffect() &&
                material->GetEffect()->HasParameter("g_LiveTrackNormalizedTime"))
                m_liveTrackMaterials.Add(material);
        }
    }
    CollectSkidMaterials(*resources.objects);
    return result;
}

// Keeps the skid materials and their colours in step: a colour is pushed only when the list took
// the material, so entry i of one belongs to entry i of the other. Two skid meshes with one
// material give one material and one colour.
void CGameWorld::CollectSkidMaterials(const TManager<CObject3d>& objects)
{
    static const uint64_t s_skid = Hash64("Skid");
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        const CObject3d* object = objects.GetAt(i);
        const auto* meshes = object && object->GetProperty(s_skid) ? object->GetMeshArray() : nullptr;
        if (!meshes) continue;
        for (const auto& mesh : *meshes) {
            Material* material = mesh ? mesh->GetMaterial() : nullptr;
            if (material && m_skidMaterials.Add(material)) m_skidColours.PushBack(0xFFFFFFFFu);
        }
    }
}

// Gives back the references SetupRaceScenes took. The slots are nulled as well, so a repeated call
// releases nothing twice.
void CGameWorld::ReleaseTargets()
{
    for (ITexture*& t : m_apTargets) {
        if (t) ObjectRef::Release(t);
        t = nullptr;
    }
}

// Prepares the world for a race and may be called again for a later one. The two thread
// synchronisations are made only if missing, while the targets, the shadow settings and the
// animated objects' sounds are taken afresh.
void CGameWorld::SetupRaceScenes()
{
    if (!m_pThreadCamera) {
        m_pThreadCamera = MemNew<CThreadCamera>();
        if (m_pThreadCamera) {
            // The identity and the links are set before AddThreadSync, because an active world
            // hands the object to the thread manager at once.
            if (GetThreadManager()) m_pThreadCamera->CopyIdentityFrom(*GetThreadManager());
            RenderLib::RenderTargetInterface* targets = GetRenderTargets();
            m_pThreadCamera->SetLinks(this, targets ? &targets->GetViewport() : nullptr);
            // Once at once, so that the camera stands on the viewport before the first frame.
            m_pThreadCamera->CallThird();
            AddThreadSync(m_pThreadCamera);
        }
    }
    if (!m_pThreadWorldData) {
        m_pThreadWorldData = MemNew<CThreadWorldData>();
        if (m_pThreadWorldData) {
            if (GetThreadManager()) m_pThreadWorldData->CopyIdentityFrom(*GetThreadManager());
            if (GetEngine()) m_pThreadWorldData->SetDevice(GetEngine()->GetRenderDevice());
            AddThreadSync(m_pThreadWorldData);
        }
    }
    ReleaseTargets();
    if (RenderLib::RenderTargetInterface* targets = GetRenderTargets())
        for (uint32_t n = 1; n <= 4; ++n) {
            // Targets are numbered from 1 and slots from 0, so target 3 is kept in slot 2. A
            // missing target leaves a null slot and takes no reference.
            ITexture* t = targets->GetTarget(n);
            if (t) ObjectRef::AddRef(t);
            m_apTargets[n - 1] = t;
        }
    if (RenderLib::ShadowHandOver* shadows = FindShadowHandOver()) shadows->TakeWorldSettings(m_shadowSettings);
    // Without a source world no search is made, and the list of animated objects stays as it is.
    if (GetSourceWorld()) FindAnimatedObjectSounds();
}

// Gathers the mesh objects that the animators move, first the source world's and then this world's
// own, and claims a sound for each. The old sounds are given back first so that they can be
// claimed again. The new list is built outside the lock and moved in whole, so another thread sees
// it either empty or complete.
void CGameWorld::FindAnimatedObjectSounds()
{
    ClearAnimatedObjects();
    RaceConstruction::SoundInputBuilder* sounds = RaceConstruction::SoundInputBuilder::GetInstalled();
    std::vector<SAnimatedObject> found;
    auto visit = [&](TManager<Object>& animators) {
        for (size_t i = 0; i < animators.GetSize(); ++i) {
            const auto* animator = dynamic_cast<const CAnimator*>(animators.GetAt(i));
            if (!animator) continue;
            for (int t = 0; t < animator->GetTargets(); ++t) {
                CObject3d* target = animator->GetTarget(t);
                if (!target || !target->GetMeshArray()) continue;
                bool known = false;
                // Two animators may move the same object. It gets one record, and so claims one
                // sound.
                for (const SAnimatedObject& record : found) known = known || record.object.Get() == target;
                if (known) continue;
                SAnimatedObject record;
                record.object = target;
                // Runs from the direct parent up to the root, so an object with no parent has an
                // empty list.
                for (CObject3d* up = target->GetParent(); up; up = up->GetParent()) record.ancestors.emplace_back(up);
                // A negative value means no sound. The record is kept even so and its centre is
                // still stored, while the placing and the freeing of sounds pass it over.
                record.sound = sounds ? sounds->ClaimObjectSound(target->GetId()) : -1;
                found.push_back(std::move(record));
            }
        }
    };
    if (CWorld* stage = GetSourceWorld()) visit(stage->GetAnimatorManager());
    visit(GetAnimatorManager());
    const std::lock_guard<std::mutex> lock(m_animatedLock);
    m_animated = std::move(found);
}

// Empties the list under the lock but gives the sounds back after it. The sound builder is
// therefore never called here with the lock held, and the records are destroyed outside it as
// well.
void CGameWorld::ClearAnimatedObjects()
{
    std::vector<SAnimatedObject> freed;
    {
        const std::lock_guard<std::mutex> lock(m_animatedLock);
        freed.swap(m_animated);
    }
    RaceConstruction::SoundInputBuilder* sounds = RaceConstruction::SoundInputBuilder::GetInstalled();
    for (const SAnimatedObject& record : freed)
        if (record.sound >= 0 && sounds) sounds->FreeObjectSound(record.sound);
}

std::vector<CGameWorld::SAnimatedObject> CGameWorld::GetAnimatedObjects() const
{
    // The caller receives a copy made under the lock, so it can walk the records while the list
    // itself is replaced.
    const std::lock_guard<std::mutex> lock(m_animatedLock);
    return m_animated;
}

// Middle step of three: rendering stores a centre in the render slot, the synchronisation copies
// it to the update slot, and the update places the sound there. A sound thus follows an earlier
// frame's picture. The render slot stays valid, so with no render in between the last centre is
// copied again.
void CGameWorld::HandOverAnimatedObjectCentres()
{
    const std::lock_guard<std::mutex> lock(m_animatedLock);
    for (SAnimatedObject& record : m_animated)
        if (record.valid[kRenderSlot]) {
            record.centre[kUpdateSlot] = record.centre[kRenderSlot];
            record.valid[kUpdateSlot] = true;
        }
}

void CGameWorld::PlaceAnimatedObjectSounds()
{
    RaceConstruction::SoundInputBuilder* sounds = RaceConstruction::SoundInputBuilder::GetInstalled();
    if (!sounds) return;
    const std::lock_guard<std::mutex> lock(m_animatedLock);
    for (const SAnimatedObject& record : m_animated) {
        // A new record has no valid update slot until one render and the synchronisation after it
        // have passed, so its sound is not put at a place that was never computed.
        if (record.sound < 0 || !record.valid[kUpdateSlot]) continue;
        sounds->PlaceObjectSound(record.sound, record.centre[kUpdateSlot]);
        ++m_animatedSoundPlacements;
    }
}

void CGameWorld::StoreAnimatedObjectCentres()
{
    const std::lock_guard<std::mutex> lock(m_animatedLock);
    for (SAnimatedObject& record : m_animated) {
        const CObject3d* object = record.object.Get();
        GBox local;
        // The local box is asked for only to learn whether the object has one, since the centre
        // comes from the world box. An object without a box is heard from its own position.
        if (object->GetLocalBoundingBox(&local)) {
            record.centre[kRenderSlot] = BoxCentre(object->GetWorldBoundingBox());
        } else {
            record.centre[kRenderSlot] = object->GetWorldPosition();
        }
        record.valid[kRenderSlot] = true;
    }
}

// Gives the synchronisation to the thread manager if the world is active, otherwise keeps it
// waiting for ActivateForRace. While it waits it is the world's to free; after that it is taken
// back through the manager's Remove.
void CGameWorld::AddThreadSync(ThreadSync* sync)
{
    if (!sync) return;
    if (m_bActive && GetThreadManager()) GetThreadManager()->Add(sync);
    else m_pending.PushBack(sync);
}

void CGameWorld::RemoveThreadSync(ThreadSync* sync)
{
    if (!sync) return;
    for (size_t i = 0; i < m_pending.Count(); ++i)
        if (m_pending[i] == sync) {
            // The last entry fills the gap, so the order is not kept: taking B out of A, B, C, D
            // leaves A, D, C.
            m_pending[i] = m_pending[m_pending.Count() - 1];
            m_pending.PopBack();
            sync->Free();
            return;
        }
    // It was not waiting, so it can only have been handed to the thread manager.
    if (CThreadManager* threads = GetThreadManager()) threads->Remove(sync);
}

// Starts the race: the waiting synchronisations go to the thread manager, or keep waiting if there
// is none, and the warm-up begins again from zero. The sequences are told the live worlds, the
// render textures and this world before their reset, so the reset works on the new bindings.
void CGameWorld::ActivateForRace()
{
    if (CThreadManager* threads = GetThreadManager()) {
        for (ThreadSync* s : m_pending) threads->Add(s);
        m_pending.Clear();
    }
    m_bActive = true;
    m_iWarmUp = 0;
    m_bUpdatedSinceSync = false;
    m_seqMng.SetLiveWorlds(GetEngine() ? GetEngine()->GetWorldManager() : nullptr);
    m_seqMng.ObserveRenderTextures(CXR_Z2dManager::GetInstance());
    m_seqMng.BindWorld(this);
    m_seqMng.Reset();
}

// Stops Update at once, while Render goes on until the next synchronisation copies the flag.
// Synchronisations already handed to the thread manager stay there; RemoveThreadSyncs is what
// takes them out.
void CGameWorld::Deactivate()
{
    m_bActive = false;
    m_iWarmUp = 0;
    m_bUpdatedSinceSync = false;
}

void CGameWorld::RemoveThreadSyncs()
{
    if (m_pThreadCamera) {
        // The links are cut before the removal, so the object no longer points at this world or
        // its viewport, whatever becomes of it afterwards.
        m_pThreadCamera->SetLinks(nullptr, nullptr);
        RemoveThreadSync(m_pThreadCamera);
        m_pThreadCamera = nullptr;
    }
    if (!m_pThreadWorldData) return;
    // Still waiting for the activation: it was never the engine's.
    for (size_t i = 0; i < m_pending.Count(); ++i)
        if (m_pending[i] == m_pThreadWorldData) {
            m_pending[i] = m_pending[m_pending.Count() - 1];
            m_pending.PopBack();
            m_pThreadWorldData->Free();
            m_pThreadWorldData = nullptr;
            return;
        }
    if (GetThreadManager()) GetThreadManager()->Remove(m_pThreadWorldData);
    m_pThreadWorldData = nullptr;
}

namespace {
// The cockpit request is made by the race's set-up on the loading thread as well as on the
// main one, and taken at the world's synchronisation on the main thread.
std::mutex s_cockpitRequestLock;
} // namespace

// Stages the view for the next synchronisation. Repeating the present request does nothing, so a
// caller may ask every frame without the lighting being set again. Of two different requests
// before one synchronisation, the later is applied.
void CGameWorld::SetCockpitView(bool inside)
{
    std::lock_guard<std::mutex> guard(s_cockpitRequestLock);
    const int request = inside ? 1 : 0;
    if (request == m_iCockpitRequest) return;
    m_iCockpitRequest = request;
    m_bCockpitPending = true;
    m_bInside = inside;
}

void CGameWorld::ApplyCockpitView()
{
    std::lock_guard<std::mutex> guard(s_cockpitRequestLock);
    // A request of -1 means that no view has been asked for yet, and the lighting is then left as
    // it stands.
    if (!m_bCockpitPending || m_iCockpitRequest == -1) return;
    m_bCockpitPending = false;
    // Inside, the cockpit's own lighting records light the car's interior.
    SetCockpitLighting(m_bInside);
    ++m_uiCockpitApplications;
}

void CGameWorld::SetNearObject(CObject3d* object, const GMatrix& matrix)
{
    // The new reference is taken before the old one is given back, so handing in the same object
    // again cannot destroy it in between. A null object clears the slot, and the matrix is stored
    // in either case.
    if (object) ObjectRef::AddRef(object);
    if (m_pNearObject) ObjectRef::Release(m_pNearObject);
    m_pNearObject = object;
    m_nearMatrix = matrix;
}

void CGameWorld::SetFocusObject(CObject3d* object)
{
    // References change hands in the same order as in SetNearObject. The volume follows at the
    // next synchronisation.
    if (object) ObjectRef::AddRef(object);
    if (m_pFocusObject) ObjectRef::Release(m_pFocusObject);
    m_pFocusObject = object;
}

void CGameWorld::BuildFocusVolume()
{
    // Built while neither side runs: the object's matrix is the main side's, the volume the
    // render side's.
    GBox box{};
    if (!m_pFocusObject || !m_pFocusObject->GetLocalBoundingBox(&box)) {
        // The whole record is reset when there is no object or no box, so the render side does not
        // go on with the volume of an earlier one.
        m_focusVolume = SFocusVolume{};
        return;
    }
    m_focusVolume.set = true;
    m_focusVolume.box = box;
    m_focusVolume.matrix = m_pFocusObject->GetWorldMatrix();
    m_focusVolume.object = m_pFocusObject;
}

// Fits a capsule around the near object, which the next synchronisation gives to the render
// device. Without an object or a camera the capsule keeps its last values; an object beyond the
// distance limit switches it off.
void CGameWorld::UpdateNearObjectOccluder()
{
    CCamera* camera = GetCurrentCamera();
    if (!m_pNearObject || !camera) return;
    const GBox& box = m_pNearObject->GetBoundingBox();
    const GVector3 local = BoxCentre(box);
    GVector3 centre;
    D3DXVec3TransformCoord(&centre, &local, &m_nearMatrix);
    const GVector3 eye = camera->GetWorldPosition();
    const GVector3 d{centre.x - eye.x, centre.y - eye.y, centre.z - eye.z};
    // Squared distance is compared with a squared limit, which saves the square root.
    if (d.x * d.x + d.y * d.y + d.z * d.z > kNearObjectDistanceSq) {
        m_capsule.enabled = false;
        return;
    }
    const float halfX = (box.max.x - box.min.x) * 0.5f, halfZ = (box.max.z - box.min.z) * 0.5f;
    m_capsule.enabled = true;
    // The radius is half the box's ground diagonal and half as much again. A box 6 wide and 8 long
    // has halves of 3 and 4, a half diagonal of 5 and so a radius of 7.5. In the same way a height
    // of 2 gives a half height of 1.5.
    m_capsule.radius = 1.5f * std::sqrt(halfX * halfX + halfZ * halfZ);
    m_capsule.halfHeight = 1.5f * (box.max.y - box.min.y) * 0.5f;
    m_capsule.centre = centre;
    // The matrix's second row is the object's own up axis in the world, so the capsule leans with
    // the car. It is not made unit length here.
    m_capsule.axis = {m_nearMatrix.m[1][0], m_nearMatrix.m[1][1], m_nearMatrix.m[1][2]};
}

void CGameWorld::SetWaterCars(const SWaterCar* cars, size_t count)
{
    // A null pointer counts as no cars whatever the count says, and the list becomes empty.
    m_waterCars.assign(cars, cars + (cars ? count : 0));
}

void CGameWorld::PushWaterWheels(const GBox& box, const GMatrix& place)
{
    // The wheels stand at the box's bottom corners, an eighth of its length and width in.
    const float insetX = (box.max.x - box.min.x) * 0.125f, insetZ = (box.max.z - box.min.z) * 0.125f;
    // With a box from -2 to 2 in x the inset is 0.5, so the wheels stand at -1.5 and 1.5. Each box
    // adds up to four places; one that is not finite after the transform is left out.
    for (const float x : {box.min.x + insetX, box.max.x - insetX})
        for (const float z : {box.min.z + insetZ, box.max.z - insetZ}) {
            const GVector3 local{x, box.min.y, z};
            GVector3 at;
            D3DXVec3TransformCoord(&at, &local, &place);
            if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) continue;
            m_waterWheels.PushBack(GVector4{at.x, at.y, at.z, 0.0f});
        }
}

// Rebuilds the wheel list at each update from the section's slotted object and the other cars. If
// there is neither, it returns before the list is cleared and hands nothing over.
void CGameWorld::HandWaterItsWheels()
{
    auto* water = dynamic_cast<RenderLib::WaterInteractionRenderSection*>(FindRenderSection(kInteractiveWaterSectionId));
    if (!water) return;
    CObject3d* target = water->GetSlotObject();
    GBox box;
    const bool slotted = target && target->GetLocalBoundingBox(&box);
    if (!slotted && m_waterCars.empty()) return;
    m_waterWheels.Clear();
    // The car's body is placed by the matrix it was handed as the near object with.
    if (slotted) PushWaterWheels(box, target == m_pNearObject ? m_nearMatrix : target->GetWorldMatrix());
    for (const SWaterCar& car : m_waterCars) PushWaterWheels(car.box, car.place);
    water->SetWheelPositions(&m_waterWheels);
    ++m_waterWheelHandOvers;
}

int CGameWorld::Update(float time, float elapsed)
{
    if (!m_bActive) return 1;
    // Tells the synchronisation that an update has run, so that synchronisations without one do
    // not use up the warm-up.
    m_bUpdatedSinceSync = true;
    // The sounds and the wheels are handed over before the base world's update. The near object's
    // occluder comes after it, and the sequences are advanced and their frame closed last.
    PlaceAnimatedObjectSounds();
    HandWaterItsWheels();
    const int result = Base3dWorld::Update(time, elapsed);
    UpdateNearObjectOccluder();
    m_seqMng.Update(elapsed, time);
    m_seqMng.EndFrame();
    return result;
}

// Moves state between the two sides: the active flag, the warm-up count and the focus volume go to
// rendering, and the animated objects' centres come back from it. Changes to the particle lists
// are made here too. The base world's own synchronisation comes last, so it meets the lists and
// requests already up to date.
void CGameWorld::SyncPhase()
{
    m_bRenderActive = m_bActive;
    // Copied before the count is raised: after the first update rendering still sees 0 while the
    // count becomes 1.
    m_iRenderWarmUp = m_iWarmUp;
    // This frame's update counts towards the warm-up from the next frame on.
    if (m_bUpdatedSinceSync && m_iWarmUp < kWarmUpFrames) ++m_iWarmUp;
    m_bUpdatedSinceSync = false;
    ApplyCockpitView();
    BuildFocusVolume();
    HandOverAnimatedObjectCentres();
    {
        std::lock_guard<std::mutex> guard(m_particleChangesLock);
        // Changes are applied in the order they were queued, so a system that joined and then left
        // before this point ends up outside the list.
        for (auto& [system, joins] : m_particleChanges) {
            if (joins) GetParticleSystems().Add(system);
            else GetParticleSystems().Remove(system);
            // A leaving system must be taken out of each scene's section here, because the loop
            // further down only adds systems and would leave it drawn.
            if (!joins)
                for (size_t i = 0; i < GetSceneListCount(); ++i)
                    if (RenderLib::CWorldScene* scene = GetSceneAt(i))
                        if (RenderLib::CWorldRenderSection* section = scene->GetParticleSection())
                            section->RemoveObject(system);
            // The queue's reference goes last, after the lists have been changed, since the system
            // may not outlive it.
            ObjectRef::Release(system);
        }
        m_particleChanges.clear();
    }
    RequestPlanarEnvMap();
    // The scenes' particle sections draw the systems of the world's list (a scene made after
    // a system joined takes it here too).
    TManager<CObject3d>& systems = GetParticleSystems();
    for (size_t i = 0; i < GetSceneListCount(); ++i)
        if (RenderLib::CWorldScene* scene = GetSceneAt(i))
            if (RenderLib::CWorldRenderSection* section = scene->GetParticleSection())
                for (size_t k = 0; k < systems.GetSize(); ++k)
                    if (!section->GetObjects().Contains(systems.GetAt(k))) section->TryAddObject(systems.GetAt(k));
    if (CEngine* engine = GetEngine())
        if (CRenderDevice* device = engine->GetRenderDevice()) {
            device->SetBenderVolume(m_bender);
            device->SetOccluderCapsule(m_capsule);
        }
    // Before the scenes' own synchronisation, where the drops lay their blades.
    HandOverLensWipers();
    Base3dWorld::SyncPhase();
}

// Draws the frame if the world was active at the last synchronisation. Shadows, lens drops and
// environment techniques are set on the materials before the base world draws with them. The 3D
// overprint follows the finished picture, which would otherwise be laid over it.
int CGameWorld::Render(CRenderDevice* device, float time, float elapsed)
{
    if (!m_bRenderActive) return 1;
    StoreAnimatedObjectCentres();
    if (const RenderLib::ShadowHandOver* shadows = FindShadowHandOver()) shadows->ApplyToMaterials(&m_materials);
    HandOverLensDrops();
    ApplyEnvironmentMaterials();
    if (device) ClearForFrame(device);
    const int result = Base3dWorld::Render(device, time, elapsed);
    if (device) ShowFinishedPicture(device);
    if (device && m_pOverprint3D) {
        CRenderDeviceStateContext states(device);
        m_pOverprint3D->Render(&states);
    }
    // During the first frames of a race the shared scene colours are cleared once this frame has
    // been shown, so a later frame does not start from another race's picture. No depth buffer is
    // bound, and only the colour is cleared.
    if (device && m_iRenderWarmUp < kWarmUpFrames)
        if (RenderLib::RenderTargetInterface* targets = GetRenderTargets()) {
            CRenderDeviceTargetContext context(device);
            for (uint32_t id : kWarmUpTargets) {
                ITexture* target = targets->GetTarget(id);
                if (!target) continue;
                context.SetRenderTarget(target, nullptr);
                device->ClearRenderTarget(kClearColor, device->GetClearColor(), 1.0f, 0);
            }
        }
    return result;
}

void CGameWorld::SetLensDropCockpit(CObject3d* object, CObject3d* second)
{
    const std::lock_guard<std::mutex> lock(m_lensDropsLock);
    m_lensDrops.cockpit = object;
    m_lensDrops.second = second;
    // Marks the whole record, so the fade and the splash are handed over again together with the
    // objects.
    m_lensDrops.pending = true;
}

void CGameWorld::SetLensDropParameters(float fade, float splash)
{
    // Outside values held to what the drops take.
    auto unit = [](float v, float fallback) { return std::isfinite(v) ? std::fmax(0.0f, std::fmin(1.0f, v)) : fallback; };
    const std::lock_guard<std::mutex> lock(m_lensDropsLock);
    // A fade of 1.7 becomes 1 and a splash of -0.2 becomes 0. Values that are not finite are
    // caught first, because fmin and fmax ignore a NaN operand: a NaN splash would otherwise come
    // out as 1 instead of its fallback of 0.
    m_lensDrops.fade = unit(fade, 1.0f);
    m_lensDrops.splash = unit(splash, 0.0f);
    m_lensDrops.pending = true;
}

// Copies the wipers' values, so the caller's own objects need not outlive the call. A null wiper
// is marked as absent and its copy reset to the default. Index 0 is the right wiper and index 1
// the left.
void CGameWorld::SetLensDropWipers(const RenderLib::CXR_Wiper* right, const RenderLib::CXR_Wiper* left)
{
    const std::lock_guard<std::mutex> lock(m_lensDropsLock);
    const RenderLib::CXR_Wiper* given[2] = {right, left};
    for (int i = 0; i < 2; ++i) {
        m_stagedWiperSet[i] = given[i] != nullptr;
        m_stagedWipers[i] = given[i] ? *given[i] : RenderLib::CXR_Wiper();
    }
}

void CGameWorld::HandOverLensWipers()
{
    {
        const std::lock_guard<std::mutex> lock(m_lensDropsLock);
        for (int i = 0; i < 2; ++i) {
            // The drops are given pointers to this second copy. A later SetLensDropWipers writes
            // only to the staged one, so it does not change values behind those pointers.
            m_lensWipers[i] = m_stagedWipers[i];
            m_lensWiperSet[i] = m_stagedWiperSet[i];
        }
    }
    // Given every synchronisation: the drops forget their wipers when their effect is made.
    RenderLib::CWorldScene* scene = FindScene(kRaceSceneId);
    if (RenderLib::CXR_DropManager* drops = scene ? scene->GetDropManager() : nullptr)
        drops->SetWipers(m_lensWiperSet[0] ? &m_lensWipers[0] : nullptr, m_lensWiperSet[1] ? &m_lensWipers[1] : nullptr);
}

void CGameWorld::HandOverLensDrops()
{
    const std::lock_guard<std::mutex> lock(m_lensDropsLock);
    if (!m_lensDrops.pending) return;
    RenderLib::CWorldScene* scene = FindScene(kRaceSceneId);
    RenderLib::CXR_DropManager* drops = scene ? scene->GetDropManager() : nullptr;
    // Without a drop manager the record stays pending, and the next render tries again.
    if (!drops) return;
    drops->SetSurfaceObjects(m_lensDrops.cockpit.Get(), m_lensDrops.second.Get());
    drops->m_fFade = m_lensDrops.fade;
    drops->m_fSplashAmount = m_lensDrops.splash;
    m_lensDrops.pending = false;
    ++m_lensDrops.handedOver;
}

void CGameWorld::ClearForFrame(CRenderDevice* device)
{
    // The stage is seen against its sky's colour: the picture of the last frame must not show
    // where this one draws nothing, and the depth of the last frame must not hide this one.
    const RenderLib::SceneEnvSettings* env = GetSceneEnvSettings();
    const GColor sky = env ? env->m_sSky.BackgroundColorViewport : GColor{0, 0, 0, 0};
    device->SetClearColor(sky);
    if (RenderLib::RenderTargetInterface* targets = GetRenderTargets()) targets->RequestClearOnNextBind();
    // The target the world starts in (the display buffer) whole.
    const SViewport saved = device->GetViewport();
    const ITexture* target = device->GetBoundColor(0);
    // With no target bound, the display's size stands in for the target's.
    const uint32_t width = target ? target->GetWidth() : device->GetEngineParams().displayWidth;
    const uint32_t height = target ? target->GetHeight() : device->GetEngineParams().displayHeight;
    device->SetViewport(SViewport{0, 0, width, height, 0.0f, 1.0f});
    GColor opaque = sky;
    // Only this clear is opaque. The device's clear colour, set above, keeps the sky's own alpha.
    opaque.a = 255;
    device->ClearRenderTarget(kClearColor | kClearDepth | kClearStencil, opaque, 1.0f, 0);
    device->SetViewport(saved);
}

// Lays the last finished scene picture over the bound target, or over the display buffer if none
// is bound. It does nothing if no scene has such a picture, or if the picture is itself the target
// or the display.
void CGameWorld::ShowFinishedPicture(CRenderDevice* device)
{
    ITexture* display = device->GetDisplayBuffer(0, 0, 0);
    ITexture* target = device->GetBoundColor(0) ? device->GetBoundColor(0) : display;
    // The last scene that finished its picture in a buffer of its own; a scene that drew
    // straight into the target has shown it already.
    ITexture* picture = nullptr;
    for (size_t i = 0; i < GetSceneListCount(); ++i) {
        const RenderLib::CWorldScene* scene = GetSceneAt(i);
        ITexture* finished = scene && (scene->GetFlags() & 2) ? scene->GetFinishedPicture() : nullptr;
        // Each finished picture replaces the one before, so the last scene in list order wins.
        if (finished) picture = finished;
    }
    if (!picture || !target || picture == target || picture == display) return;
    const float pw = float(picture->GetWidth()), ph = float(picture->GetHeight());
    const float tw = float(target->GetWidth()), th = float(target->GetHeight());
    // An empty picture or target is turned away here, since the sizes are divisors below.
    if (!(pw > 0.0f && ph > 0.0f && tw > 0.0f && th > 0.0f)) return;
    // Its shape kept: bands of the sky's clear above and below, or at the sides.
    float x0 = 0.0f, y0 = 0.0f, x1 = 1.0f, y1 = 1.0f;
    // The height the picture takes when it fills the target's width, as a share of the target's
    // height. A 1920 by 1080 picture on a 1280 by 1024 target gives 720 / 1024, about 0.70, which
    // leaves a band of about 0.15 above and below.
    const float height = tw * ph / pw / th;
    if (height <= 1.0f) {
        y0 = (1.0f - height) * 0.5f;
        y1 = y0 + height;
    } else {
        // Reached when the full width would be too tall. A 1280 by 960 picture on a 1920 by 1080
        // target gives a height of 1.33, so the height is filled instead: the width is 0.75 and
        // the picture runs from 0.125 to 0.875.
        const float width = th * pw / ph / tw;
        x0 = (1.0f - width) * 0.5f;
        x1 = x0 + width;
    }
    const SViewport saved = device->GetViewport();
    device->SetViewport(SViewport{0, 0, target->GetWidth(), target->GetHeight(), 0.0f, 1.0f});
    {
        using namespace RenderStateCodes;
        CRenderDeviceStateContext states(device);
        // Tests, scissor, stencil or blending left on by a scene would cut or tint the picture, so
        // each is switched off before the copy.
        states.SetRenderState(kPixelTest, kColourWrite, kWriteAll);
        states.SetRenderState(kPixelTest, kAlphaTest, 0);
        states.SetRenderState(kPixelTest, ZUN::RenderStates::kScissorTest, 0);
        states.SetRenderState(kPixelTest, ZUN::RenderStates::kStencilEnable, 0);
        states.SetRenderState(kBlend, kBlendEnable, 0);
        DrawTexturedQuad2d(device, picture, x0, y0, x1, y1, 0.0f, 0.0f, 1.0f, 1.0f, GColor::FromARGB(0xFFFFFFFFu), 2, 2,
                           0, 2, 2, false, &states);
    }
    device->SetViewport(saved);
}

// Sorts up to four parallel arrays by depth, largest first. The arrays other than the depths may
// be null, and without depths or with fewer than two entries nothing moves. Equal depths may
// change places, unlike in SortParticles.
void CGameWorld::SortParticlesByDepth(float* depth, GVector3* positions, float* sizes, uint32_t* colours, size_t count)
{
    // Heap sort: in place, no recursion and no allocation, whatever the count. A min-heap
    // leaves the largest depth first.
    auto swap = [&](size_t a, size_t b) {
        std::swap(depth[a], depth[b]);
        if (positions) std::swap(positions[a], positions[b]);
        if (sizes) std::swap(sizes[a], sizes[b]);
        if (colours) std::swap(colours[a], colours[b]);
    };
    // Moves the entry at root down until neither child is smaller. Entries from end onwards are
    // already sorted and are not touched.
    auto sift = [&](size_t root, size_t end) {
        for (;;) {
            size_t child = 2 * root + 1;
            if (child >= end) return;
            if (child + 1 < end && depth[child + 1] < depth[child]) ++child;
            if (!(depth[child] < depth[root])) return;
            swap(root, child);
            root = child;
        }
    };
    if (!depth || count < 2) return;
    // Starts at the last entry that has a child, since the ones after it are heaps already. With
    // five entries, i runs over 1 and 0.
    for (size_t i = count / 2; i-- > 0;) sift(i, count);
    // The smallest remaining depth goes to the end of the unsorted part, which then shrinks by
    // one. Depths 3, 1, 2 form the heap 1, 3, 2; the first swap gives 2, 3, 1 and the second 3, 2,
    // 1.
    for (size_t end = count - 1; end > 0; --end) {
        swap(0, end);
        sift(0, end);
    }
}

// Only queues the change; the world's lists are altered at the next synchronisation. The reference
// taken here keeps the system alive until then.
void CGameWorld::JoinParticleSystem(CParticleSystem* system)
{
    if (!system) return;
    ObjectRef::AddRef(system);
    std::lock_guard<std::mutex> guard(m_particleChangesLock);
    m_particleChanges.emplace_back(system, true);
}

void CGameWorld::LeaveParticleSystem(CParticleSystem* system)
{
    if (!system) return;
    // Leaving takes a reference too, so the caller may let go of its own at once and the queue can
    // release every entry alike.
    ObjectRef::AddRef(system);
    std::lock_guard<std::mutex> guard(m_particleChangesLock);
    m_particleChanges.emplace_back(system, false);
}

// Sorts each particle system of the world against the current camera and records what it found in
// m_particleSorting. Nothing happens while the update time is paused or when there is no camera.
// The two values passed in are stored and play no part in the sorting here.
void CGameWorld::ScheduleParticleSorting(float first, float second)
{
    const CCamera* camera = GetCurrentCamera();
    if (GetUpdateTime().paused || !camera) return;
    // The camera's forward axis, made unit length: depths are distances along it.
    const GMatrix& m = camera->GetWorldMatrix();
    GVector3 forward{m.m[2][0], m.m[2][1], m.m[2][2]};
    const float length = std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
    // An axis with no length or one that is not finite gives no usable depths, so the order is
    // left as it was.
    if (!(length > 0.0f) || !std::isfinite(length)) return;
    forward = {forward.x / length, forward.y / length, forward.z / length};
    const GVector3 eye = camera->GetWorldPosition();
    SParticleSorting& sorting = m_particleSorting;
    ++sorting.calls;
    sorting.values[0] = first;
    sorting.values[1] = second;
    TManager<CObject3d>& systems = GetParticleSystems();
    sorting.systems = uint32_t(systems.GetSize());
    for (size_t i = 0; i < systems.GetSize(); ++i) {
        CObject3d* object = systems.GetAt(i);
        // The class id is tested first because the cast below does no checking of its own.
        if (!object || object->GetClassId() != CParticleSystem::kClassParticleSystem) continue;
        auto& system = *static_cast<CParticleSystem*>(object);
        const uint32_t live = SortParticles(system, eye, forward);
        sorting.mostLive = std::max(sorting.mostLive, live);
        // Fewer than two live particles cannot be in the wrong order.
        if (live < 2) continue;
        ++sorting.sortedWithLive;
        // The order as the drawing will meet it: the live particles first, each no nearer
        // than the next.
        const CParticleUpdateArray a = system.GetParticleArrays();
        // Depth is worked out again from the arrays, because the sort has moved the particles to
        // new places.
        auto depth = [&](uint32_t k) {
            const SParticleVec4& p = a.position[k];
            return (p.x - eye.x) * forward.x + (p.y - eye.y) * forward.y + (p.z - eye.z) * forward.z;
        };
        auto alive = [&](uint32_t k) { return a.scaleRotation[k].x != 0.0f || a.scaleRotation[k].y != 0.0f; };
        for (uint32_t k = 0; k < live; ++k)
            if (!alive(k) || (k + 1 < live && depth(k) < depth(k + 1))) {
                // The loop stops at the first mismatch, so a system adds at most one to the count
                // for each call.
                ++sorting.outOfOrder;
                break;
            }
    }
}

// Reorders a system's particles far to near and returns how many are live. An index list is sorted
// first and then applied to the arrays, which keeps each particle's values together.
uint32_t CGameWorld::SortParticles(CParticleSystem& system, const GVector3& eye, const GVector3& forward)
{
    if (!system.HasAliveParticles()) return 0;
    CParticleUpdateArray a = system.GetParticleArrays();
    const uint32_t n = a.count;
    std::vector<float> depth(n);
    uint32_t live = 0;
    for (uint32_t k = 0; k < n; ++k) {
        const SParticleVec4& s = a.scaleRotation[k];
        // A particle with neither x nor y scale counts as dead. The hidden depth sends it behind
        // the others.
        if (s.x == 0.0f && s.y == 0.0f) {
            depth[k] = kHiddenDepth;
            continue;
        }
        const SParticleVec4& p = a.position[k];
        const float d = (p.x - eye.x) * forward.x + (p.y - eye.y) * forward.y + (p.z - eye.z) * forward.z;
        // A particle whose place is no number is drawn last, as a dead one.
        depth[k] = std::isfinite(d) ? d : kHiddenDepth;
        ++live;
    }
    // With nothing live the arrays are left untouched.
    if (live == 0) return 0;
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    // Far to near; particles of one depth keep their order, so a still scene does not churn.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) { return depth[x] > depth[y]; });
    auto permute = [&](auto* array) {
        using T = std::remove_pointer_t<decltype(array)>;
        std::vector<T> copy(array, array + n);
        // Entry k of the order names the old place of the particle that moves to k: an order of 2,
        // 0, 1 puts the old third particle first. The copy is needed because writing in place
        // would overwrite values still to be read.
        for (uint32_t k = 0; k < n; ++k) array[k] = copy[order[k]];
    };
    // All six arrays take the same order; one left out would give particles the values of others.
    permute(a.position);
    permute(a.velocity);
    permute(a.scaleRotation);
    permute(a.colour);
    permute(a.age);
    permute(a.emitter);
    return live;
}

namespace {

// The plain objects a physics description may name: level-of-detail models, skinned ones
// and the engine's deformable meshes.
bool IsDescribedDeformable(uint32_t classId)
{
    return classId == CLODModel3d::kClassLODModel || classId == CLODModel3d::kClassLODModelSecond ||
           classId == 0x5C16D012u;
}

} // namespace

// Rebuilds the collidable objects from a physics description. Each entry's object is checked
// before the present list is cleared. If the description cannot be used, the objects are collected
// without it and the result is false, with the reason in error if one was asked for.
bool CGameWorld::LoadDeformableObjects(const char* fileName, std::string* error)
{
    std::vector<PhyFileObject> entries;
    std::string why;
    bool usable = ReadPhyFileObjects(fileName, entries, &why);
    TManager<CObject3d>& objects = GetObjectManager();
    for (size_t e = 0; usable && e < entries.size(); ++e) {
        // A negative index would turn into a huge one through the cast, so one comparison covers
        // both ends of the range. An empty slot is refused as well.
        if (size_t(entries[e].index) < objects.GetSize() && objects.GetAt(size_t(entries[e].index))) continue;
        why = std::string(fileName) + ": object " + std::to_string(e) + " names object " +
              std::to_string(entries[e].index) + " of " + std::to_string(objects.GetSize());
        usable = false;
    }
    if (!usable) {
        if (error) *error = why;
        CollectCollidableObjects();
        return false;
    }
    CDeformableCollidableObj3dManager& collidables = GetCollidableObjects();
    collidables.Clear();
    std::unordered_set<const CObject3d*> described;
    for (const PhyFileObject& entry : entries) {
        CObject3d* object = objects.GetAt(size_t(entry.index));
        // Noted even if no record comes of the entry, so the last loop leaves every named object
        // alone. Several entries may name instances of one model.
        described.insert(object);
        if (object->GetClassId() == CInstancingLODModel3d::kClassInstancingLODModel) {
            auto* model = static_cast<CInstancingLODModel3d*>(object);
            CInstanceBuffer* current = model->GetInstanceBuffer(false);
            auto* record = new CDeformableCollidableObj3d();
            ObjectRef::AddRef(record);
            bool made = false;
            // The instance buffer stays locked only while the record is made, and is unlocked
            // whether or not that succeeds.
            if (current && current->Lock(CInstanceBuffer::kLockRead)) {
                made = record->CreateFromInstance(model, current, model->GetInstanceBuffer(true), entry.instance);
                current->Unlock();
            }
            if (made) {
                record->SetOwner(&collidables);
                record->SetSplineHint(entry.sample);
                collidables.Add(record);
            }
            // Gives back the reference taken above, on success and on failure alike.
            ObjectRef::Release(record);
            if (!made) {
                // An instance the model does not have: the description does not fit this world.
                if (error)
                    *error = std::string(fileName) + ": object " + std::to_string(entry.index) + " has no instance " +
                             std::to_string(entry.instance);
                CollectCollidableObjects();
                return false;
            }
        } else if (IsDescribedDeformable(object->GetClassId())) {
            // The description asks for this object by name, so a negative level becomes level 0
            // here, whereas the last loop takes it as a sign to leave the object out.
            const int32_t lod = GetCollidableObjectLod(object);
            // A record just added is the last of the list, and that is where the hint goes. If
            // nothing was added, the last record belongs to another object and must not be
            // changed.
            if (collidables.AddCollidable(object, lod >= 0 ? lod : 0))
                collidables.GetAt(collidables.GetSize() - 1)->SetSplineHint(entry.sample);
        }
    }
    // What the description does not name is registered as without one.
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        CObject3d* object = objects.GetAt(i);
        if (!object || described.count(object)) continue;
        const int32_t lod = GetCollidableObjectLod(object);
        if (lod >= 0) collidables.AddCollidable(object, lod);
    }
    return true;
}

} // namespace ZUN
