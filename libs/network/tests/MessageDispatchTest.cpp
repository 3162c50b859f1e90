// Message dispatch: one receiver per id, the executor kinds, and what is dropped.
#include "libs/network/messages/MessageDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/network/messages/MessageListener.h"

using namespace NET;

namespace {

// A fixed record: id byte, three padding bytes, a 32-bit value and a 64-bit id.
struct CastRecord {
    // The id byte counts towards the size: 1 + 3 + 4 + 8 = 16. A message of 15 bytes, id included,
    // is therefore one short and is refused.
    static constexpr uint32_t kSize = 16;
    void Read(BitStream& s)
    {
        m_uiId = s.ReadByte();
        // Padding may hold any bytes. The kind 5 case fills it with 0xEE and still expects the
        // fields after it to come out right.
        s.SkipBytes(3);
        m_iValue = s.ReadInt32();
        m_uiPlayer = uint64_t(s.ReadInt64());
    }
    uint8_t m_uiId = 0;
    int32_t m_iValue = 0;
    uint64_t m_uiPlayer = 0;
};

// Payload that reads itself from the stream, with a range rule of its own: a false return from
// Read makes the dispatcher drop the message and count it.
struct Payload : SerializableInterface {
    void Write(BitStream& s) const override { s.WriteInt32(m_iValue); }
    bool Read(BitStream& s) override
    {
        m_iValue = s.ReadInt32();
        // A value can arrive whole and still be refused: FF FF FF FF reads as -1 and fails here.
        return m_iValue >= 0;
    }
    // Starts outside the range Read accepts, so a payload nobody has read cannot pass for an
    // accepted one.
    int32_t m_iValue = -1;
};

// Records every call as a line of text.
struct Receiver : MessageListener {
    void Nothing() { calls.push_back("nothing"); }
    void Sender(uint64_t id) { calls.push_back("sender " + std::to_string(id)); }
    // The length logged is that of the payload without the id byte, so {102, 1, 2, 3} gives 3. The
    // id is 0 when the message had no sender.
    void Stream(BitStream& s, uint64_t id)
    {
        calls.push_back("stream " + std::to_string(s.GetByteLength()) + " " + std::to_string(id));
    }
    void Struct(Payload* p) { calls.push_back("struct " + std::to_string(p->m_iValue)); }
    void StructSender(Payload* p, uint64_t id)
    {
        calls.push_back("struct " + std::to_string(p->m_iValue) + " " + std::to_string(id));
    }
    void Cast(const CastRecord* r)
    {
        calls.push_back("cast " + std::to_string(r->m_uiId) + " " + std::to_string(r->m_iValue) + " " +
                        std::to_string(r->m_uiPlayer));
    }
    void CastSender(const CastRecord* r, uint64_t id)
    {
        calls.push_back("cast " + std::to_string(r->m_iValue) + " " + std::to_string(id));
    }
    // Reached for an id that was registered with a null executor. The size leaves out the id byte
    // here too.
    void OnUnhandledMessage(uint8_t id, const uint8_t*, uint32_t size, CNetPlayerBase*) override
    {
        calls.push_back("unhandled " + std::to_string(id) + " " + std::to_string(size));
    }
    // Kept in order of arrival, so comparing the whole vector checks order and count as well as
    // content.
    std::vector<std::string> calls;
};

// A player with the recognisable id 77; handlers that ask for the sender receive this number, not
// the player object.
struct Sender {
    Sender() { player.SetId(77); }
    CNetPlayerBase player{nullptr, 0};
};

// Sends through the process-wide dispatcher, where a default-constructed Receiver files its ids.
// The first byte is the message id. Taking the vector by value keeps the buffer alive until
// Dispatch returns.
void Send(std::vector<uint8_t> bytes, CNetPlayerBase* sender)
{
    MessageDispatcher::Instance().Dispatch(bytes.data(), uint32_t(bytes.size()), sender);
}

} // namespace

// The receivers live in different scopes so that each can be destroyed at a chosen moment.
// Destroying one whose registration was refused must not take away the registration of the one
// that holds the id.
TEST(MessageDispatch, OnlyTheFirstReceiverOfAnIdReceivesItEvenAfterTheSecondGoes)
{
    Sender from;
    auto first = std::make_unique<Receiver>();
    EXPECT_TRUE(first->Listen(90, &Receiver::Sender));
    {
        Receiver second;
        EXPECT_FALSE(second.Listen(90, &Receiver::Nothing));
        Send({90}, &from.player);
        EXPECT_TRUE(second.calls.empty());
    }
    Send({90}, &from.player);
    // One entry from the send while the second receiver lived, one from the send after it was
    // gone.
    EXPECT_EQ(first->calls, (std::vector<std::string>{"sender 77", "sender 77"}));

    // Once the first goes nobody receives the id, until someone files it again.
    first.reset();
    EXPECT_FALSE(MessageDispatcher::Instance().IsRegistered(90));
    // The first receiver is already destroyed, so this send has to find no entry at all; a stale
    // one would call into freed memory.
    Send({90}, &from.player);
    Receiver third;
    EXPECT_TRUE(third.Listen(90, &Receiver::Nothing));
    Send({90}, &from.player);
    EXPECT_EQ(third.calls, std::vector<std::string>{"nothing"});
}

