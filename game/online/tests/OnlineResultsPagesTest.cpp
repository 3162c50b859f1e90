// The stage results pages against a fake match: the count-down that moves on by itself, the
// confirm and leave events, a held connection failure, results arriving while others drive,
// the proceed count-down starting once, the labels by online mode, the rematch question of a
// head-to-head stage and the count-down carried from one results page to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/dialogs/MessageDispatcher.h"
#include "game/flow/machine/IRaceMenuHost.h"
#include "game/flow/machine/MacroController.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/gamedata/results/EventResult.h"
#include "game/online/controllers/OL_BaseResultsController.h"
#include "game/online/controllers/OL_SpecialStageResultsController.h"
#include "game/online/session/OnlineSession.h"
#include "game/overprints/OverprintVisibility.h"
#include "libs/gamelib/GameOnlineManagerBase.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/RematchTask.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

// Named: the test sources share one unity file.
namespace ResultsPagesTest {

// Drives the results controllers without a running game. Match wires a scripted match maker, an
// online manager, a session, a race, a race manager and a championship into the Links a page is
// opened with, while Labels, Dialogs and RaceOwner record what the page does in return. Input
// reaches a page in three ways: HandleEvent for the player's presses, Notify from the objects it
// observes, and Update after the manual clock has moved. The Links hold plain pointers into Match,
// so each test declares the match before the page and the page goes first.
struct Labels : IFSMTransitionHandler {
    std::vector<std::string> fired;
    int32_t FireLabel(const char* label) override
    {
        fired.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
};

// The race's macro controller as the results pages see it: how the race is to end.
struct RaceOwner : CMacroController, IRaceMenuHost {
    // Counts forced ends only. SetExitForcedToMain records nothing, so a test can't tell from this
    // struct that it was called.
    int32_t forced = 0;
    void SetExitForced() override { ++forced; }
    void SetExitForcedToMain() override {}
};

// Writes down the dialogs put up and closed; the test answers through the response.
class Dialogs : public DialogDispatcherBase {
public:
    std::vector<ZUN::CObjectId> posted;
    std::vector<uint64_t> closed;
    // The answer object of the latest post, not owned and null until a dialog has been posted. It
    // is handed in by the poster, so answer through it only while the page that asked still lives.
    IMessageResponse* response = nullptr;
    uint64_t PostMessage(const ZUN::CObjectId& dialog, IMessageResponse* answer, const IExpectedResponses*,
                         const IMessageParams*, uint32_t) override
    {
        posted.push_back(dialog);
        response = answer;
        // The dialog is recorded before the number is worked out, so requests count from 41: the
        // first post gives 40 + 1. The rematch test relies on this when it expects 41 among the
        // closed ones.
        return 40 + posted.size();
    }
    void CloseMessage(uint64_t request, IMessageResponse*, bool) override { closed.push_back(request); }
};

// The race's online manager, which tells the page that the race is over.
class RaceManager : public GameOnlineManagerBase {
public:
    explicit RaceManager(NET::MessageDispatcher& dispatcher) : GameOnlineManagerBase(nullptr, nullptr, dispatcher) {}
    void OnParticipantLeft(uint64_t) override {}
    // Sends the same event id the controller listens for, straight to the observers, so no real
    // race has to be run to its end.
    void ReportOver() { Notify(OL_RaceResultsControllerBase::kEventRaceOver, 0); }
};

// The race itself, which tells that a participant's result arrived.
struct Race : IObject {
    void ResultArrived() { Notify(OL_RaceResultsControllerBase::kEventResultArrived, 0); }
};

// A match of two seats (this machine hosts when asked), the game's session on it, the
// race, its results and the online championship.
struct Match {
    // Exactly one seat is made the host: the local one gets host, the rival gets its opposite, and
    // the match maker's own flag agrees with the local seat. The defaults give a mode 101 match
    // hosted by the rival.
    explicit Match(int32_t mode = 101, bool host = false)
    {
        mm.host = host;
        mm.AddPlayer(kLocal, true, host);
        mm.AddPlayer(kRival, false, !host);
        series.Setup(5, 0, true, GameData::OLChampionship::kRuleTotalTime);
        series.SetCurrentRaceToFirst();
        // The links take addresses of this object's own members, and the rows callback captures
        // this. A copied or moved Match would still point into the old one, so keep it where it
        // was built.
        links.manager = &manager;
        links.session = &session;
        links.dialogs = &dialogs;
        links.race = &race;
        links.raceManager = &raceManager;
        links.match.mode = mode;
        links.match.series = &series;
        links.series = &series;
        // Writes at most room pointers and returns how many it wrote, not how many rows exist: two
        // rows with room for one give 1. The pointers lead into the rows vector and go stale when
        // it grows.
        links.rows = [this](const GameData::OLSingleStageItemResult** out, size_t room) {
            size_t n = 0;
            for (auto& row : rows)
                if (n < room) out[n++] = &row;
            return n;
        };
    }
    // The reference is good only until the next AddRow, which may move the vector's storage. A
    // test that changes a row later keeps the reference of the last row added.
    GameData::OLSingleStageItemResult& AddRow(uint64_t id, float time, bool finished)
    {
        rows.emplace_back();
        GameData::OLSingleStageItemResult& row = rows.back();
        row.GetPlayer().m_uiPlayerId = id;
        row.GetPlayer().SetName(id == kLocal ? u"Local" : u"Rival");
        row.GetPlayer().m_bIsLocal = id == kLocal;
        // No lap times are given, just the one time for the whole stage.
        row.GetLapResults().SetTimes(nullptr, 0, time);
        row.SetFinished(finished);
        return row;
    }
    // The match report as the online manager finishes it.
    void Acknowledge()
    {
        // The result is stored before the observers are told, so a page that looks it up while
        // handling the notification already finds it. Swapped, the page would be told of a
        // finished report whose result is not there yet.
        manager.SetStatsWrittenResult(1);
        manager.Notify(OL_RaceResultsControllerBase::kEventReportFinished, 1);
    }
    OL_SpecialStageResultsController* Open(IFSMTransitionHandler* target)
    {
        // The caller owns the page and wraps it in a unique_ptr. Set the links, the series and the
        // rows before opening; a written stats result set beforehand makes the page open with its
        // results already final.
        return new OL_SpecialStageResultsController(nullptr, &registry, target, nullptr, links);
    }

