// The UDP transport over one socket: accepts and opens connections, answers the transport's
// control packets, routes packets through the peer mesh, and turns received data into the
// owner's callbacks. Everything runs on the main thread inside Update and Flush.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/WallTimer.h"
#include "libs/network/base/BitStream.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/network/transport/AbstractNetworkManager.h"
#include "libs/network/transport/DatagramAssembler.h"
#include "libs/network/transport/DatagramPort.h"
#include "libs/network/transport/NetChannelReliableBase.h"
#include "libs/network/transport/NetStatistics.h"
#include "libs/network/transport/ReceiveBudget.h"
#include "libs/network/transport/TransportRandom.h"
#include "libs/network/transport/UGNetConnection.h"
#include "libs/network/transport/UdpSocket.h"

namespace NET {

class NetPacket;

class UGNetworkManager : public AbstractNetworkManager {
public:
    enum ConnectMode : uint32_t { kConnectDirect = 0, kConnectMesh = 1, kConnectRelayed = 2 };
    // A hello makes no state: its answer's token half and control number are a keyed hash
    // of the sender's IP address, its offer, the name it gave and the time
    // (kHelloEpochSeconds), and only a request that brings that token back, from that
    // machine under that name, within two such periods, makes the link (half-open while its
    // request is judged). Hellos from any number of ports cost one answer each and hold
    // nothing.
    static constexpr int64_t kHelloEpochSeconds = 16;

    UGNetworkManager();
    ~UGNetworkManager() override;
    UGNetworkManager(const UGNetworkManager&) = delete;
    UGNetworkManager& operator=(const UGNetworkManager&) = delete;

    bool Initialise(const NetworkCallbacks* callbacks, const std::vector<ChannelDescriptor>& descriptors,
                    const NetworkLimits* limits);
    // Binds the socket on the port (0: the system's choice, readable afterwards in the local
    // address).
    bool Open(uint32_t maxConnections, uint16_t port, uint64_t localPeerId);
    int32_t Close(uint32_t timeoutMs);
    int32_t CloseConnections(bool force);
    int32_t Shutdown(uint32_t timeoutMs);
    bool Reset();
    int32_t Update();
    int32_t Flush();

    int32_t Connect(const UGNetAddress& address, const BitStream* request, uint32_t mode);
    int32_t Disconnect(uint64_t peerId, bool force);
    int32_t DisconnectAll(bool force);
    uint32_t GetConnectionState(uint64_t peerId, bool* direct) const;
    SharedHandle<UGNetConnection> FindConnection(const UGNetAddress& address) const;
    SharedHandle<UGNetConnection> FindConnectionByPeerId(uint64_t peerId) const;
    uint32_t GetConnectionCount() const { return uint32_t(m_aConnections.size()); }
    uint32_t GetHalfOpenCount() const { return uint32_t(m_aHalfOpen.size()); }
    SharedHandle<UGNetConnection> FindHalfOpen(const UGNetAddress& address) const;

    bool SendTo(uint64_t peerId, const BitStream& stream, uint32_t channel, uint32_t queue, uint32_t mode, uint64_t via);
    bool Broadcast(const BitStream& stream, uint32_t channel, uint32_t queue, uint32_t mode, uint64_t via);
    const NetStatsSample* GetLastSecondOfPeer(uint64_t peerId);

    // NetChannelOwner
    void OnChannelData(uint64_t senderId, uint32_t channelId, BitStream& stream) override;
    bool SendToAll(BitStream& stream, uint32_t channelId, uint32_t queue, uint32_t mode, uint64_t exceptedPeer) override;
    bool SendToConnection(uint64_t peerId, BitStream& stream, uint32_t channelId, uint32_t queue, uint32_t mode,
                          uint64_t sourceId) override;

    // AbstractNetworkManager
    bool OpenSocket() override;
    int32_t DisconnectConnections(bool force) override { return DisconnectAll(force); }
    int32_t ReceiveAll() override;
    bool CloseSocket() override;
    const NetStatsSample* GetLastSecond(const UGNetAddress* address) override;
    const NetStatsSample* GetTotals(const UGNetAddress* address) override;
    bool ResetSocket() override;

