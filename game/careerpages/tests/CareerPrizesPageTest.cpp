// The prizes page over the sample database and a new career: the prize list's order, the
// sequence and the browsing bounds, the panels of the item, staff and contract prizes, the
// records the prizes and rewards pages clear when they go, and the table's animation and
// arrow rules apart from its movie.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fsm/tests/RecordingFlow.h"
#include "game/career/CareerMacroController.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerPrizeNotices.h"
#include "game/careerpages/CareerPrizesController.h"
#include "game/careerpages/CareerPrizesTable.h"
#include "game/careerpages/CareerPrizesView.h"
#include "game/careerpages/CareerRaceResultRewardsController.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerPrizesDataView.h"
#include "game/dataviews/CareerRaceResultRewardsDataView.h"
#include "game/gamedata/career/CareerUnlockInfo.h"
#include "game/gamedata/containers/CareerConfig.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Database.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/PageFactory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace career_prizes_page_test {

using ZUN::CObjectId;
using Prize = CareerPrizesController::Prize;

std::vector<uint32_t> Kinds(const std::vector<Prize>& prizes)
{
    std::vector<uint32_t> kinds;
    for (const Prize& p : prizes) kinds.push_back(p.kind);
    return kinds;
}

// Every kind recorded, in an order of its own: the page lists them in its order, one entry
// for all the new staff and one for all the new mechanics.
TEST(CareerPrizeList, ThePrizesComeInTheirKindsOrder)
{
    GameData::CareerUnlockInfo record;
    record.AppendQelTeam(CObjectId("TEAM_A"));
    record.AppendGarageEmployee(3, CObjectId(), 0);
    record.AppendGarageEmployee(4, CObjectId(), 0);
    record.AppendOfficeEmployee(2, CObjectId(), 0);
    record.AppendGarageSlot(1, CObjectId(), 0);
    record.AppendOfficeSlot(1, CObjectId(), 0);
    record.AppendOfficeSlot(2, CObjectId(), 0);
    record.AppendDBItem(GameData::CareerUnlockInfo::kVehicle, CObjectId("CAR"), CObjectId(), 0);
    record.AppendDBItem(GameData::CareerUnlockInfo::kEvent, CObjectId("EVENT"), CObjectId(), 0);
    record.AppendDBItem(GameData::CareerUnlockInfo::kLivery, CObjectId("LIVERY"), CObjectId(), 0);
    record.AppendDBItem(GameData::CareerUnlockInfo::kColor, CObjectId("COLOR_A"), CObjectId(), 0);
    record.AppendDBItem(GameData::CareerUnlockInfo::kColor, CObjectId("COLOR_B"), CObjectId(), 0);
    record.AppendDBItem(GameData::CareerUnlockInfo::kRaceProgram, CObjectId("PROGRAM"), CObjectId(), 0);
    record.AppendCredits(100, 10, CObjectId("OBJ"), 0);
    const std::vector<Prize> prizes = CareerPrizesController::BuildPrizeList(&record);
    EXPECT_EQ(Kinds(prizes), (std::vector<uint32_t>{0, 1, 1, 2, 3, 7, 8, 8, 10, 9, 11, 13}))
        << "the money prizes are the rewards page's";
    // Each entry points into its own list, in that list's order.
    ASSERT_EQ(prizes.size(), 12u);
    EXPECT_EQ(prizes[1], (Prize{1, 0}));
    EXPECT_EQ(prizes[2], (Prize{1, 1}));
    EXPECT_EQ(prizes[7], (Prize{8, 1}));
    EXPECT_TRUE(CareerPrizesController::BuildPrizeList(nullptr).empty());
    record.ClearCounts();
    EXPECT_TRUE(CareerPrizesController::BuildPrizeList(&record).empty());
}

class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        if (classId.IsEqual(DataView::CareerPrizesDataView::ClassId())) return &prizes;
        if (classId.IsEqual(DataView::CareerRaceResultRewardsDataView::ClassId())) return &rewards;
        return nullptr;
    }
    DataView::CareerPrizesDataView prizes;
    DataView::CareerRaceResultRewardsDataView rewards;
};

