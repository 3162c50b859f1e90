// The small values the transport reports to its owner: connection results, disconnection
// reasons, critical situations, routes, and the callback table the owner hands over.
#pragma once
#include <cstdint>

#include "libs/genericlib/Functor.h"

namespace NET {

class BitStream;
class UGNetAddress;

// 0 accepted; 1 no answer (the connecting side's handshake timed out); 2 the remote manager
// is not open; 4 it has no free connection; other values are the remote owner's own.
enum EConnectionResult : uint8_t {
    kConnectionAccepted = 0,
    kConnectionNoAnswer = 1,
    kConnectionNotOpen = 2,
    kConnectionFull = 4,
};
using ConnectionResponse = uint8_t;

enum EDisconnectionReason : uint32_t {
    kDisconnectTimeout = 0, // the peer stopped answering
    kDisconnectClosed = 1,  // either side closed the connection
    kDisconnectRefused = 2, // the peer's port refused a datagram
    // A message that may not be dropped could not be queued: the link's share of the pool
    // for sending was full (the peer does not keep up) or the pool itself was.
    kDisconnectSendOverflow = 3,
};

enum ECriticalSituation : uint32_t {
    kCriticalSilence = 0, // no datagram from any connected machine for 5 seconds
};

struct RouteInfo {
    uint64_t m_uiNextHop = 0; // 0: no route
    int32_t m_iCost = 666;
};

// The owner's callbacks; a null pointer is no callback.
struct NetworkCallbacks {
    // (peer id, result so far, request or null, out reply) -> response
    ZUN::GRetFunctorBase<ConnectionResponse, uint64_t, EConnectionResult, BitStream*, BitStream**>* m_pConnectionRequest = nullptr;
    // (peer id, reply or null, response, as initiator)
    ZUN::GRetFunctorBase<void, uint64_t, BitStream*, ConnectionResponse, bool>* m_pConnectionResult = nullptr;
    // (peer id, reason) -> true forgets the peer, false keeps it reachable through the mesh
    ZUN::GRetFunctorBase<bool, uint64_t, EDisconnectionReason>* m_pDisconnection = nullptr;
    // (sender's peer id, channel id, data)
    ZUN::GRetFunctorBase<void, uint64_t, uint32_t, BitStream*>* m_pDataReceived = nullptr;
    // (sender, query or null, out reply) -> answer it
    ZUN::GRetFunctorBase<bool, const UGNetAddress*, BitStream*, BitStream**>* m_pDiscoveryQuery = nullptr;
    // (sender, answer or null); never called
    ZUN::GRetFunctorBase<void, const UGNetAddress*, BitStream*>* m_pDiscoveryAnswer = nullptr;
    // (sender, bytes, length) -> taken
    ZUN::GRetFunctorBase<bool, const UGNetAddress*, const uint8_t*, uint32_t>* m_pRawDatagram = nullptr;
    // (destination, source, previous hop, out route)
    ZUN::GRetFunctorBase<void, uint64_t, uint64_t, uint64_t, RouteInfo*>* m_pRouteRequest = nullptr;
    ZUN::GRetFunctorBase<void, ECriticalSituation>* m_pCriticalSituation = nullptr;
};

// The online memory pool every link shares, and the most links that share it.
constexpr uint32_t kOnlinePoolSize = 2u * 1024u * 1024u;
constexpr uint32_t kPoolShares = 16;

// Limits of a manager.
struct NetworkLimits {
    uint32_t m_uiUploadBudget = 29696;  // bytes per second
    uint32_t m_uiReservedUpload = 7168; // bytes per second
    uint32_t m_uiReceiveTimeLimit = 750; // microseconds per update
    // Bytes of the pool that what one connection receives may hold (messages waiting for
    // their turn, fragments of messages being put together), charged as they arrive.
    uint32_t m_uiReceiveBudget = 32 * 1024;
    // Of that, the room kept for the message a channel waits for: what waits behind it
    // never takes it.
    uint32_t m_uiAwaitedReserve = 12 * 1024;
    // Bytes of the pool that what one connection has to send may hold (queued, waiting for
    // room in its window, sent and not yet acknowledged). A send past it is refused; one
    // that may not be dropped ends the link.
    uint32_t m_uiSendCap = 64 * 1024;
};

// Sixteen links' budgets and send caps fit in the pool with a quarter of it left for the
// rest of the online layer (connections, channels, events, handles): no one peer holds
// more than its sixteenth.
static_assert(kPoolShares * (NetworkLimits{}.m_uiReceiveBudget + NetworkLimits{}.m_uiSendCap) <= kOnlinePoolSize * 3u / 4u,
              "the links' shares must fit the pool");

} // namespace NET
