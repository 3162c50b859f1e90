#include "game3d/graphic_component/cameras/PhotoModeExtraEffectBehaviour.h"

#include <string_view>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(PhotoModeExtraEffectBehaviour::SXR_Params, "PhotoModeExtraEffectBehaviour")
{
    using P = PhotoModeExtraEffectBehaviour::SXR_Params;
    c.Parent<cameralib::CXR_Behaviour::SXR_Params>().StructId(PhotoModeExtraEffectBehaviour::ClassId());
    c.Member("m_PresetClutTextures", &P::m_PresetClutTextures);
    c.Member("m_VignetingPresets", &P::m_VignetingPresets);
}

uint64_t PhotoModeExtraEffectBehaviour::ClassId()
{
    static const uint64_t id = ZUN::Hash64("PhotoModeExtraEffectBehaviour");
    return id;
}

const uint64_t* PhotoModeExtraEffectBehaviour::SXR_Params::GetClassId() const
{
    static const uint64_t id = PhotoModeExtraEffectBehaviour::ClassId();
    return &id;
}

uint32_t PhotoModeExtraEffectBehaviour::GetClutPresetCount() const
{
    return Params() ? uint32_t(Params()->m_PresetClutTextures.Count()) : 0u;
}

uint32_t PhotoModeExtraEffectBehaviour::GetVignettingPresetCount() const
{
    return Params() ? uint32_t(Params()->m_VignetingPresets.Count()) : 0u;
}

void PhotoModeExtraEffectBehaviour::Apply(cameralib::CameraContext& context)
{
    const SXR_Params* params = Params();
    if (!params) return;
    // Each frame of photo mode the grade starts again from the colour look-up's own tone (the
    // render library's defaults): the corrections after it in the photo set (the page's
    // sliders) move that tone, not what they or the race's corrections made of it before. The
    // motion blur is on at no strength, smearing by the photo camera's own motion (not the
    // car's), for the motion-blur slider to give it its strength.
    if (m_bSaved) {
        context.afx.m_Bloom.m_CLUT.ResetTone();
        RenderLib::CXR_MotionBlur::SXR_Params& blur = context.afx.m_MotionBlur;
        blur.m_bActive = true;
        blur.m_bTargetModeSpeed = false;
        blur.m_fStrength = 0.0f;
    }
    if (m_clutPreset < params->m_PresetClutTextures.Count() && !params->m_PresetClutTextures[m_clutPreset].empty()) {
        context.afx.m_Bloom.m_CLUT.m_bCLUTEnable = true;
        context.afx.m_Bloom.m_CLUT.m_CLUTTexture = params->m_PresetClutTextures[m_clutPreset];
        context.afx.m_Bloom.m_CLUT.m_CLUTSecondTexture.clear();
        context.afx.m_Bloom.m_CLUT.m_fFirstTextureWeight = 1.0f;
    }
    if (m_vignettingPreset < params->m_VignetingPresets.Count())
        context.afx.m_Vignetting = params->m_VignetingPresets[m_vignettingPreset];
}

void PhotoModeExtraEffectBehaviour::OnActivate(cameralib::CameraContext& context)
{
    // Activated again before it left, it keeps what the frame had before it first came.
    if (m_bSaved) return;
    m_savedLookUp = context.afx.m_Bloom.m_CLUT;
    m_savedMotionBlur = context.afx.m_MotionBlur;
    m_bSaved = true;
}

void PhotoModeExtraEffectBehaviour::OnDeactivate(cameralib::CameraContext& context)
{
    if (m_bSaved) {
        context.afx.m_Bloom.m_CLUT = m_savedLookUp;
        context.afx.m_MotionBlur = m_savedMotionBlur;
    }
    m_bSaved = false;
}

void PhotoModeExtraEffectBehaviour::CollectResources(cameralib::CameraContext& context)
{
    if (!Params()) return;
    for (const ZUN::TString& name : Params()->m_PresetClutTextures)
        context.AddTextureId(ZUN::CObjectId::HashOf(std::string_view(name.c_str(), name.size())));
}
