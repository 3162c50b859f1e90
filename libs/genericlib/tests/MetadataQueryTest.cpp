// Query paths over a small championship of reflected records published in a registry
// context: element indexes, comparisons with AND, OR, NOT and parentheses, arrays, nested
// records, pointer members, paths that reach nothing and malformed paths.
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataPath.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/tests/GenericTestSupport.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace QueryTest {

// The fixed int32_t base gives the member a known size, and integer readers return these numbers:
// FIN reads as 2.
enum class Nation : int32_t { ITA = 0, FRA = 1, FIN = 2 };
// The unnamed parameter is there just to select the overload for this enum; its value is not used.
inline const ZUN::Metadata::XmlEnum* GetXmlEnum(Nation)
{
    // Both tables are static, so the returned pointer stays valid after the call. Conditions such
    // as Nation=ITA are matched through these texts, which have to agree with the enum values
    // above.
    static const ZUN::Metadata::XmlEnumItem kItems[] = {{"ITA", 0}, {"FRA", 1}, {"FIN", 2}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

struct Lap {
    float m_fTime = 0.0f;
    int32_t m_iSector = 0;
    ZUN_METADATA_DECLARE(Lap);
};

struct Driver {
    // Text stored in the object, in contrast to m_pszTeam, which merely points at text kept
    // elsewhere. Queries have to compare both by their characters.
    char m_szName[32] = {};
    Nation m_eNation = Nation::ITA;
    int32_t m_iRank = 0;
    bool m_bRetired = false;
    float m_fBest = 0.0f;
    // Null unless set, which lets the tests check how a condition treats a text that is not there.
    const char* m_pszTeam = nullptr;
    ZUN::CGrowableArray<Lap> m_aLaps;
    ZUN_METADATA_DECLARE(Driver);
};

// This wrapper makes Drivers/Driver two steps: first the nested record, then the array inside it.
struct DriverList {
    ZUN::CGrowableArray<Driver> m_aDriver;
    ZUN_METADATA_DECLARE(DriverList);
};

// The base of Championship, there to show that a path reaches inherited members.
struct Season {
    int32_t m_iRound = 0;
    ZUN_METADATA_DECLARE(Season);
};

struct Championship : Season {
    DriverList m_Drivers;
    ZUN::TString m_szTitle;
    bool m_bStarted = false;
    // Points into the array in m_Drivers and not to a separate driver, so it must be set after
    // that array has stopped growing.
    Driver* m_pLeader = nullptr;
    ZUN::CGrowableArray<Driver*> m_apFavourites;
    int32_t m_aiPoints[4] = {25, 18, 15, 12};
    ZUN_METADATA_DECLARE(Championship);
};

// Another family, published later under a name a path was compiled for.
struct Garage {
    int32_t m_iCars = 0;
    ZUN_METADATA_DECLARE(Garage);
};

ZUN_METADATA_DEFINE(Lap, "QueryTest::Lap")
{
    c.Member("Time", &Lap::m_fTime);
    c.Member("Sector", &Lap::m_iSector);
}
ZUN_METADATA_DEFINE(Driver, "QueryTest::Driver")
{
    // The identifier is what a text key in brackets is compared with in GetValueByPath, as in
    // Driver[Lenoir].
    c.Member("Name", &Driver::m_szName).Identifier();
    c.Member("Nation", &Driver::m_eNation);
    c.Member("Rank", &Driver::m_iRank);
    c.Member("Retired", &Driver::m_bRetired);
    c.Member("Best", &Driver::m_fBest);
    c.Member("Team", &Driver::m_pszTeam);
    c.Member("Laps", &Driver::m_aLaps);
}
ZUN_METADATA_DEFINE(DriverList, "QueryTest::DriverList")
{
    // The path name Driver stands for the whole array; a bracket after it picks elements.
    c.Member("Driver", &DriverList::m_aDriver);
}
ZUN_METADATA_DEFINE(Season, "QueryTest::Season")
{
    c.Member("Round", &Season::m_iRound);
}
ZUN_METADATA_DEFINE(Championship, "QueryTest::Championship")
{
    // Links the description of the base class; without this line Round would not be known as a
    // member of Championship.
    c.Parent<Season>();
    c.Member("Drivers", &Championship::m_Drivers);
    c.Member("Title", &Championship::m_szTitle);
    c.Member("Started", &Championship::m_bStarted);
    c.Member("Leader", &Championship::m_pLeader);
    c.Member("Favourites", &Championship::m_apFavourites);
    c.Member("Points", &Championship::m_aiPoints);
}
ZUN_METADATA_DEFINE(Garage, "QueryTest::Garage")
{
    c.Member("Cars", &Garage::m_iCars);
}

class MetadataQueryTest : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture, so a test may change ranks or points without
    // affecting the next one.
    void SetUp() override
    {
        struct Row {
            const char* name;
            Nation nation;
            int32_t rank;
            bool retired;
            float best;
            std::vector<float> laps;
        };
        // The ranks run 1, 4, 2, 3, 5, so a result in rank order would differ from one in array
        // order. Most expected lists below depend on this order and these numbers.
        const Row rows[] = {
            {"Rasmo", Nation::ITA, 1, false, 58.0f, {58.0f, 61.0f}},
            {"Bellardi", Nation::ITA, 4, false, 60.5f, {}},
            {"Lenoir", Nation::FRA, 2, false, 57.0f, {59.5f, 57.0f}},
            {"Halvarsen", Nation::FIN, 3, true, 59.0f, {}},
            {"Jean Luc", Nation::FRA, 5, false, 62.0f, {62.0f}},
        };
        for (const Row& r : rows) {
            // The pointer is used just within this pass, because the next EmplaceBack may move the
            // elements.
            Driver* d = champ.m_Drivers.m_aDriver.EmplaceBack();
            ASSERT_NE(d, nullptr);
            // Copying at most 31 characters leaves the last byte at the zero it was initialised
            // with, so the name stays terminated even when cut.
            std::strncpy(d->m_szName, r.name, sizeof(d->m_szName) - 1);
            d->m_eNation = r.nation;
            d->m_iRank = r.rank;
            d->m_bRetired = r.retired;
            d->m_fBest = r.best;
            for (float t : r.laps) d->m_aLaps.PushBack(Lap{t, 1});
        }
        // Just the first driver gets a team; the other four keep null. One test compares this very
        // pointer, not merely the text.
        champ.m_Drivers.m_aDriver[0].m_pszTeam = kCortesa;
        champ.m_szTitle = "Rally of the Year";
        champ.m_bStarted = true;
        champ.m_iRound = 6;
        // Taken after the last driver was added; an earlier address could dangle once the array
        // grew.
        champ.m_pLeader = &champ.m_Drivers.m_aDriver[0];
        champ.m_apFavourites.PushBack(&champ.m_Drivers.m_aDriver[2]);
        // A deliberate hole between two valid pointers: the whole list must give two drivers, and
        // index 1 must give none.
        champ.m_apFavourites.PushBack(nullptr);
        champ.m_apFavourites.PushBack(&champ.m_Drivers.m_aDriver[0]);
        // The registry is handed the address of champ, so later changes to the object are visible
        // to queries without publishing it again.
        registry.InsertObject("Champ", &champ);
    }

    // The names of the drivers a selection reached, in order.
    static std::vector<std::string> DriverNames(const MetadataQuery& q)
    {
        std::vector<std::string> names;
        // The cast holds just for selections whose items are drivers. For pointer members the item
        // is the driver pointed at, not the slot.
        for (size_t i = 0; i < q.GetCount(); ++i) names.push_back(static_cast<const Driver*>(q.GetItem(i))->m_szName);
        return names;
    }

    static constexpr const char* kCortesa = "Cortesa";
    // Members are destroyed in reverse order, so champ outlives the registry that holds its
    // address, and the registry outlives the query that refers to it.
    Championship champ;
    ZUN::CXR_MetadataRegistryContext registry;
    MetadataQuery page{&registry};
};

using Names = std::vector<std::string>;

} // namespace QueryTest

using namespace QueryTest;

TEST_F(MetadataQueryTest, ConditionsSelectDriversInArrayOrder)
{
    struct Case {
        const char* path;
        Names expected;
    };
    // Traced example: Nation=FRA OR Nation=ITA AND Rank>3 groups as FRA or (ITA and above 3).
    // Lenoir and Jean Luc pass as French, Bellardi passes with rank 4, and Rasmo fails with rank
    // 1. With parentheses around the OR, the rank applies to all, so Lenoir with rank 2 drops out.
    // Name>M compares texts, and Rasmo is the one name sorting after M.
    const Case cases[] = {
        {"Champ/Drivers/Driver", {"Rasmo", "Bellardi", "Lenoir", "Halvarsen", "Jean Luc"}},
        {"Champ/Drivers/Driver[]", {"Rasmo", "Bellardi", "Lenoir", "Halvarsen", "Jean Luc"}},
        {"Champ/Drivers/Driver[2]", {"Lenoir"}},
        {"Champ/Drivers/Driver[ 0 ]", {"Rasmo"}},
        {"Champ/Drivers/Driver[9]", {}},
        {"Champ/Drivers/Driver[Nation='ITA' AND NOT Rank>3]", {"Rasmo"}},
        {"Champ/Drivers/Driver[Nation=ITA OR Nation=FIN]", {"Rasmo", "Bellardi", "Halvarsen"}},
        {"Champ/Drivers/Driver[Rank<3]", {"Rasmo", "Lenoir"}},
        {"Champ/Drivers/Driver[ Rank > 3 ]", {"Bellardi", "Jean Luc"}},
        {"Champ/Drivers/Driver[Rank=2]", {"Lenoir"}},
        {"Champ/Drivers/Driver[@Rank=2]", {"Lenoir"}},
        // AND binds tighter than OR.
        {"Champ/Drivers/Driver[Nation=FRA OR Nation=ITA AND Rank>3]", {"Bellardi", "Lenoir", "Jean Luc"}},
        {"Champ/Drivers/Driver[Nation=ITA AND Rank>3 OR Nation=FIN]", {"Bellardi", "Halvarsen"}},
        {"Champ/Drivers/Driver[(Nation=FRA OR Nation=ITA) AND Rank>3]", {"Bellardi", "Jean Luc"}},
        {"Champ/Drivers/Driver[NOT (Nation=FRA OR Retired=true)]", {"Rasmo", "Bellardi"}},
        {"Champ/Drivers/Driver[NOT(Nation=FRA)AND(Rank<2 OR Rank>3)]", {"Rasmo", "Bellardi"}},
        {"Champ/Drivers/Driver[NOT NOT Rank=2]", {"Lenoir"}},
        {"Champ/Drivers/Driver[Retired=TRUE]", {"Halvarsen"}},
        {"Champ/Drivers/Driver[Best>59.5]", {"Bellardi", "Jean Luc"}},
        // Texts: quotes keep spaces; pointer members compare the text they point at.
        {"Champ/Drivers/Driver[Name='Jean Luc']", {"Jean Luc"}},
        {"Champ/Drivers/Driver[Name=Jean]", {}},
        {"Champ/Drivers/Driver[Name>M]", {"Rasmo"}},
        {"Champ/Drivers/Driver[Team=Cortesa]", {"Rasmo"}},
        {"Champ/Drivers/Driver[NOT Team=Cortesa]", {"Bellardi", "Lenoir", "Halvarsen", "Jean Luc"}},
        // An operator without a value compares with nothing.
        {"Champ/Drivers/Driver[Rank=]", {}},
        {"Champ/Drivers/Driver[Rank>10]", {}},
        // Pointer members: the records they point at; a null slot is skipped.
        {"Champ/Leader", {"Rasmo"}},
        {"Champ/Favourites", {"Lenoir", "Rasmo"}},
        {"Champ/Favourites[Rank>1]", {"Lenoir"}},
        {"Champ/Favourites[1]", {}},
    };
    for (const Case& c : cases) {
        MetadataQuery found;
        // True means that the path is well formed and its root is published, not that something
        // matched: Driver[9] succeeds with an empty result.
        EXPECT_TRUE(page.Select(c.path, found)) << c.path;
        EXPECT_EQ(DriverNames(found), c.expected) << c.path;
        // An empty result is left out because there is no item whose class could be compared.
        if (!c.expected.empty()) {
            EXPECT_EQ(found.GetResults().GetItemClass(), Driver::GetMetaClass()) << c.path;
            EXPECT_EQ(found.GetContext(), &registry);
        }
    }
}

TEST_F(MetadataQueryTest, PathsReachMemberValuesAndNestedRecords)
{
    MetadataQuery found;
    // Both conditions apply: the French drivers are Lenoir with 59.5 and 57.0 and Jean Luc with
    // 62.0, so the two laps under 60 are both Lenoir's.
    ASSERT_TRUE(page.Select("Champ/Drivers/Driver[Nation=FRA]/Laps[Time<60]", found));
    ASSERT_EQ(found.GetCount(), 2u);
    EXPECT_EQ(found.GetItem(0), &champ.m_Drivers.m_aDriver[2].m_aLaps[0]);
    EXPECT_EQ(found.GetItem(1), &champ.m_Drivers.m_aDriver[2].m_aLaps[1]);
    // The property kept with the results is that of the last step, here the lap array and not the
    // driver array.
    EXPECT_STREQ(found.GetResults().GetProperty()->szName, "Laps");

    ASSERT_TRUE(page.Select("Champ/Drivers/Driver/Laps/Time", found));
    std::vector<float> times;
    // When the path ends at a plain value, an item is the address of that value inside its record,
    // so it is cast to the member's type.
    for (size_t i = 0; i < found.GetCount(); ++i) times.push_back(*static_cast<float*>(found.GetItem(i)));
    // Rasmo's laps come first, then Lenoir's, then Jean Luc's; the two drivers without laps add
    // nothing and do not end the walk.
    EXPECT_EQ(times, (std::vector<float>{58.0f, 61.0f, 59.5f, 57.0f, 62.0f})) << "depth-first, in array order";

    ASSERT_TRUE(page.Select("Champ/Drivers", found));
    ASSERT_EQ(found.GetCount(), 1u);
    EXPECT_EQ(found.GetItem(0), &champ.m_Drivers);

    ASSERT_TRUE(page.Select("Champ/Points[2]", found));
    ASSERT_EQ(found.GetCount(), 1u);
    // The elements are 25, 18, 15 and 12, and indexes start at 0, so index 2 is 15.
    EXPECT_EQ(*static_cast<int32_t*>(found.GetItem(0)), 15);

    ASSERT_TRUE(page.Select("Champ/Round", found)) << "inherited members are reached too";
    EXPECT_EQ(found.GetItem(0), &champ.m_iRound);

    ASSERT_TRUE(page.Select("Champ", found)) << "a published name alone gives the object";
    ASSERT_EQ(found.GetCount(), 1u);
    EXPECT_EQ(found.GetItem(0), &champ);
    // No member was followed to get here, so there is no property to report, just the object and
    // its class.
    EXPECT_EQ(found.GetResults().GetProperty(), nullptr);
}

TEST_F(MetadataQueryTest, PathsToObjectsThatAreNotPublishedReachNothing)
{
    MetadataQuery found;
    // The results are filled first, so that the failing Select below has something to clear.
    ASSERT_TRUE(page.Select("Champ/Drivers/Driver", found));
    ASSERT_EQ(found.GetCount(), 5u);
    generictest::AssertCounter asserts;
    EXPECT_FALSE(page.Select("Nobody/Drivers/Driver", found));
    EXPECT_EQ(found.GetCount(), 0u) << "earlier results do not survive";
    // Contrast with malformed paths, which raise exactly one assert each: an object may simply not
    // be published at the moment.
    EXPECT_EQ(asserts.Count(), 0) << "an unpublished object is not a fault of the path";

    MetadataPath path;
    // Compiling needs the class of the root object to resolve member names, so without the object
    // nothing is compiled and even the root name stays empty.
    EXPECT_FALSE(path.ParseRegistered("Nobody", &registry));
    EXPECT_FALSE(path.IsValid());
    EXPECT_EQ(path.GetRootName(), "");
    MetadataObjectList list;
    EXPECT_FALSE(path.Evaluate(list));

    // A compiled path whose object was withdrawn, or replaced by another kind of object.
    ASSERT_TRUE(path.ParseRegistered("Champ/Drivers/Driver[Rank<3]", &registry));
    EXPECT_EQ(path.GetRootName(), "Champ");
    // The root name is not a step, and a condition belongs to the step it follows, so Drivers and
    // Driver make two.
    EXPECT_EQ(path.GetStepCount(), 2u);
    ASSERT_TRUE(path.Evaluate(list));
    // Rasmo has rank 1 and Lenoir rank 2; the other three are 3 or above.
    EXPECT_EQ(list.GetCount(), 2u);
    Garage garage;
    // Publishing under a name already in use replaces the object. The compiled path keeps the name
    // and looks it up on each Evaluate, so it now meets a Garage.
    registry.InsertObject("Champ", &garage);
    EXPECT_FALSE(path.Evaluate(list)) << "the steps do not fit the new object";
    EXPECT_EQ(list.GetCount(), 0u);
    // This also takes the local garage out of the registry before it goes out of scope.
    registry.Unregister("Champ");
    EXPECT_FALSE(path.Evaluate(list));
}

TEST_F(MetadataQueryTest, MalformedPathsFailWithAReason)
{
    struct Case {
        std::string path;
        // A fragment searched for in the error text, so the rest of the message can change freely.
        const char* reason;
    };
    // 200 characters against a limit of 127 for one name, while the whole path stays well below
    // the total limit of 1023.
    const std::string longName(200, 'A');
    // The start has 21 characters and each pass adds 10, so the loop ends after 118 passes at
    // 1201; the closing condition brings it to 1208, over the limit of 1023.
    std::string longCondition = "Champ/Drivers/Driver[";
    while (longCondition.size() < 1200) longCondition += "Rank=1 OR ";
    longCondition += "Rank=2]";
    // 100 levels of parentheses in a path of 228 characters, so it is the nesting limit and not
    // the length limit that rejects it.
    const std::string deep = "Champ/Drivers/Driver[" + std::string(100, '(') + "Rank=1" + std::string(100, ')') + "]";
    // Some rows show how the text is cut up. A slash splits the path even inside quotes, so
    // Name='a/b' is reported as an open bracket. The exclamation mark is no operator character and
    // ends up in the name Rank!. Keywords are upper case, so a small "and" is taken for a faulty
    // comparison.
    const Case cases[] = {
        {"Champ/Drivers/Driver[Rank>3", "'[' without ']'"},
        {"Champ/Drivers/Driver[Name='a/b']", "'[' without ']'"},
        {"Champ/Drivers/Driver]", "']' without '['"},
        {"Champ/Drivers/Driver[1]x", "unexpected text after ']'"},
        {"Champ/Drivers/Driver[[1]]", "do not nest"},
        {"Champ/Drivers/[1]", "needs a member name"},
        {"Champ/Drivers//Driver", "empty member name"},
        {"Champ/Drivers/Driver[(Rank>3]", "'(' without a matching ')'"},
        {"Champ/Drivers/Driver[Rank>3)]", "')' without a matching '('"},
        {"Champ/Drivers/Driver[()]", "')' where a comparison was expected"},
        {"Champ/Drivers/Drivr", "unknown member 'Drivr'"},
        {"Champ/Drivers/Driver[Rnk>3]", "unknown member 'Rnk'"},
        {"Champ/Drivers/Driver[Rank>=3]", "unknown operator '>='"},
        {"Champ/Drivers/Driver[Rank==3]", "unknown operator '=='"},
        {"Champ/Drivers/Driver[Rank<>3]", "unknown operator '<>'"},
        {"Champ/Drivers/Driver[Rank!=3]", "unknown member 'Rank!'"},
        {"Champ/Drivers/Driver[Rank=3=4]", "unexpected '='"},
        {"Champ/Drivers/Driver[=3]", "member name must come before"},
        {"Champ/Drivers/Driver[Rank=1 and Nation=ITA]", "'and' is neither a comparison"},
        {"Champ/Drivers/Driver[Rank]", "'Rank' is neither a comparison"},
        {"Champ/Drivers/Driver[Rank=1 Nation=ITA]", "AND or OR missing"},
        {"Champ/Drivers/Driver[Rank=1 AND]", "ends where a comparison was expected"},
        {"Champ/Drivers/Driver[NOT]", "ends where a comparison was expected"},
        {"Champ/Drivers/Driver[AND Rank=1]", "AND without a comparison"},
        {"Champ/Drivers/Driver[Rank=1 OR OR Rank=2]", "OR without a comparison"},
        {"Champ/Drivers/Driver[Name='Jean]", "unterminated quote"},
        {"Champ/Drivers/Driver[Nation=GER]", "cannot be read as a value of member 'Nation'"},
        {"Champ/Drivers/Driver[Laps=1]", "cannot be read as a value of member 'Laps'"},
        {"Champ/Drivers/Driver[2x]", "is not an element index"},
        {"Champ/Drivers/Driver[99999999999]", "is not an element index"},
        {"Champ/Points[Value=1]", "the elements are plain values"},
        {"Champ/Round/Value", "holds plain values"},
        {"Champ/" + longName, "name longer than 127"},
        {longCondition, "longer than 1023"},
        {deep, "nested too deeply"},
    };
    for (const Case& c : cases) {
        // A new counter for each row, read before the Select below, so the expected 1 covers
        // ParseRegistered alone.
        generictest::AssertCounter asserts;
        MetadataPath path;
        EXPECT_FALSE(path.ParseRegistered(c.path.c_str(), &registry)) << c.path;
        EXPECT_FALSE(path.IsValid()) << c.path;
        EXPECT_NE(path.GetError().find(c.reason), std::string::npos) << c.path << " -> " << path.GetError();
        EXPECT_EQ(asserts.Count(), 1) << c.path;
        MetadataObjectList untouched;
        // One entry is put in beforehand, to tell a list left alone from a list that was cleared.
        untouched.Add(&champ, nullptr, nullptr);
        EXPECT_FALSE(path.Evaluate(untouched)) << c.path;
        EXPECT_EQ(untouched.GetCount(), 1u) << "a path that did not compile leaves the list as it was";

        MetadataQuery found;
        EXPECT_FALSE(page.Select(c.path.c_str(), found)) << c.path;
        // Select differs from Evaluate on a failed path: its result is empty afterwards, as the
        // test of unpublished objects shows with a filled one.
        EXPECT_EQ(found.GetCount(), 0u) << c.path;
    }
}

TEST_F(MetadataQueryTest, ItemReadersWorkRelativeToEachResult)
{
    MetadataQuery rows;
    // The rows are Rasmo, Bellardi and Halvarsen, at indexes 0, 1 and 2. The readers below count
    // in this selection, not in the driver array, where Halvarsen is element 3.
    ASSERT_TRUE(page.Select("Champ/Drivers/Driver[Nation=ITA OR Nation=FIN]", rows));
    ASSERT_EQ(rows.GetCount(), 3u);
    EXPECT_STREQ(rows.GetItemString("Name", 1), "Bellardi");
    EXPECT_EQ(rows.GetItemInt("Rank", 1), 4);
    EXPECT_EQ(rows.GetItemUInt("Rank", 2), 3u);
    EXPECT_FALSE(rows.GetItemBool("Retired", 0));
    EXPECT_TRUE(rows.GetItemBool("Retired", 2));
    EXPECT_FLOAT_EQ(rows.GetItemFloat("Best", 1), 60.5f);
    EXPECT_EQ(rows.GetItemInt("Best", 1), 60) << "a float member read as an integer is truncated";
    // EXPECT_EQ compares the addresses here, so a copy of the text would fail the check.
    EXPECT_EQ(rows.GetItemString("Team", 0), kCortesa) << "a pointer member answers the pointer it stores";
    EXPECT_EQ(rows.GetItemString("Team", 1), nullptr);
    EXPECT_EQ(rows.GetItemString("Rank", 0), nullptr) << "numbers are not texts";
    EXPECT_EQ(rows.GetItemString("Name", 3), nullptr) << "there is no fourth row";
    // A row out of range reads as 0 for numbers and null for texts, so a caller cannot tell a
    // missing row from a stored 0 by the value alone.
    EXPECT_EQ(rows.GetItemInt("Rank", 7), 0);
    EXPECT_EQ(rows.GetItemInt("Nation", 2), int32_t(Nation::FIN));

    const ZUN::Metadata::Property* member = nullptr;
    // The path starts at the row's own object, without a published name in front, and may carry an
    // index of its own.
    EXPECT_EQ(rows.GetItemValue("Laps[1]", 0, &member), &champ.m_Drivers.m_aDriver[0].m_aLaps[1]);
    EXPECT_STREQ(member->szName, "Laps");

    MetadataQuery laps;
    // Row 0 is Rasmo with laps of 58 and 61, so just the second one is above 60.
    ASSERT_TRUE(rows.SelectFromItem("Laps[Time>60]", laps, 0));
    ASSERT_EQ(laps.GetCount(), 1u);
    EXPECT_EQ(laps.GetItem(0), &champ.m_Drivers.m_aDriver[0].m_aLaps[1]);
    EXPECT_EQ(laps.GetContext(), &registry);
    EXPECT_FALSE(rows.SelectFromItem("Laps", laps, 3)) << "no such row";
    // The lap found above is gone: a row that does not exist empties the target as well as
    // failing.
    EXPECT_EQ(laps.GetCount(), 0u);

    // Selecting into the query itself reads the row before the results are replaced.
    MetadataQuery self = rows;
    // Source and target are one object, so the row's address has to be fetched before the target
    // is cleared; otherwise row 0 would already be gone.
    ASSERT_TRUE(self.SelectFromItem("Laps", self, 0));
    EXPECT_EQ(self.GetCount(), 2u);

    // Rows that are published objects.
    MetadataQuery root;
    ASSERT_TRUE(page.Select("Champ", root));
    EXPECT_EQ(root.GetItemInt("Round", 0), 6);
    MetadataQuery ints;
    ASSERT_TRUE(page.Select("Champ/Points", ints));
    // Each row here is an int32_t, which has no class whose members a path could name.
    EXPECT_FALSE(ints.SelectFromItem("Value", laps, 0)) << "plain values have no members";

    EXPECT_TRUE(page.GetBool("Champ/Started"));
    EXPECT_FALSE(page.GetBool("Champ/Drivers/Driver[9]/Retired")) << "reaches nothing";
    // Rank=4 selects Bellardi, and the value 4 reads as true because it is not zero.
    EXPECT_TRUE(page.GetBool("Champ/Drivers/Driver[Rank=4]/Rank"));
    EXPECT_FALSE(page.GetBool("Nobody/Started"));
}

TEST_F(MetadataQueryTest, TitleTextsOfEngineStringsAreReadable)
{
    MetadataQuery root;
    ASSERT_TRUE(page.Select("Champ", root));
    // Title is an engine string object, not a char array, so the reader has to return the
    // characters it holds rather than the address of the member.
    EXPECT_STREQ(root.GetItemString("Title", 0), "Rally of the Year");
}

TEST_F(MetadataQueryTest, RegisteredPropertiesIncludeInheritedMembers)
{
    EXPECT_TRUE(page.HasRegisteredProperty("Champ", "Drivers"));
    EXPECT_TRUE(page.HasRegisteredProperty("Champ", "Round"));
    // Rank belongs to Driver; the lookup covers the class of the published object and its bases
    // but does not descend into nested records.
    EXPECT_FALSE(page.HasRegisteredProperty("Champ", "Rank"));
    EXPECT_FALSE(page.HasRegisteredProperty("Nobody", "Drivers"));
    // This context publishes nothing itself, so the name can be found just through the registry
    // given as its parent.
    ZUN::CXR_MetadataRegistryContext item(&registry);
    MetadataQuery itemQuery(&item);
    EXPECT_TRUE(itemQuery.HasRegisteredProperty("Champ", "Points")) << "through the parent context";
}

TEST_F(MetadataQueryTest, QueriesWithoutContextUseTheGlobalRegistry)
{
    // The global registry lives beyond this test while champ does not, so the entry has to be
    // removed again below. The prefixed name keeps it apart from other entries.
    GetGlobalMetadataRegistry()->InsertObject("QueryTest.Champ", &champ);
    MetadataQuery global;
    MetadataQuery found;
    EXPECT_TRUE(global.Select("QueryTest.Champ/Drivers/Driver[Retired=true]", found));
    EXPECT_EQ(DriverNames(found), Names{"Halvarsen"});
    // Results take over the context of the query that made them; here that is null, which stands
    // for the global registry.
    EXPECT_EQ(found.GetContext(), nullptr);
    GetGlobalMetadataRegistry()->Unregister("QueryTest.Champ");
    EXPECT_FALSE(global.Select("QueryTest.Champ", found));
}

TEST_F(MetadataQueryTest, PathsOfMembersRunFromAnExplicitObject)
{
    MetadataPath path;
    // The names are resolved against a class instead of a published object, so the path begins
    // directly with a member and has no root name.
    ASSERT_TRUE(path.Construct("Driver[Rank>2]/Name", DriverList::GetMetaClass()));
    MetadataObjectList list;
    // Ranks above 2 belong to Bellardi with 4, Halvarsen with 3 and Jean Luc with 5, in array
    // order.
    ASSERT_TRUE(path.Evaluate(list, &champ.m_Drivers));
    ASSERT_EQ(list.GetCount(), 3u);
    // Name is a char array inside the record, so the address of the member is already the text.
    EXPECT_STREQ(static_cast<const char*>(list.GetObject(0)), "Bellardi");
    EXPECT_FALSE(path.Evaluate(list)) << "no published object to start from";

    generictest::AssertCounter asserts;
    // A missing class and a missing text are both errors of the caller, and each raises one
    // assert.
    EXPECT_FALSE(path.Construct("Driver", nullptr));
    EXPECT_FALSE(path.Construct(nullptr, DriverList::GetMetaClass()));
    EXPECT_EQ(asserts.Count(), 2);
}

TEST_F(MetadataQueryTest, ValuesAreReadAndWrittenByPathWithIndexesAndKeys)
{
    using ZUN::Metadata::Class;
    const Class* cls = Championship::GetMetaClass();
    const ZUN::Metadata::Property* member = nullptr;

    // Text in the brackets is a key compared with the identifier member Name; digits are an index.
    // Lenoir is element 2, and the out parameter receives the property of the last step.
    EXPECT_EQ(Class::GetValueByPath(cls, &champ, "Drivers/Driver[Lenoir]/Rank", &member),
              &champ.m_Drivers.m_aDriver[2].m_iRank);
    EXPECT_STREQ(member->szName, "Rank");
    // A key may contain a space and takes no quotes here, unlike the quoted text in a query
    // condition.
    EXPECT_EQ(Class::GetValueByPath(cls, &champ, "Drivers/Driver[Jean Luc]/Laps[0]/Time"),
              &champ.m_Drivers.m_aDriver[4].m_aLaps[0].m_fTime);
    EXPECT_EQ(Class::GetValueByPath(cls, &champ, "Drivers/Driver[3]/Name"), champ.m_Drivers.m_aDriver[3].m_szName);
    EXPECT_EQ(Class::GetValueByPath(cls, &champ, "Drivers/Driver/Rank"), &champ.m_Drivers.m_aDriver[0].m_iRank)
        << "no bracket is the first element";
    EXPECT_EQ(Class::GetValueByPath(cls, &champ, "Points[3]"), &champ.m_aiPoints[3]);
    // A pointer member in the middle of a path is followed, so this arrives at the same text as
    // going through the driver array.
    EXPECT_EQ(Class::GetValueByPath(cls, &champ, "Leader/Name"), champ.m_Drivers.m_aDriver[0].m_szName);

    // Each of these is well formed but leads nowhere: an unknown key, indexes past the end, an
    // unknown member, a step into a plain number, and the empty path.
    for (const char* nothing : {"Drivers/Driver[Nobody]/Rank", "Drivers/Driver[9]/Rank", "Nope", "Points[4]",
                                "Round/Value", "Drivers/Driver[2]/Laps[5]/Time", ""}) {
        EXPECT_EQ(Class::GetValueByPath(cls, &champ, nothing), nullptr) << nothing;
    }
    {
        generictest::AssertCounter asserts;
        // The bracket is never closed, which is an error in the path itself and therefore raises
        // an assert besides giving null.
        EXPECT_EQ(Class::GetValueByPath(cls, &champ, "Drivers/Driver[3/Rank"), nullptr);
        EXPECT_EQ(asserts.Count(), 1);
    }

    int32_t rank = 9;
    // The value is passed by address and read as the member's own type, so the variable has to
    // match it, here an int32_t for Rank.
    EXPECT_TRUE(Class::SetValueByPath(cls, &champ, "Drivers/Driver[1]/Rank", &rank));
    EXPECT_EQ(champ.m_Drivers.m_aDriver[1].m_iRank, 9);
    rank = 7;
    EXPECT_TRUE(Class::SetValueByPath(cls, &champ, "Drivers/Driver[Lenoir]/Rank", &rank));
    EXPECT_EQ(champ.m_Drivers.m_aDriver[2].m_iRank, 7);
    int32_t points = 30;
    EXPECT_TRUE(Class::SetValueByPath(cls, &champ, "Points[1]", &points));
    EXPECT_EQ(champ.m_aiPoints[1], 30);
    // The neighbouring element is checked to show that a write to index 1 changes that one element
    // and not the start of the array.
    EXPECT_EQ(champ.m_aiPoints[0], 25);

    EXPECT_FALSE(Class::SetValueByPath(cls, &champ, "Round/Value", &points)) << "plain values have no members";
    // The refused write must not have fallen back to Round, the last member the path did reach.
    EXPECT_EQ(champ.m_iRound, 6);
    EXPECT_FALSE(Class::SetValueByPath(cls, &champ, "Drivers/Driver[8]/Rank", &points));
    // The path is valid this time; it is the missing source value that makes the call fail.
    EXPECT_FALSE(Class::SetValueByPath(cls, &champ, "Drivers/Driver[0]/Rank", nullptr));
}
