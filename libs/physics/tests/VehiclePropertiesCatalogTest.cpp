// The vehicle properties catalogue: loading, lookups, vehicles built from its entries, and
// the file names it may name.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "libs/physics/Vehicle.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/physics/tests/TestVehicleSetUp.h"
#include "libs/physics/Suspension.h"
#include "LoadedCatalog.h"
#include "ScratchDataRoot.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "libs/xmllib/XmlMng.h"

using namespace Physics;

namespace VehiclePropertiesCatalogTest {

using PhysicsTest::LoadedCatalog;

} // namespace VehiclePropertiesCatalogTest

using namespace VehiclePropertiesCatalogTest;

// Three entries carry two ids here, because TestBike is in the data twice. The count covers the
// duplicate, while a lookup stops at the first match, so the second TestBike can be reached by no
// id.
TEST(VehiclePropertiesCatalog, FindsTheFirstEntryOfAnId)
{
    LoadedCatalog c;
    ASSERT_TRUE(c.loaded);
    const VehiclePropertiesCatalog& catalog = VehiclePropertiesCatalog::GetInstance();
    EXPECT_EQ(catalog.GetCount(), 3u);
    const VehicleProperties* car = catalog.Find(ZUN::CObjectId("TestCar"));
    // The pointer is asserted rather than expected because the next lines read through it.
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->numWheels, 4);
    EXPECT_EQ(car->physics.mass, 1200.0f);
    EXPECT_STREQ(car->defaultVehicleTuningFile.c_str(), "Data/Physics/Vehicles/TestCar/TestCar.xml");
    const VehicleProperties* bike = catalog.Find(ZUN::CObjectId("TestBike"));
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bike->numWheels, 2); // the first of the two
    EXPECT_EQ(catalog.Find(ZUN::CObjectId("Nothing")), nullptr);
    // This compares addresses, so Find and GetFirst must hand out the same entry and not equal
    // copies. The first entry matters beyond this test: it is the one a vehicle with an unknown id
    // is built from.
    EXPECT_EQ(catalog.GetFirst(), car);
}

// The order inside matters. The catalogue is one shared instance, so the empty case has to run
// before LoadedCatalog fills it, and it also relies on earlier tests having left nothing behind.
TEST(VehiclePropertiesCatalog, VehiclesAreBuiltFromTheirEntryOrTheFirst)
{
    {
        // Nothing loaded: no vehicle, and the reason.
        Vehicle none(ZUN::CObjectId("TestCar"));
        // Construction without an entry still yields an object. It has 0 wheels, a text saying
        // why, and it refuses tuning data, so a caller has to ask for the error.
        EXPECT_EQ(none.GetWheelCount(), 0);
        EXPECT_STRNE(none.GetSetUpError(), "");
        EXPECT_FALSE(none.SetDataProperties(Vehicle::DataProperties()));
    }
    LoadedCatalog c;
    ASSERT_TRUE(c.loaded);
    Vehicle bike(ZUN::CObjectId("TestBike"));
    EXPECT_EQ(bike.GetWheelCount(), 2);
    // Suspension 1 is the last one on a two-wheeled vehicle. Its class is compared by the hash of
    // the class name, so renaming the class changes the id expected here.
    EXPECT_EQ(bike.GetSuspension(1)->GetClassId(), ZUN::Hash64("BikeSwingArm"));
    Vehicle unknown(ZUN::CObjectId("Nothing"));
    EXPECT_EQ(unknown.GetWheelCount(), 4);
    // An unknown id borrows the first entry, hence the 4 wheels of TestCar, but the vehicle keeps
    // the id it was asked for. Code that compares ids therefore can't assume that a matching entry
    // exists.
    EXPECT_EQ(unknown.GetVehicleProperties(), VehiclePropertiesCatalog::GetInstance().GetFirst());
    EXPECT_EQ(unknown.GetId(), ZUN::CObjectId("Nothing"));
}

