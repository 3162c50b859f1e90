// A table of dressing definitions of one kind, kept in the order the files gave them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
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
    // The dressing builders index a table with 16 bits: it holds fewer than 65,536.
    static constexpr size_t kMaxCount = 0xFFFF;

    // False, and nothing added, once the table is full.
    bool Add(const Entry& entry)
    {
        if (m_entries.size() >= kMaxCount) return false;
        m_entries.push_back(entry);
        return true;
    }
    // Whether `count` more definitions fit; when not, `error` gets the file and the reason.
    bool HasRoomFor(size_t count, const char* path, const char* kind, std::string* error) const
    {
        if (count <= kMaxCount - m_entries.size()) return true;
        if (error) {
            *error = std::string(path ? path : "") + ": " + std::to_string(count) + " " + kind +
                     " definitions do not fit beside the " + std::to_string(m_entries.size()) +
                     " held (at most " + std::to_string(kMaxCount) + "); the file adds nothing";
        }
        return false;
    }
    size_t GetCount() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};

// A list read from a dressing list file: its entries, and its common definitions, of which
// the first is the one every entry uses (found through the list, so it stays valid when a
// later file adds more).
template <typename Entry, typename Common>
class TDressingList : public TDressingDefinitions<Entry> {
public:
    // The first common definition; null while no file gave one.
    const Common* GetCommonDefinition() const { return m_commons.empty() ? nullptr : &m_commons.front(); }
    size_t GetCommonCount() const { return m_commons.size(); }
    const Common& GetCommonAt(size_t index) const { return m_commons[index]; }
    void AddCommon(const Common& common) { m_commons.push_back(common); }
    void ClearAll()
    {
        this->Clear();
        m_commons.clear();
    }

private:
    std::vector<Common> m_commons;
};
