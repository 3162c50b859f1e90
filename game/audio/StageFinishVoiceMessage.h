// The co-driver's word at a stage's finish: what the finish means for the event (the
// championship, a career event or the rally won, the event lost on the first stage, the line
// not crossed) or else the position.
#pragma once
#include <cstdint>

#include "game/audio/VoiceGroupList.h"
#include "game/audio/VoiceMessage.h"
#include "game/audio/VoiceRequests.h"

class StageFinishVoiceMessage : public VoiceMessage {
public:
    static constexpr int kMaxSounds = 22;
    static const char* const kGroupNames[9];
    StageFinishVoiceMessage();

    void SetRequest(const VoiceStageFinishRequest& request) { m_request = request; }
    const VoiceStageFinishRequest& GetRequest() const { return m_request; }
    void Start() override;
    void Reset() override;
    bool LoadMessageConfig(const CXR_XmlElement* element) override;
    // The group the request asks for; -1 for none.
    int ChooseGroup() const;
    const VoiceGroupList& GetGroups() const { return m_groups; }

private:
    VoiceStageFinishRequest m_request;
    VoiceGroupList m_groups;
};
