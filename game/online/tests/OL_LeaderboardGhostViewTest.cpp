// The time records page: the rows of a stage's time leaderboard as the table shows them
// (rank, name, time, the ghost icon on the first hundred ranks only), the reads it asks
// (from the window before the page, for everyone, friends or around the player), its
// filter, own-row jump, delayed reload and page arrows, and its ghost downloads (locked on
// a fixed stage, the first five terrain parts, the row's file, player and time).
#include "game/online/views/OL_LeaderboardGhostView.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/online/controllers/OL_LeaderboardGhostController.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "game/online/tests/LeaderboardReads.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/network/base/NetworkMemoryPool.h"
#include "libs/network/statistics/StatsResultSet.h"
#include "libs/onlinelib/TimeStatValue.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"
#include "libs/text/TextEntry.h"

namespace leaderboard_times_test {

using Model = OL_LeaderboardTimesModel;
using ONLINE::StatsReadQuery;

// One row the service lists: its rank, player, name, time and clip file.
struct Listed {
    // Starts at 1, while the model's rows start at 0: rank 99 is row 98.
    int32_t rank;
    uint64_t player;
    const char16_t* name;
    float seconds;
    int32_t file;
    // Without a car and a driver by default, so the tests that don't care about the car sheet can
    // leave both out.
    uint32_t vehicle = ONLINE::TimeStatValue::kNoVehicle; // index in the vehicle list
    uint32_t driver = ONLINE::TimeStatValue::kNoDriver;
};

// Builds the set the way the model reads it: the first value of a row packs time, car, driver and
// kind into one 64-bit number, the second is the clip's file id.
NET::StatsResultSet Rows(const std::vector<Listed>& rows, int32_t total)
{
    NET::StatsResultSet set;
    for (const Listed& listed : rows) {
        NET::StatsResultRow& row = set.AddRow();
        row.m_iRank = listed.rank;
        row.m_uiPlayerId = listed.player;
        row.m_sName = listed.name;
        ONLINE::TimeStatValue value;
        value.m_fTime = listed.seconds;
        value.m_uiVehicle = listed.vehicle;
        value.m_uiDriver = listed.driver;
        value.m_uiKind = ONLINE::TimeStatValue::kKindTimeAttack;
        // Both values must exist before they are indexed below.
        row.m_aValues.resize(2);
        row.m_aValues[0].SetInt64(value.Pack());
        row.m_aValues[1].SetInt32(listed.file);
    }
    // The total is the size of the whole leaderboard and not of this answer: three rows may come
    // with a total of 140.
    set.SetTotalCount(total);
    return set;
}

// The reads the page or model asks, answered by the test.
using Reads = LeaderboardReads<Listed, &Rows>;

struct Heard : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
    std::vector<int32_t> events;
};

std::u16string Text(Model& model, int32_t row, uint32_t column)
{
    TextLib::TextEntry text;
    if (!model.GetText(row, column, &text)) return u"<none>";
    return std::u16string(text.GetLiteralText());
}

class LeaderboardTimes : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the pool is ready before a result set is
    // built.
    static void SetUpTestSuite() { NET::InitNetworkMemoryPool(0x200000); }
};

