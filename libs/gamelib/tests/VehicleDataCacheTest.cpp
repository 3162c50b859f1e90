// The vehicles' settings files: paths, defaults, the section readers, the cache and
// variants laid over base files.
#include "libs/gamelib/VehicleDataCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/race/animators/DeformableSkeleton.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "cmake/TestTempFolder.h"

namespace VehicleDataTest {

// The cache reads text documents; each test starts with a fresh cache.
class VehicleData : public ::testing::Test {
protected:
    // Puts the shared XML manager and the cache singleton into a known state. The assertion at the
    // end is fatal, so if no cache comes back the test body is skipped and cannot use a null
    // pointer.
    void SetUp() override
    {
        // The manager outlives the test, so its options are saved whole before a flag is added.
        // TearDown puts back this saved value.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        // Deletes before fetching, because the tests count nodes and search reports, and anything
        // an earlier test left in the singleton would upset both.
        VehicleDataCache::DeleteInstance();
        cache = VehicleDataCache::GetInstance();
        ASSERT_NE(cache, nullptr);
    }
    // Runs even when an ASSERT has left the test body early, so the singleton, the XML options and
    // the install root are reset here and not at the end of the tests that change them.
    void TearDown() override
    {
        VehicleDataCache::DeleteInstance();
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    // A settings file of that body under the test folder; returns its path.
    std::string Write(const char* name, const std::string& body)
    {
        // The path depends on the name alone, so writing the same name twice replaces the file on
        // disk. The reload check relies on that, and tests that want separate cache nodes must
        // pass different names.
        const std::string path = QelTest::TempFolder() + "vehicledata_" + name + ".xml";
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before the path is handed to the cache. The body goes in
        // unescaped and must be well-formed sections.
        std::ofstream(path) << "<?xml version=\"1.0\"?>\n<VehicleData>" << body << "</VehicleData>\n";
        return path;
    }
    // Looks for a piece of text inside the cache's reports, so a test can give just a key or a
    // file name and does not depend on the full wording.
    bool Reported(const char* part) const
    {
        for (const std::string& r : cache->GetReports())
            if (r.find(part) != std::string::npos) return true;
        return false;
    }

    // Borrowed from the singleton, not owned. It is valid from SetUp until TearDown deletes the
    // instance.
    VehicleDataCache* cache = nullptr;
    // The XML options as they were before SetUp added the text parsing flag. The image tests also
    // start from this value.
    uint32_t m_options = 0;
};

TEST_F(VehicleData, PathsNameTheCarFolderAndRefuseUnsafeNames)
{
    char path[VehicleDataCache::kPathCapacity];
    ASSERT_TRUE(VehicleDataCache::MakePath("TestCar", "PlayerData", path));
    EXPECT_STREQ(path, "Data\\Physics\\Vehicles\\TestCar\\PlayerData.xml");
    const std::string tooLong(241, 'a');
    // Works out the longest car name that still fits. The fixed text with its two separators is 35
    // characters, so 260 - 35 - 1 leaves 224; the path is then 259 characters plus the terminator.
    // The 241 characters of tooLong go past that limit.
    const std::string fits(260 - std::strlen("Data\\Physics\\Vehicles\\\\Standard.xml") - 1, 'b');
    EXPECT_TRUE(VehicleDataCache::MakePath(fits.c_str(), "Standard", path));
    // The ways a name could leave the vehicles folder or fail to name a car: a climbing part
    // alone, in front or in the middle, a rooted path with either slash, a drive letter, no text,
    // null, and a name too long for the buffer.
    const char* refused[] = {"..", "../TestCar", "Cars\\..\\..\\x", "/etc", "\\\\server\\share", "C:\\Cars", "", nullptr,
                             tooLong.c_str()};
    for (const char* car : refused) {
        EXPECT_FALSE(VehicleDataCache::MakePath(car, "Standard", path)) << (car ? car : "(null)");
        // The buffer still holds the good path built just before the loop when the first name is
        // refused, so this shows that a refusal empties the output and leaves no stale path
        // behind.
        EXPECT_STREQ(path, "");
    }
    // The file name is held to the same rule as the car name, not just the folder part.
    EXPECT_FALSE(VehicleDataCache::MakePath("TestCar", "..", path));
    EXPECT_TRUE(VehicleDataCache::MakePath("Team..Car", "Standard", path)) << "only a whole '..' part climbs";

    // The name comes from the folder that holds the file, not from the file itself:
    // "Rally\Car.xml" gives "Rally". Either slash separates, text without a separator is returned
    // as it is, and null gives an empty string.
    EXPECT_EQ(VehicleDataCache::CarNameFromTuningFile("Data/Physics/Vehicles/TestCar/TestCar.xml"), "TestCar");
    EXPECT_EQ(VehicleDataCache::CarNameFromTuningFile("TestCar"), "TestCar");
    EXPECT_EQ(VehicleDataCache::CarNameFromTuningFile("Rally\\Car.xml"), "Rally");
    EXPECT_EQ(VehicleDataCache::CarNameFromTuningFile(nullptr), "");
}

TEST_F(VehicleData, AMissingFileGivesTheDefaultsAndIsReported)
{
    // A file that cannot be found still yields a node, filled with defaults. Callers therefore
    // learn of the missing file from the reports, not from a null result.
    VehicleDataCache::Node* node = cache->GetBase((QelTest::TempFolder() + "NoSuchCar.xml").c_str(), false);
    ASSERT_NE(node, nullptr);
    const Physics::Vehicle::Properties& v = node->Record.Vehicle;
    EXPECT_TRUE(v.CheckSuspensionMaxCompression);
    // The angle is held in radians: 100 degrees * pi / 180 = 1.745329.
    EXPECT_NEAR(v.maxSteeringWheelAngle, 1.745329f, 1e-5f);
    EXPECT_FLOAT_EQ(v.fMass, 2000.0f);
    EXPECT_FLOAT_EQ(v.fInertiaX, 1.2f);
    EXPECT_FLOAT_EQ(v.fInertiaY, 1.3f);
    EXPECT_FLOAT_EQ(v.fInertiaZ, 0.4f);
    EXPECT_FLOAT_EQ(v.fMinSteerRadius, 5.0f);
    EXPECT_FLOAT_EQ(v.minDriftAngle, 30.0f);
    EXPECT_FLOAT_EQ(v.minDriftAngleForCounterSteer, 10.0f);
    EXPECT_FLOAT_EQ(v.fBrakeForce, 2100.0f);
    EXPECT_FLOAT_EQ(v.fRearBrakeForce, -1.0f);
    EXPECT_FLOAT_EQ(v.fBrakeBalance, 1.0f);
    EXPECT_FLOAT_EQ(v.fCGHeight, 0.1f);
    EXPECT_FLOAT_EQ(v.fWeightDPFront, -11.0f);
    EXPECT_FLOAT_EQ(v.fMaxSlipStreamSpeed, 200.0f);
    EXPECT_FLOAT_EQ(v.fMaxSlipstreamSideDistance, 8.0f);
    EXPECT_FLOAT_EQ(v.fWheelbase, -1.0f);
    EXPECT_FLOAT_EQ(node->Record.Front.suspension.m_springStiffness, 50000.0f);
    EXPECT_FLOAT_EQ(node->Record.Rear.suspension.m_maxCompression, -0.1f);
    EXPECT_FLOAT_EQ(node->Record.Rear.fMass, 25.0f);
    // The damage table starts as zeros, which lets the other tests tell a slot that was written
    // from one that was not.
    for (float d : node->Record.DamageProperties.values) EXPECT_EQ(d, 0.0f);
    EXPECT_TRUE(Reported("NoSuchCar.xml"));
}

TEST_F(VehicleData, KeysAreReadFromElementTextsAndWheelSectionsLayer)
{
    // Traps are mixed in with plain keys. If names were matched without regard to case, the later
    // "fmass" would turn the mass into 9, and if the unknown section were read as a vehicle one it
    // would become 1. "FALSE" and "True" show that flags, unlike names, may use any of these
    // spellings.
    const std::string path = Write("keys",
                                   "<Vehicle><fMass>1500</fMass><maxSteeringWheelAngle>90</maxSteeringWheelAngle>"
                                   "<CheckSuspensionMaxCompression>FALSE</CheckSuspensionMaxCompression>"
                                   "<fmass>9</fmass><fBrakeForce/><!-- a comment --></Vehicle>"
                                   "<Wheels><fSpringStiffness>30000</fSpringStiffness><fMass>18</fMass>"
                                   "<fTraction>0</fTraction><bAnalyticStep>True</bAnalyticStep></Wheels>"
                                   "<Front><fSpringStiffness>45000</fSpringStiffness></Front>"
                                   "<Unknown><fMass>1</fMass></Unknown>");
    const Physics::Vehicle::Properties& v = cache->GetBase(path.c_str(), false)->Record.Vehicle;
    // A second request for the same path returns the node already read, which the base count of 1
    // at the end confirms.
    const GameVehicleProperties& r = cache->GetBase(path.c_str(), false)->Record;
    EXPECT_FLOAT_EQ(v.fMass, 1500.0f) << "names are compared exactly";
    // The file gives degrees and the record keeps radians: 90 * pi / 180 = 1.5708.
    EXPECT_NEAR(v.maxSteeringWheelAngle, 1.5708f, 1e-4f);
    EXPECT_FALSE(v.CheckSuspensionMaxCompression);
    EXPECT_FLOAT_EQ(v.fBrakeForce, 0.0f) << "a key without text gives 0";
    EXPECT_FLOAT_EQ(v.fRearBrakeForce, -1.0f) << "absent: the set-up takes the front value";
    // The Wheels section fills both axles, then Front replaces what it names. The front spring
    // goes from 30000 to 45000, the rear stays at 30000, and the front mass keeps the shared 18
    // because Front does not mention it.
    EXPECT_FLOAT_EQ(r.Front.suspension.m_springStiffness, 45000.0f);
    EXPECT_FLOAT_EQ(r.Rear.suspension.m_springStiffness, 30000.0f);
    EXPECT_FLOAT_EQ(r.Front.fMass, 18.0f);
    // The traction number becomes a flag, and 0 means the wheel is not driven.
    EXPECT_FALSE(r.Rear.bTractive);
    EXPECT_TRUE(r.Rear.suspension.m_oscillatorIntegration);
    EXPECT_EQ(cache->GetBaseCount(), 1u);
}

TEST_F(VehicleData, EngineTurboDifferentialsAndDamage)
{
    // One file covers the Engine and DamageProperties sections and the nested Transmission
    // element. It also holds a repeated key, an unknown key and an unknown element, so the checks
    // show that these do not stop the keys around them from being read.
    const std::string path = Write(
        "engine",
        "<Vehicle><Transmission><RearDifferential><Balance>0.6</Balance><BalanceLimit>0.3</BalanceLimit>"
        "</RearDifferential><Gearbox/></Transmission></Vehicle>"
        "<Engine><iNumGears>5</iNumGears><fMaxTorque>400</fMaxTorque><fMaxTorque>420</fMaxTorque>"
        "<bHasTurbo>true</bHasTurbo><fNoSuchKey>1</fNoSuchKey>"
        "<engineMapping index=\"2\"><v>0.5</v><v>0.75</v></engineMapping>"
        "<afGearRatios><v>-3</v><v>0</v><v>3.1</v></afGearRatios>"
        "<changeUpPoints><toFirst>0.2</toFirst><toSixth>0.9</toSixth><toNeutral>5</toNeutral></changeUpPoints>"
        "<changeDownPoints><toNeutral>0.05</toNeutral><toFifth>0.6</toFifth></changeDownPoints>"
        "<TurboCharger><RPMLossPercentageAtLimiter>150</RPMLossPercentageAtLimiter>"
        "<maxThrottlePercentageForAntiLag>-5</maxThrottlePercentageForAntiLag><maxRPM>90000</maxRPM>"
        "</TurboCharger></Engine>"
        "<DamageProperties><FrontCollisionDamages engine=\"0.5\" steer=\"0.25\" brakes=\"0.125\"/>"
        "<SideCollisionDamages steer=\"2\"/><Steer maxDamage=\"0.7\"/>"
        "<SpeedRange index=\"4\" maxDeltaSpeed=\"200\" damageMultiplier=\"3\"/></DamageProperties>");
    const GameVehicleProperties& r = cache->GetBase(path.c_str(), false)->Record;
    const Physics::Engine::Properties& e = r.Engine;
    EXPECT_EQ(e.iNumGears, 5);
    EXPECT_FLOAT_EQ(e.fMaxTorque, 420.0f) << "the last of a key given twice";
    EXPECT_TRUE(e.hasTurbo);
    EXPECT_TRUE(Reported("fNoSuchKey"));
    // Mapping rows lie one after another in a flat array. Index 2 is the second row, so its second
    // value, 0.75, lands at one row length plus 1.
    EXPECT_FLOAT_EQ(e.engineMappings[Physics::Engine::kMappingPoints + 1], 0.75f) << "rows count from 1";
    EXPECT_FLOAT_EQ(e.afGearRatios[2], 3.1f);
    EXPECT_FLOAT_EQ(e.afGearRatios[3], Physics::Engine::Properties().afGearRatios[3]) << "the rest kept";
    EXPECT_FLOAT_EQ(e.afUpShiftFractions[0], 0.2f);
    EXPECT_FLOAT_EQ(e.afUpShiftFractions[5], 0.9f);
    // Slot 6 follows the sixth-gear point. The file's up-shift "toNeutral" of 5 does not end up
    // there, and the slot reads 1000.
    EXPECT_FLOAT_EQ(e.afUpShiftFractions[6], 1000.0f);
    // Down-shift slots are offset from the up-shift ones: "toNeutral" is slot 1 and "toFifth" is
    // slot 6, whereas "toFirst" among the up-shift points is slot 0.
    EXPECT_FLOAT_EQ(e.afDownShiftFractions[1], 0.05f);
    EXPECT_FLOAT_EQ(e.afDownShiftFractions[6], 0.6f);
    EXPECT_FLOAT_EQ(e.afDownShiftFractions[2], 0.99f) << "a missing point keeps its value";
    // Percentages are divided by 100 and held within 0 and 1, so 150 gives 1 and -5 gives 0. The
    // turbo's maxRPM beside them is a plain number and passes through unchanged.
    EXPECT_FLOAT_EQ(e.turboProperties.m_RPMLossAtLimiter, 1.0f);
    EXPECT_FLOAT_EQ(e.turboProperties.m_maxThrottleForAntiLag, 0.0f);
    EXPECT_FLOAT_EQ(e.turboProperties.m_maxRPM, 90000.0f);
    const Physics::Differential::Properties& d = r.Vehicle.RearDifferential;
    EXPECT_FLOAT_EQ(d.ReleaseBalance, 0.6f) << "an absent release balance follows the balance";
    EXPECT_FLOAT_EQ(d.ReleaseBalanceLimit, 0.3f);
    EXPECT_TRUE(Reported("Gearbox"));
    // The table groups three slots per part: engine from 0, steer from 3, brakes from 6. Within a
    // group the front collision comes first and the side collision third, so the side steer factor
    // is 3 + 2 = 5.
    const float* dmg = r.DamageProperties.values;
    EXPECT_FLOAT_EQ(dmg[0], 0.5f);
    EXPECT_FLOAT_EQ(dmg[3], 0.25f);
    EXPECT_FLOAT_EQ(dmg[6], 0.125f);
    EXPECT_FLOAT_EQ(dmg[5], 2.0f) << "side steer factor";
    EXPECT_FLOAT_EQ(dmg[8], 0.0f) << "an attribute left out reads 0";
    EXPECT_FLOAT_EQ(dmg[10], 0.7f);
    // Speed range 4 takes a pair of neighbouring slots, the speed at 20 and the multiplier at 21.
    EXPECT_FLOAT_EQ(dmg[20], 200.0f);
    EXPECT_FLOAT_EQ(dmg[21], 3.0f);
}

TEST_F(VehicleData, PercentagesBecomeFractionsWithinZeroAndOne)
{
    struct Case {
        const char* text;
        float fraction;
    };
    const Case cases[] = {{"150", 1.0f}, {"-5", 0.0f}, {"25", 0.25f}, {"abc", 0.0f}};
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case a file of its own. With one shared name the cache would
        // return the node of the first case for all the others.
        const std::string path = Write(("turbo" + std::to_string(n++)).c_str(),
                                       std::string("<Engine><TurboCharger><RPMLossPercentageAtLimiter>") + c.text +
                                           "</RPMLossPercentageAtLimiter></TurboCharger></Engine>");
        EXPECT_FLOAT_EQ(cache->GetBase(path.c_str(), false)->Record.Engine.turboProperties.m_RPMLossAtLimiter,
                        c.fraction)
            << c.text;
    }
}

TEST_F(VehicleData, ValuesWithoutASlotAreDroppedAndMoreValuesThanTheRecordHoldsRefuseTheSet)
{
    // Nine ratios, 1 to 9, for a record that holds eight, and below them 41 mapping values, 0 to
    // 40, for a row that holds 40. Consecutive numbers make a shifted or overwritten slot show up
    // at once.
    std::string nine = "<afGearRatios>";
    for (int i = 0; i < 9; ++i) nine += "<v>" + std::to_string(i + 1) + "</v>";
    nine += "</afGearRatios>";
    std::string row = "<engineMapping index=\"3\">";
    for (int i = 0; i < 41; ++i) row += "<v>" + std::to_string(i) + "</v>";
    row += "</engineMapping>";
    const std::string path =
        Write("bad", "<Engine>" + nine + row + "<engineMapping index=\"4\"><v>7</v></engineMapping>" +
                         "<engineMapping index=\"0\"><v>7</v></engineMapping></Engine>" +
                         "<DamageProperties><SpeedRange index=\"7\" maxDeltaSpeed=\"9\" damageMultiplier=\"9\"/>"
                         "<SpeedRange index=\"-1\" maxDeltaSpeed=\"9\"/><SpeedRange maxDeltaSpeed=\"9\"/>"
                         "</DamageProperties>");
    VehicleDataCache::Node* node = cache->GetBase(path.c_str(), false);
    const Physics::Engine::Properties& e = node->Record.Engine;
    // The values that fit are stored in order, 1 to 8, and the ninth is dropped. The record is
    // filled even though the set is refused, so callers must look at Refusal before using it.
    for (int i = 0; i < Physics::Engine::kGearRatioCount; ++i) EXPECT_FLOAT_EQ(e.afGearRatios[i], float(i + 1));
    EXPECT_NE(node->Refusal.find("\"Engine.afGearRatios\" holds 9 values, at most 8"), std::string::npos)
        << node->Refusal;
    const Physics::Engine::Properties defaults;
    // Index 3 is the third row, so it starts two row lengths into the array. It keeps 0 to 39, and
    // the 41st value does not spill beyond it.
    for (int i = 0; i < Physics::Engine::kMappingPoints; ++i)
        EXPECT_FLOAT_EQ(e.engineMappings[2 * Physics::Engine::kMappingPoints + i], float(i));
    // The mapping row gets a file without the gear ratios, so that its own refusal can be seen
    // apart from theirs.
    const std::string mappingOnly = Write("badmapping", "<Engine>" + row + "</Engine>");
    const std::string& refusal = cache->GetBase(mappingOnly.c_str(), false)->Refusal;
    EXPECT_NE(refusal.find("\"Engine.engineMapping\" holds 41 values, at most 40"), std::string::npos) << refusal;
    // Index 0 would come out as row -1, in front of the array, and index 4 as a row after the last
    // one. Rows 1 and 2 are not named in the file and must still equal the defaults.
    for (int i = 0; i < 2 * Physics::Engine::kMappingPoints; ++i)
        EXPECT_FLOAT_EQ(e.engineMappings[i], defaults.engineMappings[i]) << "rows 4 and 0 write nothing";
    EXPECT_TRUE(Reported("index 4 has no row"));
    EXPECT_TRUE(Reported("index 0 has no row"));
    // Covers the range that gives no index at all as well as 7 and -1: none of the three may write
    // a slot.
    for (float d : node->Record.DamageProperties.values) EXPECT_EQ(d, 0.0f);
    EXPECT_TRUE(Reported("SpeedRange index 7 has no slot"));
    EXPECT_TRUE(Reported("SpeedRange index -1 has no slot"));
}

// A value its key's kind cannot read used to give 0 or false silently; now the set names
// the file and the key, and no vehicle is built from it (the physics component refuses it).
TEST_F(VehicleData, ValuesOfTheWrongKindRefuseTheSetNamingTheKey)
{
    struct Case {
        const char* name;
        const char* body;
        // Text expected inside the refusal. For a value given as an attribute the key is the
        // element's name, a dot and the attribute's name.
        const char* key;
    };
    // Cases from the different section readers and value kinds: numbers, whole numbers, flags,
    // list entries and attributes. "2,35" matters because it begins like a number; reading just
    // the leading 2 would let a wrong ratio through.
    const Case cases[] = {
        {"mass", "<Vehicle><fMass>six</fMass></Vehicle>", "\"fMass\": \"six\" is not a number"},
        {"flag", "<Vehicle><CheckSuspensionMaxCompression>maybe</CheckSuspensionMaxCompression></Vehicle>",
         "\"CheckSuspensionMaxCompression\": \"maybe\" is not \"true\" or \"false\""},
        {"wheel", "<Wheels><fInertia>heavy</fInertia></Wheels>", "\"fInertia\": \"heavy\" is not a number"},
        {"gears", "<Engine><iNumGears>six</iNumGears></Engine>", "\"iNumGears\": \"six\" is not a whole number"},
        {"turbo", "<Engine><bHasTurbo>maybe</bHasTurbo></Engine>",
         "\"bHasTurbo\": \"maybe\" is not \"true\" or \"false\""},
        {"ratio", "<Engine><afGearRatios><v>3.6</v><v>2,35</v></afGearRatios></Engine>",
         "\"afGearRatios\": \"2,35\" is not a number"},
        {"mapping", "<Engine><engineMapping index=\"first\"><v>1</v></engineMapping></Engine>",
         "\"engineMapping.index\": \"first\" is not a whole number"},
        {"differential",
         "<Vehicle><Transmission><FrontDifferential><Balance>half</Balance></FrontDifferential></Transmission></Vehicle>",
         "\"Balance\": \"half\" is not a number"},
        {"damage", "<DamageProperties><Engine maxDamage=\"lots\"/></DamageProperties>",
         "\"Engine.maxDamage\": \"lots\" is not a number"},
        {"damper", "<Wheels><Damper type=\"DOUBLE_SPEED\" fMaxSpeed=\"fast\"/></Wheels>",
         "\"Damper.fMaxSpeed\": \"fast\" is not a number"},
        {"element", "<VehicleElement ClassID=\"AntiRollBar::Properties\" ID=\"Bar\" Stiffness=\"stiff\"/>",
         "\"VehicleElement.Stiffness\": \"stiff\" is not a number"},
    };
    for (const Case& c : cases) {
        const std::string path = Write((std::string("kind_") + c.name).c_str(), c.body);
        const VehicleDataCache::Node* node = cache->GetBase(path.c_str(), false);
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_NE(node->Refusal.find(path), std::string::npos) << c.name << ": " << node->Refusal;
        EXPECT_NE(node->Refusal.find(c.key), std::string::npos) << c.name << ": " << node->Refusal;
        // The same text goes to the reports, so a refused set can be found from the cache as well
        // as from its node.
        EXPECT_TRUE(Reported(c.key)) << c.name;
        // A variant over a sound base carries the variant's refusal; a sound variant over
        // a refused base carries the base's.
        const std::string sound = Write("kind_sound", "<Vehicle><fMass>1500</fMass></Vehicle>");
        // The first argument is the base and the second the variant. Whole strings are compared,
        // so the sound layer may neither clear the refusal nor add to it, whichever side it is on.
        EXPECT_EQ(cache->GetComposed(sound.c_str(), path.c_str(), false)->Refusal, node->Refusal) << c.name;
        EXPECT_EQ(cache->GetComposed(path.c_str(), sound.c_str(), false)->Refusal, node->Refusal) << c.name;
        // Composing over the sound file must not write the other layer's refusal into the sound
        // file's own node.
        EXPECT_EQ(cache->GetBase(sound.c_str(), false)->Refusal, "") << c.name;
    }
}

TEST_F(VehicleData, VariantsLayOverTheirBaseAndTheCacheKeepsWhatItRead)
{
    const std::string base = Write("base",
                                   "<Vehicle><fMass>1500</fMass><fBrakeForce>3000</fBrakeForce></Vehicle>"
                                   "<VehicleElement ClassID=\"AntiRollBar::Properties\" ID=\"Front\" Stiffness=\"100\">"
                                   "<Wheels>0</Wheels><Wheels>2</Wheels></VehicleElement>"
                                   "<VehicleElement ClassID=\"AntiRollBar::Properties\" ID=\"Rear\" Stiffness=\"50\">"
                                   "<Wheels>1</Wheels><Wheels>3</Wheels></VehicleElement>");
    // Changes one vehicle key, redefines the element with ID "Front", and adds an element of an
    // unknown class that should produce nothing.
    const std::string variant = Write("variant",
                                      "<Vehicle><fMass>1100</fMass></Vehicle>"
                                      "<VehicleElement ClassID=\"AntiRollBar::Properties\" ID=\"Front\" "
                                      "Stiffness=\"300\"><Wheels>0</Wheels><Wheels>2</Wheels></VehicleElement>"
                                      "<VehicleElement ClassID=\"NoSuchClass\" ID=\"X\"/>");
    VehicleDataCache::Node* composed = cache->GetComposed(base.c_str(), variant.c_str(), false);
    ASSERT_NE(composed, nullptr);
    EXPECT_FLOAT_EQ(composed->Record.Vehicle.fMass, 1100.0f);
    EXPECT_FLOAT_EQ(composed->Record.Vehicle.fBrakeForce, 3000.0f) << "the base value kept";
    // The base brings two elements. The variant's "Front" takes the place of the first, and the
    // unknown class adds none, so the count stays at 2; appending would have made it 3.
    ASSERT_EQ(composed->Record.VehicleElement.Count(), 2u) << "the element of the same id is replaced";
    EXPECT_EQ(composed->Record.VehicleElement[0]->ID, ZUN::CObjectId("Front"));
    EXPECT_EQ(cache->GetBase(base.c_str(), false)->Record.Vehicle.fMass, 1500.0f) << "the base node is untouched";

    // Paths that differ only in letter case find the same nodes.
    std::string upper = variant;
    for (char& ch : upper) ch = char(std::toupper(ch));
    std::string lowerBase = base;
    for (char& ch : lowerBase) ch = char(std::tolower(ch));
    // Compares the pointers themselves: the respelled paths must lead to the very node built
    // before, not to an equal copy.
    EXPECT_EQ(cache->GetComposed(lowerBase.c_str(), upper.c_str(), false), composed);
    // The variant's file is not counted as a base, and the lookups with changed letter case added
    // no node of either kind.
    EXPECT_EQ(cache->GetBaseCount(), 1u);
    EXPECT_EQ(cache->GetComposedCount(), 1u);

    // The cache keeps what it read until asked to reload.
    Write("variant", "<Vehicle><fMass>900</fMass></Vehicle>");
    // The file on disk now says 900, but without the reload argument the node still gives 1100.
    // The next call passes true and gets 900.
    EXPECT_FLOAT_EQ(cache->GetComposed(base.c_str(), variant.c_str(), false)->Record.Vehicle.fMass, 1100.0f);
    EXPECT_FLOAT_EQ(cache->GetComposed(base.c_str(), variant.c_str(), true)->Record.Vehicle.fMass, 900.0f);

    // An empty variant is the base.
    EXPECT_FLOAT_EQ(cache->GetComposed(base.c_str(), "", false)->Record.Vehicle.fMass, 1500.0f);
}

TEST_F(VehicleData, SampleCarHasTwoSetsDifferingInMassAndBrakes)
{
    // MakePath gives paths relative to the install root, so the root has to point at the sample
    // files before anything is read. TearDown sets it back.
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    // The car's skeleton element is a class the game knows (the vehicles' animators).
    ASSERT_NE(PhysicsAnimators::DeformableSkeleton::Properties::GetMetaClass(), nullptr);
    char player[VehicleDataCache::kPathCapacity], standard[VehicleDataCache::kPathCapacity];
    ASSERT_TRUE(VehicleDataCache::MakePath("TestCar", "PlayerData", player));
    ASSERT_TRUE(VehicleDataCache::MakePath("TestCar", "Standard", standard));
    const GameVehicleProperties& p = cache->GetComposed(player, "", false)->Record;
    const GameVehicleProperties& s = cache->GetComposed(standard, "", false)->Record;
    // The streamed text is evaluated just when the check fails. The list then has an entry, so
    // calling front() on it is valid.
    EXPECT_TRUE(cache->GetReports().empty()) << cache->GetReports().front();
    EXPECT_FLOAT_EQ(p.Vehicle.fMass, 1200.0f);
    EXPECT_FLOAT_EQ(s.Vehicle.fMass, 1350.0f);
    EXPECT_FLOAT_EQ(p.Vehicle.fBrakeForce, 13000.0f);
    EXPECT_FLOAT_EQ(s.Vehicle.fBrakeForce, 12000.0f);
    EXPECT_FLOAT_EQ(p.Vehicle.fBrakeBalance, s.Vehicle.fBrakeBalance);
    // The player's set adds the deformable skeleton.
    EXPECT_EQ(p.VehicleElement.Count(), 12u);
    // Fatal, because a missing damper would make the set useless to the vehicle check at the end
    // of this test.
    ASSERT_NE(p.Front.suspension.m_damperProperties, nullptr);
    EXPECT_FLOAT_EQ(p.Front.suspension.m_springStiffness, 42000.0f);
    EXPECT_FLOAT_EQ(p.Engine.turboProperties.m_RPMLossAtLimiter, 0.25f);
    EXPECT_FLOAT_EQ(p.DamageProperties.values[21], 2.0f);
    // An empty string from the check means the set is accepted; otherwise the text says what is
    // wrong.
    EXPECT_EQ(Physics::Vehicle::CheckDataProperties(p, 4), std::string()) << "a car the vehicle accepts";
}

} // namespace VehicleDataTest

