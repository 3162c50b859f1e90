// Crafted tuning for the sample car, as a modified data file or a hostile peer could give
// it: each fault is refused at set-up, naming its key, and the car set up before stays as
// it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "libs/physics/AntiRollBar.h"
#include "libs/physics/Damper.h"
#include "libs/physics/Differential.h"
#include "libs/physics/WheelTransmissionPart.h"
#include "libs/physics/fuzz/SampleCar.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlElement.h"

using namespace Physics;
using PhysicsSample::SampleCar;

namespace {

// NaN compares false with every number, so a check that only refuses values below a limit would
// let it through. The cases put it into an engine, a damper, a turbo and an element value.
constexpr float kTuningNaN = std::numeric_limits<float>::quiet_NaN();
// What a number too large for a float turns into: 1e39 is beyond the largest finite one, about
// 3.4e38.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The first wheel leaf of the drivetrain tree, or null.
WheelTransmissionPart::Properties* FirstWheelLeaf(TransmissionPart::Properties* part)
{
    // A leaf ends the search. Otherwise a differential is searched depth first, its first part
    // before its second. A null part fails both casts and falls through to the null at the end.
    if (auto* leaf = dynamic_cast<WheelTransmissionPart::Properties*>(part)) return leaf;
    if (auto* diff = dynamic_cast<Differential::Properties*>(part)) {
        if (auto* leaf = FirstWheelLeaf(diff->FirstPart)) return leaf;
        return FirstWheelLeaf(diff->SecondPart);
    }
    return nullptr;
}

// Returns the record inside d, so a change made through it changes that tuning. Empty slots are
// skipped, and the first match wins if an ID occurs twice.
VehicleElement::Properties* FindElement(Vehicle::DataProperties& d, const char* id)
{
    for (VehicleElement::Properties* p : d.VehicleElement)
        if (p && p->ID == ZUN::CObjectId(id)) return p;
    return nullptr;
}

size_t IndexOf(const Vehicle::DataProperties& d, const char* id)
{
    for (size_t i = 0; i < d.VehicleElement.Count(); ++i)
        if (d.VehicleElement[i] && d.VehicleElement[i]->ID == ZUN::CObjectId(id)) return i;
    // One past the last index stands for "not found"; the test compares against the count before
    // it relies on an ID.
    return d.VehicleElement.Count();
}

} // namespace

