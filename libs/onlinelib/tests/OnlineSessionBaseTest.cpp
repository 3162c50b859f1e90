// The session as the race sees it: only the match's players are heard, a player who goes is
// announced with his id, and nothing is sent to a machine outside the match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/network/MessageDispatcher.h"
#include "libs/network/MessageListener.h"
#include "libs/network/MsgExecutor.h"
#include "libs/onlinelib/OnlineSessionBase.h"

namespace {

struct Hearer : NET::MessageListener {
    explicit Hearer(NET::MessageDispatcher& d) : NET::MessageListener(d)
    {
        RegisterExecutor(130, MemNew<NET::MsgExecutor<Hearer>>(this, &Hearer::Heard));
    }
    void Heard(uint64_t sender) { senders.push_back(sender); }
    std::vector<uint64_t> senders;
};

struct Watcher : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t data) override
    {
        events.push_back(event);
        if (event == ONLINE::OnlineSessionBase::kEventPlayerLeft) left = *reinterpret_cast<const uint64_t*>(data);
    }
    std::vector<int> events;
    uint64_t left = 0;
};

TEST(OnlineSessionBase, OnlyPlayersOfTheMatchAreHeard)
{
    NET::MessageDispatcher dispatcher;
    Hearer hearer(dispatcher);
    ONLINE::OnlineSessionBase session(nullptr, dispatcher, 1);
    session.AddPlayer(1);
    session.AddPlayer(2);
    session.AddPlayer(2);
    EXPECT_EQ(session.GetPlayers().size(), 2u);
    NET::BitStream m;
    m.WriteByte(130);
    session.OnDataReceived(2, 1, &m);
    session.OnDataReceived(3, 1, &m);
    session.OnDataReceived(1, 1, &m);
    EXPECT_EQ(hearer.senders, std::vector<uint64_t>{2});
    EXPECT_EQ(session.GetDroppedCount(), 2u);
    EXPECT_FALSE(session.SendToPeer(m, 3, 1)) << "not a player";
    EXPECT_FALSE(session.SendToPeer(m, 2, 1)) << "no transport";
}

TEST(OnlineSessionBase, APlayerWhoGoesIsAnnouncedWithHisId)
{
    NET::MessageDispatcher dispatcher;
    ONLINE::OnlineSessionBase session(nullptr, dispatcher, 1);
    Watcher watcher;
    session.AddObserver(&watcher);
    session.AddPlayer(1);
    session.AddPlayer(7);
    session.SetHostId(7);
    EXPECT_FALSE(session.IsHost());
    EXPECT_TRUE(session.RemovePlayer(7));
    EXPECT_FALSE(session.RemovePlayer(7));
    EXPECT_EQ(watcher.left, 7u);
    session.NotifyLocalLoaded();
    session.NotifySessionLost();
    EXPECT_EQ(watcher.events, (std::vector<int>{8, 251, 21}));
    session.RemoveObserver(&watcher);
}

} // namespace
