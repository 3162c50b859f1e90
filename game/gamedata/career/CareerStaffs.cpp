// Hiring and firing in the team's staff categories.
#include "game/gamedata/career/CareerStaffs.h"

#include "libs/db/IDataContentList.h"

namespace GameData {

ZUN_METADATA_DEFINE(CareerStaff, "GameData::CareerStaff")
{
    c.Member("Members", &CareerStaff::Members);
    c.Member("StaffCategoryId", &CareerStaff::StaffCategoryId);
    c.Member("FiredMemberCount", &CareerStaff::FiredMemberCount);
}

ZUN_METADATA_DEFINE(CareerStaffs, "GameData::CareerStaffs")
{
    c.Member("CareerStaffs", &CareerStaffs::m_aCareerStaffs);
}

// The result refers into the member list or to the shared empty id, so copy it before changing the
// slot or resizing the list.
const ZUN::CObjectId& CareerStaff::GetMember(size_t slot) const
{
    return slot < Members.Count() ? Members[slot] : DB::GetSharedEmptyId();
}

// Overwrites without counting a firing; a caller replacing someone has to go through FireAt first,
// as Hire does.
void CareerStaff::SetMember(const ZUN::CObjectId& id, size_t slot)
{
    if (slot < Members.Count()) Members[slot] = id;
}

void CareerStaff::FireMember(const ZUN::CObjectId& id)
{
    for (size_t i = 0; i < Members.Count(); ++i)
        if (Members[i].IsEqual(id)) {
            FireAt(i);
            return;
        }
}

// Does not look whether the slot is occupied: every call with a valid slot adds to the count,
// which is why Hire tests for an occupant first.
void CareerStaff::FireAt(size_t slot)
{
    if (slot >= Members.Count()) return;
    Members[slot] = ZUN::CObjectId();
    ++FiredMemberCount;
}

int32_t CareerStaff::GetHiredCount() const
{
    int32_t n = 0;
    for (const ZUN::CObjectId& id : Members)
        if (!id.IsEmpty()) ++n;
    return n;
}

// The firing count is left as it was, so setting a category up again does not restart it.
void CareerStaff::SetUp(const ZUN::CObjectId& category, size_t slotCount)
{
    StaffCategoryId = category;
    Members.Resize(slotCount);
}

CareerStaff* CareerStaffs::GetCategoryAt(size_t index)
{
    return index < m_aCareerStaffs.Count() ? &m_aCareerStaffs[index] : nullptr;
}

const CareerStaff* CareerStaffs::GetCategoryAt(size_t index) const
{
    return index < m_aCareerStaffs.Count() ? &m_aCareerStaffs[index] : nullptr;
}

// The category list is not grown here: its owner must have sized it, or the call does nothing.
void CareerStaffs::SetUpCategory(const ZUN::CObjectId& category, size_t index, size_t slotCount)
{
    if (CareerStaff* staff = GetCategoryAt(index)) staff->SetUp(category, slotCount);
}

CareerStaff* CareerStaffs::FindCategory(const ZUN::CObjectId& category)
{
    for (CareerStaff& staff : m_aCareerStaffs)
        if (staff.StaffCategoryId.IsEqual(category)) return &staff;
    return nullptr;
}

const CareerStaff* CareerStaffs::FindCategory(const ZUN::CObjectId& category) const
{
    // The other overload changes nothing in its search, so constness is cast away to share one
    // loop.
    return const_cast<GameData::CareerStaffs*>(this)->FindCategory(category);
}

size_t CareerStaffs::GetMemberCount(const ZUN::CObjectId& category) const
{
    const CareerStaff* staff = FindCategory(category);
    return staff ? staff->Members.Count() : 0;
}

const ZUN::CObjectId& CareerStaffs::GetMember(const ZUN::CObjectId& category, size_t slot) const
{
    const CareerStaff* staff = FindCategory(category);
    return staff ? staff->GetMember(slot) : DB::GetSharedEmptyId();
}

// Checks the bounds itself because GetMember answers the empty id both for a free slot and for a
// slot that does not exist.
bool CareerStaffs::IsSlotFree(const ZUN::CObjectId& category, size_t slot) const
{
    const CareerStaff* staff = FindCategory(category);
    return staff && slot < staff->Members.Count() && staff->Members[slot].IsEmpty();
}

// Hiring into an occupied slot raises the category's firing count by one, while a free slot leaves
// it alone. An invalid slot is turned down before anyone is fired.
void CareerStaffs::Hire(const ZUN::CObjectId& category, const ZUN::CObjectId& id, size_t slot)
{
    CareerStaff* staff = FindCategory(category);
    if (!staff || slot >= staff->Members.Count()) return;
    if (!staff->Members[slot].IsEmpty()) staff->FireAt(slot);
    staff->SetMember(id, slot);
}

void CareerStaffs::FireMember(const ZUN::CObjectId& category, const ZUN::CObjectId& id)
{
    if (CareerStaff* staff = FindCategory(category)) staff->FireMember(id);
}

void CareerStaffs::FireAt(const ZUN::CObjectId& category, size_t slot)
{
    if (CareerStaff* staff = FindCategory(category)) staff->FireAt(slot);
}

// Sums over all categories, office and garage alike. No method here lowers a count, so firing and
// hiring can only make the total grow.
int32_t CareerStaffs::GetFiredMemberTotal() const
{
    int32_t total = 0;
    for (const CareerStaff& staff : m_aCareerStaffs) total += staff.FiredMemberCount;
    return total;
}

} // namespace GameData
