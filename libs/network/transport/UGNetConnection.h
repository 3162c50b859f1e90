// The transport's link to one other machine: the handshake and the closing exchange, pings
// and link figures, prioritised send queues, fragments, datagrams packed within the
// bandwidth budget, resends until acknowledged, acknowledgements, and the channels that
// take received data. A relayed connection reaches its machine through others of the mesh.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/WallTimer.h"
#include "libs/network/transport/AbstractNetConnection.h"
#include "libs/network/transport/BandwidthLimiter.h"
#include "libs/network/transport/NetChannelBase.h"
#include "libs/network/transport/NetPacket.h"
#include "libs/network/transport/NetStatistics.h"
#include "libs/network/transport/NetTypes.h"
#include "libs/network/transport/ReceiveBudget.h"

namespace NET {

class SendWindow;
class UGNetworkManager;

class UGNetConnection : public AbstractNetConnection {
public:
    enum Step : uint32_t { kStepHelloSent = 0, kStepHelloAcceptedSent = 1, kStepRequestSent = 2, kStepResponseSent = 3, kStepNone = 4 };
    enum Role : uint32_t { kInitiator = 0, kResponder = 1, kNoRole = 2 };
    static constexpr uint32_t kMaxDataResends = 20;
    static constexpr uint32_t kMaxHelloResends = 31;
    static constexpr uint32_t kMaxHandshakeResends = 21;
    static constexpr uint32_t kMaxDisconnectResends = 4;
    // A closing message from the peer is believed only this close ahead of the peer's last
    // control sequence seen (its control packets carry consecutive numbers from a random
    // start): a forger who cannot see the link rarely hits it.
    static constexpr int32_t kControlReach = 32;
    // Acknowledgements waiting to go out, at most: a flood of packets cannot queue
    // acknowledgements without end (a packet left unacknowledged is acknowledged when it
    // comes again).
    static constexpr uint32_t kMaxQueuedAcks = 1024;

    explicit UGNetConnection(UGNetworkManager* manager);
    ~UGNetConnection() override;
    UGNetConnection(const UGNetConnection&) = delete;
    UGNetConnection& operator=(const UGNetConnection&) = delete;

    int32_t AttachRelayed(const UGNetAddress& address) override;
    int32_t Connect(const UGNetAddress& address, bool mesh, const BitStream* request) override;
    int32_t Disconnect(bool force) override;
    bool Send(const BitStream& stream, uint32_t channel, uint32_t queue, uint32_t mode, uint64_t destination,
              bool broadcast, uint64_t source) override;
    const NetStatsSample& GetTotals() const override { return m_oStats.GetTotals(); }
    const NetStatsSample& GetLastSecond() const { return m_oStats.GetLastSecond(); }
    int32_t Update() override;
    int32_t Flush() override;
    void Reset() override;

    int32_t StartAsResponder();
    // A responder whose hello was answered without a link (the manager's keyed answer, its
    // control number answeredSequence) and whose request has now come: waiting for that
    // request's answer, the hello's answer not sent again.
    void ResumeAsResponder(uint32_t answeredSequence);
    bool SendRequest();
    bool SendResponse(const BitStream* reply);
    bool ResendResponse();
    bool ResendHelloAccepted();
    bool HandleResponse(const BitStream* reply, bool asInitiator);
    void SetConnected();
    bool Drop(EDisconnectionReason reason);
    bool HandlePacket(const NetPacket& packet);
    // Queues a copy for the next hop, as forwarded between `source` and `destination`.
    bool Forward(const NetPacket& packet, uint64_t destination, uint64_t source);
    bool IsUsable() const;
    uint32_t GetQueuedCount() const;

