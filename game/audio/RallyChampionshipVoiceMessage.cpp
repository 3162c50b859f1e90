/*
 * Looks up the requested event in Start and hands its recordings to PlayOneOf; an id with no event
 * starts nothing. LoadMessageConfig fills the event list that Start searches.
 */
#include "game/audio/RallyChampionshipVoiceMessage.h"

#include "libs/soundlib/SoundXml.h"

RallyChampionshipVoiceMessage::RallyChampionshipVoiceMessage() : VoiceMessage(kMaxSounds) { Reset(); }

void RallyChampionshipVoiceMessage::Start()
{
    if (const VoiceEventEntry* event = m_events.Find(m_request.Id)) PlayOneOf(event->Indices, event->Count);
}

void RallyChampionshipVoiceMessage::Reset()
{
    // The request is reset along with the base state, so SetRequest must be called again before
    // the next Start.
    VoiceMessage::Reset();
    m_request.Reset();
}

bool RallyChampionshipVoiceMessage::LoadMessageConfig(const CXR_XmlElement* element)
{
    for (CXR_XmlElement* child : SoundXml::ElementChildren(element))
        if (SoundXml::NameIs(child, "RallyChampionshipEvent")) m_events.ReadEvent(child);
    return true;
}

bool RallyChampionshipVoiceMessage::Prepare()
{
    m_events.Prepare();
    return true;
}
