// The car's lamps and glowing brake discs: lamps sorted into corners by their tags, head
// and tail lights from the input, stop lights from the brake, reverse lights from the gear,
// corners broken by the damage model, repairs switching unusable lamps off; disc heat
// written to the glow parameter only when it has moved.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/components/DamageComponent.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/IncandescentBrakeBehaviour.h"
#include "game3d/graphic_component/vehicle/LightBehaviour.h"
#include "game3d/graphic_component/vehicle/QEL_VehicleLightItem.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Vehicle.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

using namespace GCLib;

namespace {

// A lamp whose usability a test decides (a lamp hanging loose cannot shine), lit while it
// is on and whole; the game's lamp, with its material and glass, has tests of its own.
class TestLamp : public VehicleLightItem {
public:
    bool IsUsable() const override { return usable; }
    void SetDamageState(int32_t state) override
    {
        // The base class stores the state first; only then is a broken lamp (state 1) switched
        // off. Mending it with state 0 does not switch it on again.
        VehicleLightItem::SetDamageState(state);
        if (state == 1) SetLightState(0);
    }
    // Only damage state 1 counts as broken, so a lamp in state 0 or 2 can be lit. The light state
    // must be exactly 1.
    bool IsLit() const { return GetLightState() == 1 && GetDamageState() != 1; }
    bool usable = true;
};

class Lights : public ::testing::Test {
protected:
    // Call this before Initialize, which sorts the items added so far. The behaviour is given a
    // raw pointer; the unique_ptr in the list keeps each lamp at a fixed address while the vector
    // grows.
    TestLamp* Lamp(const std::string& name, const char* tags)
    {
        lamps.push_back(std::make_unique<TestLamp>());
        TestLamp* lamp = lamps.back().get();
        lamp->SetName(name.c_str());
        lamp->SetTag(tags);
        behaviour.AddItem(lamp);
        return lamp;
    }
    static bool Lit(const TestLamp* lamp) { return lamp->IsLit(); }

    GraphicComponent owner;
    LightBehaviour behaviour;
    std::vector<std::unique_ptr<TestLamp>> lamps;
};

TEST(LightItem, TheGameLampIsMadeByTheHashOfItsNameAndAnswersItsOwnClassId)
{
    // Two different ids are in play: the registry makes the lamp under the hash of its name, while
    // the finished lamp answers another number as its class id. Looking one up with the other
    // fails.
    EXPECT_EQ(QEL_VehicleLightItem::kRegistryId, ZUN::Hash32("QEL_VehicleLightItem"));
    // The lamp comes from the library's own allocator, so the pointer carries a deleter that calls
    // MemDeleteObject instead of plain delete.
    std::unique_ptr<GraphicItem, void (*)(GraphicItem*)> made(CreateItem(QEL_VehicleLightItem::kRegistryId),
                                                              [](GraphicItem* i) { MemDeleteObject(i); });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetClassId(), 0xD0CE6786u);
    QEL_VehicleLightItem lamp;
    // After a reset both the light and the damage state are 2, which is neither the 0 nor the 1
    // that the behaviour sets. The first real value is therefore always a change.
    EXPECT_EQ(lamp.Reset(), 2);
    EXPECT_EQ(lamp.GetLightState(), 2);
    EXPECT_EQ(lamp.GetDamageState(), 2);
    EXPECT_EQ(lamp.GetSecondState(), 1);
}