    // The IPv4 address the socket binds to (host order); by default the machine's own.
    void SetBindIp(uint32_t ip)
    {
        m_uiBindIp = ip;
        m_bBindIpSet = true;
    }
    // Puts something in front of the socket (null: the socket itself).
    void SetDatagramPort(DatagramPort* port) { m_pPort = port; }
    UdpSocket& GetSocket() { return m_oSocket; }
    void SetDiscoveryAnswers(bool on) { m_bDiscoveryAnswers = on; }

    // What the connections use of their manager.
    bool ProcessDatagram(const uint8_t* bytes, uint32_t length, const UGNetAddress& sender);
    bool SendDatagram(const uint8_t* bytes, uint32_t length, const UGNetAddress& to, UGNetConnection* connection);
    bool SendControlPacket(const NetPacket& packet, const UGNetAddress& to, UGNetConnection* connection);
    void ReportConnectionResult(uint64_t peerId, const BitStream* reply, ConnectionResponse result, bool initiator);
    bool ReportDisconnection(uint64_t peerId, EDisconnectionReason reason);
    void RequestRoute(uint64_t destination, uint64_t source, uint64_t previousHop, RouteInfo& route);
    void CountDroppedForMemory() { ++m_uiDroppedForMemory; }
    void CountRefusedOverBudget() { ++m_uiRefusedOverBudget; }
    // The room one message in reassembly at a time may take past its link's share.
    LargeMessageRoom& GetLargeMessageRoom() { return m_oLargeRoom; }
    const LargeMessageRoom& GetLargeMessageRoom() const { return m_oLargeRoom; }
    // A random half of a link token (TransportRandom).
    uint32_t DrawTokenHalf() { return TransportRandom::NextTokenHalf(GetLocalPeerId(), m_uiTokenDraws++); }
    // A connection refused a send (kErrorSendQueueFull, kErrorNoMemory): the last error.
    void NoteSendRefused(uint32_t error) { m_uiLastError = error; }
    NetStatistics& GetManagerStatistics() { return m_oStats; }
    DatagramAssembler& GetAssembler() { return m_oAssembler; }
    BitStream& GetSendStream() { return m_oSendStream; }

