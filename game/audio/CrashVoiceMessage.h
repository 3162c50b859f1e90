// The co-driver's remark after a crash ("GenericCrash") or when the car flies off the road
// ("FlyingOutScream"); the race asks for it from the thresholds of its configuration.
#pragma once
#include <cstdint>

#include "game/audio/VoiceEventList.h"
#include "game/audio/VoiceMessage.h"
#include "game/audio/VoiceRequests.h"

class CrashVoiceMessage : public VoiceMessage {
public:
    static constexpr int kMaxSounds = 13;
    CrashVoiceMessage();

    void SetRequest(const VoiceEventRequest& request) { m_request = request; }
    const VoiceEventRequest& GetRequest() const { return m_request; }
    // Nothing unless the request is active.
    void Start() override;
    void Reset() override;
    bool LoadMessageConfig(const CXR_XmlElement* element) override;
    bool Prepare() override;
    const VoiceEventList& GetEvents() const { return m_events; }
    // -1 until the configuration gives them; read by the race, not by the message.
    float GetIntensityThreshold() const { return m_intensityThreshold; }
    float GetPauseTimeThreshold() const { return m_pauseTimeThreshold; }

private:
    VoiceEventRequest m_request;
    float m_intensityThreshold = -1.0f;
    float m_pauseTimeThreshold = -1.0f;
    VoiceEventList m_events{4};
};
