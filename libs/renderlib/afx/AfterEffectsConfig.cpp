/*
 * Holds one set of post-effect parameters, mixes other sets into it by weight and hands the result
 * to a scene's effects. Reset and blends come first, as ApplyToScene passes on whatever the groups
 * hold at that moment. It is const and adjusts local copies, so applying a block does not change
 * it. The mixer's switch decides the routing there: when it is on, the mixer receives the groups
 * it composites and the single effects are told to leave that part out.
 */
#include "libs/renderlib/afx/AfterEffectsConfig.h"

#include "libs/renderlib/afx/DepthInverter.h"
#include "libs/renderlib/scene/WorldScene.h"

namespace RenderLib {

// Assigning an empty initialiser brings back the defaults written in each group's own class, so
// they are changed there and not here. m_id is left alone as well. A new group has to be added
// here, in both halves of Blend and in ApplyToScene.
void CXR_AfterEffectsConfig::SetDefaults()
{
    m_Drops = {};
    m_Dirt = {};
    m_Dof = {};
    m_Haze = {};
    m_Bloom = {};
    m_MotionBlur = {};
    m_Rain = {};
    m_Flare = {};
    m_AfxMixer = {};
    m_Ssao = {};
    m_Vignetting = {};
}

void CXR_AfterEffectsConfig::Blend(const CXR_AfterEffectsConfig& block, float weight)
{
    // CopyFrom is not plain assignment for every group: even at weight 1 the colour look-up keeps
    // this block's texture names and gamma range, and the mixer keeps its switch.
    if (weight > kCopyWeight) {
        m_Drops.CopyFrom(block.m_Drops);
        m_Dirt.CopyFrom(block.m_Dirt);
        m_Dof.CopyFrom(block.m_Dof);
        m_Haze.CopyFrom(block.m_Haze);
        m_Bloom.CopyFrom(block.m_Bloom);
        m_MotionBlur = block.m_MotionBlur;
        m_Rain.CopyFrom(block.m_Rain);
        m_Flare.CopyFrom(block.m_Flare);
        m_AfxMixer.CopyFrom(block.m_AfxMixer);
        m_Ssao = block.m_Ssao;
        m_Vignetting = block.m_Vignetting;
        return;
    }
    // The negated test also stops a NaN weight, which fails both comparisons. A weight of 0 or
    // below ends here too, while 0.5 goes on to the blends.
    if (!(weight > kBlendFloor)) return;
    m_Drops.BlendTowards(block.m_Drops, weight);
    m_Dirt.BlendTowards(block.m_Dirt, weight);
    m_Dof.BlendTowards(block.m_Dof, weight);
    m_Haze.BlendTowards(block.m_Haze, weight);
    m_Bloom.BlendTowards(block.m_Bloom, weight);
    m_MotionBlur.BlendTowards(block.m_MotionBlur, weight);
    m_Rain.BlendTowards(block.m_Rain, weight);
    m_Flare.BlendTowards(block.m_Flare, weight);
    m_AfxMixer.BlendTowards(block.m_AfxMixer, weight);
    m_Ssao.BlendTowards(block.m_Ssao, weight);
    m_Vignetting.BlendTowards(block.m_Vignetting, weight);
}

void CXR_AfterEffectsConfig::ApplyToScene(CWorldScene* scene, bool fogOn, bool depthOfFieldOn,
                                          const NamedTextureTable* textures) const
{
    if (!scene) return;
    CXR_AfxMixer* mixer = scene->GetAfxMixer();
    CXR_MotionBlur* motionBlur = scene->GetMotionBlur();
    CXR_Rain* rain = scene->GetRain();
    CXR_Bloom* bloom = scene->GetBloom();
    CXR_DepthOfField* dof = scene->GetDepthOfField();
    CXR_Fog* haze = scene->GetFog();
    CXR_Flare* flare = scene->GetFlare();
    CXR_Ssao* ssao = scene->GetSsao();
    CXR_DropManager* drops = scene->GetDropManager();

    if (bloom) bloom->SetTextureTable(textures);
    if (mixer) mixer->SetTextureTable(textures);
    if (auto* vignetting = dynamic_cast<VignettingRenderSection*>(scene->GetVignettingSection()))
        vignetting->SetParams(m_Vignetting);
    CXR_AfxMixer::SXR_Params mix = m_AfxMixer;
    // Both are needed: a scene without a mixer must let its effects composite themselves, whatever
    // the switch says.
    const bool mixerMode = mixer && mix.enable;
    if (motionBlur) motionBlur->SetParams(m_MotionBlur);
    if (rain) rain->SetParams(m_Rain);
    if (ssao) ssao->SetParams(m_Ssao);
    if (CXR_DepthInverter* inverter = scene->GetDepthInverter()) inverter->SetActive(ssao && m_Ssao.SsaoActive);

    CXR_DepthOfField::SXR_Params dofCopy = m_Dof;
    CXR_Bloom::ParamSet bloomCopy = m_Bloom;
    CXR_Fog::HazeParamGroup hazeCopy = m_Haze;
    CXR_Flare::SXR_Params flareCopy = m_Flare;

    if (bloom) {
        if (mixerMode) {
            // The mixer's copy is taken before the two flags change, so the changes below reach
            // the bloom alone.
            mix.bloom = bloomCopy;
            bloomCopy.selfComposite = false;
            bloomCopy.m_Bloom.particleSource = true;
        } else {
            bloomCopy.selfComposite = true;
            bloomCopy.m_Bloom.particleSource = false;
        }
        bloom->SetParams(bloomCopy);
        // Must follow SetParams, because it compares the names just stored with those of the last
        // load.
        bloom->CheckCLUTNames();
    } else {
        // Without a bloom the mixer still grades: the colour look-up is its own, its tables
        // found by name in the world's textures.
        mix.bloom.m_Bloom.BloomEnable = false;
        mix.bloom.m_CLUT = m_Bloom.m_CLUT;
    }

    if (dof && depthOfFieldOn) {
        if (mixerMode) {
            // Cleared before the copy, so the effect and the mixer get the same group.
            dofCopy.selfRender = false;
            mix.dof = dofCopy;
        } else {
            dofCopy.selfRender = true;
        }
        dof->SetParams(dofCopy);
    }

    if (haze && fogOn) {
        if (mixerMode) {
            // The order matters: the mixer's copy keeps HazeActive as configured, and only then is
            // the fog's own drawing switched off. Swapped, neither would draw the haze.
            mix.haze = hazeCopy;
            hazeCopy.HazeActive = false;
        }
        haze->SetParams(hazeCopy);
    } else {
        mix.haze.HazeActive = false;
    }

    if (drops) drops->SetParams(m_Drops, m_Dirt);

    if (flare) {
        if (mixerMode) {
            flareCopy.selfComposite = false;
            mix.flare = flareCopy;
        } else {
            flareCopy.selfComposite = true;
        }
        flare->SetParams(flareCopy);
    } else {
        mix.flare.GlowActive = mix.flare.FlaresActive = mix.flare.RadialGlowActive = false;
        mix.flare.selfComposite = false;
    }

    // Comes last because the branches above fill mix, and runs with the mixer off too, so that it
    // learns of the switch.
    if (mixer) mixer->SetParams(mix);
}

} // namespace RenderLib
