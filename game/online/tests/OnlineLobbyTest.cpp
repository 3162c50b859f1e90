// The online lobby: the standings order of its rows, its menu bar and readiness rules for the
// host under each stage choice policy, leaving, the free slots, its controller's texts and
// scrolling line, its players list, the lobby's loading page and the chat.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/menu/controllers/StageSelectionController.h"
#include "game/online/controllers/OL_LobbyController.h"
#include "game/online/controllers/OL_LobbyLoadController.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "game/online/dialogs/OL_ChatDialog.h"
#include "game/online/models/ChampionshipRemapper.h"
#include "game/online/models/PTK_OLPlayersListModel.h"
#include "game/online/models/RemappingModelBase.h"
#include "game/online/race/OLOverprint.h"
#include "game/online/session/OnlineSession.h"
#include "game/online/views/CXR_ZVOLLobbyBase.h"
#include "game/online/views/CXR_ZVOLLobbyStd.h"
#include "game/online/widgets/ChatPlugin.h"
#include "libs/db/Database.h"
#include "libs/db/OnlineConfig.h"
#include "libs/network/base/NetworkMemoryPool.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/ActionController.h"
#include "platform/engine/String.h"

namespace online_lobby_test {

// A null raw text becomes an empty string, so a test can compare the result without checking for a
// null pointer first.
std::string Shown(const TextLib::TextEntry& text)
{
    const char16_t* raw = text.GetRawText(nullptr);
    return raw ? ZUN::Utf16ToUtf8(raw) : std::string();
}

// Collects the labels a controller fires, in order. Tests compare the whole vector, so an extra or
// repeated label fails as surely as a missing one.
struct Labels : IFSMTransitionHandler {
    std::vector<std::string> fired;
    int32_t FireLabel(const char* label) override
    {
        fired.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
};

// What the lobby tells its controller.
struct Events : Widgets::IActionController {
    std::vector<std::string> names;
    void SendEvent(const char* name, const ZUN::GVariant&, const ZUN::CObjectId&) override { names.emplace_back(name); }
    // Exact, case-sensitive match over everything heard so far. The list grows until a test clears
    // it, so clear it just before the action under test or an earlier event will satisfy the
    // check.
    bool Heard(const std::string& name) const
    {
        for (const std::string& n : names)
            if (n == name) return true;
        return false;
    }
};

// Three rows of names.
struct Names : PTK_ListModel {
    std::vector<std::u16string> names{u"A", u"B", u"C"};
    // The index of the last row, not the count: three names give 2, and an empty list would give
    // -1, for which GetText refuses every row.
    int32_t GetLast() const override { return int32_t(names.size()) - 1; }
    int32_t HasTextColumns() const override { return 1; }
    bool GetText(int32_t row, uint32_t column, TextLib::TextEntry* out) override
    {
        // Only column 3 has text here. A place read from column 0 must therefore come from the
        // remapping model that wraps this one.
        if (row < 0 || row > GetLast() || column != 3) return false;
        out->SetText(names[size_t(row)]);
        return true;
    }
};

// Orders rows by keys the test supplies. The keys are read at each Remap, so they must be filled
// before the wrapping model refreshes its table.
struct TableRemapper : IPlayerRemapper {
    std::vector<int32_t> keys;
    void Remap(int32_t table[kTableSize]) override
    {
        ChampionshipRemapper::OrderByKeys(keys.data(), uint32_t(keys.size()), table);
    }
};

} // namespace online_lobby_test


TEST(LobbyStandingsOrder, MorePointsFirstEqualPointsInSessionOrderAndPlacesNumberTheShownRows)
{
    online_lobby_test::Names names;
    online_lobby_test::TableRemapper points;
    // Rows A, B, C hold 10, 25 and 25 points. The two 25s come first and keep their original
    // order, so the table reads 1, 2, 0 and the rows show B, C, A.
    points.keys = {ChampionshipRemapper::PointsKey(10), ChampionshipRemapper::PointsKey(25),
                   ChampionshipRemapper::PointsKey(25)};
    RemappingModelBase rows;
    rows.SetModel(&names);
    rows.SetRemapper(&points);
    // Called after both the model and the remapper are set, and again below once the remapper is
    // taken away, so that the shown order follows the change.
    rows.RefreshRemap();
    const char* expected[] = {"B", "C", "A"};
    for (int32_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        TextLib::TextEntry place, name;
        // Column 0 is the place and counts the shown rows, so B is 1 and C is 2 although their
        // points are equal: a tie does not share a place.
        ASSERT_TRUE(rows.GetText(r, 0, &place));
        ASSERT_TRUE(rows.GetText(r, 3, &name));
        EXPECT_EQ(online_lobby_test::Shown(place), std::to_string(r + 1));
        EXPECT_EQ(online_lobby_test::Shown(name), expected[r]);
    }
    // Without a remapper each row shows itself, still numbered from 1.
    rows.SetRemapper(nullptr);
    rows.RefreshRemap();
    TextLib::TextEntry name;
    ASSERT_TRUE(rows.GetText(0, 3, &name));
    EXPECT_EQ(online_lobby_test::Shown(name), "A");
}

TEST(LobbyStandingsOrder, ByTimeTheShortestFirstAndAPlayerWithoutTimeBeforeEverybody)
{
    // The keys sort -1, then 80, then 95.5, which are entries 1, 2 and 0. A negative time stands
    // for no time and still comes ahead of the real ones.
    const int32_t keys[] = {ChampionshipRemapper::TimeKey(95.5f), ChampionshipRemapper::TimeKey(-1.0f),
                            ChampionshipRemapper::TimeKey(80.0f)};
    int32_t table[IPlayerRemapper::kTableSize];
    // 99 is no valid row for three players, so an entry that OrderByKeys leaves alone can be told
    // from one it writes.
    for (uint32_t i = 0; i < IPlayerRemapper::kTableSize; ++i) table[i] = 99;
    ChampionshipRemapper::OrderByKeys(keys, 3, table);
    EXPECT_EQ(table[0], 1);
    EXPECT_EQ(table[1], 2);
    EXPECT_EQ(table[2], 0);
    EXPECT_EQ(table[3], 99) << "entries past the players keep theirs";
}

TEST(LobbyFreeSlots, FivePlayersOfEightShowTheNumbersSixToEight)
{
    // Slots count from 0 and labels from 1. With five players of eight, slots 5, 6 and 7 are free
    // and show 6, 7 and 8; slot 4 is taken and slot 8 would lie past the match's size.
    for (uint32_t slot = 0; slot < CXR_ZVOLLobbyStd::kFreeSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(CXR_ZVOLLobbyStd::IsFreeSlot(slot, 5, 8), slot >= 5 && slot < 8) << "label " << slot + 1;
    }
}

// The program's online manager over a host's match maker, with the game's session, two
// players (the host and a guest) and the lobby hosted.
class LobbyRules : public ShippedMatchDataFixture {
protected:
    // The order matters: the session type is registered before the manager is created, the manager
    // reaches the lobby state before its session is read, and the view comes last, when both
    // players are in the session.
    void SetUp() override
    {
        ShippedMatchDataFixture::SetUp();
        NET::InitNetworkMemoryPool(0x200000);
        // Makes the manager build the game's own session type. The dynamic_cast further down
        // depends on it and gives null for another type.
        ONLINE::CXR_OnlineSession::RegisterWithManager();
        // The lobby's countdown lasts a minute: the session takes it from the configuration.
        m_uiSavedLobbyDuration = ONLINE::OnlineSessionBase::GetLobbyDuration();
        // The configuration and the session's duration are both shared beyond this fixture, so
        // both old values are kept for TearDown to put back.
        m_uiSavedLobbyTimer = DB::GetOnlineConfig().m_Values.m_uiLobbyTimer;
        DB::GetOnlineConfig().m_Values.m_uiLobbyTimer = kLobbySeconds;
        auto owned = std::make_unique<SessionTest::ScriptedMatchMaker>();
        // The manager takes ownership on creation; this plain pointer is kept so that tests can
        // script the match maker afterwards. It is valid only as long as the manager lives.
        mm = owned.get();
        mm->host = true;
        // The local player goes in first, so the guest is players[1], the entry the tests use for
        // him.
        mm->AddPlayer(kLocal, true, true);
        mm->AddPlayer(kGuest);
        manager = ONLINE::CreateOnlineManager(std::move(owned));
        ASSERT_NE(manager, nullptr);
        helper.SetDispatcher(&dialogs);
        manager->SetViewHelper(&helper);
        // The states are passed in the order a host goes through them, creating and then lobby,
        // each reported to the manager.
        State(ONLINE::OnlineManagerBase::kMMCreating);
        State(ONLINE::OnlineManagerBase::kMMLobby);
        session = dynamic_cast<ONLINE::CXR_OnlineSession*>(manager->GetSession());
        ASSERT_NE(session, nullptr);
        // The configuration counts seconds and the session milliseconds: 60 becomes 60000.
        ASSERT_EQ(ONLINE::OnlineSessionBase::GetLobbyDuration(), kLobbySeconds * 1000);
        // The guest's joining is reported by hand. The check after it matters to the Guest helper,
        // which uses his record without testing for null.
        session->OnNetPlayerJoined(mm->players[1]);
        ASSERT_TRUE(session->HasPlayer(kGuest));
        // The lobby's count-down runs.
        session->RestartLobbyTimer();
        lobby = std::make_unique<CXR_ZVOLLobbyBase>(nullptr, "OL_LobbyView", nullptr);
        lobby->SetOnlineManager(manager);
        lobby->SetDialogDispatcher(&dialogs);
        lobby->SetController(&events);
        // InitLobby comes after the manager, the dispatcher and the controller are set, so the
        // view has all three when it starts.
        lobby->InitLobby();
    }
    void TearDown() override
    {
        // The view was given the manager, so it goes first. The helper is a member of this fixture
        // and is detached before the manager is destroyed; after that, mm, manager and session
        // must not be used.
        lobby.reset();
        manager->SetViewHelper(nullptr);
        ONLINE::DestroyOnlineManager();
        // Removes the session type registered in SetUp, so that it does not carry over into later
        // tests.
        ONLINE::CXR_OnlineManager::SetSessionFactory(nullptr);
        DB::GetOnlineConfig().m_Values.m_uiLobbyTimer = m_uiSavedLobbyTimer;
        ONLINE::OnlineSessionBase::SetLobbyDuration(m_uiSavedLobbyDuration);
        ShippedMatchDataFixture::TearDown();
    }
    // The match maker's own state is set before the manager is told, so that code which asks the
    // match maker during the call finds the same state.
    void State(int32_t state)
    {
        mm->state = state;
        manager->OnStateChanged(state);
    }
    // A refused attribute fails the test, but ASSERT_TRUE returns from this helper only, so the
    // calling test still runs on.
    void Set(const char* name, uint32_t value) { ASSERT_TRUE(session->SetMatchAttribute(name, ZUN::GVariant::FromUInt(value), false)); }
    // Rally and track attributes hold the 32-bit hash of an id, not its text.
    void SetFold(const char* name, const char* value) { Set(name, ZUN::CObjectId(value).Hash32()); }
    // A stage and a rally of the match, chosen.
    void ChooseStage()
    {
        Set("track", 0x1234);
        Set("rally", 0x5678);
    }
    int32_t Status(uint64_t id) const { return session->GetPlayerStatus(id); }
    // Writes the status straight into the session's record, with no network message. The guest
    // must still be in the session.
    void Guest(int32_t status) { session->FindPlayer(kGuest)->m_iStatus = status; }

