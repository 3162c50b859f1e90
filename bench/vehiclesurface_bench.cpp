// The car surface behaviours of a race field: 21 cars, each with scratches and cracked glass
// by sector, body and wheel dirt, detached parts, colours, dynamic parameters and lighting,
// updated every frame and synchronised. Without events nothing changes; with events every
// car is scratched, its glass cracks, its rims get dirtier and the lighting moves each frame.
// Goal: 10,000 frames a second, no allocation after the first frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "game/components/DirtComponent.h"
#include "game/components/DirtProperties.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/AttachPartBehaviour.h"
#include "game3d/graphic_component/vehicle/AttachablePartLinks.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/ColorBehaviour.h"
#include "game3d/graphic_component/vehicle/DamageBehaviour.h"
#include "game3d/graphic_component/vehicle/DetachedPartSwitchBehaviour.h"
#include "game3d/graphic_component/vehicle/DirtBehaviour.h"
#include "game3d/graphic_component/vehicle/DirtWheelBehaviour.h"
#include "game3d/graphic_component/vehicle/DynamicParamBehaviour.h"
#include "game3d/graphic_component/vehicle/DynamicParamMultipliersBehaviour.h"
#include "game3d/graphic_component/vehicle/DynamicParamOffsetsBehaviour.h"
#include "game3d/graphic_component/vehicle/DynamicParamValuesBehaviour.h"
#include "libs/physics/Wheel.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace {

// Cars in the field. RunField reports whole frames, so this changes the work behind each reported
// item.
constexpr int kVehicleSurfaceCars = 21;