// A cell is addressed as (end, side), with 0 for front or left and 1 for rear or right. Lamps
// stand in a cell in the order in which they were added.
TEST_F(Lights, LampsAreSortedIntoCornersByTheirTagsRearCentreWithFrontRight)
{
    TestLamp* fl = Lamp("HeadL", "LIGHT,FRONT,LEFT");
    TestLamp* fr = Lamp("HeadR", "LIGHT,FRONT,RIGHT");
    TestLamp* fc = Lamp("HeadC", "LIGHT,FRONT,CENTER");
    TestLamp* rl = Lamp("TailL", "LIGHT,REAR,LEFT");
    TestLamp* rr = Lamp("TailR", "LIGHT_STOP,REAR,RIGHT");
    TestLamp* rc = Lamp("StopC", "LIGHT_STOP,REAR,CENTER");
    // Without a side tag this lamp belongs to no corner. It is reached through the reverse list
    // alone, so no corner's damage can break it.
    TestLamp* back = Lamp("Back", "LIGHT_BACKUP,REAR");
    ASSERT_TRUE(behaviour.Initialize(&owner));
    using L = LightBehaviour::LightList;
    EXPECT_EQ(behaviour.GetCell(0, 0), (L{fl}));
    // Both centre lamps end up here, the rear one included, behind the front-right lamp that was
    // added before them.
    EXPECT_EQ(behaviour.GetCell(0, 1), (L{fr, fc, rc}));
    EXPECT_EQ(behaviour.GetCell(1, 0), (L{rl}));
    EXPECT_EQ(behaviour.GetCell(1, 1), (L{rr}));
    EXPECT_EQ(behaviour.GetStopLights(), (L{rr, rc}));
    EXPECT_EQ(behaviour.GetReverseLights(), (L{back}));
    // Tags are matched as whole words: LIGHT_STOP and LIGHT_BACKUP do not count as LIGHT, so the
    // two stop lamps and the reverse lamp stay out of this list.
    EXPECT_EQ(behaviour.GetLamps(), (L{fl, fr, fc, rl}));
    for (const auto& l : lamps) EXPECT_TRUE(Lit(l.get())) << l->GetName() << ": on and whole after set-up";

    // Corner 1 is cell (0, 1), so all three of its lamps are hit, while the rear-right lamp in
    // cell (1, 1) stays whole.
    behaviour.OnLightChanged(1);
    EXPECT_EQ(rc->GetDamageState(), 1) << "the rear centre lamp breaks with the front-right corner";
    EXPECT_EQ(rr->GetDamageState(), 0);
}

TEST_F(Lights, OnlyTheThirdLampOfARearCornerFollowsTheInputWhileEveryFrontLampDoes)
{
    TestLamp* front[2] = {Lamp("F0", "LIGHT,FRONT,LEFT"), Lamp("F1", "LIGHT,FRONT,LEFT")};
    // The first two carry no LIGHT tag and are still placed in the corner by their position tags.
    // They fill indices 0 and 1, which puts RL2 at index 2, the place that follows the input.
    TestLamp* rearLeft[3] = {Lamp("RL0", "REAR,LEFT"), Lamp("RL1", "REAR,LEFT"), Lamp("RL2", "LIGHT,REAR,LEFT")};
    TestLamp* rearRight[2] = {Lamp("RR0", "REAR,RIGHT"), Lamp("RR1", "REAR,RIGHT")};
    ASSERT_TRUE(behaviour.Initialize(&owner));
    // Initialize leaves every lamp on. They are switched off by hand so that a lit lamp after the
    // update must have been lit by it.
    for (const auto& l : lamps) l->SetLightState(0);
    BehaviourInputVehicle in;
    in.InputFlag = 1;
    behaviour.Update(&in);
    for (TestLamp* l : front) EXPECT_TRUE(Lit(l)) << l->GetName();
    EXPECT_FALSE(Lit(rearLeft[0]));
    EXPECT_FALSE(Lit(rearLeft[1]));
    EXPECT_TRUE(Lit(rearLeft[2]));
    for (TestLamp* l : rearRight) EXPECT_FALSE(Lit(l)) << l->GetName() << ": a corner of two is not lit by the input";
    in.InputFlag = 0;
    behaviour.Update(&in);
    EXPECT_FALSE(Lit(rearLeft[2]));
    EXPECT_FALSE(Lit(front[1]));
}

