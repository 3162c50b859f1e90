// The career player's money and respect, the team's staff categories, the office's custom
// characters and team properties, the palmares and the seeded season pools: on the sample
// installation's career data, and on small candidate lists written per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/gamedata/career/CareerOffice.h"
#include "game/gamedata/career/CareerPalmares.h"
#include "game/gamedata/career/CareerPlayerState.h"
#include "game/gamedata/career/CareerSeasonPools.h"
#include "game/gamedata/career/CareerStaffs.h"
#include "game/gamedata/tests/GameDataTestSupport.h"
#include "libs/db/CareerQueries.h"

using ZUN::CObjectId;

namespace careerteamtest {

namespace fs = std::filesystem;

// The path ends in a slash, so callers can append a folder directly.
std::string SampleRoot()
{
    return fs::weakly_canonical(fs::path(QEL_TEST_DATA) / "../../../../sample/installation/files").string() + "/";
}

// The sample installation's database for the test's lifetime.
class SampleCareer : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string root = SampleRoot();
        // The data root is passed relative to the installation root, so the leading slash is
        // dropped.
        const std::string dataRoot = root.substr(1);
        db = DB::LoadGameDatabase((root + "Data/DB/").c_str(), dataRoot.c_str());
        ASSERT_NE(db, nullptr);
        // ADD_FAILURE does not stop the test, so one run lists all the files that failed to load
        // together with their reasons.
        for (const DB::LoadFailure& f : db->GetLoadFailures()) ADD_FAILURE() << f.file << ": " << f.reason;
    }
    void TearDown() override { DB::DestroyDatabase(); }

    // As a member it is constructed before SetUp loads the database and destroyed after TearDown
    // has run.
    dbtest::ParseXmlText parse;
    // Borrowed from the global database: TearDown ends it through DestroyDatabase, and the fixture
    // does not delete it.
    DB::Database* db = nullptr;
};

// The count only grows, so the tests compare it with the total number of changes since the
// listener was set.
struct CountingListener : GameData::ICareerPlayerStateListener {
    void OnPlayerStateChanged() override { ++calls; }
    int calls = 0;
};

// Narrows each UTF-16 unit to one char, which is exact for the plain English letters used here but
// not for other scripts. A null text gives an empty string.
std::string Text(const TextLib::TextEntry& entry)
{
    const char16_t* text = entry.GetText(nullptr);
    std::string out;
    for (; text && *text; ++text) out.push_back(char(*text));
    return out;
}

// Staff "OFFICE" and "GARAGE" as a new career sets them up, 4 slots each.
GameData::CareerStaffs NewStaffs()
{
    GameData::CareerStaffs staffs;
    // The list must have its two places before the categories are set up, because SetUpCategory
    // ignores an index past the end.
    staffs.m_aCareerStaffs.Resize(2);
    staffs.SetUpCategory(DB::kOfficeId, 0, 4);
    staffs.SetUpCategory(DB::kGarageId, 1, 4);
    return staffs;
}

} // namespace careerteamtest

