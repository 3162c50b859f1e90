// The photo mode's colour grading and vignetting choice: the photo camera's settings pick a
// colour look-up texture and a vignetting preset from the lists its camera file gives, and
// every frame the behaviour writes the chosen ones into the frame's after-effect block.
#pragma once
#include <cstdint>

#include "libs/cameralib/core/Behaviour.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"
#include "libs/renderlib/afx/Bloom.h"
#include "libs/renderlib/afx/MotionBlur.h"
#include "libs/renderlib/sections/VignettingRenderSection.h"

class PhotoModeExtraEffectBehaviour : public cameralib::CXR_Behaviour {
public:
    struct SXR_Params : cameralib::CXR_Behaviour::SXR_Params {
        ZUN_METADATA_DECLARE(SXR_Params);
        const uint64_t* GetClassId() const override;

        // Texture names of the colour look-up presets.
        ZUN::CGrowableArray<ZUN::TString> m_PresetClutTextures;
        ZUN::CGrowableArray<RenderLib::VignettingRenderSection::VignettingParams> m_VignetingPresets;
    };

    // The record's class id, which the game's behaviour factory makes this behaviour for.
    static uint64_t ClassId();

    // Indices are checked when applied: one past a list leaves that part of the frame alone.
    void SetClutPreset(uint32_t index) { m_clutPreset = index; }
    void SetVignettingPreset(uint32_t index) { m_vignettingPreset = index; }
    uint32_t GetClutPreset() const { return m_clutPreset; }
    uint32_t GetVignettingPreset() const { return m_vignettingPreset; }
    // The number of choices of each setting (0 without a record).
    uint32_t GetClutPresetCount() const;
    uint32_t GetVignettingPresetCount() const;

    // The chosen table switches the frame's colour look-up on; the look-up and the motion blur
    // the frame had before the photo camera came are given back when it goes. At every frame
    // in between the tone values (exposure, luminosity, contrast, gamma, desaturation) start
    // from the colour look-up's defaults and the motion blur is on at strength 0, following
    // the camera's own motion, for the photo set's corrections to move from there.
    void Apply(cameralib::CameraContext& context) override;
    void OnActivate(cameralib::CameraContext& context) override;
    void OnDeactivate(cameralib::CameraContext& context) override;
    // Every colour look-up preset's texture, by the id of its name (the empty name's fixed
    // id for an empty one), joins the context's texture set.
    void CollectResources(cameralib::CameraContext& context) override;

private:
    const SXR_Params* Params() const { return static_cast<const SXR_Params*>(GetParams()); }

    uint32_t m_clutPreset = 0;
    uint32_t m_vignettingPreset = 0;
    RenderLib::CXR_Bloom::CLUTParamGroup m_savedLookUp;
    RenderLib::CXR_MotionBlur::SXR_Params m_savedMotionBlur;
    bool m_bSaved = false;
};
