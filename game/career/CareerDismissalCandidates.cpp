/*
 * Picks one person by elimination, using the Selected flag of each entry as the working set.
 * SelectNext sets every flag and then runs the narrowing steps, which only clear flags. A step
 * that starts with someone selected leaves at least one, so a list with people in it ends with
 * exactly one. The entries are not moved meanwhile, so the index found can be given to RemoveAt
 * before the next pick.
 */
#include "game/career/CareerDismissalCandidates.h"

#include "game/gamedata/reflection/NamedIds.h"

void CareerDismissalCandidates::RemoveAt(size_t index)
{
    // An index past the end is ignored.
    if (index < m_entries.Count()) m_entries.RemoveAt(index);
}

const CareerDismissalCandidates::Entry* CareerDismissalCandidates::FindFirstSelected() const
{
    for (const Entry& e : m_entries)
        if (e.Selected) return &e;
    return nullptr;
}

size_t CareerDismissalCandidates::CountSelected() const
{
    size_t n = 0;
    for (const Entry& e : m_entries) n += e.Selected ? 1 : 0;
    return n;
}

void CareerDismissalCandidates::SetAllSelected(bool selected)
{
    for (Entry& e : m_entries) e.Selected = selected;
}

void CareerDismissalCandidates::KeepHighestSalary()
{
    const Entry* first = FindFirstSelected();
    if (!first) return;
    // Starts from a selected entry and not from zero, so a wage of zero or less compares
    // correctly. With 300, 500 and 500 selected, the two at 500 stay.
    int32_t highest = first->Salary;
    for (const Entry& e : m_entries)
        if (e.Selected && e.Salary > highest) highest = e.Salary;
    for (Entry& e : m_entries) e.Selected = e.Selected && e.Salary == highest;
}

void CareerDismissalCandidates::PreferOfficeStaff()
{
    // Among the selected ones only: an office member elsewhere in the list must not empty
    // the selection.
    bool anyOffice = false;
    for (const Entry& e : m_entries) anyOffice = anyOffice || (e.Selected && e.Category.IsEqual(GameData::CareerIds::kOffice));
    if (!anyOffice) return;
    for (Entry& e : m_entries) e.Selected = e.Selected && e.Category.IsEqual(GameData::CareerIds::kOffice);
}

void CareerDismissalCandidates::KeepLowestSkill()
{
    const Entry* first = FindFirstSelected();
    if (!first) return;
    // The first selected sum is the starting point; zero would be lower than any positive sum and
    // would leave nobody selected.
    int32_t lowest = first->SkillSum;
    for (const Entry& e : m_entries)
        if (e.Selected && e.SkillSum < lowest) lowest = e.SkillSum;
    for (Entry& e : m_entries) e.Selected = e.Selected && e.SkillSum == lowest;
}

void CareerDismissalCandidates::KeepLastSelected()
{
    bool seen = false;
    // Tests and then lowers the index, so the unsigned counter ends at 0 without wrapping. The
    // first selected entry met from the back is the one kept.
    for (size_t i = m_entries.Count(); i-- > 0;) {
        Entry& e = m_entries[i];
        if (!e.Selected) continue;
        if (seen) e.Selected = false;
        seen = true;
    }
}

int32_t CareerDismissalCandidates::SelectNext()
{
    if (m_entries.Empty()) return -1;
    // Clears what an earlier pick left behind, so each call judges the whole list again.
    SetAllSelected(true);
    // The order of the steps is the order of importance. With wages 500, 500 and 300 the first
    // step leaves two; if only one of them is from the office, the second step settles it and
    // skill is never compared.
    void (CareerDismissalCandidates::*const steps[])() = {&CareerDismissalCandidates::KeepHighestSalary,
                                                           &CareerDismissalCandidates::PreferOfficeStaff,
                                                           &CareerDismissalCandidates::KeepLowestSkill,
                                                           &CareerDismissalCandidates::KeepLastSelected};
    for (auto step : steps) {
        if (CountSelected() <= 1) break;
        (this->*step)();
    }
    if (CountSelected() != 1) return -1;
    // The difference of the two addresses is the entry's index in the list.
    return int32_t(FindFirstSelected() - &m_entries[0]);
}
