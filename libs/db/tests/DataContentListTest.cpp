// Database lists keep records by package; every look-up walks packages in order, then
// records in file order, and the first match wins. Downloadable packs add and remove
// packages through the registry by list name.
#include "libs/db/AvailableRallies.h"
#include "libs/db/DataContent.h"
#include "libs/db/DataContentRegistry.h"
#include "libs/db/SortedKeyIndex.h"
#include "libs/db/TDataContentList.h"
#include "libs/db/XmlRecordReaders.h"

#include <gtest/gtest.h>

#include <vector>

#include "DbTestSupport.h"
#include "cmake/TestTempFolder.h"

namespace {

// A record that remembers which file it came from.
struct StageRecord {
    // Offers each child element to a reader that takes it by name. A record whose element has no
    // File child keeps the 0 of m_iFile, a number none of the test files is written with.
    void LoadFromXml(const CXR_XmlElement* element)
    {
        XmlReadIdAttribute(&m_oKey, element, u"key");
        DB::ForEachChildElement(element, [&](const CXR_XmlElement* child) { XmlReadIntIfNamed(&m_iFile, child, u"File"); });
    }
    const ZUN::CObjectId& GetId() const { return m_oKey; }
    ZUN::CObjectId m_oKey;
    int32_t m_iFile = 0;
};

// The tag given to the base decides which elements become records, and it is matched with its
// case: "Track" is taken, while the "track" and "Other" elements StagesFile adds are passed over.
class StageList : public DB::TDataContentList<StageRecord> {
public:
    StageList() : TDataContentList(u"Track") {}
};

// Gives all the Track elements of one file the same number, so a test can tell from m_iFile which
// of several records with one key a look-up returned. The count must not exceed the array behind
// keys, since nothing here checks it.
std::string StagesFile(const std::string& name, int file, const char* const* keys, size_t count)
{
    std::string xml = "<Tracks><!-- the game's stages -->";
    for (size_t i = 0; i < count; ++i)
        xml += std::string("<Track key=\"") + keys[i] + "\"><File>" + std::to_string(file) + "</File></Track>";
    // Two decoys close the file. Three keys therefore make five elements but three records, and a
    // list that took either decoy would put the counts and running indexes out.
    xml += "<track key=\"lower\"/><Other key=\"other\"/></Tracks>";
    return dbtest::WriteText(name, xml);
}

using dbtest::FirstPack;
using dbtest::kPackA;
using dbtest::kPackB;
using dbtest::SecondPack;

} // namespace

