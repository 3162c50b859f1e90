// The car in motion for a full field: 21 cars, each with its wheel, blur, lamp, brake-glow
// and antenna behaviours, updated every frame and their writes applied at the
// synchronisation point. Goal: at least 5,000 frames a second, no allocation after the
// first frame. The crews of the same field: a driver and a co-driver per car steering,
// leaning, shifting, pulling the handbrake and reacting to bumps, crashes and pace notes.
// Goal: at least 5,000 frames a second, no allocation after the first frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "cmake/TestTempFolder.h"
#include "game/components/DamageComponent.h"
#include "game/codriver/CodriverComponent.h"
#include "game/codriver/CodriverNotification.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/gclib/OwnedGraphicComponent.h"
#include "game3d/graphic_component/vehicle/AntennaBehaviour.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/BlurWheelBehaviour.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "game3d/graphic_component/vehicle/CrewCodriverBehaviour.h"
#include "game3d/graphic_component/vehicle/CrewDriverBehaviour.h"
#include "game3d/graphic_component/vehicle/GraphicComponentAnimated.h"
#include "game3d/graphic_component/vehicle/IncandescentBrakeBehaviour.h"
#include "game3d/graphic_component/vehicle/LightBehaviour.h"
#include "game3d/graphic_component/vehicle/QEL_VehicleLightItem.h"
#include "game3d/graphic_component/vehicle/WheelBehaviour.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/World.h"

namespace {

using namespace GCLib;

// Shared by both benchmarks below: the number of cars in one and of two-person crews in the other,
// so changing it moves both results.
constexpr int kVehicleGraphicsCars = 21;
// Each name is used twice in Build: as the name of the wheel's graphic item and, hashed, as the
// m_uiWheelId of its input entry. Both come from this one table so that they cannot drift apart.
const char* const kWheels[4] = {"FrontLeftWheel", "FrontRightWheel", "RearLeftWheel", "RearRightWheel"};

// One car with everything its behaviours point at. Members are destroyed in reverse order, so the
// behaviours at the end go before the items, objects, owner and components whose addresses they
// were given. Keep new behaviours below the data they use.
struct VehicleGraphicsCar {
    CXR_PhysicsComponent physics;
    DamageComponent damage;
    CXR_BaseVehicle vehicle{nullptr};
    OwnedGraphicComponent<CXR_BaseVehicle> owner;
    std::vector<std::unique_ptr<GraphicItem>> items;
    std::vector<std::unique_ptr<QEL_VehicleLightItem>> lamps;
    std::vector<ZUN::TRef<ZUN::CObject3d>> objects;
    std::vector<ZUN::TRef<ZUN::Material>> materials;
    WheelBehaviour wheels;
    BlurWheelBehaviour blur;
    LightBehaviour lights;
    IncandescentBrakeBehaviour brakes;
    AntennaBehaviour antenna;
    BehaviourInputVehicle input;

