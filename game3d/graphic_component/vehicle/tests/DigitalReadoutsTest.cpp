// The cockpit read-outs: engine-speed digits and LED bar, speed digits in either unit, the
// gear indicator, the shift LEDs and shift light, their names, no flicker without a short
// circuit, and nothing done without a cockpit input seen from the cockpit.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "game3d/graphic_component/vehicle/DigitalGearsBehaviour.h"
#include "game3d/graphic_component/vehicle/DigitalRPMBehaviour.h"
#include "game3d/graphic_component/vehicle/DigitalReadoutNames.h"
#include "game3d/graphic_component/vehicle/DigitalSpeedBehaviour.h"
#include "game3d/graphic_component/vehicle/RPMLedBehaviour.h"
#include "libs/genericlib/RandomUnitFloatB.h"
#include "platform/engine/ThreadManager.h"

using namespace GCLib;

namespace {

// Items by name, each with objects of its own; "all" items gather objects of the others.
class Readout : public ::testing::Test {
protected:
    // The manager is a singleton that outlives a single test, so each test starts it with its own
    // thread manager and TearDown stops it again. GoogleTest calls TearDown before it destroys the
    // fixture, so `threads` is still alive when the manager stops.
    void SetUp() override { BufferControllersManager::Instance().Start(&threads, 1024); }
    void TearDown() override { BufferControllersManager::Instance().Stop(); }

    // An item of `objects` new objects.
    GraphicItem* Item(const std::string& name, int objects = 1)
    {
        // Items are held by unique_ptr so that the raw pointers handed to tests and behaviours
        // stay valid when the vector grows.
        items.push_back(std::make_unique<GraphicItem>());
        GraphicItem* item = items.back().get();
        item->SetName(name.c_str());
        for (int i = 0; i < objects; ++i) {
            ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
            object->SetId(++nextId);
            // Keeps a reference to the object until the fixture goes, after the local TRef has
            // left scope. Ids count up from 1, so no two objects of a test share one.
            kept.push_back(object);
            item->AddObject(object.Get(), "");
        }
        return item;
    }
    // An item holding the objects of the given items.
    GraphicItem* AllOf(const std::string& name, const std::vector<GraphicItem*>& parts)
    {
        // Starts with no objects of its own and then takes the very objects of the parts, in the
        // order given. Hiding or showing through this item therefore acts on the same objects as
        // the single digit or LED items.
        GraphicItem* all = Item(name, 0);
        for (GraphicItem* p : parts)
            for (size_t i = 0; i < p->GetObjectCount(); ++i) all->AddObject(p->GetEntry(i).object, "");
        return all;
    }
    static bool Shown(const GraphicItem* item)
    {
        // One hidden object is enough to make the item count as not shown, while an item without
        // objects counts as shown. The tests call this straight after Update without running a
        // frame.
        for (size_t i = 0; i < item->GetObjectCount(); ++i)
            if (IsObjectHidden(item->GetEntry(i).object)) return false;
        return true;
    }
    // The names of the given items that are shown.
    static std::set<std::string> ShownNames(const std::vector<GraphicItem*>& list)
    {
        // A set makes the comparison independent of list order, and comparing it whole also
        // catches an item that is shown when it should not be.
        std::set<std::string> names;
        for (GraphicItem* i : list)
            if (Shown(i)) names.insert(i->GetName());
        return names;
    }
    // An input of a car seen from its cockpit.
    static void Seen(CockpitBehaviourInput& in)
    {
        // Without this flag the read-outs ignore the input. The short circuit is set to zero so
        // that no random flicker disturbs the expected digits and LEDs.
        in.m_bFlag2 = true;
        in.ShortCircuit = 0.0f;
    }

    ZUN::CThreadManager threads;
    GraphicComponent owner;
    std::vector<std::unique_ptr<GraphicItem>> items;
    std::vector<ZUN::TRef<ZUN::CObject3d>> kept;
    uint64_t nextId = 0;
};

} // namespace

