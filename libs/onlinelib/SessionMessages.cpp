#include "libs/onlinelib/SessionMessages.h"

#include <algorithm>

namespace ONLINE {

namespace {

void WriteOptions(NET::BitStream& s, const std::vector<int32_t>& values, size_t count)
{
    for (size_t i = 0; i < count; ++i) s.WriteInt32(values[i]);
}

// Reads a count byte's worth of values; false when the stream runs short.
bool ReadValues(NET::BitStream& s, std::vector<int32_t>& values, size_t count)
{
    values.clear();
    for (size_t i = 0; i < count && !s.ReadFailed(); ++i) values.push_back(s.ReadInt32());
    return !s.ReadFailed();
}

} // namespace

void MsgVotingStart::Write(NET::BitStream& s) const
{
    const size_t count = std::min<size_t>(m_aOptions.size(), 255);
    s.WriteByte(kId);
    s.WriteInt32(m_iVoteKey);
    s.WriteByte(m_uSeconds);
    s.WriteByte(uint8_t(count));
    WriteOptions(s, m_aOptions, count);
}

bool MsgVotingStart::Read(NET::BitStream& s)
{
    m_iVoteKey = s.ReadInt32();
    m_uSeconds = s.ReadByte();
    const uint8_t count = s.ReadByte();
    return !s.ReadFailed() && ReadValues(s, m_aOptions, count);
}

void MsgVotingAnnounceSpectator::Write(NET::BitStream& s) const
{
    const size_t count = std::min<size_t>(m_aOptions.size(), 255);
    s.WriteByte(kId);
    s.WriteInt32(m_iVoteKey);
    s.WriteByte(m_uSeconds);
    s.WriteByte(uint8_t(count));
    WriteOptions(s, m_aOptions, count);
    for (size_t i = 0; i < count; ++i) s.WriteInt32(i < m_aCounts.size() ? m_aCounts[i] : 0);
    s.WriteByte(m_uHostChoice);
    const size_t voters = std::min(m_aVotes.size(), kMaxVoters);
    s.WriteByte(uint8_t(voters));
    size_t written = 0;
    for (const auto& [id, option] : m_aVotes) {
        if (written++ == voters) break;
        s.WriteInt64(int64_t(id));
        s.WriteByte(option);
    }
}

bool MsgVotingAnnounceSpectator::Read(NET::BitStream& s)
{
    m_iVoteKey = s.ReadInt32();
    m_uSeconds = s.ReadByte();
    const uint8_t count = s.ReadByte();
    if (s.ReadFailed() || !ReadValues(s, m_aOptions, count) || !ReadValues(s, m_aCounts, count)) return false;
    m_uHostChoice = s.ReadByte();
    const uint8_t voters = s.ReadByte();
    if (s.ReadFailed() || voters > kMaxVoters) return false;
    m_aVotes.clear();
    for (uint8_t i = 0; i < voters; ++i) {
        const uint64_t id = uint64_t(s.ReadInt64());
        const uint8_t option = s.ReadByte();
        if (s.ReadFailed()) return false;
        m_aVotes[id] = option;
    }
    return true;
}

void MsgChat::Write(NET::BitStream& s) const
{
    const size_t units = std::min(m_sText.size(), kMaxUnits);
    s.WriteByte(kId);
    s.WriteInt32(int32_t(m_uiTime));
    s.WriteByte(uint8_t(units));
    for (size_t i = 0; i < units; ++i) s.WriteInt16(int16_t(m_sText[i]));
}

bool MsgChat::Read(NET::BitStream& s)
{
    m_uiTime = uint32_t(s.ReadInt32());
    const uint8_t units = s.ReadByte();
    if (s.ReadFailed()) return false;
    m_sText.resize(units);
    for (uint8_t i = 0; i < units; ++i) m_sText[i] = char16_t(uint16_t(s.ReadInt16()));
    return !s.ReadFailed();
}

} // namespace ONLINE
