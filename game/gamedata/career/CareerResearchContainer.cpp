// Research slots count weeks; a department records what its slots finish and frees them.
#include "game/gamedata/career/CareerResearchContainer.h"

#include "libs/db/CareerQueries.h"

namespace GameData {

// Counts the weeks of running research and hands on what is finished. The container passes the
// weeks to its departments and each department to its slots; a slot that reaches its total tells
// its owner, after which the department notes the item and clears the slot.
// SetUpResearchDepartment sizes a department's arrays and gives it the id by which FindDepartment
// finds it.
ZUN_METADATA_DEFINE(CareerResearchSlot, "GameData::CareerResearchSlot")
{
    c.Member("ResearchedItemType", &CareerResearchSlot::ResearchedItemType);
    c.Member("ResearchedItemId", &CareerResearchSlot::ResearchedItemId);
    c.Member("ExtraParam", &CareerResearchSlot::ExtraParam);
    c.Member("CurrentWeek", &CareerResearchSlot::CurrentWeek);
    c.Member("TotalWeek", &CareerResearchSlot::TotalWeek);
}

ZUN_METADATA_DEFINE(CareerResearchInfo, "GameData::CareerResearchInfo")
{
    c.Member("ResearchedItemType", &CareerResearchInfo::ResearchedItemType);
    c.Member("ResearchedItemId", &CareerResearchInfo::ResearchedItemId);
    c.Member("ExtraParam", &CareerResearchInfo::ExtraParam);
}

ZUN_METADATA_DEFINE(CareerResearchSlots, "GameData::CareerResearchSlots")
{
    // The department id and the slots' owners are not registered; SetUpResearchDepartment supplies
    // them.
    c.Member("ResearchSlots", &CareerResearchSlots::ResearchSlots);
    c.Member("LatestResearchedItems", &CareerResearchSlots::LatestResearchedItems);
    c.Member("LatestResearchedItemsCount", &CareerResearchSlots::LatestResearchedItemsCount);
}

ZUN_METADATA_DEFINE(CareerResearchContainer, "GameData::CareerResearchContainer")
{
    c.Member("ResearchedSlots", &CareerResearchContainer::ResearchedSlots);
}

// Overwrites whatever the slot holds without asking whether it is busy; StartResearchInFreeSlot
// makes that choice.
void CareerResearchSlot::StartResearch(const ZUN::CObjectId& itemType, const ZUN::CObjectId& itemId, int32_t weeks,
                                       const ZUN::CObjectId& extraParam)
{
    ResearchedItemType = itemType;
    ResearchedItemId = itemId;
    ExtraParam = extraParam;
    TotalWeek = weeks;
    CurrentWeek = 0;
}

bool CareerResearchSlot::AdvanceResearch(int32_t weeks)
{
    if (!IsBusy()) return false;
    CurrentWeek += weeks;
    // Reaching the total exactly counts as finished, and so does passing it: 3 of 4 weeks plus 2
    // gives 5 and finishes.
    if (CurrentWeek < TotalWeek) return false;
    // The owner is told while the slot still holds the item and its weeks. Clearing is left to the
    // caller, which still reads them.
    if (m_pOwner) m_pOwner->OnResearchFinished(*this);
    return true;
}

// The owner stays set, so the slot can be used again without another set-up.
void CareerResearchSlot::ClearResearch()
{
    ResearchedItemType = ZUN::CObjectId();
    ResearchedItemId = ZUN::CObjectId();
    ExtraParam = ZUN::CObjectId();
    CurrentWeek = 0;
    TotalWeek = 0;
}

void CareerResearchSlots::StartResearchInFreeSlot(const ZUN::CObjectId& itemType, const ZUN::CObjectId& itemId,
                                                  int32_t weeks, const ZUN::CObjectId& extraParam)
{
    size_t index = 0;
    if (FindFreeSlot(index)) ResearchSlots[index].StartResearch(itemType, itemId, weeks, extraParam);
}

// Picks the lowest free index and leaves the argument untouched when every slot is busy.
bool CareerResearchSlots::FindFreeSlot(size_t& index) const
{
    for (size_t i = 0; i < ResearchSlots.Count(); ++i)
        if (!ResearchSlots[i].IsBusy()) {
            index = i;
            return true;
        }
    return false;
}

void CareerResearchSlots::AdvanceWeeks(int32_t weeks)
{
    for (CareerResearchSlot& slot : ResearchSlots) {
        if (!slot.AdvanceResearch(weeks)) continue;
        // The count is also the next place to fill: at 2 in a list of 3, the item goes to index 2
        // and the count becomes 3. With the list full, further items are not noted, but their
        // slots are still freed.
        if (LatestResearchedItemsCount >= 0 && size_t(LatestResearchedItemsCount) < LatestResearchedItems.Count()) {
            CareerResearchInfo& info = LatestResearchedItems[size_t(LatestResearchedItemsCount++)];
            info.ResearchedItemType = slot.ResearchedItemType;
            info.ResearchedItemId = slot.ResearchedItemId;
            info.ExtraParam = slot.ExtraParam;
            info.m_iWeeksSpent = slot.CurrentWeek;
            info.m_iWeeksLeft = slot.GetWeeksLeft();
            info.m_iWeeksNeeded = slot.TotalWeek;
        }
        // Has to follow the copying, since it empties the very fields read above.
        slot.ClearResearch();
    }
}

void CareerResearchContainer::SetUpResearchDepartment(size_t entry, const ZUN::CObjectId& department,
                                                      size_t slotCount, ICareerResearchOwner* owner)
{
    // Entries are not created here; an index past the end changes nothing.
    if (entry >= ResearchedSlots.Count()) return;
    CareerResearchSlots& slots = ResearchedSlots[entry];
    slots.m_oDepartment = department;
    slots.ResearchSlots.Resize(slotCount);
    const DB::CareerSettings* settings = DB::GetCareerSettings();
    const int32_t latest = settings ? settings->m_iMaxResearchSlot : 0;
    // A negative setting is taken as 0, as the cast would turn it into a huge size.
    slots.LatestResearchedItems.Resize(latest > 0 ? size_t(latest) : 0);
    // Comes after the resize so that newly added slots get the owner too.
    for (CareerResearchSlot& slot : slots.ResearchSlots) slot.SetOwner(owner);
}

CareerResearchSlots* CareerResearchContainer::FindDepartment(const ZUN::CObjectId& department)
{
    for (CareerResearchSlots& slots : ResearchedSlots)
        if (slots.m_oDepartment.IsEqual(department)) return &slots;
    return nullptr;
}

const CareerResearchSlots* CareerResearchContainer::FindDepartment(const ZUN::CObjectId& department) const
{
    // Shares the one search; the cast does no harm because that search changes nothing and the
    // result is const again.
    return const_cast<CareerResearchContainer*>(this)->FindDepartment(department);
}

void CareerResearchContainer::AdvanceWeeks(int32_t weeks)
{
    for (CareerResearchSlots& slots : ResearchedSlots) slots.AdvanceWeeks(weeks);
}

} // namespace GameData
