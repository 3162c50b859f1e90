// A race's competition report in a frame's fields: its bytes pinned, read back whole, and
// refused whole for every kind of damage.
#include "platform/onlineservice/CompetitionReport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace OnlineService;

namespace {

// Exactly 40 characters, and the report writes them with no length before them, so the offsets in
// the damage test hold only while this stays 40 long.
const std::string kConnection = "ABCDEFGHIJabcdefghij0123456789KLMNOPQRST";

CompetitionReport Sample()
{
    CompetitionReport r;
    r.gameStatus = 2;
    // Two players but a single entry below: a report may hold fewer entries than players. Index 1
    // is the highest that a count of 2 allows.
    r.playerCount = 2;
    // The cast to 32 bits comes first, so the 64-bit number holds 0xFFFFFFFD; widening -3 directly
    // would set the upper half as well.
    r.values.push_back({5, CompetitionValue::kInt32, uint32_t(-3), ""});
    CompetitionPlayer p;
    p.index = 1;
    p.connectionId = kConnection;
    p.result = 4;
    p.profileId = 0x01020304;
    p.values.push_back({6, CompetitionValue::kFloat, 0x41480000, ""}); // 12.5
    p.values.push_back({7, CompetitionValue::kText, 0, "ab"});
    p.values.push_back({8, CompetitionValue::kInt64, 0x1122334455667788ull, ""});
    p.values.push_back({9, CompetitionValue::kByte, 0xEE, ""});
    p.nick = "Kai";
    r.players.push_back(p);
    return r;
}

// Wraps bare field bytes as a received frame, without length or header, so a test can damage the
// fields alone.
Frame Fields(const std::vector<uint8_t>& fields)
{
    Frame f;
    f.kind = FrameKind::CompetitionReport;
    f.fields = fields;
    return f;
}

// The inverse of Fields: drops the four bytes and the header that Finish puts before the fields.
std::vector<uint8_t> Written(const CompetitionReport& r)
{
    FrameWriter w(FrameKind::CompetitionReport, 1);
    WriteCompetitionReport(w, r);
    std::vector<uint8_t> bytes = w.Finish();
    return std::vector<uint8_t>(bytes.begin() + 4 + kFrameHeaderLength, bytes.end());
}

} // namespace

// Checks the writer without the reader: a layout change made alike in both would still read back
// whole, but fails here.
TEST(CompetitionReport, BytesArePinned)
{
    std::vector<uint8_t> expected = {
        2, 2, 0, 0, 0,                   // status, player count
        1, 0, 0, 0, 5, 0, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF, // one game value: key 5, i32 -3
        1, 0, 0, 0,                      // one entry
        1, 0, 0, 0};                     // its index
    expected.insert(expected.end(), kConnection.begin(), kConnection.end());
    // Numbers go low byte first. Only the texts carry a two-byte length, as in 2, 0, 'a', 'b'.
    const std::vector<uint8_t> rest = {
        4, 0, 0, 0, 4, 3, 2, 1,          // result 4, profile id
        4, 0, 0, 0,                      // four values
        6, 0, 0, 0, 2, 0x00, 0x00, 0x48, 0x41,
        7, 0, 0, 0, 3, 2, 0, 'a', 'b',
        8, 0, 0, 0, 1, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,
        9, 0, 0, 0, 5, 0xEE,
        3, 0, 'K', 'a', 'i'};
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(Written(Sample()), expected);
}

TEST(CompetitionReport, ReadsBackWhole)
{
    const Frame f = Fields(Written(Sample()));
    FieldReader in(f);
    CompetitionReport r;
    std::string error;
    ASSERT_TRUE(ReadCompetitionReport(in, r, error)) << error;
    EXPECT_EQ(r.gameStatus, 2);
    // Stops the test here on a wrong count, since the lines below index the first player.
    ASSERT_EQ(r.players.size(), 1u);
    EXPECT_EQ(r.players[0].connectionId, kConnection);
    EXPECT_EQ(r.players[0].profileId, 0x01020304u);
    ASSERT_EQ(r.players[0].values.size(), 4u);
    EXPECT_EQ(r.players[0].values[2].number, 0x1122334455667788ull);
    EXPECT_EQ(r.players[0].values[1].text, "ab");
    EXPECT_EQ(r.players[0].nick, "Kai");
    EXPECT_EQ(r.values[0].number, 0xFFFFFFFDull);
}

TEST(CompetitionReport, DamageIsRefusedWholeWithAReason)
{
    const std::vector<uint8_t> good = Written(Sample());
    // 1 status byte + 4 player count + 4 value count + 9 for the value (key 4, type 1, number 4) =
    // 18. Another game value in Sample would move this and every offset after it.
    const size_t entryCount = 18;            // after status, player count and the game value
    const size_t entryStart = entryCount + 4;
    const size_t idStart = entryStart + 4;
    struct Case {
        const char* name;
        // Each case edits one place in an otherwise good report. Setting b[6], the second byte of
        // the value count, turns 1 into 1 + 256 = 257; b[13] is the type byte after the key at 9
        // to 12.
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"cut short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"a byte past the end", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"status 3", [](std::vector<uint8_t>& b) { b[0] = 3; }},
        {"seventeen players", [](std::vector<uint8_t>& b) { b[1] = 17; }},
        {"more entries than players", [&](std::vector<uint8_t>& b) { b[entryCount] = 3; }},
        {"an index past the players", [&](std::vector<uint8_t>& b) { b[entryStart] = 2; }},
        {"a connection id with a space", [&](std::vector<uint8_t>& b) { b[idStart + 5] = ' '; }},
        {"result 6", [&](std::vector<uint8_t>& b) { b[idStart + 40] = 6; }},
        {"a value of type 4", [](std::vector<uint8_t>& b) { b[13] = 4; }},
        {"values beyond the limit", [](std::vector<uint8_t>& b) { b[6] = 1; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        const Frame f = Fields(bytes);
        FieldReader in(f);
        CompetitionReport r;
        // Differs from the sample's status of 2, so a reader that stored the status before
        // refusing would be caught below.
        r.gameStatus = 1;
        std::string error;
        EXPECT_FALSE(ReadCompetitionReport(in, r, error)) << c.name;
        EXPECT_NE(error.find("competition report"), std::string::npos) << c.name;
        EXPECT_EQ(r.gameStatus, 1) << c.name << ": a refused report leaves the record as it was";
        EXPECT_TRUE(r.players.empty()) << c.name;
    }
}
