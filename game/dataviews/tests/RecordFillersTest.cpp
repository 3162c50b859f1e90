// The shared fillers on the sample database: lengths in the player's units, record times,
// dates, stage row texts and nations with the one in use.
#include "game/dataviews/RecordFillers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/ParticipantId.h"
#include "game/gamedata/results/VehicleResultsItemResults.h"
#include "libs/db/Database.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"

using namespace DataView;

namespace {

// Folds the parent steps out of the test data path, then drops the leading slash, so that the
// result is relative to the installation root. The closing slash matters because callers append
// "Data/DB/" directly.
std::string SampleFiles()
{
    namespace fs = std::filesystem;
    // Relative to the tests' installation root, the whole disk.
    return fs::weakly_canonical(fs::path(QEL_TEST_DATA) / "../../../../sample/installation/files").string().substr(1) + "/";
}

// Gives a visible marker for a missing parameter, so a comparison fails with readable text instead
// of following a null pointer. The text is returned as a copy and doesn't depend on the entry's
// lifetime.
std::u16string ParamText(const TextLib::TextEntry& entry, const char16_t* name)
{
    const TextLib::TextEntryParam* p = entry.FindParam(name);
    if (!p) return u"(unset)";
    return std::u16string(p->text);
}

// Dictionaries that know the two unit texts.
struct Units {
    // The steps only expect and don't assert, because gtest's fatal assertions return from the
    // function and can't be used in a constructor.
    Units()
    {
        TextDictionaryBuilder builder;
        EXPECT_TRUE(builder.ParseSource("METERS = m\nYARDS = yd\n", nullptr));
        EXPECT_TRUE(builder.Build(&image, nullptr));
        EXPECT_TRUE(set.AddDictionaryImage("Units.ztd", image.data(), image.size()));
    }
    // Declared before the set and therefore destroyed after it, so the bytes handed to
    // AddDictionaryImage stay in place for as long as the set exists.
    std::vector<uint8_t> image;
    TextDictionarySet set;
};

} // namespace

TEST(RecordFillers, LengthsInMetresOrYardsTruncated)
{
    Units units;
    // A metre is about 1.0936 yards and the fraction is cut off: 1000 m is 1093.6 yards and gives
    // 1093, where rounding would give 1094; 12345 m is 13500.7 yards and gives 13500. The case
    // without dictionaries still gets its length, and only the unit is missing.
    struct Case {
        uint32_t metres;
        bool metric;
        const TextDictionarySet* dictionaries;
        const char16_t* length;
        const char* unit; // null: left unset
    } cases[] = {
        {1000, false, &units.set, u"1093", "YARDS"}, {1000, true, &units.set, u"1000", "METERS"},
        {0, false, &units.set, u"0", "YARDS"},       {12345, false, nullptr, u"13500", nullptr},
        {1, false, &units.set, u"1", "YARDS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metres);
        TextLib::TextEntry entry;
        SetLengthParams(entry, c.metres, c.metric, c.dictionaries);
        EXPECT_EQ(ParamText(entry, u"Length"), c.length);
        const TextLib::TextEntryParam* unit = entry.FindParam(u"SpeedUnit");
        if (!c.unit) {
            EXPECT_EQ(unit, nullptr) << "a unit the dictionaries lack is left unset";
        } else {
            ASSERT_NE(unit, nullptr);
            // The unit is stored as a reference to a dictionary entry by id, not as finished text,
            // so it is the id and row that are checked rather than "yd" or "m".
            EXPECT_EQ(unit->kind, TextLib::TextEntryParam::kReference);
            EXPECT_TRUE(unit->id.EqualsName(c.unit));
            EXPECT_EQ(unit->row, 0);
        }
    }
}

TEST(RecordFillers, RecordTimesKeepTheirMillisecondsUnpadded)
{
    // 65.007 s is 1 minute, 5 seconds and 7 milliseconds, written "01:05:7" and not "01:05:007".
    // 125.25 s gives 2 minutes, 5 seconds and 250. 59.999 s must stay in minute 0 and not be
    // rounded up to "01:00".
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{65.007f, "01:05:7"}, {0.0f, "00:00:0"}, {125.25f, "02:05:250"}, {59.999f, "00:59:999"}};
    for (const Case& c : cases) {
        char buffer[32];
        FormatRecordTime(c.seconds, buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, c.text) << c.seconds;
    }
}

