// The stored form of the ghost slots: the slot count, then for each slot a reserved block,
// the header through its reflected members, the buffer's bytes and its size, then the
// slots' buffer size. A load reads every slot back as it was written; a slot whose saved
// size is not its own is cleared and reported; a load whose count differs or that is cut
// short anywhere leaves the slots as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "libs/genericlib/LittleEndian.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/SerializerTable.h"
#include "libs/savesystem/tests/ExpectedImage.h"

using GameData::PhantomDataSlots;
using SaveSystem::BufferStream;

namespace ghostsavetest {

// What a slot holds that the save keeps, to compare before and after a load.
struct SlotState {
    std::vector<uint8_t> header;
    std::vector<uint8_t> recording;
    bool operator==(const SlotState&) const = default;
};

std::vector<SlotState> StateOf(const PhantomDataSlots& slots)
{
    std::vector<SlotState> state;
    for (int32_t i = 0; i < slots.GetSlotCount(); ++i) {
        const PhantomDataSlots::Header& h = slots.GetSlot(i)->header;
        SlotState s;
        auto add = [&s](const void* p, size_t n) {
            const auto* b = static_cast<const uint8_t*>(p);
            s.header.insert(s.header.end(), b, b + n);
        };
        add(&h.VehicleResults.fRaceTime, sizeof h.VehicleResults.fRaceTime);
        add(&h.VehicleResults.bFastForwardUsed, sizeof h.VehicleResults.bFastForwardUsed);
        add(h.PilotName, sizeof h.PilotName);
        for (const ZUN::CObjectId* id : {&h.DriverHash, &h.VehicleHash, &h.TeamHash, &h.TrackHash}) {
            const uint64_t v = id->Get64();
            add(&v, sizeof v);
        }
        add(&h.m_bUsed, sizeof h.m_bUsed);
        for (uint64_t v : {uint64_t(uint32_t(h.Version)), h.CalendarTime, h.Checksum, uint64_t(uint32_t(h.StartingGridPos)), h.Unused0,
                           h.Unused1, h.UnusedX})
            add(&v, sizeof v);
        s.recording = slots.GetSlot(i)->recording;
        state.push_back(s);
    }
    return state;
}

// A run stored in the slot: its time, driver name and a recording of `bytes` bytes.
void Store(PhantomDataSlots& slots, int32_t slot, float time, const char16_t* name, size_t bytes)
{
    CAbsVehicleResults run;
    run.fRaceTime = time;
    run.bFastForwardUsed = slot == 1;
    PhantomDataSlots::RunDescription d;
    d.pilotName = name;
    d.driver = ZUN::CObjectId("PILOT_A");
    d.vehicle = ZUN::CObjectId("CAR_A");
    d.team = ZUN::CObjectId("TEAM_A");
    d.track = ZUN::CObjectId("TRACK_A");
    d.calendarTime = 0x0000'0123'4567'89ABull + uint64_t(slot);
    d.startedFromGrid = true;
    std::vector<uint8_t> recording(bytes);
    for (size_t i = 0; i < bytes; ++i) recording[i] = uint8_t(i * 7 + size_t(slot));
    ASSERT_TRUE(slots.StoreRun(slot, run, d, recording, true));
    slots.GetSlot(slot)->header.Unused1 = 0xABCDull + uint64_t(slot);
}

struct GhostSlotsSave : ::testing::Test {
    SaveSystem::SerializerTable table;

    void SetUp() override { GameData::RegisterSaveSerializers(table); }

    std::vector<uint8_t> Save(PhantomDataSlots& slots)
    {
        BufferStream count(table, BufferStream::kModeCount, nullptr, 0);
        count.SerializeObject("Root", PhantomDataSlots::GetMetaClass(), &slots);
        std::vector<uint8_t> bytes(count.GetTotal());
        BufferStream write(table, BufferStream::kModeWrite, bytes.data(), bytes.size());
        write.SerializeObject("Root", PhantomDataSlots::GetMetaClass(), &slots);
        EXPECT_FALSE(write.HasFailed());
        EXPECT_EQ(write.GetPosition(), bytes.size());
        return bytes;
    }
    // The failure's description, "" when the load succeeded.
    std::string Load(PhantomDataSlots& slots, std::vector<uint8_t> bytes, BufferStream::Mode mode = BufferStream::kModeRead)
    {
        BufferStream read(table, mode, bytes.data(), bytes.size());
        read.SerializeObject("Root", PhantomDataSlots::GetMetaClass(), &slots);
        if (!read.HasFailed()) return "";
        const std::string what = read.DescribeFailure();
        return what.empty() ? "failed" : what;
    }
};

TEST_F(GhostSlotsSave, EachSlotIsItsReservedBlockHeaderBufferAndSizeAndTheBufferSizeCloses)
{
    PhantomDataSlots slots(1, 5, 3600.0f);
    Store(slots, 0, 61.5f, u"Ann", 5);
    const std::vector<uint8_t> saved = Save(slots);

    SaveSystem::ExpectedImage head;
    head.Begin("Root", 1);
    head.Value<uint32_t>("Data", 1);
    head.Value<uint8_t>("ReservedSpace", 0);
    ASSERT_GT(saved.size(), head.bytes.size() + 17);
    EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + long(head.bytes.size())), head.bytes);

    // The record's end: the buffer as it lies, its size, the slots' buffer size, then the
    // record's check word.
    const size_t tail = saved.size() - 4 - 4 - 4 - 5;
    EXPECT_EQ(std::vector<uint8_t>(saved.begin() + long(tail), saved.begin() + long(tail) + 5),
              (std::vector<uint8_t>{0, 7, 14, 21, 28}));
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(saved.data() + tail + 5), 5u) << "Size";
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(saved.data() + tail + 9), 5u) << "BufferSize";

    // The header lies between them, through its own members: its driver's name is there.
    const std::vector<uint8_t> name{'A', 0, 'n', 0, 'n', 0, 0, 0};
    const auto at = std::search(saved.begin() + long(head.bytes.size()), saved.begin() + long(tail), name.begin(), name.end());
    EXPECT_NE(at, saved.begin() + long(tail));
}