TEST(DataContentList, WalksPackagesInIdOrderThenRecordsInFileOrder)
{
    dbtest::ParseXmlText parse;
    const char* three[] = {"S1", "S2", "S1"};
    const char* two[] = {"S3", "S2"};
    std::string first = StagesFile("StagesA.xml", 1, three, 3);
    std::string second = StagesFile("StagesB.xml", 2, two, 2);
    StageList list;
    ZUN::TString error;
    // Loaded second-first: the order comes from the package ids, not the load order.
    ASSERT_TRUE(list.LoadPackage(second.c_str(), SecondPack(), &error)) << error;
    ASSERT_TRUE(list.LoadPackage(first.c_str(), FirstPack(), &error)) << error;

    ASSERT_EQ(list.GetPackageCount(), 2u);
    EXPECT_TRUE(list.GetPackage(0).id.IsEqual(FirstPack()));
    // The running indexes are S1 0, S2 1, S1 2 from the first package, then S3 3 and S2 4 from the
    // second, so index 5 is the first one past the end.
    ASSERT_EQ(list.GetItemCount(), 5u) << "wrong-case tags, other tags and comments are skipped";
    ASSERT_NE(list.GetItem(3), nullptr);
    EXPECT_TRUE(list.GetItem(3)->GetId().EqualsName("S3")) << "the second package's first record";
    EXPECT_EQ(list.GetItem(3)->m_iFile, 2);
    EXPECT_EQ(list.GetItem(5), nullptr);

    // Duplicates are kept and the first in walk order wins.
    ASSERT_NE(list.FindItem(ZUN::CObjectId("S2")), nullptr);
    EXPECT_EQ(list.FindItem(ZUN::CObjectId("S2"))->m_iFile, 1);
    EXPECT_EQ(list.FindItem(ZUN::CObjectId("S1")), list.GetItem(0));
    EXPECT_EQ(list.GetItemIndex(ZUN::CObjectId("S3")), 3u);
    // The answer 0 is also the index of the first S1, so the index alone cannot tell an unknown id
    // from the first record; FindItem, which gives null, can.
    EXPECT_EQ(list.GetItemIndex(ZUN::CObjectId("absent")), 0u) << "an unknown id answers the first index";
    EXPECT_EQ(list.FindItem(ZUN::CObjectId("lower")), nullptr);
    EXPECT_TRUE(list.FindItemPackage(ZUN::CObjectId("S3")).IsEqual(SecondPack()));
    EXPECT_TRUE(list.FindItemPackage(ZUN::CObjectId("absent")).IsEmpty());

    // The same file again into the same package doubles its records.
    ASSERT_TRUE(list.LoadPackage(first.c_str(), FirstPack(), nullptr));
    // Five records and the file's three make eight. They join the package already there under that
    // id, which is why the package count stays at two.
    EXPECT_EQ(list.GetItemCount(), 8u);
    EXPECT_EQ(list.GetPackageCount(), 2u);

    list.UnloadPackage(ZUN::CObjectId("NOT_THERE"));
    EXPECT_EQ(list.GetItemCount(), 8u);
    list.UnloadPackage(FirstPack());
    EXPECT_EQ(list.GetItemCount(), 2u);
    EXPECT_TRUE(list.GetItem(0)->GetId().EqualsName("S3"));
}

namespace {

// What the walk over the running indexes finds first for an id: the reference the look-ups
// by id must agree with.
struct Walked {
    const StageRecord* record = nullptr;
    size_t index = 0;
    ZUN::CObjectId package;
};

// Scans on after a match, so the counter runs over the records of all packages, and the test on
// w.record keeps the first match. An id not found leaves a null record and index 0, which is what
// the list's look-ups answer for it too.
Walked WalkFor(const StageList& list, const ZUN::CObjectId& id)
{
    Walked w;
    size_t index = 0;
    for (size_t p = 0; p < list.GetPackageCount(); ++p)
        for (const void* e : list.GetPackage(p).items) {
            const auto* r = static_cast<const StageRecord*>(e);
            if (!w.record && r->GetId().IsEqual(id)) w = Walked{r, index, list.GetPackage(p).id};
            ++index;
        }
    return w;
}

// Orders the packages against their ids: the last one named here goes first.
struct ReversedPacks {
    // Swapping the arguments turns the order round and keeps it strict: of two equal ids neither
    // is less.
    bool Less(ZUN::CObjectId a, ZUN::CObjectId b) { return b.IsLess(a); }
};

} // namespace