TEST(RecordFillers, DatesAreTwoDigitsButTheYear)
{
    TextLib::TextEntry entry;
    // The date goes in as day, month, year. The time is packed into one number: hours in the low
    // byte, minutes from bit 8, seconds from bit 16, so this is 05:04:09. Day 3 and month 7 differ
    // so that a swap of the two would show.
    SetDateTimeText(entry, 3, 7, 2009, 5u | (4u << 8) | (9u << 16));
    // A second entry made from the name supplies the id to compare with, so the test needs no
    // dictionary to resolve the format text.
    TextLib::TextEntry format;
    format.SetFromName("DATE_TIME_FORMAT", 0);
    EXPECT_TRUE(entry.HasId(format.GetId()));
    EXPECT_EQ(ParamText(entry, u"yyyy"), u"2009");
    EXPECT_EQ(ParamText(entry, u"mm"), u"07");
    EXPECT_EQ(ParamText(entry, u"dd"), u"03");
    EXPECT_EQ(ParamText(entry, u"hh"), u"05");
    EXPECT_EQ(ParamText(entry, u"min"), u"04");
    EXPECT_EQ(ParamText(entry, u"ss"), u"09");
}

TEST(RecordFillers, StageRowsGetTheirNameLengthAndTheRecord)
{
    ZUN::CGrowableArray<Stage> rows;
    ASSERT_TRUE(rows.Resize(2));
    rows[0].Length = 1000;
    // Only the first row gets a name. The loop below still expects a StageName parameter on both,
    // so an unnamed stage must not lose it.
    rows[0].Name.SetFromName("STAGE_ONE", 0);
    rows[1].Length = 2000;
    TrackRecord record;
    const char16_t holder[] = u"Aubert";
    // For an array, std::end lies past the terminating zero, so the terminator is copied too and
    // the name ends where it should.
    std::copy(std::begin(holder), std::end(holder), record.PlayerName);
    record.RecordTime = 65.007f;
    // One record serves the whole list: both rows must show the same holder and time, while the
    // length is each row's own, 2000 m being 2187 yards.
    FillStageRowTexts(rows, record, false, nullptr);
    EXPECT_EQ(ParamText(rows[0].Description, u"Length"), u"1093");
    EXPECT_EQ(ParamText(rows[1].Description, u"Length"), u"2187");
    for (const Stage& row : rows) {
        EXPECT_EQ(ParamText(row.Description, u"Name"), u"Aubert");
        EXPECT_EQ(ParamText(row.Description, u"Time"), u"01:05:7");
        EXPECT_NE(row.Description.FindParam(u"StageName"), nullptr);
    }
}

