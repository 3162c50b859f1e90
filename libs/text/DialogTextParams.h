// The named text parameters a dialog hands to its texts ("IsBackEnabled", "InfoText" ...):
// kept sorted by name, each name at most 15 characters.
#pragma once
#include <cstddef>
#include <string_view>

#include "libs/genericlib/GrowableArray.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"

namespace TextLib {

class DialogTextParams {
public:
    static constexpr size_t kMaxName = 15;

    struct Entry {
        ZUN::TFixedStringW<kMaxName + 1> name;
        TextEntryParam value;
    };

    // The first entry whose name is not below `name` (the count when there is none).
    size_t LowerBound(std::u16string_view name) const;
    // The value kept under `name`; a new name is inserted in name order with the default
    // value (an empty literal, row -1) for the caller to assign. A name longer than 15
    // characters is cut to its first 15 (reported): the cut name is the one kept. Should
    // the list not grow, a scratch value is handed out and nothing is kept.
    TextEntryParam& GetOrAdd(std::u16string_view name);
    // Null when no entry has the name (cut as GetOrAdd cuts it).
    const TextEntryParam* Find(std::u16string_view name) const;

    size_t Count() const { return m_entries.Count(); }
    const Entry& At(size_t index) const { return m_entries[index]; }

private:
    ZUN::CGrowableArray<Entry> m_entries;
    TextEntryParam m_scratch;
};

} // namespace TextLib