namespace VehicleDataTest {

// The fuzz seeds are the sample car's images: they read as the sample files do.
TEST_F(VehicleData, FuzzSeedsAreTheSampleCarsImages)
{
    // Turns off the text parsing that SetUp switched on, since the seeds are binary images. The
    // saved options are used as the start, so the other flags stay as they were.
    GetXmlManager()->SetOptions(m_options & ~CXR_XmlMng::kOptionParseXml);
    struct Case {
        const char* seed;
        float mass;
    };
    for (const Case& c : {Case{"PlayerData", 1200.0f}, Case{"Standard", 1350.0f}}) {
        const std::string image = QelTest::TempFolder() + "vehicledata_seed_" + c.seed;
        // Overwriting is allowed because a copy left in the test folder by an earlier run would
        // otherwise make copy_file throw.
        std::filesystem::copy_file(std::string(QEL_FUZZ_CORPUS "/") + c.seed + ".bml", image + ".bml",
                                   std::filesystem::copy_options::overwrite_existing);
        GameVehicleProperties record;
        // ReadFile fills a record owned by the caller and does not go through the cached nodes.
        // The record is set to defaults first, so keys the image leaves out have defined values.
        VehicleDataCache::ResetToDefaults(record);
        // Just the ".bml" file was copied, yet the path passed ends in ".xml": the reader has to
        // find the image that stands beside the name it is given.
        ASSERT_TRUE(cache->ReadFile(record, (image + ".xml").c_str())) << c.seed;
        EXPECT_FLOAT_EQ(record.Vehicle.fMass, c.mass) << c.seed;
        EXPECT_EQ(record.VehicleElement.Count(), 11u);
        EXPECT_TRUE(cache->GetReports().empty());
    }
}

// The crafted seeds are the player's set of the sample car with one value made bad: the
// reader refuses the wrong kinds, the set-up's check the impossible values, each naming
// its key.
TEST_F(VehicleData, CraftedFuzzSeedsAreRefusedNamingTheKey)
{
    GetXmlManager()->SetOptions(m_options & ~CXR_XmlMng::kOptionParseXml);
    struct Case {
        const char* seed;
        const char* readRefusal; // empty: read whole
        const char* checkRefusal;
    };
    // The first two seeds fail while being read, so their check text is left empty and not
    // compared. The last two read without a refusal and are stopped by the tuning check.
    const Case cases[] = {
        {"WrongKindMass", "\"fMass\": \"six\" is not a number", ""},
        {"WrongKindFlag", "\"CheckSuspensionMaxCompression\": \"maybe\" is not \"true\" or \"false\"", ""},
        {"FinalRatioNaN", "", "\"Engine.fFinalRatio\" is not a finite number"},
        {"Spring1e30", "", "\"Front.suspension.m_springStiffness\" is above 10,000,000 N/m"},
    };
    for (const Case& c : cases) {
        const std::string image = QelTest::TempFolder() + "vehicledata_seed_" + c.seed;
        std::filesystem::copy_file(std::string(QEL_FUZZ_CORPUS "/") + c.seed + ".bml", image + ".bml",
                                   std::filesystem::copy_options::overwrite_existing);
        GameVehicleProperties record;
        VehicleDataCache::ResetToDefaults(record);
        // True here means the file was read, not that its values are usable: it is expected even
        // for the wrong-kind seeds, whose refusal has to be fetched separately.
        ASSERT_TRUE(cache->ReadFile(record, (image + ".xml").c_str())) << c.seed;
        const std::string& refusal = cache->GetReadRefusal();
        if (*c.readRefusal) {
            EXPECT_NE(refusal.find(c.readRefusal), std::string::npos) << c.seed << ": " << refusal;
            // A set refused by the reader goes no further, so the tuning check is run just on
            // records that were read whole.
            continue;
        }
        // These cases run after two refused ones, so an empty text also shows that ReadFile clears
        // the refusal of the file before it.
        EXPECT_EQ(refusal, "") << c.seed;
        EXPECT_EQ(Physics::Vehicle::CheckTuning(record, 4), c.checkRefusal) << c.seed;
    }
}

} // namespace VehicleDataTest