TEST(RecordFillers, ANationIsInUseOnlyForItsOwnId)
{
    dbtest::ParseXmlText parse; // the sample's data files as text
    DB::Database* db = DB::LoadGameDatabase((SampleFiles() + "Data/DB/").c_str(), SampleFiles().c_str());
    ASSERT_NE(db, nullptr);
    // Each load failure is reported with its file and reason, so a damaged sample shows up here
    // and not as a puzzling mismatch further down.
    for (const DB::LoadFailure& f : db->GetLoadFailures()) ADD_FAILURE() << f.file << ": " << f.reason;
    ASSERT_GT(DB::GetNationCount(), 0u);
    const ZUN::CObjectId fin("FIN");
    // The nation is FIN in each case and only the id in use changes. An empty id in use matches no
    // nation, so the flag must then be false.
    struct Case {
        ZUN::CObjectId nation;
        ZUN::CObjectId inUse;
        bool expected;
    } cases[] = {{fin, fin, true}, {fin, ZUN::CObjectId("FRA"), false}, {fin, ZUN::CObjectId(), false}};
    for (const Case& c : cases) {
        Nation record;
        FillNationRecordById(record, c.nation, c.inUse);
        EXPECT_TRUE(record.Key.IsEqual(fin));
        EXPECT_STREQ(record.Logo, "Flag_FIN.dds");
        EXPECT_EQ(record.InUse, c.expected);
    }
    Nation untouched;
    // Set beforehand as a marker: if the filler reset the record before looking up the nation, the
    // flag would be gone.
    untouched.New = true;
    FillNationRecordById(untouched, ZUN::CObjectId("NO_SUCH_NATION"), fin);
    EXPECT_TRUE(untouched.New) << "an unknown nation fills nothing";

    ZUN::CGrowableArray<Nation> list;
    ASSERT_TRUE(FillNationList(list, fin));
    ASSERT_EQ(list.Count(), DB::GetNationCount());
    size_t inUse = 0;
    for (const Nation& n : list) inUse += n.InUse ? 1 : 0;
    EXPECT_EQ(inUse, 1u) << "exactly the nation in use";
    DB::DestroyDatabase();
}

namespace {

// The sample database, loaded for one test.
struct SampleDatabase {
    // The members are initialised before this body runs, so the parse object already exists when
    // the database loads. The destructor body likewise runs before that object goes.
    SampleDatabase()
    {
        db = DB::LoadGameDatabase((SampleFiles() + "Data/DB/").c_str(), SampleFiles().c_str());
        EXPECT_NE(db, nullptr);
    }
    // Runs also when a fatal assertion leaves the test early, so the next test doesn't start with
    // this database still loaded.
    ~SampleDatabase() { DB::DestroyDatabase(); }
    dbtest::ParseXmlText parse;
    DB::Database* db = nullptr;
};

} // namespace

TEST(RecordFillers, ADriverGetsHisNationsTeamAndCarAndIsEnabled)
{
    SampleDatabase sample;
    const DB::IPilot* aubert = DB::FindPilot(ZUN::CObjectId("PILOT_AUBERT"));
    ASSERT_NE(aubert, nullptr);
    const DB::Vehicle* car = DB::FindVehicle(ZUN::CObjectId("CAR_ARDENA_A1"));
    ASSERT_NE(car, nullptr);
    Driver record;
    // A left-over value that the filler has to clear: the record must show 0 wins afterwards.
    record.RallyWins = 4;
    FillDriverRecord(record, aubert, car);
    EXPECT_TRUE(record.Key.EqualsName("PILOT_AUBERT"));
    EXPECT_TRUE(record.Nation.Key.EqualsName("FRA"));
    EXPECT_FALSE(record.Nation.InUse) << "no nation is in use on a driver";
    EXPECT_FALSE(record.TeamName.GetId().IsEmpty()) << "the team's name";
    EXPECT_TRUE(record.Car.Key.EqualsName("CAR_ARDENA_A1"));
    EXPECT_TRUE(record.Car.Name.HasId(car->m_Texts.GetId())) << "the car's record is filled, not only its key";
    EXPECT_STREQ(record.Car.Logo, "Ardena.dds");
    // Both sides are character pointers, so this compares addresses. The record points at the
    // driver's own string and holds no copy, which makes it usable only while that string lives.
    EXPECT_EQ(record.Car.Icon, aubert->GetCarIcon().c_str()) << "the driver's own car icon";
    EXPECT_EQ(record.Car.Power.CV, 300);
    EXPECT_EQ(record.Number, 1);
    EXPECT_EQ(record.RallyWins, 0);
    EXPECT_TRUE(record.Enabled) << "the database lists no drivers to filter";

    // What the database lacks stays empty rather than keeping an earlier driver's values.
    FillDriverRecord(record, aubert, nullptr);
    EXPECT_TRUE(record.Car.Key.IsEmpty());
    EXPECT_EQ(record.Car.Icon, nullptr);
    Driver untouched;
    untouched.Number = 9;
    // A missing driver is treated differently from a missing car: the record isn't touched at all,
    // so the 9 survives even though a car is given.
    FillDriverRecord(untouched, nullptr, car);
    EXPECT_EQ(untouched.Number, 9) << "no driver fills nothing";
}