// The place is the number of places, less one, less the count of trailing x. With five places
// "RPM3xxx" gives 4 - 3 = 1, and a name without x gives the last place, even when it holds no
// digit at all.
TEST(ReadoutNames, NumbersAfterTheirPrefixAndDigitPlacesByTheirRunOfX)
{
    struct Case {
        const char* name;
        const char* prefix;
        bool read;
        uint32_t number;
        int place5;
    } cases[] = {
        {"RPM7xxxx", "RPM", true, 7, 0}, {"RPM3xxx", "RPM", true, 3, 1},   {"RPM9xx", "RPM", true, 9, 2},
        {"RPM1x", "RPM", true, 1, 3},    {"RPM4", "RPM", true, 4, 4},      {"RPMx", "RPM", false, 0, 3},
        {"DigitalRPM12", "DigitalRPM", true, 12, 4}, {"OverDrive11xx", "OverDrive", true, 11, 2},
        {"Speed", "Speed", false, 0, 4}, {"RPM99999999999", "RPM", false, 0, 4},
    };
    for (const Case& c : cases) {
        uint32_t n = 0;
        EXPECT_EQ(ReadoutNames::ReadNumber(c.name, c.prefix, &n), c.read) << c.name;
        // The number is compared only after a successful read; what a failed read leaves in it is
        // not part of the check.
        if (c.read) EXPECT_EQ(n, c.number) << c.name;
        EXPECT_EQ(ReadoutNames::DigitPlace(c.name, 5), c.place5) << c.name;
    }
    EXPECT_EQ(ReadoutNames::DigitPlace("Speed4xx", 3), 0);
    EXPECT_EQ(ReadoutNames::DigitPlace("Speed4x", 3), 1);
    EXPECT_EQ(ReadoutNames::DigitPlace("Speed4", 3), 2);
}

TEST(ReadoutFlicker, RandomUnitFloatBIsTheSharedGeneratorWithoutItsScale)
{
    uint32_t a = 12345, b = 12345;
    for (int i = 0; i < 100; ++i) {
        const float full = RandomUnitFloatB(&a);
        const float scaled = RandomUnitFloat(&b);
        // Both generators start from the same seed, so equal states after each draw show that the
        // two functions advance the state identically and differ in the result's scale alone.
        EXPECT_EQ(a, b);
        EXPECT_FLOAT_EQ(full * 0.9999f, scaled);
        EXPECT_GE(full, 0.0f);
        EXPECT_LT(full, 1.0f);
    }
}

TEST_F(Readout, EngineSpeedShowsFiveTruncatedDigits)
{
    DigitalRPMBehaviour rpm;
    const char* runs[5] = {"xxxx", "xxx", "xx", "x", ""};
    std::vector<GraphicItem*> digits;
    // Fifty items, ten digits for each of five places. The run of x in the name tells the place,
    // from four for the ten-thousands to none for the units.
    for (int place = 0; place < 5; ++place)
        for (int d = 0; d < 10; ++d) digits.push_back(Item("RPM" + std::to_string(d) + runs[place]));
    for (GraphicItem* d : digits) rpm.AddItem(d);
    rpm.AddItem(AllOf("DigitalNumberRPM", digits));
    ASSERT_TRUE(rpm.Initialize(&owner));

    CockpitBehaviourInput in;
    Seen(in);
    // The fraction is cut off: 7399.6 reads 07399, where rounding would give 07400. Leading zeros
    // are shown as digits.
    in.EngineRpm = 7399.6f;
    rpm.Update(&in);
    EXPECT_EQ(ShownNames(digits), (std::set<std::string>{"RPM0xxxx", "RPM7xxx", "RPM3xx", "RPM9x", "RPM9"}));
    in.EngineRpm = 850.0f;
    rpm.Update(&in);
    EXPECT_EQ(ShownNames(digits), (std::set<std::string>{"RPM0xxxx", "RPM0xxx", "RPM8xx", "RPM5x", "RPM0"}));
    in.EngineRpm = 100000.0f;
    rpm.Update(&in);
    EXPECT_TRUE(ShownNames(digits).empty()) << "too fast for five digits";
}

TEST_F(Readout, TheLedBarLightsInProportionToTheRange)
{
    DigitalRPMBehaviour rpm;
    std::vector<GraphicItem*> leds;
    for (int n = 0; n < 10; ++n) leds.push_back(Item("DigitalRPM" + std::to_string(n)));
    for (GraphicItem* l : leds) rpm.AddItem(l);
    ASSERT_TRUE(rpm.Initialize(&owner));
    EXPECT_EQ(rpm.GetLedsInUse(), 10u);

    // The lit count is the share of the range between floor and maximum times ten LEDs, held to
    // 0..10. 4500 gives 3500 / 7000 × 10 = 5. A fraction is not simply cut off: 1400 gives 0.57
    // and lights one, 7999 gives 9.999 and lights ten.
    struct Case {
        float rpm;
        size_t lit;
    } cases[] = {{4500.0f, 5}, {800.0f, 0}, {9000.0f, 10}, {1000.0f, 0}, {7999.0f, 10}, {1400.0f, 1}};
    // One behaviour runs through all the cases, so LEDs lit by an earlier case must also go out
    // again.
    for (const Case& c : cases) {
        CockpitBehaviourInput in;
        Seen(in);
        in.FloorRpm = 1000.0f;
        in.MaxRpm = 8000.0f;
        in.EngineRpm = c.rpm;
        rpm.Update(&in);
        for (size_t i = 0; i < leds.size(); ++i) EXPECT_EQ(Shown(leds[i]), i < c.lit) << c.rpm << " led " << i;
    }
}