    static constexpr uint64_t kLocal = 0x51, kRival = 0x52;
    // Members are built in this order and destroyed in reverse. The dispatcher comes before the
    // session and the race manager, and the match maker before the manager, because each is handed
    // to the later one's constructor.
    NET::MessageDispatcher dispatcher;
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::OnlineManagerBase manager{&mm};
    ONLINE::CXR_OnlineSession session{&manager, dispatcher};
    Dialogs dialogs;
    Race race;
    RaceManager raceManager{dispatcher};
    GameData::OLChampionship series;
    std::vector<GameData::OLSingleStageItemResult> rows;
    ZUN::CXR_MetadataRegistryContext registry;
    OL_SpecialStageResultsController::Links links;
};

// Names in the shown order.
std::vector<std::u16string> Names(const DataView::OLSpecialStageStandings& standings)
{
    std::vector<std::u16string> names;
    for (size_t i = 0; i < standings.Results.Result.Count(); ++i)
        names.emplace_back(standings.Results.Result[i].PlayerName);
    return names;
}

TEST(OnlineResultsPages, ConfirmProceedsAtOnceAndTheLeaveEventsEndTheRaceAsLeft)
{
    Labels labels;
    RaceOwner owner;
    OL_BaseResultsController page(nullptr, nullptr, &labels, &owner);
    page.HandleEvent("confirm", ZUN::GVariant());
    // No count-down was armed on this page, so the label can come only from the event.
    EXPECT_EQ(labels.fired, std::vector<std::string>{"PROCEED"}) << "without waiting for the count-down";

    // The player's leave leaves the match too (the pause page's label); the leave once the
    // race is over goes back to the match's lobby, as a declined rematch does.
    struct Case {
        const char* event;
        int32_t forced;
        const char* label;
    } cases[] = {{"CONFIRM_LEAVE_RACE", 1, "LEAVE_RACE_CONFIRMED"},
                 {"CONFIRM_LEAVE_RACE_FINISH", 0, "CONFIRM_LEAVE_RACE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        RaceOwner race;
        Labels fired;
        OL_BaseResultsController leaving(nullptr, nullptr, &fired, &race);
        // Puts one online page up so that the leave has one to take down. The count is shared by
        // the whole program, hence the comparison with a value read just before the event instead
        // of a fixed number.
        Overprints::IncrementOnlineModalCount(true);
        const int32_t shown = Overprints::GetShowCount();
        leaving.HandleEvent(c.event, ZUN::GVariant());
        EXPECT_EQ(fired.fired, std::vector<std::string>{c.label});
        EXPECT_EQ(race.forced, c.forced) << "only leaving a running race forces its end";
        EXPECT_EQ(Overprints::GetShowCount(), shown - 1) << "one online page fewer over the race";
    }
    // Without a label target nothing is fired and nothing changes.
    RaceOwner race;
    OL_BaseResultsController orphan(nullptr, nullptr, nullptr, &race);
    const int32_t shown = Overprints::GetShowCount();
    orphan.HandleEvent("CONFIRM_LEAVE_RACE", ZUN::GVariant());
    EXPECT_EQ(race.forced, 0);
    // The macro controller is present here and still isn't told, so the missing label target alone
    // stops the whole leave, not just its label.
    EXPECT_EQ(Overprints::GetShowCount(), shown);
}

TEST(OnlineResultsPages, AHeldConnectionFailureStopsTheCountDownForGood)
{
    // The plain manager and the game's, whose own error handling (latch, pending bits) must
    // still hold the failure.
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::OnlineManagerBase plain;
    ONLINE::CXR_OnlineManager game(&mm);
    ONLINE::OnlineManagerBase* const managers[] = {&plain, &game};
    for (ONLINE::OnlineManagerBase* manager : managers) {
        SCOPED_TRACE(manager == &game ? "game manager" : "plain manager");
        // A fresh clock for each manager, so the time advanced for the first does not count
        // towards the second one's deadline.
        ScopedManualClock clock;
        Labels labels;
        OL_BaseResultsController page(nullptr, nullptr, &labels, nullptr);
        page.SetOnlineManager(manager);
        page.GetTimer().Arm(5000);
        manager->ReportError(ONLINE::OnlineManagerBase::kConnectionFailureCode, 3);
        EXPECT_EQ(manager->GetErrorCount(), 1u);
        // Clearing empties the error list but must not release the held failure, which is what the
        // page looks at in its next Update.
        manager->ClearErrors();
        EXPECT_TRUE(manager->HasConnectionFailure()) << "held past the error's clearing";
        clock.AdvanceMs(6000);
        // Six seconds have passed on a five second count-down, so without the held failure this
        // Update would fire PROCEED. Instead it disarms the timer.
        page.Update(0.0f);
        EXPECT_FALSE(page.GetTimer().IsArmed());
        // With the failure released, nothing but the disarmed timer keeps the page from
        // proceeding. This tells a count-down that was stopped from one that was merely held back
        // while the failure lasted.
        manager->Reset();
        EXPECT_FALSE(manager->HasConnectionFailure()) << "a reset manager holds none";
        clock.AdvanceMs(6000);
        page.Update(0.0f);
        EXPECT_TRUE(labels.fired.empty()) << "the page never proceeds by itself";
    }

    // Another error class leaves the count-down running.
    ScopedManualClock clock;
    Labels labels;
    ONLINE::OnlineManagerBase other;
    OL_BaseResultsController running(nullptr, nullptr, &labels, nullptr);
    running.SetOnlineManager(&other);
    running.GetTimer().Arm(1000);
    other.ReportError(ONLINE::OnlineManagerBase::kConnectionFailureCode + 1, 0);
    // Exactly the armed time: a count-down is due when it reaches zero, not only once it has
    // passed it.
    clock.AdvanceMs(1000);
    running.Update(0.0f);
    EXPECT_EQ(labels.fired, std::vector<std::string>{"PROCEED"});
}

TEST(OnlineResultsPages, TheTableGrowsAsResultsArriveAndTheCountDownStartsOnceWhenBothReport)
{
    ScopedManualClock clock;
    Match m;
    m.session.SetResultsCountdown(20);
    // Differs from the session's 20 on purpose of telling the two count-downs apart: 45 is the
    // wait for the other drivers, 20 the time to read the final results.
    m.links.waitingSeconds = 45;
    m.AddRow(Match::kLocal, 61.5f, true);
    // Unfinished, so the row exists but stays out of the table until SetFinished. The reference
    // stays valid because no row is added after it.
    GameData::OLSingleStageItemResult& rival = m.AddRow(Match::kRival, 0.0f, false);
    Labels labels;
    std::unique_ptr<OL_SpecialStageResultsController> page(m.Open(&labels));
    EXPECT_EQ(Names(page->GetStandings()), std::vector<std::u16string>{u"Local"}) << "the first home sees himself";
    EXPECT_TRUE(page->IsCountdownVisible()) << "the race's waiting count-down while others drive";
    EXPECT_EQ(page->GetCountdownTimer(), 45);
    EXPECT_EQ(m.race.GetObserverCount(), 1u);
    EXPECT_EQ(m.raceManager.GetObserverCount(), 1u);

    rival.GetLapResults().SetTimes(nullptr, 0, 59.0f);
    rival.SetFinished(true);
    // The table is rebuilt by the notification itself, with no Update in between. The rival's 59.0
    // beats the local 61.5, so he enters above a row that was already shown.
    m.race.ResultArrived();
    EXPECT_EQ(Names(page->GetStandings()), (std::vector<std::u16string>{u"Rival", u"Local"}));
    EXPECT_EQ(page->GetStandings().Results.Result[0].Position, 1);
    EXPECT_EQ(page->GetProceedStarts(), 0) << "the results are not acknowledged yet";

    m.raceManager.ReportOver();
    // The end of the race takes the waiting count-down away, but going on also needs the finished
    // report.
    EXPECT_EQ(page->GetProceedStarts(), 0);
    EXPECT_FALSE(page->IsCountdownVisible());
    m.Acknowledge();
    EXPECT_EQ(page->GetProceedStarts(), 1);
    EXPECT_TRUE(page->GetProceedState().m_bCanProceed);
    EXPECT_EQ(page->GetTimer().GetRemainingSeconds(), 20u) << "the session's results count-down";
    // Both sources report a second time. A page that started its count-down on each report would
    // now stand at more than one start.
    m.raceManager.ReportOver();
    m.Acknowledge();
    EXPECT_EQ(page->GetProceedStarts(), 1) << "started once though both reported";

    // One second short of the 20, so nothing may fire yet; the next second brings it exactly to
    // zero.
    clock.AdvanceMs(19000);
    page->Update(0.0f);
    EXPECT_TRUE(labels.fired.empty());
    clock.AdvanceMs(1000);
    page->Update(0.0f);
    // A further frame after the label has fired. The list must still hold a single PROCEED.
    page->Update(0.0f);
    EXPECT_EQ(labels.fired, std::vector<std::string>{"PROCEED"});
    // The page is destroyed while the match still lives, so the observer counts of the three
    // watched objects can be read afterwards.
    page.reset();
    EXPECT_EQ(m.race.GetObserverCount(), 0u) << "the page lets go of the race";
    EXPECT_EQ(m.raceManager.GetObserverCount(), 0u);
    EXPECT_EQ(m.manager.GetObserverCount(), 0u);
}

TEST(OnlineResultsPages, ProceedingPicksTheLabelByModeAndStage)
{
    // The label follows the mode, and in mode 102 the place in the series too: the first of five
    // races gives PROCEED, while after two advances the same press gives GOTO_RALLY_RESULTS.
    struct Case {
        int32_t mode;
        int32_t racesBefore;
        const char* label;
    } cases[] = {
        {101, 0, "PROCEED"},
        {102, 0, "PROCEED"},
        {102, 2, "GOTO_RALLY_RESULTS"},
        {103, 0, "GOTO_CHAMP_RESULTS"},
        {104, 0, "PROCEED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " after " << c.racesBefore);
        Match m(c.mode);
        // A head-to-head event counts its points as such: its first of five races leaves the
        // series open, no rematch to ask.
        if (c.mode == 104) m.series.Setup(5, 0, false, GameData::OLChampionship::kRuleSuperSpecialStage);
        for (int32_t i = 0; i < c.racesBefore; ++i) m.series.AdvanceRace();
        m.AddRow(Match::kLocal, 60.0f, true);
        Labels labels;
        std::unique_ptr<OL_SpecialStageResultsController> page(m.Open(&labels));
        // The same press is sent before and after the report. The first must leave no label, and
        // the two together must leave just one.
        page->HandleEvent("CONFIRM", ZUN::GVariant());
        EXPECT_TRUE(labels.fired.empty()) << "nothing before going on is allowed";
        m.Acknowledge();
        page->HandleEvent("CONFIRM", ZUN::GVariant());
        EXPECT_EQ(labels.fired, std::vector<std::string>{c.label});
        EXPECT_TRUE(m.dialogs.posted.empty());
    }
}

TEST(OnlineResultsPages, LeavingBeforeOrAfterTheResultsAreFinal)
{
    Match m;
    Labels labels;
    std::unique_ptr<OL_SpecialStageResultsController> page(m.Open(&labels));
    // No row was added: leaving does not depend on results being there. The same event gives a
    // different label once the report is in, and the page still answers after firing the first
    // one.
    page->HandleEvent("LEAVE", ZUN::GVariant());
    m.Acknowledge();
    page->HandleEvent("LEAVE", ZUN::GVariant());
    EXPECT_EQ(labels.fired, (std::vector<std::string>{"EXIT_BEFORE_END", "EXIT"}));
}

TEST(OnlineResultsPages, AHeadToHeadStageAsksTheRematchQuestionOnceAndActsOnTheAnswer)
{
    // The answer NO is the one that branches. It leaves the race for a guest and for a host on
    // route 1, but a host on kHostedRoute goes on with PROCEED, the label a guest's YES gives.
    struct Case {
        const char* answer;
        bool host;
        int32_t route;
        const char* label;
    } cases[] = {
        {"YES", false, 0, "PROCEED"},
        {"NO", false, 0, "CONFIRM_LEAVE_RACE"},
        {"NO", true, 1, "CONFIRM_LEAVE_RACE"},
        {"NO", true, OL_SpecialStageResultsController::kHostedRoute, "PROCEED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " host " << c.host << " route " << c.route);
        Match m(104, c.host);
        m.manager.SetLobbyRoute(c.route);
        m.series.Setup(1, 0, true, GameData::OLChampionship::kRuleTotalTime);
        m.series.AdvanceRace(); // the one race is run: the series is over
        m.AddRow(Match::kLocal, 60.0f, true);
        m.AddRow(Match::kRival, 61.0f, true);
        // Set before the page opens, so the page finds its results final at once and puts the
        // rematch task into the session without waiting for a notification.
        m.manager.SetStatsWrittenResult(1);
        Labels labels;
        std::unique_ptr<OL_SpecialStageResultsController> page(m.Open(&labels));
        EXPECT_TRUE(page->GetProceedState().m_bCanRematch);
        EXPECT_NE(m.session.FindTask(ONLINE::RematchTask::kKey), nullptr) << "the players are asked";

        page->HandleEvent("CONFIRM", ZUN::GVariant());
        page->HandleEvent("CONFIRM", ZUN::GVariant());
        // An assertion that stops the test, because the lines below index the first post and call
        // through the recorded response, which is null when nothing was posted.
        ASSERT_EQ(m.dialogs.posted.size(), 1u) << "the question is put up once";
        EXPECT_EQ(m.dialogs.posted[0], ZUN::CObjectId("ONLINE_REMATCH"));
        EXPECT_TRUE(labels.fired.empty()) << "the answer decides";

        m.dialogs.response->SetResponse(ZUN::CObjectId(c.answer), ZUN::GVariant());
        // One answer, two frames: an answer that was not used up by the first frame would show as
        // a second label.
        page->Update(0.0f);
        page->Update(0.0f);
        EXPECT_EQ(labels.fired, std::vector<std::string>{c.label}) << "answered once";
        page.reset();
        EXPECT_EQ(m.dialogs.closed, std::vector<uint64_t>{41}) << "the question goes with the page";
        EXPECT_EQ(m.session.FindTask(ONLINE::RematchTask::kKey), nullptr);
    }
}

TEST(OnlineResultsPages, AHeadToHeadEventAsksTheRematchQuestionAfterItsLastRaceWhoseResultsItStored)
{
    struct Case {
        uint32_t races;
        uint32_t run; // the races run, the page's the last of them
        bool asked;
    } cases[] = {
        {2, 2, true},  // the last of two races run, every race's results stored
        {3, 3, true},  // the last of three
        {2, 1, false}, // a race still to come and nobody out of reach
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "race " << c.run << " of " << c.races);
        Match m(104);
        m.series.Setup(c.races, 0, true, GameData::OLChampionship::kRuleSuperSpecialStage);
        m.AddRow(Match::kLocal, 60.0f, true);
        m.AddRow(Match::kRival, 61.0f, true);
        GameData::EventResult stored;
        // Advances before every race but the first, so the series rests on the last race run
        // instead of moving past it: two races run store 0, advance, store 1 and leave the index
        // at 1. The same default result serves each race.
        for (uint32_t race = 0; race < c.run; ++race) {
            if (race > 0) m.series.AdvanceRace();
            m.series.StoreRaceResults(race, stored);
        }
        ASSERT_EQ(m.series.GetCurrentRaceIndex(), int32_t(c.run) - 1);
        ASSERT_TRUE(m.series.HasResultsChanged()) << "storing a race's results marks them changed";
        m.manager.SetStatsWrittenResult(1);
        Labels labels;
        std::unique_ptr<OL_SpecialStageResultsController> page(m.Open(&labels));
        EXPECT_FALSE(m.series.HasResultsChanged()) << "the page has shown them";
        EXPECT_EQ(page->GetProceedState().m_bCanRematch, c.asked);
        EXPECT_EQ(m.session.FindTask(ONLINE::RematchTask::kKey) != nullptr, c.asked) << "the players are asked";
        page->HandleEvent("CONFIRM", ZUN::GVariant());
        EXPECT_EQ(m.dialogs.posted.size(), c.asked ? 1u : 0u);
        // When the question is asked, the press fires no label because the answer is still open.
        // Otherwise it proceeds straight away.
        EXPECT_EQ(labels.fired, c.asked ? std::vector<std::string>{} : std::vector<std::string>{"PROCEED"});
    }
}

TEST(OnlineResultsPages, APageLeftWithTwelveSecondsHasTheNextStartAtTwelve)
{
    ScopedManualClock clock;
    Match m;
    m.session.SetResultsCountdown(20);
    m.manager.SetStatsWrittenResult(1);
    Labels labels;
    std::unique_ptr<OL_SpecialStageResultsController> stage(m.Open(&labels));
    EXPECT_EQ(stage->GetTimer().GetRemainingSeconds(), 20u);
    // Eight of the 20 seconds go by, which leaves the 12 that the page writes back to the session
    // as it is destroyed.
    clock.AdvanceMs(8000);
    stage->Update(0.0f);
    stage.reset();
    EXPECT_EQ(m.session.GetResultsCountdown(), 12);
    std::unique_ptr<OL_SpecialStageResultsController> next(m.Open(&labels));
    EXPECT_EQ(next->GetTimer().GetRemainingSeconds(), 12u);
    // A page whose count-down ran out leaves the stored value alone.
    clock.AdvanceMs(12000);
    next->Update(0.0f);
    next.reset();
    // Still 12 and not 0. Storing the spent count-down would have the following page start with no
    // time left.
    EXPECT_EQ(m.session.GetResultsCountdown(), 12);
    EXPECT_EQ(labels.fired, std::vector<std::string>{"PROCEED"});
}

TEST(OnlineResultsPages, WithoutASessionTheCountDownIsAMinuteAndNoRematchIsAsked)
{
    ScopedManualClock clock;
    Match m(104);
    // Taken out before the page opens. The series is over and the report written, as in the
    // rematch test, so those conditions are not what holds the question back.
    m.links.session = nullptr;
    m.series.Setup(1, 0, true, GameData::OLChampionship::kRuleTotalTime);
    m.series.AdvanceRace();
    m.manager.SetStatsWrittenResult(1);
    Labels labels;
    std::unique_ptr<OL_SpecialStageResultsController> page(m.Open(&labels));
    // The fallback when there is no session to read the results count-down from.
    EXPECT_EQ(page->GetTimer().GetRemainingSeconds(), 60u);
    EXPECT_FALSE(page->GetProceedState().m_bCanRematch) << "nobody to race again";
    clock.AdvanceMs(60000);
    page->Update(0.0f);
    EXPECT_EQ(labels.fired, std::vector<std::string>{"PROCEED"});
    EXPECT_TRUE(m.dialogs.posted.empty());
}

} // namespace ResultsPagesTest
