// The option lists the menus make by name, on the sample installation's database, and the
// hash-keyed text list several of them use.
#include "game/dataviews/PTK_ModelFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "game/dataviews/PTK_TextfieldHashListModel.h"
#include "game/dataviews/StageModel.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_DefaultListModel.h"
#include "libs/widget/PTK_DefaultObjectSetModel.h"
#include "libs/widget/PTK_ImageMapListModel.h"
#include "libs/widget/PTK_TextfieldMapListModel.h"

namespace {

namespace fs = std::filesystem;

// Checks the lists that PTK_ModelFactory makes by name against a real database, and the stepping
// and lookup rules of PTK_TextfieldHashListModel on hand-made rows. The fixture loads the sample
// database before each test and destroys it afterwards. A created model goes into a Made, which
// releases it when the scope ends, also when an ASSERT leaves early. Texts are compared as strings
// of id and row, built by TextOf for the model and by Named for the expectation.
std::string SampleRoot()
{
    // The slash at the end matters, because SetUp appends "Data/DB/" directly. weakly_canonical
    // folds the ".." steps and accepts a path whose last parts do not exist.
    return fs::weakly_canonical(fs::path(QEL_TEST_DATA) / "../../../../sample/installation/files").string() + "/";
}

// Releases a made model at the end of the scope.
struct Made {
    // Takes over the one reference that CreateModel hands out. Each Made stands for one Release,
    // so it is used as a plain local and not copied.
    explicit Made(PTK_ListModel* m) : model(m) {}
    ~Made()
    {
        // A null model is allowed, so a test can wrap the result first and assert on it
        // afterwards.
        if (model) model->Release();
    }
    PTK_ListModel* model;
};

// Gives each test a newly loaded database and the shared factory instance; nothing a test does to
// the database reaches the next one.
class ModelFactory : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string root = SampleRoot();
        // substr(1) drops the leading slash of the absolute path for the second argument:
        // "/a/files/" becomes "a/files/". The first argument keeps it.
        db = DB::LoadGameDatabase((root + "Data/DB/").c_str(), root.substr(1).c_str());
        // A fatal failure in SetUp skips the test body, so the tests can use db and factory
        // without checking them. TearDown still runs.
        ASSERT_NE(db, nullptr);
        factory = PTK_ModelFactory::GetInstance();
        ASSERT_NE(factory, nullptr);
    }
    void TearDown() override { DB::DestroyDatabase(); }

    // The text of (row, 0), as "NAME/row", or "-" when there is none.
    static std::string TextOf(PTK_ListModel* model, int32_t row)
    {
        TextLib::TextEntry out;
        // The "-" marks a row without text, so a missing entry shows as a plain mismatch in the
        // test output.
        if (!model->GetText(row, 0, &out)) return "-";
        // Literal text wins over the id; an entry with literal text comes back as that text,
        // without a row.
        if (out.HasLiteralText()) return std::string(out.GetLiteralText().begin(), out.GetLiteralText().end());
        // The name part is really the id's 64 bits in decimal, since a name cannot be read back
        // from its id. Expectations therefore have to go through Named.
        return std::to_string(out.GetId().Get64()) + "/" + std::to_string(out.GetRow());
    }
    static std::string Named(const char* name, uint16_t row)
    {
        return std::to_string(ZUN::CObjectId(name).Get64()) + "/" + std::to_string(row);
    }

    // As a member it is built before SetUp loads the database and destroyed after TearDown has
    // taken it down.
    dbtest::ParseXmlText parse;
    DB::Database* db = nullptr;
    PTK_ModelFactory* factory = nullptr;
};

} // namespace