    void SetAddress(const UGNetAddress& address) { m_oAddress = address; }
    void SetPeerId(uint64_t id) { m_oAddress.SetPeerId(id); }
    void SetState(State s) { m_eState = s; }
    void SetRelayed(bool relayed) { m_bRelayed = relayed; }
    Step GetStep() const { return m_eStep; }
    // The channel object of a channel id (null past the last).
    const NetChannelBase* GetChannel(uint32_t channel) const
    {
        return channel < m_aChannels.size() ? m_aChannels[channel].get() : nullptr;
    }
    // The link's token every datagram of the link carries (a connecting side knows only its
    // offer until the answer).
    uint64_t GetToken() const { return m_uiToken; }
    void SetToken(uint64_t token) { m_uiToken = token; }
    // Whether a datagram with this token belongs to the link: the whole token; while the
    // hello waits for its answer, one with the offer's half (the answer, or a refusal); while
    // the answer to a hello is on the way, the offer alone (the hello repeated).
    bool AcceptsToken(uint64_t token) const;
    // The sequence of the last control packet this side built.
    uint32_t GetControlSequence() const { return m_uiControlSequence; }
    Role GetRole() const { return m_eRole; }
    // The peer id the hello named (a request must name the same).
    NetStatistics& GetStatistics() { return m_oStats; }
    BandwidthLimiter& GetLimiter() { return m_oLimiter; }
    uint32_t GetResendQueueLength() const { return uint32_t(m_aResend.size()); }
    // Resend-queue entries looked at while choosing resends, over the connection's life.
    uint64_t GetResendEntriesExamined() const { return m_uiResendExamined; }
    // What the connection's received data holds of the pool, and its limit.
    const ReceiveBudget& GetReceiveBudget() const { return m_oBudget; }
    // What the packets it has to send hold of the pool (queued, held for room in their
    // window, sent and not yet acknowledged), its cap, and the sends refused at it.
    uint32_t GetQueuedBytes() const { return m_uiQueuedBytes; }
    uint32_t GetSendCap() const { return m_uiSendCap; }
    uint32_t GetRefusedSendCount() const { return m_uiRefusedSends; }
    // What one queued packet holds of the pool: its payload, its record and the pool's
    // bookkeeping; and what a message of that many bytes holds once queued (its fragments).
    static uint32_t QueuedCost(const NetPacket& packet);
    static uint32_t MessageCost(uint32_t size);
    // Room left under the cap for queuing: a sender that keeps its messages within it never
    // has one refused.
    uint32_t GetSendRoom() const { return m_uiQueuedBytes >= m_uiSendCap ? 0 : m_uiSendCap - m_uiQueuedBytes; }
    // Packets the channels refused for lying further ahead than their window may move.
    uint32_t GetRefusedAheadCount() const;
    // Closing messages refused for a control sequence too far from the peer's last.
    uint32_t GetRefusedCloseCount() const { return m_uiRefusedCloses; }
    // A refusal the socket reported from the peer's address: it comes from nobody the link
    // can check (anyone may forge one), so it counts as a lost datagram. Only when the peer
    // has also been silent for kRefusedSilenceSeconds does it end the link (true): a peer
    // that is gone is known at once, and a forger cannot end a link whose peer speaks.
    static constexpr uint32_t kRefusedSilenceSeconds = 2;
    bool NotePortRefusal()
    {
        ++m_uiPortRefusals;
        return m_oStats.SecondsSinceReceive() >= kRefusedSilenceSeconds;
    }
    uint32_t GetPortRefusalCount() const { return m_uiPortRefusals; }
    // The peer's control packets carry consecutive sequence numbers: a handshake packet of
    // the peer sets the last one seen (`first`) or moves it on when it is close ahead.
    void NotePeerControlSequence(uint32_t sequence, bool first);
    // Whether the connection ever reached the connected state (only then is its loss
    // reported as a disconnection).
    bool WasEverConnected() const { return m_bEverConnected; }
    uint64_t GetAgeMs() const { return m_oCreation.GetElapsedMilliseconds(); }
    // A round trip measured by a pong: the link's figures, the manager's, the byte rate.
    void UpdateRtt(uint32_t rttMs);

private:
    using PacketQueue = std::deque<NetPacket, LockedHeapAllocator<NetPacket>>;

