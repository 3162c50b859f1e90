// What the slot list shows of a saved game: each mode's title and detail rows read from
// the slot's header, with names from the shipped sample database.
#include "game/savegame/SaveHeaderObjConverters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "game/savegame/InstalledContent.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/savesystem/SaveHeaderTemplates.h"

using namespace SaveGame;
using SaveSystem::SelectableObj;
using TextLib::TextEntry;

namespace {

// The path is normalised, so the "../" steps vanish from the text even if part of the path does
// not exist. The closing slash lets callers append "Data/DB/" directly.
std::string SampleRoot()
{
    return std::filesystem::weakly_canonical(std::filesystem::path(QEL_TEST_DATA) / "../../../../sample/installation/files")
               .string() +
           "/";
}

// The shipped sample database, loaded as the game's loading worker does.
class SampleDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        DB::ClearGameDataLoaded();
        const std::string folder = SampleRoot() + "Data/DB/";
        // Drops the first character, so an absolute "/a/files/" becomes "a/files/", while the
        // folder passed beside it keeps its leading slash. The two arguments therefore have
        // different forms and cannot be swapped.
        const std::string dataRoot = SampleRoot().substr(1);
        // The worker writes the member db through the reference capture. Joining before the check
        // makes that write visible here and keeps the two local strings alive while the worker
        // reads them.
        std::thread worker([&] { db = DB::LoadGameDatabase(folder.c_str(), dataRoot.c_str()); });
        worker.join();
        // A fatal failure here skips the test body, so the tests can use the database without
        // checking it again. TearDown still runs.
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override
    {
        // The query is shared state that outlives a test, and the content test installs a lambda
        // referring to its own loop variables. Clearing it here keeps later tests from calling
        // into a finished one.
        InstalledContent::SetQuery(nullptr);
        DB::DestroyDatabase();
    }

    // Builds an item as if its header had been read, dated 5 March 09:07 of the given year.
    // Passing -1 turns it into a never saved slot, although the other date fields stay filled.
    template <typename Item>
    static std::unique_ptr<Item> Listed(int16_t year = 2026)
    {
        auto item = std::make_unique<Item>();
        // Needed for any result: the converters refuse an item that is not in the loaded state, as
        // the kStateMissing case further down shows.
        item->m_eState = SelectableObj::kStateLoaded;
        item->m_header.m_sYear = year;
        item->m_header.m_ucDay = 5;
        item->m_header.m_ucMonth = 3;
        item->m_header.m_ucHour = 9;
        item->m_header.m_ucMinute = 7;
        return item;
    }
    // Returns the first row with this id, or null if there is none. The pointer leads into the
    // given rows, so it holds only while they are alive and unchanged.
    static const TextEntry* Row(const ItemDetailRows& rows, const char* id)
    {
        for (const ItemDetailRow& row : rows)
            if (row.first.IsEqual(ZUN::CObjectId(id))) return &row.second;
        return nullptr;
    }
    static std::u16string Param(const TextEntry& entry, const char16_t* name)
    {
        const TextLib::TextEntryParam* p = entry.FindParam(name);
        // The marker keeps an absent parameter apart from one that is present with an empty text,
        // and makes a failed comparison readable.
        return p ? p->text : u"<none>";
    }
    static uint64_t ParamId(const TextEntry& entry, const char16_t* name)
    {
        const TextLib::TextEntryParam* p = entry.FindParam(name);
        return p ? p->id.Get64() : 0;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it spans both the
    // loading and the destruction of the database.
    dbtest::ParseXmlText parse;
    DB::Database* db = nullptr;
};

} // namespace