TEST_F(ModelFactory, HasOneInstanceAndFortyOneNamesEachBuildingAModel)
{
    // The same address on a second call shows that the instance is shared, not made per call.
    EXPECT_EQ(PTK_ModelFactory::GetInstance(), factory);
    size_t count = 0;
    const PTK_ModelFactory::Entry* entries = PTK_ModelFactory::GetEntries(&count);
    ASSERT_EQ(count, 41u);
    EXPECT_STREQ(entries[0].name, "Options_CoDriverTiming");
    EXPECT_STREQ(entries[16].name, "OnOff");
    EXPECT_STREQ(entries[40].name, "TeamLogo");
    std::set<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        // The set drops repeated names, so its size equals count at the end only when no two
        // entries share a name.
        names.insert(entries[i].name);
        Made made(factory->CreateModel(entries[i].name));
        ASSERT_NE(made.model, nullptr) << entries[i].name;
        // No name falls through to the default numeric list.
        auto* numbers = dynamic_cast<PTK_DefaultListModel*>(made.model);
        // An unknown name gives 0 to 100 in steps of 1, so an entry with exactly that range would
        // look unhandled. The step has to be compared too: Options_AdvancedWheel also runs 0 to
        // 100, but by 2. For other model types the cast gives null and the test passes.
        const bool fallback = numbers && numbers->GetFirst() == 0 && numbers->GetLast() == 100 && numbers->GetStep() == 1;
        EXPECT_FALSE(fallback) << entries[i].name;
    }
    EXPECT_EQ(names.size(), count) << "every name once";
}

TEST_F(ModelFactory, NumericListsTakeTheirRanges)
{
    struct Case {
        const char* name;
        int32_t first, last, step;
    };
    // The range of Options_Breaking comes from the loaded database, so its expectation is read
    // from there instead of being a fixed number.
    const DB::OptionDefaults* defaults = DB::GetOptionDefaults();
    ASSERT_NE(defaults, nullptr);
    // The last three rows cover the fallback: an unknown name, a wrong letter case and an empty
    // name all get 0 to 100 by 1.
    const Case cases[] = {
        {"Options_OpponentLevel", 0, 9, 1},
        {"Options_RewindEffectNumber", 1, 9, 1},
        {"Options_AdvancedWheel", 0, 100, 2},
        {"PhotoAfterEffect", 0, 40, 1},
        {"OLMaxPlayersModel", 2, 16, 1},
        {"OLStagesPerRallyModel", 2, 6, 1},
        {"OLNumberOfRalliesModel", 2, 13, 1},
        {"Options_MusicVolume", 0, 10, 1},
        {"Options_Breaking", defaults->m_BrakeAssistance.MinValue, defaults->m_BrakeAssistance.MaxValue,
         defaults->m_BrakeAssistance.StepValue},
        {"NoSuchList", 0, 100, 1},
        {"onoff", 0, 100, 1}, // names compare with their letter case
        {"", 0, 100, 1},
    };
    for (const Case& c : cases) {
        Made made(factory->CreateModel(c.name));
        auto* numbers = dynamic_cast<PTK_DefaultListModel*>(made.model);
        ASSERT_NE(numbers, nullptr) << c.name;
        EXPECT_EQ(numbers->GetFirst(), c.first) << c.name;
        EXPECT_EQ(numbers->GetLast(), c.last) << c.name;
        EXPECT_EQ(numbers->GetStep(), c.step) << c.name;
    }
    // A null name must not crash the lookup and also yields a numeric list; its range is not
    // compared here.
    Made none(factory->CreateModel(nullptr));
    EXPECT_NE(dynamic_cast<PTK_DefaultListModel*>(none.model), nullptr);
}

