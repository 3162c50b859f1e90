// The multi-stage helper's messages: the state request a machine sends on entering the lobby,
// the host's whole state and current race, the restart, their bytes and who may send them.
#include "game/online/session/CHSessionHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gamedata/online/OLChampionship.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"
#include "platform/engine/FilePaths.h"

using namespace ONLINE;
using GameData::OLChampionship;

namespace {

// The ids travel as the player ids of the scripted match. The first three join every Machine;
// kStranger is never added, so a lookup in the session can't supply it as a sender.
constexpr uint64_t kHost = 1;
constexpr uint64_t kClient = 2;
constexpr uint64_t kSpectator = 3;
constexpr uint64_t kStranger = 9;

// Keeps the argument of each championship change, so a test can check both how often the change
// was told and with what value. Other events are dropped.
struct EventLog : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override
    {
        if (event == CHSessionHelper::kEventChampionshipChanged) changes.push_back(argument);
    }
    std::vector<uintptr_t> changes;
};

// One machine of a three-player multi-stage match: its match maker, session, helper and
// championship, with messages dispatched on its own dispatcher.
struct Machine {
    Machine(uint64_t localId, int32_t matchType)
    {
        // The same three players join on every machine; the local id decides which of them is
        // local and whether this machine hosts. Passing kHost therefore gives the host's view of
        // the match, and kClient a client's view.
        mm.host = localId == kHost;
        mm.state = OnlineSessionBase::kMMLobby;
        for (uint64_t id : {kHost, kClient, kSpectator})
            mm.AddPlayer(id, id == localId, id == kHost, id == kSpectator);
        // These attributes must be in place before RebuildChampionship runs, because the series is
        // built from them: the match type picks the points rule and "numstages" 3 gives three
        // races.
        session.GetMatchData().m_iMatchType = matchType;
        session.GetMatchData().SetUInt("numstages", 3);
        session.GetMatchData().SetUInt("policy", 1);
        // Championship changes are heard through the session, so the log watches the session and
        // not the helper.
        session.AddObserver(&log);
        helper.Bind(&session);
        helper.SetChampionship(&championship);
    }
    // Plays the arrival of a message: the bytes go straight to this machine's dispatcher, with the
    // sender looked up among the session's players. Nothing passes between two Machines by itself;
    // a test copies the bytes across.
    void Receive(const std::vector<uint8_t>& bytes, uint64_t from)
    {
        dispatcher.Dispatch(bytes.data(), uint32_t(bytes.size()), session.FindNetPlayer(from));
    }
    // The sender comes from a separate client object, so it is a real player object with an id,
    // but not one of this match.
    void ReceiveFromStranger(const std::vector<uint8_t>& bytes)
    {
        stranger.SetLocalPlayer("stranger", 0, kStranger);
        stranger.SetClientId(kStranger);
        dispatcher.Dispatch(bytes.data(), uint32_t(bytes.size()), stranger.GetPlayer(0));
    }
    std::vector<SessionTest::ScriptedMatchMaker::Sent> Sent(uint8_t id) const
    {
        std::vector<SessionTest::ScriptedMatchMaker::Sent> out;
        // The empty check has to come first, since the message id is read from byte 0.
        for (const auto& s : mm.sent)
            if (!s.bytes.empty() && s.bytes[0] == id) out.push_back(s);
        return out;
    }
    // The host's championship in its second race of three, the first race's track set.
    void StartSeries()
    {
        // A rebuild with 0 leaves the series not started. The first AdvanceRace enters race 0 and
        // the second race 1, so the current index is 1 afterwards. The tests below count on that
        // index in their expected bytes and attributes.
        helper.RebuildChampionship(0);
        championship.SetRaceDescription(0, {ZUN::CObjectId{"STAGE_A"}, {}});
        championship.AdvanceRace();
        championship.AdvanceRace();
    }

    // Members are built in this order and destroyed in reverse. The manager takes the match maker,
    // the session takes the manager and the dispatcher, and the helper takes the dispatcher, so
    // each must stay below what it is given.
    NET::MessageDispatcher dispatcher;
    SessionTest::ScriptedMatchMaker mm;
    OnlineManagerBase manager{&mm};
    OnlineSessionBase session{&manager, dispatcher};
    CHSessionHelper helper{dispatcher};
    OLChampionship championship;
    EventLog log;
    NET::CGS_NetClient stranger;
};

// The shipped installation's match description ("Data\\Online.xml") as the game reads it.
class MultiStageHelper : public ShippedMatchDataFixture {};

// Lowest byte first, the order in which the messages carry their 64-bit ids: 0x0102 gives 02 01
// and then six zero bytes.
std::vector<uint8_t> Le64(uint64_t v)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

} // namespace

