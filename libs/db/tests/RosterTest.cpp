// Rosters merge across packages: a pack adds only drivers a roster lacks, and removing the
// pack takes exactly those away. Look-ups never answer null for an entry.
#include "libs/db/Roster.h"

#include <gtest/gtest.h>

#include "DbTestSupport.h"

namespace {

// Reads one package's rosters into the manager. Tests call it again with the same package id to
// add to a package that is already there.
void ReadRosters(DB::RosterMng& rosters, const std::string& xml, const ZUN::CObjectId& package)
{
    dbtest::XmlText doc("Rosters.xml", "<Rosters>" + xml + "</Rosters>");
    ASSERT_NE(doc.Root(), nullptr) << xml;
    rosters.ReadPackage(doc.Root(), package);
}

std::string Item(const char* driver, const char* vehicle)
{
    return std::string("<Item Driver=\"") + driver + "\" Vehicle=\"" + vehicle + "\"/>";
}

// Registers a player entry for the test's lifetime.
struct PlayerEntry {
    // Registers the address of its own member, so the object has to stay where it is while a
    // roster may ask for the player. The tests hold it as a local that is never copied.
    explicit PlayerEntry(const char* driver)
    {
        entry.m_oDriver = ZUN::CObjectId(driver);
        entry.m_oVehicle = ZUN::CObjectId("PLAYER_CAR");
        DB::SetPlayerRosterEntry(&entry);
    }
    // Unregisters before the entry itself is destroyed, so that no later test finds a pointer to a
    // dead object.
    ~PlayerEntry() { DB::SetPlayerRosterEntry(nullptr); }
    DB::RosterEntry entry;
};

} // namespace

TEST(Rosters, APackExtendsAKnownRosterWithNewDriversOnlyAndTakesExactlyThoseAway)
{
    DB::RosterMng rosters;
    // The first element gives D1 and D2. The second has the same key, and its own name in lower
    // case is accepted: it adds D3, but its D1 with CAR9 is dropped, which makes three entries.
    ReadRosters(rosters,
                "<Roster Key=\"R1\"><Category>QEL</Category>" + Item("D1", "CAR1") + Item("D2", "CAR1") +
                    "</Roster><!-- c --><roster Key=\"R1\">" + Item("D3", "CAR3") + Item("D1", "CAR9") +
                    "</roster><Roster>" + Item("D9", "CAR9") + "</Roster><Other Key=\"R9\"/>",
                DB::DefaultContentId);
    ASSERT_EQ(rosters.GetItemCount(), 1u) << "one roster per key; no key, other names skipped";
    // The pointer is kept through the later read and the removal, and a check below confirms that
    // the roster has not moved.
    DB::Roster* r1 = rosters.Find(ZUN::CObjectId("R1"));
    ASSERT_NE(r1, nullptr);
    EXPECT_TRUE(r1->m_oCategory.EqualsName("QEL"));
    EXPECT_EQ(r1->GetCount(false), 3u) << "the second element of a key adds its new drivers";
    EXPECT_TRUE(r1->FindEntry(ZUN::CObjectId("D1")).m_oVehicle.EqualsName("CAR1")) << "the first vehicle is kept";

    const ZUN::CObjectId pack("DLC_PACK");
    // The pack repeats D2 with another vehicle and brings a new D4. Only D4 is added, so the count
    // goes from three to four and D2 keeps CAR1.
    ReadRosters(rosters,
                "<Roster Key=\"R1\">" + Item("D2", "CAR7") + Item("D4", "CAR4") + "</Roster><Roster Key=\"R2\">" +
                    Item("D5", "CAR5") + "</Roster>",
                pack);
    EXPECT_EQ(r1->GetCount(false), 4u);
    EXPECT_TRUE(r1->FindEntry(ZUN::CObjectId("D2")).m_oVehicle.EqualsName("CAR1"));
    EXPECT_TRUE(r1->FindEntry(ZUN::CObjectId("D4")).m_oVehicle.EqualsName("CAR4"));
    ASSERT_NE(rosters.Find(ZUN::CObjectId("R2")), nullptr);
    EXPECT_EQ(rosters.GetPackageCount(), 2u);

    // Takes back D4 and the whole of R2. D2 stays although the pack listed it, because the pack's
    // entry was never added.
    rosters.RemovePackage(pack);
    EXPECT_EQ(rosters.Find(ZUN::CObjectId("R1")), r1) << "the roster stays in its own package";
    EXPECT_EQ(r1->GetCount(false), 3u);
    // A missing driver is recognised by the address of the shared empty entry, since the look-up
    // returns a reference and cannot answer null.
    EXPECT_EQ(&r1->FindEntry(ZUN::CObjectId("D4")), &DB::GetSharedEmptyRosterEntry());
    EXPECT_NE(&r1->FindEntry(ZUN::CObjectId("D2")), &DB::GetSharedEmptyRosterEntry());
    EXPECT_EQ(rosters.Find(ZUN::CObjectId("R2")), nullptr) << "a roster only the pack defined goes";
    EXPECT_EQ(rosters.GetPackageCount(), 1u);
    // Removing a package that was never read is allowed and changes nothing.
    rosters.RemovePackage(ZUN::CObjectId("NEVER_LOADED"));
    EXPECT_EQ(r1->GetCount(false), 3u);
}

