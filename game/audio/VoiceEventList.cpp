/*
 * Turns event elements into named entries and finds them again by id. ReadEvent appends entries in
 * document order, Prepare sorts their ids into a map, and Find searches that map by halving. The
 * map holds positions in the entry list, so Prepare has to run after the last ReadEvent: an event
 * added later stays unknown to Find until the map is rebuilt.
 */
#include "game/audio/VoiceEventList.h"

#include <algorithm>
#include <charconv>

#include "libs/soundlib/SoundXml.h"
#include "libs/xmllib/XmlElement.h"
#include "platform/engine/String.h"

void VoiceEventList::ReadIndices(const CXR_XmlElement* element, std::vector<int32_t>& indices)
{
    for (CXR_XmlElement* child : SoundXml::ElementChildren(element)) {
        if (!SoundXml::NameIs(child, "ResourceIndex")) continue;
        const std::string text = SoundXml::Text(child);
        std::string_view v = text;
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '\n' || v.front() == '\r'))
            v.remove_prefix(1);
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\n' || v.back() == '\r'))
            v.remove_suffix(1);
        int32_t index = 0;
        // from_chars skips no leading blanks, hence the trimming above, and stops at the first
        // character that doesn't fit. Checking the end turns "12a" into -1 instead of 12; a number
        // too large for 32 bits fails through the error code.
        const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), index);
        // An index that is no number names no recording: it is kept as one outside every pack.
        indices.push_back(error == std::errc() && end == v.data() + v.size() && !v.empty() ? index : -1);
    }
}

void VoiceEventList::ReadEvent(const CXR_XmlElement* element)
{
    VoiceEventEntry entry;
    const char16_t* id = element->FindAttribute(std::string_view("id"));
    entry.Name = id ? ZUN::Utf16ToUtf8(id) : std::string();
    if (!entry.Name.empty()) ReadIndices(element, entry.Indices);
    entry.Count = int32_t(entry.Indices.size());
    // An event without an id is still stored, with no indices and a count of 0, so list positions
    // keep matching the elements read.
    m_entries.push_back(std::move(entry));
}

void VoiceEventList::Prepare()
{
    m_map.clear();
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_map.emplace_back(ZUN::CObjectId(std::string_view(m_entries[i].Name)).Get64(), i);
    // Stable: of two events with one name, the first stays first.
    std::stable_sort(m_map.begin(), m_map.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

const VoiceEventEntry* VoiceEventList::Find(const ZUN::CObjectId& id) const
{
    const uint64_t key = id.Get64();
    // The first entry not below the key is the earliest of equal ids: with one name at positions 0
    // and 3, position 0 is returned. The pointer lasts only until the entry list changes.
    const auto it = std::lower_bound(m_map.begin(), m_map.end(), key,
                                     [](const auto& entry, uint64_t k) { return entry.first < k; });
    return it != m_map.end() && it->first == key ? &m_entries[it->second] : nullptr;
}

void VoiceEventList::Clear()
{
    m_map.clear();
    for (VoiceEventEntry& e : m_entries) {
        e.Count = 0;
        e.Indices.clear();
        e.Indices.shrink_to_fit();
        e.Name.clear();
    }
    m_entries.clear();
    m_entries.shrink_to_fit();
}