TEST_F(LeaderboardTimes, RowsShowRankNameAndTimeAndTheGhostIconOnlyOnTheFirstHundredRanks)
{
    Reads reads;
    Model model(true);
    model.SetQueue(reads.Queue());
    ASSERT_TRUE(model.FetchFrom(95));
    ASSERT_TRUE(reads.Answer(model, {{99, 1, u"Ninety-nine", 75.5f, 11}, {100, 2, u"Hundred", 76.25f, 12},
                                     {101, 3, u"Hundred one", 77.0f, 13}}, 140));
    // The row count follows the total, so the table can scroll over rows that were not read yet.
    EXPECT_EQ(model.GetRowCount(), 140);
    EXPECT_EQ(Text(model, 98, Model::kColumnRank), u"99");
    EXPECT_EQ(Text(model, 98, Model::kColumnName), u"Ninety-nine");
    // 75.5 s is one minute and 15.5 s.
    EXPECT_EQ(Text(model, 98, Model::kColumnTime), u"01:15.500");
    EXPECT_EQ(Text(model, 50, Model::kColumnRank), u"<none>") << "a row not loaded has no text";
    // Zero-based rows around the limit: 98 and 99 are ranks 99 and 100 and keep their icon, 100 is
    // rank 101 and has none.
    const std::pair<int32_t, bool> cases[] = {{98, true}, {99, true}, {100, false}};
    for (const auto& [row, icon] : cases) {
        SCOPED_TRACE(row);
        ZUN::CObjectId image;
        EXPECT_EQ(model.GetImage(row, Model::kColumnGhost, &image), icon);
        if (icon) EXPECT_TRUE(image.EqualsName("leaderb_ghost"));
    }
    // The same rows without ghosts show no icon at all.
    Model plain(false);
    plain.SetQueue(reads.Queue());
    plain.FetchFrom(-1);
    reads.Answer(plain, {{1, 1, u"First", 70.0f, 1}}, 1);
    ZUN::CObjectId image;
    // Rank 1 would have the icon in the other model, so its absence comes from the constructor's
    // false.
    EXPECT_FALSE(plain.GetImage(0, Model::kColumnGhost, &image));
}

TEST_F(LeaderboardTimes, AReadStartsBeforeThePageByTheWayThePageTurnedAndOnlyItsOwnAnswerCounts)
{
    Reads reads;
    Model model(true);
    model.SetQueue(reads.Queue());
    Heard heard;
    model.AddObserver(&heard);
    // Pairs of window offset index and expected first row for a read at row 100: index 0 starts at
    // the row itself, 1 starts 60 rows earlier (40) and 2 starts 20 rows earlier (80).
    const std::pair<int32_t, int32_t> windows[] = {{0, 100}, {1, 40}, {2, 80}};
    for (const auto& [offset, first] : windows) {
        model.SetWindowOffsetIndex(offset);
        ASSERT_TRUE(model.FetchFrom(100));
        EXPECT_EQ(reads.asked.back().m_iFirstRow, first) << "window offset " << offset;
        EXPECT_EQ(reads.asked.back().m_iRowCount, Model::kQuerySize);
    }
    model.SetWindowOffsetIndex(1);
    // 10 minus 60 would be -50, so the start is held at 0.
    model.FetchFrom(10);
    EXPECT_EQ(reads.asked.back().m_iFirstRow, 0) << "never before the first row";
    // One started event for each of the four reads, three from the loop and one after it, although
    // none has been answered yet.
    EXPECT_EQ(heard.events, (std::vector<int32_t>(4, Model::kEventRequestStarted)));

    // Ids are compared so that the end of a read belonging to someone else doesn't make this model
    // announce rows.
    EXPECT_FALSE(model.OnReadEnded(reads.next + 5)) << "another page's read";
    EXPECT_TRUE(model.OnReadEnded(reads.next));
    EXPECT_EQ(heard.events.back(), Model::kEventRowsArrived);
    // The id is spent with the first end; a repeated one must not announce the rows again.
    EXPECT_FALSE(model.OnReadEnded(reads.next)) << "told once";
    // The listener was declared after the model and is destroyed before it, so it is taken off
    // while it still exists.
    model.RemoveObserver(&heard);
}

