// The bump generators of the physics world's shared data, by key, together with the terrain
// records they are read with from "Data/Physics/Terrains.xml". The table owns its generators.
#pragma once
#include <cstdint>
#include <map>

#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class CXR_XmlElement;
class TerrainBumpFunction;

namespace Physics {

class BumpGeneratorTable : public WorldDataPart {
public:
    BumpGeneratorTable() = default;
    BumpGeneratorTable(const BumpGeneratorTable&) = delete;
    BumpGeneratorTable& operator=(const BumpGeneratorTable&) = delete;
    ~BumpGeneratorTable() override;

    // Keeps a generator under a key: one kept before under it is deleted, then the new one
    // takes its registry name.
    void Store(const ZUN::CObjectId& key, TerrainBumpFunction* generator);
    TerrainBumpFunction* FindBumpGenerator(const ZUN::CObjectId& key) const;
    // Creates the generators of a "BumpGeneratorsList" element.
    void LoadBumpGenerators(const CXR_XmlElement& list);
    size_t GetCount() const { return m_generators.size(); }

    // Reads the terrains file into the data's terrain records and this table; true on
    // failure, with the reason in GetLastError.
    bool Load(WorldData& data, const char* path) override;
    bool IsEmpty() const override { return m_generators.empty(); }
    const ZUN::TString& GetLastError() const { return m_sLastError; }
    std::string LoadError() const override { return m_sLastError; }
    void SetLastError(const ZUN::TString& error) { m_sLastError = error; }

private:
    std::map<uint64_t, TerrainBumpFunction*> m_generators;
    ZUN::TString m_sLastError;
};

// Gives the data the two parts the vehicle simulation reads and owns (the bump generators
// with the terrain records, and the tyre catalogues), where it has none yet; called before
// the world factory loads its data.
void SetUpVehicleWorldData(WorldData& data);

// The factory's shared data loaded with the vehicles' share set up first (without it no
// tyre is read and the cars have no grip): true when it loaded.
bool LoadVehicleWorldData(WorldFactory& factory);

} // namespace Physics
