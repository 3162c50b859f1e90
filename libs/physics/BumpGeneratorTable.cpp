// The bump generator table and how a generator list creates its generators.
#include "libs/physics/BumpGeneratorTable.h"

#include <cstdlib>

#include "libs/genericlib/Memory.h"
#include "libs/physics/TerrainBumpPerlin.h"
#include "libs/physics/TerrainBumpRandomCheckers.h"
#include "libs/physics/TerrainBumpSawTooth.h"
#include "libs/physics/TerrainsLoader.h"
#include "libs/physics/TyresCatalogCollection.h"
#include "libs/physics/XmlText.h"

namespace Physics {

namespace X = XmlText;

namespace {

// Attribute values are taken only when present and not empty.
void ReadFloat(const CXR_XmlElement& e, const char* name, float& value)
{
    const ZUN::TString text = X::Attribute(e, name);
    if (!text.empty()) value = X::Number(text);
}
void ReadInt(const CXR_XmlElement& e, const char* name, int32_t& value)
{
    const ZUN::TString text = X::Attribute(e, name);
    // Parsing stops at the first character that is not a digit, so "4.7" gives 4. Text without any
    // leading number gives 0, which replaces the default.
    if (!text.empty()) value = int32_t(std::strtol(text.c_str(), nullptr, 10));
}

// The element's name picks the class, ignoring ASCII case. Attributes that are absent leave the
// values the constructor gave. Returns null for an unknown kind or a failed allocation; otherwise
// the caller owns the new generator, which Store then takes over.
TerrainBumpFunction* CreateGenerator(const CXR_XmlElement& e, const ZUN::TString& kind, const char* key)
{
    if (ZUN::EqualsNoCaseAscii(kind, "CheckerPattern")) {
        auto* g = MemNew<TerrainBumpRandomCheckers>(key);
        if (!g) return nullptr;
        ReadFloat(e, "density", g->density);
        ReadFloat(e, "lowLevel", g->lowLevel);
        ReadFloat(e, "highLevel", g->highLevel);
        ReadFloat(e, "standardDeviation", g->standardDeviation);
        ReadFloat(e, "coverageRatio", g->coverageRatio);
        return g;
    }
    if (ZUN::EqualsNoCaseAscii(kind, "SawToothPattern")) {
        auto* g = MemNew<TerrainBumpSawTooth>(key);
        if (!g) return nullptr;
        ReadFloat(e, "length", g->length);
        ReadFloat(e, "intensity", g->intensity);
        return g;
    }
    if (ZUN::EqualsNoCaseAscii(kind, "PerlinNoise")) {
        auto* g = MemNew<TerrainBumpPerlin>(key);
        if (!g) return nullptr;
        PerlinNoise& n = g->PerlinNoiseGenerator;
        ReadFloat(e, "maxHeight", n.maxHeight);
        ReadFloat(e, "frequency", n.frequency);
        ReadFloat(e, "lacunarity", n.lacunarity);
        ReadInt(e, "noiseQuality", n.noiseQuality);
        // The count goes through a local so that it reaches the noise through SetOctaveCount. It
        // starts from the current count, so without the attribute the setter is handed the value
        // already there.
        int32_t octaves = n.octaveCount;
        ReadInt(e, "octaveCount", octaves);
        n.SetOctaveCount(octaves);
        ReadFloat(e, "persistence", n.persistence);
        ReadInt(e, "seed", n.seed);
        return g;
    }
    return nullptr;
}

} // namespace

BumpGeneratorTable::~BumpGeneratorTable()
{
    // The table owns what Store was given, so pointers handed out by FindBumpGenerator end with
    // it.
    for (auto& [key, generator] : m_generators) MemDeleteObject(generator);
}

// Takes ownership of the generator. A null one is ignored, and whatever was kept under the key
// stays.
void BumpGeneratorTable::Store(const ZUN::CObjectId& key, TerrainBumpFunction* generator)
{
    if (!generator) return;
    // For a new key the subscript inserts a null slot, which is filled below. Storing the same
    // pointer again skips the deletion, so the generator is not destroyed while still in use.
    TerrainBumpFunction*& slot = m_generators[key.Get64()];
    // The one replaced gives up its registry name to the one kept.
    if (slot && slot != generator) MemDeleteObject(slot);
    slot = generator;
    generator->RegisterName();
}

// Returns null for an unknown key. The pointer stays the table's and dies when Store puts another
// generator under the same key.
TerrainBumpFunction* BumpGeneratorTable::FindBumpGenerator(const ZUN::CObjectId& key) const
{
    // A find, not a subscript: a missed lookup must not add a null entry, which would count in
    // GetCount and make IsEmpty false.
    auto it = m_generators.find(key.Get64());
    return it != m_generators.end() ? it->second : nullptr;
}

void BumpGeneratorTable::LoadBumpGenerators(const CXR_XmlElement& list)
{
    for (const CXR_XmlElement* e = X::FirstElement(list); e; e = X::NextElementAfter(*e)) {
        // Elements of another name are skipped, as are generators without a key, since nothing
        // could look them up.
        if (!ZUN::EqualsNoCaseAscii(X::Name(*e), "BumpGenerator")) continue;
        const ZUN::TString key = X::Attribute(*e, "key");
        if (key.empty()) continue;
        // The first child of a known kind makes the generator; the rest are ignored.
        for (const CXR_XmlElement* c = X::FirstElement(*e); c; c = X::NextElementAfter(*c)) {
            if (TerrainBumpFunction* g = CreateGenerator(*c, X::Name(*c), key.c_str())) {
                // When a key appears twice in the list, the later generator wins: Store deletes
                // the earlier one.
                Store(ZUN::CObjectId(key), g);
                break;
            }
        }
    }
}

bool BumpGeneratorTable::Load(WorldData& data, const char* path)
{
    // Cleared first, so a message left by an earlier load is not taken for the reason of this one.
    m_sLastError.clear();
    TerrainsLoader loader(data, *this, path ? path : "");
    // ParseFile answers true for a failure as well, so false here means the file was read.
    if (!loader.ParseFile(path ? path : "")) return false;
    // The general message fills in only where the loader left none, so a failed load has a reason
    // to report. For the path "a.xml" it reads "a.xml: cannot be loaded".
    if (m_sLastError.empty()) m_sLastError = ZUN::TString(path ? path : "") + ": cannot be loaded";
    return true;
}

// Parts that already exist are kept with their contents, so calling this again replaces nothing.
void SetUpVehicleWorldData(WorldData& data)
{
    if (!data.bumpGenerators) data.bumpGenerators = MemNew<BumpGeneratorTable>();
    if (!data.tyreCatalogues) data.tyreCatalogues = MemNew<TyresCatalogCollection>();
}

bool LoadVehicleWorldData(WorldFactory& factory)
{
    // The parts must be in place before LoadData runs, as they are what the vehicles' files are
    // read into.
    SetUpVehicleWorldData(factory.GetData());
    // The factory answers true for a failure.
    return !factory.LoadData();
}

} // namespace Physics
