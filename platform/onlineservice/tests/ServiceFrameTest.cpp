// Frame bytes between the kit and the local online service, and how the stream is cut
// into frames.
#include "platform/onlineservice/ServiceFrame.h"

#include <gtest/gtest.h>

using namespace OnlineService;

// Takes frames from FrameWriter's bytes through FrameAssembler, which cuts the stream, to
// FieldReader, which reads one frame's fields in order. A frame is a four-byte length, a kind
// byte, a four-byte request id and the fields, with numbers low byte first. Damage to the stream
// stays with the assembler, while a bad field fails only its reader.
TEST(ServiceFrame, BytesArePinned)
{
    const std::vector<uint8_t> bytes = FrameWriter(FrameKind::ConnectReply, 0x01020304).I32(-2).Text("ab").Finish();
    // The length leaves out its own four bytes: 1 for the kind, 4 for the id, 4 for the number and
    // 2 + 2 for the text make 13.
    const std::vector<uint8_t> expected = {13, 0, 0, 0, 66, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 2, 0, 'a', 'b'};
    EXPECT_EQ(bytes, expected);
}

TEST(ServiceFrame, FramesComeWholeHoweverTheBytesArrive)
{
    std::vector<uint8_t> stream = FrameWriter(FrameKind::Availability, 1).Text("Qel2011pc").Finish();
    const std::vector<uint8_t> second = FrameWriter(FrameKind::ReportStop, 2).Finish();
    stream.insert(stream.end(), second.begin(), second.end());
    FrameAssembler assembler;
    std::vector<Frame> frames;
    for (uint8_t b : stream) {
        assembler.Feed(&b, 1);
        // Next runs after every byte, so an unfinished frame has to give false without counting as
        // damage.
        Frame f;
        while (assembler.Next(f)) frames.push_back(f);
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].kind, FrameKind::Availability);
    EXPECT_EQ(frames[0].requestId, 1u);
    FieldReader in(frames[0]);
    EXPECT_EQ(in.Text(), "Qel2011pc");
    EXPECT_TRUE(in.Done());
    EXPECT_EQ(frames[1].kind, FrameKind::ReportStop);
    EXPECT_TRUE(frames[1].fields.empty());
    EXPECT_EQ(assembler.Pending(), 0u);
    EXPECT_FALSE(assembler.Damaged());
}

TEST(ServiceFrame, ALengthOutsideItsBoundsIsDamage)
{
    // Five is the least length, the kind and request id with no fields. Lengths 5 and
    // kMaxFrameLength also give no frame here, but only because their bodies have not arrived.
    struct Case {
        uint32_t length;
        bool damaged;
    } cases[] = {{0, true}, {4, true}, {5, false}, {kMaxFrameLength, false}, {kMaxFrameLength + 1, true}, {0xFFFFFFFFu, true}};
    for (const Case& c : cases) {
        FrameAssembler assembler;
        const uint8_t header[4] = {uint8_t(c.length), uint8_t(c.length >> 8), uint8_t(c.length >> 16), uint8_t(c.length >> 24)};
        assembler.Feed(header, 4);
        Frame f;
        EXPECT_FALSE(assembler.Next(f)) << c.length;
        EXPECT_EQ(assembler.Damaged(), c.damaged) << c.length;
        if (c.damaged) {
            EXPECT_NE(assembler.Error().find("offset 0"), std::string::npos) << assembler.Error();
            // Nothing more is taken from a damaged stream.
            const std::vector<uint8_t> good = FrameWriter(FrameKind::ReportStop, 1).Finish();
            // This frame is whole, so a false from Next can only come from the earlier damage.
            assembler.Feed(good.data(), good.size());
            EXPECT_FALSE(assembler.Next(f));
        }
    }
}

TEST(ServiceFrame, FieldsThatRunShortOrTooLongFail)
{
    Frame frame;
    frame.fields = {3, 0, 'a', 'b'}; // a text claiming three bytes, two there
    FieldReader shortText(frame);
    EXPECT_EQ(shortText.Text(), "");
    EXPECT_FALSE(shortText.Ok());

    frame.fields = {0xFF, 0xFF};
    // All 0xFFFF claimed bytes are present, so the read fails for the text's length and not for
    // running short.
    frame.fields.resize(2 + 0xFFFF, 'x'); // longer than any text may be
    FieldReader longText(frame);
    longText.Text();
    EXPECT_FALSE(longText.Ok());

    frame.fields = {1, 0, 0, 0, 9};
    FieldReader extra(frame);
    EXPECT_EQ(extra.I32(), 1);
    EXPECT_TRUE(extra.Ok());
    // Ok tells that the reads so far succeeded; Done also needs every byte used, and the 9
    // remains.
    EXPECT_FALSE(extra.Done()); // a byte left over
}
