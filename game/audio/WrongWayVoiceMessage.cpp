// The wrong-way warning: its request byte and its two pauses.
#include "game/audio/WrongWayVoiceMessage.h"

#include "libs/soundlib/SoundXml.h"

// Inside a constructor the call resolves to this class's own Reset, not to that of a class derived
// from it.
WrongWayVoiceMessage::WrongWayVoiceMessage() : VoiceMessage(kMaxSounds) { Reset(); }

// Leaves both pauses alone, since they are configuration and not part of a request.
void WrongWayVoiceMessage::Reset()
{
    VoiceMessage::Reset();
    m_requested = 0;
}

// Unknown children are skipped, and a missing or unreadable pause keeps its earlier value; neither
// makes the load fail.
bool WrongWayVoiceMessage::LoadMessageConfig(const CXR_XmlElement* element)
{
    for (CXR_XmlElement* child : SoundXml::ElementChildren(element)) {
        if (SoundXml::NameIs(child, "FirstPauseTimeThreshold")) ReadFloat(child, m_firstPauseTimeThreshold);
        if (SoundXml::NameIs(child, "PauseTimeThreshold")) ReadFloat(child, m_pauseTimeThreshold);
    }
    return true;
}
