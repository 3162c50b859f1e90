#include "libs/gamelib/LoadingStep.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/phantom/PhantomsRegister.h"
#include "game3d/resources/ParticipantRequests.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/SetManager.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/RaceGraphics.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"
#include "libs/renderlib/scene/RenderTargetManager.h"
#include "libs/zunutils/SceneFile.h"
#include "platform/engine/String.h"

namespace {

// The keys of a track's scene file and the extension of the file each names.
constexpr const char* kTrackKeys[][2] = {
    {"EnvFile", "env"},       {"WorldSettings", "xml"},     {"AdjFile", "adj"},
    {"SplFile", "spl"},       {"MarkersFile", "xml"},       {"ExtraData", "xml"},
    {"Checkpoints", "xml"},   {"StrGrdSplFile", "spl"},     {"JumpsSplFile", "spl"},
    {"ChangeZoneSplFile", "spl"}, {"BufFile", "buf"},       {"CamFile", "cam"},
    {"CamSplineSpecializer", "xml"}, {"CelebrationCamera", "xml"}, {"ScnFile0", "bin"},
    {"AfxFlowFile", "afl"},   {"RenderPipeFile", "rpl"},    {"SHLightProbe", "xml"},
    {"SeqFile", "xml"},       {"SplineBasedAfx", "sba"},    {"SHAlongTrack", "tsh"},
    {"PhyFile", "phy"},       {"ParticlesCfg", "xml"},      {"CodriverPacenotesList", "xml"},
    {"SfxReverbPreset", "xml"}, {"PosedSoundScript", "ens"},
};

using namespace ResourceManagement;

bool IsLocalHuman(const CVehicleCfg& p) { return p.IsHuman() && !p.IsRemote(); }

// The graphic component a resource of that type and request holds, or null.
GCLib::GraphicComponentInterface* FindLoadingComponent(QEL_GraphicResourceManager& graphics, const ZUN::CObjectId& type,
                                                const ResourceParams* request, unsigned index)
{
    GraphicComponentResource* found = graphics.FindGraphicComponent(type, request, index);
    return found ? found->GetObject() : nullptr;
}

} // namespace

void QEL_LoadingStep::DeclareTrackKeys(SceneFile& scene)
{
    for (const auto& key : kTrackKeys) scene.AddKey(key[0], key[1], 0);
}

bool QEL_LoadingStep::LoadTrackSurface(RaceConstruction::RaceData& data)
{
    MemDeleteObject(data.m_pTrackSurface);
    data.m_pTrackSurface = nullptr;
    const char* file = data.m_pSceneFile ? data.m_pSceneFile->GetValue("AdjFile") : "";
    const char* dot = file ? std::strrchr(file, '.') : nullptr;
    if (!dot) return true;
    bool known = false;
    for (const char* ext : {".adj", ".hmt", ".mht"}) known = known || ZUN::EqualsNoCaseAscii(dot, ext);
    if (!known) {
        data.Report(std::string(file) + ": a track surface of an unknown kind; the race has none");
        return true;
    }
    ZUN::TString error;
    data.m_pTrackSurface = CollisionLib::LoadTrackTerrain(file, &error);
    if (!data.m_pTrackSurface) {
        data.Report(std::string(file) + ": the track surface cannot be loaded: " + std::string(error));
        return false;
    }
    return true;
}