// Whether the entry is the dictionary text of that name.
bool IsText(const TextLib::TextEntry& text, const char* name) { return text.GetId().IsEqual(CObjectId(name)); }

class CareerPrizesPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(&views);
        if (HasFatalFailure()) return;
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        unlocks = career->GetModule<ICareerUnlockableItemsModule>();
        ASSERT_NE(unlocks, nullptr);
        record().ClearCounts();
    }
    void TearDown() override
    {
        career.reset();
        database.Unload();
    }
    GameData::CareerUnlockInfo& record() { return career->GetConfig().UnlockInfo; }
    // The movie's end of the prize on screen.
    static void EndPrize(CareerPrizesController& page) { page.HandleAction("FRM_slow_end", ZUN::GVariant(), CObjectId()); }
    static void Send(CareerPrizesController& page, const char* event)
    {
        page.HandleAction(event, ZUN::GVariant(), CObjectId());
    }

    std::unique_ptr<CareerMacroController> career;
    ICareerUnlockableItemsModule* unlocks = nullptr;
    Views views;
    SampleCareerDatabase database;
};

// The first steps' rally pays, at every place its table holds, the rookie-done token: its
// grant opens the rookie season (locked before), which heads the prizes shown next.
TEST_F(CareerPrizesPage, TheFirstStepsRallysPlaceRewardOpensTheRookieSeason)
{
    const DB::CareerEvent* firstSteps = DB::FindCareerEvent(CObjectId("EVENT_FIRST_STEPS"));
    ASSERT_NE(firstSteps, nullptr);
    const CObjectId token("TOKEN_ROOKIE_DONE");
    size_t places = 0;
    for (; const DB::CareerReward* reward = DB::GetCareerOrganizationReward(firstSteps->m_oOrganizationRewards, places);
         ++places) {
        bool holds = false;
        for (const CObjectId& t : reward->m_aTokens) holds = holds || t.IsEqual(token);
        EXPECT_TRUE(holds) << "place " << places + 1;
    }
    EXPECT_GE(places, 6u) << "a place for each of the sample's drivers";

    const CObjectId rookie("PROGRAM_ROOKIE");
    EXPECT_FALSE(unlocks->IsItemUnlocked(CareerPrizesController::kRaceProgram, rookie));
    const DB::CareerReward* last = DB::GetCareerOrganizationReward(firstSteps->m_oOrganizationRewards, places - 1);
    ASSERT_NE(last, nullptr);
    unlocks->GrantSourcedReward(*last, CObjectId(), 0, CObjectId(), CObjectId());
    EXPECT_TRUE(unlocks->IsItemUnlocked(CareerPrizesController::kRaceProgram, rookie));
    const std::vector<Prize> prizes = CareerPrizesController::BuildPrizeList(unlocks->GetPendingPrizes());
    ASSERT_FALSE(prizes.empty());
    EXPECT_EQ(prizes[0], (Prize{CareerPrizesController::kRaceProgram, 0}));
    const GameData::CareerUnlockInfoDBItem* item = record().GetDBItem(int32_t(CareerPrizesController::kRaceProgram), 0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->ItemID.IsEqual(rookie));
}