TEST(Rosters, CountAndIndexTakeThePlayersEntryAfterEveryGroup)
{
    DB::RosterMng rosters;
    // Two packages give two groups of entries for one roster: indexes 0 and 1 come from the first
    // and 2 to 4 from the second.
    ReadRosters(rosters, "<Roster Key=\"R\">" + Item("D1", "C") + Item("D2", "C") + "</Roster>", dbtest::FirstPack());
    ReadRosters(rosters, "<Roster Key=\"R\">" + Item("D3", "C") + Item("D4", "C") + Item("D5", "C") + "</Roster>",
                dbtest::SecondPack());
    const DB::Roster* r = rosters.Find(ZUN::CObjectId("R"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetCount(true), 5u) << "no player registered";
    EXPECT_EQ(&r->GetAt(5), &DB::GetSharedEmptyRosterEntry());

    // Registered after the rosters were read, and it still counts at once: the player's entry is
    // looked up when asked for and is not stored in the roster.
    PlayerEntry player("PLAYER");
    EXPECT_EQ(r->GetCount(true), 6u);
    EXPECT_EQ(r->GetCount(false), 5u);
    EXPECT_TRUE(r->GetAt(2).m_oDriver.EqualsName("D3")) << "the second group follows the first";
    // The player comes after all five read entries, at index 5, and is the registered object
    // itself and not a copy. Index 6 is then the first one past the end.
    EXPECT_EQ(&r->GetAt(5), &player.entry);
    EXPECT_EQ(&r->GetAt(6), &DB::GetSharedEmptyRosterEntry());
    EXPECT_EQ(&r->FindEntry(ZUN::CObjectId("PLAYER")), &player.entry);
    EXPECT_EQ(&r->FindEntry(ZUN::CObjectId("NOBODY")), &DB::GetSharedEmptyRosterEntry());

    // The player's registered driver is never read into a roster a second time.
    ReadRosters(rosters, "<Roster Key=\"R\">" + Item("PLAYER", "OTHER") + "</Roster>", dbtest::FirstPack());
    EXPECT_EQ(r->GetCount(false), 5u);
}

TEST(Rosters, RunningIndexAndPackagesARosterDependsOn)
{
    DB::RosterMng rosters;
    // The running index goes on from package to package: R1 to R3 take 0 to 2, then R4 and R5 take
    // 3 and 4. Index 5 is past the end and answers null.
    ReadRosters(rosters, "<Roster Key=\"R1\"/><Roster Key=\"R2\"/><Roster Key=\"R3\"/>", dbtest::FirstPack());
    ReadRosters(rosters, "<Roster Key=\"R4\"/><Roster Key=\"R5\"/>", dbtest::SecondPack());
    ASSERT_NE(rosters.GetRosterAt(3), nullptr);
    EXPECT_TRUE(rosters.GetRosterAt(3)->GetId().EqualsName("R4"));
    EXPECT_EQ(rosters.GetRosterAt(5), nullptr);
    EXPECT_EQ(rosters.Find(ZUN::CObjectId("R6")), nullptr);

    // R1 defined in A, extended by A and B.
    ReadRosters(rosters, "<Roster Key=\"R1\">" + Item("D1", "C") + "</Roster>", dbtest::FirstPack());
    ReadRosters(rosters, "<Roster Key=\"R1\">" + Item("D2", "C") + "</Roster>", dbtest::SecondPack());
    ZUN::CGrowableArray<ZUN::CObjectId> ids{ZUN::CObjectId("ALREADY_THERE")};
    rosters.CollectRosterPackages(ZUN::CObjectId("R1"), ids);
    // One id was there before. The call adds the defining package, one id for each of the two
    // extensions and a closing empty id. The first pack appears twice because repeats are not
    // merged.
    ASSERT_EQ(ids.Count(), 5u);
    EXPECT_TRUE(ids[0].EqualsName("ALREADY_THERE")) << "appends behind what the output holds";
    EXPECT_TRUE(ids[1].IsEqual(dbtest::FirstPack()));
    EXPECT_TRUE(ids[2].IsEqual(dbtest::FirstPack()));
    EXPECT_TRUE(ids[3].IsEqual(dbtest::SecondPack()));
    EXPECT_TRUE(ids[4].IsEqual(DB::GetSharedEmptyId()));

    ids.Clear();
    rosters.CollectRosterPackages(ZUN::CObjectId("UNKNOWN"), ids);
    // An unknown roster still gets the closing empty id, so the output is not left empty and that
    // id alone means nothing was found.
    ASSERT_EQ(ids.Count(), 1u);
    EXPECT_TRUE(ids[0].IsEqual(DB::GetSharedEmptyId()));
}

TEST(Rosters, OfficialRosterTableIsReplacedByEachReadAndEmptiedByAFailedOne)
{
    DB::OfficialRosters table;
    // R1 and R2 share a category, so the look-up has to choose between them. The element with
    // another name is skipped together with its category X.
    std::string good = dbtest::WriteText("Official.xml", "<R><Roster key=\"R1\" category=\"QEL\"/><roster key=\"R2\" "
                                                          "category=\"QEL\"/><Other key=\"R3\" category=\"X\"/></R>");
    dbtest::ParseXmlText parse;
    ZUN::TString error;
    ASSERT_TRUE(table.Load(good.c_str(), &error)) << error;
    ASSERT_EQ(table.GetCount(), 2u);
    ASSERT_NE(table.FindRosterIdOfCategory(ZUN::CObjectId("QEL")), nullptr);
    EXPECT_TRUE(table.FindRosterIdOfCategory(ZUN::CObjectId("QEL"))->EqualsName("R1")) << "the first pair wins";
    EXPECT_EQ(table.FindRosterIdOfCategory(ZUN::CObjectId("X")), nullptr);

    // The opening tag is never closed, so the text is not well-formed and the load fails.
    std::string bad = dbtest::WriteText("OfficialBad.xml", "<R><Roster key=\"R1\"</R>");
    EXPECT_FALSE(table.Load(bad.c_str(), &error));
    EXPECT_FALSE(error.empty());
    // The two pairs read before are gone as well. Unlike the drivers' descriptions, which keep
    // their old contents, this table does not survive a failed load.
    EXPECT_EQ(table.GetCount(), 0u);
}