TEST_F(ModelFactory, FixedListsHoldTheirKeysAndTexts)
{
    // One row of a list: its key, and the text name and text row expected there.
    struct Case {
        const char* name;
        int32_t key;
        const char* text;
        uint16_t row;
    };
    // Two patterns occur. Some lists give each key its own name at row 0, as DamagesShort maps key
    // 2 to PHYSICAL_DAMAGES_3. Others share one name and let the row choose, as OLGameModes maps
    // key 103 to row 2 because its keys start at 101. OLStatisticsPage has a gap: key 3 shows row
    // 2.
    const Case cases[] = {
        {"OnOff", 0, "ON", 0},
        {"OnOff", 1, "OFF", 0},
        {"Options_CoDriverTiming", 4, "VERY_DELAYED", 0},
        {"Options_Transmission", 0, "SEMI-AUTOMATIC", 0},
        {"Options_SpeedUnit", 1, "KMH", 0},
        {"Options_HiddenRewind", 5, "EMPTY_STRING", 1},
        {"HiddenOnOff", 1, "EMPTY_STRING", 1},
        {"DamagesShort", 2, "PHYSICAL_DAMAGES_3", 0},
        {"DirectionalAssist", 1, "TRACK_MAP", 0},
        {"OLGameModes", 101, "OL_EVENT_STRUCT", 0},
        {"OLGameModes", 103, "OL_EVENT_STRUCT", 2},
        {"OLPrivacySettings", 1, "OL_PRIVACY_SETTINGS", 1},
        {"OLStageSelectionPolicyModel", 2, "OL_STAGE_SELECTION_POLICY", 2},
        {"Gender", 1, "FEMALE", 0},
        {"StatisticsPage", 3, "STATISTICS", 3},
        {"OLStatisticsPage", 1, "STATISTICS", 1},
        {"OLStatisticsPage", 3, "STATISTICS", 2},
        {"Options_PhysicalDamage", 0, "PHYSICAL_DAMAGES_1", 0},
        {"Options_HiddenPhysical", 0, "EMPTY_STRING", 1},
    };
    for (const Case& c : cases) {
        Made made(factory->CreateModel(c.name));
        ASSERT_NE(made.model, nullptr) << c.name;
        EXPECT_EQ(TextOf(made.model, c.key), Named(c.text, c.row)) << c.name << " " << c.key;
    }
    // The ends are keys and not row positions, so this list runs from 101 to 104.
    Made modes(factory->CreateModel("OLGameModes"));
    EXPECT_EQ(modes.model->GetFirst(), 101);
    EXPECT_EQ(modes.model->GetLast(), 104);
    Made pages(factory->CreateModel("OLStatisticsPage"));
    auto* hash = dynamic_cast<PTK_TextfieldHashListModel*>(pages.model);
    ASSERT_NE(hash, nullptr);
    // Two rows with keys 1 and 3: key 2 is left out, and stepping on from 3 wraps to 1.
    ASSERT_EQ(hash->GetRowCount(), 2u);
    EXPECT_EQ(hash->GetRow(0).key, 1);
    EXPECT_EQ(hash->GetRow(1).key, 3);
    EXPECT_EQ(hash->Next(3), 1);
}

TEST_F(ModelFactory, DatabaseListsFollowTheDatabase)
{
    const size_t levels = DB::GetDamageMultiplierCount();
    // Without levels the last key would come out as -1 and the lookups below would mean nothing.
    ASSERT_GT(levels, 0u);
    Made damage(factory->CreateModel("Options_PhysicalDamage"));
    EXPECT_EQ(damage.model->GetLast(), int32_t(levels) - 1);
    // Keys count from 0 but the names from 1: with three levels, key 2 shows PHYSICAL_DAMAGES_3.
    EXPECT_EQ(TextOf(damage.model, int32_t(levels) - 1), Named(("PHYSICAL_DAMAGES_" + std::to_string(levels)).c_str(), 0));

    Made styles(factory->CreateModel("Options_DrivingStyle"));
    ASSERT_NE(dynamic_cast<PTK_DefaultObjectSetModel*>(styles.model), nullptr);
    const size_t styleCount = DB::GetGameStyleCount(false);
    ASSERT_GT(styleCount, 0u);
    EXPECT_EQ(styles.model->GetLast(), int32_t(styleCount) - 1);
    TextLib::TextEntry name;
    ASSERT_TRUE(styles.model->GetText(0, 0, &name));
    // Text and image of row 0 must both come from the first game style; the image is an object id,
    // matched against the name of the style's preview.
    EXPECT_TRUE(name.Equals(DB::GetGameStyle(0)->GetName()));
    ZUN::CObjectId image;
    ASSERT_TRUE(styles.model->GetImage(0, 0, &image));
    EXPECT_TRUE(image.EqualsName(DB::GetGameStyle(0)->GetPreview().c_str()));

    Made logos(factory->CreateModel("TeamLogo"));
    EXPECT_EQ(logos.model->GetLast(), int32_t(DB::GetCareerTeamLogoCount()) - 1);

    Made test(factory->CreateModel("TEST_MODEL"));
    ASSERT_NE(dynamic_cast<PTK_ImageMapListModel*>(test.model), nullptr);
    EXPECT_EQ(test.model->GetFirst(), 0);
    EXPECT_EQ(test.model->GetLast(), 9);
}

