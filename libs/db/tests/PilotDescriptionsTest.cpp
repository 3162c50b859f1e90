// The drivers' graphic descriptions read from their dressing file: each driver's crew name
// and values (the sample's among them), the default crew, and a file that cannot be read
// changing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/tests/DbTestSupport.h"

namespace {

using ZUN::CObjectId;

std::string SamplePilotsFile()
{
    // The climb out of the test data folder is folded into a plain path. A tail that does not
    // exist is accepted by weakly_canonical, so a missing sample shows up as a failed Load with
    // its reason.
    return std::filesystem::weakly_canonical(std::filesystem::path(QEL_TEST_DATA) /
                                             "../../../../sample/installation/files/Data/Cars/Pilots.xml")
        .string();
}

std::string WritePilotsFile(const std::string& name, const std::string& text)
{
    const std::string path = QelTest::TempFolder() + name;
    // The stream is a temporary that is destroyed at the end of this statement, so the text is
    // flushed and the file closed before the path is handed to a parser. A file of the same name
    // is overwritten.
    std::ofstream(path) << text;
    return path;
}

class PilotDescriptions : public ::testing::Test {
protected:
    void TearDown() override { pilots.Clear(); }
    // Declared before the parser, so it is set up first and torn down last, and covers each Load a
    // test makes.
    dbtest::ParseXmlText parse;
    QelPilotXmlParser pilots;
};

} // namespace

TEST_F(PilotDescriptions, TheSamplesDriversCarryTheirCrewAndNumber)
{
    std::string why;
    // The later checks mean nothing without the loaded file, so a failure stops the test here and
    // prints the parser's reason.
    ASSERT_TRUE(pilots.Load(SamplePilotsFile().c_str(), &why)) << why;
    // The database's six drivers (no number of their own) and the three computer drivers.
    EXPECT_EQ(pilots.GetCount(), 9u);
    const struct {
        const char* key;
        const char* number; // null: none
    } cases[] = {{"AI_Driver_1", "2"},    {"AI_Driver_2", "3"},    {"AI_Driver_3", "4"},
                 {"PILOT_AUBERT", nullptr}, {"PILOT_LAINE", nullptr}, {"PILOT_MORGAN", nullptr},
                 {"PILOT_VIRTA", nullptr},  {"PILOT_NOVAK", nullptr}, {"PILOT_REYES", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const GfxEntityList::Entity* pilot = pilots.Find(CObjectId(c.key));
        // Inside the loop this still ends the whole test, not just the case, because the lines
        // below dereference the pointer.
        ASSERT_NE(pilot, nullptr);
        EXPECT_EQ(pilot->name, "SampleCrew");
        const ZUN::TString* number = pilot->FindProperty(CObjectId("VehicleNumber"));
        // A driver without a number has no such property at all, which is different from having an
        // empty one. The case ends here because there is no text to compare.
        if (!c.number) {
            EXPECT_EQ(number, nullptr);
            continue;
        }
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(*number, c.number);
    }
    EXPECT_EQ(pilots.Find(CObjectId("PLAYER")), nullptr);
    EXPECT_EQ(pilots.GetDefaultName(CObjectId("DEFAULT")), "SampleCrew");
}

TEST_F(PilotDescriptions, ALaterValueOrDefaultOfTheSameNameStandsAndOtherKindsAreNotDrivers)
{
    // Each rule has its own pair in this file: two defaults for one category, two tyre models for
    // one driver, and a Vehicle standing beside the Pilot in the same entity list.
    const std::string path = WritePilotsFile("Pilots-override.xml",
                                             "<P><DefaultAssets><A category=\"DEFAULT\" id=\"First\"/>"
                                             "<A category=\"DEFAULT\" id=\"Second\"/></DefaultAssets><Entities>"
                                             "<Pilot key=\"DRV\" id=\"Crew\"><TyreModel>T_B</TyreModel>"
                                             "<TyreModel>T_C</TyreModel></Pilot>"
                                             "<Vehicle key=\"CAR\" id=\"NotADriver\"/></Entities></P>");
    std::string why;
    ASSERT_TRUE(pilots.Load(path.c_str(), &why)) << why;
    // The Vehicle is neither counted nor found by its key, so one driver is left of the two
    // entities.
    EXPECT_EQ(pilots.GetCount(), 1u);
    const GfxEntityList::Entity* pilot = pilots.Find(CObjectId("DRV"));
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(pilot->name, "Crew");
    ASSERT_NE(pilot->FindProperty(CObjectId("TyreModel")), nullptr);
    EXPECT_EQ(*pilot->FindProperty(CObjectId("TyreModel")), "T_C");
    EXPECT_EQ(pilots.Find(CObjectId("CAR")), nullptr);
    EXPECT_EQ(pilots.GetDefaultName(CObjectId("DEFAULT")), "Second");
}

TEST_F(PilotDescriptions, AFileThatCannotBeReadChangesNothing)
{
    std::string why;
    // A good file is loaded first so that the failing loads have something to lose: nine drivers
    // and a default crew.
    ASSERT_TRUE(pilots.Load(SamplePilotsFile().c_str(), &why)) << why;
    // The last case is well-formed XML that is refused for its second entity list. Its driver
    // DRV_NEW would be found if entries were taken over before the whole file had been accepted.
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", QelTest::TempFolder() + "NoSuchPilots.xml"},
        {"not XML", WritePilotsFile("Pilots-broken.xml", "<P><Entities><Pilot key=\"AI_Driver_1\"")},
        {"two entity lists",
         WritePilotsFile("Pilots-twice.xml", "<P><Entities/><Entities><Pilot key=\"DRV_NEW\"/></Entities></P>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that a reason left by the case before cannot pass for this
        // one's.
        why.clear();
        EXPECT_FALSE(pilots.Load(c.path.c_str(), &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(pilots.GetCount(), 9u);
        EXPECT_EQ(pilots.Find(CObjectId("DRV_NEW")), nullptr);
        EXPECT_EQ(pilots.GetDefaultName(CObjectId("DEFAULT")), "SampleCrew");
    }
}

TEST_F(PilotDescriptions, AnUnlistedCategoryTakesTheDefaultOfTheLowestHashWhateverTheFilesOrder)
{
    // The file lists its categories from the highest hash down, so the first listed is not
    // the one that stands in.
    std::vector<std::string> categories = {"Livery", "Helmet", "Suit", "Gloves"};
    // Sorting by falling hash puts the lowest hash at the back of the list, and the file is then
    // written in that order.
    std::sort(categories.begin(), categories.end(), [](const std::string& a, const std::string& b) {
        return CObjectId(a.c_str()).Get64() > CObjectId(b.c_str()).Get64();
    });
    std::string text = "<P><DefaultAssets>";
    // Each default is named after its category, such as OfHelmet for Helmet, so the name returned
    // tells which category answered.
    for (const std::string& c : categories) text += "<A category=\"" + c + "\" id=\"Of" + c + "\"/>";
    text += "</DefaultAssets><Entities/></P>";
    const std::string path = WritePilotsFile("Pilots-defaults.xml", text);
    std::string why;
    ASSERT_TRUE(pilots.Load(path.c_str(), &why)) << why;
    for (const std::string& c : categories) EXPECT_EQ(pilots.GetDefaultName(CObjectId(c.c_str())), "Of" + c);
    EXPECT_EQ(pilots.GetDefaultName(CObjectId("NotListed")), "Of" + categories.back());
    // The first listed category and the one of the lowest hash are different, so the check above
    // cannot pass by taking whichever comes first.
    EXPECT_NE(categories.front(), categories.back());
}
