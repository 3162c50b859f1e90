// Arbitration between machines on loopback with a scripted competition service: a match
// of one passes at once, every machine's data reaches the host's list, a silent machine is
// removed after 25 seconds, and the arbitration messages are taken only from the machines
// that may send them.
#include "libs/network/match/ArbitrationTask.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "libs/network/match/GS_NetClient.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/GS_Session.h"
#include "libs/network/match/IArbitrationService.h"
#include "libs/network/tests/MatchMakerTestSupport.h"

namespace arbitration_test {

using namespace NET;
using MatchTest::Frames;
using MatchTest::Machine;

// The competition service as one machine reaches it: sessions are shared by all machines.
class ScriptedCompetition : public IArbitrationService {
public:
    explicit ScriptedCompetition(std::set<std::string>& sessions, char tag) : m_sessions(sessions), m_cTag(tag)
    {
        m_aCertificate[0] = 1; // valid
        m_aCertificate[4] = uint8_t(tag);
    }
    int32_t CreateSession(GS_AtlasArbitrationHelper& helper) override
    {
        std::string id(kCompetitionIdSize, 'S');
        id[0] = m_cTag;
        m_sessions.insert(id);
        m_sCurrent = id;
        helper.SetSessionIdResult(reinterpret_cast<const uint8_t*>(id.data()));
        return 0;
    }
    int32_t SetSessionId(const uint8_t* sessionId) override
    {
        const std::string id(reinterpret_cast<const char*>(sessionId), kCompetitionIdSize);
        if (!m_sessions.count(id)) return 1;
        m_sCurrent = id;
        return 0;
    }
    int32_t ReportIntention(GS_AtlasArbitrationHelper& helper, bool) override
    {
        if (m_bSilent || m_sCurrent.empty()) return 0; // the answer never comes
        std::string connection(kCompetitionIdSize, 'C');
        connection[0] = m_cTag;
        helper.SetConnectionIdResult(reinterpret_cast<const uint8_t*>(connection.data()));
        return 0;
    }
    const uint8_t* GetCertificate() override { return m_aCertificate; }

    bool m_bSilent = false;

private:
    std::set<std::string>& m_sessions;
    char m_cTag;
    std::string m_sCurrent;
    uint8_t m_aCertificate[kCertificateBytes] = {};
};

class ArbitrationOnLoopback : public ::testing::Test {
protected:
    void Create(Machine& host)
    {
        m_oFormat = MatchTest::Format(4);
        host.mm.CreateSession(&m_oFormat);
        ASSERT_TRUE(Frames({&host}, [&] { return host.mm.GetState() == kStateInLobby; }));
    }
    void Join(Machine& joiner, Machine& host, std::vector<Machine*> all)
    {
        m_aListings.push_back(host.Listing());
        joiner.mm.JoinSession(m_aListings.back().get());
        ASSERT_TRUE(Frames(all, [&] { return joiner.mm.GetState() == kStateInLobby; }));
        ASSERT_TRUE(Frames(all, [&] { return host.mm.GetPlayerCount() == int32_t(all.size()); }));
    }

