// The voice chat bound to the voice devices, with the players this machine muted: the list
// outlives the match, so a muted player who comes back is muted again at once.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/voice/NetVoiceBase.h"

namespace NET {

class CGS_NetVoice : public CNetVoiceBase {
public:
    static constexpr size_t kMaxMuted = 100;

    ~CGS_NetVoice() override;
    // The player's mute toggle: told to him, and kept in the list (the oldest goes past 100).
    void SetPlayerMuted(bool muted, uint64_t id);
    void SetPlayerMuted(bool muted, CGS_NetPlayer* player) override;
    const std::vector<uint64_t>& GetMutedIds() const { return m_aMutedIds; }

    bool IsLocalTalking(int32_t localIndex) override;

protected:
    bool InitDevices() override;
    void ShutdownDevices() override;
    void OnRemotePlayerAdded(RemoteVoicePlayer& entry) override;
    void OnLocalPlayerAdded(LocalVoicePlayer& record) override;
    void OnLocalPlayerRemoved(LocalVoicePlayer& record) override;
    bool HasOutgoingVoice(LocalVoicePlayer& record) override;
    bool HasVoiceDevice(LocalVoicePlayer& record) override;
    void CollectOutgoingVoice(LocalVoicePlayer& record) override;
    uint32_t PlayIncomingVoice(const uint8_t* data, uint32_t length, RemoteVoicePlayer& entry) override;
    void StartDevices() override;
    void StopDevices() override;
    bool CanPlay() override;

public:
    void SetLoopback(bool loopback, LocalVoicePlayer& record);

private:
    std::vector<uint64_t> m_aMutedIds;
};

} // namespace NET
