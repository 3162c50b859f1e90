// The racing team's staff by category: the office's staff ("OFFICE") and the garage's
// mechanics ("GARAGE"), one id per slot, with how many were let go.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

// One category; the empty id marks a free slot.
class CareerStaff {
public:
    // The empty id for a slot past the list.
    const ZUN::CObjectId& GetMember(size_t slot) const;
    void SetMember(const ZUN::CObjectId& id, size_t slot);
    // Empties the first slot holding the id, counted as one firing.
    void FireMember(const ZUN::CObjectId& id);
    void FireAt(size_t slot);
    int32_t GetHiredCount() const;
    void SetUp(const ZUN::CObjectId& category, size_t slotCount);

    ZUN::CGrowableArray<ZUN::CObjectId> Members;
    ZUN::CObjectId StaffCategoryId;
    int32_t FiredMemberCount = 0;
    ZUN_METADATA_DECLARE(CareerStaff);
};

// Every operation on an unknown category does nothing and every query answers 0, false or
// the empty id.
class CareerStaffs {
public:
    CareerStaff* GetCategoryAt(size_t index);
    const CareerStaff* GetCategoryAt(size_t index) const;
    size_t GetCategoryCount() const { return m_aCareerStaffs.Count(); }
    void SetUpCategory(const ZUN::CObjectId& category, size_t index, size_t slotCount);
    // The first category record with that id.
    CareerStaff* FindCategory(const ZUN::CObjectId& category);
    const CareerStaff* FindCategory(const ZUN::CObjectId& category) const;

    size_t GetMemberCount(const ZUN::CObjectId& category) const;
    const ZUN::CObjectId& GetMember(const ZUN::CObjectId& category, size_t slot) const;
    // False also for a slot past the list.
    bool IsSlotFree(const ZUN::CObjectId& category, size_t slot) const;
    // An occupant of the slot is fired first (and counted).
    void Hire(const ZUN::CObjectId& category, const ZUN::CObjectId& id, size_t slot);
    void FireMember(const ZUN::CObjectId& category, const ZUN::CObjectId& id);
    void FireAt(const ZUN::CObjectId& category, size_t slot);
    int32_t GetFiredMemberTotal() const;

    ZUN::CGrowableArray<CareerStaff> m_aCareerStaffs;
    ZUN_METADATA_DECLARE(CareerStaffs);
};

} // namespace GameData