TEST_F(GhostSlotsSave, NoSlotsSaveAnEmptyDataThenTheBufferSize)
{
    PhantomDataSlots none(0, 32, 480.0f);
    const std::vector<uint8_t> saved = Save(none);
    SaveSystem::ExpectedImage head;
    head.Begin("Root", 1);
    head.Value<uint32_t>("Data", 0);
    head.Value<uint32_t>("BufferSize", 32);
    ASSERT_EQ(saved.size(), head.bytes.size() + 4) << "and the check word";
    EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.end() - 4), head.bytes);
}

TEST_F(GhostSlotsSave, EverySlotReadsBackAsItWasWrittenAndWritesTheSameBytesAgain)
{
    PhantomDataSlots slots(4);
    Store(slots, 0, 61.5f, u"Ann", 40);
    Store(slots, 1, 70.25f, u"Bo", 0);
    Store(slots, 3, 99.0f, u"Cy", PhantomDataSlots::kMaxRecordingBytes);
    const std::vector<uint8_t> saved = Save(slots);

    PhantomDataSlots loaded(4);
    ASSERT_TRUE(loaded.GetSlot(2)->WriteBuffer({9, 9}));
    ASSERT_EQ(Load(loaded, saved), "");
    EXPECT_TRUE(StateOf(loaded) == StateOf(slots));
    EXPECT_EQ(loaded.GetSlot(2)->recording, std::vector<uint8_t>(PhantomDataSlots::kMaxRecordingBytes, 0))
        << "an empty slot loads empty";
    EXPECT_EQ(loaded.GetSlot(3)->recording.size(), size_t(PhantomDataSlots::kMaxRecordingBytes));
    EXPECT_EQ(loaded.GetSlot(0)->header.Checksum, loaded.GetSlot(0)->header.ComputeChecksum());
    EXPECT_EQ(loaded.GetLoadReport(), "");
    EXPECT_EQ(Save(loaded), saved);
}

TEST_F(GhostSlotsSave, ASlotSavedWithAnotherSizeIsClearedAndReported)
{
    PhantomDataSlots slots(1, 6, 3600.0f);
    Store(slots, 0, 61.5f, u"Ann", 6);
    std::vector<uint8_t> saved = Save(slots);
    // The slot's size field sits before the slots' buffer size and the record's end word.
    ZUN::StoreLittleEndian<uint32_t>(saved.data() + saved.size() - 12, 7);

    PhantomDataSlots loaded(1, 6, 3600.0f);
    Store(loaded, 0, 50.0f, u"Old", 3);
    ASSERT_EQ(Load(loaded, saved), "") << "the other slots and the record stand";
    EXPECT_FALSE(loaded.GetSlot(0)->header.m_bUsed);
    EXPECT_EQ(loaded.GetSlot(0)->header.PilotName[0], 0);
    EXPECT_EQ(loaded.GetSlot(0)->recording, std::vector<uint8_t>(6, 0)) << "none of the bytes read is kept";
    EXPECT_NE(loaded.GetLoadReport().find("saved with 7 bytes for a buffer of 6"), std::string::npos)
        << loaded.GetLoadReport();

    // Slots of another buffer size: every slot's size disagrees, and the read never runs
    // past a slot's buffer.
    PhantomDataSlots smaller(1, 4, 3600.0f);
    const std::string failure = Load(smaller, Save(slots));
    if (failure.empty()) {
        EXPECT_FALSE(smaller.GetSlot(0)->header.m_bUsed);
        EXPECT_NE(smaller.GetLoadReport(), "");
    }
    EXPECT_EQ(smaller.GetSlot(0)->recording.size(), 4u);
}

TEST_F(GhostSlotsSave, ALoadThatCannotBeTakenWholeLeavesTheSlotsAsTheyWere)
{
    PhantomDataSlots slots(2, 16, 3600.0f);
    Store(slots, 0, 61.5f, u"Ann", 6);
    const std::vector<uint8_t> saved = Save(slots);

    PhantomDataSlots kept(2, 16, 3600.0f);
    Store(kept, 1, 50.0f, u"Kept", 3);
    const auto before = StateOf(kept);

    PhantomDataSlots three(3, 16, 3600.0f);
    EXPECT_NE(Load(three, saved), "") << "a save of two slots does not fill three";

    std::vector<uint8_t> badEnd = saved;
    badEnd.back() ^= 0x40;
    EXPECT_NE(Load(kept, badEnd), "");
    EXPECT_TRUE(StateOf(kept) == before);

    for (size_t n = 0; n < saved.size(); n += 7) {
        EXPECT_NE(Load(kept, std::vector<uint8_t>(saved.begin(), saved.begin() + long(n))), "") << n;
        ASSERT_TRUE(StateOf(kept) == before) << "cut at " << n;
    }
    EXPECT_EQ(Load(kept, saved, BufferStream::kModeCheck), "") << "the check pass accepts the whole save";
    EXPECT_TRUE(StateOf(kept) == before) << "and touches nothing";
}

} // namespace ghostsavetest