// A career slot: the player's name as the title; its numbers, the season counted from 1,
// and the date and time as two-digit texts (5 March 09:07: "05", "03", "09", "07").
TEST_F(SampleDatabase, CareerSlotShowsItsNumbersDateAndTime)
{
    auto item = Listed<CareerSaveHeaderObj>();
    CareerSaveHeader& h = item->m_header;
    const std::u16string player = u"Ada";
    // Copies three characters and no terminator, so the expected "Ada" relies on the fresh
    // header's array being zero behind the name.
    std::copy(player.begin(), player.end(), h.m_PlayerName);
    h.m_Completion = 42;
    h.m_Season = 0;
    CareerSaveHeaderObjConverter converter;
    TextEntry title;
    EXPECT_EQ(converter.MakeTitle(title, item.get()), IItemUIConverter::kMade);
    EXPECT_TRUE(title.HasId(ZUN::CObjectId("SAVE_SLOT")));
    EXPECT_EQ(Param(title, u"Index"), u"Ada");

    ItemDetailRows rows;
    ASSERT_EQ(converter.MakeDetails(rows, item.get()), IItemUIConverter::kMade);
    ASSERT_EQ(rows.size(), 13u) << "six labels, five values, the date and the time";
    EXPECT_TRUE(rows[0].first.IsEqual(ZUN::CObjectId("TextInfo01Title")));
    EXPECT_TRUE(rows[0].second.HasId(ZUN::CObjectId("SLOT_SEL_PLAYER_NAME")));
    EXPECT_TRUE(Row(rows, "TextInfoDataTitle")->HasId(ZUN::CObjectId("SLOT_SEL_DATE")));
    EXPECT_EQ(Row(rows, "TextInfo01")->GetLiteralText(), u"Ada");
    EXPECT_EQ(Row(rows, "TextInfo03")->GetLiteralText(), u"42");
    EXPECT_EQ(Row(rows, "TextInfo05")->GetLiteralText(), u"1") << "season 0 is the first";
    const TextEntry& date = *Row(rows, "TextInfoData");
    EXPECT_TRUE(date.HasId(ZUN::CObjectId("DATE")));
    EXPECT_EQ(Param(date, u"Day"), u"05");
    EXPECT_EQ(Param(date, u"Month"), u"03");
    EXPECT_EQ(Param(date, u"Year"), u"2026");
    const TextEntry& time = *Row(rows, "TextInfoTime");
    EXPECT_TRUE(time.HasId(ZUN::CObjectId("TIME_VALUE")));
    EXPECT_EQ(Param(time, u"Hour"), u"09");
    EXPECT_EQ(Param(time, u"Min"), u"07");
}

// Never saved ("Year" -1): the labels, and "EMPTY_SLOT" in every value row of the kind.
TEST_F(SampleDatabase, NeverSavedSlotsShowEmptyInEveryValueRow)
{
    const struct {
        std::unique_ptr<IItemUIConverter> converter;
        std::unique_ptr<SelectableObj> item;
        // Counts the value rows including date and time, so 7 for a career means five values plus
        // those two.
        size_t values;
    } cases[] = {
        {std::make_unique<CareerSaveHeaderObjConverter>(), Listed<CareerSaveHeaderObj>(-1), 7},
        {std::make_unique<PartyChampSaveHeaderObjConverter>(), Listed<PartyChampSaveHeaderObj>(-1), 5},
        {std::make_unique<PartyRallySaveHeaderObjConverter>(), Listed<PartyRallySaveHeaderObj>(-1), 5},
        {std::make_unique<SingleChampSaveHeaderObjConverter>(), Listed<SingleChampSaveHeaderObj>(-1), 7},
        {std::make_unique<SRallySaveHeaderObjConverter>(), Listed<SRallySaveHeaderObj>(-1), 7},
    };
    for (const auto& c : cases) {
        ItemDetailRows rows;
        EXPECT_EQ(c.converter->MakeDetails(rows, c.item.get()), IItemUIConverter::kMade);
        // There is one label fewer than there are values: 7 values give 6 + 7 = 13 rows, 5 values
        // give 4 + 5 = 9.
        ASSERT_EQ(rows.size(), 2 * c.values - 1) << c.values;
        // The labels come first, so the values begin at index values - 1: rows 6 to 12 for seven
        // values, rows 4 to 8 for five.
        for (size_t i = c.values - 1; i < rows.size(); ++i)
            EXPECT_TRUE(rows[i].second.HasId(ZUN::CObjectId("EMPTY_SLOT"))) << i;
    }
}

