// Reading the service's replies: each kind's fields whole, or refused with a reason.
#include "platform/onlinekit/KitReply.h"

#include <gtest/gtest.h>

using namespace OnlineKit;
using OnlineService::Frame;
using OnlineService::FrameKind;
using OnlineService::FrameWriter;

namespace {

// Turns one finished frame's bytes back into a Frame through the assembler, so each case reaches
// ReadKitReply by the same path as bytes from a connection. Only the first frame is taken;
// anything behind it in the bytes would go unnoticed here.
Frame ToFrame(std::vector<uint8_t> bytes)
{
    OnlineService::FrameAssembler a;
    a.Feed(bytes.data(), bytes.size());
    Frame f;
    // EXPECT, since gtest's ASSERT macros return without a value and so can't be used in a
    // function that returns a Frame. On a failure the test goes on with whatever frame is at hand.
    EXPECT_TRUE(a.Next(f));
    return f;
}

} // namespace

TEST(KitReply, EachKindReadsWholeOrNotAtAll)
{
    const std::string ticket(24, 'T');
    // The sizes an accepted AuthReply must have. The "auth cut" case passes 535 of the 536 private
    // bytes, so a single missing byte has to be enough for a refusal.
    std::vector<uint8_t> cert(896, 0), priv(536, 7);
    // One row per reply; ok is both the result expected of ReadKitReply and whether the error must
    // stay empty.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
    } cases[] = {
        {"done", FrameWriter(FrameKind::Done, 1).I32(0).Finish(), true},
        {"done short", FrameWriter(FrameKind::Done, 1).U16(0).Finish(), false},
        {"done long", FrameWriter(FrameKind::Done, 1).I32(0).U8(0).Finish(), false},
        {"connect", FrameWriter(FrameKind::ConnectReply, 2).I32(0).I32(5).Text(ticket).Finish(), true},
        {"connect refused", FrameWriter(FrameKind::ConnectReply, 2).I32(0x104).I32(0).Text("").Finish(), true},
        {"connect short ticket", FrameWriter(FrameKind::ConnectReply, 2).I32(0).I32(5).Text("abc").Finish(), false},
        {"connect no profile", FrameWriter(FrameKind::ConnectReply, 2).I32(0).I32(0).Text(ticket).Finish(), false},
        {"auth", FrameWriter(FrameKind::AuthReply, 3).I32(0).Bytes(cert.data(), 896).Bytes(priv.data(), 536).Finish(), true},
        {"auth cut", FrameWriter(FrameKind::AuthReply, 3).I32(0).Bytes(cert.data(), 896).Bytes(priv.data(), 535).Finish(), false},
        {"auth refused", FrameWriter(FrameKind::AuthReply, 3).I32(1).Finish(), true},
        {"server", FrameWriter(FrameKind::ServerAdded, 4).Text("127.0.0.1").U16(1).Text("127.0.0.1").U16(1).U8(1).I32(9).U32(1).U32(51).Text("3").Finish(), true},
        {"server keys beyond bytes", FrameWriter(FrameKind::ServerAdded, 4).Text("a").U16(1).Text("a").U16(1).U8(1).I32(9).U32(5).U32(51).Text("3").Finish(), false},
        {"server too many keys", FrameWriter(FrameKind::ServerAdded, 4).Text("a").U16(1).Text("a").U16(1).U8(1).I32(9).U32(0xFFFFFFFF).Finish(), false},
        {"complete", FrameWriter(FrameKind::UpdateComplete, 4).U32(0x0100007F).Finish(), true},
        {"query error", FrameWriter(FrameKind::QueryError, 4).Text("why").Finish(), true},
        {"competition", FrameWriter(FrameKind::CompetitionReply, 5).I32(0).Bytes(std::string(40, 'k').data(), 40).Finish(), true},
        {"competition refused", FrameWriter(FrameKind::CompetitionReply, 5).I32(1).Finish(), true},
        {"competition id cut", FrameWriter(FrameKind::CompetitionReply, 5).I32(0).Bytes(std::string(39, 'k').data(), 39).Finish(), false},
        {"competition id not alphanumeric", FrameWriter(FrameKind::CompetitionReply, 5).I32(0).Bytes((std::string(39, 'k') + "/").data(), 40).Finish(), false},
        {"competition refused with id", FrameWriter(FrameKind::CompetitionReply, 5).I32(1).Bytes(std::string(40, 'k').data(), 40).Finish(), false},
        {"a request is no reply", FrameWriter(FrameKind::Availability, 4).Text("x").Finish(), false},
        {"unknown", FrameWriter(FrameKind(200), 4).Finish(), false},
    };
    for (const Case& c : cases) {
        KitReply reply;
        // A marker that no case carries as its profile id. "connect short ticket" holds profile 5
        // ahead of its bad ticket, so a reader that stored fields as it went would leave 5 here
        // instead of 999.
        reply.profileId = 999;
        std::string error;
        EXPECT_EQ(ReadKitReply(ToFrame(c.bytes), reply, error), c.ok) << c.name << ": " << error;
        // Checks both directions: an accepted reply leaves no error text, and a refused one must
        // give a reason.
        EXPECT_EQ(error.empty(), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(reply.profileId, 999) << c.name; // a refused reply leaves the record as it was
        }
    }
}
