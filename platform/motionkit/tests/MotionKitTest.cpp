// The seat kit's stand-in records each call and copies what it is given.
#include "platform/motionkit/MotionKit.h"

#include <gtest/gtest.h>

namespace {

// The recording is global, so it is cleared on both sides of each test: calls from one would
// otherwise show up in the next one's lists.
class Kit : public ::testing::Test {
protected:
    void SetUp() override { MotionKit::ClearRecording(); }
    void TearDown() override { MotionKit::ClearRecording(); }
};

// Initialise's argument and the key stay readable after Close, which resets just the open flag.
TEST_F(Kit, OpenAndCloseAreRecordedWithTheKeyAndBuild)
{
    MotionKit::Open("ABCD", 7);
    EXPECT_TRUE(MotionKit::GetRecording().open);
    EXPECT_EQ(MotionKit::GetRecording().applicationKey, "ABCD");
    EXPECT_EQ(MotionKit::GetRecording().build, 7u);
    MotionKit::Initialise(1);
    MotionKit::Start();
    MotionKit::Stop();
    MotionKit::Reset();
    MotionKit::Terminate();
    MotionKit::Close();
    EXPECT_FALSE(MotionKit::GetRecording().open);
    EXPECT_EQ(MotionKit::GetRecording().initialised, 1);
    const std::vector<std::string> calls = {"open", "initialise", "start", "stop", "reset", "terminate", "close"};
    EXPECT_EQ(MotionKit::GetRecording().calls, calls);
}

// The caller's buffer is changed after the first post; the stored bytes must still be 1, 2, 3. The
// second post gives a size of 40 with a null record, which must not be read.
TEST_F(Kit, APostedRecordIsCopiedAtTheCall)
{
    uint8_t record[3] = {1, 2, 3};
    MotionKit::PostEvent(1002, record, sizeof record);
    record[0] = 9;
    MotionKit::PostEvent(1001, nullptr, 40);
    const auto& posted = MotionKit::GetRecording().posted;
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].event, 1002u);
    EXPECT_EQ(posted[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(posted[1].event, 1001u);
    EXPECT_TRUE(posted[1].bytes.empty()) << "a null record posts nothing to read";
}

// The second registration claims five fields but passes null, so the count has to be ignored.
TEST_F(Kit, ANullFieldTableRegistersTheEventWithoutFields)
{
    const MotionKit::Field fields[] = {{0x19, 0x18, 0}, {0x89, 0x6F, 4}};
    MotionKit::RegisterEvent(1002, 7, fields, 2);
    MotionKit::RegisterEvent(1003, 1, nullptr, 5);
    const auto& regs = MotionKit::GetRecording().registrations;
    ASSERT_EQ(regs.size(), 2u);
    ASSERT_EQ(regs[0].fields.size(), 2u);
    EXPECT_EQ(regs[0].fields[1].type, 0x89);
    EXPECT_EQ(regs[0].fields[1].code, 0x6F);
    EXPECT_EQ(regs[0].fields[1].offset, 4);
    EXPECT_TRUE(regs[1].fields.empty());
}

TEST_F(Kit, ALongRaceKeepsOnlyTheLatestRecords)
{
    // 4096 * 3 + 5 = 12293 posts. The list first fills at 4096, then falls to 2049 and refills
    // every 2048 posts, so it ends with 2053 records, events 10240 to 12292. The call list gets
    // one name per post and is trimmed alike.
    const uint32_t total = uint32_t(MotionKit::kRecordLimit) * 3 + 5;
    for (uint32_t i = 0; i < total; ++i) MotionKit::PostEvent(i, &i, sizeof i);
    const MotionKit::Recording& kit = MotionKit::GetRecording();
    EXPECT_EQ(kit.postCount, total);
    EXPECT_LE(kit.posted.size(), MotionKit::kRecordLimit);
    EXPECT_LE(kit.calls.size(), MotionKit::kRecordLimit);
    EXPECT_GE(kit.posted.size(), MotionKit::kRecordLimit / 2);
    // The kept ones are the latest, in order.
    for (size_t i = 0; i < kit.posted.size(); ++i)
        ASSERT_EQ(kit.posted[i].event, total - kit.posted.size() + i) << i;
    EXPECT_EQ(kit.calls.back(), "post");
}

} // namespace