// A single rally slot: the driver, the rally, the next stage (its place in the high 16
// bits, its number in the low ones), the car and the position, all from the database.
TEST_F(SampleDatabase, SingleRallySlotNamesItsRallyStageDriverAndCar)
{
    auto item = Listed<SRallySaveHeaderObj>();
    SingleRallySaveHeader& h = item->m_header;
    // The header stores record keys, while the rows carry text ids such as "DB_PILOT_LAINE". A
    // match below therefore shows that the record was looked up and its name taken, not that the
    // key was passed through.
    h.m_PilotHash = ZUN::CObjectId("PILOT_LAINE");
    h.m_CarHash = ZUN::CObjectId("CAR_ARDENA_S2");
    h.m_RallyHash = ZUN::CObjectId("RALLY_SAMPLE");
    // Packs to 131074, with 2 in both halves. Places count from 0, so place 2 is shown as "3" of
    // the 3 events.
    h.m_iCurrentEventIndex = (2 << 16) | 2;
    h.m_iNumEvents = 3;
    h.m_iRallyPosition = 4;
    SRallySaveHeaderObjConverter converter;
    TextEntry title;
    EXPECT_EQ(converter.MakeTitle(title, item.get()), IItemUIConverter::kMade);
    EXPECT_EQ(ParamId(title, u"Index"), ZUN::CObjectId("DB_PILOT_LAINE").Get64());

    ItemDetailRows rows;
    ASSERT_EQ(converter.MakeDetails(rows, item.get()), IItemUIConverter::kMade);
    EXPECT_EQ(rows.size(), 13u);
    EXPECT_TRUE(Row(rows, "TextInfo02")->HasId(ZUN::CObjectId("DB_RALLY_SAMPLE")));
    const TextEntry& next = *Row(rows, "TextInfo03");
    EXPECT_TRUE(next.HasId(ZUN::CObjectId("SAVE_UTIL_TEXT")));
    EXPECT_EQ(ParamId(next, u"Element"), ZUN::CObjectId("DB_TRACK_TEST_DOWN").Get64()) << "the third stage";
    EXPECT_EQ(Param(next, u"Index"), u"3");
    EXPECT_EQ(Param(next, u"Total"), u"3");
    EXPECT_EQ(Row(rows, "TextInfo05")->GetLiteralText(), u"4");
    // MakeDetails can change the item's state when a lookup fails, so a successful call has to
    // leave it as loaded.
    EXPECT_EQ(item->m_eState, SelectableObj::kStateLoaded);
}

// A rally or a stage the database does not know marks the slot corrupted; the single rally
// title then reads "CORRUPTED_SAVE". Items of another kind, not read, or null give nothing.
TEST_F(SampleDatabase, UnknownRallyOrStageMarksTheSlotCorrupted)
{
    const struct {
        const char* rally;
        int32_t stageIndex;
    } cases[] = {{"RALLY_GONE", 0}, {"RALLY_SAMPLE", 3 << 16}};
    for (const auto& c : cases) {
        auto item = Listed<SRallySaveHeaderObj>();
        item->m_header.m_RallyHash = ZUN::CObjectId(c.rally);
        item->m_header.m_iCurrentEventIndex = c.stageIndex;
        SRallySaveHeaderObjConverter converter;
        ItemDetailRows rows;
        // The order matters: MakeDetails writes the corrupted state into the item, and the title
        // is then asked of an item already marked.
        EXPECT_EQ(converter.MakeDetails(rows, item.get()), IItemUIConverter::kUnusable) << c.rally;
        EXPECT_EQ(item->m_eState, SelectableObj::kStateCorrupted) << c.rally;
        TextEntry title;
        EXPECT_EQ(converter.MakeTitle(title, item.get()), IItemUIConverter::kUnusable);
        EXPECT_TRUE(title.HasId(ZUN::CObjectId("CORRUPTED_SAVE")));
    }
    auto career = Listed<CareerSaveHeaderObj>();
    auto missing = Listed<PartyRallySaveHeaderObj>();
    missing->m_eState = SelectableObj::kStateMissing;
    PartyRallySaveHeaderObjConverter party;
    // The career item is loaded but of the wrong kind, the party rally item is of the right kind
    // but missing, and the last is null. The casts give the list one common pointer type. In all
    // three cases rows and title must stay untouched.
    for (SelectableObj* item : {static_cast<SelectableObj*>(career.get()), static_cast<SelectableObj*>(missing.get()),
                                static_cast<SelectableObj*>(nullptr)}) {
        ItemDetailRows rows;
        TextEntry title;
        EXPECT_EQ(party.MakeDetails(rows, item), IItemUIConverter::kUnusable);
        EXPECT_EQ(party.MakeTitle(title, item), IItemUIConverter::kUnusable);
        EXPECT_TRUE(rows.empty());
        EXPECT_TRUE(title.GetId().IsEmpty());
    }
}

