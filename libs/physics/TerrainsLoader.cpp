// The terrains file.
#include "libs/physics/TerrainsLoader.h"

#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsLog.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/RangeRow.h"
#include "libs/physics/XmlText.h"

namespace Physics {

namespace X = XmlText;

// Turns the parsed XML into terrain records in two passes over the root's children, bump
// generators first. Parse hands the terrain list to ReadTerrains, which calls ReadTerrain for each
// element; at every level true means failure and ends the reading at once. Fail logs the message,
// leaves it in the generator table as the last error and returns true, so a caller can report and
// stop in one statement.
bool TerrainsLoader::Fail(const CXR_XmlElement& element, const char* why)
{
    const ZUN::TString error = m_sFileName + ": " + X::Name(element) + ": " + why;
    g_physicsLog.Log(1, "Terrains: %s", error.c_str());
    m_roGenerators.SetLastError(error);
    return true;
}

bool TerrainsLoader::Parse(CXR_XmlElement* root)
{
    // With no element to name, a missing root fails without a message or a last error.
    if (!root) return true;
    // Generators first, so that terrains before their list can use them. Any root name
    // is read.
    bool generatorsSeen = false;
    for (const CXR_XmlElement* e = X::FirstElement(*root); e; e = X::NextElementAfter(*e)) {
        // Other elements are passed over here and judged in the second pass, so the generators are
        // already loaded when an unexpected element fails the file.
        if (X::Name(*e) != "BumpGeneratorsList") continue;
        if (generatorsSeen) return Fail(*e, "a second BumpGeneratorsList");
        generatorsSeen = true;
        m_roGenerators.LoadBumpGenerators(*e);
    }
    bool terrainsSeen = false;
    for (const CXR_XmlElement* e = X::FirstElement(*root); e; e = X::NextElementAfter(*e)) {
        const ZUN::TString name = X::Name(*e);
        if (name == "BumpGeneratorsList") continue;
        if (name != "TerrainsList") return Fail(*e, "only TerrainsList and BumpGeneratorsList may stand here");
        if (terrainsSeen) return Fail(*e, "a second TerrainsList");
        terrainsSeen = true;
        if (ReadTerrains(*e)) return true;
    }
    // A root without a TerrainsList also ends here and counts as success.
    return false;
}

bool TerrainsLoader::ReadTerrains(const CXR_XmlElement& list)
{
    const CXR_XmlElement* e = X::FirstElement(list);
    // Without this test an empty list would skip the loop and pass as read.
    if (!e) return Fail(list, "an empty TerrainsList");
    for (; e; e = X::NextElementAfter(*e)) {
        if (X::Name(*e) != "Terrain") return Fail(*e, "only Terrain elements may stand in a TerrainsList");
        if (ReadTerrain(*e)) return true;
    }
    return false;
}

bool TerrainsLoader::ReadTerrain(const CXR_XmlElement& e)
{
    const ZUN::TString materialName = X::Attribute(e, "material");
    if (materialName.empty()) return Fail(e, "a Terrain needs a material");
    const CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
    const CollisionLib::MaterialEntry* material = catalog ? catalog->FindMaterial(ZUN::CObjectId(materialName)) : nullptr;
    // A missing catalog, an unlisted name and an index outside 0 to kMaxMaterials - 1 all end in
    // the same refusal, before the material picks a record.
    if (!material || material->index < 0 || size_t(material->index) >= CollisionLib::kMaxMaterials)
        return Fail(e, ("an unknown material: " + materialName).c_str());
    // A material named twice has one record, which the second element updates.
    TerrainProperties& t = m_roData.TerrainForMaterial(*material);
    // The record is filled in place from here on, so a child refused later leaves the material and
    // the earlier children's values in it.
    t.material = *material;
    // The values as the file writes them: fFriction is a share of the wheel's load that the
    // ground holds back (sand, deep gravel), speeds are km/h, the dirt a percentage.
    static const RangeRow kRows[] = {
        {"fFriction", 0.0f, 2.0f},
        {"fMinSpeed", 0.0f, 1000.0f},
        {"fMaxSpeed", 0.0f, 1000.0f},
        {"fBumpIntensity", 0.0f, 100.0f},
        {"fBumpLength", 0.0f, 1000.0f},
        {"MaxDirtPercentage", 0.0f, 100.0f},
        {"TimeToMaxDirtMultiplier", 0.0f, 1000.0f},
        {"fLeanThreshold", -1000.0f, 1000.0f},
        {"ForceFeedbackFriction", 0.0f, 100.0f},
        {"SpeedWithHighestRumble", 0.0f, 1000.0f},
    };
    for (const CXR_XmlElement* c = X::FirstElement(e); c; c = X::NextElementAfter(*c)) {
        const ZUN::TString name = X::Name(*c);
        // Read for every child, whatever its name; for DirtType and UseBumpGenerator the number
        // goes unused.
        const float value = c->GetFloat(0.0f);
        // The limits apply to the file's units, before conversion: fMaxSpeed 1000 passes and is
        // stored as about 277.8 m/s. A name without a row is not checked.
        for (const RangeRow& row : kRows)
            if (name == row.key && !row.Holds(value)) return Fail(*c, row.Refusal(value).c_str());
        // Each branch converts to the record's unit: 36 km/h becomes 10 m/s, a bump intensity of
        // 10 becomes 2 and 50 percent dirt becomes 0.5. A rumble speed of 0 is stored as 1. A name
        // that matches no branch is ignored.
        if (name == "fFriction") t.fFriction = value;
        else if (name == "fMinSpeed") t.fMinSpeed = value / 3.6f; // km/h in the file
        else if (name == "fMaxSpeed") t.fMaxSpeed = value / 3.6f;
        else if (name == "fBumpIntensity") t.m_bumpIntensity = value * 0.2f;
        else if (name == "fBumpLength") t.fBumpLength = value;
        else if (name == "MaxDirtPercentage") t.m_maxDirt = value / 100.0f;
        else if (name == "TimeToMaxDirtMultiplier") t.TimeToMaxDirtMultiplier = value;
        else if (name == "DirtType") t.DirtType = ZUN::Utf16ToUtf8(c->GetValue());
        else if (name == "fLeanThreshold") t.fLeanThreshold = value;
        else if (name == "ForceFeedbackFriction") t.ForceFeedbackFriction = value;
        else if (name == "SpeedWithHighestRumble") t.SpeedWithHighestRumble = value == 0.0f ? 1.0f : value;
        else if (name == "UseBumpGenerator") {
            const ZUN::TString key = X::Attribute(*c, "key");
            // A key without a generator leaves the terrain on its own saw tooth.
            if (!key.empty()) t.m_bumpGenerator = m_roGenerators.FindBumpGenerator(ZUN::CObjectId(key));
            const ZUN::TString multiplier = X::Attribute(*c, "multiplier");
            // Without the attribute the record keeps its multiplier, which for a material named
            // twice may come from the earlier element.
            if (!multiplier.empty()) {
                const float m = X::Number(multiplier);
                const RangeRow row{"multiplier", 0.0f, 100.0f};
                // The generator is assigned by now, so a refused multiplier leaves the new
                // generator with the old multiplier.
                if (!row.Holds(m)) return Fail(*c, row.Refusal(m).c_str());
                t.m_bumpMultiplier = m;
            }
        }
    }
    return false;
}

} // namespace Physics
