// The online manager: which errors reach the menus and when, how the match maker's failures
// and states become error pairs, events and sessions.
#include "libs/onlinelib/OnlineManager.h"

#include <chrono>
#include <thread>

#include "platform/engine/ClockAdvance.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/ISteppedFlow.h"
#include "libs/onlinelib/LoginModule.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"
#include "platform/engine/FilePaths.h"

using namespace ONLINE;

namespace online_manager_test {

// The scripted match maker that also keeps what it was asked to find and open.
struct MatchMaker : SessionTest::ScriptedMatchMaker {
    // Only the index is copied out of the query, so the double holds no pointer to a format after
    // the call returns.
    void QuickJoin(NET::CGS_NetSessionQueryFormat* query, HostOrder) override
    {
        ++quickJoins;
        queryIndex = query->m_iMatchTypeIndex;
    }
    void CreateSession(NET::CGS_NetSessionCreateFormat* format) override
    {
        ++creates;
        createIndex = format->m_iMatchTypeIndex;
    }
    void SetPeerOpen(uint32_t mask) override { peerMask = mask; }
    void RequestLeave() override { ++leaveRequests; }
    // Both indices start at 99, a value that no test expects, so a request that never arrived
    // cannot pass for index 0 or -1.
    int32_t quickJoins = 0, creates = 0, queryIndex = 99, createIndex = 99, leaveRequests = 0;
    uint32_t peerMask = 0;
};

// Every event with its plain argument, in order.
struct Events : IObject {
    // The sender is ignored and the argument is cut to 32 bits, which is enough for the small
    // codes and reasons compared here.
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override { heard.push_back({event, int32_t(argument)}); }
    int32_t Count(int32_t event) const
    {
        int32_t n = 0;
        for (const auto& e : heard) n += e.first == event;
        return n;
    }
    std::vector<std::pair<int32_t, int32_t>> heard;
};

// A session whose manager-facing hooks count what reached them.
struct CountingSession : OnlineSessionBase {
    using OnlineSessionBase::OnlineSessionBase;
    void OnManagerFailure(int32_t code, int32_t subcode) override { failures.push_back({code, subcode}); }
    std::vector<OnlineErrorPair> failures;
};

// A plain manager that makes a counting session, so the session's part can be watched.
struct PlainManager : OnlineManagerBase {
    using OnlineManagerBase::OnlineManagerBase;
    // Each session gets this manager as its owner and shares the manager's one dispatcher.
    std::unique_ptr<OnlineSessionBase> CreateSession() override
    {
        return std::make_unique<CountingSession>(this, dispatcher);
    }
    NET::MessageDispatcher dispatcher;
};

// The game's manager over a scripted match maker, with the session it makes on the lobby.
struct GameMachine {
    GameMachine()
    {
        mm.host = true;
        local = mm.AddPlayer(0x10, true, true);
        manager.SetDispatcher(&dispatcher);
        manager.AddObserver(&events);
    }
    // The match maker goes through creating into its lobby.
    void ReachLobby(int32_t via = OnlineManagerBase::kMMCreating)
    {
        // The scripted state is changed before each notification, so the match maker and the
        // argument agree if the manager asks. The first step decides how the lobby was reached,
        // which matters for a quick join.
        mm.state = via;
        manager.OnStateChanged(via);
        mm.state = OnlineManagerBase::kMMLobby;
        manager.OnStateChanged(OnlineManagerBase::kMMLobby);
    }
    // Members are built in the order of declaration, so the match maker exists before the manager
    // that takes its address, and outlives it.
    MatchMaker mm;
    NET::MessageDispatcher dispatcher;
    CXR_OnlineManager manager{&mm};
    Events events;
    NET::CGS_NetPlayer* local = nullptr;
};

// The shipped installation, for the match creation values.
class OnlineManagerTest : public ShippedMatchDataFixture {};

} // namespace online_manager_test
using namespace online_manager_test;