TEST(DataContentList, LookUpsByIdAgreeWithTheWalkAfterEveryLoadAndRemoval)
{
    dbtest::ParseXmlText parse;
    const char* base[] = {"S1", "S2", "S1", "S4"};
    const char* packA[] = {"S2", "S3", "S3"};
    const char* packB[] = {"S4", "S1", "S5"};
    // The keys overlap within a file (S1, S3) and between files (S1, S2, S4), so loading or
    // removing a package can change which record is first for an id.
    const std::string files[] = {StagesFile("IndexBase.xml", 1, base, 4), StagesFile("IndexA.xml", 2, packA, 3),
                                 StagesFile("IndexB.xml", 3, packB, 3)};
    const ZUN::CObjectId packs[] = {DB::DefaultContentId, kPackA, kPackB};
    const char* ids[] = {"S1", "S2", "S3", "S4", "S5", "absent"};

    for (bool ordered : {false, true}) {
        // The list gets the address of the functor, and the functor that of the comparer. Declared
        // in this order, both are destroyed after the list, which can thus use them for as long as
        // it lives.
        ReversedPacks reversed;
        ZUN::GRetFunctor2C<ReversedPacks, bool, ZUN::CObjectId, ZUN::CObjectId> order(&reversed, &ReversedPacks::Less);
        StageList list;
        if (ordered) list.SetOrder(&order);
        // Runs after each step and compares three look-ups with the walk for each id, among them
        // one that no file holds. The walk reads the packages as the list has them, so the same
        // check serves both orders.
        auto agree = [&](const char* step) {
            for (const char* name : ids) {
                const ZUN::CObjectId id(name);
                const Walked w = WalkFor(list, id);
                EXPECT_EQ(list.FindItem(id), w.record) << step << ", " << name << (ordered ? ", ordered" : "");
                EXPECT_EQ(list.GetItemIndex(id), w.index) << step << ", " << name;
                EXPECT_TRUE(list.FindItemPackage(id).IsEqual(w.record ? w.package : DB::GetSharedEmptyId()))
                    << step << ", " << name;
            }
        };
        agree("empty");
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(list.LoadPackage(files[i].c_str(), packs[i], nullptr));
            agree(("loaded " + std::to_string(i)).c_str());
        }
        // Pack B now holds S4, S1, S5, S2, S3, S3. When the base is removed next, S1 and S4 are
        // left in pack B alone, so a look-up still pointing at a base record would show.
        ASSERT_TRUE(list.LoadPackage(files[1].c_str(), packs[2], nullptr));
        agree("a file loaded again into another package");
        list.UnloadPackage(packs[0]);
        agree("the base removed");
        ASSERT_TRUE(list.LoadPackage(files[0].c_str(), packs[0], nullptr));
        agree("the base back");
        list.UnloadPackage(packs[2]);
        list.UnloadPackage(packs[1]);
        agree("the packs removed");
        EXPECT_EQ(list.FindItem(ZUN::CObjectId("S5")), nullptr);
    }
}

TEST(DataContentList, AFileThatCannotBeReadLeavesTheListAsItWas)
{
    dbtest::ParseXmlText parse;
    const char* one[] = {"S1"};
    std::string good = StagesFile("StagesGood.xml", 1, one, 1);
    std::string damaged = dbtest::WriteText("StagesDamaged.xml", "<Tracks><Track key=\"S9\"></Tracks");
    std::string empty = dbtest::WriteText("StagesEmpty.xml", "<Tracks><!-- nothing --></Tracks>");
    StageList list;
    ASSERT_TRUE(list.LoadPackage(good.c_str(), DB::DefaultContentId, nullptr));

    // The flag is what LoadPackage should return and, as a failure has to fill the error text,
    // also whether that text stays empty. A file that parses but holds no record counts as read.
    struct Case {
        std::string path;
        bool read;
    };
    const Case cases[] = {
        {damaged, false},
        {QelTest::TempFolder() + "NoSuchStages.xml", false},
        {empty, true},
    };
    for (const Case& c : cases) {
        ZUN::TString error;
        EXPECT_EQ(list.LoadPackage(c.path.c_str(), kPackA, &error), c.read) << c.path;
        EXPECT_EQ(error.empty(), c.read) << c.path << ": a failure gives its reason";
        EXPECT_EQ(list.GetItemCount(), 1u) << c.path;
        EXPECT_EQ(list.GetPackageCount(), 1u) << c.path << ": no empty package is made";
    }
}

namespace {

// Orders packages by a number given per package id; unknown ids last.
struct PackOrder {
    bool Less(ZUN::CObjectId a, ZUN::CObjectId b) { return Rank(a) < Rank(b); }
    int Rank(const ZUN::CObjectId& id) const
    {
        if (id.IsEqual(DB::DefaultContentId)) return 0;
        if (id.IsEqual(kPackB)) return 1;
        if (id.IsEqual(kPackA)) return 2;
        return 99;
    }
};

} // namespace