    std::set<std::string> m_sessions;
    CGS_NetSessionCreateFormat m_oFormat;
    std::vector<std::unique_ptr<ListedNetHost>> m_aListings;
};

TEST_F(ArbitrationOnLoopback, AMatchOfOnePassesAtOnce)
{
    ScriptedCompetition service(m_sessions, 'H');
    Machine host(0x100, "host", &service);
    Create(host);
    host.mm.StartGame();
    EXPECT_EQ(host.mm.GetState(), kStateArbitrating);
    // One-second frames: a wait for the 25-second count-down would take 25 of them.
    int frames = 0;
    ASSERT_TRUE(Frames({&host}, [&] { return ++frames, host.mm.GetState() == kStateInGame; }, 1.0f));
    EXPECT_LT(frames, 15);
    EXPECT_EQ(host.listener.states, (std::vector<int32_t>{kStateCreating, kStateInLobby, kStateArbitrating,
                                                          kStateArbitrated, kStateStarting, kStateInGame}));
    ASSERT_EQ(host.mm.GetSession()->GetArbitrationList().size(), 1u);
    EXPECT_EQ(host.mm.GetSession()->GetArbitrationList()[0].m_uiPlayerId, 0x100u);
    EXPECT_EQ(host.mm.GetSession()->GetArbitrationList()[0].m_aConnectionId[0], 'H');
}

TEST_F(ArbitrationOnLoopback, EveryMachinesDataReachesTheHostAndASilentOneIsRemovedAfter25Seconds)
{
    ScriptedCompetition hostService(m_sessions, 'H'), aService(m_sessions, 'A'), bService(m_sessions, 'B');
    bService.m_bSilent = true;
    Machine host(0x100, "host", &hostService), a(0x200, "a", &aService), b(0x300, "b", &bService);
    Create(host);
    Join(a, host, {&host, &a});
    Join(b, host, {&host, &a, &b});
    ASSERT_TRUE(Frames({&host, &a, &b}, [&] { return a.mm.GetPlayerCount() == 3 && b.mm.GetPlayerCount() == 3; }));

    host.mm.StartGame();
    // Small frames until the member that answers has sent its data.
    ASSERT_TRUE(Frames({&host, &a, &b}, [&] { return a.mm.GetState() == kStateArbitrated; }));
    CGS_NetPlayer* fromA = host.mm.FindPlayer(0x200);
    ASSERT_NE(fromA, nullptr);
    ASSERT_TRUE(Frames({&host, &a, &b}, [&] { return fromA->HasArbitrationData(); }));
    EXPECT_EQ(fromA->GetConnectionId()[0], 'A');
    EXPECT_EQ(fromA->GetCertificate()[4], 'A');
    EXPECT_EQ(host.mm.GetState(), kStateArbitrating) << "the host waits for the silent member";

    // Half-second frames: the silent member is removed once 25 seconds have passed.
    float waited = 0.0f;
    ASSERT_TRUE(Frames({&host, &a, &b}, [&] {
        waited += 0.5f;
        return host.mm.GetState() == kStateInGame;
    }, 0.5f));
    EXPECT_GE(waited, 24.5f);
    EXPECT_LE(waited, 27.0f);
    EXPECT_EQ(host.mm.FindPlayer(0x300), nullptr);
    EXPECT_EQ(host.listener.left, (std::vector<uint64_t>{0x300}));
    const auto& list = host.mm.GetSession()->GetArbitrationList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].m_uiPlayerId, 0x100u);
    EXPECT_EQ(list[1].m_uiPlayerId, 0x200u);
    ASSERT_TRUE(Frames({&host, &a, &b}, [&] { return a.mm.GetState() == kStateInGame; }));
}

TEST_F(ArbitrationOnLoopback, ArbitrationMessagesFromMachinesThatMayNotSendThemAreDropped)
{
    ScriptedCompetition hostService(m_sessions, 'H'), aService(m_sessions, 'A'), bService(m_sessions, 'B');
    Machine host(0x100, "host", &hostService), a(0x200, "a", &aService), b(0x300, "b", &bService);
    Create(host);
    Join(a, host, {&host, &a});
    Join(b, host, {&host, &a, &b});
    ASSERT_TRUE(Frames({&host, &a, &b}, [&] { return a.mm.GetPlayerCount() == 3 && b.mm.GetPlayerCount() == 3; }));

    // Member a names a session to member b, and sends player data to member b.
    uint8_t id[ArbitrationSessionIdMessage::kSize];
    ArbitrationSessionIdMessage{}.Write(id);
    static uint8_t data[ArbitrationPlayerDataMessage::kSize];
    ArbitrationPlayerDataMessage{}.Write(data);
    a.mm.SendBytes(0x300, id, sizeof id, kChannelMatch, 4, 4);
    a.mm.SendBytes(0x300, data, sizeof data, kChannelMatch, 4, 4);
    // The host hears a session id from a member, and player data cut short.
    a.mm.SendBytes(0x100, id, sizeof id, kChannelMatch, 4, 4);
    a.mm.SendBytes(0x100, data, sizeof data - 1, kChannelMatch, 4, 4);
    ASSERT_TRUE(Frames({&host, &a, &b}, [&] {
        return b.mm.GetMessageCounters().m_uiWrongSender >= 2 && host.mm.GetMessageCounters().m_uiWrongSender >= 1 &&
               host.mm.GetMessageCounters().m_uiTooShort >= 1;
    }));
    EXPECT_FALSE(host.mm.FindPlayer(0x200)->HasArbitrationData());
}

} // namespace arbitration_test
