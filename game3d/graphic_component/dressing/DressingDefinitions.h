// A table of dressing definitions of one kind, kept in the order the files gave them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename Entry>
class TDressingDefinitions {
public:
    // The first definition of the id; null when none has it.
    const Entry* FindById(uint64_t id) const
    {
        for (const Entry& e : m_entries)
            if (e.m_id.Get64() == id) return &e;
        return nullptr;
    }
    void Add(const Entry& entry) { m_entries.push_back(entry); }
    size_t GetCount() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};