TEST(MessageDispatch, AnIdOnlyMessageHasSizeZero)
{
    Receiver r;
    // A null executor is a valid registration: the id belongs to the receiver, and its messages go
    // to OnUnhandledMessage.
    ASSERT_TRUE(r.RegisterExecutor(91, nullptr));
    ASSERT_TRUE(r.Listen(92, &Receiver::Stream));
    Send({91}, nullptr);
    // Without a sender the handler gets id 0, hence "stream 0 0": no payload bytes, no sender.
    Send({92}, nullptr);
    Send({91, 1, 2}, nullptr);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"unhandled 91 0", "stream 0 0", "unhandled 91 2"}));
}

TEST(MessageDispatch, ExecutorKindsHandTheirHandlersWhatTheyAskFor)
{
    Sender from;
    Receiver r;
    ASSERT_TRUE(r.Listen(100, &Receiver::Nothing));                // kind 0
    ASSERT_TRUE(r.Listen(101, &Receiver::Sender));                 // kind 1
    ASSERT_TRUE(r.Listen(102, &Receiver::Stream));                 // kind 2
    ASSERT_TRUE(r.ListenCast(104, &Receiver::CastSender));         // kind 4
    ASSERT_TRUE(r.ListenCast(105, &Receiver::Cast));               // kind 5
    ASSERT_TRUE(r.ListenStruct(106, &Receiver::Struct));           // kind 6
    ASSERT_TRUE(r.ListenStruct(107, &Receiver::StructSender));     // kind 7
    // Each row is a whole message, id first, and the one line it must log. Numbers are
    // little-endian: FE FF FF FF is -2, 10 27 00 00 is 10000, and 08 07 .. 01 is
    // 0x0102030405060708, or 72623859790382856. In the row for 104 the record holds player 1, yet
    // the call shows 77, because the second argument is the sender and not a field of the record.
    const struct {
        std::vector<uint8_t> message;
        const char* call;
    } cases[] = {
        {{100, 9, 9}, "nothing"},
        {{101}, "sender 77"},
        {{102, 1, 2, 3}, "stream 3 77"},
        {{104, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, "cast 5 77"},
        {{105, 0xEE, 0xEE, 0xEE, 0xFE, 0xFF, 0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01},
         "cast 105 -2 72623859790382856"},
        {{106, 0x2A, 0, 0, 0}, "struct 42"},
        {{107, 0x10, 0x27, 0, 0}, "struct 10000 77"},
    };
    for (const auto& c : cases) {
        r.calls.clear();
        Send(c.message, &from.player);
        // Must stop the test on failure, since the next line indexes the first call. The cast to
        // int makes the id print as a number instead of a character.
        ASSERT_EQ(r.calls.size(), 1u) << int(c.message[0]);
        EXPECT_EQ(r.calls[0], c.call) << int(c.message[0]);
    }
}

TEST(MessageDispatch, ACastPayloadShorterThanItsRecordIsDroppedAndCounted)
{
    Receiver r;
    ASSERT_TRUE(r.ListenCast(105, &Receiver::Cast));
    // The counter belongs to the process-wide dispatcher and may already hold refusals from other
    // tests, so the checks compare against this starting value.
    const uint32_t before = MessageDispatcher::Instance().GetRefusedCount();
    Send({105, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}, nullptr); // 15 of 16 bytes
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(MessageDispatcher::Instance().GetRefusedCount(), before + 1);
    // Longer than the record is fine: the tail is not read.
    Send({105, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 99}, nullptr);
    EXPECT_EQ(r.calls, std::vector<std::string>{"cast 105 1 1"});
}

TEST(MessageDispatch, ASerialisedPayloadCutShortOrOutOfRangeIsRefusedAndCounted)
{
    Receiver r;
    ASSERT_TRUE(r.ListenStruct(106, &Receiver::Struct));
    // Three refusals are expected on top of this: two from payloads that end early and one from
    // Payload::Read returning false.
    const uint32_t before = MessageDispatcher::Instance().GetRefusedCount();
    Send({106}, nullptr);                         // no value at all
    Send({106, 1, 0}, nullptr);                   // half a value
    Send({106, 0xFF, 0xFF, 0xFF, 0xFF}, nullptr); // read whole, out of range
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(MessageDispatcher::Instance().GetRefusedCount(), before + 3);
    // Refusals leave the registration in place: the next good message still arrives, and it does
    // not move the counter.
    Send({106, 3, 0, 0, 0}, nullptr);
    EXPECT_EQ(r.calls, std::vector<std::string>{"struct 3"});
    EXPECT_EQ(MessageDispatcher::Instance().GetRefusedCount(), before + 3);
}

TEST(MessageDispatch, UnknownIdsEmptyMessagesAndGoneReceiversAreDropped)
{
    Receiver r;
    {
        // Holds two ids, and both must go with it. Id 112 is filed inside the same scope but by
        // the outer receiver, so it has to survive the closing brace.
        Receiver gone;
        ASSERT_TRUE(gone.Listen(110, &Receiver::Nothing));
        ASSERT_TRUE(gone.Listen(111, &Receiver::Nothing));
        ASSERT_TRUE(r.Listen(112, &Receiver::Nothing));
    }
    EXPECT_FALSE(MessageDispatcher::Instance().IsRegistered(110));
    EXPECT_FALSE(MessageDispatcher::Instance().IsRegistered(111));
    EXPECT_EQ(MessageDispatcher::Instance().GetListener(112), &r);
    Send({110}, nullptr);
    // An empty message has no id byte to look up, and the data pointer of an empty vector may be
    // null, so the size has to be checked before anything is read.
    Send({}, nullptr);
    Send({112}, nullptr);
    EXPECT_EQ(r.calls, std::vector<std::string>{"nothing"});
}

// Dispatch on a stream takes the id at the cursor and treats what follows as payload. Here that is
// id 120 with one byte; starting from the front of the buffer would give id 7 with two.
TEST(MessageDispatch, AStreamDispatchesFromItsReadPosition)
{
    Receiver r;
    ASSERT_TRUE(r.Listen(120, &Receiver::Stream));
    BitStream s(16);
    s.WriteByte(7); // read past before dispatch
    s.WriteByte(120);
    s.WriteByte(1);
    // Back to the start after writing; the one-byte read that follows leaves the cursor on the
    // 120.
    s.SetCursor(0);
    s.ReadByte();
    MessageDispatcher::Instance().Dispatch(s, nullptr);
    EXPECT_EQ(r.calls, std::vector<std::string>{"stream 1 0"});
}

namespace {
// Counts its own destruction through a pointer, so the counter must outlive every executor that
// points to it. Execute stays empty because the test sends no messages.
struct CountedExecutor : IMsgExecutor {
    explicit CountedExecutor(int* deleted) : m_pDeleted(deleted) {}
    ~CountedExecutor() override { ++*m_pDeleted; }
    void Execute(uint8_t, const uint8_t*, uint32_t, CNetPlayerBase*) override {}
    int* m_pDeleted;
};
} // namespace

TEST(MessageDispatch, ExecutorsAreDeletedWithTheirListenerOrWhenRefused)
{
    int deleted = 0;
    {
        Receiver r;
        EXPECT_TRUE(r.RegisterExecutor(130, std::make_unique<CountedExecutor>(&deleted)));
        // The refused executor has already been handed over, so the call must delete it. The count
        // is 1 at once, while the listener and its first executor still live.
        EXPECT_FALSE(r.RegisterExecutor(130, std::make_unique<CountedExecutor>(&deleted)));
        EXPECT_EQ(deleted, 1);
    }
    // The end of the listener deletes the executor that was accepted, which brings the total to 2.
    EXPECT_EQ(deleted, 2);

    // Clearing the table (the program's end) deletes executors whose listener still lives.
    Receiver kept;
    EXPECT_TRUE(kept.RegisterExecutor(131, std::make_unique<CountedExecutor>(&deleted)));
    // Empties the process-wide table while the receiver still lives, so the receiver is later
    // destroyed with its entry already gone.
    MessageDispatcher::Instance().Clear();
    EXPECT_EQ(deleted, 3);
    EXPECT_FALSE(MessageDispatcher::Instance().IsRegistered(131));
}

namespace {

// A payload of one 16-bit value below 1000.
struct Small : SerializableInterface {
    int16_t value = 0;
    void Write(BitStream& s) const override { s.WriteInt16(value); }
    bool Read(BitStream& s) override
    {
        value = s.ReadInt16();
        // The failed-read test is needed because the value left by a short read says nothing about
        // the message. The bound excludes 1000 itself: E8 03 is refused.
        return !s.ReadFailed() && value < 1000;
    }
};

// Files with a dispatcher of its own.
struct OwnReceiver : MessageListener {
    // Passing the dispatcher to the base sends registrations there instead of to the process-wide
    // one. The tests declare the dispatcher first, so it outlives the receivers that withdraw
    // their ids from it on destruction.
    explicit OwnReceiver(MessageDispatcher& d) : MessageListener(d) {}
    std::vector<std::string> calls;
    void None() { calls.push_back("none"); }
    void Struct(Small* p, uint64_t id) { calls.push_back("struct " + std::to_string(p->value) + " " + std::to_string(id)); }
};

// Takes a std::string so that messages can be written as literals. A literal converted directly
// ends at its first zero byte, so messages that contain one are built with an explicit length.
void SendTo(MessageDispatcher& d, std::string bytes, CNetPlayerBase* sender)
{
    d.Dispatch(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), sender);
}

} // namespace

