// The co-driver's word on the rally and championship standing: the recording of the message group the standing check chose.
#pragma once
#include <cstdint>

#include "game/audio/VoiceEventList.h"
#include "game/audio/VoiceMessage.h"
#include "game/audio/VoiceRequests.h"

class RallyChampionshipVoiceMessage : public VoiceMessage {
public:
    static constexpr int kMaxSounds = 13;
    RallyChampionshipVoiceMessage();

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
