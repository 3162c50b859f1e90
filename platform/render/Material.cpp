/*
 * Holds a material's values and textures and plays them to the device pass by pass. Values sit in
 * two tables sorted by id, m_params for the material's and m_unknownParams for the effect's own,
 * with their bytes in one common store. SetEffect declares what the effect's passes read, the
 * setters fill it in, and BeginPass packs it for the device. Drawing runs Begin, then BeginPass
 * and EndPass for each pass, then End; Begin keeps the device the others use.
 */
#include "platform/render/Material.h"

#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"

#include <algorithm>
#include <cstring>

namespace ZUN {

using Graphics::ParamSemantic;

// Starting values, not declarations: SetEffect takes a row's default when a pass reads its
// semantic from the material. A changed default reaches only parameters declared afterwards, since
// Insert leaves an existing one alone.
const MaterialParamDesc g_aInternalMaterialParamDesc[] = {
    {Graphics::kSemanticAmbient, "Ambient", 16},
    {Graphics::kSemanticDiffuse, "Diffuse", 16},
    {Graphics::kSemanticSpecular, "Specular", 16},
    {Graphics::kSemanticEmissive, "Emissive", 16},
    {Graphics::kSemanticSpecularPower, "SpecularPower", 4},
    {Graphics::kSemanticAlphaReference, "AlphaReference", 4},
    // Mid-grey leaves the ambient light as the frame has it; shadows take all of the light;
    // no fade over the last cascade's reach (the shadow ends at it).
    {Graphics::kSemanticAmbientColour, "AmbientColour", 16, {0.5f, 0.5f, 0.5f, 1.0f}},
    {Graphics::kSemanticShadowIntensity, "ShadowIntensity", 4, {1.0f}},
    {Graphics::kSemanticShadowFade, "ShadowFade", 16, {0.0f, 0.0f, 0.0f, 0.0f}},
    // Mid-grey leaves the sun's light as it is, a contrast of 1 its plain falloff; the
    // vertices' paint as painted; all of the ambient light.
    {Graphics::kSemanticDiffuseColour, "DiffuseColour", 16, {0.5f, 0.5f, 0.5f, 1.0f}},
    {Graphics::kSemanticDiffuseContrast, "DiffuseContrast", 4, {1.0f}},
    {Graphics::kSemanticVertexPaint, "VertexPaint", 4, {1.0f}},
    {Graphics::kSemanticGlobalIllumination, "GlobalIllumination", 16, {1.0f, 1.0f, 1.0f, 1.0f}},
    // Mid-grey leaves the ambient light at the horizon as it is overhead; no sky light.
    {Graphics::kSemanticHorizonColour, "HorizonColour", 16, {0.5f, 0.5f, 0.5f, 1.0f}},
    {Graphics::kSemanticSkyLight, "SkyLight", 16, {0.0f, 0.0f, 0.0f, 0.0f}},
    // The shadow map's plain comparison.
    {Graphics::kSemanticShadowExpStrength, "ShadowExpStrength", 4, {0.0f}},
    {Graphics::kSemanticShadowExpBias, "ShadowExpBias", 4, {0.0f}},
    // A paint mirrors nothing until the world gives a reflection amount and the material a
    // reflectivity of its own; the share the same at every angle; all of the sun's light.
    {Graphics::kSemanticReflectionAmount, "ReflectionAmount", 4, {0.0f}},
    {Graphics::kSemanticFresnelReflection, "FresnelReflection", 4, {0.0f}},
    {Graphics::kSemanticEnvReflectivity, "EnvReflectivity", 4, {0.0f}},
    {Graphics::kSemanticMaterialDiffuseLevel, "MaterialDiffuseLevel", 4, {1.0f}},
    // The paint's highlight, its Fresnel term and the dynamic objects' light as the effect has
    // them until the car's graphics or the world scale them.
    {Graphics::kSemanticMaterialSpecularLevel, "MaterialSpecularLevel", 4, {1.0f}},
    {Graphics::kSemanticFresnelRemover, "FresnelRemover", 4, {1.0f}},
    {Graphics::kSemanticFresnelFalloff, "FresnelFalloff", 4, {1.0f}},
    {Graphics::kSemanticDiffuseMinLevel, "DiffuseMinLevel", 4, {1.0f}},
    {Graphics::kSemanticDiffuseViewDependantFalloff, "DiffuseViewDependantFalloff", 4, {1.0f}},
    // The engine's own bend of the water's mirror by its ripples.
    {Graphics::kSemanticPerturbationWater, "PerturbationWater", 4, {0.25f}},
    // The bend of a mirror by a normal map as the environment has it until the world gives its
    // own: 0.6 of it taken away, a tenth of the picture a unit of tilt, held to 0.01 to 0.2.
    {Graphics::kSemanticReflectionPerturbation, "ReflectionPerturbation", 8, {0.6f, 0.1f}},
    {Graphics::kSemanticPerturbationRange, "PerturbationRange", 8, {0.01f, 0.2f}},
    // No dirt nor scratch on any sector, and planes that put the whole body in its front left
    // sector; each layer whole where it lies, a soft edge, white; its diffuse light whole,
    // no mirror, no glint.
    {Graphics::kSemanticDirtFrontLeft, "DirtFrontLeft", 16, {0.0f, 0.0f, 0.0f, 0.0f}},
    {Graphics::kSemanticDirtFrontRight, "DirtFrontRight", 16, {0.0f, 0.0f, 0.0f, 0.0f}},
    {Graphics::kSemanticDirtMiddleLeft, "DirtMiddleLeft", 16, {0.0f, 0.0f, 0.0f, 0.0f}},
    {Graphics::kSemanticDirtMiddleRight, "DirtMiddleRight", 16, {0.0f, 0.0f, 0.0f, 0.0f}},
    {Graphics::kSemanticDirtRearLeft, "DirtRearLeft", 16, {0.0f, 0.0f, 0.0f, 0.0f}},
    {Graphics::kSemanticDirtRearRight, "DirtRearRight", 16, {0.0f, 0.0f, 0.0f, 0.0f}},
    {Graphics::kSemanticFrontPlane, "FrontPlane", 16, {0.0f, 0.0f, 0.0f, 1.0f}},
    {Graphics::kSemanticRearPlane, "RearPlane", 16, {0.0f, 0.0f, 0.0f, 1.0f}},
    {Graphics::kSemanticMedianPlane, "MedianPlane", 16, {0.0f, 0.0f, 0.0f, 1.0f}},
    {Graphics::kSemanticDamageAlpha, "DamageAlpha", 16, {1.0f, 1.0f, 1.0f, 1.0f}},
    {Graphics::kSemanticDamageMaskHardness, "DamageMaskHardness", 16, {1.0f, 1.0f, 1.0f, 1.0f}},
    {Graphics::kSemanticDirtMudColor, "DirtMudColor", 16, {1.0f, 1.0f, 1.0f, 1.0f}},
    {Graphics::kSemanticDirtDustColor, "DirtDustColor", 16, {1.0f, 1.0f, 1.0f, 1.0f}},
    {Graphics::kSemanticScratchesColor, "ScratchesColor", 16, {1.0f, 1.0f, 1.0f, 1.0f}},
    {Graphics::kSemanticMudLevels, "MudLevels", 16, {1.0f, 0.0f, 0.0f, 1.0f}},
    {Graphics::kSemanticDustLevels, "DustLevels", 16, {1.0f, 0.0f, 0.0f, 1.0f}},
    {Graphics::kSemanticScratchLevels, "ScratchLevels", 16, {1.0f, 0.0f, 0.0f, 1.0f}},
    // The dirt's mask seen from the side of a car 4 m long and 2 m high standing on its floor.
    {Graphics::ParamSemantic("DirtMaskPlace"), "DirtMaskPlace", 16, {0.25f, 0.5f, -0.5f, 1.0f}},
};
const uint32_t g_uiInternalMaterialParamCount = sizeof(g_aInternalMaterialParamDesc) / sizeof(MaterialParamDesc);

const MaterialResourceDesc g_aMaterialResourceDesc[] = {
    {Graphics::kSemanticDiffuseMap, "DiffuseMap"},     {Graphics::kSemanticNormalMap, "NormalMap"},
    {Graphics::kSemanticSpecularMap, "SpecularMap"},   {Graphics::kSemanticEnvironmentMap, "EnvironmentMap"},
    {Graphics::kSemanticLightMap, "LightMap"},         {Graphics::kSemanticDetailMap, "DetailMap"},
};
const uint32_t g_uiMaterialResourceCount = sizeof(g_aMaterialResourceDesc) / sizeof(MaterialResourceDesc);

Material::~Material()
{
    for (Resource& r : m_resources) ObjectRef::Release(r.object);
    for (Resource& r : m_unknownResources) ObjectRef::Release(r.object);
    ObjectRef::Release(m_pEffect);
}

// Puts a new parameter at its sorted place in the table; false when the size is not allowed or the
// id is already there. That refusal keeps the existing value, which lets SetEffect declare a
// parameter repeatedly without resetting it.
bool Material::Insert(std::vector<ParamEntry>& table, std::vector<std::unique_ptr<uint8_t[]>>& storage,
                      ParamSemantic semantic, uint32_t byteSize, const void* initial)
{
    // One to four floats, or an array of whole 16-byte rows up to the cap. So 12 passes as a
    // vector, while 20 fails both tests.
    const bool vector = byteSize == 4 || byteSize == 8 || byteSize == 12 || byteSize == 16;
    const bool array = byteSize > 16 && byteSize % 16 == 0 && byteSize <= Material::kMaxArrayBytes;
    if (!vector && !array) return false;
    int32_t id = static_cast<int32_t>(semantic.GetId());
    // Ids are ordered as signed numbers, the order FindEntry searches by: 0x80000000 turns
    // negative and sorts before 1. Both places must compare alike.
    auto at = std::lower_bound(table.begin(), table.end(), id,
                               [](const ParamEntry& e, int32_t v) { return e.id < v; });
    if (at != table.end() && at->id == id) return false;
    // make_unique zeroes the block, so a parameter without an initial value reads as zero. Even a
    // float gets 16 bytes.
    auto block = std::make_unique<uint8_t[]>(std::max<uint32_t>(16, byteSize));
    if (initial) std::memcpy(block.get(), initial, byteSize);
    // The entry points at the heap block, which stays put when the table shifts its entries or the
    // storage vector grows.
    table.insert(at, ParamEntry{id, byteSize, block.get()});
    storage.push_back(std::move(block));
    return true;
}

int Material::Copy(const Object& other)
{
    const auto* source = dynamic_cast<const Material*>(&other);
    // Copying onto itself has to stop here, as the clearing below would empty the source.
    if (!source || source == this) return 0;
    SetNameId(source->GetNameId());
    m_params.clear();
    m_unknownParams.clear();
    m_storage.clear();
    // Inserting afresh gives each value its own block; assigning the table would leave this
    // material pointing into the source's storage.
    for (const ParamEntry& e : source->m_params)
        Insert(m_params, m_storage, ParamSemantic::FromId(static_cast<uint32_t>(e.id)), e.byteSize, e.value);
    for (const ParamEntry& e : source->m_unknownParams)
        Insert(m_unknownParams, m_storage, ParamSemantic::FromId(static_cast<uint32_t>(e.id)), e.byteSize, e.value);
    // Released before the lists are overwritten and the old pointers lost. An object both
    // materials hold survives, as the source has its own reference.
    for (Resource& r : m_resources) ObjectRef::Release(r.object);
    for (Resource& r : m_unknownResources) ObjectRef::Release(r.object);
    m_resources = source->m_resources;
    m_unknownResources = source->m_unknownResources;
    // The assigned lists bring only pointers; this takes the reference per slot that the
    // destructor releases.
    for (Resource& r : m_resources) ObjectRef::AddRef(r.object);
    for (Resource& r : m_unknownResources) ObjectRef::AddRef(r.object);
    // Runs after the values and slots are in place, so the effect's declarations leave them as
    // copied and add only what is missing. The technique has to follow, because SetEffect clears
    // it when the effect changes.
    SetEffect(source->m_pEffect);
    m_technique = source->m_technique;
    m_renderFlags = source->m_renderFlags;
    return 1;
}

bool Material::AddParam(ParamSemantic semantic, uint32_t byteSize, const void* initial)
{
    return Insert(m_params, m_storage, semantic, byteSize, initial);
}

bool Material::AddUnknownParam(ParamSemantic semantic, uint32_t byteSize, const void* initial)
{
    return Insert(m_unknownParams, m_storage, semantic, byteSize, initial);
}

// Lower bound over ids compared as signed numbers; found when the bound holds the id.
const Material::ParamEntry* Material::FindEntry(const std::vector<ParamEntry>& table, int32_t id) const
{
    // With ids -5, 3 and 9, a search for 9 looks at 3, moves past it with one entry left, finds 9
    // not less and stops there. A search for 4 stops at 9 too, and the test after the loop rejects
    // it.
    const ParamEntry* first = table.data();
    size_t n = table.size();
    while (n > 0) {
        size_t half = n / 2;
        if (first[half].id < id) {
            first += half + 1;
            n -= half + 1;
        } else {
            n = half;
        }
    }
    // The end test comes first, so first->id is not read past the last entry or in an empty table.
    if (first == table.data() + table.size() || id < first->id) return nullptr;
    return first;
}

// An absent parameter gives the table's size, where GetUnknownParamIndex gives -1. An index holds
// only until a parameter is added: with ids 3 and 9, adding 5 moves 9 from index 1 to 2.
uint32_t Material::GetParamIndex(ParamSemantic semantic) const
{
    const ParamEntry* e = FindEntry(m_params, static_cast<int32_t>(semantic.GetId()));
    return e ? static_cast<uint32_t>(e - m_params.data()) : static_cast<uint32_t>(m_params.size());
}

bool Material::HasParam(ParamSemantic semantic) const { return GetParamIndex(semantic) < m_params.size(); }

// Copies no more than the parameter holds and still answers true when data is cut. Sixteen bytes
// given to a 4-byte parameter store the first four; four bytes given to a 16-byte one leave the
// other twelve unchanged.
static bool CopyIn(const Material::ParamEntry* e, const void* data, uint32_t byteCount)
{
    if (!e || !data) return false;
    std::memcpy(e->value, data, std::min(byteCount, e->byteSize));
    return true;
}

// True for a partial read too: 16 bytes asked of a 4-byte parameter fill four and leave the rest
// of the caller's buffer as it was.
static bool CopyOut(const Material::ParamEntry* e, void* data, uint32_t byteCount)
{
    if (!e || !data) return false;
    std::memcpy(data, e->value, std::min(byteCount, e->byteSize));
    return true;
}

// Setting creates nothing: the parameter must be declared in m_params. One found only among the
// effect's own values gives false here.
bool Material::SetParamRaw(ParamSemantic semantic, const void* data, uint32_t byteCount)
{
    return CopyIn(FindEntry(m_params, static_cast<int32_t>(semantic.GetId())), data, byteCount);
}

bool Material::GetParamRaw(ParamSemantic semantic, void* data, uint32_t byteCount) const
{
    return CopyOut(FindEntry(m_params, static_cast<int32_t>(semantic.GetId())), data, byteCount);
}

bool Material::HasUnknownParam(ParamSemantic semantic) const
{
    return FindEntry(m_unknownParams, static_cast<int32_t>(semantic.GetId())) != nullptr;
}

bool Material::SetUnknownParamRaw(ParamSemantic semantic, const void* data, uint32_t byteCount)
{
    return CopyIn(FindEntry(m_unknownParams, static_cast<int32_t>(semantic.GetId())), data, byteCount);
}

bool Material::GetUnknownParamRaw(ParamSemantic semantic, void* data, uint32_t byteCount) const
{
    return CopyOut(FindEntry(m_unknownParams, static_cast<int32_t>(semantic.GetId())), data, byteCount);
}

int32_t Material::GetUnknownParamIndex(ParamSemantic semantic) const
{
    const ParamEntry* entry = FindEntry(m_unknownParams, static_cast<int32_t>(semantic.GetId()));
    return entry ? static_cast<int32_t>(entry - m_unknownParams.data()) : -1;
}

// Saves the search for a caller that kept the index from GetUnknownParamIndex, whose -1 is turned
// away here. Fetch the index again after SetEffect, Copy or AddUnknownParam.
bool Material::SetUnknownParamRawByIndex(int32_t index, const void* data, uint32_t byteCount)
{
    if (index < 0 || static_cast<size_t>(index) >= m_unknownParams.size()) return false;
    return CopyIn(&m_unknownParams[static_cast<size_t>(index)], data, byteCount);
}

bool Material::FindVector4Param(ParamSemantic semantic, GVector4* out) const
{
    return CopyOut(FindEntry(m_params, static_cast<int32_t>(semantic.GetId())), out, 16);
}

bool Material::FindVector3Param(ParamSemantic semantic, GVector3* out) const
{
    return CopyOut(FindEntry(m_params, static_cast<int32_t>(semantic.GetId())), out, 12);
}

bool Material::FindFloatParam(ParamSemantic semantic, float* out) const
{
    return CopyOut(FindEntry(m_params, static_cast<int32_t>(semantic.GetId())), out, 4);
}

// The setters go through the index lookup; an index past the table means no parameter.
template <uint32_t kBytes>
static bool SetByIndex(const Material& m, ParamSemantic semantic, const void* value)
{
    uint32_t index = m.GetParamIndex(semantic);
    if (index >= m.GetParamCount() || !value) return false;
    return CopyIn(&m.GetParamEntry(index), value, kBytes);
}

bool Material::SetVector4Param(ParamSemantic semantic, const GVector4* value)
{
    return SetByIndex<16>(*this, semantic, value);
}
bool Material::SetVector3Param(ParamSemantic semantic, const GVector3* value)
{
    return SetByIndex<12>(*this, semantic, value);
}
bool Material::SetVector2Param(ParamSemantic semantic, const GVector2* value)
{
    return SetByIndex<8>(*this, semantic, value);
}
bool Material::SetFloatParam(ParamSemantic semantic, const float* value) { return SetByIndex<4>(*this, semantic, value); }

// A linear search, as slots stay in the order they were declared. The pointer holds only until a
// slot is added to the list.
Material::Resource* Material::FindResource(std::vector<Resource>& list, uint32_t id)
{
    for (Resource& r : list)
        if (r.id == id) return &r;
    return nullptr;
}

const Material::Resource* Material::FindResource(const std::vector<Resource>& list, uint32_t id)
{
    for (const Resource& r : list)
        if (r.id == id) return &r;
    return nullptr;
}

bool Material::AddResourceSlot(ParamSemantic semantic)
{
    if (FindResource(m_resources, semantic.GetId())) return false;
    m_resources.push_back({semantic.GetId(), nullptr});
    return true;
}

bool Material::HasResource(ParamSemantic semantic) const
{
    ++m_resourceQueries;
    return FindResource(m_resources, semantic.GetId()) != nullptr;
}

// Fails without a slot, unlike SetUnknownResource, which makes one. Setting null empties the slot
// but leaves it declared, so HasResource stays true.
bool Material::SetResource(ParamSemantic semantic, Object* resource)
{
    Resource* r = FindResource(m_resources, semantic.GetId());
    if (!r) return false;
    AssignRef(r->object, resource);
    return true;
}

Object* Material::GetResource(ParamSemantic semantic) const
{
    ++m_resourceQueries;
    const Resource* r = FindResource(m_resources, semantic.GetId());
    return r ? r->object : nullptr;
}

bool Material::SetUnknownResource(ParamSemantic semantic, Object* resource)
{
    Resource* r = FindResource(m_unknownResources, semantic.GetId());
    if (!r) {
        m_unknownResources.push_back({semantic.GetId(), nullptr});
        // Taken after the push, because growing the list may move its elements.
        r = &m_unknownResources.back();
    }
    AssignRef(r->object, resource);
    return true;
}

bool Material::HasUnknownResource(ParamSemantic semantic) const
{
    ++m_resourceQueries;
    return FindResource(m_unknownResources, semantic.GetId()) != nullptr;
}

Object* Material::GetUnknownResource(ParamSemantic semantic) const
{
    ++m_resourceQueries;
    const Resource* r = FindResource(m_unknownResources, semantic.GetId());
    return r ? r->object : nullptr;
}

// Entries declared for an earlier effect are kept, so their values survive a change of effect.
// Null drops the effect and the technique but leaves the entries.
void Material::SetEffect(CEffect* effect)
{
    if (effect == m_pEffect) return;
    AssignRef(m_pEffect, effect);
    // The handle belongs to the former effect, so a technique has to be chosen again after each
    // change.
    m_technique = nullptr;
    if (!effect) return;
    // What the effect's passes read from a material is declared here, its own values with
    // their defaults; what the material has already keeps its value.
    for (const CEffect::Param& p : effect->GetParams()) {
        // Zeroed first, so a short default list is filled out: one float for a 16-byte value gives
        // that float and twelve zero bytes. The buffer fits the largest size Insert accepts.
        uint8_t initial[kMaxArrayBytes] = {};
        std::memcpy(initial, p.initial.data(), std::min<size_t>(p.initial.size() * 4, sizeof initial));
        AddUnknownParam(p.semantic, p.byteSize, initial);
    }
    for (size_t t = 0; t < effect->GetTechniqueCount(); ++t) {
        for (const CEffect::Pass& pass : effect->GetTechnique(t).passList) {
            for (const CEffect::Uniform& u : pass.uniforms) {
                if (u.source != CEffect::kFromMaterial) continue;
                // Stays null for a semantic without a row, or for more than 16 bytes, which a
                // row's default cannot fill; the parameter then starts at zero.
                const float* initial = nullptr;
                for (uint32_t i = 0; i < g_uiInternalMaterialParamCount; ++i)
                    if (g_aInternalMaterialParamDesc[i].semantic == u.semantic && u.byteSize <= sizeof(float[4]))
                        initial = g_aInternalMaterialParamDesc[i].initial;
                // Several passes may read one semantic; the first adds it, and its size stands.
                AddParam(u.semantic, u.byteSize, initial);
            }
            for (const CEffect::Sampler& s : pass.samplers) {
                // Engine textures such as the shadow map come from the device in BeginPass and
                // need no slot.
                if (s.engine != eEngineTexture::kNone) continue;
                if (s.known) AddResourceSlot(s.semantic);
                else if (!FindResource(m_unknownResources, s.semantic.GetId()))
                    m_unknownResources.push_back({s.semantic.GetId(), nullptr});
            }
        }
    }
}

bool Material::SetTechniqueByName(const char* name)
{
    if (!m_pEffect || !name) return false;
    for (size_t i = 0; i < m_pEffect->GetTechniqueCount(); ++i) {
        const CEffect::Technique& t = m_pEffect->GetTechnique(i);
        if (t.name == name) {
            m_technique = t.handle;
            return true;
        }
    }
    return false;
}

// A handle the effect does not know is refused and the current technique stays.
bool Material::SetTechniqueByHandle(const void* handle)
{
    if (!m_pEffect || !m_pEffect->FindTechnique(handle)) return false;
    m_technique = handle;
    return true;
}

// Answers how many passes to run: 0 without a device, and 1 when no technique is found, so a
// material without an effect still gets one.
uint32_t Material::Begin(CRenderDeviceStateContext* context)
{
    CRenderDevice* device = context ? context->GetDevice() : nullptr;
    if (!device) return 0;
    m_pBegunDevice = device;
    const CEffect::Technique* technique = m_pEffect ? m_pEffect->FindTechnique(m_technique) : nullptr;
    const uint32_t passes = technique ? technique->passes : 1;
    device->RecordEffectEvent(RenderEventKind::kTechniqueBegin, this, passes);
    return passes;
}

void Material::BeginPass(uint32_t pass)
{
    CRenderDevice* device = m_pBegunDevice;
    if (!device) return;
    const CEffect::Pass* desc = m_pEffect ? m_pEffect->FindPass(m_technique, pass) : nullptr;
    // A pass with nothing to set up is recorded as a plain event; no states are saved for its
    // EndPass to restore.
    if (!desc || (!desc->hasProgram && desc->states.empty() && desc->samplers.empty())) {
        device->RecordEffectEvent(RenderEventKind::kPassBegin, this, pass);
        return;
    }
    SPassRecord record;
    record.effect = m_pEffect;
    record.pass = desc;
    for (const CEffect::StateSetting& s : desc->states)
        m_savedStates.push_back({s.family, s.state, device->ExchangeRenderState(s.family, s.state, s.value)});
    for (const CEffect::Sampler& s : desc->samplers) {
        Object* resource = nullptr;
        switch (s.engine) {
        case eEngineTexture::kShadowMap: resource = device->GetShadowMap(); break;
        case eEngineTexture::kReflectionMap: resource = device->GetDynamicReflectionMap(); break;
        case eEngineTexture::kHeightMap: resource = device->GetHeightMap(); break;
        case eEngineTexture::kNone: {
            const Resource* r = FindResource(s.known ? m_resources : m_unknownResources, s.semantic.GetId());
            resource = r ? r->object : nullptr;
            break;
        }
        }
        auto* texture = dynamic_cast<ITexture*>(resource);
        // Called for null as well, so the slot does not keep an earlier pass's texture. EndPass
        // restores states only and leaves textures bound.
        device->SetTexture(s.slot, texture);
        // Samplers past the record's room are still bound, just not listed. Serial 0 stands for no
        // texture.
        if (record.textureCount < SPassRecord::kMaxSamplers)
            record.textures[record.textureCount++] = texture ? texture->GetSerial() : 0;
    }
    // Values are packed back to back in uniform order, so materialValueBytes has to be the sum of
    // the sizes not fed by the engine: 16 and 4 bytes lie at offsets 0 and 16 and need 20.
    m_passValues.resize(desc->materialValueBytes);
    uint8_t* at = m_passValues.data();
    for (const CEffect::Uniform& u : desc->uniforms) {
        if (u.source == CEffect::kFromEngine) continue;
        const ParamEntry* e = FindEntry(u.source == CEffect::kFromMaterial ? m_params : m_unknownParams,
                                        static_cast<int32_t>(u.semantic.GetId()));
        if (e) std::memcpy(at, e->value, std::min(u.byteSize, e->byteSize));
        else std::memset(at, 0, u.byteSize);
        // Steps by the uniform's size, not the parameter's, so a mismatch does not shift the
        // values after it.
        at += u.byteSize;
    }
    device->RecordPassBegin(this, pass, record, m_passValues.data(), desc->materialValueBytes);
}

// Has to come before End, which drops the device; after that this returns at once and the saved
// states stay unrestored.
void Material::EndPass()
{
    if (!m_pBegunDevice) return;
    // The pass's states are undone in the reverse order of their setting.
    while (!m_savedStates.empty()) {
        // Reverse order matters when a pass sets one state twice: going 1, 2, 3 saves 1 then 2,
        // and undoing 2 before 1 ends at 1. The entry is popped only after use, as the reference
        // points into the list.
        const CEffect::StateSetting& s = m_savedStates.back();
        m_pBegunDevice->ExchangeRenderState(s.family, s.state, s.value);
        m_savedStates.pop_back();
    }
    m_pBegunDevice->RecordEffectEvent(RenderEventKind::kPassEnd, this, 0);
}

void Material::End()
{
    if (!m_pBegunDevice) return;
    m_pBegunDevice->RecordEffectEvent(RenderEventKind::kTechniqueEnd, this, 0);
    m_pBegunDevice = nullptr;
}

// Takes the context's device, not the one Begin kept, so it works outside Begin and End. Without a
// device the effect is still marked and only the event is skipped.
void Material::ApplyParameters(CRenderDeviceStateContext* context)
{
    if (m_pEffect) m_pEffect->MarkChangesPending();
    CRenderDevice* device = context ? context->GetDevice() : nullptr;
    if (device) device->RecordEffectEvent(RenderEventKind::kParameters, this, kParametersMaterial);
}

} // namespace ZUN
