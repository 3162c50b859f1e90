// The co-driver's remark when the car has stood still too long; the race asks for it after
// the pause its configuration gives ("PauseTimeThreshold").
#pragma once
#include <cstdint>

#include "game/audio/VoiceMessage.h"

class StandingCarVoiceMessage : public VoiceMessage {
public:
    static constexpr int kMaxSounds = 7;
    StandingCarVoiceMessage();

    void SetRequest(uint8_t requested) { m_requested = requested; }
    uint8_t GetRequest() const { return m_requested; }
    void Reset() override;
    bool LoadMessageConfig(const CXR_XmlElement* element) override;
    // Seconds; -1 until the configuration gives it.
    float GetPauseTimeThreshold() const { return m_pauseTimeThreshold; }

private:
    uint8_t m_requested = 0;
    float m_pauseTimeThreshold = -1.0f;
};
