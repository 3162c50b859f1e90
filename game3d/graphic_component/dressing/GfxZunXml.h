// The reader of the graphic dressing files (drivers, co-drivers, teams, tyres, cars): the
// root holds top-level elements, each read by the node kind registered for its name, and
// one "Entities" element whose children are entities, each read by the entity kind
// registered for its name and found afterwards by the id of its "key".
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class CXR_XmlElement;

class GfxZunXml {
public:
    // One element read by a registered kind.
    class Node {
    public:
        virtual ~Node() = default;
        // ParseChild over every child element, in order; true only when each returned
        // true (all are visited even after a failure).
        virtual bool Parse(CXR_XmlElement* element);

        // When the element's name equals `name` (a-z case ignored): reads its first child
        // text into `out` and answers true; otherwise false with `out` unchanged. A number
        // that does not read (or is not finite) leaves `out` unchanged but still matches.
        virtual bool ReadText(ZUN::TString& out, CXR_XmlElement* element, const char* name);
        virtual bool ReadFloat(float& out, CXR_XmlElement* element, const char* name);
        virtual bool ReadUInt(uint32_t& out, CXR_XmlElement* element, const char* name);
        // "true" gives 1 and "false" 0 (any letter case), any other text 0.
        virtual bool ReadBool(uint8_t& out, CXR_XmlElement* element, const char* name);
        // "%f,%f" and "%f,%f,%f": the numbers present change their floats, the others stay.
        virtual bool ReadVector2(float (&out)[2], CXR_XmlElement* element, const char* name);
        virtual bool ReadVector3(float (&out)[3], CXR_XmlElement* element, const char* name);

        // Tries the kind's readers on the child; whether one matched.
        virtual bool ParseChild(CXR_XmlElement* child) = 0;
    };

    // An element of "Entities": its id from the "key" attribute, its display text from "id".
    class EntityNode : public Node {
    public:
        // False without a "key" attribute.
        bool Parse(CXR_XmlElement* element) override;
        // Node::ReadText, then every "[id]" of the text replaced by the id text.
        bool ReadText(ZUN::TString& out, CXR_XmlElement* element, const char* name) override;

        const ZUN::CObjectId& GetId() const { return m_id; }
        const ZUN::TString& GetIdText() const { return m_szId; }

    protected:
        ZUN::CObjectId m_id;
        ZUN::TString m_szId;
    };

    // Creators return null when they cannot make the node.
    using NodeCreator = Node* (*)();
    using EntityCreator = EntityNode* (*)();

    // Texts taken from the file (keys, vector texts, values) are cut to 255 bytes.
    static constexpr size_t kTextMaxBytes = 255;

    GfxZunXml() = default;
    virtual ~GfxZunXml();
    GfxZunXml(const GfxZunXml&) = delete;
    GfxZunXml& operator=(const GfxZunXml&) = delete;

    // Reads a dressing file (clearing an earlier one first). False, with the file and the
    // reason in `o_error`, when it cannot be read or holds two "Entities" elements; the
    // top-level nodes read before the second "Entities" stay, the file counts as not loaded.
    bool Load(const char* path, ZUN::TString* o_error = nullptr);
    // Deletes every entity and node and clears the loaded flag.
    void Clear();
    bool IsLoaded() const { return m_bLoaded; }

    EntityNode* FindEntity(const ZUN::CObjectId& id) const;
    // Appends every top-level node of that element name, in the order they were read.
    void CollectNodes(const ZUN::CObjectId& name, std::vector<Node*>& out) const;
    size_t GetEntityCount() const { return m_entities.size(); }
    // Calls `visit` with every entity, in the order of their ids.
    template <class Visit>
    void ForEachEntity(Visit visit) const
    {
        for (const auto& entry : m_entities) visit(*entry.second);
    }

protected:
    std::map<ZUN::CObjectId, NodeCreator> m_nodeKinds;
    std::map<ZUN::CObjectId, EntityCreator> m_entityKinds;

private:
    void ReadEntities(CXR_XmlElement* entities);

    std::map<ZUN::CObjectId, std::unique_ptr<EntityNode>> m_entities;
    std::multimap<ZUN::CObjectId, std::unique_ptr<Node>> m_nodes;
    bool m_bLoaded = false;
};
