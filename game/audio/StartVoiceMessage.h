// The co-driver's call at the start of a stage.
#pragma once
#include <cstdint>

#include "game/audio/VoiceMessage.h"

class StartVoiceMessage : public VoiceMessage {
public:
    static constexpr int kMaxSounds = 4;
    StartVoiceMessage() : VoiceMessage(kMaxSounds) {}

    void SetRequest(uint8_t requested) { m_requested = requested; }
    uint8_t GetRequest() const { return m_requested; }
    void Reset() override;

private:
    uint8_t m_requested = 0;
};