TEST_F(OnlineManagerTest, TheFirstMatchMakingFailureStandsAndTheGameManagerDropsEverythingAfterIt)
{
    MatchMaker mm;
    PlainManager plain(&mm);
    // Two reports of code 44 with different subcodes show which one is kept: 3 stays and 5 is
    // lost.
    plain.ReportError(44, 3);
    plain.ReportError(44, 5);
    EXPECT_EQ(plain.GetFirstError(), (OnlineErrorPair{44, 3}));
    EXPECT_FALSE(plain.GetLastError().IsSet()) << "44 never goes to the last error";
    EXPECT_TRUE(plain.HasFirstError());
    // HasError and GetError differ here: with only a first error held, HasError says false while
    // GetError still returns 44, 3. Code that needs to know about a match making failure has to
    // ask HasFirstError.
    EXPECT_FALSE(plain.HasError()) << "the first error is not consulted";
    EXPECT_EQ(plain.GetError(), (OnlineErrorPair{44, 3}));

    GameMachine game;
    game.manager.ReportError(44, 3);
    EXPECT_TRUE(game.manager.HasFirstFailure());
    // From here the latch is closed: the second 44 and the unrelated 46 are counted but neither
    // stored nor announced, which gives one event for three reports.
    game.manager.ReportError(44, 5);
    game.manager.ReportError(46, 13);
    EXPECT_EQ(game.manager.GetFirstError(), (OnlineErrorPair{44, 3}));
    EXPECT_FALSE(game.manager.GetLastError().IsSet()) << "dropped after the first failure";
    EXPECT_EQ(game.events.Count(CXR_OnlineManager::kEventErrorWaiting), 1);
    EXPECT_TRUE(game.manager.HasConnectionFailure()) << "the game's manager holds the failure as the plain one does";
    EXPECT_EQ(game.manager.GetErrorCount(), 3u) << "dropped reports are counted too";

    EXPECT_EQ(game.manager.TakeError(), (OnlineErrorPair{44, 3}));
    // 37, 0 is what GetError answers when no error is held, so callers compare with that pair or
    // use IsSet.
    EXPECT_EQ(game.manager.GetError(), (OnlineErrorPair{37, 0})) << "taken and cleared";
    // TakeError emptied the pair but left the latch closed, so this report is dropped as well.
    game.manager.ReportError(46, 13);
    EXPECT_FALSE(game.manager.GetLastError().IsSet()) << "the latch stays until Reset";
    // Reset opens the latch, and the same report that was dropped above is now stored.
    game.manager.Reset();
    EXPECT_FALSE(game.manager.HasFirstFailure());
    game.manager.ReportError(46, 13);
    EXPECT_EQ(game.manager.GetError(), (OnlineErrorPair{46, 13}));
}

TEST_F(OnlineManagerTest, AnAnsweredErrorIsForgottenWhereverItIsKeptAndNothingElseIs)
{
    MatchMaker mm;
    PlainManager plain(&mm);
    plain.ReportError(44, 3);
    // Code 40 goes to the last error and leaves the 44 in the first, so both places are filled and
    // each call below must find the right one.
    plain.ReportError(40, 11);
    plain.ForgetAnsweredError({40, 11});
    EXPECT_FALSE(plain.GetLastError().IsSet());
    EXPECT_EQ(plain.GetFirstError(), (OnlineErrorPair{44, 3})) << "another pair";
    plain.ForgetAnsweredError({44, 3});
    EXPECT_FALSE(plain.GetError().IsSet());

    GameMachine game;
    game.ReachLobby();
    OnlineSessionBase* session = game.manager.GetSession();
    ASSERT_NE(session, nullptr);
    // The session's own pair is a third place where an answered error can be kept. It gets another
    // code than the manager's, so clearing the wrong one would show.
    session->SetErrorPair(41, 2);
    game.manager.ReportError(46, 13);
    game.manager.ForgetAnsweredError({41, 2});
    EXPECT_FALSE(session->GetErrorPair().IsSet());
    EXPECT_EQ(game.manager.GetLastError(), (OnlineErrorPair{46, 13})) << "another pair";
    // Code and subcode must both match: 46, 14 does not remove 46, 13.
    game.manager.ForgetAnsweredError({46, 14});
    EXPECT_EQ(game.manager.GetLastError(), (OnlineErrorPair{46, 13})) << "the subcode counts";

    // Unlike ClearErrors, the operation the pages wait for is left as it is.
    game.mm.state = OnlineManagerBase::kMMSearching;
    game.manager.OnStateChanged(OnlineManagerBase::kMMSearching);
    // Asserted first, since the check at the end says nothing unless an operation was pending
    // before the error was forgotten.
    ASSERT_EQ(game.manager.GetPendingOperation(), OnlineManagerBase::kPendingSearch);
    game.manager.ForgetAnsweredError({46, 13});
    EXPECT_FALSE(game.manager.GetError().IsSet());
    EXPECT_EQ(game.manager.GetPendingOperation(), OnlineManagerBase::kPendingSearch);
}

