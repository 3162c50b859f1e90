// The vehicle's set-up from its tuning: element reuse and rebuild, the drivetrain layouts,
// the tuning it refuses, its setters, and the records it is described by.
#include <gtest/gtest.h>

#include <cmath>

#include "TestRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/AntiRollBar.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleElementInl.h"
#include "libs/physics/WheelTransmissionPart.h"

using namespace Physics;

namespace VehicleTest {

// An element of another class, counting the protocol calls it hears.
class Counter;
struct CounterProperties : VehicleElementPropertiesOf<CounterProperties, Counter> {
    // The class id is a hash of a name that differs from the other elements' classes, which is
    // what lets the tests put this record beside an anti-roll bar's and tell a change of class.
    static constexpr uint64_t kClassId = ZUN::Hash64("Counter::Properties");
};
class Counter : public VehicleElement {
public:
    // Passes the binding on to the base before counting it; the first test later asks this element
    // for its record through GetElementProperties.
    void Init(Vehicle& vehicle, const VehicleElement::Properties& properties) override
    {
        VehicleElement::Init(vehicle, properties);
        ++inits;
    }
    void Reset() override { ++resets; }
    // Both start at 0 in a new element, so 1 and 1 mean a single set-up, while 2 and 2 mean that
    // the same object lived through a second one.
    int inits = 0, resets = 0;
};

// A small tuning that the vehicle accepts: a chassis mass, and a spring rate and a damper for each
// axle. The rest keeps the records' defaults. The refusal test spoils these values one at a time,
// so each of them has to stay valid here.
Vehicle::DataProperties Tuning()
{
    Vehicle::DataProperties d;
    d.Vehicle.fMass = 1200.0f;
    // One local record serves both axles and ends with this function, so the suspensions must not
    // hold on to its address.
    DoubleSpeedDamper::Properties damper;
    for (Wheel::Properties* w : {&d.Front, &d.Rear}) {
        w->suspension.m_springStiffness = 30000.0f;
        w->suspension.SetDamperProperties(&damper);
    }
    return d;
}

// Appends a new record and returns it for the caller to fill in. The order of the calls decides
// the index: the tests reach the first element added as VehicleElement[0] and the second as
// VehicleElement[1].
template <typename P>
P* AddElement(Vehicle::DataProperties& d, const char* id)
{
    P* p = MemNew<P>();
    p->ID = ZUN::CObjectId(id);
    d.VehicleElement.PushBack(p);
    return p;
}

// a and b are wheel indices. On a four-wheeled car the tests pair 0 with 2 for the front bar and 1
// with 3 for the rear one.
AntiRollBar::Properties* AddBar(Vehicle::DataProperties& d, const char* id, uint32_t a, uint32_t b)
{
    AntiRollBar::Properties* bar = AddElement<AntiRollBar::Properties>(d, id);
    bar->Stiffness = 1000.0f;
    bar->Wheels.PushBack(a);
    bar->Wheels.PushBack(b);
    return bar;
}

} // namespace VehicleTest

using namespace VehicleTest;