// The page over a sample database, its reads answered by the test.
class TimeRecordsPage : public ShippedMatchDataFixture {
protected:
    // 119, below the 1000 and up that Ranks gives its players, so the local player is found just
    // where a test puts him.
    static constexpr uint64_t kSelf = 0x77;
    static void SetUpTestSuite() { NET::InitNetworkMemoryPool(0x200000); }
    void SetUp() override
    {
        ShippedMatchDataFixture::SetUp();
        DB::Database* db = DB::LoadGameDatabase(QEL_SAMPLE_FILES "/Data/DB/");
        ASSERT_NE(db, nullptr);
        // The stages' surfaces are the build's, measured on their lines.
        ASSERT_TRUE(dbtest::UseBuiltStages(*db, QEL_SAMPLE_BUILT_STAGES));
        // Everything the page talks to is set before OnShow, so that it is in place when the first
        // Update asks for rows.
        page.SetStatsQueue(reads.Queue());
        page.SetLocalPlayer(kSelf);
        page.SetGhostController(&controller);
        page.SetDialogDispatcher(&dialogs);
        page.OnShow();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the database was loaded after the base fixture was ready, so it
        // goes first.
        DB::DestroyDatabase();
        ShippedMatchDataFixture::TearDown();
    }
    // The page's first read, answered.
    void Open(const std::vector<Listed>& rows, int32_t total)
    {
        // The page asks for its rows in an update and not when shown. Without this frame there
        // would be no reader to answer.
        page.Update(0.016f);
        ASSERT_FALSE(reads.readers.empty());
        reads.Answer(*page.GetModel(), rows, total);
    }
    static std::vector<Listed> Ranks(int32_t from, int32_t count)
    {
        std::vector<Listed> rows;
        // Ranks(31, 20) gives ranks 31 to 50, players 1031 to 1050, times from 60 s in steps of
        // one second and files from 500. Rank and player rise together, so a mixed-up row shows.
        for (int32_t i = 0; i < count; ++i) rows.push_back({from + i, uint64_t(1000 + from + i), u"P", 60.0f + i, 500 + i});
        return rows;
    }

    Reads reads;
    ScriptedMessageDispatcher dialogs;
    OL_LeaderboardGhostController controller{nullptr, nullptr, nullptr, nullptr, &dialogs};
    // Declared last and so destroyed first, while the reads, the dispatcher and the controller it
    // was given still exist.
    OL_LeaderboardGhostView page{nullptr};
};

TEST_F(TimeRecordsPage, TheFirstReadIsTheFirstStagesRecordsForEveryone)
{
    page.Update(0.016f);
    ASSERT_EQ(reads.asked.size(), 1u);
    EXPECT_EQ(reads.asked[0].m_iKind, StatsReadQuery::kPage);
    EXPECT_EQ(reads.asked[0].m_iFirstRow, 0);
    EXPECT_TRUE(page.GetStage().EqualsName("TRACK_TEST_UP")) << "the first rally's first stage";
    EXPECT_EQ(page.GetModel()->GetReader()->GetTrack(), DB::FindTrack(ZUN::CObjectId("TRACK_TEST_UP")));
    // The first read has not been answered yet; waiting for it must not make the page ask again.
    page.Update(0.016f);
    EXPECT_EQ(reads.asked.size(), 1u) << "asked once";
}

TEST_F(TimeRecordsPage, TheFilterSwitchedTwiceIsBackToEveryoneAndTheButtonTextFollows)
{
    Open(Ranks(1, 3), 3);
    page.HandleAction("FILTER_CHANGE");
    EXPECT_EQ(page.GetFilter(), OL_LeaderboardBaseView::kFriends);
    EXPECT_EQ(page.GetFilterButtonText(), 2);
    // Friends are read by their ids and not as a range of ranks, so the kind of query changes with
    // the filter.
    EXPECT_EQ(reads.asked.back().m_iKind, StatsReadQuery::kPlayersById);
    page.HandleAction("FILTER_CHANGE");
    EXPECT_EQ(page.GetFilter(), OL_LeaderboardBaseView::kAllPlayers);
    EXPECT_EQ(page.GetFilterButtonText(), 1);
    EXPECT_EQ(reads.asked.back().m_iKind, StatsReadQuery::kPage);
    // The opening read and one per switch, with no Update in between: the filter doesn't wait for
    // the reload delay.
    EXPECT_EQ(reads.asked.size(), 3u) << "each switch reloads at once";
}