TEST(MessageDispatch, ADispatcherOfItsOwnKeepsItsRegistrationsAndRefusalsApart)
{
    Sender from;
    MessageDispatcher a;
    MessageDispatcher b;
    OwnReceiver onA(a);
    OwnReceiver onB(b);
    // The same id on two dispatchers: each machine of a test process files its own.
    ASSERT_TRUE(onA.ListenStruct(203, &OwnReceiver::Struct));
    ASSERT_TRUE(onB.ListenStruct(203, &OwnReceiver::Struct));
    EXPECT_FALSE(MessageDispatcher::Instance().IsRegistered(203));
    EXPECT_EQ(a.GetListener(203), &onA);
    // Compared at the end to show that refusals on the two local dispatchers do not reach the
    // process-wide counter.
    const uint32_t processRefused = MessageDispatcher::Instance().GetRefusedCount();
    SendTo(a, std::string("\xCB\x05\x00", 3), &from.player);
    SendTo(a, std::string("\xCB\xE8\x03", 3), &from.player); // 1000: refused
    SendTo(a, "\xCB\x05", &from.player);                     // short: refused
    // CB is 203 and 07 00 is 7. With no sender the handler gets id 0, which tells this call apart
    // from the one carrying 77.
    SendTo(b, std::string("\xCB\x07\x00", 3), nullptr);
    EXPECT_EQ(onA.calls, std::vector<std::string>{"struct 5 77"});
    EXPECT_EQ(onB.calls, std::vector<std::string>{"struct 7 0"});
    EXPECT_EQ(a.GetRefusedCount(), 2u);
    EXPECT_EQ(b.GetRefusedCount(), 0u);
    EXPECT_EQ(MessageDispatcher::Instance().GetRefusedCount(), processRefused);
}