TEST_F(ModelFactory, ClassListsAreTheSinglePlayerCategoriesByFoldedId)
{
    ZUN::CGrowableArray<ZUN::CObjectId> ids;
    // These ids are the expectation for all four lists, in this order, so a model that sorts its
    // rows differently would fail.
    DB::GetCategoriesForGameMode(ZUN::CObjectId("SinglePlayer"), ids);
    ASSERT_EQ(ids.Count(), 3u); // the cars' two classes and the bikes'
    for (const char* name : {"OLClassModel", "OLClassAndHOFModel", "StatisticsCategories", "StatisticsOfflineCategories"}) {
        Made made(factory->CreateModel(name));
        auto* hash = dynamic_cast<PTK_TextfieldHashListModel*>(made.model);
        ASSERT_NE(hash, nullptr) << name;
        // OLClassModel holds just the categories, 3 rows here; the other three lists put an entry
        // for all classes in front, which makes 4.
        const bool withAll = std::strcmp(name, "OLClassModel") != 0;
        ASSERT_EQ(hash->GetRowCount(), ids.Count() + (withAll ? 1 : 0)) << name;
        size_t row = 0;
        if (withAll) {
            // The leading row has the key 0, while the category rows use hashes of their ids.
            EXPECT_EQ(hash->GetRow(0).key, 0) << name;
            EXPECT_TRUE(hash->GetRow(0).text.HasId(ZUN::CObjectId("OL_CLASSES"))) << name;
            row = 1;
        }
        for (const ZUN::CObjectId& id : ids) {
            // Keys are signed 32-bit, so the id's folded hash is cast and may come out negative.
            // Code that uses these keys cannot rely on their order or sign.
            EXPECT_EQ(hash->GetRow(row).key, int32_t(id.Hash32())) << name;
            EXPECT_TRUE(hash->GetRow(row).text.Equals(DB::FindCategory(id)->m_Name)) << name;
            ++row;
        }
    }
}

TEST_F(ModelFactory, RallyListsAreTheRalliesOfEveryPack)
{
    ZUN::CGrowableArray<ZUN::CObjectId> ids;
    DB::CollectDataContents(ids, 0xFFFFFFFFu);
    ASSERT_GT(ids.Count(), 0u);
    // Both names must give the same rallies here. The row count covers the whole list; key and
    // text are compared for the first row.
    for (const char* name : {"OLRallyModel", "OLRallyModelAllDLC"}) {
        Made made(factory->CreateModel(name));
        auto* hash = dynamic_cast<PTK_TextfieldHashListModel*>(made.model);
        ASSERT_NE(hash, nullptr) << name;
        ASSERT_EQ(hash->GetRowCount(), ids.Count()) << name;
        EXPECT_EQ(hash->GetRow(0).key, int32_t(ids[0].Hash32())) << name;
        EXPECT_TRUE(hash->GetRow(0).text.Equals(DB::FindRally(ids[0])->m_Name)) << name;
    }
    Made stages(factory->CreateModel("OLStageModelAllDLC"));
    auto* stageModel = dynamic_cast<StageModel*>(stages.model);
    ASSERT_NE(stageModel, nullptr);
    // The two stage lists share one class and differ in this flag: the AllDLC name sets it, the
    // plain name leaves it off.
    EXPECT_TRUE(stageModel->IsAllContent());
    Made plain(factory->CreateModel("OLStageModel"));
    EXPECT_FALSE(dynamic_cast<StageModel*>(plain.model)->IsAllContent());
}

TEST_F(ModelFactory, IsPublishedForTheToolkit)
{
    // The published factory is global and outlives the test, so the earlier one is kept and put
    // back at the end.
    IModelFactory* before = GetModelFactory();
    SetModelFactory(factory);
    Made made(GetModelFactory()->CreateModel("OnOff"));
    EXPECT_NE(dynamic_cast<PTK_TextfieldMapListModel*>(made.model), nullptr);
    SetModelFactory(before);
}

namespace {

// Keys 5, 7 and 9 sit at positions 0, 1 and 2. The two ranges do not overlap, so a test can tell a
// key from a position.
PTK_TextfieldHashListModel Rows579()
{
    PTK_TextfieldHashListModel model;
    model.AddRow(TextLib::TextEntry("FIVE", 0), 5);
    model.AddRow(TextLib::TextEntry("SEVEN", 0), 7);
    model.AddRow(TextLib::TextEntry("NINE", 0), 9);
    return model;
}

} // namespace

