// The starting list of a stage: a fixed number of entries made with the event, the used
// ones at the front, each a participant and his start position.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/gamedata/events/EventInfo.h"
#include "game/gamedata/results/ParticipantId.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

namespace GameData {

class SingleStageInfo : public EventInfo {
public:
    struct ParticipantInfo {
        ParticipantId Participant;
        int32_t StartPosition = 0;
        ZUN_METADATA_DECLARE(ParticipantInfo);
    };

    // Whether an entry is a given participant's.
    class ParticipantInfoFunctor {
    public:
        explicit ParticipantInfoFunctor(const ParticipantId& participant) : m_Participant(participant) {}
        bool operator()(const ParticipantInfo& info) const { return info.Participant.IsEqual(m_Participant); }

    private:
        ParticipantId m_Participant;
    };

    // All the entries the stage will ever need are made here, so a race allocates none.
    explicit SingleStageInfo(size_t entryCount = 0);

    // Every entry back to default; none used.
    void Reset();
    // The first entry, over all of them, that is the participant's; null when none.
    ParticipantInfo* FindParticipantInfo(const ParticipantId& participant);
    // -1 when the participant is not listed.
    int32_t GetStartPosition(const ParticipantId& participant);
    // The participant's entry, or the first free one taken for him at start position 0;
    // null when every entry is used.
    ParticipantInfo* AddParticipantInfo(const ParticipantId& participant);

    size_t GetEntryCount() const { return m_aParticipantsInfo.Count(); }
    int32_t GetUsedItems() const { return m_iUsedItems; }

    ZUN_METADATA_DECLARE(SingleStageInfo);

private:
    ZUN::CGrowableArray<ParticipantInfo> m_aParticipantsInfo;
    int32_t m_iUsedItems = 0;
};

} // namespace GameData
