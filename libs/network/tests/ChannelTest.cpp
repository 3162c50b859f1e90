// Channels decide for every data packet whether it is new, a repeat or outside the window,
// and hand messages on by packet kind; reliable and ordered channels put fragments back
// together and never trust a count or index from the wire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkTestSupport.h"
#include "libs/network/transport/NetChannelOrdered.h"
#include "libs/network/transport/NetChannelReliable.h"
#include "libs/network/transport/NetChannelSequential.h"
#include "libs/network/transport/NetChannelUnreliable.h"
#include "libs/network/transport/ReceiveBudget.h"
#include "libs/network/transport/SendWindow.h"
#include "libs/network/transport/TransportRandom.h"
#include "libs/network/transport/UGNetAddress.h"

using namespace NET;
using NetTest::DataPacket;
using NetTest::Fragment;

namespace channel_test {

constexpr uint64_t kPeer = 0xABCDEF0011ull;

struct ChannelFixture : ::testing::Test {
    NetTest::RecordingOwner owner;
    UGNetAddress remote{0x7F000001, 4000};
    ChannelFixture() { remote.SetPeerId(kPeer); }

    std::unique_ptr<NetChannelBase> Make(uint32_t type, uint32_t id = 1)
    {
        return NetChannelBase::Create(ChannelDescriptor(id, type, 1, kModeNormal, 0), &owner, &remote);
    }
    // Receives packets numbered as given; the results in order.
    static std::vector<int> Feed(NetChannelBase& c, std::initializer_list<uint32_t> sequences)
    {
        std::vector<int> out;
        for (uint32_t s : sequences) out.push_back(c.Receive(DataPacket(c.GetDescriptor().m_uiChannelId, s, std::to_string(s))));
        return out;
    }
};

} // namespace channel_test

using namespace channel_test;

TEST(SequenceDiff, SignedDistanceInTheElevenBitSpace)
{
    struct Case { uint32_t a, b; int32_t d; };
    for (const Case c : {Case{12, 10, 2}, {10, 12, -2}, {5, 2040, 13}, {2040, 5, -13}, {1034, 10, 1024},
                         {1035, 10, -1023}, {10, 1034, -1024}, {0, 0, 0}})
        EXPECT_EQ(SequenceDiff(c.a, c.b), c.d) << c.a << " - " << c.b;
}

TEST_F(ChannelFixture, UnreliableDeliversLatePacketsOnceAndRejectsFarOnes)
{
    auto c = Make(kChannelUnreliable);
    EXPECT_EQ(Feed(*c, {10, 12, 11, 11, 300}), (std::vector<int>{2, 2, 2, 1, 0}));
    EXPECT_EQ(owner.Data(), (std::vector<std::string>{"10", "12", "11"}));
    EXPECT_EQ(Feed(*c, {12}), (std::vector<int>{1})) << "the newest again";
}

TEST_F(ChannelFixture, SequentialDeliversOnlyNewerPackets)
{
    auto c = Make(kChannelSequential);
    EXPECT_EQ(Feed(*c, {10, 12, 11, 13, 13, 270}), (std::vector<int>{2, 2, 0, 2, 0, 0}));
    EXPECT_EQ(owner.Data(), (std::vector<std::string>{"10", "12", "13"}));
}

TEST_F(ChannelFixture, SequencesWrapAround)
{
    for (uint32_t type : {kChannelUnreliable, kChannelSequential, kChannelReliable}) {
        auto c = Make(type);
        EXPECT_EQ(Feed(*c, {2040, 5}), (std::vector<int>{2, 2})) << type;
        EXPECT_EQ(c->GetLastReceived(), 5u);
    }
}

TEST_F(ChannelFixture, PacketsFarBehindAreRejectedByEveryChannel)
{
    for (uint32_t type : {kChannelUnreliable, kChannelSequential, kChannelReliable, kChannelOrdered}) {
        auto c = Make(type);
        Feed(*c, {type == kChannelOrdered ? 0u : 800u});
        const uint32_t behind = (c->GetLastReceived() + kSequenceCount - 700) % kSequenceCount;
        EXPECT_EQ(Feed(*c, {behind}), (std::vector<int>{0})) << type;
    }
}

