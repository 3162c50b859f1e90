// The co-driver reading a pace-note call: up to eight note words said one after the other,
// each at the earliest "m_pauseBetweenNotes" frames after the previous one started and never
// while it is still being said.
#pragma once
#include <cstdint>

#include "game/audio/VoiceEventList.h"
#include "game/audio/VoiceMessage.h"
#include "game/audio/VoiceRequests.h"

class PacenoteVoiceMessage : public VoiceMessage {
public:
    static constexpr int kMaxSounds = 96;
    PacenoteVoiceMessage();

    void SetRequest(const VoicePacenoteRequest& request) { m_request = request; }
    const VoicePacenoteRequest& GetRequest() const { return m_request; }
    void Start() override;
    // While the sequence runs, not only while one word sounds.
    bool IsPlaying() const override { return m_sequence; }
    void Update() override;
    void Reset() override;
    bool LoadMessageConfig(const CXR_XmlElement* element) override;
    bool Prepare() override;
    void Play() override;

    const VoiceEventList& GetEvents() const { return m_events; }
    uint32_t GetPauseBetweenNotes() const { return m_pauseBetweenNotes; }
    int GetNotePosition() const { return m_notePosition; }

private:
    // The current sound becomes the first recording of the note's event; false when the
    // note is unknown or names none.
    bool SelectNote(const ZUN::CObjectId& id);

    VoicePacenoteRequest m_request;
    VoiceEventList m_events{100};
    int m_notePosition = 0;
    uint32_t m_framesSinceNote = 0;
    uint32_t m_pauseBetweenNotes = 0;
    bool m_sequence = false;
};
