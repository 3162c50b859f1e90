/*
 * Looks up the requested event id among the events read from the configuration and plays one of
 * its recordings; an id without an entry plays nothing.
 */
#include "game/audio/SplitTimesVoiceMessage.h"

#include "libs/soundlib/SoundXml.h"

SplitTimesVoiceMessage::SplitTimesVoiceMessage() : VoiceMessage(kMaxSounds) { Reset(); }

void SplitTimesVoiceMessage::Start()
{
    if (const VoiceEventEntry* event = m_events.Find(m_request.Id)) PlayOneOf(event->Indices, event->Count);
}

void SplitTimesVoiceMessage::Reset()
{
    VoiceMessage::Reset();
    m_request.Reset();
}

bool SplitTimesVoiceMessage::LoadMessageConfig(const CXR_XmlElement* element)
{
    // Children of other names are skipped, and a configuration without events still loads.
    for (CXR_XmlElement* child : SoundXml::ElementChildren(element))
        if (SoundXml::NameIs(child, "SplitTimeEvent")) m_events.ReadEvent(child);
    return true;
}

bool SplitTimesVoiceMessage::Prepare()
{
    m_events.Prepare();
    return true;
}
