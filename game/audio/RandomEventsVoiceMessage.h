// The co-driver's random remarks: a recording of the remark the race asks for.
#pragma once
#include <cstdint>

#include "game/audio/VoiceEventList.h"
#include "game/audio/VoiceMessage.h"
#include "game/audio/VoiceRequests.h"

// Pairs one pending request with a list of known events. The caller sets the request and then
// calls Start, which finds its event by id; the events must have been loaded from the
// configuration by then, and Reset clears the request.
class RandomEventsVoiceMessage : public VoiceMessage {
public:
    static constexpr int kMaxSounds = 10;
    RandomEventsVoiceMessage();

    void SetRequest(const VoiceRandomEventRequest& request) { m_request = request; }
    const VoiceRandomEventRequest& GetRequest() const { return m_request; }
    void Start() override;
    void Reset() override;
    bool LoadMessageConfig(const CXR_XmlElement* element) override;
    bool Prepare() override;
    const VoiceEventList& GetEvents() const { return m_events; }

private:
    VoiceRandomEventRequest m_request;
    VoiceEventList m_events{15};
};
