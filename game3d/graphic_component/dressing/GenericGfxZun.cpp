// The generic dressing entity: values and groups of values by element name.
#include "game3d/graphic_component/dressing/GenericGfxZun.h"

#include "game3d/graphic_component/dressing/ConfigValueReaders.h"
#include "libs/xmllib/XmlElement.h"

namespace {

ZUN::TString Narrow(std::u16string_view text) { return ConfigValues::Narrow(text, GfxZunXml::kTextMaxBytes); }

} // namespace

void GenericGfxZun::PropertyGroup::Fill(CXR_XmlElement* element, int depth)
{
    for (CXR_XmlElement* p = element->GetFirstChild(); p; p = p->GetNextSibling()) {
        const ZUN::CObjectId id = ConfigValues::NameId(p);
        CXR_XmlElement* only = p->GetChildCount() == 1 ? p->GetFirstChild() : nullptr;
        if (only && !only->GetTextView().empty()) {
            m_values[id] = Narrow(only->GetTextView());
        } else if (p->GetChildCount() > 0 && depth < kMaxDepth) {
            PropertyGroup child;
            child.m_id = id;
            child.Fill(p, depth + 1);
            m_groups.push_back(std::move(child));
        }
    }
}

bool GenericGfxZun::GenericEntity::ParseChild(CXR_XmlElement* child)
{
    const ZUN::CObjectId v = ConfigValues::NameId(child);
    for (CXR_XmlElement* n = child->GetFirstChild(); n; n = n->GetNextSibling()) {
        if (n->GetChildCount() == 0 && !n->GetTextView().empty()) {
            m_values[v] = Narrow(n->GetTextView());
            return true;
        }
    }
    PropertyGroup group;
    group.m_id = v;
    group.Fill(child);
    m_groups.push_back(std::move(group));
    return true;
}

void GenericGfxZun::GenericEntity::GetValue(ZUN::TString& out, const ZUN::CObjectId& id) const
{
    auto it = m_values.find(id);
    if (it != m_values.end())
        out = it->second;
    else
        out.clear();
}

bool GenericGfxZun::RegisterNodeKind(const ZUN::CObjectId& name, NodeCreator creator)
{
    if (!creator || name == ZUN::CObjectId("Entities")) return false;
    return m_nodeKinds.emplace(name, creator).second;
}

bool GenericGfxZun::RegisterEntityKind(const ZUN::CObjectId& name, EntityCreator creator)
{
    if (!creator) return false;
    return m_entityKinds.emplace(name, creator).second;
}
