/*
 * Keeps the parameters of a dialog text in an array sorted by name, so that adding and finding
 * share one binary search. Names are cut to the same maximum length on both paths, so two names
 * that differ only beyond it mean the same entry.
 */
#include "libs/text/DialogTextParams.h"

#include "platform/engine/Log.h"

namespace TextLib {
namespace {

const ZUN::LogContext s_logParams("/LIBS/TEXT");

std::u16string_view Cut(std::u16string_view name) { return name.substr(0, DialogTextParams::kMaxName); }

} // namespace

// Returns the first position whose name is not less than the one asked for, which may be the
// count, so callers check the range before comparing.
size_t DialogTextParams::LowerBound(std::u16string_view name) const
{
    size_t low = 0, high = m_entries.Count();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (m_entries[mid].name.view() < name) low = mid + 1;
        else high = mid;
    }
    return low;
}

TextEntryParam& DialogTextParams::GetOrAdd(std::u16string_view asked)
{
    if (asked.size() > kMaxName)
        s_logParams.Log(2, "dialog text parameter name of %zu characters cut to %zu", asked.size(), kMaxName);
    const std::u16string_view name = Cut(asked);
    const size_t at = LowerBound(name);
    if (at < m_entries.Count() && m_entries[at].name.view() == name) return m_entries[at].value;
    Entry entry;
    entry.name = name;
    if (Entry* added = m_entries.InsertAt(at, std::move(entry))) return added->value;
    // No room for the entry: the caller writes into a scratch value that nothing reads.
    s_logParams.Log(2, "no room for another dialog text parameter");
    // Cleared each time, so values written after an earlier failure do not show up here.
    m_scratch = TextEntryParam();
    return m_scratch;
}

const TextEntryParam* DialogTextParams::Find(std::u16string_view asked) const
{
    const std::u16string_view name = Cut(asked);
    const size_t at = LowerBound(name);
    return at < m_entries.Count() && m_entries[at].name.view() == name ? &m_entries[at].value : nullptr;
}

} // namespace TextLib
