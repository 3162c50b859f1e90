// The people the office may let go when the wages cannot be paid: one entry per occupied
// member slot, departments and slots in order, and the rule that picks the next one to go
// (the highest wage; among equals the office's people; then the lowest skill sum; then the
// last listed).
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

class CareerDismissalCandidates {
public:
    struct Entry {
        ZUN::CObjectId Member;
        ZUN::CObjectId Category;
        int32_t Salary = 0;
        int32_t SkillSum = 0;
        bool Selected = true;
    };

    void Add(const Entry& entry) { m_entries.PushBack(entry); }
    void RemoveAt(size_t index);
    size_t Count() const { return m_entries.Count(); }
    bool Empty() const { return m_entries.Empty(); }
    // Null past the count.
    const Entry* GetEntry(size_t index) const { return index < m_entries.Count() ? &m_entries[index] : nullptr; }
    const Entry* FindFirstSelected() const;
    size_t CountSelected() const;

    void SetAllSelected(bool selected);
    // The narrowing steps, each on the selected entries only.
    void KeepHighestSalary();
    void PreferOfficeStaff();
    void KeepLowestSkill();
    void KeepLastSelected();

    // Selects everyone and narrows step by step while more than one stays selected; the
    // index of the one left, or -1 when the list is empty.
    int32_t SelectNext();

private:
    ZUN::CGrowableArray<Entry> m_entries;
};
