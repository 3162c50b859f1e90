// The session of one online match as the race sees it: the match's players, which of them
// hosts, the match clock, sending a typed message to one player or to all over the UDP
// transport, and handing every received message to the message dispatcher. Its observers
// hear when a player leaves (8), when the session is lost (21) and when the local player
// has loaded the race (251).
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/Functor.h"
#include "libs/genericlib/IObject.h"
#include "libs/network/BitStream.h"

namespace NET {
class MessageDispatcher;
class UGNetworkManager;
} // namespace NET

namespace ONLINE {

class OnlineSessionBase : public IObject {
public:
    enum Event : int32_t { kEventPlayerLeft = 8, kEventSessionLost = 21, kEventLocalLoaded = 251 };
    // The transport channels: mode 1 (every race message) travels ordered and never
    // dropped; mode 3 (vehicle states) unreliable.
    static constexpr uint32_t kChannelOrdered = 1;
    static constexpr uint32_t kChannelStates = 2;

    // The transport (not owned; null: nothing is sent) and the dispatcher received messages
    // go to.
    OnlineSessionBase(NET::UGNetworkManager* transport, NET::MessageDispatcher& dispatcher, uint64_t localId);
    ~OnlineSessionBase() override = default;

    uint64_t GetLocalId() const { return m_uiLocalId; }
    uint64_t GetHostId() const { return m_uiHostId; }
    void SetHostId(uint64_t id) { m_uiHostId = id; }
    bool IsHost() const { return m_uiHostId == m_uiLocalId; }

    // The match's players (the local one included), in join order.
    void AddPlayer(uint64_t id);
    // Observers hear event 8 with a pointer to the id; false when the id was not a player.
    bool RemovePlayer(uint64_t id);
    bool HasPlayer(uint64_t id) const;
    const std::vector<uint64_t>& GetPlayers() const { return m_aPlayers; }

    // Milliseconds since the match clock started (set by the host's clock at join).
    uint32_t GetNetworkTime() const;
    void SetClockOffset(int64_t offsetMs) { m_iClockOffsetMs = offsetMs; }

    // The message (id byte first) to every other player / to one player. False without a
    // transport or when the transport refused it.
    bool SendToAll(NET::BitStream& stream, int mode);
    bool SendToPeer(NET::BitStream& stream, uint64_t id, int mode);

    // What the transport received: to the dispatcher, from a player of the match only.
    void OnDataReceived(uint64_t sender, uint32_t channel, NET::BitStream* stream);
    ZUN::GRetFunctorBase<void, uint64_t, uint32_t, NET::BitStream*>* GetDataCallback() { return &m_fData; }
    // Messages from machines that are no players of the match.
    uint32_t GetDroppedCount() const { return m_uiDropped; }

    // The local player has loaded the race (event 251); the session is lost (event 21).
    void NotifyLocalLoaded() { Notify(kEventLocalLoaded, 0); }
    void NotifySessionLost() { Notify(kEventSessionLost, 0); }

protected:
    // One message to one player through the transport.
    virtual bool Deliver(NET::BitStream& stream, uint64_t to, int mode);

private:
    static uint32_t ChannelOf(int mode) { return mode == 3 ? kChannelStates : kChannelOrdered; }

    NET::UGNetworkManager* m_pTransport;
    NET::MessageDispatcher& m_dispatcher;
    uint64_t m_uiLocalId;
    uint64_t m_uiHostId = 0;
    std::vector<uint64_t> m_aPlayers;
    int64_t m_iClockOffsetMs = 0;
    uint32_t m_uiDropped = 0;
    ZUN::GRetFunctorC<OnlineSessionBase, void, uint64_t, uint32_t, NET::BitStream*> m_fData{
        this, &OnlineSessionBase::OnDataReceived};
};

} // namespace ONLINE