// A single prize is the last from the start; once played the arrows stay blocked and
// browsing goes nowhere.
TEST_F(CareerPrizesPage, ASinglePrizeIsLastFromTheStartAndBlocksBothArrows)
{
    record().AppendDBItem(GameData::CareerUnlockInfo::kColor, CObjectId("COLOR_SILVER"), CObjectId(), 0);
    RecordingFlow flow;
    CareerPrizesController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    ASSERT_EQ(page.GetPrizes().size(), 1u);
    EXPECT_TRUE(views.prizes.Last.Get());
    EXPECT_TRUE(views.prizes.ColorVisible.Get());
    EXPECT_EQ(views.prizes.TypeOfAnim.Get(), 1u) << "a paint's animation";
    EXPECT_TRUE(IsText(views.prizes.SubTitle.Get(), "CAREER_NEW_UNLOCKED_PAINT"));
    EXPECT_FALSE(views.prizes.ShowConfirm.Get()) << "the last prize hides the prompt while it plays";
    EXPECT_TRUE(views.prizes.LeftBlocked.Get() && views.prizes.RightBlocked.Get());

    page.HandleAction("FRM_last_end", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(page.IsBrowsing());
    EXPECT_TRUE(views.prizes.ShowConfirm.Get());
    EXPECT_TRUE(IsText(views.prizes.ConfirmLabel.Get(), "CONFIRM"));
    EXPECT_TRUE(views.prizes.LeftBlocked.Get()) << "nothing before the only prize";
    EXPECT_TRUE(views.prizes.RightBlocked.Get());
    for (const char* event : {"LEFT_PRESSED", "RIGHT_PRESSED"}) {
        Send(page, event);
        EXPECT_EQ(page.GetBrowseIndex(), 0u) << event;
    }
    Send(page, "FRM_switch");
    EXPECT_TRUE(views.prizes.LeftBlocked.Get() && views.prizes.RightBlocked.Get());
    EXPECT_TRUE(flow.labels.empty());
}

// The sequence plays every prize with the arrows blocked, a confirm only hurries it on;
// then browsing stops at both ends, the arrows follow the prize shown and a confirm leaves.
TEST_F(CareerPrizesPage, TheSequencePlaysThenBrowsingStopsAtBothEnds)
{
    record().AppendDBItem(GameData::CareerUnlockInfo::kColor, CObjectId("COLOR_SILVER"), CObjectId(), 0);
    record().AppendDBItem(GameData::CareerUnlockInfo::kRaceProgram, CObjectId("PROGRAM_ROOKIE"), CObjectId(), 0);
    record().AppendGarageSlot(1, CObjectId(), 0);
    RecordingFlow flow;
    CareerPrizesController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    EXPECT_EQ(Kinds(page.GetPrizes()), (std::vector<uint32_t>{0, 1, 10}));
    EXPECT_FALSE(views.prizes.Last.Get());
    EXPECT_TRUE(views.prizes.ProgramVisible.Get()) << "the programme first";
    EXPECT_FALSE(views.prizes.IconInNewEventMode.Get());
    EXPECT_TRUE(IsText(views.prizes.ConfirmLabel.Get(), "SKIP"));
    // Only the item prizes have pictures to load; the programme's icon first.
    EXPECT_EQ(page.GetPictures(), (std::vector<std::string>{"ProgramRookie.dds"}));

    Send(page, "LEFT_PRESSED");
    Send(page, "CONFIRM");
    EXPECT_TRUE(flow.labels.empty()) << "a confirm during the sequence does not leave";
    EXPECT_TRUE(page.IsFastForward());
    EXPECT_TRUE(views.prizes.Quick.Get());
    EXPECT_FALSE(views.prizes.ShowConfirm.Get());

    EndPrize(page);
    EXPECT_EQ(page.GetShownIndex(), 1u);
    EXPECT_TRUE(views.prizes.ColorVisible.Get());
    EXPECT_FALSE(views.prizes.ProgramVisible.Get()) << "one panel at a time";
    EXPECT_TRUE(views.prizes.LeftBlocked.Get() && views.prizes.RightBlocked.Get());
    page.HandleAction("FRM_ffw_end", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(views.prizes.StaffVisible.Get());
    EXPECT_TRUE(views.prizes.Last.Get());
    EXPECT_EQ(views.prizes.TypeOfAnim.Get(), 2u);
    EXPECT_FALSE(page.IsBrowsing());
    EndPrize(page);
    ASSERT_TRUE(page.IsBrowsing());
    EXPECT_EQ(page.GetBrowseIndex(), 2u) << "browsing starts on the last prize";
    EXPECT_FALSE(views.prizes.LeftBlocked.Get());
    EXPECT_TRUE(views.prizes.RightBlocked.Get());

    Send(page, "RIGHT_PRESSED");
    EXPECT_EQ(page.GetBrowseIndex(), 2u) << "nothing past the last";
    for (int i = 0; i < 4; ++i) Send(page, "LEFT_PRESSED");
    EXPECT_EQ(page.GetBrowseIndex(), 0u) << "nothing before the first";
    Send(page, "FRM_switch");
    EXPECT_TRUE(views.prizes.ProgramVisible.Get());
    EXPECT_TRUE(views.prizes.LeftBlocked.Get());
    EXPECT_FALSE(views.prizes.RightBlocked.Get());
    EndPrize(page);
    EXPECT_EQ(page.GetShownIndex(), 3u) << "a prize's end while browsing starts nothing";
    Send(page, "CONFIRM");
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"PROCEED"}));
}

