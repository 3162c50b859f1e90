#include "libs/gamelib/LoadingStep.h"

#include <algorithm>
#include <cstring>

#include "game/phantom/PhantomsRegister.h"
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
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"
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

bool QEL_LoadingStep::LoadWorld(RaceConstruction::RaceData& data)
{
    ZUN::CGameWorld* world = data.m_pWorld;
    const SceneFile* scene = data.m_pSceneFile;
    if (!world || !scene) return true;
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
    if (!race.Init(data.m_pSettings))
        return data.Fail("the race settings ask for more participants than they list, or more than 21");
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
    race.LoadMarkers();
    race.LoadTrackLines();
    race.CreateChallengeGhosts(&race.GetPhantoms());
    if (!race.GetLoadReport().empty()) data.m_report += race.GetLoadReport();
    return true;
}