TEST_F(OnlineManagerTest, AnAbandonedMatchIsToldToTheSessionAndChangesNoPair)
{
    GameMachine game;
    game.ReachLobby();
    OnlineSessionBase* session = game.manager.GetSession();
    ASSERT_NE(session, nullptr);
    // Reaching the lobby raised events of its own; they are dropped so that the exact list below
    // holds only what the report causes.
    game.events.heard.clear();
    game.manager.ReportError(43, 0);
    // The abandonment is kept in the session's told error, apart from the session's error pair and
    // the manager's first and last errors, which all stay unset.
    EXPECT_EQ(session->GetToldError(), (OnlineErrorPair{43, 0}));
    EXPECT_FALSE(game.manager.GetFirstError().IsSet());
    EXPECT_FALSE(game.manager.GetLastError().IsSet());
    EXPECT_FALSE(session->GetErrorPair().IsSet());
    EXPECT_EQ(game.events.heard, (std::vector<std::pair<int32_t, int32_t>>{{36, 0}}));

    // While the leave-match state runs, 42 and 43 do not exist.
    game.manager.SetIgnoreAbandon(true);
    game.manager.ReportError(42, 0);
    // The told error is still the earlier 43, so the 42 was dropped entirely and not stored for
    // later.
    EXPECT_EQ(session->GetToldError(), (OnlineErrorPair{43, 0}));
    // The 43 told earlier does not count as an error either while the flag is set.
    EXPECT_FALSE(game.manager.HasError());
    game.manager.SetIgnoreAbandon(false);
    game.manager.ReportError(42, 0);
    EXPECT_EQ(session->GetToldError(), (OnlineErrorPair{42, 0}));
    // With the flag down again GetError answers with the abandonment, though it came as a plain
    // report and no error was set on the session by the test.
    EXPECT_EQ(game.manager.GetError(), (OnlineErrorPair{42, 0}));
}

TEST_F(OnlineManagerTest, HeldBackErrorsReachTheMenusOnceOnTheFirstFrameAfterReportingReturns)
{
    GameMachine game;
    game.manager.EnableErrorReporting(false);
    EXPECT_FALSE(game.manager.IsErrorReportingEnabled());
    game.manager.ReportError(46, 13);
    EXPECT_EQ(game.manager.GetError(), (OnlineErrorPair{46, 13})) << "recorded all the same";
    game.manager.Update(0.016f);
    EXPECT_EQ(game.events.Count(36), 0) << "held back";
    // Each held-back code has a bit at its distance from 38: 46 gives bit 8, the mask 256. A code
    // below 38 would have no bit in this scheme.
    EXPECT_EQ(game.manager.GetPendingErrorBits(), 1u << (46 - 38));
    game.manager.EnableErrorReporting(true);
    game.manager.Update(0.016f);
    // The second frame shows that telling the menus clears the bit; otherwise the event would be
    // heard twice.
    game.manager.Update(0.016f);
    EXPECT_EQ(game.events.Count(36), 1);
    EXPECT_EQ(game.manager.GetPendingErrorBits(), 0u);
}

// A flow handed to the manager that counts its frames and, on each, whether the held-back
// errors were already told (the manager's own frame work comes first).
struct CountingFlow : ISteppedFlow {
    // The events are held by reference, so the recorder has to outlive the flow.
    explicit CountingFlow(const Events& heard) : events(heard) {}
    void Step() override
    {
        ++steps;
        // The number of events heard so far is noted at the moment of the step, which turns the
        // order inside one Update into a value that can be compared.
        errorsToldBefore.push_back(events.Count(36));
    }
    const Events& events;
    int32_t steps = 0;
    std::vector<int32_t> errorsToldBefore;
};