// The item prizes show their records; the reason is the objective that won the prize when
// there is one; a missing paint shows nothing, a missing car its panel alone.
TEST_F(CareerPrizesPage, ItemPrizesShowTheirRecordsAndMissingOnesTheirPanelAlone)
{
    record().AppendDBItem(GameData::CareerUnlockInfo::kVehicle, CObjectId("CAREER_CAR_A1"), CObjectId("NO_OBJECTIVE"), 0);
    record().AppendDBItem(GameData::CareerUnlockInfo::kEvent, CObjectId("EVENT_QEL_CHAMP"), CObjectId("HIDDEN_LONG_DRIFT"), 0);
    record().AppendDBItem(GameData::CareerUnlockInfo::kColor, CObjectId("NO_SUCH_COLOR"), CObjectId(), 0);
    record().AppendDBItem(GameData::CareerUnlockInfo::kVehicle, CObjectId("NO_SUCH_CAR"), CObjectId(), 0);
    CareerPrizesController page(nullptr, nullptr, nullptr, career.get());
    page.OnActivate();
    ASSERT_EQ(Kinds(page.GetPrizes()), (std::vector<uint32_t>{1, 3, 7, 7}));
    EXPECT_EQ(page.GetPictures(), (std::vector<std::string>{"EventChampBig.dds", "CarA1.dds"}));
    // The paint's record is missing: no panel, no reason.
    EXPECT_FALSE(views.prizes.ColorVisible.Get());
    EXPECT_FALSE(views.prizes.CarVisible.Get() || views.prizes.ProgramVisible.Get()) << "the collected panels cleared";
    EXPECT_FALSE(views.prizes.ReasonVisible.Get());

    EndPrize(page);
    EXPECT_TRUE(views.prizes.ProgramVisible.Get());
    EXPECT_TRUE(views.prizes.IconInNewEventMode.Get());
    EXPECT_TRUE(IsText(views.prizes.SubTitle.Get(), "CAREER_NEW_UNLOCKED_EVENT"));
    EXPECT_TRUE(IsText(views.prizes.ProgramName.Get(), "DB_EVENT_QEL_CHAMP"));
    EXPECT_STREQ(views.prizes.ProgramIcon.Get(), "EventChampBig.dds");
    EXPECT_TRUE(views.prizes.ReasonVisible.Get()) << "won by a hidden objective";
    EXPECT_TRUE(IsText(views.prizes.Reason.Get(), "DB_HIDDEN_LONG_DRIFT"));

    EndPrize(page);
    EXPECT_TRUE(views.prizes.CarVisible.Get());
    EXPECT_EQ(views.prizes.TypeOfAnim.Get(), 4u);
    EXPECT_STREQ(views.prizes.CarBig.Get(), "CarA1.dds");
    EXPECT_FALSE(views.prizes.ReasonVisible.Get()) << "no such objective";

    views.prizes.CarBig.Set("before");
    EndPrize(page);
    EXPECT_TRUE(views.prizes.CarVisible.Get());
    EXPECT_EQ(views.prizes.TypeOfAnim.Get(), 4u);
    EXPECT_STREQ(views.prizes.CarBig.Get(), "before") << "a missing car leaves the fields";
}