    // Adds one tagged object to an item. Ids are the count so far plus one, so they start at 1 and
    // are unique within the car: the four wheels take 1 to 12 and the first blur object gets 13.
    // The returned pointer stays valid because the objects vector keeps a reference.
    ZUN::CObject3d* Object(GraphicItem* item, const char* tag, uint32_t parameter = 0)
    {
        ZUN::TRef<ZUN::CObject3d> o(new ZUN::CObject3d());
        o->SetId(objects.size() + 1);
        // Zero means a bare object without mesh or material. Otherwise the object gets a material
        // of its own with this single parameter, 16 bytes for the four zero floats, registered in
        // the owner's store. A car built this way has 20 objects and 8 materials.
        if (parameter) {
            ZUN::TRef<ZUN::Material> m(new ZUN::Material());
            const float zero[4] = {0, 0, 0, 0};
            m->AddParam(ZUN::Graphics::ParamSemantic::FromId(parameter), 16, zero);
            o->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(m.Get())).Get());
            owner.GetMaterialStore()->RegisterMaterial(m.Get());
            materials.push_back(m);
        }
        item->AddObject(o.Get(), tag);
        objects.push_back(o);
        return o.Get();
    }
    // Items are allocated one by one, so the pointer returned here survives later growth of the
    // vector.
    GraphicItem* Item(const char* name)
    {
        items.push_back(std::make_unique<GraphicItem>());
        items.back()->SetName(name);
        return items.back().get();
    }

    // Wires the car in a fixed order: components into the vehicle, vehicle into the owner, items
    // into the behaviours, and only then Initialize, which therefore finds each behaviour's items
    // already added.
    void Build(ZUN::CThreadManager* threads)
    {
        vehicle.SetPhysicsComponent(&physics);
        vehicle.SetDamageComponent(&damage);
        owner.SetOwner(&vehicle);
        // Paired with StopSync in Stop.
        owner.GetMaterialStore()->StartSync(threads);
        // The same item goes to both the wheel and the brake behaviour; only its DISKBRAKE object
        // carries a material, for the glow. Input entries are pushed in the same order as the
        // items.
        for (const char* name : kWheels) {
            GraphicItem* wheel = Item(name);
            Object(wheel, "TYRE");
            Object(wheel, "BRAKE");
            Object(wheel, "DISKBRAKE", IncandescentBrakeBehaviour::kGlowParameter);
            wheels.AddItem(wheel);
            brakes.AddItem(wheel);
            BehaviourInputVehicle::WheelInput w;
            w.m_uiWheelId = ZUN::Hash64(name);
            input.Wheels.PushBack(w);
        }
        // One item holds the blur objects of all four wheels, told apart only by their position
        // tags. Like the wheel items it is shared, here between the blur and wheel behaviours.
        GraphicItem* variant = Item("WheelAsph");
        Object(variant, "FRONT,LEFT", BlurWheelBehaviour::kBlurParameter);
        Object(variant, "FRONT,RIGHT", BlurWheelBehaviour::kBlurParameter);
        Object(variant, "REAR,LEFT", BlurWheelBehaviour::kBlurParameter);
        Object(variant, "REAR,RIGHT", BlurWheelBehaviour::kBlurParameter);
        blur.AddItem(variant);
        wheels.AddItem(variant);
        // Lamps are items without objects; each string serves as both the name and the tag list.
        const char* lampTags[6] = {"LIGHT,FRONT,LEFT", "LIGHT,FRONT,RIGHT", "LIGHT_STOP,REAR,LEFT",
                                   "LIGHT_STOP,REAR,RIGHT", "LIGHT,REAR,LEFT", "LIGHT_BACKUP,REAR"};
        for (const char* tags : lampTags) {
            lamps.push_back(std::make_unique<QEL_VehicleLightItem>());
            lamps.back()->SetName(tags);
            lamps.back()->SetTag(tags);
            lights.AddItem(lamps.back().get());
        }
        GraphicItem* whip = Item("AntennaA");
        for (const char* bone : {"BONE_ANTENNA_00", "BONE_ANTENNA_01", "BONE_ANTENNA_02", "BONE_ANTENNA_03"}) {
            ZUN::CObject3d* o = Object(whip, bone);
            // Every bone gets the same local matrix, an offset of 0.25 along y. The offsets are
            // not summed here, and no parent is set.
            ZUN::GMatrix at = ZUN::GMatrix::IDENTITY;
            at.SetTranslation(ZUN::GVector3{0, 0.25f, 0});
            o->SetLocalMatrix(at);
        }
        antenna.AddItem(whip);
        wheels.Initialize(&owner);
        blur.Initialize(&owner);
        blur.BindSurfaceVariant(0);
        lights.Initialize(&owner);
        // The lights get the physics and damage components directly, besides the owner. The damage
        // pointer is taken back in Stop.
        lights.SetVehicle(&physics);
        lights.SetDamageComponent(&damage);
        brakes.Initialize(&owner);
        antenna.Initialize(&owner);
        antenna.AttachToVehicle();
        // Set once: Frame rewrites the wheel values but leaves this flag alone.
        input.m_bFlag2 = true;
    }
    // Every value depends on the frame number alone, so each run repeats the same motion. Position
    // grows by 0.1 a frame: frame 50 gives t = 0.5 and z = 5.
    void Frame(int frame)
    {
        const float t = 0.01f * float(frame);
        physics.m_oReference.m_vPos.z = 10.0f * t;
        // Bit 3 of the frame number switches the brake every eight frames: off for 0 to 7, on for
        // 8 to 15, off again from 16.
        physics.m_fFrontBrake = (frame & 8) ? 1.0f : 0.0f;
        for (size_t i = 0; i < input.Wheels.Count(); ++i) {
            auto& w = input.Wheels[i];
            // The angle grows by 0.3 a frame and is not wrapped, while speed and heat are
            // sawtooths. Frame 149 gives speed 49 and heat 49 * 0.02 = 0.98; at frame 150 the heat
            // is back to 0.
            w.m_fSpinAngle = t * 30.0f;
            w.m_fSpinSpeed = float(frame % 100);
            w.m_fBrakeHeat = float(frame % 50) * 0.02f;
        }
        // Called after the position and brake are written and before the behaviours run, so
        // whatever it triggers sees this frame's values.
        physics.NotifyStepped();
        wheels.Update(&input);
        blur.Update(&input);
        lights.Update(&input);
        brakes.Update(&input);
        antenna.Update(&input);
    }
    // Undoes links made in Build while both ends still exist; the benchmark calls it on every car
    // before destroying any.
    void Stop()
    {
        lights.SetDamageComponent(nullptr);
        owner.GetMaterialStore()->StopSync();
        vehicle.SetDamageComponent(nullptr);
    }
};