// Both slashes count as separators, and a ".." part is refused wherever it stands. "Data\..\x.xml"
// would resolve to a file within the root and is still refused, while "..x" passes because the
// dots are only the start of a longer name.
TEST(VehiclePropertiesCatalog, FileNamesStayInsideTheDataRoot)
{
    struct Case {
        const char* name;
        bool ok;
    };
    const Case cases[] = {
        {"Data/Physics/Vehicles/TestCar/TestCar.xml", true},
        {"Data\\Physics\\TestCar.xml", true},
        {"Data/..x/a.xml", true},
        {"", false},
        {nullptr, false},
        {"/etc/passwd", false},
        {"\\\\server\\share\\a.xml", false},
        {"C:\\Windows\\a.xml", false},
        {"Data/../../secret.xml", false},
        {"..", false},
        {"Data\\..\\x.xml", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VehiclePropertiesCatalog::IsDataRelativeFileName(c.name), c.ok) << (c.name ? c.name : "(null)");
}

// Two loads under two install roots: first the sample's catalogue, then a tuning file whose path
// comes from a macro. The car at the end needs both, its entry for the wheels and the tuning for
// its elements.
TEST(VehiclePropertiesCatalog, SampleCarNamesItsSettingsFolderAndTheTestCarIsSetUpFromItsTuning)
{
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    // The manager's options are shared, so the old mask is kept and put back once both loads are
    // done. The new bit is added with OR, which leaves the other options as they were.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    ASSERT_TRUE(LoadVehicleProperties("Data/Physics/VehicleProperties.xml"));
    const VehicleProperties* entry = VehiclePropertiesCatalog::GetInstance().Find(ZUN::CObjectId("TestCar"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->numWheels, 4);
    // The race builds the sample's car from the folder of the player's settings file.
    const char* tuningFile = entry->defaultVehicleTuningFile.c_str();
    ASSERT_TRUE(VehiclePropertiesCatalog::IsDataRelativeFileName(tuningFile));
    EXPECT_STREQ(tuningFile, "Data/Physics/Vehicles/TestCar/PlayerData.xml");
    // The library's test car carries the same elements in the reflection's form.
    ZUN::SetInstallRoot("/");
    // The cast is only right because the same class's meta class is passed to LoadObject. The
    // result belongs to the test, which frees it with MemDeleteObject.
    auto* tuning = static_cast<Vehicle::DataProperties*>(
        XmlMetadataSerializer().LoadObject(QEL_PHYSICS_TEST_CAR, Vehicle::DataProperties::GetMetaClass()));
    GetXmlManager()->SetOptions(options);
    ASSERT_NE(tuning, nullptr);
    // The input handler, the aids, the aerodynamics, the cockpit wheel, the anti-roll bars,
    // the driver's body.
    const char* const names[] = {"InputHandler", "ABS",     "TCS",              "ESC",
                                 "SSC",          "Downforce", "AirDrag",        "GfxSteeringWheel",
                                 "FrontAntiRollBar", "RearAntiRollBar", "Driver"};
    // The count is asserted before the loop indexes both lists together. The elements must also
    // come in the order of the 11 names, not merely be present.
    ASSERT_EQ(tuning->VehicleElement.Count(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(tuning->VehicleElement[i]->ID, ZUN::CObjectId(names[i])) << names[i];
    EXPECT_EQ(tuning->Engine.iNumGears, 6);
    EXPECT_GE(tuning->Front.suspension.m_restCompression, 0.0f);
    ASSERT_NE(tuning->Rear.suspension.m_damperProperties, nullptr);
    // The catalogue must still be loaded here: with nothing in it the vehicle would have no wheels
    // and would refuse the tuning.
    Vehicle car(ZUN::CObjectId("TestCar"));
    EXPECT_TRUE(car.SetDataProperties(*tuning)) << car.GetSetUpError();
    EXPECT_NE(car.FindElement(ZUN::CObjectId("InputHandler")), nullptr);
    EXPECT_NE(car.FindElement(ZUN::CObjectId("Driver")), nullptr);
    MemDeleteObject(tuning);
    // The car is destroyed only when the test ends, after the tuning is freed and the catalogue
    // emptied, so from here on neither may be reached through it.
    VehiclePropertiesCatalog::GetInstance().Clear();
    ZUN::SetInstallRoot(nullptr);
}

// Three entries cover the three outcomes: Short names a file that is written below, Outside names
// one above the data root, and Missing names one that is never written.
TEST(VehiclePropertiesCatalog, StandInReadsTheTuningAndListsWhatItLeavesOut)
{
    PhysicsTest::DataRoot root;
    std::filesystem::create_directories(root.folder / "Data/Physics/Vehicles");
    root.Write("Data/Physics/VehicleProperties.xml",
               "<VehiclePropertiesCollection>"
               "<vehicle numWheels=\"4\" defaultVehicleTuningFile=\"Data/Physics/Vehicles/Short.xml\">"
               "<physics id=\"Short\" mass=\"1000\"/></vehicle>"
               "<vehicle numWheels=\"4\" defaultVehicleTuningFile=\"../outside.xml\"><physics id=\"Outside\"/></vehicle>"
               "<vehicle numWheels=\"4\" defaultVehicleTuningFile=\"Data/Physics/Vehicles/None.xml\">"
               "<physics id=\"Missing\"/></vehicle>"
               "</VehiclePropertiesCollection>");
    // The mass of 900 differs from the catalogue's 1000 on purpose, so reading 900 back shows that
    // the value came from the tuning file.
    root.Write("Data/Physics/Vehicles/Short.xml",
               "<DataProperties><Vehicle fMass=\"900\"/><Engine iNumGears=\"5\"/></DataProperties>");
    ASSERT_TRUE(LoadVehicleProperties("Data/Physics/VehicleProperties.xml"));
    {
        Vehicle car{ZUN::CObjectId("Short")};
        std::string why, missing;
        Vehicle::DataProperties* tuning = LoadTestTuning(car, &why, &missing);
        ASSERT_NE(tuning, nullptr) << why;
        EXPECT_EQ(tuning->Vehicle.fMass, 900.0f);
        EXPECT_EQ(tuning->Engine.iNumGears, 5);
        // Left out: at zero or the record default, and listed.
        EXPECT_EQ(tuning->Vehicle.fInertiaX, 0.0f);
        // The list separates its keys with spaces. Padding both ends lets the first and last key
        // match as whole words too, so a search for " Vehicle.fMass " isn't satisfied by a longer
        // key that merely starts the same way. "Rear.suspension" has to stand as a key of its own.
        const std::string listed = " " + missing + " ";
        for (const char* key : {"Vehicle.fInertiaX", "Front.fMass", "Rear.suspension", "Engine.fFinalRatio"})
            EXPECT_NE(listed.find(std::string(" ") + key + " "), std::string::npos) << key;
        for (const char* key : {"Vehicle.fMass", "Engine.iNumGears"})
            EXPECT_EQ(listed.find(std::string(" ") + key + " "), std::string::npos) << key;
        MemDeleteObject(tuning);
    }
    struct Case {
        const char* id;
        const char* why;
    };
    // Only a fragment of each reason is matched, so the wording around it may change.
    const Case refused[] = {{"Outside", "inside the data root"}, {"Missing", "cannot be"}};
    for (const Case& c : refused) {
        // Both ids have entries, so the refusal comes from the tuning file and not from the
        // lookup. The list of missing keys is optional and is left out of this call.
        Vehicle car{ZUN::CObjectId(c.id)};
        std::string why;
        EXPECT_EQ(LoadTestTuning(car, &why), nullptr) << c.id;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.id << ": " << why;
    }
    VehiclePropertiesCatalog::GetInstance().Clear();
}