// A team contract has its own title line and is named by the database team that drives its
// car's vehicle; a contract whose car no database team drives keeps the placeholder name; a
// missing team answers false with the panel shown.
TEST_F(CareerPrizesPage, AContractIsNamedByTheDatabaseTeamOfItsCar)
{
    EXPECT_FALSE(CareerPrizeNotices::ShowTeamContract(nullptr, CObjectId("TEAM_INFO_ARDENA")));
    views.prizes.ContractIcon.Set("");
    // The prize before it, a new staff member, left its own title line.
    CareerPrizeNotices::ShowNewStaff(&views.prizes);
    EXPECT_TRUE(CareerPrizeNotices::ShowTeamContract(&views.prizes, CObjectId("TEAM_INFO_ARDENA")));
    EXPECT_TRUE(IsText(views.prizes.SubTitle.Get(), CareerPrizeNotices::kContractSubTitle));
    EXPECT_TRUE(views.prizes.ContractVisible.Get());
    EXPECT_EQ(views.prizes.TypeOfAnim.Get(), 3u);
    EXPECT_TRUE(IsText(views.prizes.ContractName.Get(), "DB_TEAM_ARDENA"));
    EXPECT_STREQ(views.prizes.ContractIcon.Get(), "TeamArdena.dds");
    EXPECT_TRUE(CareerPrizeNotices::ShowTeamContract(&views.prizes, CObjectId("TEAM_INFO_BOREAL")));
    EXPECT_TRUE(IsText(views.prizes.ContractName.Get(), "DB_TEAM_BOREAL"));

    // The Boreal contract on a car no database team drives.
    auto* boreal = const_cast<DB::CareerQELTeamInfo*>(DB::FindCareerTeamInfo(CObjectId("TEAM_INFO_BOREAL")));
    ASSERT_NE(boreal, nullptr);
    const CObjectId teamCar = boreal->m_oVehicle;
    boreal->m_oVehicle = CObjectId("CAREER_CAR_S2");
    EXPECT_TRUE(CareerPrizeNotices::ShowTeamContract(&views.prizes, CObjectId("TEAM_INFO_BOREAL")));
    EXPECT_TRUE(IsText(views.prizes.ContractName.Get(), "OL_MATCH_LINES"));
    EXPECT_STREQ(views.prizes.ContractIcon.Get(), "TeamBoreal.dds");
    boreal->m_oVehicle = teamCar;

    views.prizes.ContractVisible.Set(false);
    views.prizes.ContractIcon.Set("before");
    views.prizes.SubTitle.Set(TextLib::TextEntry("CAREER_NEW_UNLOCKED_MECHANIC", 0));
    EXPECT_FALSE(CareerPrizeNotices::ShowTeamContract(&views.prizes, CObjectId("NO_SUCH_TEAM")));
    EXPECT_TRUE(IsText(views.prizes.SubTitle.Get(), CareerPrizeNotices::kContractSubTitle)) << "a missing team too";
    EXPECT_TRUE(views.prizes.ContractVisible.Get());
    EXPECT_TRUE(IsText(views.prizes.ContractName.Get(), "OL_MATCH_LINES"));
    EXPECT_STREQ(views.prizes.ContractIcon.Get(), "before");
}

// The staff panels, each by its own parts and texts.
TEST_F(CareerPrizesPage, TheStaffPanelsShowTheirOwnParts)
{
    struct Case {
        const char* name;
        void (*show)(DataView::CareerPrizesDataView*);
        const char* subTitle;
        const char* description;
        bool dollar, employ, mech;
    } cases[] = {
        {"new staff", &CareerPrizeNotices::ShowNewStaff, "CAREER_NEW_UNLOCKED_STAFF", "CAREER_NEW_UNLOCKED_STAFF_DESC",
         false, true, false},
        {"staff slot", &CareerPrizeNotices::ShowStaffSlot, "CAREER_TITLE_UNLOCK_MEMBER_SLOT",
         "CAREER_UNLOCK_MEMBER_STAFF_SLOT", false, true, false},
        {"new mechanic", &CareerPrizeNotices::ShowNewMechanic, "CAREER_NEW_UNLOCKED_MECHANIC",
         "CAREER_NEW_UNLOCKED_MECHANIC_DESC", false, false, true},
        {"mechanic slot", &CareerPrizeNotices::ShowMechanicSlot, "CAREER_TITLE_UNLOCK_MEMBER_SLOT",
         "CAREER_UNLOCK_MEMBER_MECH_SLOT", false, false, true},
        {"money", &CareerPrizeNotices::ShowMoney, "CAREER_TITLE_PRIZE_MONEY", "CAREER_PRIZE_MONEY", true, false, false},
    };
    for (const Case& c : cases) {
        DataView::CareerPrizesDataView data;
        c.show(&data);
        EXPECT_TRUE(data.StaffVisible.Get()) << c.name;
        EXPECT_TRUE(IsText(data.SubTitle.Get(), c.subTitle)) << c.name;
        EXPECT_TRUE(IsText(data.StaffDescription.Get(), c.description)) << c.name;
        EXPECT_EQ(data.StaffDollarVisible.Get(), c.dollar) << c.name;
        EXPECT_EQ(data.StaffEmployVisible.Get(), c.employ) << c.name;
        EXPECT_EQ(data.StaffMechVisible.Get(), c.mech) << c.name;
        EXPECT_EQ(data.TypeOfAnim.Get(), 2u) << c.name;
        EXPECT_EQ(data.StaffLongDescriptionVisible.Get(), c.dollar) << c.name << ": only the money shows it";
    }
}

