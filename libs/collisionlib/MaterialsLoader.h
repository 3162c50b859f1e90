// Readers of the collision materials files: "Data/Materials.xml" into the catalogue's
// materials, and the groups files ("Data/MaterialsGroups.xml" and the sound groups files)
// into its groups.
#pragma once
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/xmllib/XMLParser.h"

namespace CollisionLib {

class MaterialsLoader : public XMLParser {
public:
    explicit MaterialsLoader(MaterialsCatalog& catalog) : m_roCatalog(catalog) {}
    // True means the file was wrong; materials read before the fault stay.
    bool Parse(CXR_XmlElement* root) override;

private:
    MaterialsCatalog& m_roCatalog;
};

class GroupsLoader : public XMLParser {
public:
    explicit GroupsLoader(MaterialsCatalog& catalog) : m_roCatalog(catalog) {}
    // True means the file was wrong; groups read before the fault stay.
    bool Parse(CXR_XmlElement* root) override;

private:
    MaterialsCatalog& m_roCatalog;
};

// The catalogue's view of an XML element: name, attributes, element children.
MaterialsXmlElement ToMaterialsXml(const CXR_XmlElement& element);

} // namespace CollisionLib
