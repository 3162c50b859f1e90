// The collection file of tyre catalogues and the check of the loaded tyre types against
// the terrains.
#include "libs/physics/TyresCatalogCollection.h"

#include <cinttypes>
#include <cstdio>

#include "libs/collisionlib/PhysicsLog.h"
#include "libs/collisionlib/TrackFile.h"
#include "platform/engine/DataPaths.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/XmlText.h"
#include "libs/xmllib/XMLParser.h"

namespace Physics {

namespace X = XmlText;

// Loads the collection file, which lists catalogue files by id, and checks the loaded tyres
// against the world's terrains. The parser hands each id and file pair to AddCatalog, which loads
// the catalogue and owns it from then on; the first to join becomes current. A catalogue that
// fails to load does not make LoadCollection fail but leaves its reason in m_sLastError, which
// Load then takes as a refusal. As in the catalogue's own parser, true means failure.
class TyresCollectionParser : public XMLParser {
public:
    TyresCollectionParser(TyresCatalogCollection& collection, const char* fileName)
        : m_roCollection(collection), m_sFileName(fileName)
    {
    }
    bool Parse(CXR_XmlElement* root) override;

private:
    bool Fail(const CXR_XmlElement& element, const ZUN::TString& why)
    {
        m_roCollection.m_sLastError = m_sFileName + ": " + X::Name(element) + ": " + why;
        g_physicsLog.Log(1, "TyresCatalogCollection: %s", m_roCollection.m_sLastError.c_str());
        return true;
    }

    TyresCatalogCollection& m_roCollection;
    ZUN::TString m_sFileName;
};

bool TyresCollectionParser::Parse(CXR_XmlElement* root)
{
    if (!root) return true;
    if (X::Name(*root) != "TyresCatalogCollection") return Fail(*root, "the root must be TyresCatalogCollection");
    const CXR_XmlElement* e = X::FirstElement(*root);
    if (!e) return Fail(*root, "no TyresCatalog");
    for (; e; e = X::NextElementAfter(*e)) {
        if (X::Name(*e) != "TyresCatalog") return Fail(*e, "only TyresCatalog elements may stand here");
        const ZUN::TString id = X::Attribute(*e, "id");
        const ZUN::TString file = X::Attribute(*e, "file");
        if (id.empty() || file.empty()) return Fail(*e, "a TyresCatalog needs an id and a file");
        if (!ZUN::StaysInDataRoot(file)) return Fail(*e, "the file leaves the data root: " + file);
        // Catalogues listed before a faulty element are already in the collection by then and stay
        // there.
        m_roCollection.AddCatalog(ZUN::CObjectId(id), file.c_str());
    }
    return false;
}

TyresCatalogCollection::~TyresCatalogCollection()
{
    for (TyresCatalog* catalog : m_catalogs) MemDeleteObject(catalog);
}

bool TyresCatalogCollection::LoadCollection(const char* fileName)
{
    const ZUN::TString name = fileName ? fileName : "";
    m_sLastError.clear();
    TyresCollectionParser parser(*this, name.c_str());
    if (!parser.ParseFile(name)) return false;
    // Fail has not run when the document itself could not be read, so a reason is supplied here.
    if (m_sLastError.empty()) m_sLastError = name + ": cannot be loaded";
    return true;
}

void TyresCatalogCollection::AddCatalog(const ZUN::CObjectId& id, const char* fileName)
{
    TyresCatalog* catalog = MemNew<TyresCatalog>();
    if (!catalog) return;
    // A catalogue whose file fails still joins with what it read.
    if (catalog->Load(fileName)) m_sLastError = catalog->GetLastError();
    catalog->SetId(id);
    // The catalogue becomes current only after it has joined the array, so m_poCurrent cannot
    // point at one deleted here.
    if (!m_catalogs.PushBack(catalog)) {
        MemDeleteObject(catalog);
        return;
    }
    if (!m_poCurrent) m_poCurrent = catalog;
}

const TyreProperties* TyresCatalogCollection::FindTyreWithoutDryEntry(const ZUN::CObjectId* terrains, size_t count,
                                                                      ZUN::CObjectId* terrain) const
{
    for (const TyresCatalog* catalog : m_catalogs) {
        for (const auto& [hash, tyre] : catalog->GetTyres()) {
            // A default "Dry" entry serves the terrains that have no entry of their own, so such a
            // tyre needs no walk through the list.
            if (tyre.FindDefault(kDryCondition)) continue;
            for (size_t i = 0; i < count; ++i) {
                if (tyre.Find(terrains[i], kDryCondition)) continue;
                if (terrain) *terrain = terrains[i];
                return &tyre;
            }
        }
    }
    // Also the answer for an empty terrain list or a collection without tyres.
    return nullptr;
}

// Tests m_sLastError besides the result of LoadCollection, because the failure of a single
// catalogue shows there alone.
bool TyresCatalogCollection::Load(WorldData& data, const char* path)
{
    // For the race a catalogue refused (a value out of its range) refuses the whole: its
    // tyres would run without the grip the file meant.
    if (LoadCollection(path) || !m_sLastError.empty()) return true;
    // A wheel on a terrain picks the tyre's "Dry" entry there, or its default "Dry" one;
    // a tyre type without either cannot run on that terrain.
    ZUN::CObjectId bound[CollisionLib::kMaxMaterials];
    size_t count = 0;
    // Terrains that are not bound to a material are left out of the check.
    for (const TerrainProperties& t : data.terrains)
        if (t.IsBound()) bound[count++] = t.material.id;
    ZUN::CObjectId terrain;
    if (const TyreProperties* tyre = FindTyreWithoutDryEntry(bound, count, &terrain)) {
        char id[24];
        // "0x", 16 hex digits and the terminator take 19 of the 24 bytes.
        std::snprintf(id, sizeof id, "0x%016" PRIx64, terrain.Get64());
        m_sLastError = "tyre " + tyre->GetName() + " has no Dry entry for terrain " + id;
        g_physicsLog.Log(1, "TyresCatalogCollection: %s", m_sLastError.c_str());
        return true;
    }
    return false;
}

} // namespace Physics
