// The research departments of the career office (the office and the garage): what each
// research slot is working on and for how many weeks, and the items finished lately, which
// the office pages show once.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

class CareerResearchSlot;

// Told when a slot of its department finishes.
class ICareerResearchOwner {
public:
    virtual ~ICareerResearchOwner() = default;
    virtual void OnResearchFinished(const CareerResearchSlot& slot) = 0;
};

// A slot is free when its weeks spent equal the weeks needed (both 0 once cleared).
class CareerResearchSlot {
public:
    void StartResearch(const ZUN::CObjectId& itemType, const ZUN::CObjectId& itemId, int32_t weeks,
                       const ZUN::CObjectId& extraParam);
    bool IsBusy() const { return CurrentWeek != TotalWeek; }
    // True when these weeks finish the research (the owner is told first); false for a free slot.
    bool AdvanceResearch(int32_t weeks);
    int32_t GetWeeksLeft() const { return CurrentWeek > TotalWeek ? 0 : TotalWeek - CurrentWeek; }
    void ClearResearch();
    void SetOwner(ICareerResearchOwner* owner) { m_pOwner = owner; }

    ZUN::CObjectId ResearchedItemType;
    ZUN::CObjectId ResearchedItemId;
    ZUN::CObjectId ExtraParam;
    int32_t CurrentWeek = 0;
    int32_t TotalWeek = 0;
    ZUN_METADATA_DECLARE(CareerResearchSlot);

private:
    ICareerResearchOwner* m_pOwner = nullptr;
};

// A finished research as the slot held it when it finished.
struct CareerResearchInfo {
    ZUN::CObjectId ResearchedItemType;
    ZUN::CObjectId ResearchedItemId;
    ZUN::CObjectId ExtraParam;
    int32_t m_iWeeksSpent = 0;
    int32_t m_iWeeksLeft = 0;
    int32_t m_iWeeksNeeded = 0;
    ZUN_METADATA_DECLARE(CareerResearchInfo);
};

class CareerResearchSlots {
public:
    void StartResearchInFreeSlot(const ZUN::CObjectId& itemType, const ZUN::CObjectId& itemId, int32_t weeks,
                                 const ZUN::CObjectId& extraParam);
    bool FindFreeSlot(size_t& index) const;
    // Advances every slot; each that finishes is recorded while the latest list has room,
    // and cleared either way.
    void AdvanceWeeks(int32_t weeks);

    // "OFFICE" or "GARAGE".
    ZUN::CObjectId m_oDepartment;
    ZUN::CGrowableArray<CareerResearchSlot> ResearchSlots;
    ZUN::CGrowableArray<CareerResearchInfo> LatestResearchedItems;
    int32_t LatestResearchedItemsCount = 0;
    ZUN_METADATA_DECLARE(CareerResearchSlots);
};

class CareerResearchContainer {
public:
    // Ignored for an entry index past the list. The latest list gets the career settings'
    // "MaxResearchSlot" entries.
    void SetUpResearchDepartment(size_t entry, const ZUN::CObjectId& department, size_t slotCount,
                                 ICareerResearchOwner* owner);
    // The first department with that id; null for an unknown one.
    CareerResearchSlots* FindDepartment(const ZUN::CObjectId& department);
    const CareerResearchSlots* FindDepartment(const ZUN::CObjectId& department) const;
    void AdvanceWeeks(int32_t weeks);

    ZUN::CGrowableArray<CareerResearchSlots> ResearchedSlots;
    ZUN_METADATA_DECLARE(CareerResearchContainer);
};

} // namespace GameData
