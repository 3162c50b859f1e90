// A ghost downloaded from the online leaderboard, read into a ghost slot: the header first
// through the save codec (its whole image checked before anything is taken, and only
// within the bytes received), then its recorded path from the bytes after the header. A
// download that does not read so changes nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "libs/savesystem/SerializerTable.h"

namespace GameData {

class DownloadedGhostReader {
public:
    // An online ghost must be longer than this to be kept (seconds).
    static constexpr float kMinOnlineTime = 30.0f;

    DownloadedGhostReader();

    // The bytes the codec writes for a header (every header has the same size).
    size_t GetHeaderSize();
    // Fills `ghost` (header, and the path after it with the rest of the buffer zeroed).
    // Refused, with the reason and `ghost` unchanged, for fewer bytes than a header, a
    // header the codec refuses or whose own checksum does not match, or a path longer than
    // the slot's buffer.
    bool Read(const void* bytes, size_t size, PhantomDataSlots::PhantomDataStruct& ghost, std::string* reason);
    // Whether a read ghost may be kept as the stage's online ghost: recorded on that stage
    // and longer than kMinOnlineTime.
    static bool IsAcceptedOnline(const PhantomDataSlots::Header& header, const ZUN::CObjectId& stage);

    // The bytes of a download holding the ghost (what the leaderboard stores): the header's
    // image followed by the path's bytes. Empty when the header cannot be written.
    std::vector<uint8_t> Write(const PhantomDataSlots::Header& header, const std::vector<uint8_t>& path);

private:
    SaveSystem::SerializerTable m_serializers;
};

} // namespace GameData