namespace careerteamtest {

TEST_F(SampleCareer, PlayerStateKeepsMoneyWithinTheCareerMaximumAndNeverBelowZero)
{
    GameData::CareerPlayerState state;
    CountingListener listener;
    state.SetListener(&listener);
    // The amounts expected below are worked out from this maximum, so the test stops here if the
    // sample data changes it.
    ASSERT_EQ(db->m_CareerSettings.m_iMaxMoney, 99999999);
    state.AddMoney(20000);
    EXPECT_EQ(state.Money, 20000);
    // 20000 + 99999999 would be 100019999, which is over the maximum.
    state.AddMoney(99999999);
    EXPECT_EQ(state.Money, 99999999) << "capped at the maximum";
    state.SpendMoney(100);
    EXPECT_EQ(state.Money, 99999899);
    // The amount is 4294967295. Taken as a signed 32-bit number it would be -1, and spending it
    // would add money, so the comparison with the held sum has to be unsigned or wider.
    state.SpendMoney(0xFFFFFFFFu);
    EXPECT_EQ(state.Money, 0) << "spending more than held leaves nothing, not a debt";
    state.AddReputation(2'000'000'000);
    EXPECT_EQ(state.Reputation, 99999999) << "reputation stops at the same career maximum";
    state.SetQelVehicle(CObjectId("CAREER_CAR_A1"));
    // Two additions, two spendings, one change of reputation and one of vehicle make six. The
    // capped and emptied cases are told as well.
    EXPECT_EQ(listener.calls, 6) << "every change is told";
}

TEST_F(SampleCareer, PlayerStateHoldsOneRespectEntryPerMakerAndResetKeepsTheKeys)
{
    GameData::CareerPlayerState state;
    const CObjectId maker("MAKER_ARDENA");
    // The keys are there as soon as the state is constructed, taken from the loaded database, so
    // the database must be loaded before a state is made.
    ASSERT_EQ(state.Respect.Count(), 2u) << "the sample's two makers";
    EXPECT_TRUE(state.Respect.Contains(maker));
    EXPECT_TRUE(state.Respect.Contains(CObjectId("MAKER_BOREAL")));
    EXPECT_FALSE(state.Respect.Contains(CObjectId("RESPECT_QEL"))) << "a respect maker is no maker";
    CountingListener listener;
    state.SetListener(&listener);
    state.AddRespect(maker, 25);
    state.AddRespect(CObjectId("MAKER_OTHER"), 40);
    EXPECT_EQ(state.GetRespect(maker), 25);
    EXPECT_EQ(state.GetRespect(CObjectId("MAKER_OTHER")), 0) << "an absent key gains nothing";
    // Adding respect for an unlisted maker must not create an entry for it.
    EXPECT_EQ(state.Respect.Count(), 2u);
    EXPECT_EQ(listener.calls, 0) << "respect changes are not told";

    // Only this call and SetQelVehicle are told, which gives the 2 expected at the end. Writing
    // the CanChangeQelVehicle field directly tells nobody, and neither does the reset.
    state.AddMoney(5);
    state.SetQelVehicle(CObjectId("CAREER_CAR_A1"));
    state.CanChangeQelVehicle = false;
    state.Reset();
    EXPECT_EQ(state.Money, 0);
    EXPECT_TRUE(state.QELVehicle.IsEmpty());
    EXPECT_TRUE(state.CanChangeQelVehicle);
    EXPECT_EQ(state.GetRespect(maker), 0);
    EXPECT_TRUE(state.Respect.Contains(maker)) << "the keys stay";
    state.AddMoney(1);
    EXPECT_EQ(listener.calls, 2) << "the listener is dropped by the reset";
}

TEST(CareerStaffs, HiringIntoAnOccupiedSlotCountsOneFiring)
{
    GameData::CareerStaffs staffs = NewStaffs();
    const CObjectId a("STAFF_A"), b("STAFF_B");
    staffs.Hire(DB::kOfficeId, a, 1);
    EXPECT_EQ(staffs.GetCategoryAt(0)->FiredMemberCount, 0) << "a free slot fires nobody";
    // The slot still holds STAFF_A, so the newcomer replaces that member and the replacement is
    // counted as a firing, both in the category and in the total.
    staffs.Hire(DB::kOfficeId, b, 1);
    EXPECT_EQ(staffs.GetMember(DB::kOfficeId, 1), b);
    EXPECT_EQ(staffs.GetCategoryAt(0)->FiredMemberCount, 1);
    EXPECT_EQ(staffs.GetFiredMemberTotal(), 1);
    EXPECT_FALSE(staffs.IsSlotFree(DB::kOfficeId, 1));
    EXPECT_TRUE(staffs.IsSlotFree(DB::kOfficeId, 0));
    // The four slots are 0 to 3. A false answer therefore means either taken or not there, and a
    // caller that hires only into free slots stays inside the range.
    EXPECT_FALSE(staffs.IsSlotFree(DB::kOfficeId, 4)) << "no slot there";
}

TEST(CareerStaffs, FireMemberEmptiesOnlyTheFirstSlotHoldingTheId)
{
    GameData::CareerStaffs staffs = NewStaffs();
    const CObjectId a("MECHANIC_A");
    staffs.Hire(DB::kGarageId, a, 1);
    // The same id may sit in two slots, as hiring does not look for duplicates. The search goes up
    // from slot 0, so slot 1 is emptied and slot 3 keeps its member.
    staffs.Hire(DB::kGarageId, a, 3);
    staffs.FireMember(DB::kGarageId, a);
    EXPECT_TRUE(staffs.GetMember(DB::kGarageId, 1).IsEmpty());
    EXPECT_EQ(staffs.GetMember(DB::kGarageId, 3), a);
    EXPECT_EQ(staffs.GetCategoryAt(1)->GetHiredCount(), 1);
    // Neither this unknown id nor slot 9 below may raise the count, which stays at the one real
    // firing.
    staffs.FireMember(DB::kGarageId, CObjectId("NOBODY"));
    staffs.FireAt(DB::kGarageId, 9);
    EXPECT_EQ(staffs.GetFiredMemberTotal(), 1) << "absent ids and slots fire nobody";
}

TEST(CareerStaffs, AnUnknownCategoryChangesNothingAndAnswersNothing)
{
    GameData::CareerStaffs staffs = NewStaffs();
    const CObjectId lab("LAB");
    // Calls for a category that was not set up are quietly ignored. Reads give neutral answers: no
    // members, an empty id and no free slot.
    staffs.Hire(lab, CObjectId("X"), 0);
    staffs.FireAt(lab, 0);
    EXPECT_EQ(staffs.GetMemberCount(lab), 0u);
    EXPECT_TRUE(staffs.GetMember(lab, 0).IsEmpty());
    EXPECT_FALSE(staffs.IsSlotFree(lab, 0));
    EXPECT_EQ(staffs.GetFiredMemberTotal(), 0);
    EXPECT_EQ(staffs.GetCategoryAt(2), nullptr);
    EXPECT_EQ(staffs.GetCategoryCount(), 2u);
    // Index 2 would be a third place in a list of two. The list does not grow to make room for it.
    staffs.SetUpCategory(lab, 2, 4);
    EXPECT_EQ(staffs.GetCategoryCount(), 2u) << "an index past the list sets nothing up";
}

TEST(CareerOfficeCharacters, TheDisplayNameIsTheInitialAndTheSurname)
{
    GameData::CareerOffice office;
    GameData::CareerOffice::CustomCharacterInfo& manager = office.TeamManagerInfo;
    // With false as the second argument the part is stored but the display name stays as it was.
    // RefreshCharacterNames then rebuilds it, while passing true rebuilds it at once.
    manager.SetName(u"Anna", false);
    manager.SetSurname(u"Smith", false);
    EXPECT_EQ(Text(manager.GetDisplayName()), "") << "no refresh asked";
    office.RefreshCharacterNames();
    EXPECT_EQ(Text(manager.GetDisplayName()), "A. Smith");
    // An initial, a dot, a space and five letters make 8, so no terminator or filler has slipped
    // into the text.
    EXPECT_EQ(Text(manager.GetDisplayName()).size(), 8u);
    manager.SetSurname(u"", true);
    EXPECT_EQ(Text(manager.GetDisplayName()), "") << "half a name shows nothing";

    // Ten characters fill the field without a terminator; the display reads no further.
    manager.SetName(u"Maximilian", false);
    // The surname has 13 letters and is cut to the first ten, "Richardson", whose last letter sits
    // at index 9.
    manager.SetSurname(u"Richardsonson", true);
    EXPECT_EQ(manager.Surname[9], u'n');
    EXPECT_EQ(Text(manager.GetDisplayName()), "M. Richardson");
    EXPECT_EQ(manager.IsMan, true);
}

TEST(CareerOfficeCharacters, TheNameFieldsSaveUnderTheirOwnNamesInDeclarationOrder)
{
    const ZUN::Metadata::Class* cls = GameData::CareerOffice::CustomCharacterInfo::GetMetaClass();
    // The registered name leaves out the enclosing CareerOffice, so it differs from the C++ name
    // of the type.
    ASSERT_EQ(std::string(cls->GetName()), "GameData::CustomCharacterInfo");
    const char* expected[] = {"Name", "Surname", "Nationality", "IsMan"};
    // Fatal because the loop below reads four entries from the property array.
    ASSERT_EQ(cls->GetOwnPropertyCount(), 4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_STREQ(cls->GetOwnProperties()[i].szName, expected[i]);
}

TEST_F(SampleCareer, TeamPropertiesAddTheMembersTheHeadAndTheBonus)
{
    GameData::CareerOffice office;
    office.Staffs = NewStaffs();
    // Index 0 belongs to the first property, so the 10 shows up in the sums for kFirstProperty and
    // not in those for the other two.
    office.m_aiPropertyBonus[0] = 10;
    using P = GameData::CareerOffice;
    // The chief engineer alone: research 3, development 2, ability 2.
    EXPECT_EQ(office.GetTeamProperty(DB::kGarageId, P::kFirstProperty), 3 + 10);
    EXPECT_EQ(office.GetWageBill(DB::kGarageId), 0) << "nobody hired, no wages";

    office.Staffs.Hire(DB::kGarageId, CObjectId("MECHANIC_LEROY"), 0);
    office.Staffs.Hire(DB::kGarageId, CObjectId("MECHANIC_NIEMI"), 2);
    // An id that is not in the mechanics list takes a slot but adds no skill and no wage.
    office.Staffs.Hire(DB::kGarageId, CObjectId("MECHANIC_UNKNOWN"), 3);
    // Leroy's 2, Niemi's 4, the chief engineer's 3 and the bonus of 10 make 19.
    EXPECT_EQ(office.GetTeamProperty(DB::kGarageId, P::kFirstProperty), 2 + 4 + 3 + 10);
    EXPECT_EQ(office.GetTeamProperty(DB::kGarageId, P::kSecondProperty), 2 + 3 + 2);
    EXPECT_EQ(office.GetTeamProperty(DB::kGarageId, P::kThirdProperty), 3 + 4 + 2);
    EXPECT_EQ(office.GetWageBill(DB::kGarageId), 1000 + 2200);

    // A mechanic's id means nothing to the office: staff come from the staff list.
    office.Staffs.Hire(DB::kOfficeId, CObjectId("MECHANIC_LEROY"), 0);
    office.Staffs.Hire(DB::kOfficeId, CObjectId("STAFF_DUPONT"), 1);
    // The 3 and the 2 come from the office's head and Dupont. Leroy in slot 0 adds nothing here,
    // and the wage bill below is Dupont's 1200 alone.
    EXPECT_EQ(office.GetTeamProperty(DB::kOfficeId, P::kSecondProperty), 3 + 2);
    EXPECT_EQ(office.GetWageBill(DB::kOfficeId), 1200);
    // An unknown category gives 0 and not 10: the bonus is not handed out without a category to
    // add it to.
    EXPECT_EQ(office.GetTeamProperty(CObjectId("LAB"), P::kFirstProperty), 0);

    // The sum runs over the three properties, 4 + 3 + 4 = 11 for Niemi, without head or bonus. The
    // category decides which list is searched, so the same id gives 0 for the office.
    EXPECT_EQ(P::GetMemberSkillSum(DB::kGarageId, CObjectId("MECHANIC_NIEMI")), 11);
    EXPECT_EQ(P::GetMemberSkillSum(DB::kOfficeId, CObjectId("MECHANIC_NIEMI")), 0);
    EXPECT_EQ(P::GetMemberSkillSum(DB::kOfficeId, CObjectId("STAFF_KORHONEN")), 10);
    EXPECT_EQ(P::GetMemberSkillSum(DB::kOfficeId, CObjectId()), 0);
}

TEST_F(SampleCareer, PalmaresKeepsTheBestPositionOfEachCareerEvent)
{
    GameData::CareerPalmares palmares;
    const CObjectId rally("EVENT_SAMPLE_RALLY");
    // The table has one row for each career event from the start, so recording a result fills a
    // row and does not add one.
    ASSERT_EQ(palmares.ResultsTable.Count(), DB::GetCareerEventCount());
    int32_t position = 99;
    EXPECT_FALSE(palmares.GetPalmaresResult(rally, position)) << "never played";
    // A lookup that finds no result must leave the caller's variable untouched.
    EXPECT_EQ(position, 99);
    // The return value says whether the best position improved. A lower number is better: 4 is
    // taken as the first result, a second 4 and a 7 are refused, and 1 replaces the 4.
    EXPECT_TRUE(palmares.RecordPalmaresResult(rally, 4));
    EXPECT_FALSE(palmares.RecordPalmaresResult(rally, 4)) << "an equal position is no better";
    EXPECT_FALSE(palmares.RecordPalmaresResult(rally, 7));
    EXPECT_TRUE(palmares.RecordPalmaresResult(rally, 1));
    ASSERT_TRUE(palmares.GetPalmaresResult(rally, position));
    EXPECT_EQ(position, 1);
    // An event that is not in the career has no row, so even a first place is refused.
    EXPECT_FALSE(palmares.RecordPalmaresResult(CObjectId("EVENT_NONE"), 1));
}

TEST_F(SampleCareer, SamplePoolsFillEachRowsShareFromItsReputationBand)
{
    EXPECT_EQ(GameData::GetSeasonMechanicsPoolSize(), 5u);
    EXPECT_EQ(GameData::GetSeasonStaffPoolSize(), 2u);
    ZUN::CGrowableArray<CObjectId> pool;
    // Generating must replace the contents of the array. If it appended, this entry would make the
    // count 6.
    pool.PushBack(CObjectId("STALE"));
    // The seed does not matter here: with a single candidate in each band, whatever is drawn leads
    // to the same five ids.
    GameData::GenerateSeasonMechanics(12345, pool);
    // One candidate below 1000 reputation, one from it: each row repeats its only member.
    const CObjectId leroy("MECHANIC_LEROY"), niemi("MECHANIC_NIEMI");
    const std::vector<CObjectId> expected{leroy, leroy, niemi, niemi, niemi};
    ASSERT_EQ(pool.Count(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(pool[i], expected[i]) << i;
}


// Candidate mechanics written per test, with the group-selection rows.
class PoolFixture : public ::testing::Test {
protected:
    // Reads into the same database object that the generator uses, so candidates and rows must
    // both be set before Draw is called.
    void Mechanics(const std::string& xml) { db.Read(db.Get().m_CareerMechanicsList, xml); }
    void Rows(const std::string& xml) { db.Read(db.Get().m_CareerSettings.m_MechanincsSelectionTable, xml); }
    // Only the reputation and the three skills vary between candidates: the reputation decides the
    // band, and the skills decide which candidates count as equals.
    static std::string Mechanic(const char* key, int rep, int a, int b, int c)
    {
        return std::string("<Mechanic Key=\"") + key + "\"><MinimumReputation>" + std::to_string(rep) +
               "</MinimumReputation><Research>" + std::to_string(a) + "</Research><Development>" +
               std::to_string(b) + "</Development><Ability>" + std::to_string(c) + "</Ability></Mechanic>";
    }
    // Returns the pool as readable names. An empty id becomes "-", and an id outside the given
    // names becomes "?", so an unexpected member is visible in a failed comparison.
    std::vector<std::string> Draw(uint32_t seed, std::initializer_list<const char*> names)
    {
        ZUN::CGrowableArray<CObjectId> pool;
        GameData::GenerateSeasonMechanics(seed, pool);
        std::vector<std::string> out;
        for (const CObjectId& id : pool) {
            std::string name = id.IsEmpty() ? "-" : "?";
            for (const char* n : names)
                if (id.EqualsName(n)) name = n;
            out.push_back(name);
        }
        return out;
    }

    // Declared before db, so it is constructed first and outlives it.
    gamedatatest::XmlFiles files;
    gamedatatest::TestDatabase db;
};


TEST_F(PoolFixture, SeedZeroDrawsThirtyEightFirst)
{
    // The first draw of seed 0 is 38: 38 mod 5 = 3.
    Mechanics(Mechanic("M0", 0, 1, 0, 0) + Mechanic("M1", 0, 2, 0, 0) + Mechanic("M2", 0, 3, 0, 0) +
              Mechanic("M3", 0, 4, 0, 0) + Mechanic("M4", 0, 5, 0, 0));
    Rows("<GroupSelectionItem StartReputation=\"0\" NumElements=\"1\"/>");
    EXPECT_EQ(Draw(0, {"M0", "M1", "M2", "M3", "M4"}), (std::vector<std::string>{"M3"}));
    EXPECT_EQ(Draw(0, {"M0", "M1", "M2", "M3", "M4"}), Draw(0, {"M0", "M1", "M2", "M3", "M4"}))
        << "the same seed rebuilds the same pool";
}

// Picking one twin removes the other from the pool. With four candidates and three picks, that
// leaves exactly one twin and both solo candidates, whatever the order of the draws.
TEST_F(PoolFixture, EqualSkillsAreNeverBothPickedWhileOthersRemain)
{
    // The skills of all four add up to 6, so equality has to mean the same three values and not
    // the same sum. Comparing sums would wrongly remove the solo candidates too.
    Mechanics(Mechanic("TWIN_A", 0, 2, 2, 2) + Mechanic("TWIN_B", 0, 2, 2, 2) + Mechanic("SOLO_C", 0, 1, 2, 3) +
              Mechanic("SOLO_D", 0, 3, 2, 1));
    Rows("<GroupSelectionItem StartReputation=\"0\" NumElements=\"3\"/>");
    // Different seeds start with different candidates, so the rule is tried both with a twin
    // picked first and with one picked later.
    for (uint32_t seed = 0; seed < 64; ++seed) {
        const std::vector<std::string> pool = Draw(seed, {"TWIN_A", "TWIN_B", "SOLO_C", "SOLO_D"});
        ASSERT_EQ(pool.size(), 3u);
        int twins = 0;
        // rfind with position 0 can match only at the start, so this adds 1 for names that begin
        // with TWIN.
        for (const std::string& n : pool) twins += n.rfind("TWIN", 0) == 0;
        EXPECT_EQ(twins, 1) << "seed " << seed;
    }
}

TEST_F(PoolFixture, AShortRowRepeatsTheMostRecentlyRemovedNotYetChosen)
{
    // Seed 0 draws 38 first: index 2 of the three twins' pool (38 mod 3), removing all three
    // in pool order. The empty pool then takes removed members from the end, skipping those
    // already chosen; once nothing is left the last choice repeats.
    Mechanics(Mechanic("TWIN_A", 0, 2, 2, 2) + Mechanic("TWIN_B", 0, 2, 2, 2) + Mechanic("TWIN_C", 0, 2, 2, 2));
    Rows("<GroupSelectionItem StartReputation=\"0\" NumElements=\"4\"/>");
    // TWIN_C is drawn, and the removed list is then A, B, C. Reading it from the end skips C,
    // gives B, then A, and the fourth place repeats A.
    EXPECT_EQ(Draw(0, {"TWIN_A", "TWIN_B", "TWIN_C"}),
              (std::vector<std::string>{"TWIN_C", "TWIN_B", "TWIN_A", "TWIN_A"}));
}

TEST_F(PoolFixture, ARowWithoutCandidatesAddsEmptyIds)
{
    Mechanics(Mechanic("LOW", 0, 1, 1, 1));
    // A row's band runs from its own StartReputation up to that of the next row. LOW, with 0,
    // belongs to the first band and is not borrowed for the band from 500.
    Rows("<GroupSelectionItem StartReputation=\"0\" NumElements=\"1\"/>"
         "<GroupSelectionItem StartReputation=\"500\" NumElements=\"2\"/>");
    EXPECT_EQ(Draw(7, {"LOW"}), (std::vector<std::string>{"LOW", "-", "-"}));
    // The size is the sum of the rows' NumElements, 1 + 2 = 3. The empty ids hold the places that
    // could not be filled, so the pool has that size even when candidates are lacking.
    EXPECT_EQ(GameData::GetSeasonMechanicsPoolSize(), 3u);
}

} // namespace careerteamtest
