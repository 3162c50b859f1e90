// A bump generator: a named procedural height function that a terrain record can use for
// the unevenness under the tyres. Tuning tools find each stored generator in the named-object
// registry under "Physics.TerrainBumpSettings.<key>".
#pragma once
#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

namespace Physics {
struct TerrainProperties;
}

class TerrainBumpFunction {
public:
    explicit TerrainBumpFunction(const char* key = "");
    // Removes the registry name, when this generator registered it.
    virtual ~TerrainBumpFunction();
    TerrainBumpFunction(const TerrainBumpFunction&) = delete;
    TerrainBumpFunction& operator=(const TerrainBumpFunction&) = delete;

    // The bump height (m along the surface normal) at a contact point for a vehicle moving
    // along the forward axis at a speed (m/s) on the terrain.
    virtual void Evaluate(const ZUN::GVector3& position, const ZUN::GVector3& forward,
                          const Physics::TerrainProperties& terrain, float speed, float& o_height) const = 0;
    // The reflected class of the concrete generator.
    virtual ZUN::Metadata::Class* GetClass() const;

    // Publishes the generator under its registry name unless that name is taken; true when
    // this generator holds the name afterwards.
    bool RegisterName();
    bool IsRegistered() const { return m_bRegistered; }
    // "Physics.TerrainBumpSettings." and the key (at most 32 characters).
    ZUN::TString GetRegistryName() const;

    char key[32] = {}; // the first 32 characters of the key, zero-padded
    ZUN_METADATA_DECLARE(TerrainBumpFunction);

private:
    bool m_bRegistered = false;
};
