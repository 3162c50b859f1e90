// What an event keeps of one of its child events (a stage of a rally, a rally of a
// championship, a heat of a tournament): that event's results and the seed its simulated
// results were drawn with. Items are made with the container, results pool included, and
// handed out as the events start, so nothing is allocated during play.
#pragma once
#include <cstdint>

#include "game/gamedata/reflection/TypeDescriptors.h"
#include "libs/genericlib/Metadata.h"

namespace GameData {

class EventResult;

class EventHistoryItem {
public:
    // Every item's result pool holds a full field.
    static constexpr uint32_t kPoolSize = 21;

    EventHistoryItem() = default;
    EventHistoryItem(const EventHistoryItem&) = delete;
    EventHistoryItem& operator=(const EventHistoryItem&) = delete;
    virtual ~EventHistoryItem() = default;

    virtual const EventResult& GetResults() const = 0;
    virtual EventResult& GetResults() = 0;
    // False when the item's pool cannot hold the source's results (nothing changed then).
    virtual bool CopyResultsFrom(const EventResult& source);
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const = 0;
    // Clears every participant that is not static.
    virtual bool ResetResults() = 0;
    // Every participant back to the pool; the pool stays.
    virtual bool ClearResults() = 0;
    // A new item of the same class with a deep copy of the results and the seed; null when
    // none could be had. Owned by the caller.
    virtual EventHistoryItem* Clone() const = 0;
    // The result CopyResultsFrom copies into.
    virtual EventResult& GetResultTarget() = 0;

    uint64_t GetClassId() const { return StructIdOf(*GetTypeDescriptor()); }
    int32_t GetRandomSeed() const { return m_iRandomSeed; }
    void SetRandomSeed(int32_t seed) { m_iRandomSeed = seed; }

    ZUN_METADATA_DECLARE(EventHistoryItem);

protected:
    int32_t m_iRandomSeed = 0;
};

} // namespace GameData