TEST_F(OnlineManagerTest, TheHandedFlowIsSteppedAfterTheManagersOwnFrameWorkUntilTakenBack)
{
    GameMachine game;
    CountingFlow flow(game.events);
    EXPECT_EQ(game.manager.GetGhostUploadFlow(), nullptr);
    // This frame runs before the flow is handed over and must not count, so three updates by the
    // last check of this part give two steps.
    game.manager.Update(0.016f);
    game.manager.SetGhostUploadFlow(&flow);
    EXPECT_EQ(game.manager.GetGhostUploadFlow(), &flow);
    game.manager.EnableErrorReporting(false);
    game.manager.ReportError(46, 13);
    game.manager.Update(0.016f);
    game.manager.EnableErrorReporting(true);
    game.manager.Update(0.016f);
    EXPECT_EQ(flow.steps, 2) << "once a frame, from the frame it was handed over";
    // In the first step reporting is off, so 0 events were heard. In the second the manager tells
    // the held-back error before stepping the flow, so 1 was heard. Stepping the flow first would
    // give 0 and 0.
    EXPECT_EQ(flow.errorsToldBefore, (std::vector<int32_t>{0, 1})) << "the errors are told first";
    game.manager.SetGhostUploadFlow(nullptr);
    game.manager.Update(0.016f);
    EXPECT_EQ(flow.steps, 2);
}

TEST_F(OnlineManagerTest, MatchMakerFailuresBecomeTheMenusPairs)
{
    // Each row gives the match maker's code and subcode, then the pairs expected as first and last
    // error, where an empty one is a default pair. Thus 0x8200000 with 17 ends in the last error
    // as 40, 12, while 0x8100003 with 18 ends in the first as 44, 23. No row fills both.
    const struct {
        int32_t failure, subcode;
        OnlineErrorPair first, last;
    } cases[] = {
        {0x8200000, 4, {}, {40, 0}},          {0x8200000, 17, {}, {40, 12}},
        {0x8200000, 2, {}, {46, 13}},         {0x8200000, 9, {}, {40, 11}},
        {0x8100005, 11, {44, 0}, {}},         {0x8100003, 18, {44, 23}, {}},
        {0x8100003, 19, {44, 22}, {}},        {0x8100003, 1, {44, 0}, {}},
        {0x8100006, 0, {44, 5}, {}},          {0x8200002, 3, {44, 7}, {}},
    };
    for (const auto& c : cases) {
        // Each row needs a fresh manager: after a row that yields 44, the closed latch would drop
        // the failures of the following rows.
        GameMachine game;
        // A join is put under way first, so that the failure has a pending operation to clear.
        game.mm.state = OnlineManagerBase::kMMJoining;
        game.manager.OnStateChanged(OnlineManagerBase::kMMJoining);
        EXPECT_EQ(game.manager.GetPendingOperation(), OnlineManagerBase::kPendingJoin);
        game.manager.OnFailure(c.failure, c.subcode);
        EXPECT_EQ(game.manager.GetFirstError(), c.first) << std::hex << c.failure << " " << c.subcode;
        EXPECT_EQ(game.manager.GetLastError(), c.last) << std::hex << c.failure << " " << c.subcode;
        EXPECT_EQ(game.manager.GetPendingOperation(), OnlineManagerBase::kPendingNone);
        // A failure of class 44 (the service's, the search's, the arbitration's) is the
        // connection failure the results pages hold still for.
        EXPECT_EQ(game.manager.HasConnectionFailure(), c.first.m_iCode == 44) << std::hex << c.failure << " " << c.subcode;
        EXPECT_EQ(game.events.Count(CXR_OnlineManager::kEventErrorWaiting), 1) << "the menus are told once";
    }

    // A quick join that found nothing is no error: the menus hear event 4 with the reason.
    GameMachine game;
    game.manager.OnFailure(0x8200001, 2);
    EXPECT_EQ(game.manager.GetError(), (OnlineErrorPair{37, 0}));
    // The whole list is compared, which also proves that no error event came along with event 4.
    // The subcode 2 arrives unchanged as its argument.
    EXPECT_EQ(game.events.heard, (std::vector<std::pair<int32_t, int32_t>>{{4, 2}}));
    EXPECT_EQ(game.manager.GetPendingOperation(), OnlineManagerBase::kPendingNone);
}

