/*
 * Turns the arrival request into an index into a fixed list of group names, then plays one of the
 * recordings the configuration gave that group.
 */
#include "game/audio/StageArrivalVoiceMessage.h"

// The order is fixed: ChooseGroup returns positions in this table.
const char* const StageArrivalVoiceMessage::kGroupNames[5] = {"first_stage", "first", "second", "fourth", "ninth"};

StageArrivalVoiceMessage::StageArrivalVoiceMessage() : VoiceMessage(kMaxSounds), m_groups(kGroupNames, 5, kMaxSounds)
{
    Reset();
}

int StageArrivalVoiceMessage::ChooseGroup() const
{
    if (m_request.FirstStage) return 0;
    const int32_t p = m_request.Position;
    if (p <= 0) return -1;
    // Position 3 gives 2 ("second"), 4 and 8 give 3 ("fourth"), 9 gives 4 ("ninth").
    return p == 1 ? 1 : p <= 3 ? 2 : p <= 8 ? 3 : 4;
}

void StageArrivalVoiceMessage::Start()
{
    const int group = ChooseGroup();
    if (group < 0) return;
    PlayOneOf(m_groups.GetAt(size_t(group)).Indices, m_groups.GetAt(size_t(group)).Count);
}

void StageArrivalVoiceMessage::Reset()
{
    VoiceMessage::Reset();
    m_request.Reset();
}

bool StageArrivalVoiceMessage::LoadMessageConfig(const CXR_XmlElement* element)
{
    m_groups.Read(element);
    return true;
}