// Drives one car for a while, records its state, then offers it each spoilt tuning in turn. Since
// the same car serves all cases, anything a refused tuning changed would also show in the cases
// after it.
TEST(VehicleTuning, CraftedTuningIsRefusedNamingTheKeyAndTheCarStays)
{
    using Change = std::function<void(Vehicle::DataProperties&)>;
    struct Case {
        const char* what;
        Change change;
        // Searched for inside the message, so a case may give only part of the key: "].Stiffness"
        // leaves out the index of the element in the list.
        const char* key; // the text the refusal names
    };
    // Each case changes a copy of the sample tuning, which is itself accepted, so the refusal
    // comes from that change alone. Some values sit just past a limit, such as 9e-7 against a
    // least inertia of 1e-6, or wheel 4 where the last index is 3.
    const Case cases[] = {
        {"chassis inertia 0", [](Vehicle::DataProperties& d) { d.Vehicle.fInertiaX = 0.0f; }, "\"Vehicle.fInertiaX\""},
        {"chassis inertia below 1e-6", [](Vehicle::DataProperties& d) { d.Vehicle.fInertiaZ = 9e-7f; },
         "\"Vehicle.fInertiaZ\""},
        {"chassis inertia below 0", [](Vehicle::DataProperties& d) { d.Vehicle.fInertiaY = -1.5f; },
         "\"Vehicle.fInertiaY\""},
        {"mass \"1e39\", read as infinity", [](Vehicle::DataProperties& d) { d.Vehicle.fMass = kInfinity; },
         "\"Vehicle.fMass\""},
        {"final ratio NaN", [](Vehicle::DataProperties& d) { d.Engine.fFinalRatio = kTuningNaN; }, "\"Engine.fFinalRatio\""},
        {"a mapping value NaN", [](Vehicle::DataProperties& d) { d.Engine.engineMappings[17] = kTuningNaN; },
         "\"Engine.engineMappings[17]\""},
        {"a gear ratio infinite", [](Vehicle::DataProperties& d) { d.Engine.afGearRatios[3] = -kInfinity; },
         "\"Engine.afGearRatios[3]\""},
        {"a spring of 1e30", [](Vehicle::DataProperties& d) { d.Front.suspension.m_springStiffness = 1e30f; },
         "\"Front.suspension.m_springStiffness\""},
        {"a damper value NaN",
         [](Vehicle::DataProperties& d) { d.Rear.suspension.m_damperProperties->fReboundMaxForce = kTuningNaN; },
         "\"Rear.suspension.m_damperProperties.fReboundMaxForce\""},
        {"wheel inertia 1e-30", [](Vehicle::DataProperties& d) { d.Rear.fInertia = 1e-30f; }, "\"Rear.fInertia\""},
        {"a limiter of 0 with a turbo",
         [](Vehicle::DataProperties& d) {
             // Turned on along with the bad value because these cases are about what the turbo
             // needs in order to run.
             d.Engine.hasTurbo = true;
             d.Engine.fRpmLimiter = 0.0f;
         },
         "\"Engine.fRpmLimiter\""},
        {"a turbine inertia of 0 with a turbo",
         [](Vehicle::DataProperties& d) {
             d.Engine.hasTurbo = true;
             d.Engine.turboProperties.m_turbineInertia = 0.0f;
         },
         "\"TurboCharger.turbineInertia\""},
        {"a turbine top speed NaN with a turbo",
         [](Vehicle::DataProperties& d) {
             d.Engine.hasTurbo = true;
             d.Engine.turboProperties.m_maxRPM = kTuningNaN;
         },
         "\"TurboCharger.maxRPM\""},
        {"a turbo's lowest pressure of 1",
         [](Vehicle::DataProperties& d) {
             d.Engine.hasTurbo = true;
             d.Engine.turboProperties.m_minExhaustPressure = 1.0f;
         },
         "\"TurboCharger.minExhaustPressure\""},
        {"a drivetrain wheel index outside the wheels",
         [](Vehicle::DataProperties& d) { FirstWheelLeaf(d.Vehicle.Transmission)->wheel = 4; },
         "\"Vehicle.Transmission\": a drivetrain \"wheel\" index lies outside the vehicle's wheels"},
        {"a drivetrain wheel index below 0",
         [](Vehicle::DataProperties& d) { FirstWheelLeaf(d.Vehicle.Transmission)->wheel = -1; },
         "\"Vehicle.Transmission\""},
        {"an element value NaN",
         [](Vehicle::DataProperties& d) {
             // The cast relies on this ID belonging to an anti-roll bar, and FindElement would
             // return null without it; the presence of the ID is asserted before the cases run.
             static_cast<AntiRollBar::Properties*>(FindElement(d, "RearAntiRollBar"))->Stiffness = kTuningNaN;
         },
         "].Stiffness\""},
        {"a missing \"InputHandler\"",
         [](Vehicle::DataProperties& d) {
             const size_t i = IndexOf(d, "InputHandler");
             // The record is freed while its slot still holds the pointer. After RemoveAt the
             // index would name the next element or lie past the end.
             MemDeleteObject(d.VehicleElement[i]);
             d.VehicleElement.RemoveAt(i);
         },
         "\"InputHandler\""},
        {"an \"InputHandler\" that handles no input",
         [](Vehicle::DataProperties& d) {
             // The real handler gives up its name first. The other way round two elements would be
             // called "InputHandler", and the lookup could find the wrong one. The result is a
             // tuning where the name exists but belongs to an element of another kind.
             FindElement(d, "InputHandler")->ID = ZUN::CObjectId("Spare");
             FindElement(d, "ABS")->ID = ZUN::CObjectId("InputHandler");
         },
         "is no input handler"},
    };

    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    // Both IDs are used by the cases above without a check, so a sample tuning that lacks them has
    // to stop the test here.
    ASSERT_LT(IndexOf(*PhysicsSample::SampleTuning(), "RearAntiRollBar"), PhysicsSample::SampleTuning()->VehicleElement.Count());
    ASSERT_LT(IndexOf(*PhysicsSample::SampleTuning(), "ABS"), PhysicsSample::SampleTuning()->VehicleElement.Count());
    // Brings the car away from its state at set-up, so that a refused set-up which reset it anyway
    // would show in the comparison.
    for (int i = 0; i < 25; ++i) s.Step(127, 0, 10);
    // Taken after the drive and before the first case; every case is compared with these same
    // values.
    const std::vector<uint8_t> state = s.FullState();
    const float mass = s.car.GetMass();
    const ZUN::GVector3 inertia = s.car.m_oReference.m_vIBodyInv;
    const float finalRatio = s.car.GetEngine().GetProperties().fFinalRatio;
    const TransmissionPart* drivetrain = s.car.GetTransmission();
    // Copies the pointers, not the elements. The same addresses in the same order afterwards show
    // that the list was not rebuilt.
    const std::vector<VehicleElement*> elements(s.car.GetElements().begin(), s.car.GetElements().end());
    for (const Case& c : cases) {
        Vehicle::DataProperties d(*PhysicsSample::SampleTuning());
        c.change(d);
        // Copied into a string at once, so the text can still be compared with GetSetUpError below
        // whatever becomes of the returned pointer.
        const std::string fault = Physics::SetUpTestVehicle(s.car, d, s.world.get());
        EXPECT_NE(fault.find(c.key), std::string::npos) << c.what << ": " << fault;
        EXPECT_EQ(std::string(s.car.GetSetUpError()), fault) << c.what;
        // Nothing of the refused tuning was taken.
        EXPECT_EQ(s.FullState(), state) << c.what;
        EXPECT_EQ(s.car.GetMass(), mass) << c.what;
        // Compares the bytes, so even a difference in the last bit counts as a change.
        EXPECT_EQ(std::memcmp(&s.car.m_oReference.m_vIBodyInv, &inertia, sizeof(inertia)), 0) << c.what;
        EXPECT_EQ(s.car.GetEngine().GetProperties().fFinalRatio, finalRatio) << c.what;
        EXPECT_EQ(s.car.GetTransmission(), drivetrain) << c.what;
        EXPECT_EQ(std::vector<VehicleElement*>(s.car.GetElements().begin(), s.car.GetElements().end()), elements)
            << c.what;
    }
    // A turbo the step can run is taken.
    {
        Vehicle::DataProperties d(*PhysicsSample::SampleTuning());
        d.Engine.hasTurbo = true;
        // Checks the tuning for four wheels without a vehicle, so the car is not touched; an empty
        // text means that no fault was found.
        EXPECT_EQ(Vehicle::CheckTuning(d, 4), "");
    }
    // The sample tuning itself is still taken.
    EXPECT_STREQ(Physics::SetUpTestVehicle(s.car, *PhysicsSample::SampleTuning(), s.world.get()), "");
}

