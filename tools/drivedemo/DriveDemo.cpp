// drivedemo: loads the sample installation through the game's layers (archives, collision
// materials, the shared physics data, the vehicle catalogue) and builds the race's car as the
// race builds it (its catalogue entry's settings folder, the player's set "PlayerData.xml"),
// on the sample stage, in the race's rigid-body world with its chassis a body of the
// catalogue's shape (it prints that world and the settings file it drove); plays the sample
// drive's input table in the race's 0.04 s step and prints time, gear, rpm, speed and
// position, then what the drive showed; then the handling drives on open level ground, in a
// rigid-body world of their own ("esc corner", "part throttle", "top speed", "lift-off",
// "gravel"), each band by name, and the bands it broke.
//
//   drivedemo [INSTALLATION_FOLDER] [--every=STEPS]
// The folder defaults to the build's sample installation; a row is printed every STEPS
// steps (5) and at every change of phase or gear. Exits 1 when something cannot be loaded
// or a band is broken.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsMemoryPool.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/MixerFileSystem.h"
#include "libs/iolib/MixerRTLib.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/DriveScript.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/physics/VehiclePlacement.h"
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
constexpr const char kCar[] = "TestCar";
// The race's fixed step.
constexpr float kRaceStep = 0.04f;
// Where the car starts: on the centre line, 10 m into the stage, heading up it.
constexpr float kStartX = 0.0f, kStartZ = 10.0f;

int Fail(const std::string& why)
{
    std::printf("drivedemo: %s\n", why.c_str());
    return 1;
}

struct EngineDelete {
    template <typename T>
    void operator()(T* p) const { MemDeleteObject(p); }
};

// The race's car of the sample, built as the race builds a player's: from its catalogue
// entry's settings folder, with the automatic gearbox; with aids, as a player drives it by
// default: the anti-lock brakes and the stability control on, traction control off.
bool SetUpCar(CXR_PhysicsComponent& car, Physics::World& world, bool aids, std::string* why)
{
    car.SetWorld(&world);
    if (!car.BuildFromCatalogue(false)) {
        if (why) *why = std::string("the car cannot be built: ") + car.GetBuildError();
        return false;
    }
    Physics::RealismSettings settings;
    settings.bAutoTransmission = true;
    settings.bAntilockBrakingSystem = settings.bElectronicStabilityControl = aids;
    car.ApplyRealismSettings(&settings);
    return true;
}

