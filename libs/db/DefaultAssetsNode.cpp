/*
 * Turns a node's child elements into pairs of category and name, kept in the order in which the
 * categories first appear.
 */
#include "libs/db/DefaultAssetsNode.h"

#include "game3d/graphic_component/dressing/ConfigValueReaders.h"
#include "libs/xmllib/XmlElement.h"

bool DefaultAssetsNode::ParseChild(CXR_XmlElement* child)
{
    if (!child->HasAttribute(std::string_view("category")) || !child->HasAttribute(std::string_view("id")))
        return false;
    const ZUN::CObjectId category(ConfigValues::AttributeText(child, "category", GfxZunXml::kTextMaxBytes));
    const ZUN::TString name = ConfigValues::AttributeText(child, "id", GfxZunXml::kTextMaxBytes);
    // A repeated category overwrites the name in its old place, so each category has one entry.
    for (auto& entry : m_assets) {
        if (entry.first == category) {
            entry.second = name;
            return true;
        }
    }
    m_assets.emplace_back(category, name);
    return true;
}