TEST_F(OnlineManagerTest, AQuickJoinReachingTheLobbyTellsTheMenusThenMakesASessionWithTheCreationValues)
{
    // The values are loaded before the lobby is reached, because the session is made during that
    // state change.
    ASSERT_TRUE(VariantXmlReader::GetInstance().Load("Data\\Onlinespa.xml"));
    GameMachine game;
    game.ReachLobby(OnlineManagerBase::kMMQuickJoining);
    // Asserted so that the two indexed reads below stay inside the list.
    ASSERT_GE(game.events.heard.size(), 2u);
    // Event 4 is the quick join's answer: argument 0 here for success, against the reason passed
    // on when nothing was found.
    EXPECT_EQ(game.events.heard[0], (std::pair<int32_t, int32_t>{4, 0}));
    EXPECT_EQ(game.events.heard[1], (std::pair<int32_t, int32_t>{0, 0}));
    OnlineSessionBase* session = game.manager.GetSession();
    ASSERT_NE(session, nullptr) << "a plain session without the game's";
    EXPECT_EQ(session->GetMatchData().GetVariant("maxplayers").GetUInt(), 8u);
    EXPECT_EQ(session->GetMatchData().GetVariant("damage").GetUInt(), 1u);
    EXPECT_EQ(game.manager.GetRichPresence(), "OL_RICH_PRESENCE_LOBBY");
    EXPECT_FALSE(game.manager.GetHostedMatch().IsParameterSet("maxplayers")) << "back to its defaults";

    // Back to idle: the session's observers hear it close and it is gone.
    Events sessionEvents;
    // The observer has to be added before the change to idle, since the session ends within that
    // call. After it the local pointer is dangling, and only the separate recorder and the manager
    // may be asked.
    session->AddObserver(&sessionEvents);
    game.manager.OnStateChanged(OnlineManagerBase::kMMIdle);
    EXPECT_EQ(game.manager.GetSession(), nullptr);
    EXPECT_EQ(sessionEvents.Count(OnlineSessionBase::kEventSessionClosed), 1);
    EXPECT_EQ(game.manager.GetRichPresence(), "OL_RICH_PRESENCE");
}

TEST_F(OnlineManagerTest, QuickMatchAsksForTheMatchTypesIndexAndAnyTypeIsMinusOne)
{
    // Types 101 to 104 become 0 to 3 by taking off 101, and 100 becomes -1. Values outside that
    // range, such as 105 and 7, fall back to index 0 and not to -1.
    const std::pair<int32_t, int32_t> cases[] = {{100, -1}, {101, 0}, {102, 1}, {103, 2}, {104, 3}, {105, 0}, {7, 0}};
    for (const auto& [type, index] : cases) {
        GameMachine game;
        // The mask must be set before the quick match, which passes it to the match maker. The
        // recorder starts at 0, so 0x5 shows that the call was made.
        game.manager.SetInstalledContentMask(0x5);
        game.manager.QuickMatch(1, type, 0, nullptr);
        EXPECT_EQ(game.mm.quickJoins, 1);
        EXPECT_EQ(game.mm.queryIndex, index) << type;
        EXPECT_EQ(game.manager.GetQueryFormat().m_iSessionKind, 1);
        EXPECT_EQ(game.mm.peerMask, 0x5u) << "the content this machine presents";
    }
    EXPECT_EQ(OnlineManagerBase::MatchTypeToIndex(104), 3);
    EXPECT_EQ(OnlineManagerBase::IndexToMatchType(2), 103);
    // Going back adds 101, so 2 gives 103, and an index out of range gives 101. The two
    // conversions are therefore inverses only for the types 101 to 104.
    EXPECT_EQ(OnlineManagerBase::IndexToMatchType(9), 101);
}