TEST(AvailableRallies, FollowTheGivenPackageOrderAndSelectPackages)
{
    dbtest::ParseXmlText parse;
    std::string base = dbtest::WriteText("Avail0.xml", "<R><Rally>R1</Rally><Rally/><Rally>R2</Rally></R>");
    std::string packA = dbtest::WriteText("AvailA.xml", "<R><Rally>RA</Rally></R>");
    std::string packB = dbtest::WriteText("AvailB.xml", "<R><!-- c --><Rally>RB</Rally><Rally>RB2</Rally></R>");
    PackOrder order;
    ZUN::GRetFunctor2C<PackOrder, bool, ZUN::CObjectId, ZUN::CObjectId> predicate(&order, &PackOrder::Less);
    DB::AvailableRallies rallies;
    rallies.SetOrder(&predicate);
    ASSERT_TRUE(rallies.LoadPackage(packA.c_str(), kPackA, nullptr));
    ASSERT_TRUE(rallies.LoadPackage(base.c_str(), DB::DefaultContentId, nullptr));
    ASSERT_TRUE(rallies.LoadPackage(packB.c_str(), kPackB, nullptr));

    // Loaded as A, base, B, the packages come out by rank as base 0, B 1, A 2, with file order
    // kept inside each. The empty Rally element of the base gives no entry, hence five ids from
    // six elements.
    const char* expected[] = {"R1", "R2", "RB", "RB2", "RA"};
    ASSERT_EQ(rallies.GetItemCount(), 5u) << "a rally without text names nothing";
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(rallies.GetIdAt(i).EqualsName(expected[i])) << i;
    EXPECT_TRUE(rallies.GetIdAt(5).IsEmpty());

    ZUN::CGrowableArray<ZUN::CObjectId> owned{DB::DefaultContentId, kPackA};
    // With false the ids of the packages in the set are counted, with true those of the packages
    // outside it: R1, R2 and RA against RB and RB2. The index runs over the selected ids alone, so
    // RA is 2 here and 4 in the whole list.
    EXPECT_EQ(rallies.GetIdCount(owned, false), 3u);
    EXPECT_TRUE(rallies.GetIdAt(2, owned, false).EqualsName("RA"));
    EXPECT_EQ(rallies.GetIdCount(owned, true), 2u);
    EXPECT_TRUE(rallies.GetIdAt(0, owned, true).EqualsName("RB"));
    EXPECT_TRUE(rallies.GetIdAt(2, owned, true).IsEmpty());
    EXPECT_EQ(rallies.GetIdCount({}, false), 0u) << "an empty set selects nothing";

    rallies.UnloadPackage(kPackB);
    EXPECT_EQ(rallies.GetItemCount(), 3u);
    EXPECT_TRUE(rallies.GetIdAt(2).EqualsName("RA"));
}

TEST(DataContentRegistry, KeepsTheFirstListAndRefusesPathsOutsideThePack)
{
    dbtest::ParseXmlText parse;
    StageList first, second;
    const ZUN::CObjectId name("TestStageList");
    ASSERT_TRUE(RegisterDataContentList(name, &first));
    EXPECT_FALSE(RegisterDataContentList(name, &second));
    EXPECT_EQ(FindDataContentList(name), &first);

    // Packs name their files relative to the installation, which is the whole disk here.
    const char* one[] = {"DLC_STAGE"};
    std::string file = StagesFile("StagesDlc.xml", 5, one, 1);
    struct Case {
        const char* path;
        bool loaded;
    };
    // Rooted paths, a drive letter, climbing through ".." and an empty path are each refused with
    // a reason, and the list is left untouched: it still counts no records afterwards.
    const Case refused[] = {
        {"/etc/passwd", false},      {"\\Windows\\x.xml", false}, {"C:\\x.xml", false},
        {"Data\\..\\..\\x.xml", false}, {"..", false},           {"", false},
    };
    for (const Case& c : refused) {
        ZUN::TString error;
        EXPECT_EQ(LoadDataContentPackage(name, c.path, kPackA, &error), c.loaded) << c.path;
        EXPECT_FALSE(error.empty()) << c.path;
    }
    EXPECT_EQ(first.GetItemCount(), 0u);
    EXPECT_FALSE(LoadDataContentPackage(ZUN::CObjectId("Nobody"), "x.xml", kPackA, nullptr));

    // A relative path goes through to the list.
    ASSERT_EQ(file[0], '/');
    ZUN::TString error;
    ASSERT_TRUE(LoadDataContentPackage(name, file.c_str() + 1, kPackA, &error)) << error;
    EXPECT_EQ(first.GetItemCount(), 1u);
    UnloadDataContentPackage(name, kPackA);
    EXPECT_EQ(first.GetItemCount(), 0u);

    UnregisterDataContentList(name, &second);
    EXPECT_EQ(FindDataContentList(name), &first) << "only the registered list unregisters it";
    // Both lists are locals, and the registry hands out the address it was given, so the
    // registered one has to be taken out before the test ends.
    UnregisterDataContentList(name, &first);
    EXPECT_EQ(FindDataContentList(name), nullptr);
}

