// The shared fillers on the sample database: lengths in the player's units, record times,
// dates, stage row texts and nations with the one in use.
#include "game/dataviews/RecordFillers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/ParticipantId.h"
#include "libs/db/Database.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"

using namespace DataView;

namespace {

std::string SampleFiles()
{
    namespace fs = std::filesystem;
    // Relative to the tests' installation root, the whole disk.
    return fs::weakly_canonical(fs::path(QEL_TEST_DATA) / "../../../../sample/installation/files").string().substr(1) + "/";
}

std::u16string ParamText(const TextLib::TextEntry& entry, const char16_t* name)
{
    const TextLib::TextEntryParam* p = entry.FindParam(name);
    if (!p) return u"(unset)";
    return std::u16string(p->text);
}

// Dictionaries that know the two unit texts.
struct Units {
    Units()
    {
        TextDictionaryBuilder builder;
        EXPECT_TRUE(builder.ParseSource("METERS = m\nYARDS = yd\n", nullptr));
        EXPECT_TRUE(builder.Build(&image, nullptr));
        EXPECT_TRUE(set.AddDictionaryImage("Units.ztd", image.data(), image.size()));
    }
    std::vector<uint8_t> image;
    TextDictionarySet set;
};

} // namespace

TEST(RecordFillers, LengthsInMetresOrYardsTruncated)
{
    Units units;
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
            EXPECT_EQ(unit->kind, TextLib::TextEntryParam::kReference);
            EXPECT_TRUE(unit->id.EqualsName(c.unit));
            EXPECT_EQ(unit->row, 0);
        }
    }
}

TEST(RecordFillers, RecordTimesKeepTheirMillisecondsUnpadded)
{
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
    SetDateTimeText(entry, 3, 7, 2009, 5u | (4u << 8) | (9u << 16));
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
    rows[0].Name.SetFromName("STAGE_ONE", 0);
    rows[1].Length = 2000;
    TrackRecord record;
    const char16_t holder[] = u"Aubert";
    std::copy(std::begin(holder), std::end(holder), record.PlayerName);
    record.RecordTime = 65.007f;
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
    for (const DB::LoadFailure& f : db->GetLoadFailures()) ADD_FAILURE() << f.file << ": " << f.reason;
    ASSERT_GT(DB::GetNationCount(), 0u);
    const ZUN::CObjectId fin("FIN");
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
    SampleDatabase()
    {
        db = DB::LoadGameDatabase((SampleFiles() + "Data/DB/").c_str(), SampleFiles().c_str());
        EXPECT_NE(db, nullptr);
    }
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
    const DB::Vehicle* car = DB::FindVehicle(ZUN::CObjectId("CAR_ALPINA_A1"));
    ASSERT_NE(car, nullptr);
    Driver record;
    record.RallyWins = 4;
    FillDriverRecord(record, aubert, car);
    EXPECT_TRUE(record.Key.EqualsName("PILOT_AUBERT"));
    EXPECT_TRUE(record.Nation.Key.EqualsName("FRA"));
    EXPECT_FALSE(record.Nation.InUse) << "no nation is in use on a driver";
    EXPECT_FALSE(record.TeamName.GetId().IsEmpty()) << "the team's name";
    EXPECT_TRUE(record.Car.Key.EqualsName("CAR_ALPINA_A1"));
    EXPECT_EQ(record.Number, 1);
    EXPECT_EQ(record.RallyWins, 0);
    EXPECT_TRUE(record.Enabled) << "the database lists no drivers to filter";

    // What the database lacks stays empty rather than keeping an earlier driver's values.
    FillDriverRecord(record, aubert, nullptr);
    EXPECT_TRUE(record.Car.Key.IsEmpty());
    EXPECT_EQ(record.Car.Icon, nullptr);
    Driver untouched;
    untouched.Number = 9;
    FillDriverRecord(untouched, nullptr, car);
    EXPECT_EQ(untouched.Number, 9) << "no driver fills nothing";
}

TEST(RecordFillers, PartyStandingsKeepTheTopThreeAndEveryHumanPlayer)
{
    GameData::EventResult standings;
    ASSERT_TRUE(standings.CreateRallyItems(8));
    ZUN::CObjectId drivers[8];
    for (int32_t i = 0; i < 8; ++i) {
        drivers[i] = ZUN::CObjectId(("DRIVER_" + std::to_string(i + 1)).c_str());
        ASSERT_TRUE(standings.AddResult(ParticipantId(drivers[i]), drivers[i]));
    }
    // Human players at places 2, 5 and 7, listed as players 0, 1 and 2.
    const ZUN::CObjectId humans[] = {drivers[4], drivers[1], drivers[6]};
    ZUN::CGrowableArray<RallyPartyStandingsRow> rows;
    ASSERT_TRUE(FillPartyStandings(rows, standings, ZUN::CObjectId("ROSTER_QEL"), humans, 3));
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
    ASSERT_TRUE(FillPartyStandings(rows, standings, ZUN::CObjectId("ROSTER_QEL"), nullptr, 0));
    EXPECT_EQ(rows.Count(), 3u) << "without players, the podium alone";
}