TEST_F(Lights, StopLightsFollowTheBrakeAndReverseLightsTheGear)
{
    TestLamp* stops[2] = {Lamp("S0", "LIGHT_STOP,REAR,LEFT"), Lamp("S1", "LIGHT_STOP,REAR,RIGHT")};
    TestLamp* back = Lamp("Back", "LIGHT_BACKUP,REAR");
    ASSERT_TRUE(behaviour.Initialize(&owner));
    BehaviourInputVehicle in;
    // No vehicle is attached yet, so the lamps still show the lit state that Initialize gave them.
    // Brake and gear are read only once there is a vehicle.
    behaviour.Update(&in);
    EXPECT_TRUE(Lit(stops[0])) << "without a vehicle the stop lights are left alone";
    Physics::Vehicle vehicle(4);
    behaviour.SetVehicle(&vehicle);
    // Any brake above zero lights the stop lamps, even 0.01. The raw gear means reverse at 0 and
    // below, so 1 and 3 leave the reverse lamp off while 0 and -1 light it.
    const struct {
        float brake;
        int8_t rawGear;
        bool stop, reverse;
    } cases[] = {{0.0f, 1, false, false}, {0.01f, 1, true, false}, {0.0f, 0, false, true}, {1.0f, 3, true, false},
                 {0.0f, -1, false, true}};
    // One vehicle runs through all rows without a reset, so the rows also prove switching off: the
    // third has to put out the stop lamps that the second lit.
    for (const auto& c : cases) {
        vehicle.m_fFrontBrake = c.brake;
        vehicle.GetEngine().m_sData.iGear = c.rawGear;
        behaviour.Update(&in);
        for (TestLamp* s : stops) EXPECT_EQ(Lit(s), c.stop) << c.brake;
        EXPECT_EQ(Lit(back), c.reverse) << int(c.rawGear);
    }
    // For a hidden car the lamps go off first and the brake is applied afterwards. Swapping these
    // two steps would leave the stop lamps dark here.
    in.m_bHidden = true;
    vehicle.m_fFrontBrake = 1.0f;
    behaviour.Update(&in);
    EXPECT_TRUE(Lit(stops[0])) << "the brake still switches the stop lights of a hidden car";
    // Taking the vehicle away removes the second step, so only the switching off is left and the
    // lamps end dark.
    behaviour.SetVehicle(nullptr);
    vehicle.m_fFrontBrake = 0.0f;
    behaviour.Update(&in);
    EXPECT_FALSE(Lit(stops[0])) << "hidden: off; no vehicle: not switched back on";
}

// The damage component reaches the behaviour as an observer, so SetDamageComponent must come
// before the notifications. Index 4 stands for cell (1, 1); counting the cells row by row from 0
// would have given 3.
TEST_F(Lights, DamageBreaksACornerIndexFourIsRearRightAndRepairsSwitchUnusableLampsOff)
{
    TestLamp* rr = Lamp("TailR", "LIGHT,REAR,RIGHT");
    TestLamp* rl = Lamp("TailL", "LIGHT,REAR,LEFT");
    TestLamp* fl = Lamp("HeadL", "LIGHT,FRONT,LEFT");
    ASSERT_TRUE(behaviour.Initialize(&owner));
    DamageComponent damage;
    behaviour.SetDamageComponent(&damage);
    const int four = 4;
    damage.GetObservers().NotifyAll(&DamageObserver::OnLightChanged, four);
    EXPECT_EQ(rr->GetDamageState(), 1);
    EXPECT_EQ(rl->GetDamageState(), 0);
    const int five = 5;
    // This call goes straight to the behaviour with an index that names no corner. The front-left
    // lamp is checked because the rear-right one is already broken.
    behaviour.OnLightChanged(five);
    EXPECT_EQ(fl->GetDamageState(), 0) << "unknown indices do nothing";

    fl->usable = false;
    // This event asks each lamp whether it is still usable. The loose front lamp answers no and
    // goes dark, the rear-left one stays lit, and the damage states are left as they were.
    damage.GetObservers().NotifyAll(&DamageObserver::OnCollisionDamage);
    EXPECT_FALSE(Lit(fl));
    EXPECT_TRUE(Lit(rl));
    EXPECT_EQ(rr->GetDamageState(), 1) << "repairs do not mend a broken lamp";

    // Reset mends every lamp but leaves it off, unlike Initialize, after which the lamps are whole
    // and lit. An update is needed before any of them shines again.
    behaviour.Reset();
    for (const auto& l : lamps) {
        EXPECT_EQ(l->GetDamageState(), 0) << l->GetName();
        EXPECT_EQ(l->GetLightState(), 0) << l->GetName();
    }
    // The damage component lives in this test body and the behaviour in the fixture, which
    // outlives it, so the observer has to be detached here. Reset has just put the damage at 0, so
    // a reaction to the next event would show as 1.
    behaviour.SetDamageComponent(nullptr);
    damage.GetObservers().NotifyAll(&DamageObserver::OnLightChanged, four);
    EXPECT_EQ(rr->GetDamageState(), 0) << "detached: no reactions";
}

