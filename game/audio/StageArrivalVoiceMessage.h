// The co-driver's word when the car arrives at a stage: the first stage of the event, or
// the standing so far (first, second or third, fourth to eighth, ninth and beyond).
#pragma once
#include <cstdint>

#include "game/audio/VoiceGroupList.h"
#include "game/audio/VoiceMessage.h"
#include "game/audio/VoiceRequests.h"

class StageArrivalVoiceMessage : public VoiceMessage {
public:
    static constexpr int kMaxSounds = 15;
    static const char* const kGroupNames[5];
    StageArrivalVoiceMessage();

    void SetRequest(const VoiceStageArrivalRequest& request) { m_request = request; }
    const VoiceStageArrivalRequest& GetRequest() const { return m_request; }
    void Start() override;
    void Reset() override;
    bool LoadMessageConfig(const CXR_XmlElement* element) override;
    // The group the request asks for; -1 for none (a position of 0 or less).
    int ChooseGroup() const;
    const VoiceGroupList& GetGroups() const { return m_groups; }

private:
    VoiceStageArrivalRequest m_request;
    VoiceGroupList m_groups;
};