TEST_F(OnlineManagerTest, CreatingAMatchReportsItsTypeAndOpensThePeersToItsContent)
{
    // This file gives the service's keys, so it is loaded before the match is created. A parameter
    // without a key, such as dlc, is reported under its own name.
    ASSERT_TRUE(VariantXmlReader::GetInstance().Load("Data\\OnlineToPlatform.xml"));
    GameMachine game;
    game.manager.SetLocalProfile("Ann", 0x77);
    MatchData description;
    description.m_iKind = MatchData::kKindHosted;
    description.m_iMatchType = MatchData::kTypeChampionship;
    // 6 is binary 110. The same number is expected as the peer mask further down: a created match
    // opens the peers to its own content, where a quick match uses what is installed.
    ASSERT_TRUE(description.SetUInt("dlc", 6));
    ASSERT_TRUE(description.SetUInt("damage", 1));
    game.manager.CreateMatch(description);
    // The parameters under the service's keys, and the host's name.
    std::map<std::string, const NET::NetAttribute*> reported;
    // The map keeps pointers to the reported values and no copies, so they hold only as long as
    // the entries in the format do.
    for (const auto& e : game.manager.GetCreateFormat()) reported[e.m_szName] = &e.m_oValue;
    // Each key is asserted before it is used: indexing a map with a missing key adds a null
    // pointer, and the next line would read through it.
    ASSERT_TRUE(reported.count("QEL_DAMAGE"));
    EXPECT_EQ(reported["QEL_DAMAGE"]->GetInt32(), 1);
    ASSERT_TRUE(reported.count("dlc")) << "no key given: its own name";
    EXPECT_EQ(reported["dlc"]->GetInt32(), 6);
    ASSERT_TRUE(reported.count("hostname"));
    EXPECT_STREQ(reported["hostname"]->GetText(), "Ann");
    ASSERT_TRUE(reported.count("mapname")) << "the stage under its key";
    EXPECT_STREQ(reported["mapname"]->GetText(), "UNDEF") << "no stage chosen yet";
    EXPECT_EQ(game.mm.creates, 1);
    EXPECT_EQ(game.mm.createIndex, 2);
    EXPECT_EQ(game.manager.GetCreateFormat().m_iSessionKind, MatchData::kKindHosted);
    EXPECT_EQ(game.manager.GetCreateFormat().m_uiJoinInProgress, 1);
    EXPECT_EQ(game.mm.peerMask, 6u);
    EXPECT_EQ(game.manager.GetHostedMatch().m_iMatchType, MatchData::kTypeChampionship);

    uint32_t mask = 0;
    // 33 modulo 32 is 1, so bit 1 is set and the mask becomes 2. Indices 1 and 33 therefore share
    // a bit.
    CXR_OnlineManager::SetContentBit(mask, 33, true);
    EXPECT_EQ(mask, 2u) << "the bit index wraps at 32";
    game.manager.SetInstalledContentMask(0x6);
    // Every bit asked for must be installed. 0x6 holds bits 1 and 2, so 0x2 is covered, while 0x3
    // also needs bit 0 and fails although bit 1 matches.
    EXPECT_TRUE(game.manager.IsContentMaskInstalled(0x2));
    EXPECT_FALSE(game.manager.IsContentMaskInstalled(0x3));
}

TEST_F(OnlineManagerTest, AloneTheSessionsErrorShowsAndAbortingLeavesTheMatch)
{
    GameMachine game;
    game.ReachLobby();
    ASSERT_NE(game.manager.GetSession(), nullptr);
    // The error is put on the session alone. The manager's own pairs stay empty, so HasError and
    // GetError can only have it from there.
    game.manager.GetSession()->SetErrorPair(42, 1);
    EXPECT_TRUE(game.manager.HasError());
    EXPECT_FALSE(game.manager.HasFirstError());
    EXPECT_EQ(game.manager.GetError(), (OnlineErrorPair{42, 1}));
    // Clearing through the manager reaches the session's pair too, so an error cannot come back
    // from there.
    game.manager.ClearErrors();
    EXPECT_FALSE(game.manager.GetSession()->GetErrorPair().IsSet());

    game.manager.AbortMatch();
    EXPECT_EQ(game.mm.leaveRequests, 1);
    // Aborting sends the leave request and tells the session 43, 0, the same pair that a reported
    // abandonment leaves there.
    EXPECT_EQ(game.manager.GetSession()->GetToldError(), (OnlineErrorPair{43, 0}));
}

TEST_F(OnlineManagerTest, StateChangesSetWhatTheMenusWaitFor)
{
    // The states are given as plain numbers. 3 and 4 both wait for a join, and 14 ends the wait
    // that 13 began.
    const std::pair<int32_t, int32_t> cases[] = {
        {1, OnlineManagerBase::kPendingSearch}, {2, OnlineManagerBase::kPendingCreate},
        {3, OnlineManagerBase::kPendingJoin},   {4, OnlineManagerBase::kPendingJoin},
        {13, OnlineManagerBase::kPendingLeave}, {14, OnlineManagerBase::kPendingNone},
    };
    // One manager goes through all states in turn, so each row also shows that the new state
    // replaces the operation left by the row before.
    GameMachine game;
    for (const auto& [state, pending] : cases) {
        game.manager.OnStateChanged(state);
        EXPECT_EQ(game.manager.GetPendingOperation(), pending) << state;
        EXPECT_EQ(game.manager.GetMirroredState(), state);
    }
    // A value other than 0 is set first, so that the reset on entering arbitration can be seen.
    game.manager.SetStatsWrittenResult(2);
    game.manager.OnStateChanged(OnlineManagerBase::kMMArbitrating);
    EXPECT_EQ(game.manager.GetStatsWrittenResult(), 0);
    game.manager.OnStatsWritten(true);
    EXPECT_EQ(game.manager.GetStatsWrittenResult(), 1);
    EXPECT_EQ(game.events.heard.back(), (std::pair<int32_t, int32_t>{31, 1}));
}