    static constexpr uint64_t kLocal = 0x10;
    static constexpr uint64_t kGuest = 0x20;
    static constexpr uint32_t kLobbySeconds = 60;
    uint32_t m_uiSavedLobbyDuration = 0;
    uint32_t m_uiSavedLobbyTimer = 0;
    // Not owned here: the match maker belongs to the manager, and the session is reached through
    // it.
    SessionTest::ScriptedMatchMaker* mm = nullptr;
    ONLINE::CXR_OnlineManager* manager = nullptr;
    ONLINE::CXR_OnlineSession* session = nullptr;
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper;
    online_lobby_test::Events events;
    std::unique_ptr<CXR_ZVOLLobbyBase> lobby;
};

TEST_F(LobbyRules, UnderTheVotingPolicyTheHostsReadyStartsTheVoteThenReadiesThenStartsTheRace)
{
    Set("policy", OL_LobbyController::kPolicyVoting);
    SetFold("rally", "INVALID_RALLY");
    SetFold("track", "RANDOM_TRACK");
    ONLINE::OLVotingManager& voting = session->GetVotingManager();
    // Reset, decide and start leave a vote that is due but not finished, since no rally or track
    // is chosen yet. The main button then carries the voting logo.
    voting.Reset();
    voting.DecideVoting();
    voting.StartVote();
    ASSERT_FALSE(voting.IsFinished());
    lobby->RefreshMenuBar();
    EXPECT_STREQ(lobby->GetMenuIcon(CXR_ZVOLLobbyBase::kMenuMain), "voting_logo");
    EXPECT_TRUE(lobby->IsMenuItemShown(CXR_ZVOLLobbyBase::kMenuMain));

    // While a vote is due, READY opens it, beginning with the rally, and leaves the host's status
    // as it was.
    ASSERT_TRUE(lobby->HandleLobbyAction("READY"));
    EXPECT_EQ(voting.GetCurrentKind(), ONLINE::OLVotingManager::kKindRally) << "the vote starts";
    EXPECT_EQ(Status(kLocal), ONLINE::OnlineSessionBase::kStatusNotReady);
    EXPECT_FALSE(lobby->IsMenuItemShown(CXR_ZVOLLobbyBase::kMenuMain)) << "hidden while the vote runs";

    // The votes are over: a stage is chosen.
    ChooseStage();
    // The same two calls as before, but with a rally and a track set there is nothing left to vote
    // on, so the voting counts as finished.
    voting.Reset();
    voting.DecideVoting();
    ASSERT_TRUE(voting.IsFinished());
    lobby->HandleLobbyAction("READY");
    EXPECT_EQ(Status(kLocal), ONLINE::OnlineSessionBase::kStatusReady);
    // The host is ready but the guest is not, so the race must not start yet. Once the guest is
    // ready too, the icon changes and the next READY starts it.
    EXPECT_EQ(mm->starts, 0);
    Guest(ONLINE::OnlineSessionBase::kStatusReady);
    lobby->RefreshMenuBar();
    EXPECT_STREQ(lobby->GetMenuIcon(CXR_ZVOLLobbyBase::kMenuMain), "start_stage");
    lobby->HandleLobbyAction("READY");
    EXPECT_EQ(mm->starts, 1) << "the ready host's second READY starts the race";
}

TEST_F(LobbyRules, InASingleRallyTheHostsSelectionChoosesTheRallyUntilTheRallyHasRacedAStage)
{
    session->GetMatchData().m_iMatchType = ONLINE::MatchData::kTypeSingleRally;
    Set("policy", OL_LobbyController::kPolicyHostChoice);
    SetFold("rally", "INVALID_RALLY");
    SetFold("track", "RANDOM_TRACK");
    // The rally's series as the game's lobby holds it (the scripted session has none of its own).
    GameData::OLChampionship held;
    // The session is given a pointer to a local object, so it has to be taken back at the end of
    // the test, before the object goes out of scope.
    session->GetMultiStageHelper().SetChampionship(&held);
    GameData::OLChampionship* series = ONLINE::CXR_OnlineSession::ChampionshipOf(session);
    ASSERT_EQ(series, &held);
    ASSERT_FALSE(series->HasStarted());
    const struct {
        const char* when;
        bool first; // the series stands on its first race
        const char* heard;
        const char* notHeard;
    } kCases[] = {{"before the rally starts", false, "HOST_RALLY_SELECT", "HOST_STAGE_SELECT"},
                  {"on its first stage", true, "HOST_RALLY_SELECT", "HOST_STAGE_SELECT"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.when);
        // The cases share one series and build on each other: the first needs it not started, the
        // second moves it to its first race. Their order must stay.
        if (c.first) series->SetCurrentRaceToFirst();
        lobby->RefreshMenuBar();
        EXPECT_TRUE(lobby->IsMenuItemShown(CXR_ZVOLLobbyBase::kMenuHostSelection));
        EXPECT_STREQ(lobby->GetMenuScrollText(CXR_ZVOLLobbyBase::kMenuHostSelection), "SCROLL_BAR_LOBBY_READY_RALLY");
        // Without this, the HOST_RALLY_SELECT heard in the first case would also satisfy the
        // second.
        events.names.clear();
        ASSERT_TRUE(lobby->HandleLobbyAction("STAGE_SELECTION"));
        EXPECT_TRUE(events.Heard(c.heard));
        EXPECT_FALSE(events.Heard(c.notHeard));
    }
    // The session lives on until TearDown, while the series ends with this test.
    session->GetMultiStageHelper().SetChampionship(nullptr);
}

TEST_F(LobbyRules, UnderTheHostsChoiceWithoutAStageReadyConfirmsTheChoiceAndTheBarFollowsTheMark)
{
    Set("policy", OL_LobbyController::kPolicyHostChoice);
    SetFold("track", "RANDOM_TRACK");
    lobby->RefreshMenuBar();
    EXPECT_TRUE(lobby->IsMenuItemShown(CXR_ZVOLLobbyBase::kMenuHostSelection));
    EXPECT_STREQ(lobby->GetMenuIcon(CXR_ZVOLLobbyBase::kMenuHostSelection), "host_sel");
    EXPECT_FALSE(lobby->IsMenuItemShown(CXR_ZVOLLobbyBase::kMenuMain));

    events.names.clear();
    // The main button is hidden here, yet the action still has an effect: it asks the controller
    // to confirm the choice and does not make the host ready.
    lobby->HandleLobbyAction("READY");
    EXPECT_TRUE(events.Heard("CONFIRM_HOST_CHOICE"));
    EXPECT_EQ(Status(kLocal), ONLINE::OnlineSessionBase::kStatusNotReady);

    // The mark is set by hand in place of a pick on the stage page. The main button then appears
    // beside the host's selection, which stays.
    session->SetHostChoiceConfirmed(true);
    lobby->RefreshMenuBar();
    EXPECT_STREQ(lobby->GetMenuIcon(CXR_ZVOLLobbyBase::kMenuMain), "ol_ready_bar");
    EXPECT_TRUE(lobby->IsMenuItemShown(CXR_ZVOLLobbyBase::kMenuMain));
    EXPECT_TRUE(lobby->IsMenuItemShown(CXR_ZVOLLobbyBase::kMenuHostSelection));
}

// A stage picked on the stage page by the host under his own choice is his choice: back in
// the lobby his main button offers to confirm it and confirming tells the controller; under
// another policy, or without a session, the pick marks nothing and the button stays hidden.
TEST_F(LobbyRules, AStagePickedByTheHostUnderHisChoiceIsOfferedForConfirmation)
{
    SetFold("track", "RANDOM_TRACK");
    SetFold("rally", "INVALID_RALLY");
    struct Case {
        const char* what;
        int32_t policy;
        bool marked;
    } cases[] = {
        {"the host's choice", OL_LobbyController::kPolicyHostChoice, true},
        {"the vote", OL_LobbyController::kPolicyVoting, false},
        {"at random", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mark stays in the session, so each case clears it first; otherwise the first case's
        // mark would show up in the next ones.
        session->SetHostChoiceConfirmed(false);
        Set("policy", uint32_t(c.policy));
        EXPECT_EQ(StageSelectionController::TakeAsHostChoice(session), c.marked);
        EXPECT_EQ(session->IsHostChoiceConfirmed(), c.marked);
        lobby->RefreshMenuBar();
        // Under the vote the main button serves the voting, so whether it is shown says nothing
        // about the mark.
        if (c.policy == OL_LobbyController::kPolicyVoting) continue;
        EXPECT_EQ(lobby->IsMenuItemShown(CXR_ZVOLLobbyBase::kMenuMain), c.marked);
        if (c.marked) EXPECT_STREQ(lobby->GetMenuIcon(CXR_ZVOLLobbyBase::kMenuMain), "ol_ready_bar");
    }
    EXPECT_FALSE(StageSelectionController::TakeAsHostChoice(nullptr));

    Set("policy", OL_LobbyController::kPolicyHostChoice);
    ASSERT_TRUE(StageSelectionController::TakeAsHostChoice(session));
    events.names.clear();
    lobby->HandleLobbyAction("READY");
    EXPECT_TRUE(events.Heard("CONFIRM_HOST_CHOICE"));
    EXPECT_EQ(Status(kLocal), ONLINE::OnlineSessionBase::kStatusNotReady) << "confirming is not getting ready";

    // A client's pick is nobody's choice.
    session->SetHostChoiceConfirmed(false);
    // The policy is still the host's choice, so the refusal below comes from the player's role
    // alone.
    mm->host = false;
    ASSERT_FALSE(session->IsHost());
    EXPECT_FALSE(StageSelectionController::TakeAsHostChoice(session));
    EXPECT_FALSE(session->IsHostChoiceConfirmed());
}

TEST_F(LobbyRules, AHostAloneNeverStartsAndWithTwoTheLastSecondLetsTheReadyHostStart)
{
    Set("policy", OL_LobbyController::kPolicyHostChoice);
    ChooseStage();
    // Ready himself, the host can do nothing more while the guest is not ready and time remains,
    // so CanReadyOrStart is false.
    session->SetReady(true);
    lobby->RefreshMenuBar();
    EXPECT_NE(std::string(lobby->GetMenuIcon(CXR_ZVOLLobbyBase::kMenuMain)), "start_stage")
        << "the guest is not ready and the lobby's time is not up";
    EXPECT_FALSE(lobby->CanReadyOrStart());

    // The clock is set to 500 ms before the deadline. Less than a second is then left, and the
    // ready host may start although the guest never got ready.
    session->UpdateLobbyTimer(session->GetLobbyDeadline() - 500);
    ASSERT_LT(session->GetLobbyTimeLeft(), 1000u);
    lobby->RefreshMenuBar();
    EXPECT_STREQ(lobby->GetMenuIcon(CXR_ZVOLLobbyBase::kMenuMain), "start_stage");
    lobby->HandleLobbyAction("READY");
    EXPECT_EQ(mm->starts, 1);

    // Alone, the host never sees the start.
    mm->RemovePlayer(kGuest);
    // The host is made ready again so that the missing opponent, not his own status, is what keeps
    // the start away.
    session->SetReady(true);
    lobby->RefreshMenuBar();
    EXPECT_FALSE(lobby->HasOpponents());
    EXPECT_NE(std::string(lobby->GetMenuIcon(CXR_ZVOLLobbyBase::kMenuMain)), "start_stage");
}

TEST_F(LobbyRules, LeavingWhileReadyOnlyUnreadiesThenTheQuestionIsAsked)
{
    ChooseStage();
    session->SetReady(true);
    // The first LEAVE only takes back the ready status and opens no dialog. The second, from a
    // host who is not ready, asks the question.
    lobby->HandleLobbyAction("LEAVE");
    EXPECT_EQ(Status(kLocal), ONLINE::OnlineSessionBase::kStatusNotReady);
    EXPECT_TRUE(dialogs.GetRequests().empty());
    lobby->HandleLobbyAction("LEAVE");
    ASSERT_EQ(dialogs.GetRequests().size(), 1u);
    EXPECT_EQ(dialogs.GetRequests()[0].dialog, ZUN::CObjectId("ONLINE_LEAVE_LOBBY"));
    EXPECT_EQ(mm->leaves, 0) << "nothing is left before the answer";
}

TEST_F(LobbyRules, AMutedPlayerIsOfferedUnmuteAndTheLocalPlayerNoMuteEntry)
{
    mm->players[1]->SetMutedByLocal(true);
    // The guest is muted, so his menu has UNMUTE_PLAYER. The local player's own menu below has
    // neither a mute nor a kick entry, only the statistics.
    helper.ShowPlayerMenu(kGuest, false, true, true);
    EXPECT_EQ(helper.GetPlayerMenuEntries(), (std::vector<std::string>{"PLAYER_STATS", "UNMUTE_PLAYER", "KICK_PLAYER"}));
    helper.ShowPlayerMenu(kLocal, true, false, true);
    EXPECT_EQ(helper.GetPlayerMenuEntries(), std::vector<std::string>{"PLAYER_STATS"});
    EXPECT_EQ(dialogs.GetOpenCount(), 1u) << "one menu at a time";
}

TEST_F(LobbyRules, TheControllerShowsTheVotingHintsAndCountsTheStagesFromOne)
{
    online_lobby_test::Labels labels;
    OL_LobbyController controller(nullptr, nullptr, &labels, nullptr);
    controller.SetManager(manager);
    Set("policy", OL_LobbyController::kPolicyVoting);
    SetFold("rally", "INVALID_RALLY");
    SetFold("track", "RANDOM_TRACK");
    controller.HandleEvent("REFRESH_PAGE", ZUN::GVariant());
    EXPECT_EQ(controller.GetRally().GetId(), ZUN::CObjectId("OL_VOTING_RALLY"));
    EXPECT_EQ(controller.GetStage().GetId(), ZUN::CObjectId("OL_VOTING_TRACK"));
    EXPECT_EQ(controller.GetRallyLogo(), OL_LobbyController::kNoSelection);
    Set("policy", OL_LobbyController::kPolicyHostChoice);
    controller.Refresh(false);
    EXPECT_EQ(controller.GetRally().GetId(), ZUN::CObjectId("OL_HOST_SELECT_RALLY"));

    struct Case {
        uint32_t champstatus;
        int32_t stage;
    };
    // The attribute counts from 0 and the page from 1, so 4 is shown as stage 5. 0xFFFFFFFF is
    // shown as stage 1, just like 0, instead of wrapping round to 0.
    for (const Case& c : {Case{0xFFFFFFFFu, 1}, Case{0, 1}, Case{4, 5}}) {
        Set("champstatus", c.champstatus);
        controller.Refresh(false);
        EXPECT_EQ(controller.GetStageNumber(), c.stage) << c.champstatus;
    }
    EXPECT_EQ(controller.GetNumberOfPlayers(), 2);
    controller.HandleEvent("HOST_STAGE_SELECT", ZUN::GVariant());
    // The controller turns the event into a label. Comparing the whole list also shows that none
    // of the refreshes before it fired one.
    EXPECT_EQ(labels.fired, std::vector<std::string>{"SELECT_STAGE"});
}

TEST_F(LobbyRules, TheScrollingLineSkipsKindsWithNothingToSay)
{
    OL_LobbyController controller(nullptr, nullptr, nullptr, nullptr);
    controller.SetManager(manager);
    controller.BuildScroller(true);
    EXPECT_EQ(controller.GetScrollKind(), OL_LobbyController::kScrollLobbyInfo);
    // Backwards from the lobby's information: the category (no category) and the hall of
    // fame (nobody's statistics) say nothing, the last stage neither: back to the start.
    controller.HandleEvent("UPDATE_SCROLL_TEXT", ZUN::GVariant::FromBool(false));
    EXPECT_EQ(controller.GetScrollKind(), OL_LobbyController::kScrollLobbyInfo);
    // A player's statistics give the hall of fame something to say.
    session->GetGameData(kGuest).m_ShortStats.m_bValid = true;
    controller.HandleEvent("UPDATE_SCROLL_TEXT", ZUN::GVariant::FromBool(false));
    EXPECT_EQ(controller.GetScrollKind(), OL_LobbyController::kScrollHallOfFame);
    EXPECT_FALSE(controller.IsUpdatingScrollingText()) << "set only while the page reads it";
}

// The head-to-head pictures: the left car of the first player's driver, the right car of the
// second's, each as the player's session record names his driver.
TEST_F(LobbyRules, TheHeadToHeadPicturesAreTheCarsOfTheFirstTwoPlayersDrivers)
{
    // The sample's drivers; its path is the disk's.
    ZUN::SetInstallRoot("/");
    DB::Database* db = DB::CreateDatabase((std::string(QEL_SAMPLE_FILES) + "/Data/DB/").c_str());
    // The result is kept and checked only after the install root is put back: a failing ASSERT
    // leaves the test at once and would otherwise keep the root at "/".
    const bool loaded = db && db->LoadList(db->m_PilotList, "DB_Pilots.xml");
    ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
    ASSERT_TRUE(loaded);
    OL_LobbyController controller(nullptr, nullptr, nullptr, nullptr);
    controller.SetManager(manager);
    const struct {
        const char* local; // the first player's driver (none: a record naming nobody)
        const char* guest;
        const char* left;
        const char* right;
    } cases[] = {
        {"PILOT_MORGAN", "PILOT_LAINE", "CarBigBorealLeft.dds", "CarBigArdenaRight.dds"},
        {"PILOT_AUBERT", "PILOT_VIRTA", "CarBigArdenaLeft.dds", "CarBigBorealRight.dds"},
        {nullptr, "PILOT_VIRTA", "", "CarBigBorealRight.dds"},
        {"PILOT_MORGAN", "PILOT_NOBODY", "CarBigBorealLeft.dds", ""},
    };
    for (const auto& c : cases) {
        // An id of 0 names no driver and gives an empty picture, as does an id the database does
        // not know. One side being empty leaves the other untouched.
        session->FindPlayer(kLocal)->m_aChoiceIds[0] = c.local ? ZUN::CObjectId(c.local).Get64() : 0;
        session->FindPlayer(kGuest)->m_aChoiceIds[0] = ZUN::CObjectId(c.guest).Get64();
        controller.HandleEvent("REFRESH_PAGE", ZUN::GVariant());
        EXPECT_EQ(controller.GetP1Logo(), c.left) << (c.local ? c.local : "nobody");
        EXPECT_EQ(controller.GetP2Logo(), c.right) << c.guest;
    }
    // Alone in the match, the host shows no second car.
    manager->OnPlayerLeft(mm->players[1]);
    mm->RemovePlayer(kGuest);
    controller.Refresh(false);
    EXPECT_EQ(controller.GetNumberOfPlayers(), 1);
    // The host's record still names PILOT_MORGAN from the last case, so the left car stays.
    EXPECT_EQ(controller.GetP1Logo(), "CarBigBorealLeft.dds");
    EXPECT_EQ(controller.GetP2Logo(), "");
    DB::DestroyDatabase();
}

TEST_F(LobbyRules, TheOwnCarIsThePictureAndTheRosterCarOfTheDriverTheGameChose)
{
    ZUN::SetInstallRoot("/");
    DB::Database* db = DB::CreateDatabase((std::string(QEL_SAMPLE_FILES) + "/Data/DB/").c_str());
    const bool loaded = db && db->LoadList(db->m_PilotList, "DB_Pilots.xml") &&
                        db->LoadList(db->m_VehicleList, "DB_Vehicles.xml");
    // The rosters are loaded after the driver and vehicle lists, and only when there is a
    // database. A failed load is caught by the check on loaded below.
    if (db) db->LoadRosters();
    ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
    ASSERT_TRUE(loaded);
    OL_LobbyController controller(nullptr, nullptr, nullptr, nullptr);
    controller.SetManager(manager);
    // Without the game's choices the page shows no car.
    controller.Refresh(false);
    EXPECT_EQ(controller.GetCarLogo(), "");
    EXPECT_EQ(online_lobby_test::Shown(controller.GetVehicle()), "--");
    const struct {
        const char* driver;
        const char* roster;
        const char* logo;
        const char* car; // the car's text id; none: "--"
    } cases[] = {
        {"PILOT_MORGAN", "ROSTER_QEL", "CarIconBoreal.dds", "DB_CAR_BOREAL_B4"},
        {"PILOT_AUBERT", "ROSTER_QEL", "CarIconArdena.dds", "DB_CAR_ARDENA_A1"},
        {"PILOT_REYES", "ROSTER_QEL", "CarIconBoreal.dds", nullptr}, // not in that roster
        {"PILOT_NOBODY", "ROSTER_QEL", "", nullptr},
    };
    ONLINE::CXR_OnlineSession::OwnChoice chosen;
    // The source captures the local by reference, so each case only changes chosen and the session
    // answers with the new value. It must be removed before chosen goes out of scope.
    session->SetOwnChoiceSource([&chosen] { return chosen; });
    for (const auto& c : cases) {
        chosen = {ZUN::CObjectId(c.driver), ZUN::CObjectId(c.roster)};
        controller.HandleEvent("REFRESH_PAGE", ZUN::GVariant());
        EXPECT_EQ(controller.GetCarLogo(), c.logo) << c.driver;
        if (c.car) EXPECT_EQ(controller.GetVehicle().GetId(), ZUN::CObjectId(c.car)) << c.driver;
        else EXPECT_EQ(online_lobby_test::Shown(controller.GetVehicle()), "--") << c.driver;
    }
    session->SetOwnChoiceSource(nullptr);
    DB::DestroyDatabase();
}

TEST(LobbyController, WithoutASessionTheTextsAreDashesAndTheModeIsTheSingleStage)
{
    // A bare manager with no match behind it: each text falls back to dashes instead of reading a
    // session that is not there.
    ONLINE::OnlineManagerBase none;
    OL_LobbyController controller(nullptr, nullptr, nullptr, nullptr);
    controller.SetManager(&none);
    controller.HandleEvent("REFRESH_PAGE", ZUN::GVariant());
    EXPECT_EQ(online_lobby_test::Shown(controller.GetStage()), "--");
    EXPECT_EQ(online_lobby_test::Shown(controller.GetRally()), "--");
    EXPECT_EQ(online_lobby_test::Shown(controller.GetVehicle()), "--");
    EXPECT_EQ(controller.GetGameMode(), 101);
    EXPECT_TRUE(controller.IsFullData());
    controller.BuildScroller(false);
    EXPECT_EQ(controller.GetScroller().GetId(), ZUN::CObjectId("EMPTY_STRING")) << "every kind is empty";
}

TEST_F(LobbyRules, ThePlayersListReadsEachPlayersRecordOnceAndMarksTheOwnRow)
{
    PTK_OLPlayersListModel players(manager);
    EXPECT_EQ(players.GetLast(), 1);
    EXPECT_EQ(players.GetRowState(0), PTK_OLPlayersListModel::kOwnRowState);
    // Taken after row 0 has been read, so only the fills for row 1 count: five rounds of text and
    // picture must add exactly one.
    const uint32_t fills = players.GetCacheFills();
    TextLib::TextEntry text;
    ZUN::CObjectId picture;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(players.GetText(1, PTK_OLPlayersListModel::kTextName, &text));
        players.GetImage(1, PTK_OLPlayersListModel::kImageStatus, &picture);
    }
    EXPECT_EQ(players.GetCacheFills(), fills + 1);
    EXPECT_EQ(picture, ZUN::CObjectId("ol_NOready_small"));
    EXPECT_EQ(players.GetRowState(1), PTK_ListModel::kRowNormal);
    Guest(ONLINE::OnlineSessionBase::kStatusReady);
    // The guest's new status is in the session's record, but the list answers from its cached copy
    // until that is dropped.
    players.Invalidate();
    ASSERT_TRUE(players.GetImage(1, PTK_OLPlayersListModel::kImageStatus, &picture));
    EXPECT_EQ(picture, ZUN::CObjectId("ol_ready_small"));
    // Two players make 1 the last row, so row 2 is refused.
    EXPECT_FALSE(players.GetText(2, PTK_OLPlayersListModel::kTextName, &text)) << "past the players";
    EXPECT_STREQ(PTK_OLPlayersListModel::StatusPicture(6, true, false), "ol_inlobby");
    EXPECT_STREQ(PTK_OLPlayersListModel::VoicePicture(3), "ol_micMUTED_small");
}

TEST_F(LobbyRules, TheLoadingPageEntersTheLobbyOnce)
{
    online_lobby_test::Labels labels;
    OL_LobbyLoadController load(nullptr, nullptr, &labels, nullptr);
    load.SetManager(manager);
    // The manager is in the lobby state from SetUp on, so each of the five frames finds it there;
    // the label must still be fired just once.
    for (int frame = 0; frame < 5; ++frame) load.Update(0.04f);
    EXPECT_EQ(labels.fired, std::vector<std::string>{"GT_LOBBY_AF_IN"});
}

TEST(LobbyLoading, ACancelledCreationReturnsToTheCreatePageOnceTheMatchMakerIsIdle)
{
    SessionTest::ScriptedMatchMaker mm;
    // The manager gets only the address of the match maker, which is declared first and so
    // outlives it.
    ONLINE::OnlineManagerBase manager(&mm);
    manager.SetLobbyRoute(2);
    mm.state = ONLINE::OnlineManagerBase::kMMCreating;
    online_lobby_test::Labels labels;
    OL_LobbyLoadController load(nullptr, nullptr, &labels, nullptr);
    load.SetManager(&manager);
    // Going back only marks the page as leaving. The label waits for an Update that finds the
    // match maker idle.
    load.HandleEvent("GO_BACK", ZUN::GVariant());
    EXPECT_TRUE(load.IsLeaving());
    load.Update(0.04f);
    EXPECT_TRUE(labels.fired.empty()) << "the match maker still works";
    mm.state = ONLINE::OnlineManagerBase::kMMIdle;
    load.Update(0.04f);
    // One more frame after the return, to show that GOTO_CREATE, the label for route 2, is not
    // fired again.
    load.Update(0.04f);
    EXPECT_EQ(labels.fired, std::vector<std::string>{"GOTO_CREATE"});
    struct Case {
        int32_t route;
        const char* label;
    };
    for (const Case& c : {Case{1, "GOTO_SEARCH"}, Case{5, "GOTO_FRIENDS"}, Case{4, "GOTO_MAIN"}})
        EXPECT_STREQ(OL_LobbyLoadController::ReturnLabel(c.route), c.label);
}

TEST_F(LobbyRules, APrivateLineGoesToTheNamedPlayerOnlyAndAnotherLetterCaseSendsNothing)
{
    ChatPlugin chat(4, "MOV_table_chat", "MOV_row", "MOV_TXT_input", "TXT_text_input", session);
    chat.SetInputActive(true);
    // Replaces the input with the given text, one character at a time as if typed.
    auto type = [&chat](const char16_t* text) {
        chat.GetInput().Clear();
        for (const char16_t* c = text; *c; ++c) chat.GetInput().AppendCharacter(*c);
    };
    // Drops whatever was sent during the set-up, so that the sizes below count only this test's
    // lines.
    mm->sent.clear();
    type(u"/msg player32 hello");
    EXPECT_EQ(chat.SendTyped(), ONLINE::ChatHelper::kToOnePlayer);
    ASSERT_EQ(mm->sent.size(), 1u);
    // The guest's id 0x20 is 32 in decimal, the number in the name typed above.
    EXPECT_EQ(mm->sent[0].to, kGuest);
    ASSERT_GT(session->GetChatLog().GetCount(), 0u);
    // The log shows the message in quotes, without the command and the player's name.
    EXPECT_EQ(session->GetChatLog().GetLastLine()->m_sText, u"'hello'");

    // Counted before the wrong name is tried, since a refused line may add one notice to the log
    // but no more.
    const size_t lines = session->GetChatLog().GetCount();
    type(u"/msg PLAYER32 hello");
    EXPECT_EQ(chat.SendTyped(), ONLINE::ChatHelper::kNotSent);
    EXPECT_EQ(mm->sent.size(), 1u) << "nothing sent";
    EXPECT_EQ(chat.GetInput().GetText(), u"/msg PLAYER32 hello") << "kept to be corrected";
    EXPECT_LE(session->GetChatLog().GetCount(), lines + 1) << "at most the notice";

    type(u"hi all");
    EXPECT_EQ(chat.SendTyped(), ONLINE::ChatHelper::kToEveryone);
    // A receiver of 0 marks a line for everyone; no player of this fixture has that id.
    EXPECT_EQ(mm->sent.back().to, 0u);
    EXPECT_TRUE(chat.GetInput().GetText().empty()) << "an ordinary line clears the input";
}

TEST_F(LobbyRules, TheChatDialogsBackClosesWithBackAndGivesTheOverlayItsSmallChat)
{
    OLOverprint overlay(nullptr);
    OL_ChatDialog dialog(nullptr);
    dialog.SetOverlay(&overlay);
    SInputMessage back;
    back.code = CXR_ZInputMng::kButtonBack;
    back.state = CXR_ZInputMng::kRelease;
    // False means the dialog used up the button, so it does not go on to whatever lies below.
    EXPECT_FALSE(dialog.OnInputRelease(back)) << "consumed";
    EXPECT_EQ(dialog.GetResponseId(), ZUN::CObjectId("BACK"));
    EXPECT_EQ(overlay.GetChatMode(), 1);
}
