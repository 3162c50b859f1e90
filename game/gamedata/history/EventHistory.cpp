// The history of an event container's child events.
#include "game/gamedata/history/EventHistory.h"

namespace GameData {

// Builds pools of history items ahead of time and lends them to numbered slots. Each pool is a row
// of items of one class, made by an Add...Row call, and SetHistoryItem moves the next unused item
// of a row into a slot. The rows own their items and EventHistory owns the rows, while slots only
// borrow pointers. Reset empties the slots and makes the same items available again without
// freeing them, so rows have to be added once, before slots are filled from them.
EventHistory::ItemRepositoryRow::~ItemRepositoryRow()
{
    for (EventHistoryItem* item : EventArray) MemDeleteObject(item);
}

EventHistory::EventHistory(size_t slotCount) { m_aHistory.Resize(slotCount); }

EventHistory::~EventHistory()
{
    // Only the rows are deleted: the slots point at the same items, and deleting through them too
    // would free an item twice.
    for (ItemRepositoryRow* row : m_aRepository) MemDeleteObject(row);
}

template <typename Item, typename... Args>
bool EventHistory::AddRow(const ZUN::CObjectId& rowId, uint32_t itemCount, const Args&... args)
{
    // FindRow returns the first match, so a second row with the same id could never be reached.
    if (FindRow(rowId)) return false;
    ItemRepositoryRow* row = MemNew<ItemRepositoryRow>();
    if (!row) return false;
    row->Id = rowId;
    row->EventArray.Reserve(itemCount);
    for (uint32_t i = 0; i < itemCount; ++i) {
        // Every item of the row is constructed with the same arguments.
        Item* item = MemNew<Item>(args...);
        if (!item || !row->EventArray.PushBack(item)) {
            // This item did not get into the row, so it is deleted on its own; the row's
            // destructor then frees those pushed before it.
            MemDeleteObject(item);
            MemDeleteObject(row);
            return false;
        }
    }
    // Until this succeeds the row belongs to this function. The class map is written afterwards,
    // so a failed row leaves no entry there.
    if (!m_aRepository.PushBack(row)) {
        MemDeleteObject(row);
        return false;
    }
    // A later row of the same class takes the class over.
    m_EventMap.InsertOrAssign(Item::kType.GetId(), rowId);
    return true;
}

bool EventHistory::AddSingleStageRow(const ZUN::CObjectId& rowId, uint32_t itemCount)
{
    return AddRow<SingleStageHistoryItem>(rowId, itemCount);
}

bool EventHistory::AddSuperSingleStageRow(const ZUN::CObjectId& rowId, uint32_t itemCount)
{
    return AddRow<SuperSingleStageHistoryItem>(rowId, itemCount);
}

bool EventHistory::AddSuperSingleStageRowWithParticipants(const ZUN::CObjectId& rowId, uint32_t participantCount,
                                                          uint32_t itemCount)
{
    // Note the swapped order: itemCount sets how many items are made, and participantCount goes to
    // each item's constructor.
    return AddRow<SuperSingleStageHistoryItem>(rowId, itemCount, size_t(participantCount));
}

bool EventHistory::AddPowerStageRow(const ZUN::CObjectId& rowId, uint32_t itemCount)
{
    return AddRow<PowerStageHistoryItem>(rowId, itemCount);
}

bool EventHistory::AddRallyRow(const ZUN::CObjectId& rowId, uint32_t itemCount)
{
    return AddRow<RallyHistoryItem>(rowId, itemCount);
}

bool EventHistory::AddChampionshipRow(const ZUN::CObjectId& rowId, uint32_t itemCount)
{
    return AddRow<ChampionshipHistoryItem>(rowId, itemCount);
}

bool EventHistory::AddTournamentRow(const ZUN::CObjectId& rowId, uint32_t itemCount)
{
    return AddRow<TournamentHistoryItem>(rowId, itemCount);
}

EventHistory::ItemRepositoryRow* EventHistory::FindRow(const ZUN::CObjectId& rowId) const
{
    for (ItemRepositoryRow* row : m_aRepository)
        if (row->Id.IsEqual(rowId)) return row;
    return nullptr;
}

// Hands out a row's items in array order and has no way to give one back; only Reset rewinds the
// count. A row of 2 items yields item 0, item 1, then null. The count is reflected and saved,
// hence the check of both its ends.
EventHistoryItem* EventHistory::TakeItem(const ZUN::CObjectId& rowId)
{
    ItemRepositoryRow* row = FindRow(rowId);
    if (!row || row->UsedItems < 0 || size_t(row->UsedItems) >= row->EventArray.Count()) return nullptr;
    return row->EventArray[size_t(row->UsedItems++)];
}

EventHistoryItem* EventHistory::SetHistoryItem(int32_t slot, const ZUN::CObjectId& rowId)
{
    // Checked before TakeItem, so a bad slot number does not use up an item.
    if (slot < 0 || size_t(slot) >= m_aHistory.Count()) return nullptr;
    // An unknown or used-up row puts null in the slot, replacing what was there. An item replaced
    // this way still counts as used until Reset.
    return m_aHistory[size_t(slot)].Item = TakeItem(rowId);
}

void EventHistory::GetHistoryItems(ZUN::CGrowableArray<EventHistoryItem*>& out) const
{
    // Empty slots add a null, so with an empty list passed in, positions match slot numbers.
    // Existing entries of the list are kept.
    for (const HistoryRow& row : m_aHistory) out.PushBack(row.Item);
}

EventHistoryItem* EventHistory::GetSlot(int32_t slot) const
{
    return slot >= 0 && size_t(slot) < m_aHistory.Count() ? m_aHistory[size_t(slot)].Item : nullptr;
}

const ZUN::TypeDescriptor& EventHistory::GetItemTypeDescriptor(int32_t slot) const
{
    const EventHistoryItem* item = GetSlot(slot);
    return item ? *item->GetTypeDescriptor() : kInvalidType;
}

template <typename Item>
Item* EventHistory::ExactItem(int32_t slot) const
{
    EventHistoryItem* item = GetSlot(slot);
    // Compares the exact class id, so an item of a derived class gives null too. The static_cast
    // makes no check of its own and relies on this one.
    return item && item->GetTypeDescriptor()->GetId() == Item::kType.GetId() ? static_cast<Item*>(item) : nullptr;
}

ChampionshipHistoryItem* EventHistory::GetChampionshipItem(int32_t slot) const
{
    return ExactItem<ChampionshipHistoryItem>(slot);
}

RallyHistoryItem* EventHistory::GetRallyItem(int32_t slot) const { return ExactItem<RallyHistoryItem>(slot); }

TournamentHistoryItem* EventHistory::GetTournamentItem(int32_t slot) const
{
    return ExactItem<TournamentHistoryItem>(slot);
}

void EventHistory::Reset()
{
    for (ItemRepositoryRow* row : m_aRepository) {
        // Only items handed out can hold results, so the rest are skipped; the second bound covers
        // a count larger than the array.
        for (int32_t i = 0; i < row->UsedItems && size_t(i) < row->EventArray.Count(); ++i)
            row->EventArray[size_t(i)]->ClearResults();
        row->UsedItems = 0;
    }
    // The rewound rows will lend these items again, and a slot left pointing at one would share it
    // with another slot.
    for (HistoryRow& row : m_aHistory) row.Item = nullptr;
}

ZUN_METADATA_DEFINE(EventHistory::ItemRepositoryRow, "GameData::EventHistory::ItemRepositoryRow")
{
    // Neither the id nor the class map below is saved; both are set by the Add...Row calls.
    c.Member("Id", &EventHistory::ItemRepositoryRow::Id).NotSaved();
    c.Member("UsedItems", &EventHistory::ItemRepositoryRow::UsedItems);
    c.Member("EventArray", &EventHistory::ItemRepositoryRow::EventArray);
}

ZUN_METADATA_DEFINE(EventHistory::HistoryRow, "GameData::EventHistory::HistoryRow")
{
    c.Member("Item", &EventHistory::HistoryRow::Item);
}

ZUN_METADATA_DEFINE(EventHistory, "GameData::EventHistory")
{
    c.Member("Repository", &EventHistory::m_aRepository);
    c.Member("EventMap", &EventHistory::m_EventMap).NotSaved();
    c.Member("History", &EventHistory::m_aHistory);
}

} // namespace GameData
