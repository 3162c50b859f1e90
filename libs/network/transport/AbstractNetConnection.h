// A link of the transport to one other machine, as the network manager sees it: its state,
// whether the machine is reached through the mesh, and its address.
#pragma once
#include <cstdint>

#include "libs/network/transport/UGNetAddress.h"

namespace NET {

class BitStream;
struct NetStatsSample;

class AbstractNetConnection {
public:
    enum State : uint32_t { kDisconnected = 1, kConnecting = 2, kConnected = 3, kDisconnecting = 4 };

    virtual ~AbstractNetConnection() = default;
    virtual int32_t AttachRelayed(const UGNetAddress& address) = 0;
    virtual int32_t Connect(const UGNetAddress& address, bool mesh, const BitStream* request) = 0;
    virtual int32_t Disconnect(bool force) = 0;
    virtual bool Send(const BitStream& stream, uint32_t channel, uint32_t queue, uint32_t mode, uint64_t destination,
                      bool broadcast, uint64_t source) = 0;
    virtual const NetStatsSample& GetTotals() const = 0;
    virtual int32_t Update() { return 1; }
    virtual int32_t Flush() { return 1; }
    virtual void Reset() {}

    State GetState() const { return m_eState; }
    bool IsRelayed() const { return m_bRelayed; }
    const UGNetAddress& GetAddress() const { return m_oAddress; }
    uint64_t GetPeerId() const { return m_oAddress.GetPeerId(); }

protected:
    State m_eState = kDisconnected;
    bool m_bRelayed = false;
    UGNetAddress m_oAddress;
};

} // namespace NET