TEST_F(TimeRecordsPage, YourAmongFriendsNeverReadsAndAmongEveryoneLandsOnTheOwnPageAndRow)
{
    Open(Ranks(1, 3), 3);
    page.HandleAction("FILTER_CHANGE");
    std::vector<Listed> friends = Ranks(1, 14);
    // Row 12 on pages of ten rows: page 12 / 10 = 1 and row 12 % 10 = 2, both counted from 0.
    friends[12].player = kSelf;
    reads.Answer(*page.GetModel(), friends, 14);
    const size_t asked = reads.asked.size();
    page.HandleAction("YOUR");
    EXPECT_EQ(reads.asked.size(), asked) << "among friends the loaded rows are searched";
    EXPECT_EQ(page.GetCurrentPage(), 1);
    EXPECT_EQ(page.GetHighlightedRow(), 2);

    page.HandleAction("FILTER_CHANGE");
    reads.Answer(*page.GetModel(), Ranks(1, 3), 3);
    page.HandleAction("YOUR");
    // Two more reads than before: one from switching the filter back and one from the jump, which
    // needs the server's rows around the player.
    ASSERT_EQ(reads.asked.size(), asked + 2);
    EXPECT_EQ(reads.asked.back().m_iKind, StatsReadQuery::kAroundLocalPlayer);
    std::vector<Listed> around = Ranks(31, 20);
    // Ranks start at 31, so index 16 is rank 47, which is row 46: page 4, row 6.
    around[16].player = kSelf; // rank 47
    reads.Answer(*page.GetModel(), around, 200);
    EXPECT_EQ(page.GetCurrentPage(), 4);
    EXPECT_EQ(page.GetHighlightedRow(), 6);
    EXPECT_EQ(page.GetModel()->GetQueryKind(), StatsReadQuery::kPage) << "the next read is for everyone again";

    // Not found around him: nothing to show and the page says so.
    page.HandleAction("YOUR");
    // The same ranks, but none of the players is the local one.
    reads.Answer(*page.GetModel(), Ranks(31, 20), 200);
    EXPECT_STREQ(page.GetLastPageTransition(), OL_LeaderboardBaseView::kNothingFound);
    // The rows that did arrive are dropped, so the table doesn't show a stretch that has nothing
    // to do with the player.
    EXPECT_EQ(page.GetModel()->GetReader()->GetRows().GetRowsHeld(), 0);
}

TEST_F(TimeRecordsPage, ChangesWithinTheDelayMakeOneReloadOnceTheSelectionRested)
{
    Open(Ranks(1, 3), 3);
    const size_t asked = reads.asked.size();
    page.Reload(true);
    // Half a second, a new change, half a second more: one second in all, but just 0.5 s since the
    // last change, which is what counts.
    page.Update(0.5f);
    page.Reload(true);
    page.Update(0.5f);
    EXPECT_EQ(reads.asked.size(), asked) << "the second change restarted the wait";
    EXPECT_TRUE(page.IsReloadPending());
    // Now 0.86 s have passed since the last change and the one pending reload runs.
    page.Update(0.36f);
    EXPECT_EQ(reads.asked.size(), asked + 1);
    EXPECT_FALSE(page.IsReloadPending());
    page.Update(1.0f);
    EXPECT_EQ(reads.asked.size(), asked + 1) << "one reload";
}

TEST_F(TimeRecordsPage, ThePagesTurnWithinTheRowsOnlyAndAskTheirWindow)
{
    Open(Ranks(1, 25), 25);
    EXPECT_EQ(page.GetPageCount(), 3);
    EXPECT_FALSE(page.TurnPage(false)) << "nothing before the first page";
    SInputMessage next;
    next.code = OL_LeaderboardBaseView::kPageNextCode;
    // 25 rows make pages 0, 1 and 2. Two of the four presses turn the page and the other two must
    // have no effect.
    for (int i = 0; i < 4; ++i) page.OnInputPress(next);
    EXPECT_EQ(page.GetCurrentPage(), 2) << "never past the last page";
    EXPECT_FALSE(page.TurnPage(true));
    SInputMessage back;
    back.code = OL_LeaderboardBaseView::kPagePreviousCode;
    page.OnInputPress(back);
    EXPECT_EQ(page.GetCurrentPage(), 1);
    // Turning back has set the window offset to the one that starts 60 rows earlier, so a read at
    // row 60 begins at 0. The offset of 20 rows would give 40.
    page.GetModel()->FetchFrom(60);
    EXPECT_EQ(reads.asked.back().m_iFirstRow, 0) << "paging back asks from 60 rows before";
}