TEST_F(MultiStageHelper, TheMatchAttributesSetUpTheSeriesByMatchType)
{
    const struct {
        int32_t type;
        uint32_t rule;
    } cases[] = {{102, OLChampionship::kRuleTotalTime},
                 {103, OLChampionship::kRuleChampionship},
                 {104, OLChampionship::kRuleSuperSpecialStage}};
    for (const auto& c : cases) {
        Machine m(kClient, c.type);
        // The argument is the number of races to advance after the rebuild. None counts as -1, so
        // 2 leads to index 1.
        m.helper.RebuildChampionship(2);
        EXPECT_EQ(m.championship.GetPointsRule(), c.rule) << c.type;
        EXPECT_EQ(m.championship.GetRaceCount(), 3u);
        EXPECT_EQ(m.championship.GetValue(), 666u);
        EXPECT_EQ(m.championship.GetCurrentRaceIndex(), 1) << "two races on from none";
        EXPECT_EQ(m.championship.GetLocalParticipant().m_uiHash, kClient);
    }
}

TEST_F(MultiStageHelper, EnteringTheLobbyAsksTheHostWithTheIdByteAlone)
{
    Machine client(kClient, 103);
    client.helper.OnMatchLobbyEntered();
    const auto requests = client.Sent(CHSessionHelper::kMsgStateRequest);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].to, kHost);
    EXPECT_EQ(requests[0].bytes, (std::vector<uint8_t>{85}));

    Machine host(kHost, 103);
    host.helper.OnMatchLobbyEntered();
    EXPECT_TRUE(host.Sent(CHSessionHelper::kMsgStateRequest).empty()) << "the host does not ask itself";
}

// Covers the three phases of a series: before the first race, during it and after the last.
// Requests are queued in the middle phase alone.
TEST_F(MultiStageHelper, TheHostQueuesEachAskingPlayerOnceOnlyWhileTheSeriesRuns)
{
    Machine host(kHost, 103);
    host.helper.RebuildChampionship(0);
    host.Receive({85}, kSpectator);
    EXPECT_EQ(host.helper.GetQueuedCount(), 0u) << "not started";

    host.StartSeries();
    host.Receive({85}, kSpectator);
    // The spectator asks twice and the client once, giving two entries in order of first asking.
    host.Receive({85}, kSpectator);
    host.Receive({85}, kClient);
    ASSERT_EQ(host.helper.GetQueuedCount(), 2u);
    EXPECT_EQ(host.helper.GetQueued(0), kSpectator);
    EXPECT_EQ(host.helper.GetQueued(1), kClient);

    // Emptied first, so that the zero at the end can only mean that the late request was not
    // queued.
    host.helper.ClearQueue();
    host.championship.AdvanceRace(); // the last race
    host.championship.AdvanceRace(); // past it: over
    ASSERT_TRUE(host.championship.IsOver());
    host.Receive({85}, kClient);
    EXPECT_EQ(host.helper.GetQueuedCount(), 0u) << "finished";
}

TEST_F(MultiStageHelper, AStateRequestIsTakenOnlyFromAnotherPlayerOfTheMatchAndOnlyByTheHost)
{
    Machine host(kHost, 103);
    host.StartSeries();
    // The host's own id is in the match and still refused; the stranger is refused for not being
    // in it. Each adds one to the refused count.
    host.Receive({85}, kHost);
    host.ReceiveFromStranger({85});
    EXPECT_EQ(host.helper.GetQueuedCount(), 0u);
    EXPECT_EQ(host.helper.GetRefusedCount(), 2u);

    Machine client(kClient, 103);
    client.StartSeries();
    client.Receive({85}, kSpectator);
    EXPECT_EQ(client.helper.GetQueuedCount(), 0u) << "a client keeps no queue";
}

