// The UDP transport as its owner sees it, apart from the socket: life cycle states, the
// callbacks, channel descriptors, limits, the local address and the last error.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/WallTimer.h"
#include "libs/network/transport/ChannelDescriptor.h"
#include "libs/network/transport/NetChannelOwner.h"
#include "libs/network/transport/NetStatsSample.h"
#include "libs/network/transport/NetTypes.h"
#include "libs/network/transport/UGNetAddress.h"

namespace NET {

class AbstractNetworkManager : public NetChannelOwner {
public:
    enum State : uint32_t { kError = 0, kUninitialised = 1, kInitialised = 2, kClosing = 3, kOpen = 4 };
    // Last error codes (never cleared).
    enum Error : uint32_t {
        kErrorCloseFailed = 0,
        kErrorDisconnectAll = 4,
        kErrorNoConnection = 5,
        kErrorConnectionLimit = 6,
        kErrorDatagram = 11,
        kErrorSocket = 16,
        kErrorSend = 17,
        kErrorState = 19,
        // A send was refused: the connection's share of the pool for sending was full.
        kErrorSendQueueFull = 20,
        // A send was refused: the online memory pool had no room.
        kErrorNoMemory = 21,
        // A send was refused: the message alone costs more than the link's whole share for
        // sending, so it could never be queued (the link goes on).
        kErrorMessageTooLarge = 22,
    };

    ~AbstractNetworkManager() override = default;

    virtual bool Startup() { return true; }
    virtual bool Cleanup() { return true; }
    virtual bool OpenSocket() = 0;
    virtual int32_t DisconnectConnections(bool force) = 0;
    virtual int32_t ReceiveAll() = 0;
    virtual bool CloseSocket() = 0;
    virtual const NetStatsSample* GetLastSecond(const UGNetAddress* address) = 0;
    virtual const NetStatsSample* GetTotals(const UGNetAddress* address) = 0;
    virtual bool ResetSocket() { return true; }

    State GetState() const { return m_eState; }
    uint32_t GetLastError() const { return m_uiLastError; }
    const UGNetAddress& GetLocalAddress() const { return m_oLocal; }
    uint64_t GetLocalPeerId() const { return m_oLocal.GetPeerId(); }
    const std::vector<ChannelDescriptor>& GetChannelDescriptors() const { return m_aDescriptors; }
    const ChannelDescriptor* GetChannelDescriptor(uint32_t channel) const
    {
        return channel < m_aDescriptors.size() ? &m_aDescriptors[channel] : nullptr;
    }
    const NetworkLimits& GetLimits() const { return m_oLimits; }
    uint32_t GetMaxConnections() const { return m_uiMaxConnections; }

    // The match maker's sending budget: each product truncated toward zero.
    int32_t GetUploadBudget(float seconds) const { return int32_t(float(m_oLimits.m_uiUploadBudget) * seconds); }
    int32_t GetReservedBudget(float seconds) const { return int32_t(float(m_oLimits.m_uiReservedUpload) * seconds); }
    int32_t GetFreeBudget(float seconds) const { return GetUploadBudget(seconds) - GetReservedBudget(seconds); }

    // Part results: start with 1; a part replaces a combined 1; a failed part turns a
    // combined 2 into 0.
    static int32_t Combine(int32_t combined, int32_t part)
    {
        if (combined == 1) return part;
        if (combined == 2 && part == 0) return 0;
        return combined;
    }

protected:
    std::vector<ChannelDescriptor> m_aDescriptors;
    NetworkCallbacks m_oCallbacks;
    NetworkLimits m_oLimits;
    State m_eState = kUninitialised;
    UGNetAddress m_oLocal;
    WallTimer m_oCloseTimer;
    uint32_t m_uiMaxConnections = 0;
    uint32_t m_uiLastError = 0;
};

} // namespace NET