// Downloadable content a saved game needs: the base content and installed known packs
// are there; an unknown or not installed pack gives 1, with only the labels.
TEST_F(SampleDatabase, ChampionshipSlotNeedsItsContent)
{
    const struct {
        const char* content;
        bool installed;
        // The pairs separate the two conditions. Base content passes though the query says no, and
        // an unknown pack fails though the query says yes, so being installed is not enough
        // without a database record.
        IItemUIConverter::Code code;
    } cases[] = {
        {"DEFAULT_CONTENT", false, IItemUIConverter::kMade},
        {"DLC_PACK_1", true, IItemUIConverter::kMade},
        {"DLC_PACK_1", false, IItemUIConverter::kMissingContent},
        {"DLC_UNKNOWN", true, IItemUIConverter::kMissingContent},
    };
    for (const auto& c : cases) {
        // The lambda holds a reference to this pass's case. It is replaced on the next pass and
        // removed in TearDown.
        InstalledContent::SetQuery([&](const ZUN::CObjectId&) { return c.installed; });
        auto item = Listed<SingleChampSaveHeaderObj>();
        SingleChampSaveHeader& h = item->m_header;
        h.m_RallyHash = ZUN::CObjectId("RALLY_SAMPLE");
        h.m_iCurrentRallyIndex = 0;
        h.m_iNumRallies = 2;
        h.m_aDLCDependency.PushBack(ZUN::CObjectId(c.content).Get64());
        SingleChampSaveHeaderObjConverter converter;
        TextEntry title;
        // Title and details are checked separately because each reports the content code itself.
        EXPECT_EQ(converter.MakeTitle(title, item.get()), c.code) << c.content;
        ItemDetailRows rows;
        EXPECT_EQ(converter.MakeDetails(rows, item.get()), c.code) << c.content;
        if (c.code != IItemUIConverter::kMade) {
            EXPECT_EQ(rows.size(), 6u) << "only the labels";
            // Without the content there are no value rows, so Row would return null for
            // "TextInfo02" and the checks below must not be reached.
            continue;
        }
        const TextEntry& rally = *Row(rows, "TextInfo02");
        // The stored index counts from 0 and is shown plus one, while the total is shown as
        // stored: 0 of 2 reads "1" and "2".
        EXPECT_EQ(Param(rally, u"Index"), u"1") << "the first rally";
        EXPECT_EQ(Param(rally, u"Total"), u"2");
    }
}

// The start-up registers every converter under its id.
TEST(SaveHeaderConverters, RegisteredUnderTheirIds)
{
    // A plain test without the fixture, since registering and creating converters needs no loaded
    // database.
    RegisterSaveHeaderConverters();
    for (const char* name : {"CareerSaveHeaderObjConverter", "PartyChampSaveHeaderObjConverter",
                             "PartyRallySaveHeaderObjConverter", "SingleChampSaveHeaderObjConverter",
                             "SRallySaveHeaderObjConverter"}) {
        IItemUIConverter* converter = ItemUIConverterRegistry::GetInstance()->Create(ZUN::CObjectId(name).Get64());
        ASSERT_NE(converter, nullptr) << name;
        EXPECT_EQ(converter->GetRegistrationId(), ZUN::CObjectId(name).Get64());
        // The caller owns what Create returns and gives it back through MemDeleteObject, once per
        // created converter.
        MemDeleteObject(converter);
    }
}