TEST_F(TimeRecordsPage, ARowsMenuOffersItsGhostOnTheRanksThatKeepIt)
{
    CXR_OLBaseViewHelper helper(&dialogs);
    page.SetViewHelper(&helper);
    // Holds the scripted answer back, so the menu stays as it was posted while its entries are
    // looked at.
    dialogs.SetAnswerDelay(1000);
    Open({{1, 0x4242, u"guest", 75.5f, 9001}}, 1);
    ASSERT_TRUE(page.OpenRowMenu());
    ASSERT_FALSE(dialogs.GetRequests().empty());
    const auto& menu = dialogs.GetRequests().back();
    EXPECT_TRUE(menu.dialog.EqualsName(CXR_OLBaseViewHelper::kDropDownDialog));
    bool ghost = false;
    // The entry is recognised by its name alone; its value doesn't matter here.
    for (const auto& p : menu.params) ghost = ghost || p.first == "GHOST_DOWNLOAD";
    EXPECT_TRUE(ghost);
    EXPECT_EQ(page.GetMenuPlayer(), 0x4242u);
}

TEST_F(TimeRecordsPage, TheRowsMenusGhostAnswerAsksToConfirmTheDownloadOnce)
{
    CXR_OLBaseViewHelper helper(&dialogs);
    page.SetViewHelper(&helper);
    Open({{1, 0x4242, u"guest", 75.5f, 9001}}, 1);
    dialogs.SetAnswerDelay(0);
    dialogs.SetAnswer("GHOST_DOWNLOAD");
    ASSERT_TRUE(page.OpenRowMenu());
    const size_t menu = dialogs.GetRequests().size();
    // The answer is scripted but not delivered yet, as that takes ProcessQueue, so this frame must
    // do nothing.
    page.Update(0.016f);
    EXPECT_EQ(dialogs.GetRequests().size(), menu) << "nothing before the menu has answered";
    dialogs.ProcessQueue();
    // Raised before the update that posts the confirmation, so that the new dialog isn't answered
    // with the menu's scripted answer.
    dialogs.SetAnswerDelay(1000);
    page.Update(0.016f);
    ASSERT_EQ(dialogs.GetRequests().size(), menu + 1);
    EXPECT_TRUE(dialogs.GetRequests().back().dialog.EqualsName("CONFIRM_DOWNLOAD_COMPLETED"));
    page.Update(0.016f);
    EXPECT_EQ(dialogs.GetRequests().size(), menu + 1) << "the answer is taken once";
}

