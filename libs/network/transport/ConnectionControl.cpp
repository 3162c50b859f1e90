// Connection-control records on the wire: type, result, peer id (little-endian).
#include "libs/network/transport/ConnectionControl.h"

#include "libs/network/base/BitStream.h"

namespace NET {

void ConnectionControl::WriteTo(BitStream& s) const
{
    s.WriteByte(m_uiType);
    s.WriteByte(m_uiResult);
    s.WriteInt64(int64_t(m_uiPeerId));
}

bool ConnectionControl::ReadFrom(BitStream& s)
{
    m_uiType = s.ReadByte();
    m_uiResult = s.ReadByte();
    m_uiPeerId = uint64_t(s.ReadInt64());
    return !s.ReadFailed();
}

} // namespace NET
