// The tyre catalogues of the physics world's shared data: the collection file names the
// catalogue files; the first catalogue is the one the wheels take their tyre types from.
#pragma once
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/physics/TyresCatalog.h"

namespace Physics {

class TyresCatalogCollection : public WorldDataPart {
public:
    TyresCatalogCollection() = default;
    TyresCatalogCollection(const TyresCatalogCollection&) = delete;
    TyresCatalogCollection& operator=(const TyresCatalogCollection&) = delete;
    ~TyresCatalogCollection() override;

    // Reads the collection file and the catalogues it names; true on failure (an empty name,
    // a document that cannot be loaded, an element that is not a catalogue with an "id" and
    // a "file" inside the data root), keeping the catalogues added before it.
    bool LoadCollection(const char* fileName);
    // A catalogue loaded from the file (with what it could read when the file fails),
    // current when it is the first.
    void AddCatalog(const ZUN::CObjectId& id, const char* fileName);
    // The collection, then the check that every tyre type reaches a "Dry" entry, its own or
    // its default, on every terrain the data binds to a material.
    bool Load(WorldData& data, const char* path) override;
    bool IsEmpty() const override { return m_catalogs.Count() == 0; }
    // Null when every tyre type of every catalogue has a "Dry" entry for each terrain,
    // otherwise the first that lacks one, with the terrain's id.
    const TyreProperties* FindTyreWithoutDryEntry(const ZUN::CObjectId* terrains, size_t count,
                                                  ZUN::CObjectId* terrain = nullptr) const;

    TyresCatalog* GetCurrent() const { return m_poCurrent; }
    size_t GetCatalogCount() const { return m_catalogs.Count(); }
    TyresCatalog* GetCatalog(size_t i) const { return m_catalogs[i]; }
    const ZUN::TString& GetLastError() const { return m_sLastError; }
    std::string LoadError() const override { return m_sLastError; }

private:
    friend class TyresCollectionParser;

    ZUN::CGrowableArray<TyresCatalog*> m_catalogs;
    TyresCatalog* m_poCurrent = nullptr;
    ZUN::TString m_sLastError;
};

} // namespace Physics