// The sample car's tuning file with one key given a text of the wrong kind: the loader
// refuses the whole file, naming the key, where it read 0 or false before.
TEST(VehicleTuning, WrongKindsOfValueInTheTuningFileAreRefusedNamingTheKey)
{
    struct Case {
        const char* element; // a child of the root
        // Key and text are 16-bit strings because SetAttribute takes them that way, while the
        // child is looked up by a narrow name.
        const char16_t* key;
        const char16_t* text;
        const char* error;
    };
    // A number followed by something else is refused as well: "1.2 kg" starts with a valid number,
    // but the whole text has to be one.
    const Case cases[] = {
        {"Vehicle", u"fMass", u"six", "\"Vehicle.fMass\": \"six\" is not a number"},
        {"Vehicle", u"CheckSuspensionMaxCompression", u"maybe",
         "\"Vehicle.CheckSuspensionMaxCompression\": \"maybe\" is not \"true\" or \"false\""},
        {"Engine", u"iNumGears", u"six", "\"Engine.iNumGears\": \"six\" is not a whole number"},
        {"Engine", u"hasTurbo", u"maybe", "\"Engine.hasTurbo\": \"maybe\" is not \"true\" or \"false\""},
        {"Front", u"fInertia", u"1.2 kg", "\"Front.fInertia\": \"1.2 kg\" is not a number"},
        {"VehicleElement", u"Stiffness", u"stiff", "\"VehicleElement.Stiffness\": \"stiff\" is not a number"},
    };
    ZUN::SetInstallRoot("/");
    const uint32_t options = GetXmlManager()->GetOptions();
    // Adds the parsing option to those already set; the old ones are put back after the last load.
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    for (const Case& c : cases) {
        // Opened and loaded again for each case and closed at its end, so that the text one case
        // puts in is not there for the next.
        CXR_XmlDoc* doc = GetXmlManager()->Open(QEL_PHYSICS_TEST_CAR, true);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(GetXmlManager()->LoadDocument(doc, false));
        CXR_XmlElement* element = doc->GetRootElement()->FindChild(std::string_view(c.element));
        // The anti-roll bars are the elements with a stiffness.
        while (element && std::u16string_view(c.key) == u"Stiffness" && !element->HasAttribute(u"Stiffness"))
            element = element->GetNextSibling();
        // Null if no child has the name, or if the search for a bar ran past the last sibling.
        ASSERT_NE(element, nullptr) << c.error;
        // Changes the document in memory only, which is why the loader is then given its root
        // element and not the path.
        ASSERT_TRUE(element->SetAttribute(c.key, c.text)) << c.error;
        // A new loader for each case, so that the error read below can only come from this one.
        XmlMetadataSerializer loader;
        void* tuning = loader.ReadRootObject(doc->GetRootElement(), Vehicle::DataProperties::GetMetaClass());
        EXPECT_EQ(tuning, nullptr) << c.error;
        // The whole message must match here, the quoted value included, not just a part of it as
        // in the test above.
        EXPECT_EQ(loader.GetError(), c.error);
        GetXmlManager()->Close(doc);
    }
    // Untouched, the file is taken.
    XmlMetadataSerializer loader;
    auto* tuning = static_cast<Vehicle::DataProperties*>(
        loader.LoadObject(QEL_PHYSICS_TEST_CAR, Vehicle::DataProperties::GetMetaClass()));
    EXPECT_NE(tuning, nullptr) << loader.GetError();
    // The loaded tuning is the caller's to free.
    MemDeleteObject(tuning);
    // Put back only now because the load of the untouched file runs with the parsing option too.
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot(nullptr);
}
