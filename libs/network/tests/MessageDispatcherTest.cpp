// The dispatcher of typed messages: first registration wins, what each executor kind hands
// its receiver, refused payloads counted, and registrations gone with their receiver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/network/MessageDispatcher.h"
#include "libs/network/MessageListener.h"
#include "libs/network/MsgExecutor.h"

namespace {

// A payload of one 16-bit value below 1000.
struct Small : NET::SerializableInterface {
    int16_t value = 0;
    void Write(NET::BitStream& s) const override { s.WriteInt16(value); }
    bool Read(NET::BitStream& s) override
    {
        value = s.ReadInt16();
        // A short message must fail on its own account, whatever value the read left behind; 1000
        // is the first value out of range.
        return !s.ReadFailed() && value < 1000;
    }
};

struct Receiver : NET::MessageListener {
    explicit Receiver(NET::MessageDispatcher& d) : NET::MessageListener(d) {}
    std::vector<std::string> calls;
    void None() { calls.push_back("none"); }
    void Sender(uint64_t id) { calls.push_back("sender " + std::to_string(id)); }
    void Raw(NET::BitStream& s, uint64_t id) { calls.push_back("raw " + std::to_string(s.GetByteLength()) + " " + std::to_string(id)); }
    void Struct(Small* p, uint64_t id) { calls.push_back("struct " + std::to_string(p->value) + " " + std::to_string(id)); }
    // This dispatcher hands on the sender as a plain 64-bit id, so there is no player object and
    // no null sender in these tests.
    void OnUnhandledMessage(uint8_t id, const uint8_t*, uint32_t size, uint64_t) override
    {
        calls.push_back("unhandled " + std::to_string(id) + " " + std::to_string(size));
    }
    // One template serves all four handler shapes: the executor is built from the type of the
    // member pointer, and that decides what the handler is given.
    template <typename H>
    bool Take(uint8_t id, H h)
    {
        return RegisterExecutor(id, MemNew<NET::MsgExecutor<Receiver, Small>>(this, h));
    }
};

// The default sender 9 differs from the 77 passed explicitly, so the log shows which of the two
// arrived.
void Send(NET::MessageDispatcher& d, std::string bytes, uint64_t sender = 9)
{
    d.Dispatch(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), sender);
}

TEST(MessageDispatcher, EachKindHandsItsReceiverWhatItNeeds)
{
    NET::MessageDispatcher d;
    Receiver r(d);
    ASSERT_TRUE(r.Take(200, &Receiver::None));
    ASSERT_TRUE(r.Take(201, &Receiver::Sender));
    ASSERT_TRUE(r.Take(202, &Receiver::Raw));
    ASSERT_TRUE(r.Take(203, &Receiver::Struct));
    ASSERT_TRUE(r.RegisterExecutor(204, nullptr));
    Send(d, "\xC8");
    Send(d, "\xC9", 77);
    // The literal is split because a hex escape takes every hex digit after it, and a, b and c are
    // hex digits.
    Send(d, "\xCA" "abc");
    // Needs the explicit length 3, or the string would end before its zero byte and the message
    // would be refused as short.
    Send(d, std::string("\xCB\x05\x00", 3));
    Send(d, std::string("\xCB\xE8\x03", 3)); // 1000: refused
    Send(d, "\xCB\x05");                     // short: refused
    Send(d, "\xCC" "xy");
    Send(d, "\x10");                         // nobody's
    Send(d, "");
    // Nine sends, five calls. Two of the others are refused and counted; the unknown id and the
    // empty message are dropped without being counted.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"none", "sender 77", "raw 3 9", "struct 5 9", "unhandled 204 2"}));
    EXPECT_EQ(d.GetRefusedCount(), 2u);
}

TEST(MessageDispatcher, TheFirstRegistrationStaysUntilItsReceiverGoes)
{
    NET::MessageDispatcher d;
    auto* first = new Receiver(d);
    Receiver second(d);
    ASSERT_TRUE(first->Take(150, &Receiver::None));
    // The losing receiver is not queued for the id: after the first is deleted it has to register
    // again before it gets anything.
    EXPECT_FALSE(second.Take(150, &Receiver::None));
    Send(d, "\x96");
    EXPECT_EQ(first->calls.size(), 1u);
    EXPECT_TRUE(second.calls.empty());
    delete first;
    EXPECT_FALSE(d.IsRegistered(150));
    Send(d, "\x96");
    EXPECT_TRUE(second.calls.empty()) << "nobody until it registers again";
    EXPECT_TRUE(second.Take(150, &Receiver::None));
    Send(d, "\x96");
    EXPECT_EQ(second.calls.size(), 1u);
}

} // namespace
