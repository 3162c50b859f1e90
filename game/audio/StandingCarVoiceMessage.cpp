// The standing-car remark: its request byte and its pause.
#include "game/audio/StandingCarVoiceMessage.h"

#include "libs/soundlib/SoundXml.h"

StandingCarVoiceMessage::StandingCarVoiceMessage() : VoiceMessage(kMaxSounds) { Reset(); }

// Clears the request but keeps the pause threshold, which belongs to the configuration and must
// outlive each remark.
void StandingCarVoiceMessage::Reset()
{
    VoiceMessage::Reset();
    m_requested = 0;
}

bool StandingCarVoiceMessage::LoadMessageConfig(const CXR_XmlElement* element)
{
    // Without this child the threshold stays at -1.
    for (CXR_XmlElement* child : SoundXml::ElementChildren(element))
        if (SoundXml::NameIs(child, "PauseTimeThreshold")) ReadFloat(child, m_pauseTimeThreshold);
    return true;
}