TEST_F(ChannelFixture, FirstPacketNumbered2047IsDelivered)
{
    // Measured from "none received" (-1), 2047 is the same number modulo 2048.
    for (uint32_t type : {kChannelUnreliable, kChannelReliable}) {
        owner.log.clear();
        auto c = Make(type);
        EXPECT_EQ(Feed(*c, {2047, 2047}), (std::vector<int>{2, 1})) << type;
        EXPECT_EQ(owner.Data(), (std::vector<std::string>{"2047"})) << type;
    }
}

TEST_F(ChannelFixture, ReliableDeliversEachMessageOnceInArrivalOrder)
{
    auto c = Make(kChannelReliable);
    EXPECT_EQ(Feed(*c, {50, 52, 51, 52, 50}), (std::vector<int>{2, 2, 2, 1, 1}));
    EXPECT_EQ(owner.Data(), (std::vector<std::string>{"50", "52", "51"}));
}

TEST_F(ChannelFixture, OrderedHoldsEarlyMessagesUntilTheirTurn)
{
    auto c = Make(kChannelOrdered);
    auto& ordered = static_cast<NetChannelOrdered&>(*c);
    EXPECT_EQ(Feed(*c, {1, 2}), (std::vector<int>{2, 2}));
    EXPECT_TRUE(owner.Data().empty());
    EXPECT_EQ(ordered.GetWaitingCount(), 2u);
    EXPECT_EQ(Feed(*c, {0}), (std::vector<int>{2}));
    EXPECT_EQ(owner.Data(), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(ordered.GetWaitingCount(), 0u);
    EXPECT_EQ(ordered.GetExpectedSequence(), 3u);
}

TEST_F(ChannelFixture, OrderedFirstSendCarriesSequenceZero)
{
    TransportRandom::Seed(7);
    auto c = Make(kChannelOrdered);
    EXPECT_EQ(c->NextSequence(), 0u);
    EXPECT_EQ(c->NextSequence(), 1u);
    // Other channels start where the transport's generator says; a fixed seed repeats it.
    TransportRandom::Seed(7);
    auto a = Make(kChannelReliable);
    TransportRandom::Seed(7);
    auto b = Make(kChannelReliable);
    EXPECT_EQ(a->NextSequence(), b->NextSequence());
    auto wrap = Make(kChannelOrdered);
    for (int i = 0; i < 2047; ++i) wrap->NextSequence();
    EXPECT_EQ(wrap->NextSequence(), 2047u);
    EXPECT_EQ(wrap->NextSequence(), 0u);
}

TEST_F(ChannelFixture, ReassembledOrderedMessageAdvancesByItsFragmentCount)
{
    auto c = Make(kChannelOrdered);
    const std::string big = NetTest::Pattern(2500);
    Feed(*c, {0, 1, 2, 3, 4, 5, 6});
    // Fragments 7, 8, 9, then message 10 which waited for them.
    EXPECT_EQ(c->Receive(DataPacket(1, 10, "after")), 2);
    EXPECT_EQ(c->Receive(Fragment(1, 7, big, 2)), 2);
    EXPECT_EQ(c->Receive(Fragment(1, 7, big, 0)), 2);
    EXPECT_EQ(static_cast<NetChannelOrdered&>(*c).GetExpectedSequence(), 7u);
    EXPECT_EQ(c->Receive(Fragment(1, 7, big, 1)), 2);
    EXPECT_EQ(static_cast<NetChannelOrdered&>(*c).GetExpectedSequence(), 11u);
    const auto data = owner.Data();
    ASSERT_EQ(data.size(), 9u);
    EXPECT_EQ(data[7], big);
    EXPECT_EQ(data[8], "after");
}

TEST_F(ChannelFixture, ReliableReassemblesAFiveThousandByteMessageOnce)
{
    auto c = Make(kChannelReliable);
    const std::string big = NetTest::Pattern(5000, 9);
    const uint32_t order[] = {3, 0, 5, 5, 1, 4, 2, 2};
    const int want[] = {2, 2, 2, 1, 2, 2, 2, 1};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(c->Receive(Fragment(1, 2045, big, order[i])), want[i]) << i;
    EXPECT_EQ(owner.Data(), (std::vector<std::string>{big}));
    EXPECT_EQ(static_cast<NetChannelReliable&>(*c).GetPartialCount(), 0u);
}

TEST_F(ChannelFixture, UnreliableChannelsHandOnFragmentsAsTheyCome)
{
    auto c = Make(kChannelUnreliable);
    const std::string big = NetTest::Pattern(1500);
    c->Receive(Fragment(1, 30, big, 0));
    c->Receive(Fragment(1, 30, big, 1));
    EXPECT_EQ(owner.Data().size(), 2u);
}

TEST_F(ChannelFixture, FragmentsThatDisagreeWithTheirMessageAreRejected)
{
    auto c = Make(kChannelReliable);
    const std::string big = NetTest::Pattern(3000);
    ASSERT_EQ(c->Receive(Fragment(1, 100, big, 0)), 2);
    // Sequence 101 belongs to the message at 100..103: another count, or an index that
    // puts fragment 0 elsewhere, is not that message.
    NetPacket wrongCount = Fragment(1, 100, big, 1);
    wrongCount.Header().m_uiFragmentCount = 5;
    NetPacket wrongIndex = Fragment(1, 100, big, 1);
    wrongIndex.Header().m_uiFragmentIndex = 2;
    NetPacket overlapping = Fragment(1, 102, big, 0);
    NetPacket tooLong = Fragment(1, 100, big, 3);
    tooLong.Header().m_uiPayloadSize = 947;
    NetPacket shortMiddle = Fragment(1, 100, big, 1);
    shortMiddle.Header().m_uiPayloadSize = 100;
    for (const NetPacket* p : {&wrongCount, &wrongIndex, &overlapping, &tooLong, &shortMiddle})
        EXPECT_EQ(c->Receive(*p), 0) << p->Header().m_uiSequence;
    // The right fragments still complete it.
    for (uint32_t i : {1u, 2u, 3u}) EXPECT_EQ(c->Receive(Fragment(1, 100, big, i)), 2);
    EXPECT_EQ(owner.Data(), (std::vector<std::string>{big}));
}

TEST_F(ChannelFixture, PartialMessagesBehindTheWindowAreFreed)
{
    auto c = Make(kChannelReliable);
    auto& reliable = static_cast<NetChannelReliable&>(*c);
    const std::string big = NetTest::Pattern(2000);
    c->Receive(Fragment(1, 10, big, 0));
    EXPECT_EQ(reliable.GetPartialCount(), 1u);
    // Its numbers 11 and 12 come as other messages: its fragments can no longer arrive.
    // The window moves on in steps a sender makes (never 256 past the oldest missing).
    for (uint32_t s = 11; s <= 400; ++s) Feed(*c, {s});
    EXPECT_EQ(c->GetLastReceived(), 400u);
    EXPECT_EQ(reliable.GetPartialCount(), 0u);
}

TEST_F(ChannelFixture, DeliveryFollowsThePacketKind)
{
    owner.knownPeer = 55;
    auto c = Make(kChannelReliable, 2);
    auto packet = [](uint32_t seq, uint32_t kind, uint64_t src, uint64_t dst) {
        NetPacket p = DataPacket(2, seq, "m" + std::to_string(seq));
        p.Header().m_uiKind = kind;
        p.Header().m_bHasSource = src != 0;
        p.Header().m_uiSourceId = src;
        p.Header().m_bHasDestination = dst != 0;
        p.Header().m_uiDestinationId = dst;
        p.Header().m_uiQueueIndex = 2;
        return p;
    };
    c->Receive(packet(1, kKindDirect, 0, 0));
    c->Receive(packet(2, kKindForwarded, 33, 0));
    c->Receive(packet(3, kKindRelayed, 44, 0));
    c->Receive(packet(4, kKindBroadcastRequest, 0, 0));
    c->Receive(packet(5, kKindRelayed, 0, 55));
    ASSERT_EQ(owner.log.size(), 5u);
    using NetTest::Delivery;
    EXPECT_EQ(owner.log[0].kind, Delivery::kData);
    EXPECT_EQ(owner.log[0].sender, kPeer);
    EXPECT_EQ(owner.log[1].sender, 33u);
    EXPECT_EQ(owner.log[2].sender, 44u);
    EXPECT_EQ(owner.log[3].kind, Delivery::kToAll);
    EXPECT_EQ(owner.log[3].sender, kPeer) << "the connection's peer is excepted";
    EXPECT_EQ(owner.log[3].queue, 2u);
    EXPECT_EQ(owner.log[4].kind, Delivery::kToConnection);
    EXPECT_EQ(owner.log[4].destination, 55u);
    EXPECT_EQ(owner.log[4].sender, kPeer) << "passed on as relayed for this connection's peer";
    EXPECT_EQ(owner.log[4].bytes, "m5");
    for (const auto& d : owner.log) EXPECT_EQ(d.channel, 2u);
    // Only data packets are delivered.
    NetPacket ack = DataPacket(2, 6, "");
    ack.Header().m_uiPacketType = kPacketAck;
    EXPECT_FALSE(c->Deliver(ack));
}

TEST_F(ChannelFixture, AnExhaustedPoolDropsPacketsWithoutThrowing)
{
    auto c = Make(kChannelOrdered);
    const std::string big = NetTest::Pattern(3000);
    // Borrowed payloads, as received: keeping one needs the pool.
    auto borrowed = [](uint32_t seq, const std::string& s) {
        NetPacketHeader h;
        h.m_uiChannel = 1;
        h.m_uiSequence = seq;
        h.m_uiPacketType = kPacketData;
        return NetPacket(h, s.data(), uint32_t(s.size()), NetPacket::kBorrow);
    };
    const std::string early = "early";
    std::vector<NetPacket> fragments;
    for (uint32_t i = 0; i < 4; ++i) fragments.push_back(Fragment(1, 1, big, i));
    {
        NetTest::PoolFiller full;
        EXPECT_EQ(c->Receive(fragments[0]), 0) << "no room for the message buffer";
        EXPECT_EQ(c->Receive(borrowed(5, early)), 0) << "no room to keep an early message";
        EXPECT_EQ(c->Receive(borrowed(0, "zero")), 2) << "a message due now needs no room";
        EXPECT_EQ(c->GetDroppedForMemory(), 2u);
    }
    // Sent again once there is room, they arrive.
    EXPECT_EQ(c->Receive(borrowed(5, early)), 2);
    for (const NetPacket& f : fragments) EXPECT_EQ(c->Receive(f), 2);
    EXPECT_EQ(owner.Data(), (std::vector<std::string>{"zero", big, early}));
}

TEST_F(ChannelFixture, AFarJumpIsFollowedOnlyWhenTheNextPacketConfirmsIt)
{
    struct Case {
        uint32_t type;
        std::vector<uint32_t> sequences;
        std::vector<int> results;
        uint32_t newest;
        uint32_t refusedAhead;
    };
    const Case cases[] = {
        // 10 then 100 (90 ahead): refused; 101 follows it closely, so the sender is there.
        {kChannelUnreliable, {10, 100, 101, 102}, {2, 0, 2, 2}, 102, 1},
        {kChannelSequential, {10, 100, 101, 102}, {2, 0, 2, 2}, 102, 1},
        // Scattered far numbers never move the window: the real sender goes on from 11.
        {kChannelUnreliable, {10, 300, 600, 900, 11, 12}, {2, 0, 0, 0, 2, 2}, 12, 3},
        {kChannelSequential, {10, 300, 600, 900, 11, 12}, {2, 0, 0, 0, 2, 2}, 12, 3},
        // Within 64 ahead the window moves at once.
        {kChannelUnreliable, {10, 74, 20}, {2, 2, 2}, 74, 0},
        // Far behind, then the real sender's next two: the window follows them back.
        {kChannelSequential, {1500, 200, 201}, {2, 0, 2}, 201, 1},
        // A far packet, a packet in the window, then one close behind the far one: only the
        // very next packet confirms a jump.
        {kChannelUnreliable, {10, 300, 11, 301, 302}, {2, 0, 2, 0, 2}, 302, 2},
    };
    for (const Case& c : cases) {
        auto channel = Make(c.type);
        std::vector<int> got;
        for (uint32_t s : c.sequences) got.push_back(channel->Receive(DataPacket(1, s, std::to_string(s))));
        EXPECT_EQ(got, c.results) << c.type << " from " << c.sequences[0];
        EXPECT_EQ(channel->GetLastReceived(), c.newest);
        EXPECT_EQ(channel->GetRefusedAhead(), c.refusedAhead) << c.type << " from " << c.sequences[0];
    }
}

TEST_F(ChannelFixture, AcknowledgedChannelsRefuseNumbersTheSenderCannotHaveSent)
{
    // A sender keeps at most 256 unacknowledged: nothing 256 or more past the oldest number
    // not yet received can come from it, however close to the newest.
    for (uint32_t type : {kChannelReliable, kChannelOrdered}) {
        auto c = Make(type);
        auto& r = static_cast<NetChannelReliableBase&>(*c);
        const uint32_t first = type == kChannelOrdered ? 0 : 40;
        EXPECT_EQ(Feed(*c, {first + 1, first + 2}), (std::vector<int>{2, 2})) << type;
        if (type == kChannelReliable) {
            // The first packet received stands for the oldest until older ones come.
            EXPECT_EQ(r.GetOldestMissing(), first + 3);
            EXPECT_EQ(Feed(*c, {first}), (std::vector<int>{2}));
            EXPECT_EQ(r.GetOldestMissing(), first + 3);
        } else {
            EXPECT_EQ(r.GetOldestMissing(), first) << "0 has not come";
        }
        const uint32_t oldest = r.GetOldestMissing();
        EXPECT_EQ(Feed(*c, {oldest + 255, oldest + 256, oldest + 300}), (std::vector<int>{2, 0, 0})) << type;
        EXPECT_EQ(c->GetRefusedAhead(), 2u);
        EXPECT_EQ(c->GetLastReceived(), oldest + 255);
        // Once the oldest missing comes, the window moves on.
        EXPECT_EQ(Feed(*c, {oldest, oldest + 256}), (std::vector<int>{2, 2})) << type;
    }
}

TEST_F(ChannelFixture, WhatAChannelKeepsIsChargedToItsConnectionsBudgetAsItArrives)
{
    const uint32_t small = NetChannelReliableBase::KeptCost(1);
    // A 2000-byte message is fragments of 946, 946 and 108 bytes.
    const std::string big = NetTest::Pattern(2000);
    const uint32_t wholeBig = 2 * NetChannelReliableBase::FragmentCost(946) + NetChannelReliableBase::FragmentCost(108) +
                              NetChannelReliableBase::PartialOverhead();
    // Room for three waiting messages, and the room kept for the awaited one: the big one.
    ReceiveBudget budget(3 * small + wholeBig, wholeBig);
    {
        auto c = NetChannelBase::Create(ChannelDescriptor(1, kChannelOrdered, 1, kModeNormal, 0), &owner, &remote, &budget);
        // The big message at 0 (0 to 2) is missing: 3, 4, 5 wait and fill what waiting
        // messages may take; 6 is refused (and sent again later).
        EXPECT_EQ(Feed(*c, {3, 4, 5, 6}), (std::vector<int>{2, 2, 2, 0}));
        EXPECT_EQ(budget.GetUsed(), 3 * small);
        EXPECT_EQ(budget.GetRefusedCount(), 1u);
        // Another message being put together may not take the room kept either.
        EXPECT_EQ(c->Receive(Fragment(1, 10, big, 0)), 0);
        // The awaited one fits in the room kept for it, fragment by fragment, and never
        // beyond the budget.
        for (uint32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(c->Receive(Fragment(1, 0, big, i)), 2) << i;
            EXPECT_LE(budget.GetUsed(), budget.GetLimit());
        }
        EXPECT_EQ(c->Receive(Fragment(1, 0, big, 2)), 2);
        EXPECT_EQ(owner.Data(), (std::vector<std::string>{big, "3", "4", "5"}));
        EXPECT_EQ(budget.GetUsed(), 0u) << "delivered, given back";
        EXPECT_EQ(Feed(*c, {6}), (std::vector<int>{2}));
        // A fragment claiming a message of 255 costs what came: one byte and its records,
        // not the 241,230 bytes its count claims.
        const std::string huge = NetTest::Pattern(254 * 946 + 1);
        EXPECT_EQ(c->Receive(Fragment(1, 7, huge, 254)), 2);
        EXPECT_EQ(budget.GetUsed(), NetChannelReliableBase::FragmentCost(1) + NetChannelReliableBase::PartialOverhead());
    }
    EXPECT_EQ(budget.GetUsed(), 0u) << "a channel that goes gives back what it held";
}

TEST(SendWindow, KeepsTwoHundredFiftySixInFlightAndMovesOnAtTheOldest)
{
    SendWindow w;
    NetPacket entries[SendWindow::kSize + 1];
    // Sequences from 2000 on, across the wrap.
    for (uint32_t i = 0; i < SendWindow::kSize; ++i) {
        const uint32_t s = (2000 + i) % kSequenceCount;
        ASSERT_TRUE(w.HasRoomFor(s)) << i;
        w.Release(s);
        w.Track(s, &entries[i]);
    }
    const uint32_t next = (2000 + SendWindow::kSize) % kSequenceCount;
    EXPECT_FALSE(w.HasRoomFor(next));
    EXPECT_EQ(w.GetInFlight(), SendWindow::kSize);
    // Acknowledging a later one leaves the oldest holding the window.
    EXPECT_EQ(w.Acknowledge(2001), &entries[1]);
    EXPECT_EQ(w.Acknowledge(2001), nullptr) << "once";
    EXPECT_FALSE(w.HasRoomFor(next));
    // Numbers never sent, or outside the window, find nothing.
    EXPECT_EQ(w.Acknowledge(next), nullptr);
    EXPECT_EQ(w.Acknowledge(1999), nullptr);
    EXPECT_EQ(w.Acknowledge(1000), nullptr);
    // The oldest acknowledged: the window moves past both.
    EXPECT_EQ(w.Acknowledge(2000), &entries[0]);
    EXPECT_EQ(w.GetOldest(), 2002u);
    EXPECT_EQ(w.GetInFlight(), SendWindow::kSize - 2);
    EXPECT_TRUE(w.HasRoomFor(next));
    EXPECT_TRUE(w.HasRoomFor((next + 1) % kSequenceCount));
    EXPECT_FALSE(w.HasRoomFor((next + 2) % kSequenceCount));
    // A released packet not yet written has no entry to acknowledge.
    w.Release(next);
    EXPECT_EQ(w.Acknowledge(next), nullptr);
    w.Track(next, &entries[SendWindow::kSize]);
    EXPECT_EQ(w.Acknowledge(next), &entries[SendWindow::kSize]);
}

TEST(SendWindow, APacketThatCouldNotBeKeptDoesNotHoldTheWindow)
{
    SendWindow w;
    NetPacket entry;
    for (uint32_t s = 0; s < SendWindow::kSize; ++s) w.Release(s);
    w.Track(1, &entry);
    EXPECT_FALSE(w.HasRoomFor(SendWindow::kSize));
    w.Forget(0);
    EXPECT_EQ(w.GetOldest(), 1u);
    EXPECT_TRUE(w.HasRoomFor(SendWindow::kSize));
    EXPECT_EQ(w.Acknowledge(0), nullptr) << "forgotten, not acknowledged again";
    EXPECT_EQ(w.Acknowledge(1), &entry);
    EXPECT_EQ(w.GetOldest(), 2u);
}
