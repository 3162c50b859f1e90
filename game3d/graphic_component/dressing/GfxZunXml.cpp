// Reading a dressing file into registered nodes and entities.
#include "game3d/graphic_component/dressing/GfxZunXml.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game3d/graphic_component/dressing/ConfigValueReaders.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// The numbers of the element's first child text by `format`, each kept only when finite.
template <size_t N>
void ReadFloats(float (&out)[N], CXR_XmlElement* element, const char* format)
{
    const ZUN::TString text = ConfigValues::FirstChildText(element, GfxZunXml::kTextMaxBytes);
    float v[3] = {0.0f, 0.0f, 0.0f};
    const int read = N == 2 ? std::sscanf(text.c_str(), format, &v[0], &v[1])
                            : std::sscanf(text.c_str(), format, &v[0], &v[1], &v[2]);
    for (int i = 0; i < read && i < int(N); ++i)
        if (std::isfinite(v[i])) out[i] = v[i];
}

} // namespace

bool GfxZunXml::Node::Parse(CXR_XmlElement* element)
{
    bool all = true;
    // Comments are not children a kind could read.
    for (CXR_XmlElement* c = element ? element->GetFirstChild() : nullptr; c; c = c->GetNextSibling())
        if (c->IsElement() && !ParseChild(c)) all = false;
    return all;
}

bool GfxZunXml::Node::ReadText(ZUN::TString& out, CXR_XmlElement* element, const char* name)
{
    if (!ConfigValues::IsNamed(element, name)) return false;
    out = ConfigValues::FirstChildText(element, SIZE_MAX);
    return true;
}

bool GfxZunXml::Node::ReadFloat(float& out, CXR_XmlElement* element, const char* name)
{
    if (!ConfigValues::IsNamed(element, name)) return false;
    float v[1] = {out};
    ReadFloats(v, element, "%f");
    out = v[0];
    return true;
}

bool GfxZunXml::Node::ReadUInt(uint32_t& out, CXR_XmlElement* element, const char* name)
{
    if (!ConfigValues::IsNamed(element, name)) return false;
    const ZUN::TString text = ConfigValues::FirstChildText(element, kTextMaxBytes);
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (end != text.c_str() && errno != ERANGE && v <= UINT32_MAX && text.find('-') == ZUN::TString::npos)
        out = uint32_t(v);
    return true;
}

bool GfxZunXml::Node::ReadBool(uint8_t& out, CXR_XmlElement* element, const char* name)
{
    if (!ConfigValues::IsNamed(element, name)) return false;
    out = ConfigValues::IsTrueText(element) ? 1 : 0;
    return true;
}

bool GfxZunXml::Node::ReadVector2(float (&out)[2], CXR_XmlElement* element, const char* name)
{
    if (!ConfigValues::IsNamed(element, name)) return false;
    ReadFloats(out, element, "%f,%f");
    return true;
}

bool GfxZunXml::Node::ReadVector3(float (&out)[3], CXR_XmlElement* element, const char* name)
{
    if (!ConfigValues::IsNamed(element, name)) return false;
    ReadFloats(out, element, "%f,%f,%f");
    return true;
}

bool GfxZunXml::EntityNode::Parse(CXR_XmlElement* element)
{
    if (!element || !element->HasAttribute(std::string_view("key"))) return false;
    m_id = ZUN::CObjectId(ConfigValues::AttributeText(element, "key", kTextMaxBytes));
    if (element->HasAttribute(std::string_view("id"))) m_szId = ConfigValues::AttributeText(element, "id", SIZE_MAX);
    return Node::Parse(element);
}

bool GfxZunXml::EntityNode::ReadText(ZUN::TString& out, CXR_XmlElement* element, const char* name)
{
    if (!Node::ReadText(out, element, name)) return false;
    static constexpr std::string_view kTag = "[id]";
    for (size_t at = out.find(kTag); at != ZUN::TString::npos; at = out.find(kTag, at + m_szId.size()))
        out.replace(at, kTag.size(), m_szId);
    return true;
}

GfxZunXml::~GfxZunXml() { Clear(); }

bool GfxZunXml::Load(const char* path, ZUN::TString* o_error)
{
    if (m_bLoaded) Clear();
    ScopedXmlDocument doc(path);
    if (!doc.IsLoaded() || !doc.GetRoot()) {
        if (o_error) {
            ZUN::TString reason = doc.GetDocument() ? ZUN::TString(doc.GetDocument()->GetLastError()) : ZUN::TString();
            if (reason.empty()) reason = doc.GetDocument() ? "the document could not be read" : "the file name is not usable";
            *o_error = ZUN::TString(path ? path : "") + ": " + reason;
        }
        return false;
    }
    CXR_XmlElement* entities = nullptr;
    for (CXR_XmlElement* c = doc.GetRoot()->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (!c->IsElement()) continue;
        const ZUN::CObjectId name = ConfigValues::NameId(c);
        auto kind = m_nodeKinds.find(name);
        if (kind != m_nodeKinds.end()) {
            std::unique_ptr<Node> node(kind->second());
            if (node && node->Parse(c)) m_nodes.emplace(name, std::move(node));
        } else if (ConfigValues::IsNamed(c, "Entities")) {
            if (entities) {
                if (o_error) *o_error = ZUN::TString(path) + ": a second \"Entities\" element";
                return false;
            }
            entities = c;
        }
    }
    if (entities) ReadEntities(entities);
    m_bLoaded = true;
    return true;
}

void GfxZunXml::ReadEntities(CXR_XmlElement* entities)
{
    for (CXR_XmlElement* c = entities->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (!c->IsElement()) continue;
        auto kind = m_entityKinds.find(ConfigValues::NameId(c));
        if (kind == m_entityKinds.end()) continue;
        std::unique_ptr<EntityNode> entity(kind->second());
        // The first entity of a key stays; a later one, or one that failed, is dropped.
        if (entity && entity->Parse(c) && !m_entities.count(entity->GetId()))
            m_entities.emplace(entity->GetId(), std::move(entity));
    }
}

void GfxZunXml::Clear()
{
    m_entities.clear();
    m_nodes.clear();
    m_bLoaded = false;
}

GfxZunXml::EntityNode* GfxZunXml::FindEntity(const ZUN::CObjectId& id) const
{
    auto it = m_entities.find(id);
    return it != m_entities.end() ? it->second.get() : nullptr;
}

void GfxZunXml::CollectNodes(const ZUN::CObjectId& name, std::vector<Node*>& out) const
{
    auto [first, last] = m_nodes.equal_range(name);
    for (auto it = first; it != last; ++it) out.push_back(it->second.get());
}
