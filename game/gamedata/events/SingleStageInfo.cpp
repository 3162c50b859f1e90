// The starting list of a stage.
#include "game/gamedata/events/SingleStageInfo.h"

namespace GameData {

// Keeps a stage's participants in an array that gets its size here and is not resized by the other
// methods. m_iUsedItems is both the number of entries taken and the index of the next free one, so
// adding fills the array from the front, while lookups walk all of it.
SingleStageInfo::SingleStageInfo(size_t entryCount) { m_aParticipantsInfo.Resize(entryCount); }

void SingleStageInfo::Reset()
{
    // Entries are overwritten in place, so a pointer returned earlier still points into the array
    // but now sees a default entry.
    for (ParticipantInfo& info : m_aParticipantsInfo) info = ParticipantInfo{};
    m_iUsedItems = 0;
}

SingleStageInfo::ParticipantInfo* SingleStageInfo::FindParticipantInfo(const ParticipantId& participant)
{
    ParticipantInfoFunctor is(participant);
    for (ParticipantInfo& info : m_aParticipantsInfo)
        if (is(info)) return &info;
    return nullptr;
}

int32_t SingleStageInfo::GetStartPosition(const ParticipantId& participant)
{
    const ParticipantInfo* info = FindParticipantInfo(participant);
    // A new entry starts at position 0, so -1 keeps "not listed" apart from "listed at 0".
    return info ? info->StartPosition : -1;
}

SingleStageInfo::ParticipantInfo* SingleStageInfo::AddParticipantInfo(const ParticipantId& participant)
{
    if (ParticipantInfo* known = FindParticipantInfo(participant)) return known;
    // The count is a reflected member and is checked against the array before it is used as an
    // index. With 3 entries and 3 used, the result is null.
    if (m_iUsedItems < 0 || size_t(m_iUsedItems) >= m_aParticipantsInfo.Count()) return nullptr;
    ParticipantInfo& info = m_aParticipantsInfo[size_t(m_iUsedItems++)];
    info.Participant = participant;
    info.StartPosition = 0;
    return &info;
}

} // namespace GameData

ZUN_METADATA_DEFINE(GameData::SingleStageInfo::ParticipantInfo, "GameData::SingleStageInfo::ParticipantInfo")
{
    c.Member("Participant", &GameData::SingleStageInfo::ParticipantInfo::Participant);
    c.Member("StartPosition", &GameData::SingleStageInfo::ParticipantInfo::StartPosition);
}

ZUN_METADATA_DEFINE(GameData::SingleStageInfo, "GameData::SingleStageInfo")
{
    c.Member("ParticipantsInfo", &GameData::SingleStageInfo::m_aParticipantsInfo);
    c.Member("UsedItems", &GameData::SingleStageInfo::m_iUsedItems);
}