// Covers steps from keys, from values that are positions and from values that are neither. From 9
// at position 2, Next wraps to position 0 and gives 5. The value 1 is no key, so it counts as
// position 1, the row of 7, and steps to 9 or back to 5.
TEST(TextfieldHashListModel, StepsWrapAroundItsRowsInInsertionOrder)
{
    PTK_TextfieldHashListModel model = Rows579();
    EXPECT_EQ(model.GetFirst(), 5);
    EXPECT_EQ(model.GetLast(), 9);
    struct Case {
        int32_t key, next, previous;
    };
    // Absent keys are row positions: 1 is the row of 7, 6 lies past the rows (unchanged).
    const Case cases[] = {{5, 7, 9}, {7, 9, 5}, {9, 5, 7}, {1, 9, 5}, {6, 6, 6}, {-3, -3, -3}};
    for (const Case& c : cases) {
        EXPECT_EQ(model.Next(c.key), c.next) << c.key;
        EXPECT_EQ(model.Previous(c.key), c.previous) << c.key;
    }
    EXPECT_TRUE(model.IsValidIndex(7));
    EXPECT_FALSE(model.IsValidIndex(6));
}

TEST(TextfieldHashListModel, TextsOfKeysAndOfPositionsInsideTheKeyRange)
{
    PTK_TextfieldHashListModel model = Rows579();
    TextLib::TextEntry out;
    ASSERT_TRUE(model.GetText(9, 0, &out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("NINE")));
    // The texts lie in column 0; column 1 has none, even for a valid key.
    EXPECT_FALSE(model.GetText(9, 1, &out));
    // 6 is no key and lies between the first and last key, but past the rows.
    EXPECT_FALSE(model.GetText(6, 0, &out));
    // Position 2 exists, but a value that is no key must first lie between the first and last key,
    // and 2 is below 5.
    EXPECT_FALSE(model.GetText(2, 0, &out)) << "below the first key";

    // Here the keys run from 0 to 20, so 2 passes the range check, is no key, and is taken as a
    // position, which gives the third row.
    PTK_TextfieldHashListModel positions;
    positions.AddRow(TextLib::TextEntry("ZERO", 0), 0);
    positions.AddRow(TextLib::TextEntry("ONE", 0), 10);
    positions.AddRow(TextLib::TextEntry("TWO", 0), 20);
    ASSERT_TRUE(positions.GetText(2, 0, &out)) << "position 2 between keys 0 and 20";
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("TWO")));
}

TEST(TextfieldHashListModel, EqualKeysFindTheLaterRow)
{
    PTK_TextfieldHashListModel model;
    model.AddRow(TextLib::TextEntry("EARLY", 0), 4);
    model.AddRow(TextLib::TextEntry("OTHER", 0), 8);
    model.AddRow(TextLib::TextEntry("LATE", 0), 4);
    // FindRow returns a position: key 4 stands at 0 and 2, and the later one wins.
    EXPECT_EQ(model.FindRow(4), 2);
    TextLib::TextEntry out;
    ASSERT_TRUE(model.GetText(4, 0, &out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("LATE")));
    // The step starts at position 2 and wraps to position 0, whose key is 4 again, so stepping
    // forward from 4 does not reach the row of 8.
    EXPECT_EQ(model.Next(4), 4) << "from the later row, wrapping to the first";
    EXPECT_EQ(model.FindRow(3), -1);
}

TEST(TextfieldHashListModel, EmptiesResizesAndAnswersMinusOneWhenEmpty)
{
    PTK_TextfieldHashListModel model = Rows579();
    // Growing keeps the three rows and adds two with key 0 and an empty text id.
    model.ResizeRows(5);
    ASSERT_EQ(model.GetRowCount(), 5u);
    EXPECT_EQ(model.GetRow(4).key, 0);
    EXPECT_TRUE(model.GetRow(4).text.GetId().IsEmpty());
    // Shrinking cuts from the end: 5 and 7 stay, so the last key becomes 7.
    model.ResizeRows(2);
    EXPECT_EQ(model.GetLast(), 7);
    model.Clear();
    EXPECT_EQ(model.GetFirst(), -1);
    EXPECT_EQ(model.GetLast(), -1);
    // With no rows there is nowhere to step, so the value passed in comes back unchanged.
    EXPECT_EQ(model.Next(0), 0);
    EXPECT_EQ(model.Previous(0), 0);
    TextLib::TextEntry out;
    // An empty list reports -1 as its first and last key, yet -1 still finds no text.
    EXPECT_FALSE(model.GetText(-1, 0, &out));
}
