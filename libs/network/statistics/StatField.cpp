/*
 * Builds a write value from its parts.
 */
#include "libs/network/statistics/StatField.h"

namespace NET {

CWriteStatField::CWriteStatField(int32_t writeFieldId, uint64_t playerId, int32_t fieldId, const NetAttribute& value)
    : m_iWriteFieldId(writeFieldId), m_uiPlayerId(playerId)
{
    // Copies only the typed value; the column id is set separately.
    NetAttribute::operator=(value);
    SetFieldId(fieldId);
}

} // namespace NET
