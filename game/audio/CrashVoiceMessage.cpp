/*
 * Answers a crash request with one of the recordings configured for it. Loading the configuration
 * fills the event list, and Start looks up the request's Id there and hands that entry's indices
 * to PlayOneOf.
 */
#include "game/audio/CrashVoiceMessage.h"

#include "libs/soundlib/SoundXml.h"

CrashVoiceMessage::CrashVoiceMessage() : VoiceMessage(kMaxSounds) { Reset(); }

// An Id without an entry starts nothing, like an inactive request.
void CrashVoiceMessage::Start()
{
    if (!m_request.Active) return;
    if (const VoiceEventEntry* event = m_events.Find(m_request.Id)) PlayOneOf(event->Indices, event->Count);
}

// The thresholds and the event list stay, so the message can take a new request without loading
// again.
void CrashVoiceMessage::Reset()
{
    VoiceMessage::Reset();
    m_request.Reset();
}

bool CrashVoiceMessage::LoadMessageConfig(const CXR_XmlElement* element)
{
    for (CXR_XmlElement* child : SoundXml::ElementChildren(element)) {
        if (SoundXml::NameIs(child, "IntensityThreshold"))
            ReadFloat(child, m_intensityThreshold);
        else if (SoundXml::NameIs(child, "PauseTimeThreshold"))
            ReadFloat(child, m_pauseTimeThreshold);
        else if (SoundXml::NameIs(child, "CrashEvents"))
            for (CXR_XmlElement* event : SoundXml::ElementChildren(child)) m_events.ReadEvent(event);
    }
    return true;
}

bool CrashVoiceMessage::Prepare()
{
    m_events.Prepare();
    return true;
}
