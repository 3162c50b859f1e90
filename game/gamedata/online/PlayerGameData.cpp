/*
 * Packs a player's id, standing value and optional grid slot into message 81 and unpacks them
 * again. Write emits the id byte, while Read expects it to be consumed already; the short
 * statistics are not part of the message.
 */
#include "game/gamedata/online/PlayerGameData.h"

#include "libs/network/base/BitStream.h"

namespace ONLINE {

void PlayerGameData::Write(NET::BitStream& stream, bool hostFlag) const
{
    stream.WriteByte(kMessageId);
    stream.WriteInt64(int64_t(m_uiPlayerId));
    stream.WriteInt32(m_iStandingValue);
    stream.WriteBool(hostFlag);
    if (hostFlag) stream.WriteInt32(m_iGridSlot);
}

bool PlayerGameData::Read(NET::BitStream& stream, bool slotAllowed)
{
    const uint64_t id = uint64_t(stream.ReadInt64());
    const int32_t standing = stream.ReadInt32();
    const bool hostFlag = stream.ReadBool();
    // The slot is read even when slotAllowed is false, so the cursor passes it and a message cut
    // short there is still refused.
    const int32_t slot = hostFlag ? stream.ReadInt32() : m_iGridSlot;
    if (stream.ReadFailed()) return false;
    m_uiPlayerId = id;
    m_iStandingValue = standing;
    if (slotAllowed) m_iGridSlot = slot;
    return true;
}

} // namespace ONLINE
