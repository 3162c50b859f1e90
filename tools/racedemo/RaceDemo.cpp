// racedemo: one local human in the sample car on the sample stage, run through the race
// flow of the sample's "Data\Race\RaceConfigs.xml" ("SingleStage"): brakes held through
// the count-down, full throttle from the start, the finish when the car reaches the stage's
// end. Prints every state change (232) and count-down step (226), the finish (201) with
// the race time, and the request for the results (241).
//
//   racedemo [INSTALLATION_FOLDER]
// Exits 1 when something cannot be loaded or the race does not run as the flow says.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/race/RaceConfigManager.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldBuilder.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/MixerFileSystem.h"
#include "libs/iolib/MixerRTLib.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/RaceVehicleStandIn.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"

#ifndef QEL_SAMPLE_ROOT
#define QEL_SAMPLE_ROOT "build/sample"
#endif

namespace {

constexpr const char kMaterialsFile[] = "Data\\Materials.xml";
constexpr const char kGroupsFile[] = "Data\\MaterialsGroups.xml";
constexpr const char kStageGround[] = "Data\\Tracks\\TestStage\\TestStage.adj";
constexpr const char kVehicleCatalogue[] = "Data\\Physics\\VehicleProperties.xml";
constexpr const char kRaceConfigs[] = "Data\\Race\\RaceConfigs.xml";
constexpr const char kCar[] = "TestCar";
// The stage runs straight up z from the start; its end is the finish.
constexpr float kStartX = 0.0f, kStartZ = 10.0f, kFinishZ = 190.0f;
constexpr float kGiveUpAfter = 120.0f;

int Fail(const std::string& why)
{
    std::printf("racedemo: %s\n", why.c_str());
    return 1;
}

bool MountArchives()
{
    ZUN::IFileSystem::MountDefaultFileSystem();
    CMixerFileSystem::CreateInstance();
    SetGlobalFileSource(kFileSourceDisk);
    const bool mounted = CMixerRTLib::MountArchiveList("mixfiles.lst");
    SetGlobalFileSource(kFileSourceArchives);
    return mounted;
}

class PlainWorldBuilder : public Physics::WorldBuilder {
public:
    Physics::World* Build(Physics::WorldData* data) override { return MemNew<Physics::World>(data); }
};

// The race: brakes before the start, full throttle after it, and the stage's end reported
// through the car's physics component as the first lap.
class DemoRace : public CAbsRace {
public:
    void StepVehicle(int index) override
    {
        VData* v = GetVData(index);
        CXR_PhysicsComponent* car = v && v->vehicle ? v->vehicle->GetPhysicsComponent() : nullptr;
        if (!car) return;
        Physics::Vehicle::Input& in = car->GetDriverInput();
        const bool racing = IsClockRunning();
        in.cThrottle = racing ? 127 : 0;
        in.cFrontBrake = in.cRearBrake = racing ? 0 : 127;
        if (racing && !m_bEndSent && car->m_oReference.m_vPos.z >= kFinishZ) {
            m_bEndSent = true;
            car->Notify(100, 1);
        }
    }

private:
    bool m_bEndSent = false;
};

class Printer : public IObject {
public:
    void OnNotify(IObject*, int32_t event, uintptr_t data) override
    {
        const double t = double(m_time);
        switch (event) {
        case RaceEvent_StateChanged:
            std::printf("%7.2f s  232 state type %d\n", t, int(data));
            if (int(data) == 3 && gameAt < 0) gameAt = m_time;
            break;
        case RaceEvent_CountdownStep: std::printf("%7.2f s  226 count-down step %d\n", t, int(data)); break;
        case RaceEvent_VehicleFinished: {
            const VData* v = reinterpret_cast<const VData*>(data);
            finishTime = v ? v->results->fRaceTime : -1.0f;
            finishAt = m_time;
            std::printf("%7.2f s  201 finished, race time %.2f s\n", t, double(finishTime));
            break;
        }
        case RaceEvent_ResultsRequested:
            resultsAt = m_time;
            std::printf("%7.2f s  241 results\n", t);
            break;
        default: break;
        }
    }
    void SetTime(float t) { m_time = t; }
    float gameAt = -1.0f, finishAt = -1.0f, finishTime = -1.0f, resultsAt = -1.0f;

private:
    float m_time = 0.0f;
};

int Run()
{
    if (!MountArchives()) return Fail("mixfiles.lst cannot be read");
    if (!RaceConfigManager::GetInstance()->Load(kRaceConfigs)) return Fail(std::string(kRaceConfigs) + " cannot be read");
    if (!UpdateScheduler::LoadConfiguration()) return Fail("the race schedule cannot be read");
    CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
    if (materials->LoadMaterials(kMaterialsFile) || materials->LoadGroups(kGroupsFile))
        return Fail(std::string("the collision materials cannot be loaded: ") + materials->GetLastError());
    ZUN::TString error;
    CollisionLib::Terrain* ground = CollisionLib::LoadTrackTerrain(kStageGround, &error);
    if (!ground) return Fail(std::string(kStageGround) + " cannot be loaded: " + error);
    Physics::WorldFactory* factory = Physics::WorldFactory::GetInstance();
    Physics::SetUpVehicleWorldData(factory->GetData());
    if (factory->LoadData()) return Fail("the shared physics data cannot be loaded");
    factory->SetBuilder(MemNew<PlainWorldBuilder>());
    if (!Physics::LoadVehicleProperties(kVehicleCatalogue)) return Fail(std::string(kVehicleCatalogue) + " cannot be read");

    CAbsRaceSettings settings;
    CVehicleCfg* human = settings.AddParticipant();
    human->Flags = CVehicleCfg::kFlagHuman;
    human->Vehicle = ZUN::CObjectId(kCar);
    human->RealismSettings.bAutoTransmission = true;
    settings.NumVehicles = 1;
    settings.NumLaps = 1;
    settings.GameMode = ZUN::CObjectId("SingleStage");

    DemoRace* race = MemNew<DemoRace>();
    if (!race) return Fail("no memory for the race");
    Printer printer;
    race->AddObserver(&printer);
    race->SetComponentsFile(nullptr);
    int status = 0;
    if (!race->Init(&settings)) {
        status = Fail("the race cannot be set up");
    } else if (!race->GetRaceFlow()) {
        status = Fail("no race flow for \"SingleStage\"");
    } else {
        CXR_BaseVehicle* vehicle = race->GetVehicleManager()->GetVehicle(0);
        CXR_PhysicsComponent* car = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
        if (car) car->AddObserver(race);
        race->Start(1);
        if (!car || !Physics::PlaceStandInVehicleOnTerrain(*car, *ground, kStartX, kStartZ, 0.0f)) {
            status = Fail("the car cannot be placed on the stage");
        } else {
            const float step = GetRaceCycleLength();
            std::printf("%s on the test stage, %.2f s steps; flow restarted\n", kCar, double(step));
            race->RestartFlow();
            float time = 0.0f;
            while (time < kGiveUpAfter && printer.resultsAt < 0.0f) {
                race->FixedStep();
                race->RunScheduledUpdates();
                time += step;
                printer.SetTime(time);
                race->Update(0, step, step);
            }
            std::string wrong;
            if (printer.gameAt < 0.0f || std::fabs(printer.gameAt - 4.0f) > step * 1.5f)
                wrong += " \"Game\" not 4 s after the restart;";
            if (printer.finishTime < 5.0f || printer.finishTime > 40.0f) wrong += " race time not 5 to 40 s;";
            if (printer.resultsAt < 0.0f || std::fabs(printer.resultsAt - printer.finishAt - 2.0f) > 3 * step)
                wrong += " results not asked for 2 s after the finish;";
            if (!wrong.empty()) status = Fail("the race did not run as its flow says:" + wrong);
            else std::printf("racedemo: the race ran its flow\n");
        }
    }
    race->Release();
    MemDeleteObject(ground);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string root = QEL_SAMPLE_ROOT;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') {
            std::printf("usage: racedemo [INSTALLATION_FOLDER]\n");
            return 2;
        }
        root = argv[i];
    }
    if (!ZUN::SetInstallRoot(root.c_str())) return Fail("no installation at " + root);
    return Run();
}