TEST_F(MultiStageHelper, AtResultsAWaitingSpectatorGetsTheWholeStateOthersTheCurrentRace)
{
    Machine host(kHost, 103);
    host.StartSeries();
    // Being queued is what earns the whole state at the next finish. That finish also empties the
    // queue, so the second one below treats the same spectator as up to date.
    host.Receive({85}, kSpectator);
    host.helper.OnRaceFinished();

    // 86: the id byte, no participant, race index 1, no row in races 0 and 1, then both
    // races' track and second ids (the empty id where none was set).
    const uint64_t empty = ZUN::CObjectId{}.Get64();
    // Five single bytes and four 8-byte ids make 37 bytes. Race 2 is not reached yet and adds
    // nothing. STAGE_A comes first because it is race 0's track, the one id StartSeries sets.
    std::vector<uint8_t> whole = {86, 0, 1, 0, 0};
    for (uint64_t id : {ZUN::CObjectId{"STAGE_A"}.Get64(), empty, empty, empty}) {
        const auto b = Le64(id);
        whole.insert(whole.end(), b.begin(), b.end());
    }
    const auto full = host.Sent(CHSessionHelper::kMsgFullState);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].to, kSpectator);
    EXPECT_EQ(full[0].bytes, whole);
    EXPECT_TRUE(host.Sent(CHSessionHelper::kMsgRaceState).empty()) << "the non-spectator client gets neither";
    EXPECT_EQ(host.helper.GetQueuedCount(), 0u);

    host.helper.OnRaceFinished();
    const auto race = host.Sent(CHSessionHelper::kMsgRaceState);
    ASSERT_EQ(race.size(), 1u) << "no longer waiting: the current race only";
    EXPECT_EQ(race[0].to, kSpectator);
    // The current race alone: id byte, no participant, race index 1, no row, then that race's two
    // ids, 4 + 16 = 20 bytes. STAGE_A is absent because it belongs to race 0.
    std::vector<uint8_t> current = {87, 0, 1, 0};
    for (int i = 0; i < 2; ++i) {
        const auto b = Le64(empty);
        current.insert(current.end(), b.begin(), b.end());
    }
    EXPECT_EQ(race[0].bytes, current);
}

TEST_F(MultiStageHelper, TheUploadSendsTheStateStreamAndCountsItsBytes)
{
    Machine host(kHost, 103);
    // Starts at a value other than zero to show that a failed send still writes the count.
    uint32_t bytes = 99;
    EXPECT_FALSE(host.helper.SendQueuedState(kClient, &bytes)) << "no championship started";
    EXPECT_EQ(bytes, 0u);
    host.StartSeries();
    EXPECT_FALSE(host.helper.SendQueuedState(kClient, &bytes)) << "empty state stream";

    // Finishing a race is what fills the state stream; a started series is not enough, as the
    // refusal just above shows.
    host.helper.OnRaceFinished();
    ASSERT_TRUE(host.helper.SendQueuedState(kClient, &bytes));
    EXPECT_EQ(bytes, host.helper.GetStateStream().GetByteLength());
    const auto sent = host.Sent(CHSessionHelper::kMsgFullState);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, kClient);
    EXPECT_EQ(sent[0].bytes.size(), bytes);
}

TEST_F(MultiStageHelper, AClientTakesTheHostsStateAndRaceOnlyFromTheHost)
{
    Machine host(kHost, 103);
    host.StartSeries();
    host.Receive({85}, kClient);
    host.helper.OnRaceFinished();
    uint32_t bytes = 0;
    ASSERT_TRUE(host.helper.SendQueuedState(kClient, &bytes));
    const std::vector<uint8_t> whole = host.Sent(CHSessionHelper::kMsgFullState).back().bytes;

    Machine client(kClient, 103);
    // The client has a series ready but not started, so HasStarted turning true would reveal that
    // a wrong sender's state was taken.
    client.helper.RebuildChampionship(0);
    client.Receive(whole, kSpectator);
    client.ReceiveFromStranger(whole);
    EXPECT_FALSE(client.championship.HasStarted()) << "only the host's state is taken";
    EXPECT_EQ(client.helper.GetRefusedCount(), 2u);
    EXPECT_TRUE(client.log.changes.empty());

    client.Receive(whole, kHost);
    // The state names race 1, yet the client ends on index 2: the host sends it when that race is
    // finished, so the receiver moves on to the next.
    EXPECT_EQ(client.championship.GetCurrentRaceIndex(), 2) << "two races completed";
    EXPECT_EQ(client.championship.GetRaceDescription(0)->m_oTrack, ZUN::CObjectId{"STAGE_A"});
    EXPECT_EQ(client.log.changes, (std::vector<uintptr_t>{0}));

    // A machine that never got the whole state shows that the race message alone brings the series
    // to the right place. Race index 1 again leads to 2.
    Machine fresh(kClient, 103);
    fresh.helper.RebuildChampionship(0);
    std::vector<uint8_t> race = {87, 0, 1, 0};
    for (int i = 0; i < 16; ++i) race.push_back(0);
    fresh.Receive(race, kSpectator);
    EXPECT_FALSE(fresh.championship.HasStarted());
    fresh.Receive(race, kHost);
    EXPECT_EQ(fresh.championship.GetCurrentRaceIndex(), 2);
}

TEST_F(MultiStageHelper, ABadStateIsRefusedAndChangesNothing)
{
    Machine client(kClient, 103);
    client.helper.RebuildChampionship(0);
    // All four come from the host, so it is their content that is refused: an id byte with nothing
    // after it, a state claiming 17 participants, one claiming race index 13, and a race message
    // that stops before its 16 bytes of ids.
    const std::vector<std::vector<uint8_t>> bad = {{86}, {86, 17, 1}, {86, 0, 13}, {87, 0, 1, 0}};
    for (const auto& b : bad) client.Receive(b, kHost);
    EXPECT_FALSE(client.championship.HasStarted());
    EXPECT_EQ(client.helper.GetRefusedCount(), bad.size());
    EXPECT_TRUE(client.log.changes.empty());
}

