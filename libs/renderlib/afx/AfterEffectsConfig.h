// One set of after-effect parameters of a view (every post effect's groups at once):
// cameras fill and blend a block every frame and hand it to the world, which applies it to
// its scenes at the next synchronisation. The world does not own it.
#pragma once
#include <cstdint>

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/afx/AfxMixer.h"
#include "libs/renderlib/afx/Bloom.h"
#include "libs/renderlib/afx/DepthOfField.h"
#include "libs/renderlib/afx/Flare.h"
#include "libs/renderlib/afx/Fog.h"
#include "libs/renderlib/afx/MotionBlur.h"
#include "libs/renderlib/afx/Rain.h"
#include "libs/renderlib/afx/Ssao.h"
#include "libs/renderlib/scene/DropManager.h"
#include "libs/renderlib/sections/VignettingRenderSection.h"
#include "platform/engine/Math.h"

namespace RenderLib {

class CWorldScene;
class NamedTextureTable;

class CXR_AfterEffectsConfig {
public:
    // A "NoLight" value at +infinity is unset: the value towards the light is used alone.
    static constexpr float kUnset = CXR_Bloom::kUnset;
    // Weights above this copy, weights at or below kBlendFloor change nothing.
    static constexpr float kCopyWeight = 0.9999989867210388f;
    static constexpr float kBlendFloor = 9.999999974752427e-07f;

    using MotionBlurParams = CXR_MotionBlur::SXR_Params;

    // Registered by the camera library, which sets blocks by name: the thirteen effect
    // groups under their keys, each a nested record of its own class.
    ZUN_METADATA_DECLARE(CXR_AfterEffectsConfig);

    CXR_AfterEffectsConfig() { SetDefaults(); }
    // Every group to its defaults (the scene id stays).
    void SetDefaults();

    // A weight above kCopyWeight copies every group by its copy rule, one above kBlendFloor
    // moves every group towards the block's by its blend rule; the scene id never changes.
    void Blend(const CXR_AfterEffectsConfig& block, float weight);

    uint64_t GetSceneId() const { return m_sceneId; }
    void SetSceneId(uint64_t id) { m_sceneId = id; }
    // Hands the groups to the scene's effects. With an enabled mixer, haze, colour look-up,
    // depth of field and the radial glow go to the mixer, which composites them once; the
    // effects themselves only prepare their inputs. The switches are the world's fog and
    // depth-of-field switches; the table is the world's named textures.
    void ApplyToScene(CWorldScene* scene, bool fogOn, bool depthOfFieldOn, const NamedTextureTable* textures) const;

    ZUN::CObjectId m_id = ZUN::CObjectId::FromHash(ZUN::CObjectId::kEmpty);
    CXR_DropManager::WaterParamGroup m_Drops;
    CXR_DropManager::DirtParamGroup m_Dirt;
    CXR_DepthOfField::SXR_Params m_Dof;
    CXR_Fog::HazeParamGroup m_Haze;
    CXR_Bloom::ParamSet m_Bloom;
    MotionBlurParams m_MotionBlur;
    CXR_Rain::SXR_Params m_Rain;
    CXR_Flare::SXR_Params m_Flare;
    CXR_AfxMixer::SXR_Params m_AfxMixer;
    CXR_Ssao::SXR_Params m_Ssao;
    VignettingRenderSection::VignettingParams m_Vignetting;

private:
    uint64_t m_sceneId = 0;
};

} // namespace RenderLib