namespace {

// The post effects the race's request allows, from the player's view settings as the request
// lays them out: the fog switch in byte 0, the eight effects in bytes 1 to 8 (depth of field,
// water drops, bloom, shadows, the effect mixer, the particles, motion blur, rain), the aspect
// ratio at byte 12, the mode and the multisample level. False for a request of no words at
// all (the tools' races ask nothing: their world keeps every effect).
bool RequestedSwitches(const RaceConstruction::RaceRequest& request, RenderLib::Base3dWorld::EffectSwitches& switches)
{
    uint8_t bytes[sizeof(request.aWords)];
    bool any = false;
    for (int w = 0; w < 3; ++w) {
        any = any || request.aWords[w] != 0;
        for (int b = 0; b < 8; ++b) bytes[w * 8 + b] = uint8_t(request.aWords[w] >> (8 * b));
    }
    if (!any) return false;
    switches.fog = bytes[0] ? 1 : 0;
    uint8_t* const effects[8] = {&switches.depthOfField, &switches.waterDrops, &switches.bloom,
                                 &switches.shadows,      &switches.effectMixer, &switches.particles,
                                 &switches.motionBlur,   &switches.rain};
    for (int i = 0; i < 8; ++i) *effects[i] = bytes[1 + i] ? 1 : 0;
    float aspect = 0.0f;
    std::memcpy(&aspect, bytes + 12, 4);
    if (std::isfinite(aspect) && aspect > 0.1f && aspect < 10.0f) switches.aspectRatio = aspect;
    std::memcpy(&switches.settingA, bytes + 16, 4);
    std::memcpy(&switches.settingB, bytes + 20, 4);
    return true;
}

} // namespace

bool QEL_LoadingStep::LoadWorld(RaceConstruction::RaceData& data)
{
    ZUN::CGameWorld* world = data.m_pWorld;
    const SceneFile* scene = data.m_pSceneFile;
    if (!world || !scene) return true;
    // The player's switches, before the pipeline's sections are made: a section of an effect
    // switched off is made switched off by the settings.
    RenderLib::Base3dWorld::EffectSwitches switches;
    if (data.m_pRequest && RequestedSwitches(*data.m_pRequest, switches)) world->SetEffectSwitches(switches);
    // The world is drawn by the engine the race's resources are built for (the tools' races
    // have none and draw nothing).
    if (ZUN::CEngine* engine = data.m_pGraphics ? data.m_pGraphics->GetEngine() : nullptr) {
        RenderLib::RenderTargetManager* targets = RenderLib::RenderTargetManager::GetInstance();
        if (!world->JoinEngine(engine, targets ? targets->GetInterface() : nullptr))
            data.Report("the race world cannot join the engine: the race is not drawn");
    }
    // A stage without a render pipeline loads, but its world has no scene to draw the race in.
    const char* pipeline = scene->GetValue("RenderPipeFile");
    if (!pipeline || !*pipeline)
        data.Report(std::string(scene->GetPath()) +
                    ": the stage names no \"RenderPipeFile\": the race world has no scenes and draws nothing");
    std::string reason;
    if (!world->Load(scene->GetValue("WorldSettings"), scene->GetValue("EnvFile"), scene->GetValue("SeqFile"),
                     scene->GetValue("RenderPipeFile"), &reason)) {
        data.Report("the race world: " + reason);
        return false;
    }
    const char* light = scene->GetValue("SHAlongTrack");
    if (light && *light && !world->LoadLightProbes(light)) {
        data.Report("the race world: SHAlongTrack \"" + std::string(light) + "\": " + std::string(world->GetLightProbeMessage()));
        return false;
    }
    return true;
}