TEST(RecordFillers, PartyStandingsKeepTheTopThreeAndEveryHumanPlayer)
{
    GameData::EventResult standings;
    ASSERT_TRUE(standings.CreateRallyItems(8));
    // Each entry is its participant (a human's is his player configuration) with the driver
    // he drives.
    ZUN::CObjectId participants[8];
    for (int32_t i = 0; i < 8; ++i) {
        participants[i] = ZUN::CObjectId(("PARTICIPANT_" + std::to_string(i + 1)).c_str());
        const ZUN::CObjectId driver(("DRIVER_" + std::to_string(i + 1)).c_str());
        // The order of adding decides the place: index 0 becomes place 1 and index 7 place 8.
        // Participant and driver ids differ, so matching a human by driver would find nobody.
        ASSERT_TRUE(standings.AddResult(ParticipantId(participants[i]), driver));
    }
    // Human players at places 2, 5 and 7, listed as players 0, 1 and 2.
    const ZUN::CObjectId humans[] = {participants[4], participants[1], participants[6]};
    ZUN::CGrowableArray<RallyPartyStandingsRow> rows;
    ASSERT_TRUE(FillPartyStandings(rows, standings, ZUN::CObjectId("ROSTER_QEL"), humans, 3));
    // Places 1 to 3 stay whoever drives, and 5 and 7 are added for their human players; 4, 6 and 8
    // drop out. Place 2 is both on the podium and human but appears once. Rows of the other
    // drivers carry player number 5.
    struct Expected {
        int32_t position;
        ItemState state;
        int32_t player;
    } expected[] = {{1, DEFAULT, 5}, {2, HIGHLIGHTED, 1}, {3, DEFAULT, 5}, {5, HIGHLIGHTED, 0}, {7, HIGHLIGHTED, 2}};
    ASSERT_EQ(rows.Count(), std::size(expected));
    for (size_t i = 0; i < rows.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].BaseInfo.Position, expected[i].position);
        EXPECT_EQ(rows[i].BaseInfo.State, expected[i].state);
        EXPECT_EQ(rows[i].BaseInfo.PlayerNumber, expected[i].player);
    }
    // Reuses the array that held five rows, so the count of 3 also shows that the filler replaces
    // earlier rows instead of adding to them.
    ASSERT_TRUE(FillPartyStandings(rows, standings, ZUN::CObjectId("ROSTER_QEL"), nullptr, 0));
    EXPECT_EQ(rows.Count(), 3u) << "without players, the podium alone";
}

