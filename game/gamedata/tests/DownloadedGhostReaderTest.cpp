// A downloaded ghost read into a slot: header and path back as written, every damaged or
// oversized download refused with the slot unchanged, and only a ghost of the stage longer
// than thirty seconds kept as the online ghost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gamedata/playermade/DownloadedGhostReader.h"

using GameData::DownloadedGhostReader;
using GameData::PhantomDataSlots;

namespace {

// Gives the same header for the same time on every call, so a test can build it again to compare.
// The checksum is computed last, once the other fields are filled in.
PhantomDataSlots::Header SampleHeader(float seconds = 95.5f)
{
    PhantomDataSlots::Header h;
    h.VehicleResults.fRaceTime = seconds;
    h.VehicleResults.bFinish = true;
    h.TrackHash = ZUN::CObjectId("TRACK_TEST_DOWN");
    h.DriverHash = ZUN::CObjectId("DRIVER_A");
    h.VehicleHash = ZUN::CObjectId("CAR_A");
    h.m_bUsed = true;
    h.CalendarTime = 0x0123456789ull;
    const char16_t name[] = u"Online Pilot";
    // The loop stops before the terminator, so the name ends correctly only because the rest of
    // PilotName starts as zeros.
    for (size_t i = 0; name[i]; ++i) h.PilotName[i] = name[i];
    h.Checksum = h.ComputeChecksum();
    return h;
}

std::vector<uint8_t> Path(size_t n)
{
    std::vector<uint8_t> path(n);
    // The bytes run 1, 8, 15 and so on, and repeat only after 256, so a path read back from one
    // byte too early or too late does not match.
    for (size_t i = 0; i < n; ++i) path[i] = uint8_t(i * 7 + 1);
    return path;
}

TEST(DownloadedGhost, HeaderAndPathReadBackAsTheLeaderboardStoredThem)
{
    DownloadedGhostReader reader;
    // The download is the header's image followed directly by the path bytes, which is why the
    // sizes simply add up.
    const std::vector<uint8_t> bytes = reader.Write(SampleHeader(), Path(300));
    ASSERT_EQ(bytes.size(), reader.GetHeaderSize() + 300);
    PhantomDataSlots::PhantomDataStruct ghost(1024);
    // The slot starts full of 0xEE, which makes it visible whether the part behind the path is
    // cleared.
    ghost.recording.assign(1024, 0xEE);
    // Starts with a text in it, to show that a successful read empties the reason.
    std::string reason = "x";
    ASSERT_TRUE(reader.Read(bytes.data(), bytes.size(), ghost, &reason)) << reason;
    EXPECT_TRUE(reason.empty());
    EXPECT_EQ(ghost.header.TrackHash, ZUN::CObjectId("TRACK_TEST_DOWN"));
    EXPECT_FLOAT_EQ(ghost.header.VehicleResults.fRaceTime, 95.5f);
    EXPECT_EQ(std::u16string(ghost.header.PilotName), u"Online Pilot");
    EXPECT_EQ(ghost.header.Checksum, SampleHeader().Checksum);
    ASSERT_EQ(ghost.recording.size(), 1024u) << "the slot keeps its buffer size";
    EXPECT_TRUE(std::equal(ghost.recording.begin(), ghost.recording.begin() + 300, Path(300).begin()));
    EXPECT_EQ(ghost.recording[300], 0u) << "the rest of the buffer is cleared";
    EXPECT_EQ(ghost.recording[1023], 0u);
}

TEST(DownloadedGhost, DamagedOrOversizedDownloadsAreRefusedAndTheSlotIsUnchanged)
{
    DownloadedGhostReader reader;
    const std::vector<uint8_t> good = reader.Write(SampleHeader(), Path(64));
    const size_t headerSize = reader.GetHeaderSize();
    PhantomDataSlots::Header badSum = SampleHeader();
    // One changed bit is enough: the header is otherwise well formed, so only comparing the
    // checksum can refuse it.
    badSum.Checksum ^= 1;
    // A byte lost inside the header: its image then ends one byte into the path.
    std::vector<uint8_t> shifted = good;
    // With its path of 64 bytes the download is still longer than a header, so a check of the
    // length alone would let it through.
    shifted.erase(shifted.begin() + long(headerSize / 2));
    std::vector<uint8_t> frame = good;
    frame[0] ^= 0xFF;
    struct Row {
        std::vector<uint8_t> bytes;
        size_t bufferSize;
        const char* why;
    };
    const Row rows[] = {
        {{}, 256, "no bytes"},
        {std::vector<uint8_t>(good.begin(), good.begin() + long(headerSize) - 1), 256, "one byte short of a header"},
        {frame, 256, "a damaged frame"},
        {shifted, 256, "a header missing a byte"},
        {reader.Write(badSum, Path(64)), 256, "a header whose checksum differs"},
        {reader.Write(SampleHeader(), Path(257)), 256, "a path longer than the slot"},
    };
    for (const Row& row : rows) {
        // A fresh slot for each row, with 0xEE bytes and a time of 12 seconds as marks. A read
        // that copied anything before finding the damage would change one of them, so checks must
        // come before the first write.
        PhantomDataSlots::PhantomDataStruct ghost(int32_t(row.bufferSize));
        ghost.recording.assign(row.bufferSize, 0xEE);
        ghost.header.VehicleResults.fRaceTime = 12.0f;
        std::string reason;
        // The row without bytes is passed as a null pointer with length 0.
        EXPECT_FALSE(reader.Read(row.bytes.empty() ? nullptr : row.bytes.data(), row.bytes.size(), ghost, &reason))
            << row.why;
        EXPECT_FALSE(reason.empty()) << row.why;
        EXPECT_EQ(ghost.recording, std::vector<uint8_t>(row.bufferSize, 0xEE)) << row.why;
        EXPECT_FLOAT_EQ(ghost.header.VehicleResults.fRaceTime, 12.0f) << row.why;
    }
    // A path that fills the slot exactly is taken.
    PhantomDataSlots::PhantomDataStruct full(256);
    // The limit includes the buffer's own size: 256 bytes fit, 257 are refused above. The null
    // shows that a caller may leave the reason out.
    const auto exact = reader.Write(SampleHeader(), Path(256));
    EXPECT_TRUE(reader.Read(exact.data(), exact.size(), full, nullptr));
}

TEST(DownloadedGhost, OnlyAGhostOfTheStageLongerThanThirtySecondsIsKeptOnline)
{
    const ZUN::CObjectId stage("TRACK_TEST_DOWN");
    struct Row {
        float seconds;
        const char* track;
        bool kept;
    };
    // Exactly 30 seconds is not enough, 30.01 is. A long enough time does not help on another
    // track: 95.5 seconds there is still refused.
    const Row rows[] = {
        {30.0f, "TRACK_TEST_DOWN", false}, {30.01f, "TRACK_TEST_DOWN", true}, {29.0f, "TRACK_TEST_DOWN", false},
        {95.5f, "TRACK_OTHER", false},     {0.0f, "TRACK_TEST_DOWN", false},
    };
    for (const Row& row : rows) {
        PhantomDataSlots::Header h = SampleHeader(row.seconds);
        h.TrackHash = ZUN::CObjectId(row.track);
        EXPECT_EQ(DownloadedGhostReader::IsAcceptedOnline(h, stage), row.kept) << row.seconds << " " << row.track;
    }
}

} // namespace