TEST_F(OnlineManagerTest, AMatchCreatedOrJoinedLeavesNothingPendingInTheLobby)
{
    // The lobby's page puts the wait dialog up on entry while an operation is pending.
    const std::pair<int32_t, int32_t> cases[] = {
        {OnlineManagerBase::kMMCreating, OnlineManagerBase::kMMLobby},
        {OnlineManagerBase::kMMJoining, OnlineManagerBase::kMMLobby},
        {OnlineManagerBase::kMMQuickJoining, OnlineManagerBase::kMMLobby},
        {OnlineManagerBase::kMMJoining, OnlineManagerBase::kMMLobbySpectating},
    };
    for (const auto& [operation, lobby] : cases) {
        SCOPED_TRACE(operation * 10 + lobby);
        GameMachine game;
        // Only the argument changes here; the scripted match maker's own state is not set, so the
        // manager must act on the state it is told.
        game.manager.OnStateChanged(operation);
        // The operation has to be pending before the lobby is reached, or the check after it would
        // pass without anything being cleared.
        ASSERT_NE(game.manager.GetPendingOperation(), OnlineManagerBase::kPendingNone);
        game.manager.OnStateChanged(lobby);
        EXPECT_EQ(game.manager.GetPendingOperation(), OnlineManagerBase::kPendingNone);
        EXPECT_NE(game.manager.GetSession(), nullptr) << "the match's session is up";
    }
}

TEST_F(OnlineManagerTest, TheProcessHasOneManager)
{
    EXPECT_EQ(CXR_OnlineManager::GetInstance(), nullptr);
    // The match maker is handed over by unique_ptr, so the manager takes ownership here, unlike
    // the managers above that only borrow one by address.
    CXR_OnlineManager* first = CreateOnlineManager(std::make_unique<MatchMaker>());
    ASSERT_NE(first, nullptr);
    // A second creation gives back the existing manager and does not replace it, so pointers to
    // the first stay valid.
    EXPECT_EQ(CreateOnlineManager(std::make_unique<MatchMaker>()), first);
    EXPECT_EQ(CXR_OnlineManager::GetInstance(), first);
    EXPECT_EQ(CXR_OnlineManager::GetCurrent(), first);
    EXPECT_EQ(CXR_OnlineManager::GetShortStatsFormat(), 84);
    // The manager is destroyed explicitly because it belongs to the process and not to the test;
    // left alive, it would break the null check at the top on a repeated run.
    DestroyOnlineManager();
    EXPECT_EQ(CXR_OnlineManager::GetInstance(), nullptr);
    EXPECT_EQ(CXR_OnlineManager::GetCurrent(), nullptr);
}

// The match maker waits on the service and the other players: off the frame clock it steps by
// the frame's seconds, on the frame clock of a fixed-frame-time run by the real time between
// two steps, however short the frames.
TEST(OnlineManagerClock, OnTheFrameClockTheMatchMakerStepsByTheRealTimeBetweenSteps)
{
    SessionTest::ScriptedMatchMaker mm;
    OnlineManagerBase manager(&mm);
    manager.Update(0.04f);
    EXPECT_FLOAT_EQ(mm.lastUpdateSeconds, 0.04f);

    // The clock choice is shared by the whole process, so it is put back below before the results
    // are checked.
    ZUN::SetFrameClock(true);
    manager.Update(0.0002f);
    // The 0.04 second step above was taken off the frame clock and does not count as a start, so
    // the first step on it measures 0.
    const float first = mm.lastUpdateSeconds;
    // The sleep is 200 times as long as the 0.0002 second frame, so passing on the frame time
    // could not reach the 0.04 expected. The upper bound is wide because a sleep may last longer
    // than asked.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    manager.Update(0.0002f);
    const float second = mm.lastUpdateSeconds;
    ZUN::SetFrameClock(false);
    EXPECT_FLOAT_EQ(first, 0.0f) << "no step before it to count from";
    EXPECT_GE(second, 0.04f);
    EXPECT_LT(second, 30.0f);

    manager.Update(0.04f);
    EXPECT_FLOAT_EQ(mm.lastUpdateSeconds, 0.04f) << "off the frame clock again";
}

