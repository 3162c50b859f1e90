// The co-driver's comment at a split point: the recording of the message group the split check chose (none for the empty group).
#pragma once
#include <cstdint>

#include "game/audio/VoiceEventList.h"
#include "game/audio/VoiceMessage.h"
#include "game/audio/VoiceRequests.h"

class SplitTimesVoiceMessage : public VoiceMessage {
public:
    static constexpr int kMaxSounds = 30;
    SplitTimesVoiceMessage();

    void SetRequest(const VoiceEventRequest& request) { m_request = request; }
    const VoiceEventRequest& GetRequest() const { return m_request; }
    void Start() override;
    void Reset() override;
    bool LoadMessageConfig(const CXR_XmlElement* element) override;
    bool Prepare() override;
    const VoiceEventList& GetEvents() const { return m_events; }

private:
    VoiceEventRequest m_request;
    VoiceEventList m_events{35};
};