TEST(MessageDispatch, RegistrationSerialsCountUpAndEndWithTheReceiver)
{
    MessageDispatcher d;
    // Held by a raw pointer so that it can be deleted in the middle of the test, before the
    // dispatcher goes.
    auto* first = new OwnReceiver(d);
    OwnReceiver second(d);
    // Serial 0 means that nobody holds the id; real serials start at 1.
    EXPECT_EQ(d.GetRegistrationSerial(150), 0u);
    ASSERT_TRUE(first->Listen(150, &OwnReceiver::None));
    ASSERT_TRUE(second.Listen(151, &OwnReceiver::None));
    // A refused registration uses up no serial, as the 3 expected at the end confirms.
    EXPECT_FALSE(second.Listen(150, &OwnReceiver::None));
    EXPECT_EQ(d.GetRegistrationSerial(150), 1u);
    EXPECT_EQ(d.GetRegistrationSerial(151), 2u);
    SendTo(d, "\x96", nullptr);
    EXPECT_EQ(first->calls.size(), 1u);
    EXPECT_TRUE(second.calls.empty());
    delete first;
    EXPECT_FALSE(d.IsRegistered(150));
    EXPECT_EQ(d.GetRegistrationSerial(150), 0u);
    SendTo(d, "\x96", nullptr);
    EXPECT_TRUE(second.calls.empty()) << "nobody until it registers again";
    EXPECT_TRUE(second.Listen(150, &OwnReceiver::None));
    // Serials 1 and 2 went to ids 150 and 151. The new holder of 150 gets 3, not the freed 1, so a
    // changed serial shows that the id has changed hands.
    EXPECT_EQ(d.GetRegistrationSerial(150), 3u);
    SendTo(d, "\x96", nullptr);
    EXPECT_EQ(second.calls.size(), 1u);
}