// Four wheels whose brake discs each have one glow material.
class Brakes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The buffer manager is one shared instance, so every test has to start it and stop it
        // again. It is started before the material store's sync and stopped after it.
        BufferControllersManager::Instance().Start(&threads, 256);
        owner.GetMaterialStore()->StartSync(&threads);
    }
    void TearDown() override
    {
        owner.GetMaterialStore()->StopSync();
        BufferControllersManager::Instance().Stop();
    }
    // Builds one wheel: an item with a disc object tagged DISKBRAKE whose single mesh uses a new
    // glow material. Call it before the behaviour's Initialize. The result is the material's index
    // in the owner's store, which Glow takes.
    int32_t Wheel(IncandescentBrakeBehaviour& b, const char* name)
    {
        items.push_back(std::make_unique<GraphicItem>());
        GraphicItem* item = items.back().get();
        item->SetName(name);
        ZUN::TRef<ZUN::CObject3d> disc(new ZUN::CObject3d());
        disc->SetId(items.size());
        ZUN::TRef<ZUN::Material> m(new ZUN::Material());
        const float initial[4] = {0, 0, 0, 0};
        // The 16 is the size in bytes of the four floats. Only the first of them is read back as
        // the glow.
        m->AddParam(ZUN::Graphics::ParamSemantic::FromId(IncandescentBrakeBehaviour::kGlowParameter), 16, initial);
        disc->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(m.Get())).Get());
        item->AddObject(disc.Get(), "DISKBRAKE");
        kept.push_back(disc);
        materials.push_back(m);
        b.AddItem(item);
        return owner.GetMaterialStore()->RegisterMaterial(m.Get());
    }
    // The glow last written to the material, or -1 when none was.
    float Glow(int32_t material)
    {
        MaterialStore* store = owner.GetMaterialStore();
        const MaterialStore::Value* v = store->FindParameterPendingValue(material, IncandescentBrakeBehaviour::kGlowParameter);
        return v ? v->GetFloat(0) : -1.0f;
    }
    // Ends the current sync and then writes -1 into every material. Heat is clamped to 0 to 1, so
    // a glow still at -1 after an update means that the update wrote nothing. The loop takes the
    // store's indices to run from 0 in the order of registration.
    void Flush()
    {
        owner.GetMaterialStore()->PostSync();
        for (int32_t m = 0; m < int32_t(materials.size()); ++m) {
            MaterialStore::Value marker = MaterialStore::Value::Float4(-1, 0, 0, 0);
            owner.SetMaterialParameter(m, IncandescentBrakeBehaviour::kGlowParameter, marker);
        }
    }
    static void Heat(BehaviourInputVehicle& in, const char* name, float heat)
    {
        for (auto& w : in.Wheels)
            if (w.m_uiWheelId == ZUN::Hash64(name)) w.m_fBrakeHeat = heat;
    }

    ZUN::CThreadManager threads;
    GraphicComponent owner;
    std::vector<std::unique_ptr<GraphicItem>> items;
    std::vector<ZUN::TRef<ZUN::CObject3d>> kept;
    std::vector<ZUN::TRef<ZUN::Material>> materials;
};

