/*
 * Writes and reads the session messages whose length varies. Each Write puts the id byte first,
 * but Read starts after it, so the id must be consumed before Read is called. Counts are capped on
 * writing and go ahead of their values; fields must be read in exactly the order they were
 * written, as nothing in the stream marks them. The two participant tables replace their entries
 * only after a full read, while the vote and chat messages may be left partly changed when Read
 * returns false.
 */
#include "libs/onlinelib/SessionMessages.h"

#include <algorithm>

namespace ONLINE {

namespace {

// Both vote messages open with the key, the seconds and the options; the option count
// written (at most 255) is returned.
size_t WriteVoteOpening(NET::BitStream& s, uint8_t id, int32_t key, uint8_t seconds, const std::vector<int32_t>& options)
{
    // The count travels in one byte: without the cap, 300 options would be announced as 44 and the
    // rest misread as later fields.
    const size_t count = std::min<size_t>(options.size(), 255);
    s.WriteByte(id);
    s.WriteInt32(key);
    s.WriteByte(seconds);
    s.WriteByte(uint8_t(count));
    for (size_t i = 0; i < count; ++i) s.WriteInt32(options[i]);
    return count;
}

// Reads a count byte's worth of values; false when the stream runs short.
bool ReadValues(NET::BitStream& s, std::vector<int32_t>& values, size_t count)
{
    values.clear();
    // Testing the stream on each turn ends the loop at the first short read, instead of filling
    // the list up to the announced count.
    for (size_t i = 0; i < count && !s.ReadFailed(); ++i) values.push_back(s.ReadInt32());
    return !s.ReadFailed();
}

} // namespace

void MsgVotingStart::Write(NET::BitStream& s) const { WriteVoteOpening(s, kId, m_iVoteKey, m_uSeconds, m_aOptions); }

bool MsgVotingStart::Read(NET::BitStream& s)
{
    m_iVoteKey = s.ReadInt32();
    m_uSeconds = s.ReadByte();
    const uint8_t count = s.ReadByte();
    return !s.ReadFailed() && ReadValues(s, m_aOptions, count);
}

void MsgVotingAnnounceSpectator::Write(NET::BitStream& s) const
{
    const size_t count = WriteVoteOpening(s, kId, m_iVoteKey, m_uSeconds, m_aOptions);
    // There must be one count per option, because the reader uses the option count for both lists.
    // Missing counts go out as 0.
    for (size_t i = 0; i < count; ++i) s.WriteInt32(i < m_aCounts.size() ? m_aCounts[i] : 0);
    s.WriteByte(m_uHostChoice);
    const size_t voters = std::min(m_aVotes.size(), kMaxVoters);
    s.WriteByte(uint8_t(voters));
    size_t written = 0;
    for (const auto& [id, option] : m_aVotes) {
        // The map runs in id order, so with more than 32 votes those with the lowest ids are sent,
        // matching the voter count already written.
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
    // Write never announces more than 32 voters, so a larger count is refused before the held
    // votes are cleared.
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

void MsgSpectatorInfo::Write(NET::BitStream& s) const
{
    const size_t count = std::min(m_aEntries.size(), kMaxEntries);
    s.WriteByte(kId);
    s.WriteByte(uint8_t(count));
    for (size_t i = 0; i < count; ++i) {
        const Entry& e = m_aEntries[i];
        e.m_Key.Write(s);
        // One flag bit, five value bits and five times two bits make 16, so an entry takes two
        // bytes after its key. The masks drop higher bits: a value of 37 is sent as 5.
        s.WritePartialByte(e.m_bFlag ? 1 : 0, 1);
        s.WritePartialByte(uint8_t(e.m_uValue & 0x1F), 5);
        for (uint8_t v : e.m_aSmall) s.WritePartialByte(uint8_t(v & 3), 2);
    }
    s.AlignForWrite();
}

bool MsgSpectatorInfo::Read(NET::BitStream& s)
{
    const uint8_t count = s.ReadByte();
    if (s.ReadFailed() || count > kMaxEntries) return false;
    // Read into a local list, so a message that runs short leaves the entries held before
    // untouched.
    std::vector<Entry> entries(count);
    for (Entry& e : entries) {
        e.m_Key.Read(s);
        e.m_bFlag = s.ReadPartialByte(1) != 0;
        e.m_uValue = s.ReadPartialByte(5);
        for (uint8_t& v : e.m_aSmall) v = s.ReadPartialByte(2);
        e.m_bRead = true;
    }
    if (s.ReadFailed()) return false;
    m_aEntries.swap(entries);
    return true;
}

void MsgSlotTable::Write(NET::BitStream& s) const
{
    const size_t count = std::min(m_aEntries.size(), kMaxEntries);
    s.WriteByte(kId);
    s.WriteInt32(int32_t(count));
    for (size_t i = 0; i < count; ++i) {
        m_aEntries[i].m_Key.Write(s);
        s.WriteInt32(m_aEntries[i].m_iSlot);
    }
}

bool MsgSlotTable::Read(NET::BitStream& s)
{
    const int32_t count = s.ReadInt32();
    // The count is signed on the wire, so negatives are refused too; the limit of 16 also bounds
    // the allocation that follows.
    if (s.ReadFailed() || count < 0 || size_t(count) > kMaxEntries) return false;
    std::vector<Entry> entries(static_cast<size_t>(count));
    for (Entry& e : entries) {
        e.m_Key.Read(s);
        e.m_iSlot = s.ReadInt32();
    }
    if (s.ReadFailed()) return false;
    m_aEntries.swap(entries);
    return true;
}

} // namespace ONLINE