bool QEL_LoadingStep::Run(WorkSequence::SequenceData* base)
{
    auto& data = *static_cast<RaceConstruction::RaceData*>(base);
    if (!data.m_pSettings) return data.Fail("the race has no settings");

    data.m_pSceneFile = MemNew<SceneFile>();
    if (!data.m_pSceneFile) return data.Fail("no memory for the track's scene file");
    DeclareTrackKeys(*data.m_pSceneFile);
    const CTrackGfxZun* track = CTrackGfxZunMng::GetInstance()->FindTrackGfx(data.m_pSettings->Track);
    if (!track) {
        data.Report("the race's track has no graphics entry: its scene file stays empty");
    } else if (!data.m_pSceneFile->Load(track->m_szSceneFile.c_str())) {
        return data.Fail(track->m_szSceneFile + ": " + data.m_pSceneFile->GetLastError());
    }
    if (!LoadTrackSurface(data)) return data.Fail("the track's surface is refused");

    // An online match's race follows the other machines (its session is handed over later).
    if (data.m_pSettings->HasRaceTypeBits(CAbsRaceSettings::kRaceTypeOnline))
        data.m_pRace = MemNew<CRaceOnline>();
    else
        data.m_pRace = MemNew<CRace>();
    if (!data.m_pRace) return data.Fail("no memory for the race");
    CRace& race = *data.m_pRace;
    race.SetInputManager(data.m_pInputManager);
    if (!race.Init(data.m_pSettings)) return data.Fail(race.GetInitError());
    race.SetTrackSurface(data.m_pTrackSurface);
    race.SetSceneFile(data.m_pSceneFile);
    // The race's world, made by the engine's world registry; the race holds it.
    auto* world = static_cast<ZUN::CGameWorld*>(
        ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
    if (!world) return data.Fail("no memory for the race's world");
    race.SetGameWorld(world);
    data.m_pWorld = world;
    // Its thread syncs (the skid hand-over among them) run in the engine the race runs in.
    world->AttachToThreadManager(data.m_pThreadManager);
    // The race's own graphics take the world and their modules.
    if (RaceConstruction::RaceGraphics* graphics =
            race.GetVehicleManager() ? race.GetVehicleManager()->GetRaceGraphics() : nullptr) {
        graphics->SetWorld(world);
        std::string reason;
        if (!graphics->LoadModules(RaceConstruction::RaceGraphics::kGraphicModulesFile, &reason))
            data.Report("the race graphics: " + reason);
        // Each wheel of each car may raise skid smoke or a ford's splash.
        uint32_t budget = 0;
        CXR_BaseVehicleManager* vehicles = race.GetVehicleManager();
        for (int i = 0; i < vehicles->GetVehicleCount(); ++i)
            if (const CXR_BaseVehicle* vehicle = vehicles->GetVehicle(i))
                if (const CXR_PhysicsComponent* physics = vehicle->GetPhysicsComponent())
                    budget += uint32_t(std::max(physics->GetWheelCount(), 0));
        std::string report;
        graphics->LoadParticles(race, budget, &report);
        if (!report.empty()) data.Report("the race's particles: " + report);
    }
    race.LoadExtraData();
    race.LoadCheckpoints();
    LoadWorld(data);
    AttachRaceResources(data);
    AttachVehicleGraphics(data);
    race.LoadMarkers();
    // A stage whose lines cannot be read has no finish: its race could never end, so it is
    // refused with the file and the reason, as a ground that cannot be read is.
    if (!race.LoadTrackLines()) {
        data.m_report += race.GetLoadReport();
        data.SetFailed();
        return true;
    }
    // After the markers and lines: the cameras follow the racing line.
    race.SetupCameras();
    race.CreateChallengeGhosts(&race.GetPhantoms());
    if (!race.GetLoadReport().empty()) data.m_report += race.GetLoadReport();
    return true;
}

void QEL_LoadingStep::CollectRaceResources(RaceConstruction::RaceData& data, std::vector<Resource*>& out)
{
    if (!data.m_pGraphics || !data.m_pSettings) return;
    QEL_GraphicResourceManager& graphics = *data.m_pGraphics;
    const CAbsRaceSettings& s = *data.m_pSettings;
    auto take = [&](const ResourceId& id) {
        if (Resource* found = graphics.FindResource(id)) out.push_back(found);
    };
    // The phantoms' name labels, numbered from 1 over the phantoms alone.
    if (s.ShowDriverName) {
        unsigned label = 1;
        for (const CVehicleCfg* p : s.Partecipant) {
            if (!p || !(p->Flags & CVehicleCfg::kFlagPhantom)) continue;
            take({graphics.MakeResourceId(Names::kDriverName, nullptr, label), -1});
            ++label;
        }
    }
    if (!data.m_pSets) return;
    // A challenge's course is marked by signs instead of gates.
    const ZUN::CObjectId markers = s.HasRaceTypeBits(EChallenge) ? Names::kChallengeSign : Names::kCheckpoint;
    for (const ZUN::CObjectId& type :
         {Names::kRaceCar, Names::kCockpitAndHands, Names::kPhantomCar, markers, Names::kDirtTexture}) {
        std::vector<ResourceId> ids;
        data.m_pSets->GetTrackedResources(type, ids);
        for (const ResourceId& id : ids) take(id);
    }
}

bool QEL_LoadingStep::AttachTrackWorld(RaceConstruction::RaceData& data)
{
    if (!data.m_pGraphics) return false;
    QEL_GraphicResourceManager& graphics = *data.m_pGraphics;
    ResourceParams request;
    const char* scene = data.m_pSceneFile ? data.m_pSceneFile->GetValue("ScnFile0") : nullptr;
    request.AddParam(Names::kTrackPathAndFileName, scene ? scene : "");
    const ResourceId trackId{graphics.MakeResourceId(Names::kTrack, &request, 0), -1};
    Resource* track = graphics.FindResource(trackId);
    if (!track || track->GetClassId() != Names::kWorldResource) {
        // No set built it: built here, and unloaded with the race.
        track = graphics.CreateTrack(trackId.id, request);
        if (track) data.m_createdKeys.push_back(track->GetResourceId());
    }
    if (!track || track->GetClassId() != Names::kWorldResource) {
        data.Report("the track's world \"" + std::string(request.GetParam(Names::kTrackPathAndFileName).view()) +
                    "\" cannot be built: the race shows no track");
        return false;
    }
    data.m_pTrackWorld = static_cast<WorldResource*>(track)->GetObject();
    if (data.m_pWorld) {
        data.m_pWorld->SetSourceWorld(data.m_pTrackWorld);
        // The sky's dome goes to the race world's sky section (its objects' category); photo
        // mode's colour tables join the race world's textures.
        for (const char* label : {"Sky", "PhotoGrades"})
            if (ZUN::CWorld* companion = track->GetFileWorldByLabel(ZUN::CObjectId(label)))
                data.m_pWorld->TransferResourcesFromAsync(companion);
    }
    return true;
}

void QEL_LoadingStep::AttachRaceResources(RaceConstruction::RaceData& data)
{
    if (!data.m_pGraphics || !data.m_pSettings || !data.m_pWorld) return;
    std::vector<Resource*> resources;
    CollectRaceResources(data, resources);
    // Queued as commands of the world, applied at its next synchronisation.
    for (Resource* resource : resources) resource->PostTransferTo(data.m_pWorld);
    AttachTrackWorld(data);
    if (const CTrackGfxZun* entry = CTrackGfxZunMng::GetInstance()->FindTrackGfx(data.m_pSettings->Track))
        data.m_pWorld->SetReflection(entry->m_bReflection ? 1 : 0);
}

void QEL_LoadingStep::AttachVehicleGraphics(RaceConstruction::RaceData& data)
{
    if (!data.m_pGraphics || !data.m_pSettings || !data.m_pRace) return;
    QEL_GraphicResourceManager& graphics = *data.m_pGraphics;
    const CAbsRaceSettings& s = *data.m_pSettings;
    CXR_BaseVehicleManager* vehicles = data.m_pRace->GetVehicleManager();
    if (!vehicles) return;
    const ZUN::CObjectId assetKey;
    const int count = std::min(vehicles->GetVehicleCount(), int(s.Partecipant.Count()));
    for (int i = 0; i < count; ++i) {
        CXR_BaseVehicle* vehicle = vehicles->GetVehicle(i);
        const CVehicleCfg* p = s.Partecipant[i];
        if (!vehicle || !p) continue;
        ResourceParams car;
        if (BuildRaceCarParams(p->Vehicle, p->Pilot, assetKey, s.Track, i, p->Customization, car))
            if (GCLib::GraphicComponentInterface* component = FindLoadingComponent(graphics, Names::kRaceCar, &car, 0))
                vehicle->SetGraphicComponent(component);
        if (!IsLocalHuman(*p)) continue;
        ResourceParams cockpit;
        if (BuildCockpitAndHandsParams(p->Vehicle, p->Pilot, assetKey, &p->Customization, cockpit))
            if (GCLib::GraphicComponentInterface* component = FindLoadingComponent(graphics, Names::kCockpitAndHands, &cockpit, 0))
                vehicle->SetCockpitGraphicComponent(component);
    }
}
