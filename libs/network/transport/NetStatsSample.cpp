// The statistics record on the wire.
#include "libs/network/transport/NetStatsSample.h"

#include <initializer_list>

#include "libs/network/base/BitStream.h"

namespace NET {

// Writes and reads the record as 19 four-byte values with no tags or lengths between them, which
// makes the 76 bytes of kWireSize. Position alone identifies a field, so a change to one method's
// order needs the same change in the other.
void NetStatsSample::WriteTo(BitStream& s) const
{
    for (uint32_t v : {m_uiDatagramsSent, m_uiBytesSent, m_uiDatagramsReceived, m_uiBytesReceived, m_uiReserved,
                       m_uiPingInterval, m_uiPacketsQueued, m_uiDataPacketsSent, m_uiAcksSent, m_uiPacketsResent,
                       m_uiPacketsReceived, m_uiAcksReceived, m_uiPacketsExpired, m_uiAverageRtt})
        s.WriteUInt32(v);
    s.WriteFloat(m_fRttSpread);
    s.WriteUInt32(m_uiRttVariance);
    s.WriteUInt32(m_uiResendQueueLength);
    s.WriteFloat(m_fLossRate);
    s.WriteUInt32(m_uiByteRate);
}

bool NetStatsSample::ReadFrom(BitStream& s)
{
    for (uint32_t* v : {&m_uiDatagramsSent, &m_uiBytesSent, &m_uiDatagramsReceived, &m_uiBytesReceived, &m_uiReserved,
                        &m_uiPingInterval, &m_uiPacketsQueued, &m_uiDataPacketsSent, &m_uiAcksSent, &m_uiPacketsResent,
                        &m_uiPacketsReceived, &m_uiAcksReceived, &m_uiPacketsExpired, &m_uiAverageRtt})
        *v = uint32_t(s.ReadInt32());
    // Read outside the loop because floats and integers alternate from here on.
    m_fRttSpread = s.ReadFloat();
    m_uiRttVariance = uint32_t(s.ReadInt32());
    m_uiResendQueueLength = uint32_t(s.ReadInt32());
    m_fLossRate = s.ReadFloat();
    m_uiByteRate = uint32_t(s.ReadInt32());
    // Checked once at the end: by then the fields have been overwritten, so after false the
    // earlier values are gone.
    return !s.ReadFailed();
}

} // namespace NET