TEST(DataContent, ReadsKeyTextsAndOrderIndex)
{
    dbtest::ParseXmlText parse;
    std::string file = dbtest::WriteText(
        "Contents.xml", "<DataContents><DataContent Key=\"DEFAULT_CONTENT\"><Name entry=\"DC_BASE\" row=\"0\"/>"
                        "<OrderIndex>0</OrderIndex></DataContent>"
                        "<DataContent Key=\"PACK_A\"><orderindex>33</orderindex><!-- x -->"
                        "<Description entry=\"DC_A_DESC\" row=\"1\"/></DataContent></DataContents>");
    DB::DataContentList contents;
    ASSERT_TRUE(contents.LoadPackage(file.c_str(), DB::DefaultContentId, nullptr));
    ASSERT_EQ(contents.GetItemCount(), 2u);
    const DB::DataContent* a = contents.FindItem(kPackA);
    ASSERT_NE(a, nullptr);
    // The element is written "orderindex" in the file, so this field's name is read without regard
    // to case, unlike the record tag of StageList.
    EXPECT_EQ(a->m_iOrderIndex, 33);
    EXPECT_TRUE(a->m_Description.HasId(ZUN::CObjectId("DC_A_DESC")));
    EXPECT_EQ(a->m_Description.GetRow(), 1);
    EXPECT_TRUE(contents.GetItem(0)->m_Name.HasId(ZUN::CObjectId("DC_BASE")));
}

TEST(SortedKeyIndex, CollectsTheKeysBetweenTheBoundsEachTakenByItsFlag)
{
    DB::SortedKeyIndex<int> index;
    const int32_t keys[] = {5, 1, 9, 5};
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(index.Insert(i, keys[i]));
    // The sorted pairs are key 1 with value 1, key 5 with values 0 and 3, and key 9 with value 2;
    // the value is the position at which a key was inserted.
    ASSERT_EQ(index[1].key, 5);
    EXPECT_EQ(index[1].value, 0) << "equal keys keep their insertion order";

    struct Case {
        int32_t min;
        bool lowerInclusive;
        int32_t max;
        bool upperInclusive;
        std::vector<int> values;
    };
    // An excluded bound wins over an included one at the same key, so 5 to 5 with one flag false
    // is empty. Bounds given the wrong way round, 9 to 1, select nothing either.
    const Case cases[] = {
        {1, false, 5, true, {0, 3}},       {5, false, 5, true, {}},        {1, true, 5, true, {1, 0, 3}},
        {1, true, 5, false, {1}},          {0, false, 100, false, {1, 0, 3, 2}}, {9, false, 1, true, {}},
        {-10, false, 0, true, {}},
    };
    for (const Case& c : cases) {
        // The array starts with a pair that is not in the index; the counts match only if
        // CollectRange replaces the contents instead of adding to them.
        ZUN::CGrowableArray<DB::SortedKeyIndex<int>::Pair> out{{7, 7}};
        index.CollectRange(c.min, c.lowerInclusive, c.max, c.upperInclusive, out);
        ASSERT_EQ(out.Count(), c.values.size()) << c.min << ".." << c.max;
        for (size_t i = 0; i < out.Count(); ++i) EXPECT_EQ(out[i].value, c.values[i]) << c.min << ".." << c.max;
    }
}
