// Reads "Data/Physics/Terrains.xml": the bump generator lists first, then the terrain list,
// whose records fill the data's terrain table by material index.
#pragma once
#include "libs/xmllib/XMLParser.h"
#include "platform/engine/String.h"

namespace Physics {

struct WorldData;
class BumpGeneratorTable;

class TerrainsLoader : public XMLParser {
public:
    TerrainsLoader(WorldData& data, BumpGeneratorTable& generators, const char* fileName)
        : m_roData(data), m_roGenerators(generators), m_sFileName(fileName ? fileName : "")
    {
    }
    // True on failure (a second list, an unexpected element, an empty terrain list, a
    // terrain without a known material); records filled before it keep their values.
    bool Parse(CXR_XmlElement* root) override;

private:
    bool Fail(const CXR_XmlElement& element, const char* why);
    bool ReadTerrains(const CXR_XmlElement& list);
    bool ReadTerrain(const CXR_XmlElement& e);

    WorldData& m_roData;
    BumpGeneratorTable& m_roGenerators;
    ZUN::TString m_sFileName;
};

} // namespace Physics