TEST(RecordFillers, ACarShowsItsNameMakerBarsAndPower)
{
    // The car below is built by hand, but its maker's logo is looked up in the loaded database.
    SampleDatabase sample;
    DB::Vehicle car;
    car.m_oId = ZUN::CObjectId("CAR_TEST");
    car.m_Texts.SetFromName("DB_CAR_TEST", 0);
    car.m_oManufacturer = ZUN::CObjectId("MAKER_BOREAL");
    car.m_szIcon = "CarTest.dds";
    car.m_fMaxSpeed = 7.5f;
    car.m_fAcceleration = 6.0f;
    car.m_fHandling = 8.25f;
    car.m_fOverall = 7.0f;
    car.m_iPowerCV = 290;
    car.m_iPowerRPM = 6500;
    car.m_Traction.SetFromName("DB_TRACTION_4WD", 0);

    Vehicle record;
    FillVehicleRecord(record, &car);
    EXPECT_TRUE(record.Key.EqualsName("CAR_TEST"));
    EXPECT_TRUE(record.Name.HasId(car.m_Texts.GetId()));
    EXPECT_TRUE(record.Description.HasId(car.m_Texts.GetId())) << "the name serves as description";
    EXPECT_STREQ(record.Logo, "Boreal.dds");
    EXPECT_STREQ(record.Icon, "CarTest.dds");
    EXPECT_STREQ(record.TyresLogo, "sponsor_small");
    const float bars[] = {record.MaxSpeedBar, record.AccelerationBar, record.HandlingBar, record.OverallBar};
    const float expected[] = {7.5f, 6.0f, 8.25f, 7.0f};
    for (size_t i = 0; i < std::size(bars); ++i) EXPECT_FLOAT_EQ(bars[i], expected[i]) << i;
    // The car supplies no limits; each is expected to be 10, the scale its bar values are read
    // against.
    for (float limit : {record.MaxSpeedBarLimit, record.AccelerationBarLimit, record.HandlingBarLimit,
                        record.OverallBarLimit})
        EXPECT_FLOAT_EQ(limit, 10.0f);
    EXPECT_EQ(record.Power.CV, 290);
    EXPECT_EQ(record.Power.RPM, 6500);
    EXPECT_TRUE(record.Traction.HasId(car.m_Traction.GetId()));

    // A maker the database lacks keeps the logos the record held.
    car.m_oManufacturer = ZUN::CObjectId("NO_SUCH_MAKER");
    // The record is reused on purpose: Boreal's logo comes from the fill above and must survive a
    // maker that isn't found.
    FillVehicleRecord(record, &car);
    EXPECT_STREQ(record.Logo, "Boreal.dds");

    // No car: the pictures go, the rest stays.
    FillVehicleRecord(record, nullptr);
    for (const char* picture : {record.Icon, record.Logo, record.LogoBig, record.LogoPic, record.TyresLogo})
        EXPECT_EQ(picture, nullptr);
    EXPECT_TRUE(record.Key.EqualsName("CAR_TEST"));
    EXPECT_EQ(record.Power.CV, 290);
}

