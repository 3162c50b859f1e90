// The manager's fuzz target is seeded with datagrams captured from live links: sessions are
// played between real managers, what reaches the manager under test is recorded, and
// played again into a fresh one, which must take it as it took the live datagrams. The
// committed seeds must still reach as far. With QEL_WRITE_NETWORK_SEEDS=<folder> set, the
// captures are written there (that is how the committed seeds were made).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../fuzz/ManagerFuzzRig.h"

using namespace NET;
using NetFuzz::ManagerRig;

namespace manager_seed_test {

struct Session {
    const char* name;
    std::function<void(ManagerRig&)> play;
    std::function<void(ManagerRig&)> check;
};

BitStream Message(const std::string& s)
{
    BitStream m(uint32_t(s.size() + 1));
    m.WriteBytes(s.data(), int32_t(s.size()));
    return m;
}

std::string Big(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = char(i * 7 + 3);
    return s;
}

void Frames(ManagerRig& rig, int n)
{
    for (int i = 0; i < n; ++i) rig.Frame();
}

const std::vector<Session>& Sessions()
{
    static const std::vector<Session> sessions = {
        {"every_channel",
         [](ManagerRig& r) {
             for (uint32_t channel = 0; channel < 7; ++channel)
                 r.a->manager.SendTo(0xB2, Message("to b on " + std::to_string(channel)), channel, kQueueDefault, kModeDefault, 0);
             r.a->manager.SendTo(0xB2, Message(Big(3000)), 1, kQueueDefault, kModeDefault, 0);
             r.a->manager.SendTo(0xB2, Message(Big(2500)), 5, kQueueDefault, kModeDefault, 0);
             r.d->manager.SendTo(0xB2, Message("from d"), 4, kQueueDefault, kModeDefault, 0);
             Frames(r, 8);
         },
         [](ManagerRig& r) {
             for (uint32_t channel = 0; channel < 7; ++channel) EXPECT_GE(r.b->dataByChannel[channel], 1u) << channel;
             EXPECT_EQ(r.b->dataByChannel[1], 2u) << "the long message put back together";
             EXPECT_EQ(r.b->dataByChannel[5], 2u);
             EXPECT_EQ(r.b->dataBySender[0xD4], 1u);
         }},
        {"relay",
         [](ManagerRig& r) {
             // To C3 by way of B2 (passed on), to everyone by way of B2, and D4's packet for C3
             // forwarded through B2.
             r.a->manager.SendTo(0xC3, Message("for c through b"), 2, kQueueDefault, kModeDefault, 0xB2);
             r.a->manager.Broadcast(Message("for all through b"), 5, kQueueDefault, kModeDefault, 0xB2);
             r.d->manager.SendTo(0xC3, Message("from d for c"), 5, kQueueDefault, kModeDefault, 0);
             Frames(r, 8);
         },
         [](ManagerRig& r) {
             EXPECT_EQ(r.b->dataBySender[0xA1], 1u) << "the broadcast, delivered at b too";
             EXPECT_EQ(r.b->manager.GetDroppedForgedCount(), 0u);
         }},
        {"keep_alive", [](ManagerRig& r) { Frames(r, 70); },
         [](ManagerRig& r) {
             EXPECT_EQ(r.b->manager.GetConnectionState(0xA1, nullptr), AbstractNetConnection::kConnected);
             EXPECT_GT(r.b->manager.FindConnectionByPeerId(0xA1)->GetTotals().m_uiDatagramsReceived, 5u);
         }},
        {"hello",
         [](ManagerRig& r) {
             r.e->manager.Connect(r.b->Address(), nullptr, UGNetworkManager::kConnectDirect);
             Frames(r, 8);
         },
         [](ManagerRig& r) { EXPECT_EQ(r.b->manager.GetConnectionState(0xE5, nullptr), AbstractNetConnection::kConnected); }},
        {"close",
         [](ManagerRig& r) {
             r.a->manager.Disconnect(0xB2, false);
             Frames(r, 8);
         },
         [](ManagerRig& r) { EXPECT_NE(r.b->manager.GetConnectionState(0xA1, nullptr), AbstractNetConnection::kConnected); }},
    };
    return sessions;
}

std::vector<uint8_t> Capture(const Session& s)
{
    ManagerRig live;
    EXPECT_TRUE(live.ready);
    live.StartCapture();
    s.play(live);
    return live.StopCapture();
}

// Beside tests/ (whose data folder need not exist for ".." to be taken through it).
std::string CorpusFolder()
{
    std::string root = QEL_TEST_DATA;
    root.erase(root.rfind("/tests/data"));
    return root + "/fuzz/corpus/network_manager";
}

} // namespace manager_seed_test

using namespace manager_seed_test;

TEST(ManagerFuzzSeeds, CapturedSessionsPlayAgainIntoAFreshManager)
{
    const char* out = std::getenv("QEL_WRITE_NETWORK_SEEDS");
    for (const Session& s : Sessions()) {
        SCOPED_TRACE(s.name);
        const std::vector<uint8_t> captured = Capture(s);
        ASSERT_GE(captured.size(), 16u) << "at least one datagram of a control packet";
        ManagerRig again;
        ASSERT_TRUE(again.ready);
        again.Run(captured.data(), captured.size());
        s.check(again);
        if (out) {
            std::ofstream f(std::string(out) + "/" + s.name, std::ios::binary);
            f.write(reinterpret_cast<const char*>(captured.data()), std::streamsize(captured.size()));
            ASSERT_TRUE(f.good());
        }
    }
}

TEST(ManagerFuzzSeeds, CommittedSeedsStillReachTheManager)
{
    for (const Session& s : Sessions()) {
        SCOPED_TRACE(s.name);
        std::ifstream f(CorpusFolder() + "/" + s.name, std::ios::binary);
        ASSERT_TRUE(f.good()) << CorpusFolder();
        const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        ManagerRig rig;
        ASSERT_TRUE(rig.ready);
        rig.Run(seed.data(), seed.size());
        s.check(rig);
    }
}