// Sets each car up twice and tells from the counters whether the second set-up kept the element or
// built another.
TEST(Vehicle, ElementsAreKeptForTheSameClassesAndRebuiltOtherwise)
{
    Vehicle car{4};
    Vehicle::DataProperties d = Tuning();
    AddElement<CounterProperties>(d, "InputHandler");
    AddBar(d, "FrontBar", 0, 2);
    ASSERT_TRUE(car.SetDataProperties(d));
    ASSERT_EQ(car.GetElements().Count(), 2u);
    VehicleElement* first = car.GetElements()[0];
    auto* counter = static_cast<Counter*>(first);
    // The first set-up binds and resets a new element once each; the cases below count on from
    // these values.
    EXPECT_EQ(counter->inits, 1);
    EXPECT_EQ(counter->resets, 1);
    // Elements are looked up by the ID in their record, and an ID that no record has gives null.
    EXPECT_EQ(car.FindElement(ZUN::CObjectId("FrontBar")), car.GetElements()[1]);
    EXPECT_EQ(car.FindElement(ZUN::CObjectId("ABS")), nullptr);

    struct Case {
        const char* what;
        void (*change)(Vehicle::DataProperties&);
        // Whether the element at index 0 must be the same object after the second set-up. Changed
        // values alone keep it; a changed count or class does not.
        bool kept;
    };
    const Case cases[] = {
        {"the same tuning", [](Vehicle::DataProperties&) {}, true},
        {"another stiffness", [](Vehicle::DataProperties& t) { static_cast<AntiRollBar::Properties*>(t.VehicleElement[1])->Stiffness = 5.0f; }, true},
        {"one more element", [](Vehicle::DataProperties& t) { AddBar(t, "RearBar", 1, 3); }, false},
        {"a class changed", [](Vehicle::DataProperties& t) {
             // The list holds plain pointers, so the old record is freed before its slot is
             // overwritten. The new one is a copy of the bar at index 1: the count stays 2, and
             // only the class at index 0 differs.
             MemDeleteObject(t.VehicleElement[0]);
             t.VehicleElement[0] = MemNew<AntiRollBar::Properties>(*static_cast<AntiRollBar::Properties*>(t.VehicleElement[1]));
         }, false},
    };
    for (const Case& c : cases) {
        // A new car and a copy of the tuning for each case, so that the counters start at 0 and no
        // change reaches the next case.
        Vehicle fresh{4};
        Vehicle::DataProperties t = d;
        ASSERT_TRUE(fresh.SetDataProperties(t));
        c.change(t);
        ASSERT_TRUE(fresh.SetDataProperties(t)) << c.what;
        EXPECT_EQ(fresh.GetElements().Count(), t.VehicleElement.Count()) << c.what;
        // A kept element heard its second binding; a new one (even at a reused address) its first.
        auto* element = dynamic_cast<Counter*>(fresh.GetElements()[0]);
        // The cast gives null when a bar has taken index 0, which makes the left side false. With
        // one more element the Counter is rebuilt and stands at 1 and 1, which is false too, as
        // kept asks.
        EXPECT_EQ(element && element->inits == 2 && element->resets == 2, c.kept) << c.what;
    }
    // The vehicle keeps its own records: the tuning it was given may go.
    {
        // This copy ends with the block, so the read of the ID after it would go through a dead
        // record if the element still pointed into the copy.
        Vehicle::DataProperties t = d;
        ASSERT_TRUE(car.SetDataProperties(t));
    }
    EXPECT_EQ(car.GetElements()[0]->GetElementProperties()->ID, ZUN::CObjectId("InputHandler"));
}

// Tuning() gives no drivetrain record, so the vehicle picks a layout itself: with two wheels a
// part that drives wheel 1, with four a differential.
TEST(Vehicle, DrivetrainLayoutFollowsTheWheelCount)
{
    Vehicle bike{2}, car{4};
    ASSERT_TRUE(bike.SetDataProperties(Tuning()));
    ASSERT_TRUE(car.SetDataProperties(Tuning()));
    ASSERT_NE(bike.GetTransmission(), nullptr);
    EXPECT_EQ(bike.GetTransmission()->GetClassId(), ZUN::Hash64("WheelTransmissionPart"));
    EXPECT_EQ(static_cast<WheelTransmissionPart*>(bike.GetTransmission())->m_poWheel, bike.GetWheel(1));
    ASSERT_NE(car.GetTransmission(), nullptr);
    EXPECT_EQ(car.GetTransmission()->GetClassId(), ZUN::Hash64("Differential"));
    // A drivetrain record replaces the default layout.
    Vehicle::DataProperties d = Tuning();
    // The car already has its default differential, so this also shows that a second set-up swaps
    // the layout. Wheel 3 is the last of the four.
    auto* rearOnly = MemNew<WheelTransmissionPart::Properties>();
    rearOnly->wheel = 3;
    d.Vehicle.Transmission = rearOnly;
    ASSERT_TRUE(car.SetDataProperties(d));
    EXPECT_EQ(car.GetTransmission()->GetClassId(), ZUN::Hash64("WheelTransmissionPart"));
    EXPECT_EQ(static_cast<WheelTransmissionPart*>(car.GetTransmission())->m_poWheel, car.GetWheel(3));
}

// Each case sets a car up with good tuning first, then offers it a spoilt one. The refusal must
// give an error text and leave the first set-up in place.
TEST(Vehicle, RefusesTuningTheStepCannotRunOn)
{
    struct Case {
        const char* what;
        void (*change)(Vehicle::DataProperties&);
    };
    // The two bar cases fail on their wheel indices: 0 and 0 name the same wheel twice, and 7 lies
    // beyond the last index, 3.
    const Case cases[] = {
        {"no tractive wheel", [](Vehicle::DataProperties& d) { d.Front.bTractive = d.Rear.bTractive = false; }},
        {"chassis mass 0", [](Vehicle::DataProperties& d) { d.Vehicle.fMass = 0.0f; }},
        {"wheel mass below 0", [](Vehicle::DataProperties& d) { d.Rear.fMass = -1.0f; }},
        {"spring rate 0", [](Vehicle::DataProperties& d) { d.Front.suspension.m_springStiffness = 0.0f; }},
        {"no damper", [](Vehicle::DataProperties& d) { d.Rear.suspension.SetDamperProperties(nullptr); }},
        {"a bar on one wheel", [](Vehicle::DataProperties& d) { AddBar(d, "Bar", 0, 0); }},
        {"a bar on a missing wheel", [](Vehicle::DataProperties& d) { AddBar(d, "Bar", 0, 7); }},
    };
    for (const Case& c : cases) {
        Vehicle car{4};
        Vehicle::DataProperties good = Tuning();
        // Tuning() has no elements of its own; the bar gives the car one whose address can be
        // compared after the refusal.
        AddBar(good, "FrontBar", 0, 2);
        ASSERT_TRUE(car.SetDataProperties(good));
        VehicleElement* kept = car.GetElements()[0];
        Vehicle::DataProperties d = Tuning();
        c.change(d);
        EXPECT_FALSE(car.SetDataProperties(d)) << c.what;
        EXPECT_STRNE(car.GetSetUpError(), "") << c.what;
        // Nothing of the refused tuning was taken.
        EXPECT_EQ(car.GetElements()[0], kept) << c.what;
        EXPECT_EQ(car.m_sProperties.fMass, 1200.0f) << c.what;
    }
}