int Drive(int every)
{
    if (!MountInstallationArchives("mixfiles.lst")) return Fail("mixfiles.lst cannot be read");
    CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
    if (materials->LoadMaterials(kMaterialsFile) || materials->LoadGroups(kGroupsFile))
        return Fail(std::string("the collision materials cannot be loaded: ") + materials->GetLastError());
    ZUN::TString error;
    std::unique_ptr<CollisionLib::Terrain, EngineDelete> ground(CollisionLib::LoadTrackTerrain(kStageGround, &error));
    if (!ground) return Fail(std::string(kStageGround) + " cannot be loaded: " + error);

    Physics::WorldFactory factory;
    if (!Physics::LoadVehicleWorldData(factory)) return Fail("the shared physics data cannot be loaded");
    // The race's world as the game ships it: rigid bodies on Bullet, the stage's ground in
    // it, the chassis a body of its catalogue entry's shape.
    using Pool = Physics::PhysicsMemoryPool;
    const Pool::SetupResult pool = SetupBulletMemory(0);
    if (pool != Pool::SetupResult::Ready && pool != Pool::SetupResult::AlreadySet)
        return Fail("the physics memory pool cannot be set up");
    std::unique_ptr<Physics::BulletWorld, EngineDelete> world(
        MemNew<Physics::BulletWorld>(&factory.GetData(), Physics::BulletWorld::kDefaultPoolSize,
                                     Physics::BulletWorld::kDefaultPoolSize));
    if (!world || !world->IsReady()) return Fail("the rigid-body world cannot be built");
    world->SetFixedStep(kRaceStep);
    world->SetTerrain(ground.get());
    if (!world->GetTerrainError().empty())
        return Fail(std::string("the stage's ground is refused: ") + world->GetTerrainError().c_str());
    struct GroundOut {
        Physics::BulletWorld& world;
        CollisionLib::Terrain* ground;
        ~GroundOut() { world.RemoveTerrain(ground); }
    } groundOut{*world, ground.get()};

    if (!Physics::LoadVehicleProperties(kVehicleCatalogue) || !Physics::VehiclePropertiesCatalog::GetInstance().Find(ZUN::CObjectId(kCar)))
        return Fail(std::string(kVehicleCatalogue) + " does not hold " + kCar);
    // Goes before the world (its chassis body leaves the world first).
    CXR_PhysicsComponent car{ZUN::CObjectId(kCar)};
    std::string why;
    if (!SetUpCar(car, *world, false, &why)) return Fail(why);
    // At rest on the stage's slope, leaning with it: the drive starts from a car that has
    // settled, as a car that has stood on its grid has.
    if (!Physics::VehiclePlacement::PlaceOnTerrain(car, *ground, kStartX, kStartZ, 0.0f))
        return Fail("no ground at the start");
    std::printf("driven: %s, the race's set-up of the player's car\n", car.GetActiveSettingsFile());
    std::printf("%s (%d wheels, %.0f kg) on the test stage at (%.1f, %.2f, %.1f), %d physics steps a %.2f s race step\n",
                kCar, car.GetWheelCount(), double(car.GetMass()), double(car.m_oReference.m_vPos.x),
                double(car.m_oReference.m_vPos.y), double(car.m_oReference.m_vPos.z), Physics::Vehicle::SubStepCount(kRaceStep),
                double(kRaceStep));
    std::printf("%s\n", Physics::VehiclePlacement::DescribeWorld(car).c_str());
    if (!car.GetBody()) return Fail("the chassis has no body in the rigid-body world");

    const Physics::DriveScript script = Physics::DriveScript::SampleDrive();
    std::printf("%-10s %6s %4s %5s %6s  %s\n", "phase", "time", "gear", "rpm", "km/h", "position");
    const char* lastPhase = "";
    int lastGear = 99, step = 0;
    const Physics::DriveScript::Report r = script.Run(car, kRaceStep, [&](const Physics::DriveScript::StepRecord& s) {
        const bool change = std::strcmp(s.phase, lastPhase) != 0 || s.gear != lastGear;
        if (change || ++step % every == 0)
            std::printf("%-10s %6.2f %4d %5.0f %6.1f  (%.2f, %.2f, %.2f)\n", s.phase, double(s.time), s.gear,
                        double(s.rpm), double(s.speed), double(s.position.x), double(s.position.y), double(s.position.z));
        lastPhase = s.phase;
        lastGear = s.gear;
    });
    std::printf("rest: moved %.4f m in neutral on the slope\n", double(r.restMovement));
    std::printf("launch: first gear after %.2f s, %d shift(s) up, 60 km/h after %.2f s\n", double(r.firstGearTime),
                r.upShifts, double(r.time60));
    std::printf("weave from %.1f km/h: heading %+.3f then %+.3f rad; at most %.2f m off the start line, up axis y >= %.3f\n",
                double(r.steerSpeed), double(r.turnOneWay), double(r.turnOtherWay), double(r.maxSideOffset),
                double(r.minUpright));
    std::printf("brake from %.1f km/h: stopped after %.2f s at z %.1f (stage end 200); neutral after %.2f s, reverse after "
                "%.2f s, backed %.2f m\n",
                double(r.brakeSpeed), double(r.stopTime), double(r.stopZ), double(r.neutralTime), double(r.reverseTime),
                double(r.backwardDistance));
    std::printf("let go: %.2f km/h in gear %d\n", double(r.endSpeed), r.endGear);
    const std::string broken = Physics::DriveScript::BrokenBands(r, kRaceStep);

    // The handling drives, each with a car of its own at rest on the stage's surface at the
    // start, laid flat and open: in a rigid-body world without the stage, whose climb the
    // chassis would meet on the long runs.
    CollisionLib::TerrainFollower* probe = ground->CreateFollowerAt(kStartX, kStartZ);
    if (!probe) return Fail("no ground at the start");
    probe->Update({kStartX, 0.0f, kStartZ});
    const ZUN::GVector3 start{kStartX, probe->GetPosition().y, kStartZ};
    const CollisionLib::MaterialEntry* surface = probe->GetSurfaceMaterial();
    MemDeleteObject(probe);
    std::unique_ptr<Physics::BulletWorld, EngineDelete> open(
        MemNew<Physics::BulletWorld>(&factory.GetData(), Physics::BulletWorld::kDefaultPoolSize,
                                     Physics::BulletWorld::kDefaultPoolSize));
    if (!open || !open->IsReady()) return Fail("the rigid-body world of the handling drives cannot be built");
    open->SetFixedStep(kRaceStep);
    using Physics::DriveScript;
    DriveScript::Handling h;
    const CollisionLib::MaterialEntry* gravel =
        CollisionLib::MaterialsCatalog::GetInstance()->FindMaterial(ZUN::CObjectId("GRAVEL"));
    if (!gravel) return Fail("the collision materials have no GRAVEL");
    const auto drive = [&](const auto& run, const CollisionLib::MaterialEntry* ground = nullptr) {
        CXR_PhysicsComponent fresh{ZUN::CObjectId(kCar)};
        std::string failed;
        if (!SetUpCar(fresh, *open, true, &failed) || !fresh.GetBody()) return false;
        DriveScript::PlaceOnOpenGround(fresh, start, ground ? ground : surface);
        run(fresh);
        return true;
    };
    if (!drive([&](Physics::Vehicle& c) { DriveScript::DriveCorner(c, kRaceStep, h); }) ||
        !drive([&](Physics::Vehicle& c) { DriveScript::DrivePartThrottle(c, kRaceStep, false, h); }) ||
        !drive([&](Physics::Vehicle& c) { DriveScript::DrivePartThrottle(c, kRaceStep, true, h); }) ||
        !drive([&](Physics::Vehicle& c) { DriveScript::DriveTopSpeed(c, kRaceStep, h); }) ||
        !drive([&](Physics::Vehicle& c) { DriveScript::DriveLiftOff(c, kRaceStep, h); }) ||
        !drive([&](Physics::Vehicle& c) { DriveScript::DriveLaunchAndStop(c, kRaceStep, DriveScript::kTarmac, h); }) ||
        !drive([&](Physics::Vehicle& c) { DriveScript::DriveLaunchAndStop(c, kRaceStep, DriveScript::kGravel, h); },
               gravel))
        return Fail("the car cannot be set up again in the handling drives' world");
    DriveScript::Band bands[DriveScript::kHandlingBands];
    DriveScript::HandlingBands(h, bands);
    const char* mark[2] = {"BROKEN", "kept"};
    std::printf("esc corner: %.1f km/h at full throttle on a 25 m circle, stability control on (over 30): %s\n",
                double(h.cornerSpeed), mark[bands[0].kept]);
    std::printf("part throttle: %.1f m in 10 s at 40 %%, 50 km/h after %.2f s at 60 %% (moves; within 20 s): %s\n",
                double(h.crawlDistance), double(h.time50), mark[bands[1].kept]);
    std::printf("top speed: %d shift(s) up in 60 s at full throttle, %.1f km/h (at most 6): %s\n",
                h.topSpeedUpShifts, double(h.topSpeed), mark[bands[2].kept]);
    std::printf("lift-off: at most %.1f degrees of drift, %.0f rpm, lifting at 100 km/h with 3 degrees of lock "
                "(under 20): %s\n",
                double(h.liftOffDrift), double(h.liftOffRpm), mark[bands[3].kept]);
    std::printf("gravel: 0-100 km/h in %.2f s (tarmac %.2f s, at most 1.5 times), 100-0 in %.1f m (tarmac %.1f m, "
                "longer): %s\n",
                double(h.time100[DriveScript::kGravel]), double(h.time100[DriveScript::kTarmac]),
                double(h.stop100[DriveScript::kGravel]), double(h.stop100[DriveScript::kTarmac]), mark[bands[4].kept]);
    const std::string handling = DriveScript::BrokenHandlingBands(h);
    if (!broken.empty() || !handling.empty())
        return Fail("drive bands broken: " + broken + (broken.empty() || handling.empty() ? "" : ", ") + handling);
    std::printf("drivedemo: every drive band kept\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string root = QEL_SAMPLE_ROOT;
    int every = 5;
    for (int i = 1; i < argc; ++i) {
        // A row count that is not a whole positive number is a misuse, not a row every step.
        char* end = nullptr;
        const long rows = std::strncmp(argv[i], "--every=", 8) == 0 ? std::strtol(argv[i] + 8, &end, 10) : 0;
        if (end && end != argv[i] + 8 && *end == '\0' && rows >= 1 && rows <= 1000000) {
            every = int(rows);
        } else if (argv[i][0] == '-') {
            std::printf("usage: drivedemo [INSTALLATION_FOLDER] [--every=STEPS]\n");
            return 2;
        } else {
            root = argv[i];
        }
    }
    if (!ZUN::SetInstallRoot(root.c_str())) return Fail("no installation at " + root);
    return Drive(every);
}
