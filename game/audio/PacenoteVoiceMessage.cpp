/*
 * Speaks a request word by word. Start plays the first word, and each Update counts a frame and
 * moves to the next word once the current one is silent and the pause has passed. Play raises
 * m_sequence and Reset lowers it, so the message counts as playing through the gaps between words.
 * Reset also resets the request, so SetRequest has to come before each Start.
 */
#include "game/audio/PacenoteVoiceMessage.h"

#include "libs/soundlib/Sound.h"
#include "libs/soundlib/SoundXml.h"

PacenoteVoiceMessage::PacenoteVoiceMessage() : VoiceMessage(kMaxSounds) { Reset(); }

bool PacenoteVoiceMessage::SelectNote(const ZUN::CObjectId& id)
{
    const VoiceEventEntry* event = m_events.Find(id);
    if (!event || event->Count <= 0 || event->Indices.empty()) return false;
    // Pace notes never draw: a word has one recording.
    m_currentSound = event->Indices[0];
    return true;
}

void PacenoteVoiceMessage::Start()
{
    m_notePosition = 0;
    if (m_request.NoteCount <= 0 || !SelectNote(m_request.Notes[0].Id)) {
        Reset();
        return;
    }
    if (IsUsable(m_currentSound))
        Play();
    else
        Reset();
}

void PacenoteVoiceMessage::Play()
{
    VoiceMessage::Play();
    m_sequence = true;
}

void PacenoteVoiceMessage::Update()
{
    CXR_Sound* sound = IsUsable(m_currentSound) ? GetSound(m_currentSound) : nullptr;
    const bool playing = sound && sound->IsPlaying();
    // The count is capped at kMaxNotes so that m_notePosition cannot index past the request's
    // notes.
    const int count = m_request.NoteCount < int32_t(VoicePacenoteRequest::kMaxNotes) ? m_request.NoteCount
                                                                                    : int32_t(VoicePacenoteRequest::kMaxNotes);
    // At the last word nothing is left to step to: the updates only wait for it to fall silent,
    // then end the sequence.
    if (m_notePosition >= count - 1 || m_notePosition < 0) {
        if (!playing) Reset();
        return;
    }
    ++m_framesSinceNote;
    if (!IsUsable(m_currentSound)) return;
    // With a pause of 10 the counter must reach 11, so the next word starts on the eleventh update
    // at the earliest, later if the current one still sounds.
    if (playing || m_framesSinceNote <= m_pauseBetweenNotes) {
        if (playing) {
            ApplyGain(sound);
            sound->Update(0, false);
        }
        return;
    }
    ++m_notePosition;
    m_framesSinceNote = 0;
    const ZUN::CObjectId& id = m_request.Notes[m_notePosition].Id;
    // An empty word is a pause: the sequence goes on with the next one.
    if (id.IsEmpty()) return;
    if (!SelectNote(id)) return;
    if (IsUsable(m_currentSound))
        Play();
    else
        Reset();
}

void PacenoteVoiceMessage::Reset()
{
    VoiceMessage::Reset();
    m_framesSinceNote = 0;
    m_notePosition = 0;
    m_sequence = false;
    m_request.Reset();
}

bool PacenoteVoiceMessage::LoadMessageConfig(const CXR_XmlElement* element)
{
    for (CXR_XmlElement* child : SoundXml::ElementChildren(element)) {
        if (SoundXml::NameIs(child, "m_pauseBetweenNotes")) {
            int32_t pause = int32_t(m_pauseBetweenNotes);
            ReadInt(child, pause);
            // A negative pause becomes 0; cast directly, -1 would turn into 4294967295 frames and
            // hold back the next word.
            m_pauseBetweenNotes = pause < 0 ? 0u : uint32_t(pause);
        } else if (SoundXml::NameIs(child, "NoteEvents")) {
            for (CXR_XmlElement* note : SoundXml::ElementChildren(child))
                if (SoundXml::NameIs(note, "NoteEvent")) m_events.ReadEvent(note);
        }
    }
    return true;
}

bool PacenoteVoiceMessage::Prepare()
{
    m_events.Prepare();
    return true;
}
