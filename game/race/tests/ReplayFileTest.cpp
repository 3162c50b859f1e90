/*
 * Round-trips a race recording through the replay file format and checks which files a load
 * refuses. The tests record a source, turn it into bytes with WriteReplay or Save, change some of
 * those bytes, and load the result into a second recording that already holds something else. Each
 * load is judged by its code, its message and what the target still holds: 0 is success, -1 a name
 * or file that cannot be used, -2 bad content, -3 too short, -4 another version, -5 another game.
 * Bytes changed on purpose need Reseal afterwards, or the check value refuses them before the
 * check under test is reached. Tests that touch the disk take their folder from the ReplayFile
 * fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/race/replay/ReplayController.h"
#include "game/race/replay/ReplayFileHeader.h"
#include "game/race/tests/ReplayTestSupport.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/savesystem/Crc32.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Hash.h"
#include "platform/engine/MemBufferOutputStream.h"
#include "platform/engine/MemInputStream.h"

using namespace Replay;
using ReplayTest::CounterRecordable;
using ReplayTest::HeldValues;
using Recording = ReplayTest::MainRecording;

namespace {

// Fills one field of each kind (integer, float, ids, text) with values the tests later look for,
// so a load that drops or shifts a field shows up.
void FillSettings(CAbsRaceSettings& s)
{
    s.NumLaps = 3;
    s.MaxRaceTime = 240.0f;
    s.Track = ZUN::CObjectId("Monza");
    s.Weather = ZUN::CObjectId("Rain");
    std::strcpy(s.Terrains, "Data\\Terrains\\Monza.ter");
}

// The check value written again over bytes a case changed on purpose, so that the load
// reaches the check it is about.
void Reseal(std::vector<uint8_t>& bytes)
{
    // Nothing lies behind a header that is itself cut short, and the unsigned subtraction below
    // would wrap to a huge length. The 40-byte case takes this way out.
    if (bytes.size() < ReplayFileHeader::GetSize()) return;
    // The sum starts behind the header, so the field that holds it is not part of its own input,
    // and a change to a header field such as the game id needs no new sum.
    const uint32_t crc = SaveSystem::Crc32(SaveSystem::Crc32Start(), bytes.data() + ReplayFileHeader::GetSize(),
                                           bytes.size() - ReplayFileHeader::GetSize());
    // Offset 28 is m_auReserved[1]: three 8-byte ids take bytes 0 to 23 and m_auReserved[0] takes
    // 24 to 27.
    std::memcpy(&bytes[28], &crc, 4);
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // vector, which then fails the caller's comparison.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class ReplayFile : public ::testing::Test {
protected:
    // Save and Load take names relative to this root, while the tests read the same files as
    // TempFolder() plus the name. A failed assertion here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(ZUN::SetSaveRoot(QelTest::TempFolder().c_str())); }
};

} // namespace

TEST(ReplayFileHeader, TheFiftySixHeaderBytesAreFixed)
{
    ReplayFileHeader h;
    // Every byte of the three ids has its own value, so swapped fields or another byte order
    // change the output.
    h.m_uMagicId = 0x0807060504030201ull;
    h.m_uVersionId = 0x1817161514131211ull;
    h.m_uGameId = 0x2827262524232221ull;
    h.m_auReserved[1] = 0x33323130;
    h.m_uSettingsSize = 300;
    h.m_uDataOffset = 356;
    // Larger than the header on purpose: a header grown past 56 bytes would still fit here and be
    // caught by the size check.
    uint8_t bytes[64] = {};
    ZUN::MemBufferOutputStream out(bytes, sizeof bytes);
    ASSERT_TRUE(h.Write(out));
    // Little-endian throughout: the ids at 0, 8 and 16, the reserved words from 24, the format tag
    // at 36 as the constructor left it, the settings size at 44 and the data offset at 52. For
    // example 300 is 0x012C and is stored as 2C 01 00 00; 356 is 0x0164 and is stored as 64 01 00
    // 00. A change here makes files already saved unreadable.
    const uint8_t expected[56] = {
        0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
        0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x00, 0x00, 0x00, 0x00, 0x30, 0x31, 0x32, 0x33,
        0x00, 0x00, 0x00, 0x00, 0x32, 0x47, 0xB3, 0x37, 0xB9, 0xEE, 0x53, 0x9B, 0x2C, 0x01, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x64, 0x01, 0x00, 0x00};
    ASSERT_EQ(out.GetSize(), 56u);
    EXPECT_EQ(std::memcmp(bytes, expected, 56), 0);
    EXPECT_EQ(ReplayFileHeader::GetSize(), 56u);

    ReplayFileHeader back;
    ZUN::MemInputStream in(bytes, 56);
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.m_uGameId, h.m_uGameId);
    EXPECT_EQ(back.m_auReserved[1], 0x33323130u);
    EXPECT_EQ(back.m_uDataOffset, 356u);
    ZUN::MemInputStream shortIn(bytes, 55);
    EXPECT_FALSE(back.Read(shortIn)) << "a header cut by one byte is not read";
}

TEST(ReplayFileHeader, EachJudgementOfTheHeaderHasItsCode)
{
    Recording own;
    // These have to hash the same strings the recording's controller is set up with, or even the
    // good case would be refused.
    const uint64_t game = ZUN::Hash64("Qel2"), version = ZUN::Hash64("1.0"), magic = ZUN::Hash64("QEL2REPLAY");
    struct Case {
        const char* name;
        uint64_t magic, version, game, tag;
        // offsetDelta is added to the correct data offset, 56 plus the settings size; 0 leaves the
        // offset right.
        uint32_t settings, offsetDelta;
        uint64_t fileSize; // 0: exactly what the header needs
        int32_t expected;
    };
    // Rows with two faults pin the order of judgement: game before version (-5 wins over -4),
    // version before magic (-4 wins over -2). The settings rows pin both ends of the accepted
    // range, 257 to 8191 bytes.
    const Case cases[] = {
        {"good", magic, version, game, ReplayFileHeader::kFormatTag, 300, 0, 0, 0},
        {"another game, another version", magic, version + 1, game + 1, ReplayFileHeader::kFormatTag, 300, 0, 0, -5},
        {"another version", magic, version + 1, game, ReplayFileHeader::kFormatTag, 300, 0, 0, -4},
        {"another version, wrong magic", magic + 1, version + 1, game, ReplayFileHeader::kFormatTag, 300, 0, 0, -4},
        {"wrong magic", magic + 1, version, game, ReplayFileHeader::kFormatTag, 300, 0, 0, -2},
        {"wrong tag low word", magic, version, game, ReplayFileHeader::kFormatTag ^ 1, 300, 0, 0, -2},
        {"wrong tag high word", magic, version, game, ReplayFileHeader::kFormatTag ^ (1ull << 40), 300, 0, 0, -2},
        {"settings of 256 bytes", magic, version, game, ReplayFileHeader::kFormatTag, 256, 0, 0, -2},
        {"settings of 257 bytes", magic, version, game, ReplayFileHeader::kFormatTag, 257, 0, 0, 0},
        {"settings of 8191 bytes", magic, version, game, ReplayFileHeader::kFormatTag, 8191, 0, 0, 0},
        {"settings of 8192 bytes", magic, version, game, ReplayFileHeader::kFormatTag, 8192, 0, 0, -2},
        {"data offset off by one", magic, version, game, ReplayFileHeader::kFormatTag, 300, 1, 0, -2},
        {"ends right after its settings", magic, version, game, ReplayFileHeader::kFormatTag, 300, 0, 56 + 300, -3},
        {"one byte short of its recording head", magic, version, game, ReplayFileHeader::kFormatTag, 300, 0,
         56 + 300 + 8, -3},
        {"shorter than a header", magic, version, game, ReplayFileHeader::kFormatTag, 300, 0, 55, -3},
    };
    for (const Case& c : cases) {
        ReplayFileHeader h;
        h.m_uMagicId = c.magic;
        h.m_uVersionId = c.version;
        h.m_uGameId = c.game;
        h.m_uFormatTag = c.tag;
        h.m_uSettingsSize = c.settings;
        h.m_uDataOffset = 56 + c.settings + c.offsetDelta;
        uint8_t bytes[56];
        ZUN::MemBufferOutputStream out(bytes, sizeof bytes);
        h.Write(out);
        // The smallest file that passes has the header, the settings and 9 bytes of recording
        // head: last frame (4), element count (4) and layout (1). With 300 bytes of settings that
        // is 365, so the row with 364 is one short.
        const uint64_t size = c.fileSize ? c.fileSize : 56 + c.settings + 9;
        // The stream carries the header alone; the file's length reaches CheckHeader as a number.
        // Only the 55-byte row shortens both.
        ZUN::MemInputStream in(bytes, size < 56 ? size : 56);
        ReplayFileHeader read;
        std::string error;
        EXPECT_EQ(own.controller.CheckHeader(in, size, read, error), c.expected) << c.name;
        // A message goes with each refusal, and a header that passes leaves the text empty.
        EXPECT_EQ(error.empty(), c.expected == 0) << c.name << ": " << error;
    }
}

TEST_F(ReplayFile, SaveLoadSaveGivesTheSameBytes)
{
    Recording first;
    first.Record(10);
    CAbsRaceSettings settings;
    FillSettings(settings);
    std::string error;
    // The folder name "..hidden" merely begins with two dots and is no step upwards, so this
    // exercises the missing folder rather than the name rules.
    ASSERT_EQ(first.controller.Save(settings, "Replays\\..hidden\\first.rpl", error), -1)
        << "no folder of that name yet";
    EXPECT_NE(error.find("first.rpl"), std::string::npos) << error;
    ASSERT_EQ(first.controller.Save(settings, "first.rpl", error), 0) << error;
    const std::vector<uint8_t> saved = ReadFile(QelTest::TempFolder() + "first.rpl");
    std::vector<uint8_t> inMemory;
    ASSERT_TRUE(first.controller.WriteReplay(settings, inMemory, error));
    // Save puts exactly the bytes of WriteReplay on disk, which lets the other tests work on the
    // in-memory form alone.
    ASSERT_EQ(saved, inMemory);

    // The head of the recording after the header and settings: last frame, two elements, in full.
    uint32_t settingsSize, dataOffset, lastFrame, count;
    std::memcpy(&settingsSize, &saved[44], 4);
    std::memcpy(&dataOffset, &saved[52], 4);
    EXPECT_EQ(dataOffset, 56 + settingsSize);
    std::memcpy(&lastFrame, &saved[dataOffset], 4);
    std::memcpy(&count, &saved[dataOffset + 4], 4);
    EXPECT_EQ(lastFrame, 10u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(saved[dataOffset + 8], 0) << "states follow in full";

    Recording second;
    // The target holds a shorter recording first, so the load has to replace frames and not just
    // fill an empty controller.
    second.Record(2);
    CAbsRaceSettings live;
    ASSERT_EQ(second.controller.Load(live, "first.rpl", error), 0) << error;
    EXPECT_EQ(live.NumLaps, 3);
    EXPECT_EQ(live.MaxRaceTime, 240.0f);
    EXPECT_EQ(live.Track, ZUN::CObjectId("Monza"));
    EXPECT_EQ(live.Weather, ZUN::CObjectId("Rain"));
    EXPECT_STREQ(live.Terrains, "Data\\Terrains\\Monza.ter");
    EXPECT_EQ(second.controller.GetLastFrame(), 10u);
    EXPECT_EQ(HeldValues(*second.controller.GetElement(0)), HeldValues(*first.controller.GetElement(0)));
    EXPECT_EQ(HeldValues(*second.controller.GetElement(1)), HeldValues(*first.controller.GetElement(1)));
    // Literal values, since comparing the two recordings alone would also pass if both held the
    // same wrong thing.
    EXPECT_EQ(HeldValues(*second.controller.GetElement(1)), (std::vector<uint32_t>{200, 300, 700}));

    std::vector<uint8_t> again;
    // Writing the loaded replay again catches whatever the field checks above do not name: a value
    // lost in loading would change these bytes.
    ASSERT_TRUE(second.controller.WriteReplay(live, again, error));
    EXPECT_EQ(again, saved);

    // What was loaded plays from its first frame.
    second.keys.shown.clear();
    // After the seek one step shows frame 1, whose recorded value is 10. Only the last entry is
    // compared, so anything the seek itself shows does not matter.
    second.controller.Seek(1);
    EXPECT_TRUE(second.controller.StepForward());
    ASSERT_FALSE(second.keys.shown.empty());
    EXPECT_EQ(second.keys.shown.back(), 10u);
}

TEST_F(ReplayFile, ARefusedFileChangesNeitherSettingsNorRecording)
{
    Recording source;
    source.Record(10);
    CAbsRaceSettings settings;
    FillSettings(settings);
    std::vector<uint8_t> good;
    std::string error;
    ASSERT_TRUE(source.controller.WriteReplay(settings, good, error));
    uint32_t dataOffset;
    std::memcpy(&dataOffset, &good[52], 4);
    // The first element follows the 9-byte recording head of last frame, element count and layout
    // byte.
    const size_t firstElement = dataOffset + 9;

    struct Case {
        const char* name;
        size_t at;
        std::vector<uint8_t> flips; // XORed into the good file at `at`
        size_t cut;                 // 0: keep the whole file
        int32_t expected;
    };
    // Offsets are absolute in the good file. Flipping 2 into an element index turns 0 or 1 into 2
    // or 3, both past the two elements; the layout byte is 0 in a good file, so the flips 1 and 7
    // become the layouts 1 and 7.
    const Case cases[] = {
        {"element index past the controller", firstElement, {2, 0, 0, 0}, 0, -2},
        {"second element cut off", 0, {}, good.size() - 3, -2},
        {"state count beyond the ring", firstElement + 4 + 20, {99, 0, 0, 0}, 0, -2},
        {"race settings damaged", 56, {0xEE}, 0, -2},
        {"states in a spill file", dataOffset + 8, {1}, 0, -2},
        {"unknown layout", dataOffset + 8, {7}, 0, -2},
        {"another game", 16, {0x5A}, 0, -5},
        {"ends inside the header", 0, {}, 40, -3},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        // XOR with a nonzero value is sure to change the byte, whatever the good file holds there.
        for (size_t k = 0; k < c.flips.size(); ++k) bytes[c.at + k] ^= c.flips[k];
        if (c.cut) bytes.resize(c.cut);
        // Comes after both the flips and the cut, so the check value fits the final bytes and the
        // refusal stems from the named fault.
        Reseal(bytes);

        Recording target;
        target.Record(4);
        const std::vector<uint32_t> keysBefore = HeldValues(*target.controller.GetElement(0));
        const std::vector<uint32_t> sparseBefore = HeldValues(*target.controller.GetElement(1));
        // Compared apart from the held values, because this position could move while the values
        // stay the same.
        const uint32_t lastRecordedBefore = target.controller.GetElement(1)->GetLastRecordedFrame();
        CAbsRaceSettings live;
        // 7 differs from the 3 laps in the file, and Track is left at its default while the file
        // says Monza, so a partial load shows in either field.
        live.NumLaps = 7;
        std::string why;
        EXPECT_EQ(target.controller.LoadReplay(live, bytes.data(), bytes.size(), why), c.expected) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_EQ(live.NumLaps, 7) << c.name;
        EXPECT_EQ(live.Track, ZUN::CObjectId()) << c.name;
        EXPECT_EQ(target.controller.GetLastFrame(), 4u) << c.name;
        EXPECT_EQ(HeldValues(*target.controller.GetElement(0)), keysBefore) << c.name;
        EXPECT_EQ(HeldValues(*target.controller.GetElement(1)), sparseBefore) << c.name;
        EXPECT_EQ(target.controller.GetElement(1)->GetLastRecordedFrame(), lastRecordedBefore) << c.name;
    }
}

TEST_F(ReplayFile, ReplayNamesStayInsideTheSaveFolder)
{
    Recording r;
    r.Record(3);
    CAbsRaceSettings settings;
    // In order: empty, a step up with a slash, steps up with backslashes behind a folder, an
    // absolute path, a drive letter, and a folder without a file name. Both separators count on
    // every platform.
    const char* refused[] = {"", "../out.rpl", "Replays\\..\\..\\out.rpl", "/tmp/out.rpl", "c:\\out.rpl", "Replays\\"};
    for (const char* name : refused) {
        std::string error;
        EXPECT_EQ(r.controller.Save(settings, name, error), -1) << name;
        EXPECT_FALSE(error.empty()) << name;
        CAbsRaceSettings live;
        EXPECT_EQ(r.controller.Load(live, name, error), -1) << name;
    }
    std::string error;
    // A well-formed name without a file gives the same -1 as a refused name; the message tells
    // them apart by naming the file.
    EXPECT_EQ(r.controller.Load(settings, "missing.rpl", error), -1);
    EXPECT_NE(error.find("missing.rpl"), std::string::npos) << error;
}

TEST_F(ReplayFile, ASavedReplayReplacesTheOldFileWhole)
{
    Recording r;
    r.Record(3);
    CAbsRaceSettings settings;
    std::string error;
    ASSERT_EQ(r.controller.Save(settings, "again.rpl", error), 0) << error;
    r.Record(5);
    ASSERT_EQ(r.controller.Save(settings, "again.rpl", error), 0) << error;
    std::vector<uint8_t> expected;
    ASSERT_TRUE(r.controller.WriteReplay(settings, expected, error));
    // Whole contents are compared, so bytes left over from the first save or missing from the
    // second would fail.
    EXPECT_EQ(ReadFile(QelTest::TempFolder() + "again.rpl"), expected);
    // The player's own file, as the saves are.
    EXPECT_EQ(std::filesystem::status(QelTest::TempFolder() + "again.rpl").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ReplayFile, ARaceTakesOnlyAReplayOfItsOwnField)
{
    Recording source;
    source.Record(3);
    CAbsRaceSettings settings;
    settings.AddParticipant();
    settings.NumVehicles = 1;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(source.controller.WriteReplay(settings, bytes, error)) << error;

    // A race of one car takes it, its settings replaced by the replay's.
    Recording target;
    CAbsRaceSettings live;
    live.AddParticipant();
    // The vehicle count differs from the replay's 1 and the load still succeeds: what has to match
    // is the number of participants.
    live.NumVehicles = 4;
    ASSERT_EQ(target.controller.LoadReplay(live, bytes.data(), bytes.size(), error), 0) << error;
    EXPECT_EQ(live.NumVehicles, 1);
    EXPECT_EQ(live.Partecipant.Count(), 1u);

    // Races of another field refuse it and stay as they were.
    for (int cars : {0, 3}) {
        CAbsRaceSettings other;
        for (int k = 0; k < cars; ++k) other.AddParticipant();
        other.NumVehicles = 9;
        // Clears the previous round's text, which would otherwise satisfy the search for
        // "participants" below.
        error.clear();
        EXPECT_EQ(target.controller.LoadReplay(other, bytes.data(), bytes.size(), error), -2) << cars;
        EXPECT_NE(error.find("participants"), std::string::npos) << error;
        EXPECT_EQ(other.NumVehicles, 9) << cars;
        EXPECT_EQ(other.Partecipant.Count(), size_t(cars));
    }
}

// Replays are checked whole before anything changes: a changed byte anywhere after the
// header, a last frame past what was recorded, another race's field, an old replay without
// a check value are refused; a good one plays as it was recorded.
TEST_F(ReplayFile, DamagedOrForeignReplaysAreRefusedAndAGoodOnePlaysAsRecorded)
{
    Recording source;
    source.Record(10);
    CAbsRaceSettings settings;
    FillSettings(settings);
    settings.AddParticipant();
    std::vector<uint8_t> good;
    std::string error;
    ASSERT_TRUE(source.controller.WriteReplay(settings, good, error)) << error;
    uint32_t dataOffset;
    std::memcpy(&dataOffset, &good[52], 4);
    CAbsRaceSettings three;
    FillSettings(three);
    for (int k = 0; k < 3; ++k) three.AddParticipant();
    std::vector<uint8_t> threeCars;
    ASSERT_TRUE(source.controller.WriteReplay(three, threeCars, error)) << error;

    // Loads into a fresh recording of 4 frames and expects -2 with nothing changed. The reason is
    // returned because -2 covers many faults and the caller may want to know which check spoke.
    auto refused = [&](const std::vector<uint8_t>& bytes, const char* what) {
        Recording target;
        target.Record(4);
        const std::vector<uint32_t> before = HeldValues(*target.controller.GetElement(0));
        CAbsRaceSettings live;
        // One participant, as in the good replay, so the field check does not hide the fault being
        // tested.
        live.AddParticipant();
        live.NumLaps = 7;
        std::string why;
        EXPECT_EQ(target.controller.LoadReplay(live, bytes.data(), bytes.size(), why), -2) << what;
        EXPECT_FALSE(why.empty()) << what;
        EXPECT_EQ(live.NumLaps, 7) << what;
        EXPECT_EQ(target.controller.GetLastFrame(), 4u) << what;
        EXPECT_EQ(HeldValues(*target.controller.GetElement(0)), before) << what;
        return why;
    };
    // Every byte after the header, one bit changed.
    for (size_t at = ReplayFileHeader::GetSize(); at < good.size(); ++at) {
        std::vector<uint8_t> bytes = good;
        bytes[at] ^= 0x10;
        const std::string why = refused(bytes, ("byte " + std::to_string(at)).c_str());
        EXPECT_NE(why.find("check value"), std::string::npos) << at << ": " << why;
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> pastTheEnd = good;
    const uint32_t farFrame = 4000000000u;
    std::memcpy(&pastTheEnd[dataOffset], &farFrame, 4);
    Reseal(pastTheEnd);
    // The recording ends at frame 10, so 11 is the smallest last frame that is wrong.
    std::vector<uint8_t> oneTooFar = good;
    const uint32_t eleven = 11;
    std::memcpy(&oneTooFar[dataOffset], &eleven, 4);
    Reseal(oneTooFar);
    std::vector<uint8_t> old = good;
    // A zero check value is refused like a wrong one and does not mean that the check is skipped.
    // Nothing is resealed here, since the zero is the point.
    std::memset(&old[28], 0, 4);
    std::vector<uint8_t> fewerElements = good;
    const uint32_t one = 1;
    std::memcpy(&fewerElements[dataOffset + 4], &one, 4);
    Reseal(fewerElements);
    const Case cases[] = {
        {"a last frame of 4e9", pastTheEnd},
        {"a last frame one past the recording", oneTooFar},
        {"a replay of three cars in a race of one", threeCars},
        {"a replay written before the check value", old},
        {"one element fewer than the race records", fewerElements},
    };
    for (const Case& c : cases) refused(c.bytes, c.what);

    // The good one: loaded, it plays the recorded values frame by frame.
    Recording target;
    target.Record(2);
    CAbsRaceSettings live;
    live.AddParticipant();
    ASSERT_EQ(target.controller.LoadReplay(live, good.data(), good.size(), error), 0) << error;
    EXPECT_EQ(target.controller.GetLastFrame(), 10u);
    for (size_t k = 0; k < 2; ++k)
        EXPECT_EQ(HeldValues(*target.controller.GetElement(k)), HeldValues(*source.controller.GetElement(k))) << k;
    // Both lists are emptied so that they hold just what the seek and the steps below show.
    target.keys.shown.clear();
    source.keys.shown.clear();
    target.controller.Seek(1);
    source.controller.Seek(1);
    while (target.controller.StepForward()) ASSERT_TRUE(source.controller.StepForward());
    // The loop ends when the target has no more frames; the source has to be at its end too, or
    // the loaded replay stopped early.
    EXPECT_FALSE(source.controller.StepForward());
    EXPECT_EQ(target.keys.shown, source.keys.shown);
}
