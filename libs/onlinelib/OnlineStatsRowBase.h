// A row of the online statistics service: the player's profile id, nickname, leaderboard
// position and whether the row holds statistics at all. The game's statistics rows
// extend it with their values.
#pragma once
#include <cstdint>
#include <string_view>

namespace NET {
class BitStream;
struct StatsResultRow;
}

namespace ONLINE {

class OnlineStatsRowBase {
public:
    static constexpr uint32_t kNameLength = 32;
    // Position, profile id, nickname and the valid bit.
    static constexpr uint32_t kStreamBits = (4 + 8 + 2 * kNameLength) * 8 + 1;

    OnlineStatsRowBase() = default;
    OnlineStatsRowBase(const OnlineStatsRowBase&) = default;
    OnlineStatsRowBase& operator=(const OnlineStatsRowBase&) = default;
    virtual ~OnlineStatsRowBase() = default;

    // Position (4 bytes), profile id (8 bytes), nickname (32 UTF-16 units, low byte first)
    // and the valid flag (1 bit).
    virtual void Serialize(NET::BitStream& stream) const;
    // Reads the same; false, with the row as it was, when the stream ends early.
    virtual bool Deserialize(NET::BitStream& stream);
    // Takes a service row: the row is reset, then nickname, profile id and position are
    // copied, the row marked valid, and the derived row reads its columns.
    void SetFromServiceRow(const NET::StatsResultRow& row, uint32_t firstColumn);
    // At most 32 units; the rest zero.
    void SetName(std::u16string_view name);
    std::u16string_view GetName() const;

    uint64_t m_uiProfileId = 0;
    char16_t m_szName[kNameLength] = {};
    int32_t m_iPosition = -1;
    bool m_bValid = false;

protected:
    // The base row has no columns of its own.
    virtual void FillFromServiceRow(const NET::StatsResultRow&, uint32_t) {}
    // Writes or reads the four fields alone.
    void WriteBase(NET::BitStream& stream) const;
    void ReadBase(NET::BitStream& stream);
};

} // namespace ONLINE
