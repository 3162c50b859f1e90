// The online manager's voice chat on a real match maker over loopback: made and handed to
// the match maker at start, fed the clients of the match as they join and leave, and the
// mute handshake between two machines.
#include "libs/onlinelib/OnlineManager.h"

#include <gtest/gtest.h>

#include "libs/genericlib/Memory.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/network/tests/MatchMakerTestSupport.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/voice/GS_NetVoice.h"

namespace online_manager_voice_test {

using namespace ONLINE;

// One machine: its match maker, and the game's manager over it (made after the match maker,
// so it goes first).
struct VoiceMachine {
    VoiceMachine(uint64_t id, const char* nick)
    {
        manager.SetDispatcher(&dispatcher);
        EXPECT_EQ(mm.SetLocalProfile(nick, id), 0);
        mm.SetHostingPort(0);
    }
    NET::CGS_NetVoice& Voice() const { return *manager.GetVoice(); }

    NET::MessageDispatcher dispatcher;
    NET::CGS_NetMatchMaker mm;
    struct Manager : CXR_OnlineManager {
        using CXR_OnlineManager::CXR_OnlineManager;
        void OnFailure(int32_t code, int32_t subcode) override
        {
            failures.push_back({code, subcode});
            CXR_OnlineManager::OnFailure(code, subcode);
        }
        std::vector<std::pair<int32_t, int32_t>> failures;
    } manager{&mm};
};

bool Frames(const std::vector<VoiceMachine*>& machines, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        for (VoiceMachine* m : machines) m->mm.Update(0.02f);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(OnlineManagerVoice, TheMatchMakerFeedsTheManagersVoiceChatItsClientsAndCarriesTheMuteHandshake)
{
    // The online memory pool, as start-up makes it before the manager (open already when an
    // earlier test made it).
    ASSERT_TRUE(CreateLockedHeap(0x200000));
    VoiceMachine host(0x100, "host"), joiner(0x200, "joiner");
    for (VoiceMachine* m : {&host, &joiner}) {
        ASSERT_NE(m->manager.GetVoice(), nullptr);
        EXPECT_EQ(&m->mm.GetVoice(), m->manager.GetVoice()) << "the match maker's voice chat";
        EXPECT_TRUE(m->mm.GetVoiceFlagA()) << "push to talk";
    }

    NET::CGS_NetSessionCreateFormat format = MatchTest::Format(4);
    host.mm.CreateSession(&format);
    ASSERT_TRUE(Frames({&host}, [&] { return host.mm.GetState() == NET::kStateInLobby; }));
    EXPECT_TRUE(host.Voice().IsRunning());
    ASSERT_NE(host.Voice().GetLocalRecord().m_pPlayer, nullptr) << "the local client";
    EXPECT_EQ(host.Voice().GetLocalRecord().m_pPlayer->GetId(), 0x100u);
    EXPECT_EQ(host.Voice().GetLocalRecord().m_iState, NET::LocalVoicePlayer::kInVoice) << "the profile allows voice";
    EXPECT_EQ(host.Voice().GetRemoteClientCount(), 0u);

    // The joiner arrives: each side's voice chat lists the other.
    OnlineKit::ListedServer server;
    server.publicAddress = server.privateAddress = "127.0.0.1";
    server.publicPort = server.privatePort = host.mm.GetPeer()->GetNetworkManager()->GetLocalAddress().GetPort();
    server.hasPrivate = true;
    NET::ListedNetHost listing(std::make_unique<NET::ListedServerRecord>(server, std::map<std::string, int32_t>{}));
    joiner.mm.JoinSession(&listing);
    ASSERT_TRUE(Frames({&host, &joiner}, [&] {
        return host.Voice().GetRemoteClientCount() == 1 && joiner.Voice().GetRemoteClientCount() == 1 &&
               joiner.mm.GetState() == NET::kStateInLobby;
    })) << "host voice " << host.Voice().GetRemoteClientCount() << " joiner voice " << joiner.Voice().GetRemoteClientCount()
        << " joiner state " << joiner.mm.GetState() << " host players " << host.mm.GetPlayerCount()
        << " joiner failure " << std::hex << (joiner.manager.failures.empty() ? 0 : joiner.manager.failures[0].first) << std::dec << "/"
        << (joiner.manager.failures.empty() ? 0 : joiner.manager.failures[0].second);
    ASSERT_NE(host.Voice().FindRemotePlayer(0x200), nullptr);
    ASSERT_NE(joiner.Voice().FindRemotePlayer(0x100), nullptr);
    EXPECT_EQ(joiner.Voice().GetLocalRecord().m_pPlayer->GetId(), 0x200u);

    // The host mutes the joiner: the joiner learns it (and answers once), the host hears back.
    host.mm.SetPlayerMuted(true, 0x200);
    EXPECT_EQ(host.Voice().GetMutedIds(), std::vector<uint64_t>{0x200});
    ASSERT_TRUE(Frames({&host, &joiner}, [&] {
        const NET::RemoteVoicePlayer* hostSeen = joiner.Voice().FindRemotePlayer(0x100);
        const NET::RemoteVoicePlayer* joinerSeen = host.Voice().FindRemotePlayer(0x200);
        return hostSeen && hostSeen->m_aMutesLocal[0] == 1 && joinerSeen && joinerSeen->m_bHeard;
    }));
    EXPECT_EQ(host.Voice().FindRemotePlayer(0x200)->m_aMuted[0], 1);

    // The joiner leaves: the host's voice chat lets go of him, the joiner's of everyone.
    joiner.mm.LeaveSession();
    ASSERT_TRUE(Frames({&host, &joiner}, [&] {
        return host.Voice().GetRemoteClientCount() == 0 && joiner.mm.GetState() == NET::kStateIdle;
    }));
    EXPECT_EQ(host.Voice().FindRemotePlayer(0x200), nullptr);
    EXPECT_EQ(joiner.Voice().GetRemoteClientCount(), 0u);
    EXPECT_FALSE(joiner.Voice().IsRunning());
    EXPECT_EQ(joiner.Voice().GetLocalRecord().m_pPlayer, nullptr);
    EXPECT_TRUE(host.Voice().IsRunning()) << "the host's match goes on";
}

TEST(OnlineManagerVoice, AManagerOverAnotherMatchMakerMakesNoVoiceChat)
{
    SessionTest::ScriptedMatchMaker mm;
    CXR_OnlineManager manager(&mm);
    EXPECT_EQ(manager.GetVoice(), nullptr);
}

TEST(OnlineManagerVoice, TheManagerGoingTakesItsVoiceChatOffTheMatchMaker)
{
    NET::CGS_NetMatchMaker mm;
    NET::NetVoiceLink* made = nullptr;
    {
        CXR_OnlineManager manager(&mm);
        made = manager.GetVoice();
        EXPECT_EQ(&mm.GetVoice(), made);
    }
    EXPECT_NE(&mm.GetVoice(), made);
    mm.SetVoiceFlagB(true); // the built-in link takes the options again
    EXPECT_TRUE(mm.GetVoiceFlagB());
}

} // namespace online_manager_voice_test
