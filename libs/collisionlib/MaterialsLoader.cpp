// The materials and groups file readers: the XML document turned into the catalogue's
// element records and handed to its parse rules.
#include "libs/collisionlib/MaterialsLoader.h"

#include "libs/xmllib/XmlElement.h"

namespace CollisionLib {

// Carries XML documents into the catalogue: each Load method makes a short-lived loader bound to
// this catalogue, and the loader's Parse converts the element tree to UTF-8 records before calling
// the matching parse rules. The conversion recurses through child elements and copies all text, so
// the result does not depend on the document's lifetime. True means failure all along the path.
MaterialsXmlElement ToMaterialsXml(const CXR_XmlElement& element)
{
    MaterialsXmlElement out;
    out.name = ZUN::Utf16ToUtf8(element.GetNameView());
    for (size_t i = 0; i < element.GetAttributeCount(); ++i) {
        const char16_t* name = element.GetAttributeName(i);
        const char16_t* value = element.GetAttributeValue(i);
        out.attributes.push_back({ZUN::Utf16ToUtf8(name ? name : u""), ZUN::Utf16ToUtf8(value ? value : u"")});
    }
    // Siblings that are not elements are passed over, so the parse rules see element children
    // alone.
    for (const CXR_XmlElement* child = element.GetFirstChild(); child; child = child->GetNextSibling())
        if (child->IsElement()) out.children.push_back(ToMaterialsXml(*child));
    return out;
}

bool MaterialsLoader::Parse(CXR_XmlElement* root)
{
    if (!root) return true;
    return m_roCatalog.ParseMaterials(ToMaterialsXml(*root));
}

bool GroupsLoader::Parse(CXR_XmlElement* root)
{
    if (!root) return true;
    return m_roCatalog.ParseGroups(ToMaterialsXml(*root));
}

bool MaterialsCatalog::LoadMaterials(const char* path)
{
    // Tested before the file is opened, so a repeated load costs no reading and reports success.
    if (!m_oMaterials.Empty()) return false;
    MaterialsLoader loader(*this);
    return loader.ParseFile(path ? path : "");
}

bool MaterialsCatalog::LoadGroups(const char* path)
{
    GroupsLoader loader(*this);
    return loader.ParseFile(path ? path : "");
}

} // namespace CollisionLib
