// Names the live statistics objects of the game data: found by their type id by the game
// modes and pages that write them, and published by name for the unlock conditions'
// queries ("GameStats_StatsContainer/Race/Position").
#pragma once
#include <cstdint>

#include "libs/db/progression/Statistic.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"

namespace ZUN::Metadata {
class Class;
}

namespace dblib {

class GameStatsRegistry {
public:
    struct Entry {
        uint64_t uiTypeId = 0;
        Statistic* pObject = nullptr; // not owned
        ZUN::TString szName;          // published under this name; empty until registered
        ZUN::Metadata::Class* pClass = nullptr;
    };

    GameStatsRegistry() = default;
    GameStatsRegistry(const GameStatsRegistry&) = delete;
    GameStatsRegistry& operator=(const GameStatsRegistry&) = delete;

    // The object registered under the type id, or null.
    Statistic* Find(uint64_t typeId) const
    {
        size_t at = LowerBound(typeId);
        return at < m_entries.Count() && m_entries[at].uiTypeId == typeId ? m_entries[at].pObject : nullptr;
    }
    // Files the object under its own type id and publishes it under the name with its
    // class. A second object of the same type id takes the entry's place (and its name,
    // the old name no longer published). The object must start with its Statistic part.
    bool Register(const char* name, Statistic* object, ZUN::Metadata::Class* cls);
    // Removes the object's entry and its published name; nothing when it has none.
    void Unregister(Statistic* object, ZUN::Metadata::Class* cls);
    // The object slot of the entry of the type id, added (without name) when missing;
    // null when the table could not grow.
    Statistic** GetOrAdd(uint64_t typeId);

    size_t GetCount() const { return m_entries.Count(); }
    const Entry& GetEntry(size_t index) const { return m_entries[index]; }

private:
    // Ids ordered as unsigned numbers: high word first, then low word.
    size_t LowerBound(uint64_t typeId) const
    {
        size_t lo = 0, hi = m_entries.Count();
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            if (m_entries[mid].uiTypeId < typeId)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    Entry* FindOrAdd(uint64_t typeId);

    ZUN::CGrowableArray<Entry> m_entries;
};

// The one registry of the program, made on first use.
GameStatsRegistry* GetGameStatsRegistry();

} // namespace dblib