void BM_CarsInMotion(benchmark::State& state)
{
    // Declared before the cars, and so destroyed after them: each car's material store was started
    // with this thread manager.
    ZUN::CThreadManager threads;
    BufferControllersManager& manager = BufferControllersManager::Instance();
    manager.Start(&threads, BufferControllersManager::kDefaultNodeCount);
    std::vector<std::unique_ptr<VehicleGraphicsCar>> cars;
    for (int i = 0; i < kVehicleGraphicsCars; ++i) {
        cars.push_back(std::make_unique<VehicleGraphicsCar>());
        cars.back()->Build(&threads);
    }
    int frame = 0;
    uint64_t before = 0;
    for (auto _ : state) {
        // A frame has three phases: all cars update, one synchronisation serves the whole field,
        // then each store does its PostSync. Merging the loops would synchronise per car and
        // measure something else.
        for (auto& car : cars) car->Frame(frame);
        manager.SynchronizeAll();
        for (auto& car : cars) car->owner.GetMaterialStore()->PostSync();
        // The count is taken at the end of the first frame, so building the cars and the first
        // frame's own allocations stay out of the result.
        if (++frame == 1) before = AllocationsSoFar();
    }
    // The first frame is not counted, hence the division by one less: 101 iterations average over
    // 100 frames. With a single iteration there is nothing to average and the divisor would be
    // zero.
    if (state.iterations() > 1) {
        const uint64_t made = AllocationsSoFar() - before;
        state.counters["allocs/iter"] = benchmark::Counter(double(made) / double(state.iterations() - 1));
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Teardown mirrors the setup: cars are stopped and destroyed while the buffer manager still
    // runs, and the manager is stopped last.
    for (auto& car : cars) car->Stop();
    cars.clear();
    manager.Stop();
}
BENCHMARK(BM_CarsInMotion)->Unit(benchmark::kMicrosecond);

// The crew's animations: one per category, two bumps and two pace-note reactions.
const char* const kCrewClips[][2] = {
    {"SteerL", "SteeringLeft"}, {"SteerR", "SteeringRight"}, {"LeanL", "BodyLeft"}, {"LeanR", "BodyRight"},
    {"Pull", "Handbrake"},      {"Up", "GearUp"},            {"Down", "GearDown"}, {"Crash", "Crash"},
    {"Bump0", "Bump"},          {"Bump1", "Bump"},           {"Note0", ""},        {"Note1", ""}};

// Writes the clip table as the XML list that both crew behaviours load, and returns its path. The
// path comes back even if the file could not be opened.
std::string WriteCrewList()
{
    const std::string path = QelTest::TempFolder() + "vehiclegraphics_bench_crew.xml";
    std::string xml = "<EntryList>\n";
    // The delta flag is true for tags beginning with S, which here are the two steering clips. The
    // notes' empty tags are fine to test: their first character is the terminator, giving false.
    for (const auto& clip : kCrewClips)
        xml += std::string("<m_oAnimationInfoList m_szName=\"") + clip[0] + "\" m_szAnimationTag=\"" + clip[1] +
               "\" m_bDeltaAnimation=\"" + (clip[1][0] == 'S' ? "true" : "false") + "\"/>\n";
    xml += "</EntryList>\n";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(xml.data(), 1, xml.size(), f);
        std::fclose(f);
    }
    return path;
}