TEST_F(MultiStageHelper, WithoutAChampionshipTheStateMessagesAreIgnored)
{
    Machine client(kClient, 103);
    client.helper.SetChampionship(nullptr);
    client.Receive({86, 0, 0, 0}, kHost);
    client.Receive({89}, kHost);
    client.Receive({85}, kHost);
    EXPECT_TRUE(client.log.changes.empty());
}

TEST_F(MultiStageHelper, TheRestartIsOneByteToEveryoneAndOnlyTheHostsIsObeyed)
{
    Machine host(kHost, 103);
    host.StartSeries();
    host.helper.SendRestart();
    const auto restarts = host.Sent(CHSessionHelper::kMsgRestart);
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0].to, 0u) << "to everyone";
    EXPECT_EQ(restarts[0].bytes, (std::vector<uint8_t>{89}));

    Machine client(kClient, 103);
    client.StartSeries();
    // The same byte from two senders: the spectator's leaves the running series alone and is
    // counted as refused, the host's puts the series back to not started and tells the observers
    // once.
    client.Receive({89}, kSpectator);
    EXPECT_TRUE(client.championship.HasStarted());
    EXPECT_EQ(client.helper.GetRefusedCount(), 1u);
    client.Receive({89}, kHost);
    EXPECT_FALSE(client.championship.HasStarted());
    EXPECT_EQ(client.championship.GetRaceCount(), 3u) << "rebuilt from the match attributes";
    EXPECT_EQ(client.helper.GetStateStream().GetBitLength(), 0u);
    EXPECT_EQ(client.log.changes, (std::vector<uintptr_t>{0}));
}

TEST_F(MultiStageHelper, BackInTheLobbyTheHostPublishesTheCurrentRaceAndClearsTheRaceInformation)
{
    Machine host(kHost, 103);
    // A value other than zero is planted on both machines, so that the host's clearing and the
    // client's leaving it alone can be told apart.
    host.session.GetMatchData().SetUInt("raceinfo", 5);
    host.StartSeries();
    host.helper.OnBackInLobby();
    EXPECT_EQ(host.session.GetMatchData().GetInt("champstatus"), 1);
    EXPECT_EQ(host.session.GetMatchData().GetInt("raceinfo"), 0);

    Machine client(kClient, 103);
    client.session.GetMatchData().SetUInt("raceinfo", 5);
    client.StartSeries();
    client.helper.OnBackInLobby();
    EXPECT_EQ(client.session.GetMatchData().GetInt("champstatus"), 0) << "the template's value: only the host publishes";
    EXPECT_EQ(client.session.GetMatchData().GetInt("raceinfo"), 5);
}

TEST_F(MultiStageHelper, LeavingTheLastRaceStartsTheSeriesAgainAndASuperSpecialEventTellsEveryone)
{
    for (int32_t type : {103, 104}) {
        Machine host(kHost, type);
        host.StartSeries();
        host.Receive({85}, kClient);
        // Leaving race 1 of 0 to 2 is an ordinary step: the index goes to 2, the new index is
        // published, and the waiting client stays queued.
        host.helper.OnRaceLeft();
        EXPECT_EQ(host.championship.GetCurrentRaceIndex(), 2);
        EXPECT_EQ(host.session.GetMatchData().GetInt("champstatus"), 2);
        EXPECT_EQ(host.helper.GetQueuedCount(), 1u);

        host.helper.OnRaceFinished();
        // The finish just before emptied the queue, so the count of 1 is this new request. It is
        // there to show that the restart below drops waiting players.
        host.Receive({85}, kSpectator);
        ASSERT_EQ(host.helper.GetQueuedCount(), 1u);
        // Race 2 is the last, so leaving it starts the series over instead of advancing.
        host.helper.OnRaceLeft();
        EXPECT_FALSE(host.championship.HasStarted()) << type;
        EXPECT_EQ(host.helper.GetQueuedCount(), 0u);
        EXPECT_FALSE(host.session.GetMatchData().IsParameterSet("champstatus")) << "no race: the unset value";
        const auto restarts = host.Sent(CHSessionHelper::kMsgRestart);
        EXPECT_EQ(restarts.size(), type == 104 ? 1u : 0u) << type;
        // Both sides are booleans: type 104 must have emptied the stream along with its restart
        // message, while type 103 must still hold the state written by OnRaceFinished.
        EXPECT_EQ(host.helper.GetStateStream().GetBitLength() == 0, type == 104) << type;
    }
}
