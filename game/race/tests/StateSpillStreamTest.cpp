#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/race/replay/ConstantFrameRateElement.h"
#include "game/race/replay/ReplayController.h"
#include "game/race/replay/StateSpillStream.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "game/race/tests/ReplayTestSupport.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/MemInputStream.h"
#include "platform/engine/VectorOutputStream.h"

using namespace Replay;
using ReplayTest::CounterRecordable;
using ReplayTest::HeldValues;

namespace {

class SpillStream : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ZUN::SetSaveRoot(QelTest::TempFolder().c_str())); }

    // Records frames 1 to `frames` of one element storing every frame (value = frame); each
    // record is 12 bytes: element index, length word, counter.
    std::vector<uint8_t> Record(const char* name, uint32_t frames, uint32_t framesPerSlot = 25)
    {
        std::string error;
        auto spill = StateSpillStream::CreateForWriting(name, 100, framesPerSlot, error);
        EXPECT_TRUE(spill) << error;
        if (!spill) return {};
        CounterRecordable r;
        ConstantFrameRateElement element(&r, 8, 1, true);
        element.SetOverwritable(true);
        for (uint32_t f = 1; f <= frames; ++f) {
            r.value = f;
            element.Record(f);
            spill->WriteRecord(f, element);
            spill->EndFrame(f);
        }
        table = spill->GetTable();
        ZUN::VectorOutputStream out;
        EXPECT_TRUE(spill->WriteTable(out));
        return out.GetBytes();
    }

    std::vector<uint32_t> table;
};

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
        for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(w >> (8 * k)));
    return bytes;
}

} // namespace

TEST_F(SpillStream, SlotsHoldFrameOneThenRunsOfFramesPerSlot)
{
    const std::vector<uint8_t> written = Record("slots.spill", 51);
    // Slot 0: frame 1; slot 1: frames 2 to 26; slot 2: frames 27 to 51; slot 3 opened empty.
    EXPECT_EQ(table[0], 12u);
    EXPECT_EQ(table[1] - table[0], 25u * 12);
    EXPECT_EQ(table[2] - table[1], 25u * 12);
    EXPECT_EQ(table[3], table[2]);
    EXPECT_EQ(written, Words({4, 25, 12, 312, 612, 612}));
}

