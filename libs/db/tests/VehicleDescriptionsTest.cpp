// The cars' graphic descriptions read from their dressing file: each car's name, values and
// windscreen wipers (the sample's among them), the last value of a name standing, and a
// file that cannot be read changing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/db/QelVehicleXmlParser.h"
#include "libs/db/tests/DbTestSupport.h"

namespace {

using ZUN::CObjectId;

// Resolves the sample's car file relative to the test data folder, with the "../" steps folded
// away.
std::string SampleCarsFile()
{
    return std::filesystem::weakly_canonical(std::filesystem::path(QEL_TEST_DATA) /
                                             "../../../../sample/installation/files/Data/Cars/Vehicles.xml")
        .string();
}

// The temporary stream closes before the path is returned, so the file is complete by the time it
// is loaded.
std::string WriteCarsFile(const std::string& name, const std::string& text)
{
    const std::string path = QelTest::TempFolder() + name;
    std::ofstream(path) << text;
    return path;
}

// The tables below fill this by position: speed, angle, enabled. Changing the order of the fields
// would silently swap speed and angle there.
struct ExpectedWiper {
    float speed, angle;
    bool enabled;
};

// Speeds and angles are compared with a small tolerance for float rounding. The text in "what"
// tells the two wipers of a car apart in a failure.
void ExpectWiper(const QelVehicleXmlParser::Wiper& w, const ExpectedWiper& e, const char* what)
{
    EXPECT_FLOAT_EQ(w.m_fSpeed, e.speed) << what;
    EXPECT_FLOAT_EQ(w.m_fAngle, e.angle) << what;
    EXPECT_EQ(w.m_bEnabled, e.enabled) << what;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty list of cars.
// The parser helper is declared first and is therefore destroyed after the cars.
class VehicleDescriptions : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the list is emptied while the parser
    // helper still exists.
    void TearDown() override { cars.Clear(); }
    dbtest::ParseXmlText parse;
    QelVehicleXmlParser cars;
};

} // namespace

