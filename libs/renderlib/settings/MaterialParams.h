// Material parameters and textures addressed by position in the engine's description
// tables instead of by semantic, and effect techniques found by name. Only effect
// materials have such positions; other materials answer through the caller's fallback.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/render/Effect.h"
#include "platform/render/Material.h"

// Positions in the internal parameter table.
constexpr uint32_t kInternalParamAmbient = 0;
constexpr uint32_t kInternalParamDiffuse = 1;

bool IsEffectMaterial(const ZUN::Material* material);

// The semantic of an entry of the internal parameter table or of the resource table; the
// empty semantic (id 0) past the end.
ZUN::Graphics::ParamSemantic MakeInternalParamSemantic(uint32_t index);
ZUN::Graphics::ParamSemantic MakeMaterialParamSemantic(uint32_t index);

// For a material of another class the Get answers true and leaves `out`, the Set answers
// true and writes nothing.
bool GetInternalVector4Param(const ZUN::Material* material, uint32_t index, ZUN::GVector4* out);
bool SetInternalVector4Param(ZUN::Material* material, uint32_t index, const ZUN::GVector4* value);

using ColorSetFallback = void (*)(ZUN::Material* material, ZUN::GColor colour);
using ColorGetFallback = void (*)(const ZUN::Material* material, ZUN::GColor* out);
// Colours go in as (red, green, blue, alpha) / 255 and come out as each float x 255 cut
// towards zero, low byte kept; other classes go to the fallback (which may be null).
bool SetInternalColorParam(ZUN::Material* material, uint32_t index, ZUN::GColor colour, ColorSetFallback fallback);
bool GetInternalColorParam(const ZUN::Material* material, uint32_t index, ZUN::GColor* out,
                           ColorGetFallback fallback);

// The texture of a resource-table slot: the known one, else the one the effect names
// itself; null for other classes (without asking the material).
ZUN::Object* GetMaterialResourceByIndex(const ZUN::Material* material, uint32_t index);

// Sets the texture of a resource-table slot: through the table on an effect material,
// else by the slot's semantic as the material's own texture. True.
bool SetMaterialResourceByIndex(ZUN::Material* material, uint32_t index, ZUN::Object* resource);
// Writes a raw parameter of an effect material by semantic: through its known table when
// it has the semantic, else through the table of parameters only the effect knows; false
// for other classes and for a semantic in neither table.
bool SetMaterialParamRaw(ZUN::Material* material, uint32_t semantic, const void* data, uint32_t byteCount);
// The technique an effect material draws with; null for other classes.
const void* GetMaterialTechniqueHandle(const ZUN::Material* material);

// The handle of the effect's technique named `name` ignoring case, or null.
const void* FindEffectTechnique(const ZUN::CEffect* effect, const char* name);
// Selects the technique on an effect material whose effect has it; false and no change
// otherwise.
bool SetTechniqueByNameIfPresent(ZUN::Material* material, const char* name);