TEST(Vehicle, SettersClampTheirValues)
{
    Vehicle car{4};
    struct BrakeCase {
        float damage, efficiency;
    };
    // The efficiency is 1 less the damage, held between 0 and 1: 0.25 gives 0.75, while 1.5 would
    // give -0.5 and is raised to 0, and -1 would give 2 and is cut to 1.
    for (const BrakeCase& c : {BrakeCase{1.5f, 0.0f}, BrakeCase{-1.0f, 1.0f}, BrakeCase{0.25f, 0.75f}}) {
        car.SetBrakeDamage(c.damage);
        EXPECT_FLOAT_EQ(car.m_sData.fBrakeEfficiency, c.efficiency) << c.damage;
    }
    // Set by hand because this car is never given a tuning; it is the steering limit for the cases
    // below.
    car.m_fMaxSteer = 0.5f;
    struct SteerCase {
        float input, damage, steer;
    };
    // An input of 0.2 passes unchanged, and 0.9 and -0.9 stop at the limit of 0.5 on their own
    // side. In the last case the damage adds to the angle although the input is well inside the
    // limit: 0.1 becomes 0.2.
    for (const SteerCase& c : {SteerCase{0.2f, 0.0f, 0.2f}, SteerCase{0.9f, 0.0f, 0.5f}, SteerCase{-0.9f, 0.0f, -0.5f},
                               SteerCase{0.1f, 0.2f, 0.2f}}) {
        // The damage has to be in place before SetSteer, which works out the wheels' angle from
        // it.
        car.m_sData.steerDamage = c.damage;
        car.SetSteer(c.input);
        EXPECT_FLOAT_EQ(car.GetWheel(0)->m_sData.fSteer, c.steer);
        EXPECT_FLOAT_EQ(car.GetWheel(2)->m_sData.fSteer, c.steer);
        // Wheels 0 and 2 are the steered pair; wheel 1 must stay straight whatever the input.
        EXPECT_EQ(car.GetWheel(1)->m_sData.fSteer, 0.0f);
    }
    car.m_sInput.cThrottle = 127;
    car.m_sInput.cClutch = 127;
    car.ClearInput();
    // Pins the size of the input record, so a field added to it or a change of padding shows up
    // here.
    EXPECT_EQ(sizeof(Vehicle::Input), 10u);
    EXPECT_EQ(car.m_sInput.cThrottle, 0);
    EXPECT_EQ(car.m_sInput.cClutch, 0);
    // No tuning was set on this car, so this is the mass a vehicle starts with.
    EXPECT_EQ(car.GetMass(), 10.0f);
    const ZUN::GVector3 p = car.Translate({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(p.z, 3.0f);
}

TEST(Vehicle, TuningFileReadsElementsByClassAndLeavesMissingKeysAtZero)
{
    PhysicsTest::TestRecords records;
    ASSERT_TRUE(records.Loaded());
    Vehicle::DataProperties d;
    ASSERT_TRUE(records.ReadInto("Tuning", d));
    ASSERT_EQ(d.VehicleElement.Count(), 2u);
    // The cast succeeds only if the loader built the bar's own record class rather than the common
    // base.
    auto* bar = dynamic_cast<AntiRollBar::Properties*>(d.VehicleElement[1]);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->ID, ZUN::CObjectId("RearBar"));
    EXPECT_EQ(bar->Stiffness, 9000.0f);
    ASSERT_EQ(bar->Wheels.Count(), 2u);
    EXPECT_EQ(bar->Wheels[1], 3u);
    EXPECT_EQ(d.Vehicle.fMass, 1200.0f);
    EXPECT_EQ(d.Vehicle.fBrakeForce, 0.0f);
    EXPECT_FALSE(d.Vehicle.CheckSuspensionMaxCompression);
    EXPECT_FLOAT_EQ(d.Vehicle.maxSteeringWheelAngle, 1.7453293f);
    EXPECT_FALSE(d.Rear.bTractive);
    Vehicle car{4};
    ASSERT_TRUE(car.SetDataProperties(d));
    // The set-up works this cosine out from the tuning's angle; 0.5 belongs to 60 degrees, and the
    // tolerance takes up the rounding.
    EXPECT_NEAR(car.m_minCosDriftAngle, 0.5f, 1e-6f);
    EXPECT_NE(car.FindElement(ZUN::CObjectId("FrontBar")), nullptr);
}

TEST(Vehicle, ListsTheTuningKeysAFileLeavesOut)
{
    PhysicsTest::TestRecords records;
    ASSERT_TRUE(records.Loaded());
    const CXR_XmlElement* tuning = records.Element("Tuning");
    ASSERT_NE(tuning, nullptr);
    // The list is separated by spaces. One more at each end lets every key, the first and last
    // included, be searched for as a whole word, so that a longer key with the same beginning does
    // not count as a match.
    const std::string missing = " " + Vehicle::ListMissingTuningKeys(*tuning) + " ";
    for (const char* key : {"Vehicle.fBrakeForce", "Vehicle.Transmission", "Front.discMass", "Rear.fInertia",
                            "Engine.iNumGears"})
        EXPECT_NE(missing.find(std::string(" ") + key + " "), std::string::npos) << key;
    // Given as attributes or as child elements.
    for (const char* key : {"Vehicle.fMass", "Vehicle.minDriftAngle", "Front.fMass", "Front.suspension", "Rear.bTractive"})
        EXPECT_EQ(missing.find(std::string(" ") + key + " "), std::string::npos) << key;
}

TEST(RealismSettings, FortyEightBitsOnTheStream)
{
    struct Case {
        int traction;
        int readBack;
    };
    // The traction setting travels in four bits. 15 is the largest value that fits; 17 is 10001 in
    // binary, and its low four bits leave 1.
    for (const Case& c : {Case{2, 2}, Case{15, 15}, Case{17, 1}}) {
        RealismSettings r;
        r.bAutoTransmission = r.bBrakeHelp = r.bJoinBrake = r.bAutoRider = r.bSteeringAssistance = true;
        r.bTireDecay = r.bBlockedWithRedLight = r.bStartHelp = r.bBoxHelp = r.bOutOfTrackHelp = true;
        r.bAntilockBrakingSystem = r.bElectronicStabilityControl = true;
        r.fAutoBrake = 0.5f;
        r.eTractionControl = ETractionControl(c.traction);
        NET::BitStream out;
        r.Write(out);
        // Twelve flags, four bits of traction control and a 32-bit float: 12 + 4 + 32 = 48.
        EXPECT_EQ(out.GetBitLength(), 48u);
        RealismSettings back;
        NET::BitStream in(out.GetData(), out.GetByteLength());
        ASSERT_TRUE(back.Read(in));
        EXPECT_EQ(int(back.eTractionControl), c.readBack);
        EXPECT_EQ(back.fAutoBrake, 0.5f);
        EXPECT_TRUE(back.bAutoTransmission && back.bOutOfTrackHelp && back.bElectronicStabilityControl);
    }
    // One flag alone lands at its own bit: the fifth bit of the first byte.
    RealismSettings one;
    one.bSteeringAssistance = true;
    NET::BitStream out;
    one.Write(out);
    // Bits fill a byte from its high end, so the fifth is 0x80 >> 4 = 0x08.
    EXPECT_EQ(out.GetData()[0], 0x08);
    // A short record changes nothing.
    NET::BitStream shortRecord(out.GetData(), 2);
    RealismSettings kept;
    // Two bytes hold 16 of the 48 bits, so Read must fail; the value set here shows that it left
    // the setting alone.
    kept.fAutoBrake = 3.0f;
    EXPECT_FALSE(kept.Read(shortRecord));
    EXPECT_EQ(kept.fAutoBrake, 3.0f);
}

TEST(Vehicle, SampleTuningFileGivesEveryKey)
{
    ZUN::SetInstallRoot("/");
    CXR_XmlDoc* doc =
        GetXmlManager()->Open(QEL_PHYSICS_TEST_CAR, true);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(GetXmlManager()->Reparse(doc, false));
    // An empty list means that no key is missing. The root belongs to the document, so it is read
    // before Close.
    EXPECT_EQ(Vehicle::ListMissingTuningKeys(*doc->GetRootElement()), "");
    GetXmlManager()->Close(doc);
    ZUN::SetInstallRoot(nullptr);
}
