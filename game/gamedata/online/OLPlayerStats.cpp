// Online statistics rows: the named table, message 84 and the refresh window.
#include "game/gamedata/online/OLPlayerStats.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "libs/db/OnlineConfig.h"
#include "libs/network/base/BitStream.h"
#include "libs/network/statistics/StatsResultSet.h"
#include "platform/engine/Threads.h"

namespace GameData {

namespace {

// Insertion and lookup both cut names this way, so a long name finds its own entry again. Two
// names that agree up to the cut share one entry.
std::string_view Cut(std::string_view name) { return name.substr(0, OLPlayerStats::kStatNameLength); }

// The ordering for the binary searches. It works only while the table stays sorted by name, which
// GetOrAddStat ensures by inserting at the position the search returns.
bool NameLess(const OLPlayerStats::Entry& e, std::string_view name) { return std::string_view(e.m_szName) < name; }

// The 32 bits a value holds, whatever its numeric kind.
uint32_t Bits32(const ZUN::GVariant& v) { return v.GetType() == ZUN::GVariant::kInt ? uint32_t(v.GetInt()) : v.GetUInt(); }

constexpr uint32_t kValueBytes = 16;
constexpr uint32_t kHighestSentType = 7;

} // namespace

// ---- The table ----------------------------------------------------------------------

ZUN::GVariant& OLPlayerStats::GetOrAddStat(std::string_view name)
{
    name = Cut(name);
    Entry* at = std::lower_bound(m_aStats.begin(), m_aStats.end(), name, NameLess);
    if (at != m_aStats.end() && std::string_view(at->m_szName) == name) return at->m_Value;
    Entry entry;
    std::memcpy(entry.m_szName, name.data(), name.size());
    return m_aStats.InsertAt(size_t(at - m_aStats.begin()), entry)->m_Value;
}

// Leaves the table as it is when the name is missing, so a read cannot change the entry count that
// Deserialize compares.
const OLPlayerStats::Entry* OLPlayerStats::Find(std::string_view name) const
{
    name = Cut(name);
    const Entry* at = std::lower_bound(m_aStats.begin(), m_aStats.end(), name, NameLess);
    return at != m_aStats.end() && std::string_view(at->m_szName) == name ? at : nullptr;
}

// Declaring a name again resets its value to 0 and sets its type. Every type other than kInt is
// stored as unsigned.
void OLPlayerStats::Declare(std::string_view name, ZUN::GVariant::Type type)
{
    ZUN::GVariant& v = GetOrAddStat(name);
    if (type == ZUN::GVariant::kInt) v.SetInt(0);
    else v.SetUInt(0);
}

void OLPlayerStats::SetStatUInt32(std::string_view name, uint32_t value) { GetOrAddStat(name).SetUInt(value); }

void OLPlayerStats::AddStatInt32(std::string_view name, int32_t amount)
{
    ZUN::GVariant& v = GetOrAddStat(name);
    // Added as unsigned so that overflow wraps instead of being undefined: 5 plus -7 gives
    // 0xFFFFFFFE, stored as -2. The entry becomes signed whatever it was before.
    v.SetInt(int32_t(Bits32(v) + uint32_t(amount)));
}

void OLPlayerStats::AddStatUInt32(std::string_view name, uint32_t amount)
{
    ZUN::GVariant& v = GetOrAddStat(name);
    v.SetUInt(Bits32(v) + amount);
}

uint32_t OLPlayerStats::GetStatValue(std::string_view name) const
{
    const Entry* e = Find(name);
    // A missing name reads as 0, the same as a stored zero. A signed entry comes back as its bits,
    // so -3 reads as 4294967293.
    return e ? Bits32(e->m_Value) : 0;
}

void OLPlayerStats::ClearStats()
{
    // Entries and their types survive and only the numbers go to 0, so the table still fits the
    // message layout. Values of other types are left alone.
    for (Entry& e : m_aStats) {
        if (e.m_Value.GetType() == ZUN::GVariant::kInt) e.m_Value.SetInt(0);
        else if (e.m_Value.GetType() == ZUN::GVariant::kUInt) e.m_Value.SetUInt(0);
    }
}

// ---- Short stats ----------------------------------------------------------------------

OLPlayerShortStats::OLPlayerShortStats()
{
    DeclareStats();
    ClearStats();
}

// Both ends of the message must hold the same names with the same types: it carries no names, and
// values are matched by their position in the sorted table. The order within these lists does not
// matter, but adding or removing a name changes the message.
void OLPlayerShortStats::DeclareStats()
{
    static constexpr std::string_view kSigned[] = {"OverallPoints", "SSS_POINTS",        "QELPoints",         "SQELPoints",
                                                   "PQELPoints",    "QEL_AcademyPoints", "QEL_GROUP_BPoints", "SAFARIPoints"};
    static constexpr std::string_view kUnsigned[] = {"STAGES_RACED",  "SSS_RACED",    "STAGES_WON",   "SSS_WON",
                                                     "RACING_TIME",   "DISTANCE",     "GREEN_SECTORS", "HIGHEST_JUMP",
                                                     "LONGEST_JUMP", "OverallPosition"};
    for (std::string_view n : kSigned) Declare(n, ZUN::GVariant::kInt);
    for (std::string_view n : kUnsigned) Declare(n, ZUN::GVariant::kUInt);
}

void OLPlayerShortStats::ClearStats()
{
    // The qualified call runs the base version, which zeroes the table; unqualified, it would call
    // this method again without end.
    OLPlayerStats::ClearStats();
    m_uiCups = 0;
    m_uiUpdateTime = 0;
    m_uiFetchTime = 0;
    m_bValid = false;
}

uint64_t OLPlayerShortStats::NowSeconds()
{
    int64_t count = 0, frequency = 0;
    ZUN::QueryPerformanceCounter(&count);
    ZUN::QueryPerformanceFrequency(&frequency);
    // The division drops the fraction, so the result counts whole seconds on the performance
    // counter and is no calendar date. It is 0 when either query yields nothing usable.
    return frequency > 0 && count > 0 ? uint64_t(count / frequency) : 0;
}

bool OLPlayerShortStats::NeedsRefresh() const
{
    // An update time of 0 means no update yet.
    if (m_uiUpdateTime == 0) return true;
    const uint64_t now = NowSeconds();
    // The window includes both ends. A time before the update also asks for a refresh: with an
    // update at 1000 and a clock reading 999, or 0 from a failed query, the row counts as stale.
    return !(now >= m_uiUpdateTime && now <= m_uiUpdateTime + kRefreshSeconds);
}

// Writes the message id, the entry count, one 16-byte block per entry in table order, the valid
// flag, the cups byte and the base row. Deserialize reads the same sequence from the count on, so
// the two must change together.
void OLPlayerShortStats::Serialize(NET::BitStream& stream) const
{
    stream.WriteByte(kMessageId);
    stream.WriteByte(uint8_t(m_aStats.Count()));
    for (const Entry& e : m_aStats) {
        const uint32_t type = e.m_Value.GetType();
        if (type > kHighestSentType) continue;
        uint8_t bytes[kValueBytes] = {};
        // Signed and unsigned values are widened from their 32 bits without sign extension, so -1
        // is sent as 0x00000000FFFFFFFF.
        const uint64_t value = type == ZUN::GVariant::kInt || type == ZUN::GVariant::kUInt ? Bits32(e.m_Value)
                                                                                          : e.m_Value.GetUInt64();
        // The type fills bytes 0 to 3 and the value bytes 8 to 15, lowest byte first; bytes 4 to 7
        // stay zero. An unsigned 300 puts 0x2C in byte 8 and 0x01 in byte 9.
        for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(type >> (8 * i));
        for (int i = 0; i < 8; ++i) bytes[8 + i] = uint8_t(value >> (8 * i));
        stream.WriteBlock16(bytes);
    }
    stream.WriteBool(m_bValid);
    stream.WriteByte(uint8_t(m_uiCups));
    WriteBase(stream);
}

// The caller must already have consumed the message id, since reading starts at the count.
bool OLPlayerShortStats::Deserialize(NET::BitStream& stream)
{
    const uint32_t count = stream.ReadByte();
    // Without names in the message, an equal count is what lets entry i be matched to table slot
    // i. A count read from one byte also cannot exceed the 255 slots of the arrays below.
    if (stream.ReadFailed() || count != m_aStats.Count()) return false;
    // Decoded aside first: a refused message changes nothing.
    uint32_t types[255];
    uint32_t values[255];
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t bytes[kValueBytes];
        stream.ReadBlock16(bytes);
        types[i] = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
        // Just the low half of the 8 value bytes is used, which is enough because the next check
        // admits only the two 32-bit types.
        values[i] = uint32_t(bytes[8]) | uint32_t(bytes[9]) << 8 | uint32_t(bytes[10]) << 16 | uint32_t(bytes[11]) << 24;
        if (types[i] != ZUN::GVariant::kInt && types[i] != ZUN::GVariant::kUInt) return false;
    }
    // Read to move the stream past the sender's valid flag; the value is dropped and m_bValid
    // keeps its state.
    stream.ReadBool();
    const uint8_t cups = stream.ReadByte();
    OnlineStatsRowBase base;
    if (!base.Deserialize(stream)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        // The received type replaces the slot's own, so a slot can change between signed and
        // unsigned here.
        if (types[i] == ZUN::GVariant::kInt) m_aStats[i].m_Value.SetInt(int32_t(values[i]));
        else m_aStats[i].m_Value.SetUInt(values[i]);
    }
    m_uiCups = cups;
    // Assigns the base part alone; the table and cups were set above.
    OnlineStatsRowBase::operator=(base);
    return true;
}

