/*
 * Maps the finish request to one of nine named groups, the outcome going before the position, and
 * plays one of the recordings the configuration gave that group.
 */
#include "game/audio/StageFinishVoiceMessage.h"

// ChooseGroup relies on this order: outcomes 0 to 4 come first, the position groups start at 5.
const char* const StageFinishVoiceMessage::kGroupNames[9] = {
    "win_championship", "win_career_event", "win_rally", "firststage_eventloosed", "nocross_finishline",
    "first",            "second",           "fourth",    "ninth"};

StageFinishVoiceMessage::StageFinishVoiceMessage() : VoiceMessage(kMaxSounds), m_groups(kGroupNames, 9, kMaxSounds)
{
    Reset();
}

int StageFinishVoiceMessage::ChooseGroup() const
{
    // An outcome outside 0 to 4 leaves the choice to the position.
    if (m_request.Outcome >= 0 && m_request.Outcome <= 4) return m_request.Outcome;
    const int32_t p = m_request.Position;
    if (p <= 0) return -1;
    return p == 1 ? 5 : p <= 3 ? 6 : p <= 8 ? 7 : 8;
}

void StageFinishVoiceMessage::Start()
{
    const int group = ChooseGroup();
    if (group < 0) return;
    PlayOneOf(m_groups.GetAt(size_t(group)).Indices, m_groups.GetAt(size_t(group)).Count);
}

void StageFinishVoiceMessage::Reset()
{
    VoiceMessage::Reset();
    m_request.Reset();
}

bool StageFinishVoiceMessage::LoadMessageConfig(const CXR_XmlElement* element)
{
    m_groups.Read(element);
    return true;
}