// Builds one car's material, named Body0, Body1 and so on, so that names differ between cars. It
// carries the parameters for all the car's behaviours, each starting at 0.5.
ZUN::TRef<ZUN::Material> BodyMaterial(int car)
{
    ZUN::TRef<ZUN::Material> m(new ZUN::Material());
    m->SetNameId(ZUN::Hash64(("Body" + std::to_string(car)).c_str()));
    const float v[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    for (uint32_t id : GCLib::SectorBasedBehaviour::kSectorParameterIds) m->AddParam(ZUN::Graphics::ParamSemantic::FromId(id), 16, v);
    for (uint32_t id : GCLib::SectorBasedBehaviour::kPlaneParameterIds) m->AddParam(ZUN::Graphics::ParamSemantic::FromId(id), 16, v);
    for (uint32_t id : {0x7B73FD5Eu, 0x3AA1DE63u, 0x75FE72E9u, 0x0A393C63u, 0x7F22A3BAu, 0x74910A36u, 0x56379498u})
        m->AddParam(ZUN::Graphics::ParamSemantic::FromId(id), 16, v);
    // The size is in bytes and the data is read from the start of v: 4 takes one float, 8 takes
    // two, and the 16 used above takes all four. A size over 16 would read past the array.
    m->AddParam(ZUN::Graphics::ParamSemantic::FromId(0x51895D14u), 4, v);
    m->AddParam(ZUN::Graphics::ParamSemantic::FromId(0x7C227760u), 8, v);
    return m;
}

// The whole field: the cars plus the records they share. The cars are declared last and so are
// destroyed first, while the dirt properties, parameter records and thread manager they point at
// still exist.
struct VehicleSurfaceField {
    // A car holds pointers into itself, in the list of behaviours and in the links' observers, so
    // it must not move after Build. That is why the field keeps cars by unique_ptr.
    struct Car {
        GCLib::GraphicComponent owner;
        ZUN::TRef<ZUN::Material> material;
        std::vector<ZUN::TRef<ZUN::CObject3d>> objects;
        std::vector<std::unique_ptr<GCLib::GraphicItem>> items;
        Physics::Wheel wheels[4];
        DirtComponent dirt;
        GCLib::AttachablePartLinks links;
        GCLib::BehaviourInputVehicle input;
        GCLib::DamageBehaviour damage;
        GCLib::DirtBehaviour bodyDirt;
        GCLib::DirtWheelBehaviour wheelDirt;
        GCLib::DetachedPartSwitchBehaviour detached;
        GCLib::AttachPartBehaviour attach;
        GCLib::ColorBehaviour colour;
        GCLib::DynamicParamValuesBehaviour values;
        GCLib::DynamicParamMultipliersBehaviour multipliers;
        GCLib::DynamicParamOffsetsBehaviour offsets;
        GCLib::DynamicParamBehaviour lighting;
        std::vector<GCLib::GraphicBehaviourInterface*> all;
    };

    VehicleSurfaceField()
    {
        // Started before any car is built, since Build starts each car's material store.
        GCLib::BufferControllersManager::Instance().Start(&threads, 1024);
        // The order counts: Frame sets dirt levels by index, 0 and 1, one for each of these two
        // types.
        properties.AddDirtType(ZUN::CObjectId("Fine"));
        properties.AddDirtType(ZUN::CObjectId("Coarse"));
        // Order matters here too: Frame picks a part by the fixed index 4, and the fifth name, at
        // index 4, is RimFrontLeft. Check that index when adding or reordering names.
        for (const char* n : {"WheelThreadFrontLeft", "WheelThreadRearLeft", "WheelThreadFrontRight",
                              "WheelThreadRearRight", "RimFrontLeft", "RimRearLeft", "RimFrontRight", "RimRearRight"})
            properties.AddPartSlot(ZUN::CObjectId(n));
        // Without events the counter stays at 1 for the whole run, so the lighting record looks
        // unchanged from the second frame on.
        lightingRecord.ChangeCounter = 1;
        for (int i = 0; i < kVehicleSurfaceCars; ++i) cars.push_back(std::make_unique<Car>());
        for (int i = 0; i < kVehicleSurfaceCars; ++i) Build(*cars[size_t(i)], i);
    }
    // The destructor body runs before the members are destroyed, so the manager stops while the
    // cars still exist.
    ~VehicleSurfaceField() { GCLib::BufferControllersManager::Instance().Stop(); }

    // Makes an item with a single object and mesh. Tags go on the item, entryTags on the object
    // inside it, and the object's id comes from its name. The car's material must already be set,
    // because the mesh takes it.
    GCLib::GraphicItem* Item(Car& c, const char* name, const char* tags, const char* entryTags, const char* object)
    {
        c.objects.emplace_back(new ZUN::CObject3d());
        c.objects.back()->SetId(ZUN::CObjectId(object).Get64());
        c.objects.back()->AddMesh(new ZUN::CMesh(c.material.Get()));
        c.items.push_back(std::make_unique<GCLib::GraphicItem>());
        c.items.back()->SetName(name);
        c.items.back()->SetTag(tags);
        c.items.back()->AddObject(c.objects.back().Get(), entryTags);
        return c.items.back().get();
    }

    // Sets up one car: material, items, behaviours' items, Initialize, then dirt, part links and
    // input. All four items draw with the same material, so the behaviours write to one shared set
    // of parameters.
    void Build(Car& c, int index)
    {
        c.material = BodyMaterial(index);
        c.owner.GetMaterialStore()->RegisterMaterial(c.material.Get());
        c.owner.GetMaterialStore()->StartSync(&threads);
        GCLib::GraphicItem* body = Item(c, "Body", "SCRATCHABLE,DIFFUSE,DirtMudColor,CHASSIS_LIGHING_PARAM", "", "BODY");
        GCLib::GraphicItem* glass = Item(c, "Glass", "GLASS_CRACKABLE,DAMAGE_GLASS_F,SECTOR_FL,SECTOR_FR", "", "GLASS");
        // The wheel has its tags on the object and none on the item, the reverse of the other
        // three.
        GCLib::GraphicItem* wheel = Item(c, "WheelAsph", "", "WHEEL,RIM_EXT,FRONT,LEFT", "WHEEL_FL");
        // The object name joins the first and third arguments of the AddLink call below with an @
        // sign. The three strings have to be changed together.
        GCLib::GraphicItem* bonnet = Item(c, "Bonnet", "DETACHED_VISIBLE", "", "BONNET@Car");
        // The detached bonnet belongs to no item: it is added to the owner directly, under the
        // name that AddLink gives as its second argument.
        c.objects.emplace_back(new ZUN::CObject3d());
        c.owner.AddObject3d(c.objects.back().Get(), "TestCarBonnet");
        c.damage.AddItem(body);
        c.damage.AddItem(glass);
        c.bodyDirt.AddItem(body);
        c.wheelDirt.AddItem(wheel);
        c.detached.AddItem(bonnet);
        c.attach.AddItem(bonnet);
        for (GCLib::GraphicBehaviourInterface* b :
             std::initializer_list<GCLib::GraphicBehaviourInterface*>{&c.colour, &c.values, &c.multipliers, &c.offsets, &c.lighting})
            b->AddItem(body);
        // The list fixes the order of both Initialize and the per-frame Update. A behaviour
        // missing from it would get its items but never be initialised or updated.
        c.all = {&c.damage, &c.bodyDirt, &c.wheelDirt, &c.detached, &c.attach,
                 &c.colour, &c.values,   &c.multipliers, &c.offsets, &c.lighting};
        for (GCLib::GraphicBehaviourInterface* b : c.all) b->Initialize(&c.owner);
        Physics::Wheel* wheels[] = {&c.wheels[0], &c.wheels[1], &c.wheels[2], &c.wheels[3]};
        c.dirt.CreatePartsForWheels(properties, wheels, 4);
        // Set after CreatePartsForWheels, so both dirt behaviours are handed a component that
        // already has its parts.
        c.bodyDirt.SetDirtSources(&c.dirt, &properties);
        c.wheelDirt.SetDirtSources(&c.dirt, &properties);
        const int32_t asphalt = 0;
        c.wheelDirt.SetSurfaceSet(&asphalt);
        c.links.AddLink("BONNET", "TestCarBonnet", "Car");
        // Observers are added before InitializeStates so that they are already listening when the
        // first states are set.
        c.links.AddObserver(&c.attach);
        c.links.AddObserver(&c.bodyDirt);
        c.links.InitializeStates();
        // These are addresses of the field's own records, not of copies per car: a single change
        // to a record is visible to all cars.
        c.input.DynamicParamValues = &values;
        c.input.DynamicParamMultipliers = &multipliers;
        c.input.DynamicParamOffsets = &offsets;
        c.input.VehicleLighting = &lightingRecord;
    }

    // One frame for the whole field. The lighting counter goes up once per frame, not per car,
    // because the record is shared.
    void Frame(bool events, int frame)
    {
        if (events) ++lightingRecord.ChangeCounter;
        for (auto& car : cars) {
            Car& c = *car;
            if (events) {
                c.damage.OnScratch();
                c.damage.OnGlassChanged(0);
                // A sawtooth from 0 to 0.99: frame 150 gives 0.5, and every hundredth frame falls
                // back to 0. The same level feeds both dirt types and the first diffuse colour
                // channel, so all of them change on each frame.
                const float level = float(frame % 100) / 100.0f;
                c.dirt.GetPart(4)->SetLevel(0, level);
                c.dirt.GetPart(4)->SetLevel(1, level);
                c.input.DiffuseColor[0] = level;
            }
            // Updates run with or without events, so the run without events measures the cost of
            // finding nothing to do.
            for (GCLib::GraphicBehaviourInterface* b : c.all) b->Update(&c.input);
        }
        // Runs once, after every car has updated, on the thread manager that the material stores
        // were started with.
        threads.RunFrame();
    }

    // First of the members, so it is destroyed last, after the cars whose stores use it.
    ZUN::CThreadManager threads;
    DirtProperties properties;
    RenderLib::SceneEnvSettings::SDynamicParamValues values;
    RenderLib::SceneEnvSettings::SDynamicParamMultipliers multipliers;
    RenderLib::SceneEnvSettings::SDynamicParamOffsets offsets;
    RenderLib::VehicleLightingParameter lightingRecord;
    std::vector<std::unique_ptr<Car>> cars;
};

// Building the field and running frame 0 happen before the allocation count is read, so first-use
// allocations are left out. The timed frames start at 1.
void RunField(benchmark::State& state, bool events)
{
    VehicleSurfaceField field;
    int frame = 0;
    field.Frame(events, frame++);
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) field.Frame(events, frame++);
    ReportAllocations(state, before);
    // One item is one frame of the whole field, so items per second compares directly with the
    // goal in frames.
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_SurfaceWithoutEvents(benchmark::State& state) { RunField(state, false); }
void BM_SurfaceWithEvents(benchmark::State& state) { RunField(state, true); }

} // namespace

BENCHMARK(BM_SurfaceWithoutEvents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceWithEvents)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