// Each page clears its record when it goes: the prizes page the whole pending record, the
// rewards page the money prizes only.
TEST_F(CareerPrizesPage, DestroyingThePagesClearsTheirRecords)
{
    record().AppendDBItem(GameData::CareerUnlockInfo::kColor, CObjectId("COLOR_SILVER"), CObjectId(), 0);
    record().AppendCredits(500, 5, CObjectId("OBJ"), 0);
    record().AppendOfficeSlot(1, CObjectId(), 0);
    { CareerRaceResultRewardsController rewards(nullptr, nullptr, nullptr, career.get()); }
    EXPECT_EQ(record().CreditsCount, 0);
    EXPECT_EQ(record().ColorsCount, 1);
    EXPECT_EQ(record().OfficeSlotsCount, 1);
    { CareerPrizesController prizes(nullptr, nullptr, nullptr, career.get()); }
    EXPECT_EQ(record().ColorsCount, 0);
    EXPECT_EQ(record().OfficeSlotsCount, 0);
}

class Table : public CareerPrizesTable::Host {
public:
    bool PlayOnTable(const char* label) override
    {
        if (!hasTable) return false;
        played.emplace_back(label);
        return true;
    }
    bool PressArrow(bool left) override { return left ? leftShown : rightShown; }
    void SendArrow(bool left) override { sent.emplace_back(left ? "LEFT_PRESSED" : "RIGHT_PRESSED"); }
    bool hasTable = true;
    bool leftShown = true;
    bool rightShown = true;
    std::vector<std::string> played;
    std::vector<std::string> sent;
};

// The prizes page brings the navigation-button icons into its movie when it is built, once.
TEST(CareerPrizesView, ThePageLoadsTheNavigationButtonIcons)
{
    CareerPrizesView view(nullptr, "CareerPrizes", nullptr);
    const std::vector<std::string>& libraries = view.GetTextureLibraries();
    EXPECT_EQ(std::count(libraries.begin(), libraries.end(), std::string(Widgets::View::GetNavigationIconsLibraryName())),
              1);
}

// After an arrow the arrows wait for the movie's "FRM_start"; a hidden arrow leaves the
// input to the page.
TEST(CareerPrizesTable, ArrowsWaitForTheMoviesStart)
{
    Table host;
    CareerPrizesTable table(host);
    EXPECT_TRUE(table.OnInputRelease(2));
    EXPECT_FALSE(table.OnInputRelease(9)) << "locked";
    table.OnFrameLabel("FRM_START");
    EXPECT_FALSE(table.OnInputRelease(3)) << "the label's case counts";
    table.OnFrameLabel("FRM_start");
    EXPECT_TRUE(table.OnInputRelease(9));
    table.OnFrameLabel("FRM_start");
    EXPECT_FALSE(table.OnInputRelease(0)) << "not an arrow";
    host.leftShown = false;
    EXPECT_FALSE(table.OnInputRelease(8));
    EXPECT_FALSE(table.IsInputLocked());
    EXPECT_EQ(host.sent, (std::vector<std::string>{"LEFT_PRESSED", "RIGHT_PRESSED"}));
}