// A row's car: its menu offers the car's sheet, whose answer posts "ONLINE_CAR_INFO" with the
// car's and the driver's record ids ("none" for a row without a driver) and the page's
// kilometre flag; a row without a car offers none and asks for nothing.
TEST_F(TimeRecordsPage, TheRowsMenusCarAnswerShowsTheSheetOfTheRowsCarAndDriver)
{
    ASSERT_GT(DB::GetVehicleCount(), 0u);
    ASSERT_NE(DB::GetPilot(0), nullptr);
    // The dialog carries record ids and not the list indexes the row holds, so the expected texts
    // are read from the first car and the first driver.
    const std::string car = std::to_string(DB::GetVehicle(0)->m_iXLastId);
    const std::string driver = std::to_string(DB::GetPilot(0)->GetXLastId());
    struct Case {
        uint32_t vehicle, pilot;
        const char* offered; // the menu's car entry, "<none>" when not offered
        std::string carParam, pilotParam;
    } cases[] = {
        {0, 0, "CAR_INFO", car, driver},
        {0, ONLINE::TimeStatValue::kNoDriver, "CAR_INFO", car, "none"},
        {ONLINE::TimeStatValue::kNoVehicle, 0, "<none>", "", ""},
    };
    CXR_OLBaseViewHelper helper(&dialogs);
    page.SetViewHelper(&helper);
    // The page asks for its first rows once, so Open works for the first case; the later ones
    // answer the same reader again with a new row.
    bool opened = false;
    for (const Case& c : cases) {
        if (!opened) {
            Open({{1, 0x4242, u"guest", 75.5f, 9001, c.vehicle, c.pilot}}, 1);
            opened = true;
        } else {
            reads.Answer(*page.GetModel(), {{1, 0x4242, u"guest", 75.5f, 9001, c.vehicle, c.pilot}}, 1);
        }
        dialogs.SetAnswerDelay(0);
        dialogs.SetAnswer("CAR_INFO");
        ASSERT_TRUE(page.OpenRowMenu());
        const auto& menu = dialogs.GetRequests().back();
        std::string entry = "<none>";
        for (const auto& p : menu.params)
            if (p.first == "CAR_INFO") entry = p.first;
        EXPECT_EQ(entry, c.offered) << c.vehicle;
        // Counted with the menu already posted, so one more request means the sheet.
        const size_t asked = dialogs.GetRequests().size();
        dialogs.ProcessQueue();
        dialogs.SetAnswerDelay(1000);
        page.Update(0.016f);
        if (c.carParam.empty()) {
            EXPECT_EQ(dialogs.GetRequests().size(), asked) << "no car, no sheet";
            // The direct call is refused as well, so the missing menu entry is not the only thing
            // that stops a sheet for a row without a car.
            EXPECT_FALSE(page.ShowCarInfo());
            continue;
        }
        ASSERT_EQ(dialogs.GetRequests().size(), asked + 1) << c.vehicle;
        const auto& sheet = dialogs.GetRequests().back();
        EXPECT_TRUE(sheet.dialog.EqualsName("ONLINE_CAR_INFO"));
        // Comparing whole maps ignores the order of the parameters but fails on a missing or an
        // additional one.
        std::map<std::string, std::string> got;
        for (const auto& p : sheet.params) got[p.first] = p.second.GetStringRef().c_str();
        EXPECT_EQ(got, (std::map<std::string, std::string>{{"CAR", c.carParam}, {"PILOT", c.pilotParam}, {"KILOMETERS", "TRUE"}}));
        EXPECT_NE(page.GetCarInfoRequest(), 0u);
        page.Update(0.016f);
        EXPECT_EQ(dialogs.GetRequests().size(), asked + 1) << "the answer is taken once";
    }
}

TEST_F(TimeRecordsPage, AConfirmedDownloadHandsTheRowsFilePlayerAndTimeToTheController)
{
    Open({{1, 0x4242, u"guest", 75.5f, 9001}}, 1);
    ASSERT_TRUE(page.IsGhostAvailable());
    dialogs.SetAnswerDelay(0);
    ASSERT_TRUE(page.AskDownload());
    ASSERT_EQ(dialogs.GetRequests().size(), 1u);
    EXPECT_TRUE(dialogs.GetRequests()[0].dialog.EqualsName("CONFIRM_DOWNLOAD_COMPLETED"));
    // Set after the question was posted and before the queue runs, which is when the answer is
    // delivered.
    dialogs.SetAnswer("DOWNLOAD_CONFIRMED");
    dialogs.ProcessQueue();
    OL_LeaderboardGhostController::Online online;
    std::vector<int32_t> files;
    online.startDownload = [&files](NET::GameClipData& clip) {
        files.push_back(clip.fileId);
        return 1;
    };
    // The transfer function has to be in place before the Update below, because that is where the
    // page takes the answer and starts the download.
    controller.SetOnline(std::move(online));
    page.Update(0.016f);
    EXPECT_EQ(files, (std::vector<int32_t>{9001}));
    EXPECT_EQ(controller.GetClipRequest().id, 0x4242u);
    // The row's time goes along so that the controller can compare it with the time in the clip
    // once that has arrived.
    EXPECT_FLOAT_EQ(controller.GetRowTime(), 75.5f);
    EXPECT_TRUE(controller.GetSaveDelegate().GetStage().EqualsName("TRACK_TEST_UP"));
    EXPECT_EQ(controller.GetPhase(), OL_LeaderboardGhostController::kDownloading);
    EXPECT_FALSE(page.AskDownload()) << "one download at a time";
}