TEST(RecordFillers, TheDriverFilterListDecidesWhoIsEnabled)
{
    // The mode turns the meaning of the list around. With "yes" the listed Virta is shut out and
    // Aubert stays enabled; with "no" the list names those who are let in, so Virta is enabled and
    // Aubert is not.
    struct Case {
        const char* mode;
        bool aubertEnabled;
        bool virtaEnabled;
    } cases[] = {{"yes", true, false}, {"no", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Built anew for each case, because the filter read below goes into the database and would
        // otherwise still apply to the next mode.
        SampleDatabase fresh;
        dbtest::XmlText doc("DriverFilter.xml", std::string("<ExcludeLists><Exclude Name=\"Driver\" Excluded=\"") + c.mode +
                                                    "\"><Item>PILOT_VIRTA</Item></Exclude></ExcludeLists>");
        ASSERT_NE(doc.Root(), nullptr);
        fresh.db->m_ExcludeList.ReadPackage(doc.Root(), ZUN::CObjectId("PACK_FILTER"));
        // Without this check a missing Virta would go unnoticed: a null driver fills nothing, and
        // the last expectation would read the flag left by Aubert.
        ASSERT_NE(DB::FindPilot(ZUN::CObjectId("PILOT_VIRTA")), nullptr);
        Driver record;
        FillDriverRecord(record, DB::FindPilot(ZUN::CObjectId("PILOT_AUBERT")), nullptr);
        EXPECT_EQ(record.Enabled, c.aubertEnabled);
        FillDriverRecord(record, DB::FindPilot(ZUN::CObjectId("PILOT_VIRTA")), nullptr);
        EXPECT_EQ(record.Enabled, c.virtaEnabled);
    }
}

namespace {

// A challenge run of the player (on player configuration 0) and the ghost, in that order
// or the ghost first; the player's run driven to the line unless he retired from it.
struct ChallengeRun {
    // Needs a loaded database, since the player's participant id comes from player configuration
    // 0. The ghost's time is fixed at 12.5 s, and playerFirst sets the order of the entries
    // whatever the times are.
    ChallengeRun(float playerTime, bool playerFirst, bool playerRetired = false)
    {
        EXPECT_TRUE(run.CreateChallengeItems(2));
        const ParticipantId player(DB::GetPlayerConfigByNumber(0));
        const ParticipantId ghost(ZUN::CObjectId("__Phantom00__"));
        struct Entry {
            ParticipantId who;
            const char* driver;
            float time;
        } entries[] = {{player, "PILOT_AUBERT", playerTime}, {ghost, "PILOT_MORGAN", 12.5f}};
        if (!playerFirst) std::swap(entries[0], entries[1]);
        for (const Entry& e : entries) {
            const ZUN::CObjectId driver(e.driver);
            EXPECT_TRUE(run.AddResult(e.who, driver));
            CAbsVehicleResults results;
            results.fRaceTime = e.time;
            results.bFinish = !(playerRetired && e.who == player);
            // The entry just added is the last one, so its result has to be written before the
            // loop adds the next. Only the retired player is marked as not having finished.
            run.GetResult(run.GetCount() - 1)->SetFromVehicleResults(e.who, driver, results);
        }
    }
    GameData::EventResult run;
};

} // namespace

TEST(RecordFillers, AChallengeIsPassedOnlyBelowTheTimeToBeatAndAtTheLine)
{
    SampleDatabase sample;
    // With an empty configuration id the player's entry couldn't be recognised in the run, and the
    // cases below would fail for the wrong reason.
    ASSERT_FALSE(DB::GetPlayerConfigByNumber(0).IsEmpty());
    const ZUN::CObjectId challenge("CHALLENGE_BRAKING"); // 12.5 s to beat
    const ZUN::CObjectId roster("ROSTER_QEL");
    // Passing needs a finish in less than 12.5 s; mastering needs a finish in first place. So 12.5
    // s in first is mastered but not passed, and 12.0 s in second is passed but not mastered. The
    // saved value affects only the first-time flags: 32 turns off the one for passing, 64 turns
    // off both, and 16 neither.
    struct Case {
        float time;
        bool playerFirst;
        uint32_t saved;
        bool passed, passedFirst, mastered, masteredFirst;
        bool retired = false;
    } cases[] = {
        {12.5f, true, 0, false, false, true, true},  // equal to the time to beat: not passed
        {12.49f, true, 0, true, true, true, true},   {12.0f, false, 0, true, true, false, false},
        {12.0f, true, 32, true, false, true, true},  {12.0f, true, 64, true, false, true, false},
        {12.0f, true, 16, true, true, true, true},   {13.0f, false, 0, false, false, false, false},
        // Retired a few seconds in, ahead of the ghost's time: neither passed nor mastered.
        {4.0f, true, 0, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << (c.playerFirst ? " first" : " second") << " saved " << c.saved
                                        << (c.retired ? " retired" : ""));
        ChallengeRun run(c.time, c.playerFirst, c.retired);
        ChallengeResults record;
        ASSERT_TRUE(FillChallengeResults(record, challenge, roster, run.run, c.saved));
        EXPECT_FLOAT_EQ(record.TimeToBeat, 12.5f);
        EXPECT_EQ(record.Passed, c.passed);
        EXPECT_EQ(record.PassedFirstTime, c.passedFirst);
        EXPECT_EQ(record.Mastered, c.mastered);
        EXPECT_EQ(record.MasteredFirstTime, c.masteredFirst);
        ASSERT_EQ(record.Results.Result.Count(), 2u);
        // Rows keep the order of the run, so the player's row is found from playerFirst. Positions
        // are 1 and 2 in that order, even where the second entry has the better time.
        const BaseResultRow& mine = record.Results.Result[c.playerFirst ? 0 : 1];
        const BaseResultRow& ghost = record.Results.Result[c.playerFirst ? 1 : 0];
        EXPECT_EQ(record.Results.Result[0].Position, 1);
        EXPECT_EQ(record.Results.Result[1].Position, 2);
        EXPECT_EQ(mine.State, HIGHLIGHTED);
        EXPECT_FLOAT_EQ(mine.RaceTime, c.time);
        EXPECT_TRUE(mine.Pilot.Key.EqualsName("PILOT_AUBERT"));
        EXPECT_TRUE(record.CarName.HasId(DB::FindVehicle(ZUN::CObjectId("CAR_ARDENA_A1"))->m_Texts.GetId()))
            << "the name of the player's car";
        EXPECT_EQ(ghost.State, DEFAULT);
        EXPECT_FLOAT_EQ(ghost.RaceTime, 12.5f);
        TextLib::TextEntry ghostName;
        // The ghost's row shows a general ghost name in place of its driver's, while the key still
        // identifies the driver.
        ghostName.SetFromName("GHOST_DRIVER", 0);
        EXPECT_TRUE(ghost.Pilot.Name.HasId(ghostName.GetId()));
        EXPECT_TRUE(ghost.Pilot.Key.EqualsName("PILOT_MORGAN"));
    }
}

TEST(RecordFillers, AChallengeRefusesARunOfAnotherKindAndRebuildsItsRows)
{
    SampleDatabase sample;
    ChallengeResults record;
    ChallengeRun good(12.0f, true);
    // A good fill comes first so that there are two rows and a set flag for the refused run to
    // clear.
    ASSERT_TRUE(FillChallengeResults(record, ZUN::CObjectId("CHALLENGE_BRAKING"), ZUN::CObjectId("ROSTER_QEL"),
                                     good.run, 0));
    ASSERT_EQ(record.Results.Result.Count(), 2u);
    ASSERT_TRUE(record.Passed);

    GameData::EventResult rally;
    ASSERT_TRUE(rally.CreateRallyItems(2));
    ASSERT_TRUE(rally.AddResult(ParticipantId(DB::GetPlayerConfigByNumber(0)), ZUN::CObjectId("PILOT_AUBERT")));
    // The rally has the same player, so only its kind can be the reason for the refusal. The
    // filler returns false but still empties the record, so a caller must not expect the earlier
    // results to remain.
    EXPECT_FALSE(FillChallengeResults(record, ZUN::CObjectId("CHALLENGE_BRAKING"), ZUN::CObjectId("ROSTER_QEL"),
                                      rally, 0));
    EXPECT_EQ(record.Results.Result.Count(), 0u) << "no rows of the earlier run are left";
    EXPECT_FALSE(record.Passed);
}

namespace {

// Passes the career cars it lists, and records what it was asked.
struct OwnedCars : ItemCheck {
    bool Check(int32_t kind, const ZUN::CObjectId& item) const override
    {
        kinds.push_back(kind);
        for (const char* owned : ownedIds)
            if (item.EqualsName(owned)) return true;
        return false;
    }
    std::vector<const char*> ownedIds;
    // Mutable because Check is const, yet has to note the kind of each question for the test to
    // inspect.
    mutable std::vector<int32_t> kinds;
};

// Turns ids back into readable names by trying each candidate. An id that matches none becomes
// "(other)", so an unexpected entry, such as a stale one, fails the comparison instead of
// vanishing.
std::vector<std::string> Names(const ZUN::CGrowableArray<ZUN::CObjectId>& ids,
                               std::initializer_list<const char*> candidates)
{
    std::vector<std::string> names;
    for (const ZUN::CObjectId& id : ids) {
        std::string name = "(other)";
        for (const char* c : candidates)
            if (id.EqualsName(c)) name = c;
        names.push_back(name);
    }
    return names;
}

} // namespace

TEST(RecordFillers, UnteamedCareerCarsOfABrand)
{
    SampleDatabase sample;
    // Next to the sample's two teamed career cars and its unteamed Ardena, another unteamed
    // Ardena and one whose car record is missing.
    dbtest::XmlText doc("MoreCareerCars.xml", "<CareerVehicleList>"
                                              "<CareerVehicle Key=\"CAREER_CAR_GONE\"><VehicleKey>CAR_GONE</VehicleKey></CareerVehicle>"
                                              "<CareerVehicle Key=\"CAREER_CAR_S2_EVO\"><VehicleKey>CAR_ARDENA_S2</VehicleKey></CareerVehicle>"
                                              "</CareerVehicleList>");
    ASSERT_NE(doc.Root(), nullptr);
    // Reading the package adds to the list rather than replacing it: the sample's three cars and
    // these two make the five checked next.
    sample.db->m_CareerVehicleList.ReadPackage(doc.Root(), ZUN::CObjectId("PACK_CARS"));
    ASSERT_EQ(DB::GetCareerVehicleCount(), 5u);
    const std::initializer_list<const char*> all = {"CAREER_CAR_A1", "CAREER_CAR_B4", "CAREER_CAR_S2", "CAREER_CAR_GONE",
                                                    "CAREER_CAR_S2_EVO"};

    ZUN::CGrowableArray<ZUN::CObjectId> ids;
    // Put in to show that the collector empties the list first; if it stayed, the result would
    // begin with "(other)".
    ASSERT_TRUE(ids.PushBack(ZUN::CObjectId("STALE")));
    // CAREER_CAR_GONE must be passed over quietly: its car record is missing, so no brand can be
    // found for it, and the call still succeeds.
    ASSERT_TRUE(CollectUnteamedCareerVehicles(ids, ZUN::CObjectId("MAKER_ARDENA"), false, nullptr));
    EXPECT_EQ(Names(ids, all), (std::vector<std::string>{"CAREER_CAR_S2", "CAREER_CAR_S2_EVO"}))
        << "the teamed A1 is left out, the order is the database's";
    ASSERT_TRUE(CollectUnteamedCareerVehicles(ids, ZUN::CObjectId("MAKER_BOREAL"), false, nullptr));
    EXPECT_EQ(ids.Count(), 0u) << "Boreal's only career car has a team";

    OwnedCars owned;
    // A1 is owned but has a team, so it must not come back. The two recorded questions are for S2
    // and S2_EVO, which shows that team and brand are tested before the check is asked.
    owned.ownedIds = {"CAREER_CAR_S2_EVO", "CAREER_CAR_A1"};
    ASSERT_TRUE(CollectUnteamedCareerVehicles(ids, ZUN::CObjectId("MAKER_ARDENA"), true, &owned));
    EXPECT_EQ(Names(ids, all), (std::vector<std::string>{"CAREER_CAR_S2_EVO"}));
    EXPECT_EQ(owned.kinds, (std::vector<int32_t>{2, 2})) << "asked as career cars, only for the unteamed of the brand";
    ASSERT_TRUE(CollectUnteamedCareerVehicles(ids, ZUN::CObjectId("MAKER_ARDENA"), false, &owned));
    EXPECT_EQ(ids.Count(), 2u) << "the check is not asked without its flag";
    // Asking for the check without supplying one is no error: the call returns true with an empty
    // list, so callers have to look at the count.
    ASSERT_TRUE(CollectUnteamedCareerVehicles(ids, ZUN::CObjectId("MAKER_ARDENA"), true, nullptr));
    EXPECT_EQ(ids.Count(), 0u) << "no check passes none";
}
