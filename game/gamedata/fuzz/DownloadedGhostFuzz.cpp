// Fuzz entry: any bytes as a ghost downloaded from the leaderboard, read into a small slot.
// A first byte of 0xFF builds a sound header from the next bytes (time, track) and takes
// the rest as the path, so that whole downloads are reached without large seeds; any other
// first byte hands the bytes to the reader as they are. A refused read must leave the slot
// exactly as it was, and a kept one must keep the slot's buffer size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/gamedata/playermade/DownloadedGhostReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static GameData::DownloadedGhostReader reader;
    constexpr int32_t kSlotBytes = 512;
    std::vector<uint8_t> bytes;
    if (size >= 9 && data[0] == 0xFF) {
        GameData::PhantomDataSlots::Header header;
        std::memcpy(&header.VehicleResults.fRaceTime, data + 1, 4);
        uint32_t track = 0;
        std::memcpy(&track, data + 5, 4);
        header.TrackHash = ZUN::CObjectId::FromHash(track);
        header.Checksum = header.ComputeChecksum();
        bytes = reader.Write(header, std::vector<uint8_t>(data + 9, data + size));
    } else {
        bytes.assign(data, data + size);
    }
    GameData::PhantomDataSlots::PhantomDataStruct ghost(kSlotBytes);
    ghost.recording.assign(kSlotBytes, 0xA5);
    std::string reason;
    const bool read = reader.Read(bytes.data(), bytes.size(), ghost, &reason);
    if (ghost.recording.size() != size_t(kSlotBytes)) std::abort();
    if (!read && (ghost.recording != std::vector<uint8_t>(kSlotBytes, 0xA5) || reason.empty())) std::abort();
    if (read) GameData::DownloadedGhostReader::IsAcceptedOnline(ghost.header, ZUN::CObjectId::FromHash(1));
    return 0;
}
