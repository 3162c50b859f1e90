// The motion seat's session: the kit opened, the three events registered with their field
// tables as the seat reads them, and closed again.
#include "game/components/MotionKitSession.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/motionkit/MotionKit.h"

namespace {

// An event's table as the kit receives it: (value type, meaning code, offset) per field.
std::vector<uint16_t> Words(const MotionKit::Registration& r)
{
    // Flattened to three words a field, so a whole table compares in one go and a changed order
    // shows up as well as a changed value.
    std::vector<uint16_t> words;
    for (const MotionKit::Field& f : r.fields) words.insert(words.end(), {f.type, f.code, f.offset});
    return words;
}

class Seat : public ::testing::Test {
protected:
    // The recording is global and outlives a session, so it is emptied on both sides of each test.
    void SetUp() override { MotionKit::ClearRecording(); }
    void TearDown() override { MotionKit::ClearRecording(); }
};

TEST_F(Seat, TheSessionOpensRegistersTheThreeEventsAndInitialises)
{
    EXPECT_FALSE(MotionKitSession::IsOpen());
    {
        // The inner block ends the session's life before the closing calls are checked.
        MotionKitSession session;
        EXPECT_TRUE(MotionKitSession::IsOpen());
        const MotionKit::Recording& kit = MotionKit::GetRecording();
        EXPECT_TRUE(kit.open);
        EXPECT_EQ(kit.applicationKey.size(), 4u);
        EXPECT_EQ(kit.build, 1u);
        EXPECT_EQ(kit.initialised, 1);
        // The order counts: open comes first, and initialise only after the three registrations.
        const std::vector<std::string> calls = {"open", "register", "register", "register", "initialise"};
        EXPECT_EQ(kit.calls, calls);
        ASSERT_EQ(kit.registrations.size(), 3u);

        struct Row {
            uint32_t event, kind;
            std::vector<uint16_t> words;
        };
        // The fields lie without gaps, each offset being the previous one plus its width. In 1000
        // the first field is 8 bytes wide, so the next starts at 8, then come 12, 16, 20 and 24.
        const Row rows[] = {
            {1000, 1, {0x18, 0x1B, 0, 0x19, 0x02, 8, 0x19, 0x04, 12, 0x17, 0x07, 16, 0x19, 0x10, 20, 0x99, 0x13, 24}},
            {1001,
             2,
             {0x19, 0x5D, 0,  0x89, 0x09, 4,  0x89, 0x08, 16, 0x19, 0x17, 28,  0x19, 0x15, 32,
              0x89, 0x23, 36, 0x89, 0x22, 48, 0x19, 0x01, 60, 0x19, 0x12, 64,  0x17, 0x05, 68,
              0x19, 0x06, 72, 0x99, 0x0B, 76, 0x99, 0x0C, 92, 0x99, 0x14, 108, 0x99, 0x0D, 124}},
            {1002, 7, {0x19, 0x18, 0, 0x89, 0x6F, 4}},
        };
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(kit.registrations[i].event, rows[i].event);
            EXPECT_EQ(kit.registrations[i].kind, rows[i].kind) << rows[i].event;
            EXPECT_EQ(Words(kit.registrations[i]), rows[i].words) << rows[i].event;
        }
    }
    EXPECT_FALSE(MotionKitSession::IsOpen());
    const std::vector<std::string>& calls = MotionKit::GetRecording().calls;
    // Guards the size() - 2 below, which would wrap round on a shorter list.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "terminate");
    EXPECT_EQ(calls.back(), "close");
    EXPECT_FALSE(MotionKit::GetRecording().open);
}

TEST_F(Seat, TheRecordsEndWhereTheirLastFieldEnds)
{
    // Configuration 40 bytes (four floats at 24), telemetry 140 (four floats at 124),
    // collision 16 (three floats at 4).
    const struct {
        uint32_t event;
        uint32_t size;
    } rows[] = {{1000, 40}, {1001, 140}, {1002, 16}};
    for (const auto& row : rows) {
        uint32_t count = 0;
        const MotionKit::Field* fields = MotionKitSession::GetFields(row.event, &count);
        ASSERT_NE(fields, nullptr);
        // The last entry gives the record's size only because the tables are sorted by offset.
        const MotionKit::Field& last = fields[count - 1];
        // The width in bytes follows from the type code, with 4 for the rest. For 1002 the last
        // field is 0x89 at 4, so 4 + 12 = 16.
        const uint32_t width = last.type == 0x99 ? 16 : last.type == 0x89 ? 12 : last.type == 0x18 ? 8 : 4;
        EXPECT_EQ(last.offset + width, row.size) << row.event;
    }
    // Starts at 5 so that the 0 expected below must have been written by the call for an unknown
    // event.
    uint32_t count = 5;
    EXPECT_EQ(MotionKitSession::GetFields(999, &count), nullptr);
    EXPECT_EQ(count, 0u);
}

} // namespace
