// A race frame of the race-wide graphics: the particles and tyre marks of 16 cars, 30
// level-of-detail entries and 10 ghost cars. Goal: 5,000 frames a second, no allocation
// after the first frame.
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/modules/LodSelectionModule.h"
#include "game3d/graphic_component/modules/PhantomModule.h"
#include "game3d/graphic_component/vehicle/VehicleParticleSet.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/gamelib/graphics/ParticleManager.h"
#include "libs/genericlib/Memory.h"
#include "platform/render/Camera.h"
#include "platform/render/LODModel3d.h"

namespace {

// Holds the input it is given without owning it; GetInput returns null until SetInput is called.
class Component : public GCLib::GraphicComponentInterface {
public:
    GCLib::BehaviourInput* GetInput() const override { return m_pInput; }
    void SetInput(GCLib::BehaviourInput* input) override { m_pInput = input; }

private:
    GCLib::BehaviourInput* m_pInput = nullptr;
};

struct Race {
    Race()
    {
        world = MemNew<ZUN::CGameWorld>();
        ZUN::ObjectRef::AddRef(world);
        camera = new ZUN::CCamera();
        ZUN::ObjectRef::AddRef(camera);
        camera->SetProjection(0.785398f, 16.0f / 9.0f, 0.1f, 1000.0f);
        world->SetCurrentCamera(camera);

        system.m_fEmissionRate = 50.0f;
        // The copy is taken after the emission rate is set, so the two records differ in
        // m_fControlPoint alone.
        deep = system;
        deep.m_fControlPoint = 1.0f;
        particles.PrepareSlots();
        particles.SetEffectSlotCount(16, 1.0f);
        // Each car takes four skid-smoke and four exhaust emitters, one engine smoke and one
        // splash per wheel.
        const struct {
            int slot;
            uint32_t perCar;
            bool deepKey;
        } slots[] = {{3, 4, false}, {9, 4, false}, {1, 1, false}, {52, 1, true},
                     {53, 1, true}, {54, 1, true},  {55, 1, true}};
        for (const auto& s : slots) {
            // The counts are for the whole field: slot 3 gets 16 * 4 = 64 emitters, slot 52 gets
            // 16. They all have to exist before the cars bind to them below.
            ZUN::CParticleSystem* ps =
                particles.CreateParticleSystem("System", "", nullptr, 30, 16 * s.perCar, 0, 0.0f, 0.0f);
            particles.CreateEmitters("Type", 16 * s.perCar, 50.0f, 0.0f, 30, ps, ZUN::SPointEmissionParams{}, s.slot);
            particles.SetSystem(s.slot, ps);
            particles.RegisterEntry(s.slot, &system, &type);
            if (s.deepKey) particles.RegisterEntry(s.slot, &deep, &type);
        }
        std::vector<FurrowEntry> entries(2);
        // The ids 1 and 2 are the values Frame writes to materialId, so each material a wheel
        // touches has an entry here.
        entries[0].id = 1;
        entries[0].kind = FurrowEntry::Kind::kSkid;
        entries[1].id = 2;
        entries[1].kind = FurrowEntry::Kind::kFurrow;
        for (int car = 0; car < 16; ++car) {
            auto set = std::make_unique<VehicleParticleSet>(4, true);
            set->BindEmitters(&particles);
            set->SetFurrowEntries(entries);
            set->SetExhausts({ZUN::GMatrix::IDENTITY, ZUN::GMatrix::IDENTITY});
            sets.push_back(std::move(set));
        }

        lod.SetWorld(world);
        for (int i = 0; i < 30; ++i) {
            auto& car = lodCars.emplace_back();
            // Each car stands 3 further along z than the last, from 10 to 97, so no two share a
            // depth; car 7 is at x 0, z 31.
            car.body.position = ZUN::GVector3{float(i % 5) - 2.0f, 0.0f, 10.0f + 3.0f * float(i)};
            car.component.SetInput(&car.input);
            car.model = new ZUN::CLODModel3d();
            ZUN::ObjectRef::AddRef(car.model);
            car.model->SetId(uint64_t(1000 + i));
            for (uint32_t level = 0; level < 4; ++level) car.model->AddLODMesh(level, new ZUN::CMesh(nullptr));
            car.item.AddObject(car.model, "LOD");
            lod.AddEntry(&car.active, &car.body, &car.component, &car.item);
        }

        ghosts.SetWorld(world);
        ghosts.SetGraphicsManager(&graphics);
        graphics.SetPhantomsVisible(true);
        ghosts.AttachToPhantoms(&list);
        for (int i = 0; i < 10; ++i) {
            auto& car = ghostCars.emplace_back();
            const std::string name = "Ghost" + std::to_string(i);
            const ParticipantId who(ZUN::CObjectId(name.c_str()));
            // The component and the list entry have only the participant id in common, so the same
            // id must go to AddPhantom and SetParticipant.
            ghosts.AddPhantom(who, ZUN::CObjectId("Car"), &car, nullptr);
            auto& entry = entries_.emplace_back();
            entry.SetParticipant(who);
            entry.SetActive(true);
            list.Add(&entry);
        }
    }
    ~Race()
    {
        for (auto& car : lodCars) ZUN::ObjectRef::Release(car.model);
        // The world lets go of the camera first; then the references taken by hand in the
        // constructor are given back.
        world->SetCurrentCamera(nullptr);
        ZUN::ObjectRef::Release(camera);
        ZUN::ObjectRef::Release(world);
    }

