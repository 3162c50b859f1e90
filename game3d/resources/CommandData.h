// The parameter store through which the commands of an executor pass each other their
// inputs and outputs: named, typed entries, each command reaching them under its own
// parameter names mapped to store keys.
#pragma once
#include <utility>
#include <vector>

#include "libs/genericlib/ObjectId.h"

class EntryInterface {
public:
    virtual ~EntryInterface() = default;
};

template <typename T>
class Entry : public EntryInterface {
public:
    Entry() = default;
    explicit Entry(const T& value) : m_value(value) {}
    T m_value{};
};

// A list of (key, entry); the store's owner owns the entries. Copies share the entries,
// so a phase that runs on a copy still writes what the owner reads.
class CommandData {
public:
    EntryInterface* Find(const ZUN::CObjectId& key) const;
    // Adds or replaces the entry under the key.
    void Set(const ZUN::CObjectId& key, EntryInterface* entry);
    size_t GetCount() const { return m_entries.size(); }

private:
    std::vector<std::pair<ZUN::CObjectId, EntryInterface*>> m_entries;
};
