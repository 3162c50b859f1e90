/*
 * Holds the shared resources for composing textures: three effects, each wrapped in a material,
 * and two colour targets with optional mask targets. InitWithTargets calls Init for the materials
 * first, because the technique list of the expand material decides whether masks are made. Each
 * field owns one reference, which the helpers hand over and Release gives back. A failure in
 * InitWithTargets ends in Release, so nothing half made stays behind.
 */
#include "libs/zunutils/ComposedTextureRender.h"

#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Effect.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

namespace {

using ZUN::Graphics::ParamSemantic;

// The parameters and resources the composed textures' shaders have by name. A device
// without a GPU reads no shader, and an effect's manifest lists only its techniques, so the
// material standing for an effect declares them here.
struct NamedParam {
    const char* name;
    uint32_t bytes;
};
constexpr NamedParam kProjectionParams[] = {
    {"g_v2TexHalfpixel", 8}, {"g_v4MultiplyColor", 16}, {"g_v4AlphaScaleOffset", 16}};
constexpr NamedParam kExpandParams[] = {{"g_v2InverseTexture", 8}, {"g_v4AlphaScaleOffset", 16}};
constexpr NamedParam kBlendParams[] = {{"g_v4MultiplyColor", 16}, {"g_fFlipY", 4}};

template <size_t N>
ZUN::Material* LoadEffectMaterial(ZUN::CRenderDevice* device, const std::string& path, const NamedParam (&params)[N],
                                  bool mainTexture)
{
    // The device reads every effect from its one shader folder ("Media/Shaders/"): it is
    // asked for the file name.
    const size_t cut = path.find_last_of("\\/");
    // The folder is cut off: in "Media/CTBlend.fx" the last separator is at 5, so the name starts
    // at 6. A path without one is passed whole.
    ZUN::CEffect* effect = device->LoadEffect(cut == std::string::npos ? path.c_str() : path.c_str() + cut + 1);
    if (!effect) return nullptr;
    auto* material = new ZUN::Material(CComposedTextureRender::kProjectionMaterialClass);
    ZUN::ObjectRef::AddRef(material);
    material->SetEffect(effect);
    // The reference that LoadEffect gave is dropped once the material has the effect; the one
    // added to the material above goes to the caller.
    ZUN::ObjectRef::Release(effect);
    for (const NamedParam& p : params) material->AddUnknownParam(ParamSemantic(p.name), p.bytes);
    if (mainTexture) material->AddResourceSlot(ParamSemantic::FromId(CComposedTextureRender::kMainTextureSemantic));
    return material;
}

bool HasTechnique(const ZUN::Material* material, const char* name)
{
    const ZUN::CEffect* effect = material ? material->GetEffect() : nullptr;
    if (!effect) return false;
    for (size_t i = 0; i < effect->GetTechniqueCount(); ++i)
        if (effect->GetTechnique(i).name == name) return true;
    return false;
}

ZUN::ITexture* NewTarget(uint32_t classId, uint32_t size)
{
    ZUN::ITexture* t = ZUN::CTextureManager::Create(classId);
    if (!t) return nullptr;
    // Only the 2D texture class yields a target. The class is tested before the cast, so Create is
    // not called on an object of another type, which is released instead.
    if (classId != ZUN::kClassTexture2D ||
        static_cast<ZUN::CTexture2D*>(t)->Create(size, size, 1, ZUN::kFormatColor, 0, 1, ZUN::kUsageRenderTarget, 0,
                                                 0) != 1) {
        ZUN::ObjectRef::Release(t);
        return nullptr;
    }
    return t;
}

} // namespace

bool CComposedTextureRender::Init(ZUN::CRenderDevice* device, const char* shaderFolder)
{
    // A repeated call changes nothing, not even the device, until Release clears the flag.
    if (m_bInitialized) return true;
    m_pDevice = device;
    if (device) {
        const std::string folder = shaderFolder ? shaderFolder : "";
        m_pProjection = LoadEffectMaterial(device, folder + "CTProjectUV.fx", kProjectionParams, true);
        m_pExpand = LoadEffectMaterial(device, folder + "CTExpand.fx", kExpandParams, false);
        m_pBlend = LoadEffectMaterial(device, folder + "CTBlend.fx", kBlendParams, false);
    }
    m_bInitialized = true;
    return true;
}

bool CComposedTextureRender::InitWithTargets(ZUN::CRenderDevice* device, const char* shaderFolder,
                                             uint32_t textureClassId, uint32_t size)
{
    Init(device, shaderFolder);
    // Coverage goes to mask targets when the expand effect cannot read it from alpha.
    const bool masks = m_pExpand && !HasTechnique(m_pExpand, "ExpandAlphaMask");
    bool made = true;
    for (int i = 0; i < 2 && made; ++i) {
        // A target already there, such as one handed in through SetAuxiliaryTexture, is kept as it
        // is, whatever its size.
        if (!m_pColor[i]) m_pColor[i] = NewTarget(textureClassId, size);
        made = m_pColor[i] != nullptr;
        if (made && masks) {
            if (!m_pMask[i]) m_pMask[i] = NewTarget(textureClassId, size);
            made = m_pMask[i] != nullptr;
        }
    }
    // The materials are judged only here, so a failed effect load is found after the targets were
    // made, and Release drops those too.
    if (made && m_pProjection && m_pExpand && m_pBlend) return true;
    Release();
    return false;
}

void CComposedTextureRender::SetAuxiliaryTexture(int index, ZUN::ITexture* texture)
{
    if (index != 0 && index != 1) return;
    ZUN::AssignRef<ZUN::ITexture>(m_pColor[index], texture);
}

void CComposedTextureRender::Release()
{
    ZUN::AssignRef<ZUN::Material>(m_pProjection, nullptr);
    ZUN::AssignRef<ZUN::Material>(m_pExpand, nullptr);
    ZUN::AssignRef<ZUN::Material>(m_pBlend, nullptr);
    for (int i = 0; i < 2; ++i) {
        ZUN::AssignRef<ZUN::ITexture>(m_pColor[i], nullptr);
        ZUN::AssignRef<ZUN::ITexture>(m_pMask[i], nullptr);
    }
    // With the flag down, Init loads again on its next call. The device pointer is left, as no
    // reference is held on it.
    m_bInitialized = false;
}