// The prize's animation by the data view's values: fast forward skips unless on the last
// prize, nothing plays once the last animation has ended, and a last start asked before the
// table is there plays when the table is notified.
TEST(CareerPrizesTable, TheAnimationFollowsTheValues)
{
    Table host;
    CareerPrizesTable table(host);
    table.OnTypeOfAnim();
    table.OnQuick(true);
    table.OnTypeOfAnim();
    table.OnLast(true);
    table.OnQuick(true);
    EXPECT_EQ(host.played, (std::vector<std::string>{"FRM_slow_start", "FRM_slow_skip", "FRM_ffw_start"}))
        << "no skip on the last prize";
    host.played.clear();
    table.OnTypeOfAnim();
    table.OnFrameLabel("FRM_last_end");
    table.OnTypeOfAnim();
    EXPECT_EQ(host.played, (std::vector<std::string>{"FRM_last_start"}));

    Table late;
    late.hasTable = false;
    CareerPrizesTable waiting(late);
    waiting.OnLast(true);
    waiting.OnTypeOfAnim();
    waiting.PlayTableLabel("FRM_slow_start");
    EXPECT_TRUE(waiting.IsLastStartPending());
    late.hasTable = true;
    waiting.OnObjectNotified("BTN_next");
    EXPECT_TRUE(late.played.empty());
    waiting.OnObjectNotified("mov_TABLE");
    EXPECT_EQ(late.played, (std::vector<std::string>{"FRM_last_start"}));
    EXPECT_FALSE(waiting.IsLastStartPending());
    waiting.OnObjectNotified("MOV_table");
    EXPECT_EQ(late.played.size(), 1u) << "once";
}

// A page of two prizes opens before its movie has placed the table: the first prize's start
// (and the fast-forward skip asked with the values' delivery) wait for the table, which then
// plays the latest of them, the slow start, once; its end steps the page to the second prize.
TEST(CareerPrizesTable, AFirstPrizeAskedBeforeTheTableIsPlacedPlaysOnceItIs)
{
    Table host;
    host.hasTable = false;
    CareerPrizesTable table(host);
    table.OnLast(false);
    table.OnQuick(false);
    table.OnTypeOfAnim();
    EXPECT_EQ(table.GetPendingLabel(), "FRM_slow_start");
    EXPECT_FALSE(table.IsLastStartPending());
    host.hasTable = true;
    table.OnObjectNotified("BTN_prev");
    EXPECT_TRUE(host.played.empty()) << "only the table's own notice plays it";
    table.OnObjectNotified("MOV_table");
    EXPECT_EQ(host.played, (std::vector<std::string>{"FRM_slow_start"}));
    EXPECT_TRUE(table.GetPendingLabel().empty());
    table.OnObjectNotified("MOV_table");
    EXPECT_EQ(host.played.size(), 1u) << "once";

    // A fast-forwarded first prize asked early starts fast once placed.
    Table late;
    late.hasTable = false;
    CareerPrizesTable quick(late);
    quick.OnQuick(true);
    quick.OnTypeOfAnim();
    late.hasTable = true;
    quick.OnObjectNotified("MOV_table");
    EXPECT_EQ(late.played, (std::vector<std::string>{"FRM_ffw_start"}));
}

// Two prizes, as a first event's end may unlock: each animation's end steps the page on, the
// second is the last, its end lets the player browse and the confirm then leaves.
TEST_F(CareerPrizesPage, TwoPrizesStepToTheSecondThenLeave)
{
    record().AppendDBItem(GameData::CareerUnlockInfo::kColor, CObjectId("COLOR_SILVER"), CObjectId(), 0);
    record().AppendDBItem(GameData::CareerUnlockInfo::kRaceProgram, CObjectId("PROGRAM_ROOKIE"), CObjectId(), 0);
    RecordingFlow flow;
    CareerPrizesController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    ASSERT_EQ(Kinds(page.GetPrizes()), (std::vector<uint32_t>{0, 1}));
    EXPECT_FALSE(views.prizes.Last.Get());
    Send(page, "CONFIRM");
    EXPECT_TRUE(flow.labels.empty());
    page.HandleAction("FRM_ffw_end", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(page.GetShownIndex(), 1u);
    EXPECT_TRUE(views.prizes.ColorVisible.Get());
    EXPECT_TRUE(views.prizes.Last.Get());
    page.HandleAction("FRM_last_end", ZUN::GVariant(), CObjectId());
    ASSERT_TRUE(page.IsBrowsing());
    EXPECT_EQ(page.GetBrowseIndex(), 1u);
    Send(page, "CONFIRM");
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"PROCEED"}));
}

} // namespace career_prizes_page_test
