/*
 * Reads and writes material parameters, colours and textures by table position, and finds effect
 * techniques by name. The positional calls turn the index into a semantic first; an index past the
 * table gives the empty semantic, which is still handed to the material. IsEffectMaterial stands
 * in front of the effect-only work and is false for null as well, so code behind a passed check
 * can use the pointer.
 */
#include "libs/renderlib/settings/MaterialParams.h"

#include <cmath>

#include "libs/renderlib/util/RenderMath.h"
#include "platform/engine/String.h"

using ZUN::Graphics::ParamSemantic;

bool IsEffectMaterial(const ZUN::Material* material)
{
    return material && material->GetClassId() == ZUN::Material::kClassEffectMaterial;
}

ParamSemantic MakeInternalParamSemantic(uint32_t index)
{
    return index < ZUN::g_uiInternalMaterialParamCount ? ZUN::g_aInternalMaterialParamDesc[index].semantic
                                                       : ParamSemantic();
}

ParamSemantic MakeMaterialParamSemantic(uint32_t index)
{
    return index < ZUN::g_uiMaterialResourceCount ? ZUN::g_aMaterialResourceDesc[index].semantic : ParamSemantic();
}

bool GetInternalVector4Param(const ZUN::Material* material, uint32_t index, ZUN::GVector4* out)
{
    if (!IsEffectMaterial(material)) return true;
    // False here means the material did not find the parameter, unlike the true given above for
    // materials that have no such positions.
    return material->FindVector4Param(MakeInternalParamSemantic(index), out);
}

bool SetInternalVector4Param(ZUN::Material* material, uint32_t index, const ZUN::GVector4* value)
{
    if (!IsEffectMaterial(material)) return true;
    return material->SetVector4Param(MakeInternalParamSemantic(index), value);
}

bool SetInternalColorParam(ZUN::Material* material, uint32_t index, ZUN::GColor colour, ColorSetFallback fallback)
{
    if (!IsEffectMaterial(material)) {
        // The fallback is also reached with a null material, so it has to cope with one.
        if (fallback) fallback(material, colour);
        return true;
    }
    ZUN::GVector4 v;
    ColorToVector4(colour, v);
    return material->SetVector4Param(MakeInternalParamSemantic(index), &v);
}

// The float times 255 cut towards zero; only the low byte is kept, as the stored colour
// has no room for more.
static uint8_t ChannelByte(float f)
{
    // Cut, not rounded: 0.5 gives 127.5 and so 127, while 1.0 gives 255.
    const double scaled = std::trunc(static_cast<double>(f) * 255.0);
    // Converting a double outside the int32 range is undefined, so such values become 0 before the
    // cast. The test is written negated so that NaN, which fails both comparisons, ends up here
    // too.
    if (!(scaled > -2147483648.0 && scaled < 2147483648.0)) return 0;
    // Values outside 0 to 1 wrap instead of clamping: 2.0 gives 510 and keeps 254, -1.0 gives -255
    // and keeps 1.
    return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFF);
}

bool GetInternalColorParam(const ZUN::Material* material, uint32_t index, ZUN::GColor* out,
                           ColorGetFallback fallback)
{
    if (!IsEffectMaterial(material)) {
        if (fallback) fallback(material, out);
        return true;
    }
    ZUN::GVector4 v;
    // Fails before the first channel is written, so the caller's colour stays as it was.
    if (!material->FindVector4Param(MakeInternalParamSemantic(index), &v)) return false;
    out->r = ChannelByte(v.x);
    out->g = ChannelByte(v.y);
    out->b = ChannelByte(v.z);
    out->a = ChannelByte(v.w);
    return true;
}

ZUN::Object* GetMaterialResourceByIndex(const ZUN::Material* material, uint32_t index)
{
    if (!IsEffectMaterial(material)) return nullptr;
    const ParamSemantic s = MakeMaterialParamSemantic(index);
    if (material->HasResource(s)) return material->GetResource(s);
    if (material->HasUnknownResource(s)) return material->GetUnknownResource(s);
    return nullptr;
}

bool SetMaterialResourceByIndex(ZUN::Material* material, uint32_t index, ZUN::Object* resource)
{
    // Null is tested separately because the branch for other material classes also calls the
    // material.
    if (!material) return true;
    const ParamSemantic s = MakeMaterialParamSemantic(index);
    if (IsEffectMaterial(material)) {
        // An effect material without the slot gets one first, so a texture can be placed where
        // GetMaterialResourceByIndex would so far have found no known one.
        if (!material->HasResource(s)) material->AddResourceSlot(s);
        material->SetResource(s, resource);
        return true;
    }
    material->SetUnknownResource(s, resource);
    return true;
}

bool SetMaterialParamRaw(ZUN::Material* material, uint32_t semantic, const void* data, uint32_t byteCount)
{
    if (!IsEffectMaterial(material)) return false;
    // The number is a semantic id here, not a table position, so no table lookup or range check
    // takes place.
    const ParamSemantic s = ParamSemantic::FromId(semantic);
    if (material->HasParam(s)) return material->SetParamRaw(s, data, byteCount);
    if (material->HasUnknownParam(s)) return material->SetUnknownParamRaw(s, data, byteCount);
    return false;
}

const void* GetMaterialTechniqueHandle(const ZUN::Material* material)
{
    return IsEffectMaterial(material) ? material->GetActiveTechniqueHandle() : nullptr;
}

// Position of the first technique named `name` ignoring case; the count when none is.
static size_t FindTechniqueIndex(const ZUN::CEffect* effect, const char* name)
{
    // The count serves as the "not found" answer, so callers must compare the index with it before
    // they fetch the technique.
    size_t i = 0;
    for (; i < effect->GetTechniqueCount(); ++i)
        if (ZUN::EqualsNoCaseAscii(effect->GetTechnique(i).name, name)) break;
    return i;
}

const void* FindEffectTechnique(const ZUN::CEffect* effect, const char* name)
{
    if (!effect || !name) return nullptr;
    size_t i = FindTechniqueIndex(effect, name);
    return i < effect->GetTechniqueCount() ? effect->GetTechnique(i).handle : nullptr;
}

bool SetTechniqueByNameIfPresent(ZUN::Material* material, const char* name)
{
    // The class check comes first because it also covers null; only then may the material be asked
    // for its effect.
    if (!IsEffectMaterial(material) || !material->GetEffect() || !name) return false;
    const ZUN::CEffect* effect = material->GetEffect();
    size_t i = FindTechniqueIndex(effect, name);
    if (i >= effect->GetTechniqueCount()) return false;
    // The engine matches names exactly: select by the effect's own spelling.
    return material->SetTechniqueByName(effect->GetTechnique(i).name.c_str());
}
