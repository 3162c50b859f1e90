// The statistics service's row.
#include "libs/onlinelib/OnlineStatsRowBase.h"

#include <algorithm>

#include "libs/network/base/BitStream.h"
#include "libs/network/statistics/StatsResultSet.h"

namespace ONLINE {

// ReadBase must take the fields in this same order. The nickname goes out as all 32 units whatever
// its length, so the base fields take a fixed 32 + 64 + 512 + 1 = 609 bits.
void OnlineStatsRowBase::WriteBase(NET::BitStream& stream) const
{
    stream.WriteInt32(m_iPosition);
    stream.WriteInt64(int64_t(m_uiProfileId));
    for (char16_t c : m_szName) stream.WriteInt16(int16_t(c));
    stream.WriteBool(m_bValid);
}

void OnlineStatsRowBase::ReadBase(NET::BitStream& stream)
{
    m_iPosition = stream.ReadInt32();
    m_uiProfileId = uint64_t(stream.ReadInt64());
    for (char16_t& c : m_szName) c = char16_t(uint16_t(stream.ReadInt16()));
    m_bValid = stream.ReadBool();
}

void OnlineStatsRowBase::Serialize(NET::BitStream& stream) const { WriteBase(stream); }

bool OnlineStatsRowBase::Deserialize(NET::BitStream& stream)
{
    // Reading into a temporary keeps this row unchanged when the stream runs short.
    OnlineStatsRowBase read;
    read.ReadBase(stream);
    if (stream.ReadFailed()) return false;
    OnlineStatsRowBase::operator=(read);
    return true;
}

void OnlineStatsRowBase::SetName(std::u16string_view name)
{
    const size_t n = std::min<size_t>(name.size(), kNameLength);
    std::fill(std::begin(m_szName), std::end(m_szName), u'\0');
    std::copy_n(name.data(), n, m_szName);
}

std::u16string_view OnlineStatsRowBase::GetName() const
{
    // A nickname of 32 units has no terminating zero, so the array's length bounds the scan.
    size_t n = 0;
    while (n < kNameLength && m_szName[n]) ++n;
    return std::u16string_view(m_szName, n);
}

void OnlineStatsRowBase::SetFromServiceRow(const NET::StatsResultRow& row, uint32_t firstColumn)
{
    // The qualified assignment resets the base fields alone; a derived row clears its own in
    // FillFromServiceRow. That call comes last so that it can set m_bValid back to false.
    OnlineStatsRowBase::operator=(OnlineStatsRowBase());
    SetName(row.m_sName);
    m_uiProfileId = row.m_uiPlayerId;
    m_iPosition = row.m_iRank;
    m_bValid = true;
    FillFromServiceRow(row, firstColumn);
}

} // namespace ONLINE
