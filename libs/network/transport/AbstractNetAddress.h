// What the transport knows of a remote machine: at least its peer id (0 = none).
#pragma once
#include <cstdint>

namespace NET {

class AbstractNetAddress {
public:
    virtual ~AbstractNetAddress() = default;
    virtual uint16_t GetPort() const = 0;

    void SetPeerId(uint64_t id) { m_uiPeerId = id; }
    uint64_t GetPeerId() const { return m_uiPeerId; }

protected:
    AbstractNetAddress() = default;
    AbstractNetAddress(const AbstractNetAddress&) = default;
    AbstractNetAddress& operator=(const AbstractNetAddress&) = default;

    uint64_t m_uiPeerId = 0;
};

} // namespace NET