    // The input follows from n alone, so runs are repeatable. Integer division switches the
    // wheels' state in blocks: slip every 50 frames, water every 100, material every 200, a
    // pattern that repeats after 400. Frame 250 has slip 0.9, no water and material 2.
    void Frame(int n)
    {
        const float t = float(n) * 0.016f;
        VehicleParticleSet::Frame frame;
        frame.speed = 25.0f;
        frame.wheelCount = 4;
        frame.trackTerrains = 1;
        for (int w = 0; w < 4; ++w) {
            auto& wheel = frame.wheels[w];
            wheel.onGround = true;
            wheel.slip = (n / 50) % 2 ? 0.9f : 0.0f;
            wheel.materialId = (n / 200) % 2 ? 2 : 1;
            wheel.materialBits = 1;
            wheel.waterHeight = (n / 100) % 2 ? 0.1f : 0.0f;
            wheel.spin = 20.0f;
            wheel.pos = wheel.contactNoBump = ZUN::GVector3{float(w), 0.0f, t * 25.0f};
        }
        frame.damageLevel = 0.5f;
        for (auto& set : sets) set->Update(0u, 0.016f, true, frame);
        lod.Update(t, 0.016f);
        // The positions are written before ghosts.Update so that it works with this frame's
        // values. In frame 150 ghost 3 is at z 10 + 75 + 5 = 90; the moving part starts again
        // every 100 frames.
        for (size_t i = 0; i < entries_.size(); ++i)
            entries_[i].GetState().position = ZUN::GVector3{0.0f, 0.0f, 10.0f + 25.0f * float(i) + float(n % 100) * 0.1f};
        ghosts.Update(t, 0.016f);
    }

    struct LodCar {
        bool active = true;
        GraphicModule::LodSelectionModule::Body body;
        GCLib::BehaviourInput input;
        Component component;
        GCLib::GraphicItem item;
        ZUN::CLODModel3d* model = nullptr;
    };

    ZUN::CGameWorld* world = nullptr;
    ZUN::CCamera* camera = nullptr;
    // The records outlive the table that points at them.
    ZUN_SLegacyPSystem system, deep;
    ZUN_SLegacyPType type;
    ParticleManager particles;
    std::vector<std::unique_ptr<VehicleParticleSet>> sets;
    GraphicModule::LodSelectionModule lod;
    // The modules are given addresses of these elements. A deque leaves them in place when
    // emplace_back adds more, where a growing vector would move them; ghostCars and entries_ rely
    // on the same.
    std::deque<LodCar> lodCars;
    CXR_GraphicsManager graphics;
    PhantomsRegister list;
    std::deque<Component> ghostCars;
    std::deque<PhantomObject> entries_;
    // Declared last and so destroyed first, while the list, graphics manager and components it was
    // given still exist.
    GraphicModule::PhantomModule ghosts;
};

void BM_RaceWideGraphicsFrame(benchmark::State& state)
{
    Race race;
    int n = 0;
    race.Frame(n++); // the first frame may allocate
    // Frame 0 has no slip, no water and material 1. The first slip, water and change of material
    // come in frames 50, 100 and 200, inside the counted part, so allocations they cause are
    // reported.
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) race.Frame(n++);
    ReportAllocations(state, before);
}
BENCHMARK(BM_RaceWideGraphicsFrame);

} // namespace

BENCHMARK_MAIN();