TEST_F(Readout, WithoutAShortCircuitNothingEverFlickers)
{
    DigitalRPMBehaviour rpm;
    std::vector<GraphicItem*> leds;
    for (int n = 0; n < 8; ++n) leds.push_back(Item("DigitalRPM" + std::to_string(n)));
    for (GraphicItem* l : leds) rpm.AddItem(l);
    ASSERT_TRUE(rpm.Initialize(&owner));
    CockpitBehaviourInput in;
    Seen(in);
    in.FloorRpm = 0.0f;
    in.MaxRpm = 8000.0f;
    in.EngineRpm = 4000.0f;
    // Flicker is random, so a single quiet frame would prove little. The steady picture is 4000 of
    // 8000 on eight LEDs, the first four lit.
    for (int frame = 0; frame < 300; ++frame) {
        rpm.Update(&in);
        for (size_t i = 0; i < leds.size(); ++i) {
            ASSERT_FALSE(rpm.GetLedFlicker().IsSet(i)) << frame;
            ASSERT_EQ(Shown(leds[i]), i < 4) << frame;
        }
    }
    // A full short circuit does flicker now and then.
    in.ShortCircuit = 1.0f;
    int flickered = 0;
    for (int frame = 0; frame < 300; ++frame) {
        rpm.Update(&in);
        // Counts each LED that differs from the steady picture. Since the draws are random, the
        // test asks for at least one difference and not for a fixed number.
        for (size_t i = 0; i < leds.size(); ++i) flickered += Shown(leds[i]) != (i < 4);
    }
    EXPECT_GT(flickered, 0);
    rpm.Reset();
    for (size_t i = 0; i < leds.size(); ++i) EXPECT_FALSE(rpm.GetLedFlicker().IsSet(i));
}

TEST_F(Readout, ReadoutsDoNothingUnlessSeenFromTheCockpit)
{
    DigitalRPMBehaviour rpm;
    GraphicItem* led = Item("DigitalRPM0");
    rpm.AddItem(led);
    ASSERT_TRUE(rpm.Initialize(&owner));
    // Three inputs that must be ignored: a cockpit input with the flag off, an input of another
    // type with the flag on, and none at all.
    CockpitBehaviourInput notSeen;
    notSeen.EngineRpm = 0.0f;
    notSeen.m_bFlag2 = false;
    rpm.Update(&notSeen);
    BehaviourInputVehicle other;
    other.m_bFlag2 = true;
    rpm.Update(&other);
    rpm.Update(nullptr);
    // A null buffered value means the hidden state was not written. Checking visibility alone
    // would miss a write that merely shows the object.
    EXPECT_EQ(BufferController::Get(led->GetEntry(0).object)->GetBufferedValue(BufferController::kValueHidden),
              nullptr)
        << "nothing written";
}

TEST_F(Readout, SpeedShowsKilometresOrMilesPerHour)
{
    // 27.78 m/s is 100.0 km/h or 62.1 mph.
    EXPECT_EQ(DigitalSpeedBehaviour::Reading(27.78f, false), 100);
    EXPECT_EQ(DigitalSpeedBehaviour::Reading(27.78f, true), 62);
    EXPECT_FALSE(DigitalSpeedBehaviour::RaceUsesImperialUnits()) << "no race: kilometres";

    DigitalSpeedBehaviour speed;
    const char* runs[3] = {"xx", "x", ""};
    std::vector<GraphicItem*> digits;
    for (int place = 0; place < 3; ++place)
        for (int d = 0; d < 10; ++d) digits.push_back(Item("Speed" + std::to_string(d) + runs[place]));
    for (GraphicItem* d : digits) speed.AddItem(d);
    speed.AddItem(AllOf("DigitalSpeed", digits));
    ASSERT_TRUE(speed.Initialize(&owner));
    CockpitBehaviourInput in;
    Seen(in);
    in.Speed = 27.78f;
    speed.Update(&in);
    EXPECT_EQ(ShownNames(digits), (std::set<std::string>{"Speed1xx", "Speed0x", "Speed0"}));
    in.Speed = 300.0f;
    speed.Update(&in);
    EXPECT_TRUE(ShownNames(digits).empty()) << "1080 km/h has no three digits";
}

