// Statistics values: a typed value tagged with the statistics column it belongs to, and,
// for writing, with the write field and the player it is written for.
#pragma once
#include <cstdint>

#include "libs/network/base/NetAttribute.h"

namespace NET {

class CStatField : public NetAttribute {
public:
    CStatField() = default;
    ~CStatField() override = default;
    int32_t GetFieldId() const { return m_iFieldId; }
    void SetFieldId(int32_t id) { m_iFieldId = id; }

private:
    int32_t m_iFieldId = 0;
};

class CWriteStatField : public CStatField {
public:
    CWriteStatField() = default;
    CWriteStatField(int32_t writeFieldId, uint64_t playerId, int32_t fieldId, const NetAttribute& value);
    ~CWriteStatField() override = default;
    int32_t GetWriteFieldId() const { return m_iWriteFieldId; }
    void SetWriteFieldId(int32_t id) { m_iWriteFieldId = id; }
    uint64_t GetPlayerId() const { return m_uiPlayerId; }
    void SetPlayerId(uint64_t id) { m_uiPlayerId = id; }

private:
    int32_t m_iWriteFieldId = 0;
    uint64_t m_uiPlayerId = 0;
};

} // namespace NET
