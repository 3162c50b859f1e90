// The co-driver's warning when the car drives the wrong way; the race asks for the first
// one after "FirstPauseTimeThreshold" and repeats it after "PauseTimeThreshold".
#pragma once
#include <cstdint>

#include "game/audio/VoiceMessage.h"

class WrongWayVoiceMessage : public VoiceMessage {
public:
    static constexpr int kMaxSounds = 4;
    WrongWayVoiceMessage();

    void SetRequest(uint8_t requested) { m_requested = requested; }
    uint8_t GetRequest() const { return m_requested; }
    void Reset() override;
    bool LoadMessageConfig(const CXR_XmlElement* element) override;
    // Seconds; -1 until the configuration gives them.
    float GetFirstPauseTimeThreshold() const { return m_firstPauseTimeThreshold; }
    float GetPauseTimeThreshold() const { return m_pauseTimeThreshold; }

private:
    uint8_t m_requested = 0;
    float m_firstPauseTimeThreshold = -1.0f;
    float m_pauseTimeThreshold = -1.0f;
};