TEST_F(Brakes, HeatIsWrittenOnlyWhenItMovesByATenthOfAPercentClampedToOne)
{
    // Each heat is clamped first and then compared with the last one kept. 0.5005 is only 0.0005
    // away from 0.5 and is skipped; 0.502 is 0.002 away and is written. 1.7 becomes 1, and 1.2
    // also becomes 1, so nothing has moved.
    IncandescentBrakeBehaviour brakes;
    const int32_t fl = Wheel(brakes, "FrontWheel");
    const int32_t rl = Wheel(brakes, "RearWheel");
    ASSERT_TRUE(brakes.Initialize(&owner));
    BehaviourInputVehicle in;
    for (const char* n : {"FrontWheel", "RearWheel"}) {
        BehaviourInputVehicle::WheelInput w;
        w.m_uiWheelId = ZUN::Hash64(n);
        in.Wheels.PushBack(w);
    }
    const struct {
        float heat;
        float written; // -1: nothing written
    } cases[] = {{0.5f, 0.5f}, {0.5005f, -1}, {0.502f, 0.502f}, {1.7f, 1.0f}, {1.2f, -1}, {-3.0f, 0.0f}};
    for (const auto& c : cases) {
        Flush();
        Heat(in, "FrontWheel", c.heat);
        // The rear disc stays at one heat throughout, which shows that each disc keeps its own
        // last value and is not disturbed by the front one.
        Heat(in, "RearWheel", 0.25f);
        brakes.Update(&in);
        EXPECT_FLOAT_EQ(Glow(fl), c.written) << c.heat;
    }
    EXPECT_FLOAT_EQ(brakes.GetDiscRecords()[1].lastHeat, 0.25f);
    (void)rl;

    // Reset writes 0 to the materials without touching the kept heats. The front disc's last heat
    // was -3 clamped to 0, so the following update sees no change, and 0.01 is the first value far
    // enough from it to be written.
    brakes.Reset();
    EXPECT_FLOAT_EQ(Glow(fl), 0.0f) << "reset cools every disc";
    Flush();
    brakes.Update(&in);
    EXPECT_FLOAT_EQ(Glow(fl), -1.0f) << "the last heat is kept: an unchanged heat is not written again";
    Heat(in, "FrontWheel", 0.01f);
    brakes.Update(&in);
    EXPECT_FLOAT_EQ(Glow(fl), 0.01f);
}

TEST_F(Brakes, TheItemsFormReadsItsOwnItemsAndTheLaterOfEqualIdsWins)
{
    // The items form is chosen by the id given to the factory, yet the object answers the same
    // class id as the ordinary form. ReadsWheels is what tells the two apart.
    std::unique_ptr<GraphicBehaviourInterface, void (*)(GraphicBehaviourInterface*)> made(
        CreateBehaviour(IncandescentBrakeBehaviour::kItemsClassId), [](GraphicBehaviourInterface* b) { MemDeleteObject(b); });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetClassId(), IncandescentBrakeBehaviour::kClassId);
    auto* brakes = static_cast<IncandescentBrakeBehaviour*>(made.get());
    EXPECT_FALSE(brakes->ReadsWheels());
    const int32_t first = Wheel(*brakes, "Disc");
    // The same name gives the same hash, so both items answer to one wheel id. Each still gets a
    // disc record of its own, but the heat goes only to the later one.
    const int32_t second = Wheel(*brakes, "Disc");
    ASSERT_TRUE(brakes->Initialize(&owner));
    BehaviourInputVehicle in;
    BehaviourInputVehicle::WheelInput w;
    w.m_uiWheelId = ZUN::Hash64("Disc");
    w.m_fBrakeHeat = 0.75f;
    in.Wheels.PushBack(w);
    Flush();
    brakes->Update(&in);
    EXPECT_EQ(brakes->GetDiscRecords().size(), 2u);
    EXPECT_FLOAT_EQ(Glow(first), -1.0f);
    EXPECT_FLOAT_EQ(Glow(second), 0.75f);
}

} // namespace
