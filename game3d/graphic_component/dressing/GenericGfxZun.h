// The dressing reader the concrete dressing files derive from: kinds are registered by
// element name, and its generic entity keeps every value and group of values the file
// gave, found by the id of their element names.
#pragma once
#include <map>
#include <vector>

#include "game3d/graphic_component/dressing/GfxZunXml.h"

class GenericGfxZun : public GfxZunXml {
public:
    // Values by the id of their element name, and groups of values to any depth.
    struct PropertyGroup {
        ZUN::CObjectId m_id;
        std::map<ZUN::CObjectId, ZUN::TString> m_values;
        std::vector<PropertyGroup> m_groups;

        // Groups nest at most this deep; deeper elements are not read.
        static constexpr int kMaxDepth = 32;
        // Fills the group from the element's children: a child with exactly one node, a
        // text, becomes a value; another child with children becomes a group.
        void Fill(CXR_XmlElement* element, int depth = 1);
    };

    class GenericEntity : public EntityNode {
    public:
        // A child with a text of its own becomes a value (a later one replaces an earlier
        // one of the same name); any other child becomes a group. Always true.
        bool ParseChild(CXR_XmlElement* child) override;

        // The value of that id; empty when the entity has none.
        void GetValue(ZUN::TString& out, const ZUN::CObjectId& id) const;
        const std::map<ZUN::CObjectId, ZUN::TString>& GetValues() const { return m_values; }
        const std::vector<PropertyGroup>& GetGroups() const { return m_groups; }

    private:
        std::map<ZUN::CObjectId, ZUN::TString> m_values;
        std::vector<PropertyGroup> m_groups;
    };

    // Adds a top-level node kind; false for "Entities" and for a name already registered.
    bool RegisterNodeKind(const ZUN::CObjectId& name, NodeCreator creator);
    // Adds an entity kind; false for a name already registered.
    bool RegisterEntityKind(const ZUN::CObjectId& name, EntityCreator creator);
};
