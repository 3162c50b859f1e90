// The seeds of the online race's fuzz targets are what the writers make: each file equals
// the bytes built here (QEL_WRITE_SEEDS=1 writes them again).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/phantom/tests/PhantomTestCar.h"
#include "libs/gamelib/NetPhantomPacket.h"
#include "libs/gamelib/NetRaceResults.h"
#include "libs/gamelib/SyncVehicle.h"
#include "libs/onlinelib/ObjectBlock.h"
#include "libs/physics/RealismSettings.h"

namespace {

// One corpus file: folder and name form its path below the corpus root, and the bytes are its
// whole content, zeros included.
struct Seed {
    std::string folder, name, bytes;
};

// The length is passed along because the data is binary and may hold zero bytes. A stream that
// ends inside a byte is rounded up to the whole byte.
std::string Bytes(const NET::BitStream& s) { return std::string(reinterpret_cast<const char*>(s.GetData()), s.GetByteLength()); }

// The kind byte comes first, then the records one after another without a count between them.
std::string Record(uint8_t kind, const std::vector<const NET::SerializableInterface*>& records)
{
    NET::BitStream s(4096);
    s.WriteByte(kind);
    for (auto* r : records) r->Write(s);
    return Bytes(s);
}

// Builds five states four ticks apart, so `first` 100 gives 100, 104, 108, 112 and 116, and writes
// the first `count` of them.
std::string Packet(uint32_t tick, uint32_t first, int count, uint8_t receiverTick, bool emptyFirst = false)
{
    NetPackedState r[5];
    for (int k = 0; k < 5; ++k) {
        NetPhantomState st;
        st.position = {10.0f, 1.0f, 20.0f + 2.0f * float(k)};
        // A turn of about 0.2 rad around y: 0.0998 and 0.995 are the sine and cosine of half of
        // it.
        st.rotation = {0.0f, 0.0998f, 0.0f, 0.995f};
        st.tick = first + 4 * uint32_t(k);
        st.distance = 900.0f - 2.0f * float(k);
        PackNetPhantomState(st, r[k]);
    }
    // Has to follow the loop, since packing sets the tick and would overwrite the mark.
    if (emptyFirst) r[0].tick = NetPackedState::kEmptyTick;
    NET::BitStream s;
    NetPhantomPacket::Write(s, tick, r, count);
    // Padding to a whole byte keeps the receiver's tick in a byte of its own at the very end.
    s.AlignForWrite();
    return Bytes(s) + std::string(1, char(receiverTick));
}

// A vehicle entry (what follows the key) as an owner sends it at `tick`: its car at z 50
// going 30 m/s.
NET::BitStream VehicleEntryStream(uint32_t tick)
{
    PhantomTest::Car car;
    car.Place({2.0f, 1.0f, 50.0f});
    // Keeps the position and orientation that Place has just set and adds the speed.
    car.vehicle.SetPose(car.vehicle.m_oReference.m_vPos, car.vehicle.m_oReference.m_qOrientation, {0.0f, 0.0f, 30.0f});
    car.vehicle.m_sInput.cThrottle = 127;
    SyncVehicle owner({}, &car.vehicle, true, 1.0f / 60.0f);
    NET::BitStream s;
    owner.WriteState(s, tick);
    return s;
}

// Message 141 after its id, the sender's pick byte first: the send step, then one entry for
// player `about`'s car (cut short by `cut` bytes).
std::string SyncMessage(uint8_t sender, int about, size_t cut = 0)
{
    NET::BitStream s;
    s.WriteUInt32Bits(1000, 20);
    // Player 0 has id 0x5000, player 1 has 0x5001, and so on; `about` chooses whose car the entry
    // describes, whoever sends it.
    NetParticipantKey{0x5000 + uint64_t(about), 0, 0}.Write(s);
    s.Append(VehicleEntryStream(1000));
    std::string bytes = Bytes(s);
    // `cut` must not exceed the message's length: the subtraction is unsigned and would wrap to a
    // huge size.
    bytes.resize(bytes.size() - cut);
    return std::string(1, char(sender)) + bytes;
}

// The entry's bytes; `length` (not 0) replaces the written payload length.
std::string VehicleEntry(uint32_t tick, int32_t length = 0)
{
    std::string bytes = Bytes(VehicleEntryStream(tick));
    // The length is stored low byte first in the first four bytes: 40 becomes 28 00 00 00 and
    // 0x10000 becomes 00 00 01 00. Only these bytes change, so the length no longer agrees with
    // the payload behind it.
    if (length)
        for (int i = 0; i < 4; ++i) bytes[size_t(i)] = char(uint8_t(uint32_t(length) >> (8 * i)));
    return bytes;
}

// Message 140 after its id: a car's driving aids as the owner sends them.
std::string DrivingAids(size_t cut = 0)
{
    Physics::RealismSettings aids;
    aids.bAntilockBrakingSystem = true;
    aids.bAutoTransmission = true;
    aids.eTractionControl = Physics::EXR_TRACTION_CTRL_MEDIUM;
    NET::BitStream s;
    s.WriteByte(4);
    ONLINE::WriteObjectBlock(s, Physics::RealismSettings::GetMetaClass(), &aids);
    std::string bytes = Bytes(s);
    // Cutting from the end leaves the start of the block whole, so a reader meets the end of the
    // data in the middle of it.
    bytes.resize(bytes.size() - cut);
    return bytes;
}

// Every input is a fixed value, so each run gives the same bytes; a change in a writer shows up as
// a difference from the stored files.
std::vector<Seed> Seeds()
{
    SNetSectorResult sector;
    sector.key = {0x5001, 0, 0};
    sector.index = 2;
    sector.first = 33.25f;
    sector.second = 120.0f;
    SNetLapResult lap;
    lap.key = {0x5002, 0, 0};
    lap.index = 0;
    lap.first = 61.5f;
    lap.second = 61.5f;
    SNetLapResult reset = lap;
    // The reset is a lap record with index -1 and both times 0.
    reset.index = -1;
    reset.first = reset.second = 0.0f;
    SNetRaceResult result;
    result.key = {0x5001, 7, 9};
    result.raceTime = 95.5f;
    result.lap = 1;
    result.position = 1;
    result.finished = true;
    result.lapTimes[0] = result.lapRaceTimes[0] = 95.5f;
    SNetRaceResult leaver = result;
    leaver.key.id = 0x5002;
    leaver.raceTime = -1.0f;
    leaver.disconnected = true;
    // Sixteen pointers to one result, the second then turned to the leaver. They point at locals,
    // which is enough because Record turns them into bytes before this function returns.
    std::vector<const NET::SerializableInterface*> table(16, &result);
    table[1] = &leaver;
    return {
        {"race_message_corpus", "sector", Record(0, {&sector})},
        {"race_message_corpus", "lap", Record(1, {&lap})},
        {"race_message_corpus", "lap_reset", Record(1, {&reset})},
        {"race_message_corpus", "race_result", Record(2, {&result})},
        {"race_message_corpus", "final_table", Record(3, table)},
        {"race_message_corpus", "driving_aids", DrivingAids()},
        {"race_message_corpus", "driving_aids_cut", DrivingAids(6)},
        {"phantom_packet_corpus", "five_ahead", Packet(100, 100, 5, 98)},
        {"phantom_packet_corpus", "in_the_past", Packet(10, 10, 5, 200)},
        {"phantom_packet_corpus", "one_record", Packet(50, 50, 1, 40)},
        {"phantom_packet_corpus", "empty_first", Packet(60, 60, 5, 55, true)},
        // The replica reads at its step 1010.
        {"vehicle_sync_corpus", "on_the_path", VehicleEntry(1000)},
        {"vehicle_sync_corpus", "before_the_path", VehicleEntry(1020)},
        {"vehicle_sync_corpus", "cut_in_the_state", VehicleEntry(1000, 40)},
        {"vehicle_sync_corpus", "longer_than_sent", VehicleEntry(1000, 0x10000)},
        // Sender 0 is the host, 1 the receiving machine, 2 the third player, 3 a stranger.
        {"sync_message_corpus", "host_drives_its_car", SyncMessage(0, 0)},
        {"sync_message_corpus", "third_player_sends_the_hosts_car", SyncMessage(2, 0)},
        {"sync_message_corpus", "a_stranger", SyncMessage(3, 0)},
        {"sync_message_corpus", "about_this_machines_car", SyncMessage(0, 1)},
        {"sync_message_corpus", "cut_short", SyncMessage(0, 0, 20)},
    };
}

TEST(NetFuzzSeeds, CorpusFilesAreTheWritersOutput)
{
    // Only the variable's presence counts: an empty value or 0 also rewrites the files.
    const bool write = std::getenv("QEL_WRITE_SEEDS") != nullptr;
    for (const Seed& s : Seeds()) {
        const std::string path = std::string(QEL_NET_FUZZ_CORPUS) + "/" + s.folder + "/" + s.name;
        // The temporary stream closes at the end of the statement, so the read below sees the new
        // file and the comparison runs in a writing run too.
        if (write) std::ofstream(path, std::ios::binary) << s.bytes;
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened ends the test here, while differing bytes are reported and
        // the next seed is still compared.
        ASSERT_TRUE(in) << path;
        const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, s.bytes) << path;
    }
}

} // namespace
