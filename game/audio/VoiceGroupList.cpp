/*
 * Sorts the recordings of "Group" elements into a fixed set of groups, whose number and order come
 * from the constructor. Read matches each element's name against that set and leaves the parsing
 * of the indices to VoiceEventList.
 */
#include "game/audio/VoiceGroupList.h"

#include <string>

#include "game/audio/VoiceEventList.h"
#include "libs/soundlib/SoundXml.h"
#include "libs/xmllib/XmlElement.h"
#include "platform/engine/String.h"

// The name array is kept by pointer, not copied: it must hold at least `count` names and outlive
// this object.
VoiceGroupList::VoiceGroupList(const char* const* names, size_t count, size_t capacity) : m_names(names), m_groups(count)
{
    for (Group& g : m_groups) g.Indices.reserve(capacity);
}

void VoiceGroupList::Read(const CXR_XmlElement* element)
{
    for (CXR_XmlElement* child : SoundXml::ElementChildren(element)) {
        if (!SoundXml::NameIs(child, "Group")) continue;
        const char16_t* name = child->FindAttribute(std::string_view("name"));
        const std::string group = name ? ZUN::Utf16ToUtf8(name) : std::string();
        for (size_t i = 0; i < m_groups.size(); ++i) {
            // The comparison is exact, including case, and the first matching name takes the
            // element.
            if (group != m_names[i]) continue;
            // A later element of the same group adds to its list; the count is its own.
            const size_t before = m_groups[i].Indices.size();
            // ReadIndices only appends, so the size taken before it gives this element's share: 3
            // indices and then 2 leave 5 in the list and a count of 2.
            VoiceEventList::ReadIndices(child, m_groups[i].Indices);
            m_groups[i].Count = int32_t(m_groups[i].Indices.size() - before);
            break;
        }
    }
}
