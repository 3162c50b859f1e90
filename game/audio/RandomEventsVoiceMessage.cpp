/*
 * Reads the "RandomEvent" elements into the event list, from which Start takes the entry matching
 * the request and passes its recordings to PlayOneOf.
 */
#include "game/audio/RandomEventsVoiceMessage.h"

#include "libs/soundlib/SoundXml.h"

RandomEventsVoiceMessage::RandomEventsVoiceMessage() : VoiceMessage(kMaxSounds) { Reset(); }

void RandomEventsVoiceMessage::Start()
{
    // An id that matches no event plays nothing and leaves the request in place.
    if (const VoiceEventEntry* event = m_events.Find(m_request.Id)) PlayOneOf(event->Indices, event->Count);
}

void RandomEventsVoiceMessage::Reset()
{
    VoiceMessage::Reset();
    m_request.Reset();
}

bool RandomEventsVoiceMessage::LoadMessageConfig(const CXR_XmlElement* element)
{
    for (CXR_XmlElement* child : SoundXml::ElementChildren(element))
        if (SoundXml::NameIs(child, "RandomEvent")) m_events.ReadEvent(child);
    return true;
}

bool RandomEventsVoiceMessage::Prepare()
{
    m_events.Prepare();
    return true;
}