TEST_F(TimeRecordsPage, RowsPastTheHundredthOfferNoGhost)
{
    Open(Ranks(95, 10), 300);
    SInputMessage next;
    next.code = OL_LeaderboardBaseView::kPageNextCode;
    // Nine turns from page 0 lead to page 9, rows 90 to 99, the last page whose ranks keep a
    // ghost. The next one starts at row 100, rank 101.
    for (int i = 0; i < 9; ++i) page.OnInputPress(next);
    EXPECT_EQ(page.GetCurrentPage(), 9);
    EXPECT_TRUE(page.IsGhostAvailable()) << "rank 91 to 100";
    page.OnInputPress(next);
    EXPECT_EQ(page.GetCurrentPage(), 10);
    EXPECT_FALSE(page.IsGhostAvailable()) << "rank 101";
    EXPECT_FALSE(page.AskDownload());
}

TEST_F(TimeRecordsPage, AStageWithMoreThanFiveTerrainPartsShowsTheFirstFive)
{
    EXPECT_EQ(page.GetShownTerrains(), 1) << "the hill stage is tarmac all through";
    // The lookup gives a const track; the cast lets the test add parts to the loaded record
    // itself, which is the one the page will read.
    auto* track = const_cast<DB::Track*>(DB::FindTrack(ZUN::CObjectId("TRACK_TEST_DOWN")));
    ASSERT_NE(track, nullptr);
    // The stage's parts are the database's: it frees them.
    while (track->m_aTerrain.Count() < 7) {
        auto* part = MemNew<DB::TrackTerrain>();
        ASSERT_NE(part, nullptr);
        part->m_oId = ZUN::CObjectId("TARMAC");
        part->m_iPercentage = 10;
        track->m_aTerrain.PushBack(part);
    }
    // Selecting the stage makes the page count the parts again. There are seven by now, two more
    // than it has places for.
    ASSERT_TRUE(page.SelectStage(track->GetId()));
    EXPECT_EQ(page.GetShownTerrains(), OL_LeaderboardGhostView::kTerrainParts);
}

TEST_F(TimeRecordsPage, AFixedStageLocksBothSwitchesOnTheEventsStage)
{
    ZUN::CXR_MetadataRegistryContext registry;
    // Not the controller the page was given: the two share nothing but the registry, so the lock
    // can reach the page by ReceiveData alone.
    OL_LeaderboardGhostController fixing{nullptr, &registry, nullptr, nullptr, &dialogs};
    fixing.SetStageLock(true, ZUN::CObjectId("TRACK_COAST_OPEN"));
    page.ReceiveData(&registry);
    EXPECT_TRUE(page.IsSelectionLocked());
    EXPECT_TRUE(page.GetStage().EqualsName("TRACK_COAST_OPEN"));
    // Only the stage was fixed, so the page has to find the rally that contains it.
    EXPECT_TRUE(page.GetRally().EqualsName("RALLY_SAMPLE_COAST")) << "the stage's rally";
    EXPECT_FALSE(page.SelectRally(ZUN::CObjectId("RALLY_SAMPLE")));
    EXPECT_FALSE(page.SelectStage(ZUN::CObjectId("TRACK_TEST_UP")));
    EXPECT_TRUE(page.GetStage().EqualsName("TRACK_COAST_OPEN"));

    // Lifting the lock takes both steps again: the controller publishes the change, and the page
    // goes by it after its next ReceiveData.
    fixing.SetStageLock(false, ZUN::CObjectId());
    page.ReceiveData(&registry);
    EXPECT_FALSE(page.IsSelectionLocked());
    EXPECT_TRUE(page.SelectStage(ZUN::CObjectId("TRACK_TEST_UP")));
}

} // namespace leaderboard_times_test