void OLPlayerShortStats::FillFromServiceRow(const NET::StatsResultRow& row, uint32_t)
{
    auto column = [&](uint32_t c) { return row.GetValue(c).GetInt32(); };
    // A row with no first value, no rank and no further value holds nothing for this player. It is
    // marked invalid and the earlier numbers stay in the table.
    if (row.GetValue(0).GetType() == NET::NetAttribute::kTypeNone && row.m_iRank == 0 && row.GetFurtherValue() == 0) {
        m_bValid = false;
        return;
    }
    SetStatUInt32("OverallPosition", uint32_t(row.m_iRank));
    // The position in this list is the service's column number, so the order must follow the
    // service's columns. OverallPosition is absent because it comes from the row's rank.
    static constexpr std::string_view kColumns[] = {"OverallPoints", "STAGES_RACED", "STAGES_WON", "RACING_TIME",
                                                    "DISTANCE",      "GREEN_SECTORS", "HIGHEST_JUMP", "LONGEST_JUMP",
                                                    "SSS_POINTS",    "SSS_RACED",     "SSS_WON"};
    for (uint32_t c = 0; c < std::size(kColumns); ++c) {
        const bool isSigned = kColumns[c] == "OverallPoints" || kColumns[c] == "SSS_POINTS";
        if (isSigned) GetOrAddStat(kColumns[c]).SetInt(column(c));
        else SetStatUInt32(kColumns[c], uint32_t(column(c)));
    }
    const auto& categories = DB::GetOnlineConfig().m_aCategories;
    // Category points follow the 11 fixed columns: category 0 reads column 11, category 2 column
    // 13. The order of the configured categories therefore decides which column each one gets.
    for (uint32_t i = 0; i < categories.Count(); ++i) {
        // The 8 extra bytes cover the six letters of the suffix and the terminator.
        char name[DB::OnlineCategoryEntry::kNameSize + 8] = {};
        std::snprintf(name, sizeof name, "%sPoints", categories[i].m_szName);
        // A category whose name is not in the table yet gets a new entry, which raises the count
        // sent by Serialize.
        GetOrAddStat(name).SetInt(column(11 + i));
    }
    m_bValid = true;
}

