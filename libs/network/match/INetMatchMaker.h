// The match maker as the online layer sees it: make, find, join, start, end and leave a
// match, step it once a frame, and send to the match's machines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace NET {

class BitStream;
class CGS_NetHost;
class CGS_NetPlayer;
class CGS_NetSessionCreateFormat;
class CGS_NetSessionQueryFormat;
class CNetMatchMakingCallback;
class CNetProperty;
class CNetSearchCompleteCallback;
struct SessionReference;

class INetMatchMaker {
public:
    using HostOrder = bool (*)(const CGS_NetHost* a, const CGS_NetHost* b);

    virtual ~INetMatchMaker() = default;
    virtual void SetMatchKeyText(const std::u16string& text) = 0;
    virtual void SetMatchKey(uint64_t key) = 0;
    virtual int32_t Initialise(CNetMatchMakingCallback* listener, int32_t value, uint32_t protocol) = 0;
    virtual void Shutdown() = 0;
    virtual void RequestLeave() = 0;
    virtual bool SendToPlayer(CGS_NetPlayer* player, BitStream& stream, uint32_t channel, uint32_t option1,
                              uint32_t option2) = 0;
    virtual bool SendToAll(BitStream& stream, uint32_t channel, uint32_t option1, uint32_t option2) = 0;
    virtual void CreateSession(CGS_NetSessionCreateFormat* format) = 0;
    virtual void SearchSessions(CGS_NetSessionQueryFormat* query, int32_t maxResults,
                                CNetSearchCompleteCallback* callback, HostOrder order) = 0;
    virtual void JoinSession(CGS_NetHost* host) = 0;
    virtual void JoinSessionByReference(const SessionReference& reference) = 0;
    virtual void QuickJoin(CGS_NetSessionQueryFormat* query, HostOrder order) = 0;
    virtual void CancelQuickJoin() = 0;
    virtual void CancelSearch() = 0;
    virtual void LeaveSession() = 0;
    virtual void StartGame() = 0;
    virtual void EndGame() = 0;
    virtual void SetJoinable(bool joinable) = 0;
    virtual void Update(float dt) = 0;
    virtual int32_t GetNetTime() = 0;
    virtual int32_t GetLocalTime() = 0;
    virtual void RestartClockSync() = 0;
    virtual bool IsClockSynchronised() = 0;
    virtual bool IsHost() const = 0;
    // True while a search of the listed sessions waits for its answer.
    virtual bool IsSearching() const { return false; }
    virtual int32_t GetState() const = 0;
    virtual void GetPlayers(std::vector<CGS_NetPlayer*>& out) = 0;
    virtual void KickPlayer(uint64_t id, int32_t reason) = 0;
    // Round trip to a player's machine in milliseconds; 0 when not measured.
    virtual uint32_t GetPlayerPing(uint64_t id) const { return 0; }
    // The session went back to its lobby after a race: spectators race from now on and the
    // match maker stands in its lobby state.
    virtual void ClearSpectators() {}
    virtual void SetPeerOpen(uint32_t featureMask) = 0;
    virtual void ClearMatchKey() = 0;
    // Publishes a named value with the hosted match (the stage's key, a custom setting).
    virtual void SetSessionProperty(const CNetProperty& property) = 0;
    // Voice chat: whether this match maker carries voice at all, and the local player's talk
    // key (with push to talk, voice goes out only while it is held). A match maker without
    // voice ignores the key.
    virtual bool HasVoiceSupport() const { return false; }
    virtual void SetTalkKeyHeld(bool held) { (void)held; }
};

} // namespace NET
