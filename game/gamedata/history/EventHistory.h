// What an event container keeps of its child events: one slot per child event pointing to
// that event's history item, and the repository of items made with the container, one row
// per kind of child event, handed out in order as the events start and taken back by Reset.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/gamedata/history/EventHistoryItems.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/SortedIdMap.h"

namespace GameData {

class EventHistory {
public:
    // Pre-made items of one class for one kind of child event (the container kind's id).
    struct ItemRepositoryRow {
        ItemRepositoryRow() = default;
        ItemRepositoryRow(const ItemRepositoryRow&) = delete;
        ItemRepositoryRow& operator=(const ItemRepositoryRow&) = delete;
        ~ItemRepositoryRow();

        ZUN::CObjectId Id;
        // The items below it are in use.
        int32_t UsedItems = 0;
        ZUN::CGrowableArray<EventHistoryItem*> EventArray;
        ZUN_METADATA_DECLARE(ItemRepositoryRow);
    };
    // One child event's slot; the item belongs to a row.
    struct HistoryRow {
        EventHistoryItem* Item = nullptr;
        ZUN_METADATA_DECLARE(HistoryRow);
    };

    // n empty slots, no rows.
    explicit EventHistory(size_t slotCount = 0);
    virtual ~EventHistory();
    EventHistory(const EventHistory&) = delete;
    EventHistory& operator=(const EventHistory&) = delete;

    // A row of that many new items under the id; false, nothing added, when the id has one.
    bool AddSingleStageRow(const ZUN::CObjectId& rowId, uint32_t itemCount);
    bool AddSuperSingleStageRow(const ZUN::CObjectId& rowId, uint32_t itemCount);
    // Each item's starting list made for that many participants.
    bool AddSuperSingleStageRowWithParticipants(const ZUN::CObjectId& rowId, uint32_t participantCount,
                                                uint32_t itemCount);
    bool AddPowerStageRow(const ZUN::CObjectId& rowId, uint32_t itemCount);
    bool AddRallyRow(const ZUN::CObjectId& rowId, uint32_t itemCount);
    bool AddChampionshipRow(const ZUN::CObjectId& rowId, uint32_t itemCount);
    bool AddTournamentRow(const ZUN::CObjectId& rowId, uint32_t itemCount);

    // The row's next unused item; null for an unknown or exhausted row.
    EventHistoryItem* TakeItem(const ZUN::CObjectId& rowId);
    // The slot takes the row's next item (null when there is none) and answers it. A slot
    // out of range takes nothing and answers null.
    EventHistoryItem* SetHistoryItem(int32_t slot, const ZUN::CObjectId& rowId);
    // Appends every slot's item, nulls included, in slot order.
    void GetHistoryItems(ZUN::CGrowableArray<EventHistoryItem*>& out) const;
    // The descriptor of the slot's item; "INVALID_TYPE" for a slot out of range or empty.
    const ZUN::TypeDescriptor& GetItemTypeDescriptor(int32_t slot) const;
    // The slot's item when it is exactly of that class; null otherwise.
    ChampionshipHistoryItem* GetChampionshipItem(int32_t slot) const;
    RallyHistoryItem* GetRallyItem(int32_t slot) const;
    TournamentHistoryItem* GetTournamentItem(int32_t slot) const;
    // Clears the results of the items handed out and empties the slots; the items come
    // back from the start of their rows.
    void Reset();

    size_t GetSlotCount() const { return m_aHistory.Count(); }
    EventHistoryItem* GetSlot(int32_t slot) const;
    size_t GetRowCount() const { return m_aRepository.Count(); }
    const ItemRepositoryRow* GetRow(size_t index) const { return index < m_aRepository.Count() ? m_aRepository[index] : nullptr; }
    // The id of the row last added for items of that class; null when none.
    const ZUN::CObjectId* FindRowOfItemClass(const ZUN::CObjectId& itemClassId) const { return m_EventMap.Get(itemClassId); }

    ZUN_METADATA_DECLARE(EventHistory);

private:
    template <typename Item, typename... Args>
    bool AddRow(const ZUN::CObjectId& rowId, uint32_t itemCount, const Args&... args);
    ItemRepositoryRow* FindRow(const ZUN::CObjectId& rowId) const;
    template <typename Item>
    Item* ExactItem(int32_t slot) const;

    ZUN::CGrowableArray<ItemRepositoryRow*> m_aRepository;
    SortedIdMap<ZUN::CObjectId> m_EventMap;
    ZUN::CGrowableArray<HistoryRow> m_aHistory;
};

} // namespace GameData