TEST_F(Readout, GearShowsReverseNeutralOrItsGearAndNothingPastNine)
{
    DigitalGearsBehaviour gears;
    std::vector<GraphicItem*> list{Item("GearReverse")};
    for (int g = 0; g <= 10; ++g) list.push_back(Item("Gear" + std::to_string(g)));
    for (GraphicItem* i : list) gears.AddItem(i);
    gears.AddItem(AllOf("DigitalGears", list));
    ASSERT_TRUE(gears.Initialize(&owner));
    struct Case {
        int32_t gear;
        std::set<std::string> shown;
    } cases[] = {{-1, {"GearReverse"}}, {0, {"Gear0"}}, {3, {"Gear3"}}, {9, {"Gear9"}}, {10, {}}, {42, {}}};
    // The cases share one behaviour, so each gear must also hide the one before it. An item named
    // Gear10 exists, yet gear 10 shows nothing.
    for (const Case& c : cases) {
        CockpitBehaviourInput in;
        Seen(in);
        in.Gear = c.gear;
        gears.Update(&in);
        EXPECT_EQ(ShownNames(list), c.shown) << c.gear;
    }
}

TEST_F(Readout, ShiftLedsLightByRatioAndTheShiftLightWhenAllAreLit)
{
    // The products are 11.88, 6 and 0.6, which light twelve, six and none. Ratios outside 0..1 are
    // held to no LED or all twelve.
    EXPECT_EQ(RPMLedBehaviour::LitCount(12, 0.99f), 12u);
    EXPECT_EQ(RPMLedBehaviour::LitCount(12, 0.5f), 6u);
    EXPECT_EQ(RPMLedBehaviour::LitCount(12, 0.05f), 0u);
    EXPECT_EQ(RPMLedBehaviour::LitCount(12, -0.05f), 0u);
    EXPECT_EQ(RPMLedBehaviour::LitCount(12, -2.0f), 0u) << "a product of -1 or less lights nothing";
    EXPECT_EQ(RPMLedBehaviour::LitCount(12, 5.0f), 12u);

    RPMLedBehaviour shift;
    std::vector<GraphicItem*> leds;
    for (int k = 1; k <= 12; ++k) leds.push_back(Item("OverDrive" + std::to_string(k) + "xx"));
    GraphicItem* light = Item("GearLed");
    for (GraphicItem* l : leds) shift.AddItem(l);
    shift.AddItem(light);
    shift.AddItem(Item("OverDrive0xx"));
    std::vector<GraphicItem*> withExtra = leds;
    // RpmAll now holds fourteen objects, twelve LEDs and two extras, to show that the LED count
    // stops at twelve.
    withExtra.push_back(Item("Extra", 2));
    shift.AddItem(AllOf("RpmAll", withExtra));
    ASSERT_TRUE(shift.Initialize(&owner));
    EXPECT_EQ(shift.GetLedCount(), 12u) << "objects past the twelfth are not counted";

    struct Case {
        float ratio;
        size_t lit;
        bool light;
    } cases[] = {{0.99f, 12, true}, {0.5f, 6, false}, {0.0f, 0, false}, {-3.0f, 0, false}};
    for (const Case& c : cases) {
        CockpitBehaviourInput in;
        Seen(in);
        in.ShiftLight = c.ratio;
        shift.Update(&in);
        for (size_t i = 0; i < leds.size(); ++i) EXPECT_EQ(Shown(leds[i]), i < c.lit) << c.ratio << " led " << i;
        EXPECT_EQ(Shown(light), c.light) << c.ratio;
    }
}

TEST_F(Readout, ASwitchHiddenThenShownPutsEachObjectBackAtItsOwnMatrix)
{
    GraphicItem* item = Item("Gear3", 2);
    ZUN::GMatrix own[2];
    for (size_t i = 0; i < 2; ++i) {
        own[i] = ZUN::GMatrix::IDENTITY;
        // Each object gets a different position, so a restore that mixed them up or fell back to
        // identity would fail the last check.
        own[i].SetTranslation(ZUN::GVector3{float(i) + 1.0f, 2.0f, 3.0f});
        item->GetEntry(i).object->SetLocalMatrix(own[i]);
    }
    ItemSwitch empty;
    empty.Set(nullptr);
    empty.Hide(); // nothing to hide
    ItemSwitch gear;
    gear.Set(item);
    gear.Hide();
    // The matrices are compared after a frame has run, since the switch's writes go through
    // buffered values.
    threads.RunFrame();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(IsObjectHidden(item->GetEntry(i).object));
        EXPECT_TRUE(item->GetEntry(i).object->GetLocalMatrix().Equals(OffscreenMatrix)) << "parked far below";
    }
    gear.Show();
    threads.RunFrame();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(IsObjectHidden(item->GetEntry(i).object));
        EXPECT_TRUE(item->GetEntry(i).object->GetLocalMatrix().Equals(own[i])) << i;
    }
}
