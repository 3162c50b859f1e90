// An online player's statistics: a statistics service row with a table of named 32-bit
// values. The short stats are the player's profile (sent to the other players of a
// session as message 84, and kept by the local player with a refresh window), the
// complete stats one race's counters, the global-only stats one race's records.
#pragma once
#include <cstdint>
#include <string_view>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/onlinelib/OnlineStatsRowBase.h"
#include "platform/engine/Variant.h"

namespace GameData {

class OLPlayerStats : public ONLINE::OnlineStatsRowBase {
public:
    static constexpr size_t kStatNameLength = 32;

    struct Entry {
        char m_szName[kStatNameLength + 1] = {};
        ZUN::GVariant m_Value;
    };

    OLPlayerStats() = default;
    OLPlayerStats(const OLPlayerStats&) = default;
    OLPlayerStats& operator=(const OLPlayerStats&) = default;

    // The value under the name; a missing name is inserted at its place in the name order
    // with an empty value. Names are cut to 32 characters.
    ZUN::GVariant& GetOrAddStat(std::string_view name);
    void SetStatUInt32(std::string_view name, uint32_t value);
    // The entry becomes signed (unsigned) 32-bit: its 32 bits plus the amount, wrapping.
    void AddStatInt32(std::string_view name, int32_t amount);
    void AddStatUInt32(std::string_view name, uint32_t amount);
    // The 32 bits of a declared entry; 0 for a name the table does not hold.
    uint32_t GetStatValue(std::string_view name) const;
    // Every signed and unsigned 32-bit value back to 0 of its kind.
    virtual void ClearStats();

    uint32_t GetStatCount() const { return uint32_t(m_aStats.Count()); }
    const Entry& GetStat(uint32_t index) const { return m_aStats[index]; }

protected:
    // Creates the class's entries with value 0.
    virtual void DeclareStats() = 0;
    void Declare(std::string_view name, ZUN::GVariant::Type type);
    const Entry* Find(std::string_view name) const;

    ZUN::CGrowableArray<Entry> m_aStats;
};

class OLPlayerShortStats : public OLPlayerStats {
public:
    static constexpr uint8_t kMessageId = 84;
    // How long a merged race protects the local copy from the service's older row.
    static constexpr uint64_t kRefreshSeconds = 1800;
    static constexpr uint32_t kDeclaredCount = 18;

    OLPlayerShortStats();
    OLPlayerShortStats(const OLPlayerShortStats&) = default;
    OLPlayerShortStats& operator=(const OLPlayerShortStats&) = default;

    // Message 84: the id, the entry count, each value as 16 bytes (kind in bytes 0 to 3,
    // the value from byte 8), the valid bit, the cups' low byte, then the base row.
    void Serialize(NET::BitStream& stream) const override;
    // Reads the message after its id. Refused whole (false, row unchanged) when the count
    // is not this table's, a value is not signed or unsigned 32-bit, or the stream ends early.
    bool Deserialize(NET::BitStream& stream) override;
    void ClearStats() override;

    void SetValid(bool valid) { m_bValid = valid; }
    void MarkUpdated() { m_uiUpdateTime = NowSeconds(); }
    void MarkFetched() { m_uiFetchTime = NowSeconds(); }
    // False exactly within the refresh window after a merge (both ends included).
    bool NeedsRefresh() const;
    // Whole seconds of the performance counter.
    static uint64_t NowSeconds();

    uint32_t m_uiCups = 0;
    uint64_t m_uiUpdateTime = 0;
    uint64_t m_uiFetchTime = 0;

protected:
    void FillFromServiceRow(const NET::StatsResultRow& row, uint32_t firstColumn) override;
    void DeclareStats() override;
};

class OLPlayerCompleteStats : public OLPlayerStats {
public:
    OLPlayerCompleteStats();
    // Never sent.
    void Serialize(NET::BitStream&) const override {}
    bool Deserialize(NET::BitStream&) override { return true; }

protected:
    void DeclareStats() override;
};

class OLPlayerGlobalOnlyStats : public OLPlayerStats {
public:
    OLPlayerGlobalOnlyStats();

protected:
    void DeclareStats() override;
};

// The short statistics' column of a car category's points ("QELPoints" for "QEL" ...);
// null for a category counted in none.
const char* ClassPointsColumn(const ZUN::CObjectId& category);

} // namespace GameData
