// The session's player records on the wire and in the player list.
#include "libs/onlinelib/PlayerData.h"

namespace ONLINE {

// The order must match Read. With the four choice ids of PlayerData a record takes 4 + 8 + 32 = 44
// bytes.
void BasePlayerData::Write(NET::BitStream& stream) const
{
    stream.WriteInt32(m_iStatus);
    stream.WriteInt64(int64_t(m_uiPlayerId));
    WriteExtra(stream);
}

// The fields are overwritten while reading, so a false result can leave the record changed;
// ReadFromStream reads into a temporary for that reason.
bool BasePlayerData::Read(NET::BitStream& stream)
{
    m_iStatus = stream.ReadInt32();
    m_uiPlayerId = uint64_t(stream.ReadInt64());
    ReadExtra(stream);
    return !stream.ReadFailed();
}

void PlayerData::WriteExtra(NET::BitStream& stream) const
{
    for (uint64_t id : m_aChoiceIds) stream.WriteInt64(int64_t(id));
}

void PlayerData::ReadExtra(NET::BitStream& stream)
{
    for (uint64_t& id : m_aChoiceIds) id = uint64_t(stream.ReadInt64());
}

PlayerData* TPlayerDataContainer::Find(uint64_t id)
{
    // The pointer leads into the map and stays good while other ids come and go, until this id is
    // removed or the list is cleared.
    auto it = m_aRecords.find(id);
    return it == m_aRecords.end() ? nullptr : &it->second;
}

const PlayerData* TPlayerDataContainer::Find(uint64_t id) const
{
    auto it = m_aRecords.find(id);
    return it == m_aRecords.end() ? nullptr : &it->second;
}

uint64_t TPlayerDataContainer::ReadFromStream(NET::BitStream& stream, bool* wasKnown)
{
    PlayerData record;
    record.Read(stream);
    if (wasKnown) *wasKnown = false;
    if (stream.ReadFailed()) return 0;
    // Asked before the store, which would make every id look known.
    if (wasKnown) *wasKnown = m_aRecords.count(record.m_uiPlayerId) != 0;
    m_aRecords[record.m_uiPlayerId] = record;
    return record.m_uiPlayerId;
}

void TPlayerDataContainer::Set(const PlayerData& record, uint64_t id) { m_aRecords[id] = record; }

void TPlayerDataContainer::GetIds(std::vector<uint64_t>& out) const
{
    // Appends in ascending id order; what the vector already held stays.
    for (const auto& [id, record] : m_aRecords) out.push_back(id);
}

} // namespace ONLINE
