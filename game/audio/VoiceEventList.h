// The events of a voice message that says a recording per event (crash remarks, pace-note
// words, split times, standings, random remarks): each event's name and the sound indices of
// its recordings, and a sorted map from the id of each name to its place, for the look-up
// when a request comes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "libs/genericlib/ObjectId.h"

class CXR_XmlElement;

struct VoiceEventEntry {
    std::string Name;
    std::vector<int32_t> Indices;
    int32_t Count = 0;
};

class VoiceEventList {
public:
    explicit VoiceEventList(size_t capacity) { m_entries.reserve(capacity); }
    ~VoiceEventList() { Clear(); }

    // One event element: its "id" attribute and each "ResourceIndex" child (none for an
    // empty id).
    void ReadEvent(const CXR_XmlElement* element);
    // The id map, one entry per event in list order.
    void Prepare();
    // The event of that id; null when unknown.
    const VoiceEventEntry* Find(const ZUN::CObjectId& id) const;
    void Clear();

    size_t GetCount() const { return m_entries.size(); }
    const VoiceEventEntry& GetAt(size_t i) const { return m_entries[i]; }

    // The "ResourceIndex" children of an element appended to a list.
    static void ReadIndices(const CXR_XmlElement* element, std::vector<int32_t>& indices);

private:
    std::vector<VoiceEventEntry> m_entries;
    std::vector<std::pair<uint64_t, size_t>> m_map;
};