TEST(OnlineManagerModules, TheLoginModuleIsFoundOnlyWhileItIsAdded)
{
    SessionTest::ScriptedMatchMaker mm;
    OnlineManagerBase manager(&mm);
    EXPECT_EQ(manager.GetLoginModule(), nullptr) << "before registration";
    EXPECT_FALSE(manager.AddModule(nullptr));

    LoginModule login;
    ASSERT_TRUE(manager.AddModule(&login));
    EXPECT_EQ(manager.GetLoginModule(), &login);
    EXPECT_EQ(manager.FindModule(ZUN::CObjectId("LoginModule")), &login);
    // Lookup goes by the exact class id, so asking for the interface's name finds nothing even
    // though a module of the class is filed.
    EXPECT_EQ(manager.FindModule(ZUN::CObjectId("ILoginModule")), nullptr) << "filed under its own class only";

    // Removing another module of the class leaves the one filed.
    LoginModule other;
    // Removal compares the module itself and not only its class; otherwise a second LoginModule
    // going away would unregister the one in use.
    manager.RemoveModule(&other);
    EXPECT_EQ(manager.GetLoginModule(), &login);
    // The module is declared after the manager and so is destroyed first; it is taken out while it
    // still exists.
    manager.RemoveModule(&login);
    EXPECT_EQ(manager.GetLoginModule(), nullptr);
}

#include "libs/db/CheatManager.h"
#include "platform/engine/InputManager.h"

namespace online_manager_cheats_test {

TEST(OnlineManagerCheats, TheOnlineCheatsActOnlyWhileCheatsAreOnAndLeaveWithTheManager)
{
    const std::string savedRoot = ZUN::GetInstallRoot();
    ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
    ZUN::CInputManager input;
    input.SetKeyboardConnected(true);
    CheatManager cheats;
    SessionTest::ScriptedMatchMaker mm;
    // The input is updated before the cheats read it, so a key set just before a frame acts in
    // that same frame.
    const auto frame = [&] {
        input.Update();
        cheats.Update(input);
    };
    {
        // The manager lives in an inner block so that it is destroyed while the cheat manager
        // still exists, which is what the checks after the block rely on.
        ONLINE::CXR_OnlineManager manager(&mm);
        manager.RegisterCheats(&cheats);

        // Cheats off: the keys do nothing, so a normal game never writes these values.
        input.SetKey("6", true);
        input.SetKey("7", true);
        frame();
        EXPECT_FALSE(manager.IsWinLotsOfRaces());
        EXPECT_EQ(manager.GetGainOneLevel(), 0);
        input.SetKey("6", false);
        input.SetKey("7", false);
        // This frame with both keys up lets the later presses be seen as new ones.
        frame();

        // Cheats on: 7 holds its flag while its key is held, 8 gains a level on press and release.
        input.SetKey("8", true);
        // One frame with key 8 down is enough to turn the cheats on; the assertion below runs
        // before any frame has seen the release.
        frame();
        input.SetKey("8", false);
        ASSERT_TRUE(cheats.AreCheatsOn());
        // The flag follows key 6: it is set in the frame that sees the key down and cleared in the
        // frame that sees it up.
        input.SetKey("6", true);
        frame();
        EXPECT_TRUE(manager.IsWinLotsOfRaces());
        input.SetKey("6", false);
        frame();
        EXPECT_FALSE(manager.IsWinLotsOfRaces());
        input.SetKey("7", true);
        frame();
        input.SetKey("7", false);
        frame();
        // One press and one release of key 7, seen over two frames, take the value from 0 to 2 and
        // not to 1.
        EXPECT_EQ(manager.GetGainOneLevel(), 2);
    }
    // The manager went: its cheats went with it, and the keys reach nothing freed.
    EXPECT_FALSE(cheats.Unregister(ONLINE::CXR_OnlineManager::kCheatWinLotsOfRaces));
    EXPECT_FALSE(cheats.Unregister(ONLINE::CXR_OnlineManager::kCheatGainOneLevel));
    input.SetKey("6", true);
    // The cheats are still on here, so a callback left behind would be run in this frame with the
    // manager gone.
    frame();
    ZUN::SetInstallRoot(savedRoot.c_str());
}

} // namespace online_manager_cheats_test
