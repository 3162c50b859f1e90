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

// Limits of a manager.
struct NetworkLimits {
    uint32_t m_uiUploadBudget = 29696;  // bytes per second
    uint32_t m_uiReservedUpload = 7168; // bytes per second
    uint32_t m_uiReceiveTimeLimit = 750; // microseconds per update
    // Bytes of the 2 MB online pool that what one connection receives may hold (messages
    // waiting for their turn, messages being put together): one and a half of the largest
    // message, so that a peer's largest message can wait while the one before it is put
    // together, and under a fifth of the pool, so that no one peer takes it.
    uint32_t m_uiReceiveBudget = 384 * 1024;
};

} // namespace NET