    uint32_t GetDroppedForMemory() const { return m_uiDroppedForMemory; }
    // Packets refused for their sender: from an address with no connection, or naming a
    // source their sender may not speak for (to be delivered here or passed on).
    uint32_t GetDroppedForgedCount() const { return m_uiDroppedForged; }
    // Data packets refused because their connection's share of the pool was used up.
    uint32_t GetRefusedOverBudgetCount() const { return m_uiRefusedOverBudget; }
    uint32_t GetMalformedCount() const { return m_uiMalformed; }
    // Datagrams refused before their packets were read: a token no link of their address
    // takes.
    uint32_t GetRefusedTokenCount() const { return m_uiRefusedTokens; }
    // Hellos answered without a link, and requests that brought back no answer given
    // (counted among the refused tokens too).
    uint32_t GetHellosAnsweredCount() const { return m_uiHellosAnswered; }
    uint32_t GetForgedAnswersCount() const { return m_uiForgedAnswers; }

private:
    // What came with a datagram beside its packets: its token, and the connection of its
    // address when no link took the token (a hello from there is judged against it).
    struct Arrival {
        uint64_t token = 0;
        UGNetConnection* existing = nullptr;
        // The token's address half is this manager's answer to a hello from the sender, given
        // in the period answeredEpoch (its name half is checked with the request's name).
        bool answered = false;
        int64_t answeredEpoch = 0;
    };
    // The answer to a hello from `sender` with that offer, under that name, in the period
    // `epoch`: the token's half (never 0; its top 16 bits depend on the address and the offer
    // only) and the answer's control number.
    uint32_t HelloAnswer(const UGNetAddress& sender, uint64_t offer, uint64_t peerId, int64_t epoch, uint32_t& sequence);
    // The period of the steady clock a hello's answer is given in.
    static int64_t HelloEpoch();
    // Whether the complete token's address half is one this manager answered the sender with,
    // in this period or the one before (which one: epoch). Read before the datagram is.
    bool MayBeHelloAnswer(const UGNetAddress& sender, uint64_t token, int64_t& epoch);
    // The link of a request that brought a hello's answer back; null when a hello from there
    // would not have been taken now (a link standing at the address, the name linked).
    SharedHandle<UGNetConnection> MakeAnsweredLink(const UGNetAddress& sender, uint64_t peerId, const Arrival& arrival,
                                                   uint32_t requestSequence);
    // The connection or half-open link of the address that takes the token.
    SharedHandle<UGNetConnection> FindLink(const UGNetAddress& address, uint64_t token) const;
    void HandlePacket(NetPacket& packet, const UGNetAddress& sender, UGNetConnection* connection, const Arrival& arrival);
    void HandleConnectionControl(const NetPacket& packet, const UGNetAddress& sender, UGNetConnection* connection,
                                 const Arrival& arrival);
    void HandleHello(uint64_t peerId, uint32_t sequence, const UGNetAddress& sender, uint64_t offer, UGNetConnection* existing);
    void HandleRequest(const UGNetAddress& sender, UGNetConnection& connection, uint64_t peerId, BitStream& request);
    // A connection-control packet from the manager itself (a refusal, a discovery answer),
    // not kept for resending; it carries the token given (a refusal the token it answers).
    void SendConnectionControl(const UGNetAddress& to, uint8_t type, ConnectionResponse result, const BitStream* data,
                               uint64_t token, uint32_t sequence = 0);
    // Takes a half-open link out of its list (it becomes a connection, or is forgotten).
    void RemoveHalfOpen(const UGNetConnection* link);
    // A packet from `neighbour` that names `source` as its origin counts as from there only
    // when the neighbour is directly connected and the source is another known machine.
    bool MaySpeakFor(const UGNetConnection& neighbour, uint64_t source) const;
    // Whether a packet naming `source` may be passed on for the neighbour it came from: the
    // neighbour directly connected, and the source the neighbour itself or one it may
    // speak for.
    bool MayForwardFrom(const UGNetConnection* neighbour, uint64_t source) const;
    int32_t PortReceive(void* buffer, uint32_t size, UGNetAddress& from, uint32_t& length);
    void RemoveConnection(const UGNetConnection* connection);
    ConnectionResponse AskConnectionRequest(uint64_t peerId, EConnectionResult result, BitStream* request, BitStream** reply);

    std::vector<SharedHandle<UGNetConnection>> m_aConnections;
    // Oldest first.
    std::vector<SharedHandle<UGNetConnection>> m_aHalfOpen;
    UdpSocket m_oSocket;
    DatagramPort* m_pPort = nullptr;
    BitStream m_oSendStream;
    BitStream m_oControlStream;
    DatagramAssembler m_oAssembler;
    bool m_bDiscoveryAnswers = true;
    NetStatistics m_oStats;
    WallTimer m_oWatchdog;
    uint32_t m_uiBindIp = 0;
    bool m_bBindIpSet = false;
    uint32_t m_uiDroppedForMemory = 0;
    uint32_t m_uiDroppedForged = 0;
    uint32_t m_uiRefusedOverBudget = 0;
    LargeMessageRoom m_oLargeRoom{NetChannelReliableBase::LargestMessageCost()};
    uint32_t m_uiMalformed = 0;
    uint32_t m_uiRefusedTokens = 0;
    uint64_t m_uiTokenDraws = 0;
    uint32_t m_uiHellosAnswered = 0;
    uint32_t m_uiForgedAnswers = 0;
    // The key of the hellos' answers, drawn on first use.
    uint64_t m_aHelloKey[2] = {0, 0};
    bool m_bHelloKey = false;
    uint8_t m_aReceiveBuffer[2400];
};

} // namespace NET