namespace VehicleDataTest {

TEST_F(VehicleData, SteerFiltersHaveDefaultsPerDeviceAndRealignLikeTheyOverSteer)
{
    // The pad gives an over-steer factor without a realigning one, the wheel does the opposite,
    // the keyboard is left out, and "joystick" is a device the record has no filter for.
    const std::string path = Write("filter",
                                   "<InputFilter><Settings device=\"pad\"><fSteerK>5000</fSteerK>"
                                   "<fOverSteerMultiplier>0.6</fOverSteerMultiplier></Settings>"
                                   "<Settings device=\"steeringWheel\"><fRealigningOverSteerMultiplier>0.3"
                                   "</fRealigningOverSteerMultiplier><fBogus>1</fBogus></Settings>"
                                   "<Settings device=\"joystick\"><fSteerK>1</fSteerK></Settings></InputFilter>");
    const GameVehicleProperties& r = cache->GetBase(path.c_str(), false)->Record;
    const InputFilter::SpecialSteerFilterProperties& keyboard = r.InputFilters[GameVehicleProperties::kKeyboard];
    // The keyboard has no block in the file, so these are its defaults. They also show that the
    // unknown device's fSteerK of 1 was not written here.
    EXPECT_FLOAT_EQ(keyboard.SteerK, 9000.0f);
    EXPECT_FLOAT_EQ(keyboard.SteerLinearity, 2.0f);
    EXPECT_FLOAT_EQ(keyboard.CountersteerSpeedMultiplier, 4.0f);
    EXPECT_FLOAT_EQ(keyboard.RealigningOverSteerMultiplier, 0.8f);
    const InputFilter::SpecialSteerFilterProperties& pad = r.InputFilters[GameVehicleProperties::kPad];
    EXPECT_FLOAT_EQ(pad.SteerK, 5000.0f);
    EXPECT_FLOAT_EQ(pad.RealigningOverSteerMultiplier, 0.6f) << "its over-steer factor, not the default 0.8";
    const InputFilter::SpecialSteerFilterProperties& wheel = r.InputFilters[GameVehicleProperties::kSteeringWheel];
    EXPECT_FLOAT_EQ(wheel.SteerK, 0.0f);
    // The link runs one way: a realigning factor of 0.3 given alone leaves the over-steer factor
    // at its default of 1.
    EXPECT_FLOAT_EQ(wheel.OverSteerMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(wheel.RealigningOverSteerMultiplier, 0.3f);
    EXPECT_TRUE(Reported("unknown device joystick"));
    // The unknown key is reported, while the realigning factor in the same block is still applied.
    EXPECT_TRUE(Reported("fBogus"));
}

} // namespace VehicleDataTest