// ---- Complete and global-only stats ---------------------------------------------------

OLPlayerCompleteStats::OLPlayerCompleteStats()
{
    DeclareStats();
    ClearStats();
}

void OLPlayerCompleteStats::DeclareStats()
{
    for (std::string_view n : {"STAGES_RACED", "STAGES_WON", "SSS_RACED", "SSS_WON", "DISTANCE", "RACING_TIME"})
        Declare(n, ZUN::GVariant::kUInt);
}

// Needs no clearing afterwards, since Declare already stores 0 in each entry.
OLPlayerGlobalOnlyStats::OLPlayerGlobalOnlyStats() { DeclareStats(); }

void OLPlayerGlobalOnlyStats::DeclareStats()
{
    for (std::string_view n : {"HIGHEST_JUMP", "LONGEST_JUMP", "LONGEST_SKID", "GREEN_SECTORS", "USED_RESPAWNS"})
        Declare(n, ZUN::GVariant::kUInt);
}

// Returns the table name of a category's points, the same name FillFromServiceRow builds from the
// category plus its suffix. An unlisted category gives null, so callers must check before using
// the result as a stat name.
const char* ClassPointsColumn(const ZUN::CObjectId& category)
{
    static constexpr std::pair<const char*, const char*> kColumns[] = {
        {"QEL", "QELPoints"},   {"QEL_Academy", "QEL_AcademyPoints"}, {"PQEL", "PQELPoints"},
        {"SQEL", "SQELPoints"}, {"QEL_GROUP_B", "QEL_GROUP_BPoints"}, {"SAFARI", "SAFARIPoints"},
    };
    for (const auto& [id, column] : kColumns)
        if (category == ZUN::CObjectId(id)) return column;
    return nullptr;
}

} // namespace GameData