    void BuildChannels();
    uint32_t NextControlSequence();
    // A control packet on channel 7 with the payload built by `fill`.
    bool MakeControl(NetPacket& out, uint32_t type, const BitStream& payload);
    bool MakeConnectionControl(NetPacket& out, uint8_t controlType, uint8_t result, const BitStream* data);
    bool SendControl(NetPacket& packet);
    bool SendLinkControl(uint8_t message);
    bool Enqueue(PacketQueue& queue, NetPacket&& packet);
    // Whether packets costing `cost` more may be queued within the cap.
    bool HasRoomFor(uint32_t cost) const { return m_uiQueuedBytes <= m_uiSendCap && cost <= m_uiSendCap - m_uiQueuedBytes; }
    void Unqueue(uint32_t cost) { m_uiQueuedBytes = cost > m_uiQueuedBytes ? 0 : m_uiQueuedBytes - cost; }
    // A send that could not be queued: refused (the manager's last error says why); one
    // that may not be dropped would leave a gap the peer waits on for ever, so the link
    // ends, its queues freed.
    bool RefuseSend(bool droppable, uint32_t error);
    void ClearQueues();
    // Moves held packets of a channel into their send queues while its window has room.
    void ReleaseHeld(SendWindow& window);
    void ReleaseAllHeld();
    void SendAck(uint32_t channel, uint32_t sequence);
    void OnAck(const NetPacket& packet);
    void HandleLinkControl(const NetPacket& packet);
    // Whether a closing message with this control sequence is believed; a believed one
    // moves the last sequence seen on.
    bool AcceptClose(uint32_t sequence);
    // Takes a packet off the front of a queue, keeping the count of waiting acknowledgements.
    void PopFront(PacketQueue& queue);
    NetPacket* PickNextPacket(uint32_t room, PacketQueue*& from);
    NetPacket* NextDueResend(uint32_t room);
    // Writes a packet into the datagram being built (or forwards it for a relayed link).
    // Fresh packets of reliable channels move into the resend queue: true when it kept the
    // packet.
    bool WritePacket(NetPacket& packet, bool resend, uint32_t& room);
    void DropExpired();
    int32_t UpdateHandshake();
    int32_t UpdateClosing();
    void Fail();
    bool IsReliableChannel(uint32_t channel) const;

    UGNetworkManager* m_pManager;
    PacketQueue m_aQueues[3];
    PacketQueue m_aImmediate;
    PacketQueue m_aResend;
    // Before the channels, which give back what they hold when they go.
    ReceiveBudget m_oBudget;
    std::vector<std::unique_ptr<NetChannelBase>> m_aChannels;
    NetStatistics m_oStats;
    BandwidthLimiter m_oLimiter;
    uint32_t m_uiControlSequence;
    Step m_eStep = kStepNone;
    Role m_eRole = kNoRole;
    uint32_t m_uiDisconnectFlag = 2;
    NetPacket m_oRequest;
    NetPacket m_oHello;
    NetPacket m_oResponse;
    NetPacket m_oHelloAccepted;
    NetPacket m_oDisconnectRequest;
    WallTimer m_oCreation;
    size_t m_uiResendScan = 0;
    uint64_t m_uiResendExamined = 0;
    uint32_t m_uiPeerControlSequence = kUnsetSequence;
    uint32_t m_uiRefusedCloses = 0;
    uint32_t m_uiPortRefusals = 0;
    // The owner was told the link ended (or failed): it is told once.
    bool m_bToldEnd = false;
    uint32_t m_uiQueuedAcks = 0;
    uint32_t m_uiQueuedBytes = 0;
    uint32_t m_uiSendCap;
    uint32_t m_uiRefusedSends = 0;
    uint64_t m_uiToken = 0;
    bool m_bEverConnected = false;
};

} // namespace NET
