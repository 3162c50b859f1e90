// What the match maker tells its owner (the online manager): state changes, players joining
// and leaving, failures, and the join information a host hands each joiner; and what a
// search hands its caller.
#pragma once
#include <cstdint>

namespace NET {

class BitStream;
class CGS_NetPlayer;
class CNetHostListBase;

class CNetMatchMakingCallback {
public:
    virtual ~CNetMatchMakingCallback() = default;
    // Appends the match's join information after the message type.
    virtual void WriteJoinInfo(CGS_NetPlayer* player, BitStream& stream) {}
    virtual void OnPlayerJoined(CGS_NetPlayer* player) {}
    virtual void OnPlayerLeft(CGS_NetPlayer* player) {}
    virtual void OnStateChanged(int32_t state) {}
    virtual void OnFailure(int32_t code, int32_t subcode) {}
    virtual void OnFatalError(int32_t code, int32_t subcode) {}
    virtual void OnStatsWritten(bool written) {}
    virtual void OnVoicePlayerA(CGS_NetPlayer* player) {}
    virtual void OnVoicePlayerB(CGS_NetPlayer* player) {}
    // A session message (type 64 or more) from a connected member; the online layer's
    // dispatcher takes it from here.
    virtual void OnSessionMessage(BitStream& stream, CGS_NetPlayer* sender) {}
};

class CNetSearchCompleteCallback {
public:
    virtual ~CNetSearchCompleteCallback() = default;
    // `hosts` (null when cancelled or none) becomes the callback's.
    virtual void OnSearchComplete(bool cancelled, int32_t count, CNetHostListBase* hosts) = 0;
};

} // namespace NET