TEST_F(VehicleDescriptions, TheSamplesCarsCarryTheirNamesAndWipers)
{
    std::string why;
    ASSERT_TRUE(cars.Load(SampleCarsFile().c_str(), &why)) << why;
    // Equals the number of rows in the table below, so the sample has no car that goes unchecked.
    EXPECT_EQ(cars.GetCount(), 6u);
    // A wiper of zeros that is switched off stands for one the car does not have: CAR_ARDENA_S2
    // has a left wiper and no right one.
    const struct {
        const char* key;
        const char* model;
        ExpectedWiper left, right;
    } cases[] = {
        {"CAR_ARDENA_A1", "TestCar", {2.4f, 1.6f, true}, {2.2f, 1.5f, true}},
        {"CAR_ARDENA_S2", "TestCar", {2.0f, 1.4f, true}, {0.0f, 0.0f, false}},
        {"CAR_BOREAL_B4", "TestCar", {0.0f, 0.0f, false}, {0.0f, 0.0f, false}},
        {"BIKE_ARDENA_M1", "TestBike", {0.0f, 0.0f, false}, {0.0f, 0.0f, false}},
        {"BIKE_BOREAL_X2", "BorealX2", {0.0f, 0.0f, false}, {0.0f, 0.0f, false}},
        {"TestCar", "TestCar", {0.0f, 0.0f, false}, {0.0f, 0.0f, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const GfxEntityList::Entity* car = cars.Find(CObjectId(c.key));
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->name, c.model);
        // Points at a pair, with the left wiper at index 0 and the right at index 1. A listed car
        // gets this pair even if it has no wipers, as the motorcycles show; null is the answer for
        // a car that is not listed.
        const QelVehicleXmlParser::Wiper* wipers = cars.FindWipers(CObjectId(c.key));
        ASSERT_NE(wipers, nullptr);
        ExpectWiper(wipers[0], c.left, "left");
        ExpectWiper(wipers[1], c.right, "right");
    }
    EXPECT_EQ(cars.FindWipers(CObjectId("CAR_UNLISTED")), nullptr);
    EXPECT_EQ(cars.GetDefaultName(CObjectId("DEFAULT")), "TestCar");
}

TEST_F(VehicleDescriptions, ALaterValueOfTheSameNameStandsAndAValueThatDoesNotReadIsLeft)
{
    // Wiper 0 is given two speeds, an angle that is no number and "TRUE"; wiper 1 is given an
    // angle, "yes" and no speed.
    const std::string path = WriteCarsFile("Vehicles-override.xml",
                                       "<V><DefaultAssets><A category=\"DEFAULT\" id=\"First\"/>"
                                       "<A category=\"DEFAULT\" id=\"Second\"/></DefaultAssets><Entities>"
                                       "<Vehicle key=\"CAR_X\" id=\"Kestrel\"><Colour>Red</Colour>"
                                       "<Wiper0_Speed>1.5</Wiper0_Speed><Wiper0_Speed>3</Wiper0_Speed>"
                                       "<Wiper0_Angle>nonsense</Wiper0_Angle><Wiper0_Active>TRUE</Wiper0_Active>"
                                       "<Wiper1_Active>yes</Wiper1_Active><Wiper1_Angle>0.5</Wiper1_Angle>"
                                       "</Vehicle></Entities></V>");
    std::string why;
    ASSERT_TRUE(cars.Load(path.c_str(), &why)) << why;
    const GfxEntityList::Entity* car = cars.Find(CObjectId("CAR_X"));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name, "Kestrel");
    ASSERT_NE(car->FindProperty(CObjectId("Colour")), nullptr);
    EXPECT_EQ(*car->FindProperty(CObjectId("Colour")), "Red");
    const QelVehicleXmlParser::Wiper* wipers = cars.FindWipers(CObjectId("CAR_X"));
    ASSERT_NE(wipers, nullptr);
    // 1.5 is overwritten by 3, "nonsense" leaves the angle at 0, and the capitals of "TRUE" do not
    // matter.
    ExpectWiper(wipers[0], {3.0f, 0.0f, true}, "the second speed stands; the angle that does not read is left");
    // The angle of 0.5 is kept although the wiper stays off; the missing speed is 0.
    ExpectWiper(wipers[1], {0.0f, 0.5f, false}, "only \"true\" switches a wiper on");
    // The rule of the last value holds for default names too: two nodes share the category, and
    // the later one stands.
    EXPECT_EQ(cars.GetDefaultName(CObjectId("DEFAULT")), "Second");
}

TEST_F(VehicleDescriptions, AFileThatCannotBeReadChangesNothing)
{
    std::string why;
    // The six sample cars are the state that each failing load below must leave as it is.
    ASSERT_TRUE(cars.Load(SampleCarsFile().c_str(), &why)) << why;
    // The broken file names a car that is already loaded and the doubled one names a new car.
    // Between them they would reveal an old entry being overwritten and a new one being added.
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", QelTest::TempFolder() + "NoSuchVehicles.xml"},
        {"not XML", WriteCarsFile("Vehicles-broken.xml", "<V><Entities><Vehicle key=\"CAR_ARDENA_A1\"")},
        {"two entity lists", WriteCarsFile("Vehicles-twice.xml", "<V><Entities/><Entities><Vehicle key=\"CAR_NEW\"/>"
                                                              "</Entities></V>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied so that the reason checked below belongs to this case.
        why.clear();
        EXPECT_FALSE(cars.Load(c.path.c_str(), &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(cars.GetCount(), 6u);
        EXPECT_EQ(cars.Find(CObjectId("CAR_NEW")), nullptr);
        // Wipers are looked up through a call of their own, so the check goes beyond the car
        // count: a known car must still have its pair, with the left wiper switched on as the
        // sample set it.
        ASSERT_NE(cars.FindWipers(CObjectId("CAR_ARDENA_A1")), nullptr);
        EXPECT_TRUE(cars.FindWipers(CObjectId("CAR_ARDENA_A1"))[0].m_bEnabled);
    }
}