// One driver and co-driver pair with a world, animator and component of its own, so crews share
// nothing but the list file.
struct Crew {
    ZUN::TRef<ZUN::CWorld> world{MemNew<ZUN::CWorld>()};
    ZUN::TRef<ZUN::CAnimator> animator{new ZUN::CAnimator()};
    GraphicComponentAnimated component;
    CrewDriverBehaviour driver;
    CrewCodriverBehaviour codriver;
    CodriverComponent voice;
    CockpitBehaviourInput driverInput, codriverInput;

    bool Build(const std::string& list)
    {
        // Each animation's id is the hash of the name that the list gives in m_szName, so renaming
        // a clip in the table changes both together. The world is filled before the component and
        // behaviours are set up on it.
        for (const auto& clip : kCrewClips) {
            ZUN::TRef<ZUN::CAnimation> a(new ZUN::CAnimation(0.5f));
            a->SetId(ZUN::Hash64(clip[0]));
            world->GetAnimationManager().Add(a.Get());
        }
        world->GetAnimatorManager().Add(animator.Get());
        component.Build(nullptr, world.Get());
        driver.SetAnimationsFile(list.c_str());
        codriver.SetAnimationsFile(list.c_str());
        codriver.SubscribePaceNotes(&voice);
        // If the driver fails, the co-driver is not initialised at all.
        return driver.Initialize(&component) && codriver.Initialize(&component);
    }
    void Frame(int frame)
    {
        for (CockpitBehaviourInput* in : {&driverInput, &codriverInput}) {
            in->m_fTime2 = 0.016f;
            in->MaxSteeringAngle = 0.6f;
            // Steering sweeps from -0.5 at frame 0 through 0 at frame 100 to 0.495 at frame 199,
            // then jumps back; it stays inside the 0.6 maximum.
            in->SteeringAngle = 0.5f * float((frame % 200) - 100) / 100.0f;
            in->LateralVelocity = float((frame % 300) - 150) * 0.1f;
            // Gears 1 to 5, 60 frames each: frame 240 gives 5 and frame 300 gives 1 again. The
            // handbrake is held for frames 201 to 239 of every 240, and WheelFlag is up for one
            // frame in 90.
            in->Gear = 1 + (frame / 60) % 5;
            in->Handbrake = (frame % 240) > 200;
            in->WheelFlag = (frame % 90) == 0;
        }
        // Published before the updates, so the co-driver's update in this same frame already
        // follows the note.
        if (frame % 120 == 0) voice.Publish(CodriverNotification(CodriverNotification::kPacenotes));
        driver.Update(&driverInput);
        codriver.Update(&codriverInput);
    }
    // The voice component is declared after the co-driver and is destroyed before it, so the
    // subscription is dropped here while both are alive.
    void Stop()
    {
        codriver.SubscribePaceNotes(nullptr);
        component.Build(nullptr, nullptr);
    }
};

void BM_CrewsInMotion(benchmark::State& state)
{
    // The list is written outside the installation: paths are taken from the disk's root.
    ZUN::SetInstallRoot("/");
    ZUN::IFileSystem::MountDefaultFileSystem();
    // The XML options belong to a global manager; they are kept here and put back at the end so
    // that this benchmark does not change them for others.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    const std::string list = WriteCrewList();
    std::vector<std::unique_ptr<Crew>> crews;
    for (int i = 0; i < kVehicleGraphicsCars; ++i) {
        crews.push_back(std::make_unique<Crew>());
        // The break, not a return, matters: after SkipWithError the timed loop runs no iterations,
        // the allocation average is skipped, and the cleanup below still stops the crews and
        // resets the options and install root.
        if (!crews.back()->Build(list)) {
            state.SkipWithError(("the crew's animation list did not load: " + crews.back()->driver.GetLoadError()).c_str());
            break;
        }
    }
    int frame = 0;
    uint64_t before = 0;
    for (auto _ : state) {
        for (auto& crew : crews) crew->Frame(frame);
        if (++frame == 1) before = AllocationsSoFar();
    }
    if (state.iterations() > 1) {
        const uint64_t made = AllocationsSoFar() - before;
        state.counters["allocs/iter"] = benchmark::Counter(double(made) / double(state.iterations() - 1));
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    for (auto& crew : crews) crew->Stop();
    crews.clear();
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot(nullptr);
}
BENCHMARK(BM_CrewsInMotion)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
