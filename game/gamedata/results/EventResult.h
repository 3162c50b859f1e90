// The ranked participant results of one event (stage, rally, championship, tournament,
// career event, challenge, time attack, online race): position = index, 0 the leader.
// The whole pool of items is made when the event is set up and idle ones wait in a cache,
// so adding, removing, clearing and copying results never allocate during play.
#pragma once
#include <cstdint>

#include "game/gamedata/results/ItemResults.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Memory.h"

class CAbsVehicleResults;

namespace SaveSystem {
struct SerializeContext;
}

namespace GameData {

class OLPlayerData;
class OLSingleStageItemResult;
class SuperSingleStageItemResults;
class TournamentItemResults;

class EventResult {
public:
    EventResult() = default;
    // Deletes every item of the results and of the cache.
    virtual ~EventResult();
    EventResult(const EventResult&) = delete;
    EventResult& operator=(const EventResult&) = delete;

    // Re-initialises a participant's item from his race; the base takes no race results.
    virtual bool SetResult(const ParticipantId& participant, const ZUN::CObjectId& gameObjId,
                           const CAbsVehicleResults& vehicleResults, bool isStatic);

    // Null when the position is not below the count.
    ItemResults* GetResult(uint32_t index) const;
    uint32_t GetCount() const { return uint32_t(m_aResults.Count()); }
    // The first position, from 0, of the participant; -1 when absent.
    int32_t FindResultIndex(const ParticipantId& participant) const;
    ItemResults* FindResult(const ParticipantId& participant) const;
    const ZUN::CObjectId& GetItemClassId() const { return m_oItemClassId; }
    uint32_t GetMaxDim() const { return m_uiMaxDim; }
    uint32_t GetCacheCount() const { return uint32_t(m_aCache.Count()); }

    // Makes the pool: n default items of class T in the cache. False, with nothing changed,
    // when the result holds items already.
    template <typename T>
    bool CreateItems(uint32_t n);
    // The pools of each record class.
    bool CreateSingleStageItems(uint32_t n);
    bool CreateChallengeItems(uint32_t n);
    bool CreateRallyItems(uint32_t n);
    bool CreateChampItems(uint32_t n);
    bool CreateTournamentItems(uint32_t n);
    bool CreateTimeAttackItems(uint32_t n);
    bool CreateSuperSingleStageItems(uint32_t n);
    bool CreatePowerStageItems(uint32_t n);
    bool CreateCareerEventItems(uint32_t n);
    bool CreateOLSingleStageItems(uint32_t n);

    // Online race results only: lists the player under his 64-bit online id with his
    // driver as game object, and gives his record a copy of his data. False, nothing
    // changed, for a result of another record class, a player already listed or a full pool.
    bool AddParticipantResult(const OLPlayerData& player);
    // Online race results only: the first record, from the leader down, whose player
    // dropped out of the race; null when none did.
    OLSingleStageItemResult* FindFirstDisconnected() const;

    // Null past the count or when the item is not exactly a super special stage record.
    SuperSingleStageItemResults* GetSuperSingleStageResult(uint32_t index) const;
    // Null past the count, for an absent participant, or when the item is not exactly a
    // tournament record.
    TournamentItemResults* GetTournamentResult(uint32_t index) const;
    TournamentItemResults* FindTournamentResult(const ParticipantId& participant) const;

    // The last cached item, cleared, for a participant not listed yet, at the end of the
    // ranking. False when he is listed or the cache is empty.
    bool AddResult(const ParticipantId& participant, const ZUN::CObjectId& gameObjId);
    // The participant's item, reset, back to the cache; the others keep their order.
    bool RemoveResult(const ParticipantId& participant);
    // Clears every item that is not static, or every item with the flag.
    bool ResetItems(bool includeStatic);
    // Without destroy, every item reset and back to the cache; with it, every item deleted
    // and the storage released (the capacity and the item class stay).
    bool Clear(bool destroy);
    // Item-by-item copy of the other without allocating. False, with nothing changed, when
    // the pool is smaller than the other's results or an item would refuse its counterpart.
    bool CopyFrom(const EventResult& other);
    // Makes the target a deep copy, with items of its own.
    void CloneInto(EventResult& target) const;
    // Lets each item here add its outcome in one event's result; participants absent from
    // that event are skipped.
    void AccumulateFrom(const EventResult& eventResult);
    void SwapResults(uint32_t a, uint32_t b);

    // The event result's own saved form holds the two counts, then one entry per slot:
    // the results in order, then the cache. Before the entries are read back, the items
    // held are handed out again in that order, the first `resultCount` to the results.
    // False, nothing changed, when the counts ask for more items than the pool holds;
    // items beyond the counts stay at the end of the cache.
    bool PrepareLoad(uint32_t resultCount, uint32_t cacheCount);
    // The slot of saved entry i (results, then cache); null past the last.
    ItemResults** GetSavedSlot(uint32_t entry);
    // The saved form through the save stream: the counts, then each slot's reference and
    // its record. A load reads into a copy and keeps it only when the whole read
    // succeeded up to the check word that closes the result, so a short or damaged save
    // leaves the result as it was; the records loaded then run their "OnPostLoad".
    void Serialize(SaveSystem::SerializeContext& context);

    ZUN_METADATA_DECLARE(EventResult);

private:
    void DestroyItems();

    ZUN::CGrowableArray<ItemResults*> m_aResults;
    ZUN::CObjectId m_oItemClassId;
    uint32_t m_uiMaxDim = 0;
    ZUN::CGrowableArray<ItemResults*> m_aCache;
};

template <typename T>
bool EventResult::CreateItems(uint32_t n)
{
    if (!m_aResults.Empty() || !m_aCache.Empty()) return false;
    if (!m_aResults.Reserve(n) || !m_aCache.Reserve(n)) return false;
    m_uiMaxDim = n;
    m_oItemClassId = T().GetTypeDescriptor()->GetId();
    for (uint32_t i = 0; i < n; ++i) {
        T* item = MemNew<T>();
        if (!item) break;
        m_aCache.PushBack(item);
    }
    return true;
}

} // namespace GameData
