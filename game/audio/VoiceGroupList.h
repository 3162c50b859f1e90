// The named groups of recordings of the stage-arrival and stage-finish messages: each
// "Group" element of the configuration adds its sound indices to the group it names.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CXR_XmlElement;

class VoiceGroupList {
public:
    struct Group {
        std::vector<int32_t> Indices;
        int32_t Count = 0;
    };

    // The names in group order; each group's list reserves `capacity` entries.
    VoiceGroupList(const char* const* names, size_t count, size_t capacity);

    // Every "Group" child of the element; unknown names are ignored.
    void Read(const CXR_XmlElement* element);
    size_t GetCount() const { return m_groups.size(); }
    const Group& GetAt(size_t i) const { return m_groups[i]; }

private:
    const char* const* m_names;
    std::vector<Group> m_groups;
};