TEST_F(SpillStream, LoadingTheSlotOfAFrameRefillsTheRingsUntilOneIsFull)
{
    const std::vector<uint8_t> written = Record("load.spill", 51);
    ZUN::MemInputStream tableIn(written.data(), written.size());
    std::string error;
    auto spill = StateSpillStream::CreateForReading("load.spill", tableIn, error);
    ASSERT_TRUE(spill) << error;
    EXPECT_EQ(spill->GetSlotCount(), 4u);
    EXPECT_EQ(spill->GetFramesPerSlot(), 25u);

    CounterRecordable r;
    ConstantFrameRateElement element(&r, 10, 1, true);
    std::vector<ReplayElement*> elements{&element};
    spill->LoadSlotOf(30, elements);
    // Frame 30 leads to slot 1, whose first ten records fill the ring; the rest is passed over.
    EXPECT_EQ(HeldValues(element), (std::vector<uint32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(spill->GetWindowFirstFrame(), 2u) << "slot 1 begins with frame 2";
    EXPECT_EQ(element.GetFirstHeldFrame(), 2u) << "each state held as the frame it was recorded at";
    EXPECT_EQ(element.GetLastHeldFrame(), 11u);
    EXPECT_EQ(spill->GetCurrentSlot(), 2u);

    // Frame 0 is the first frame; a ring with room takes every slot.
    CounterRecordable all;
    ConstantFrameRateElement big(&all, 64, 1, true);
    std::vector<ReplayElement*> bigList{&big};
    spill->LoadSlotOf(0, bigList);
    EXPECT_EQ(HeldValues(big).size(), 51u);
    EXPECT_EQ(HeldValues(big).back(), 51u);
}

TEST_F(SpillStream, TheWindowIsPastItsThresholdBeyondThreeQuarters)
{
    const std::vector<uint8_t> written = Record("window.spill", 76);
    ZUN::MemInputStream tableIn(written.data(), written.size());
    std::string error;
    auto spill = StateSpillStream::CreateForReading("window.spill", tableIn, error);
    ASSERT_TRUE(spill) << error;
    CounterRecordable r;
    ConstantFrameRateElement element(&r, 200, 1, true);
    std::vector<ReplayElement*> elements{&element};
    spill->LoadSlotOf(1, elements);
    ASSERT_EQ(spill->GetWindowFirstFrame(), 1u);
    ASSERT_EQ(spill->GetWindowLastFrame(), 101u);
    EXPECT_FALSE(spill->IsPastThreshold(76));
    EXPECT_TRUE(spill->IsPastThreshold(77));
}

TEST_F(SpillStream, BadSlotSizesAndTablesAreRefused)
{
    std::string error;
    EXPECT_FALSE(StateSpillStream::CreateForWriting("one.spill", 100, 1, error)) << "one frame per slot never closes a slot";
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(StateSpillStream::CreateForWriting("none.spill", 0, 25, error));
    EXPECT_FALSE(StateSpillStream::CreateForWriting("..\\out.spill", 100, 25, error));

    const std::vector<uint8_t> written = Record("table.spill", 51);
    const std::vector<std::vector<uint8_t>> tables = {
        Words({4, 1, 12, 312, 612, 612}),  // one frame per slot
        Words({4, 25, 12, 312, 612}),      // cut off
        Words({4, 25, 12, 312, 612, 613}), // past the file
        Words({4, 25, 312, 12, 612, 612}), // a slot ending before the one before it
        Words({0, 25}),
    };
    for (size_t k = 0; k < tables.size(); ++k) {
        ZUN::MemInputStream in(tables[k].data(), tables[k].size());
        error.clear();
        EXPECT_FALSE(StateSpillStream::CreateForReading("table.spill", in, error)) << k;
        EXPECT_FALSE(error.empty()) << k;
    }
    ZUN::MemInputStream good(written.data(), written.size());
    EXPECT_TRUE(StateSpillStream::CreateForReading("table.spill", good, error)) << error;
}

TEST_F(SpillStream, RecordingPastTheTableAddsToItsLastSlot)
{
    std::string error;
    auto spill = StateSpillStream::CreateForWriting("short.spill", 2, 2, error);
    ASSERT_TRUE(spill) << error;
    CounterRecordable r;
    ConstantFrameRateElement element(&r, 8, 1, true);
    element.SetOverwritable(true);
    for (uint32_t f = 1; f <= 9; ++f) {
        r.value = f;
        element.Record(f);
        spill->WriteRecord(f, element);
        spill->EndFrame(f);
    }
    EXPECT_EQ(spill->GetCurrentSlot(), 1u);
    EXPECT_EQ(spill->GetTable(), (std::vector<uint32_t>{12, 108}));
}

// A controller given a spill-file name keeps every stored state in the file as well: a seek to
// a frame that has left the ring reloads the ring from that frame's slot, forward play reads
// ahead, and a replay saved with its states in the file plays the same after loading.
TEST_F(SpillStream, AControllerWithASpillFileReplaysWhatLeftItsRing)
{
    CounterRecordable r;
    CAbsRaceSettings settings;
    settings.NumLaps = 3;
    settings.Track = ZUN::CObjectId("Monza");
    ReplayTest::MainRecording nameless;
    ReplayController c(2, 5, 100, "QEL2REPLAY", "Qel2", "1.0", "race.spill");
    ASSERT_NE(c.GetSpillStream(), nullptr) << c.GetSpillError();
    // A ring of 16 frames, three slots and more.
    c.AddElement(new ConstantFrameRateElement(&r, 16, 1, true), false);
    EXPECT_TRUE(c.GetElement(0)->IsOverwritable()) << "what leaves the ring is still in the file";
    for (uint32_t f = 1; f <= 40; ++f) {
        r.value = f * 10;
        c.RecordStep();
    }
    EXPECT_EQ(c.GetLastFrame(), 40u);
    ASSERT_GT(c.GetElement(0)->GetFirstHeldFrame(), 3u);
    EXPECT_EQ(c.GetElement(0)->GetFirstRecordedFrame(), 1u);

    auto playFrom = [&](uint32_t from, int frames) {
        r.shown.clear();
        c.Seek(from);
        for (int i = 0; i < frames; ++i) c.StepForward();
        std::vector<uint32_t> expected;
        for (int i = 0; i < frames; ++i) expected.push_back((from + uint32_t(i)) * 10);
        if (r.shown != expected) {
            std::string got;
            for (uint32_t v : r.shown) got += std::to_string(v) + " ";
            ADD_FAILURE() << "from " << from << ": " << got << " held " << c.GetElement(0)->GetFirstHeldFrame() << ".." << c.GetElement(0)->GetLastHeldFrame();
        }
        return r.shown == expected;
    };
    std::string error;
    ASSERT_EQ(c.Save(settings, "spilled.rpl", error), 0) << error;
    // Saved, the recording plays from its file.
    EXPECT_TRUE(playFrom(3, 30)) << "frames 3 to 32, reloaded and read ahead";
    EXPECT_EQ(c.GetElement(0)->GetFirstRecordedFrame(), 1u) << "a reload keeps the range recorded";
    EXPECT_TRUE(playFrom(20, 15));
    ASSERT_EQ(c.Load(settings, "spilled.rpl", error, 7), 0) << error;
    EXPECT_EQ(c.GetLastFrame(), 40u);
    EXPECT_TRUE(playFrom(7, 25)) << "loaded from the spill form";
    EXPECT_TRUE(playFrom(2, 5));

    // A recording without a spill-file name cannot take the spill form; nothing changes.
    // Another number of elements than the file's is another race: refused before that.
    const uint32_t last = nameless.controller.GetLastFrame();
    EXPECT_EQ(nameless.controller.Load(settings, "spilled.rpl", error), ReplayController::kDamaged);
    EXPECT_NE(error.find("1 elements, the controller has 2"), std::string::npos) << error;
    EXPECT_EQ(nameless.controller.GetLastFrame(), last);
    CounterRecordable alone;
    ReplayController plain(2, 5, 100, "QEL2REPLAY", "Qel2", "1.0");
    plain.AddElement(new ConstantFrameRateElement(&alone, 16, 1, true), false);
    for (uint32_t f = 1; f <= 4; ++f) plain.RecordStep();
    EXPECT_EQ(plain.Load(settings, "spilled.rpl", error), ReplayController::kDamaged);
    EXPECT_NE(error.find("names none"), std::string::npos) << error;
    EXPECT_EQ(plain.GetLastFrame(), 4u);
    // A spill-file name the stream refuses leaves the controller without one.
    ReplayController refused(2, 1, 100, "QEL2REPLAY", "Qel2", "1.0", "one.spill");
    EXPECT_EQ(refused.GetSpillStream(), nullptr);
    EXPECT_FALSE(refused.GetSpillError().empty());
}

// The seeds of the spill-form fuzz entry: a file saved by its recording (one element, a ring
// of 16, 5 frames a slot, 20 frames), then the same cut in its table and with a recorded
// range that runs backwards, each with its check value. Written again when QEL_WRITE_SEEDS
// is set.
TEST_F(SpillStream, SpillFormFuzzSeedsAreFilesOfTheFuzzedRecording)
{
    auto record = [](ReplayController& c, CounterRecordable& r, CAbsRaceSettings& settings) {
        c.AddElement(new ConstantFrameRateElement(&r, 16, 1, true), false);
        for (uint32_t f = 1; f <= 20; ++f) {
            r.value = f;
            c.RecordStep();
        }
        settings.NumLaps = 3;
        settings.Track = ZUN::CObjectId("Monza");
    };
    const std::string folder = std::string(QEL_RACE_FUZZ_CORPUS) + "/replay_spill_form/";
    if (std::getenv("QEL_WRITE_SEEDS")) {
        CounterRecordable r(4096, 64);
        ReplayController c(2, 5, 100, "QEL2REPLAY", "Qel2", "1.0", "seed.spill");
        CAbsRaceSettings settings;
        record(c, r, settings);
        std::vector<uint8_t> saved;
        std::string error;
        ASSERT_TRUE(c.WriteReplay(settings, saved, error)) << error;
        // The element's recorded range follows the flag byte: offset, first, last.
        const size_t layoutAt = saved.size() - 4 * (2 + 5) - 12 - 1;
        ASSERT_EQ(saved[layoutAt], 1u);
        // The damaged seeds carry the check value of their own bytes, so that the load
        // reaches the table they damage.
        std::vector<uint8_t> backwards = saved;
        backwards[layoutAt + 1 + 4] = 30;
        ASSERT_TRUE(ReplayController::SealReplay(backwards));
        std::vector<uint8_t> cut(saved.begin(), saved.end() - 6);
        ASSERT_TRUE(ReplayController::SealReplay(cut));
        const std::pair<const char*, std::vector<uint8_t>> seeds[] = {
            {"saved.rpl", saved}, {"table_cut.rpl", cut}, {"range_backwards.rpl", backwards}};
        for (const auto& [name, bytes] : seeds) {
            FILE* f = std::fopen((folder + name).c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    const std::pair<const char*, int32_t> expected[] = {
        {"saved.rpl", 0}, {"table_cut.rpl", -2}, {"range_backwards.rpl", -2}};
    for (const auto& [name, result] : expected) {
        std::ifstream in(folder + name, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(bytes.empty()) << name;
        CounterRecordable r(4096, 64);
        ReplayController c(2, 5, 100, "QEL2REPLAY", "Qel2", "1.0", "seed.spill");
        CAbsRaceSettings settings;
        record(c, r, settings);
        std::vector<uint8_t> ignored;
        std::string error;
        ASSERT_TRUE(c.WriteReplay(settings, ignored, error)) << error;
        EXPECT_EQ(c.LoadReplay(settings, bytes.data(), bytes.size(), error, 7), result) << name << ": " << error;
        EXPECT_EQ(c.GetLastFrame(), 20u) << name;
    }
}
