// The engine's full-screen post effects, headless: an effect keeps the last values each of
// its setters was given and counts its renders, so the sections that drive it can be
// checked; the values its getters report are set by whoever scripts the frame.
#pragma once
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/LensDrops.h"

namespace ZUN {

class CCamera;
class CMesh;
class CRenderDevice;
class ITexture;
struct SColourGrade;
struct SBloom;
struct SAmbientOcclusion;
struct SHaze;
struct SMotionBlur;
struct SRain;
struct SVignette;

class AfterFXBase : public Object {
public:
    static constexpr uint32_t kClassAfterFX = 0xAF7E0F00u;
    // At most this many values per setter are kept.
    static constexpr size_t kMaxValues = 16;

    explicit AfterFXBase(uint32_t effectId) : m_effectId(effectId) {}
    uint32_t GetClassId() const override { return kClassAfterFX; }
    // The id the effect was created with (AfterFXManager::Create).
    uint32_t GetEffectId() const { return m_effectId; }

    // --- Setters: each keeps its last values and its place in the call log ---
    void Set(const char* setter, std::initializer_list<float> values);
    void Set(const char* setter, const GVector3& v) { Set(setter, {v.x, v.y, v.z}); }
    void Set(const char* setter, const GVector4& v) { Set(setter, {v.x, v.y, v.z, v.w}); }
    // A colour as its four channels red, green, blue, alpha (0..255).
    void SetColour(const char* setter, const GColor& c)
    {
        Set(setter, {float(c.r), float(c.g), float(c.b), float(c.a)});
    }
    // A texture into one of the setter's slots (null empties the slot).
    void SetTexture(const char* setter, ITexture* texture, int slot = 0);
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_bEnabled; }
    void SetMode(uint32_t mode);
    uint32_t GetMode() const { return m_mode; }

    // --- What the effect was given ---
    bool Has(const char* setter) const { return Find(setter) != nullptr; }
    // How many values the setter got last (0 when never called).
    size_t Count(const char* setter) const;
    // Value i of the setter's last call; NaN when it has none.
    float Value(const char* setter, size_t i = 0) const;
    ITexture* Texture(const char* setter, int slot = 0) const;
    // The setters in call order since the log was last cleared (repeats included).
    std::vector<std::string> GetCallLog() const;
    size_t GetCallCount() const { return m_log.size(); }
    // Forgets the log; the last values stay.
    void ClearLog() { m_log.clear(); }
    // Forgets everything that was set.
    void ClearAll();

    // What the radial glow draws as its mask while it renders (a flare's glow-mask
    // objects): called during Render with the render's device and camera; null: none.
    using MaskCallback = void (*)(CRenderDevice* device, CCamera* camera, void* user);
    void SetRadialGlowMaskCallback(MaskCallback callback, void* user);
    bool HasRadialGlowMaskCallback() const { return m_maskCallback != nullptr; }

    // --- Renders ---
    // The bit of the mixer's mode ("SetMixerMode") that grades its picture: its tint
    // ("SetCLUTWhiteBalance", a colour), exposure, gamma, contrast and desaturation
    // ("SetCLUTExposure", "SetCLUTGammaCorrection", "SetCLUTContrast", "SetCLUTDesaturation"), then its two colour tables ("SetCLUTTexture"
    // slots 0 and 1) cross-faded by the first's weight ("SetCLUTFirstTextureWeight").
    static constexpr uint32_t kMixerColourLookUp = 0x10u;
    // The look-up's own tone (its exposure, gamma, contrast and desaturation when nothing sets
    // them): the tone the race's looks are made at, which the player's gamma option, a stage's
    // look and photo mode's sliders move from. The mixer draws the tone it is given against it,
    // so at its own tone the copy keeps the scene's colours and a look-up switched on for its
    // tint or its tables alone neither lightens nor hardens the picture.
    static constexpr float kLookUpOwnExposure = 1.0f;
    static constexpr float kLookUpOwnGamma = 1.3f;
    static constexpr float kLookUpOwnContrast = 1.1f;
    static constexpr float kLookUpOwnDesaturation = 0.1f;
    // The bit of the mixer's mode that lays the haze over its copy, as the haze effect does
    // (below), reading the mixer's depth ("SetDepthTexture").
    static constexpr uint32_t kMixerHaze = 0x20u;
    // The bit of the mixer's mode that adds the bloom's glow to its copy.
    static constexpr uint32_t kMixerBloom = 0x8u;
    // The bit of the mixer's mode that adds the lens flare's radial glow to its copy: the
    // picture the flare drew it into ("SetRadialGlowMaskTexture") times "SetRadialGlowIntensity"
    // (up to 4), none at no strength.
    static constexpr uint32_t kMixerRadialGlow = 0x4u;
    // The bit of the mixer's mode that blurs its copy by depth of field (SColourGrade::Focus):
    // "SetDofFocus" the distance in focus, "SetDofMaxCircleOfConfusionPixelSize" the widest
    // disc in pixels (up to 16), "SetDofExponent" how fast the blur grows, reading the mixer's
    // depth ("SetDepthTexture").
    static constexpr uint32_t kMixerDepthOfField = 0x1u;
    // The vignetting effect's mode ("SetMode") for edge bands ("SetFreeRectParameters": the
    // start four times, then the left, right, top and bottom widths); any other mode is
    // radial ("SetRadialParameters": start and width). Its colour is "SetColor".
    static constexpr uint32_t kVignettingRectangular = 2u;
    // The motion blur (while enabled) copies its input picture ("SetInputTexture") into the
    // bound target smeared by the camera's motion (SMotionBlur), reading its depth input
    // ("SetInputDepthTexture"): the previous view is the one "SetPreviousViewMatrix" gave
    // since its last render (times the camera's projection), else the camera's view-projection
    // at its last render; "Reset" forgets that, so the first render after it smears nothing.
    // "SetVelocityMultiplier" scales the step, "SetMaxVelocity" bounds it, "SetDesaturation"
    // greys the smeared colours, "SetQuality" q takes 2 x 2^q samples (q 0 .. 3: 2 to 16;
    // the render library's 2 takes 8, the smear's own default) and
    // "SetSmoothing" (on, s) eases the camera's motion from frame to frame, keeping s of the
    // last render's reprojection.
    static constexpr uint32_t kMotionBlurEffect = 0xEF1A881Bu;
    // The ids the render library makes its ambient occlusion and its depth inverter with.
    static constexpr uint32_t kAmbientOcclusionEffect = 0xF606413Au;
    static constexpr uint32_t kDepthInverterEffect = 0x1E3DDF92u;
    // Draws the mask through its callback, when one is set, and counts the render. The mixer
    // (while enabled) and the upscaler copy their input picture into the bound target, the
    // mixer's graded while its mode has the look-up; the motion blur smears its copy (above);
    // the vignetting effect darkens the bound target's border; the haze (while enabled, in its
    // "SetFogMode" 2) lays its colour over the bound target by each pixel's distance, read from
    // its depth input ("SetInputDepthTexture"): "SetFogNearColour", "SetFogFarColour",
    // "SetFogStrengthAndDesat" (near strength, near desaturation, far strength, far
    // desaturation), "SetFogDistances" (dead zone, near, far) and "SetFogFalloff" (horizon,
    // range, -, -, absolute) (SHaze); the bloom (while enabled, its "SetBloomMode" glowing)
    // glows the bright parts of its input ("SetInputTexture") into its first "Initialize"
    // picture by "SetBloomStartThreshold", "SetBloomGammaCorrection", "SetBloomDesaturation",
    // "SetBloomPreMultiplier" and "SetBloomStrength" (SBloom; none at no strength), and the
    // mixer adds "SetBloomTexture" times its own "SetBloomStrength" to its copy while its mode
    // has kMixerBloom; the depth inverter (while enabled) writes the inverted depth of its
    // "SetInputDepthTexture" into the bound target; the ambient occlusion (while enabled, with
    // a camera) darkens the bound target's creases from the inverted depth of its
    // "SetInputDepthTexture" (SAmbientOcclusion): "SetSamplingSphereSize", "SetDistanceScaling"
    // (scale, distance), "SetMaxAperture", "SetSphereScaleForIteration",
    // "SetApertureMultiplier", "SetApertureAdder", "SetDepthSoftness",
    // "SetApertureFactorForOcclusion" (the bias), "SetApertureFactorForDistance" (the fade),
    // "SetRandomTextureUsage" (with "SetRandomTexture"), "SetHighQuality",
    // "SetShowOnlycontribution" and "SetBlurring"; the other effects draw nothing.
    virtual int Render(CRenderDevice* device, CCamera* camera, int flag);
    // What the last render drew: the grade of its copy (graded: whether the copy was graded;
    // the serials of its colour tables, 0: none; the tone as it was asked, the look-up's own
    // for a value never set), whether it drew a vignette and whether it
    // smeared its copy by the camera's motion (with the step's multiplier, its bound and the
    // longest step at the far plane, SMotionBlur::LongestStep).
    struct DrawnLook {
        bool graded = false;
        uint32_t tables[2] = {0, 0};
        float firstWeight = 1.0f;
        float exposure = 1.0f;
        float gamma = 1.0f;
        float contrast = 1.0f;
        float desaturation = 0.0f;
        bool vignette = false;
        bool motionBlurred = false;
        float blurMultiplier = 0.0f;
        float blurMaxStep = 0.0f;
        float blurLongestStep = 0.0f;
        bool hazed = false; // the haze laid over the target (with its far strength)
        float hazeFarStrength = 0.0f;
        bool rained = false; // rain's streaks laid over the target
        bool bloomed = false; // the bloom glowed its picture's bright parts (with its strength)
        float bloomStrength = 0.0f;
        bool glowed = false; // the mixer added the bloom's glow to its copy
        float radialGlowStrength = 0.0f; // the mixer added the flare's radial glow so strong (0: not)
        bool focused = false; // the mixer blurred its copy by depth of field (its widest disc)
        float focusRadius = 0.0f;
        bool occluded = false; // the ambient occlusion darkened the target's creases
        bool occlusionAlone = false; // (showing its term alone)
        bool depthInverted = false; // the depth inverter wrote its inverted depth
    };
    // Any thread may ask while another renders.
    DrawnLook GetLastDrawn() const;
    // For an effect that will not render until told again: nothing drawn.
    void ForgetDrawn();
    // The serial of the first colour table the last render graded its picture through (the
    // second when it had no first; 0: none).
    uint32_t GetLastGradeSerial() const
    {
        const DrawnLook look = GetLastDrawn();
        return look.tables[0] ? look.tables[0] : look.tables[1];
    }
    // A render onto one mesh placed by a world matrix (lens drops on glass).
    int RenderOnMesh(CRenderDevice* device, CCamera* camera, int flag, CMesh* mesh, const GMatrix& world);
    int GetRenderCount() const { return m_renders; }
    int GetMeshRenderCount() const { return m_meshRenders; }
    int GetLastRenderFlag() const { return m_lastFlag; }

    // The bloom's adaptation to the scene's brightness: measures the average luminance of its
    // input picture ("SetInputTexture") on the device, and eases the weight
    // "GetLuminanceWeight" answers towards where the last luminance the device reported stands
    // between the minimum and the maximum of "SetLuminanceParameters" (delay, minimum, maximum):
    // 0 at the minimum or below, 1 at the maximum or above, keeping `delay` (0 .. 1) of the
    // weight before at each report. The first report, and the first after "Reset", sets the
    // weight outright. Until a report comes (a device without a backend never has one) the
    // weight is unmeasured and the answer is the asker's fallback.
    void ComputeAverageLuminance(CRenderDevice* device);

    // --- Getters the engine would compute; tests script their answers ---
    void Script(const char* getter, float value);
    // The scripted answer, or the fallback ("GetLuminanceWeight", unscripted, answers the
    // adaptation's weight once measured).
    float Answer(const char* getter, float fallback = 0.0f) const;
    void ScriptTexture(const char* getter, int slot, ITexture* texture) { SetTexture(getter, texture, slot); }

private:
    MaskCallback m_maskCallback = nullptr;
    void* m_pMaskUser = nullptr;
    // The grade the mixer's mode and values choose, its tone drawn against the look-up's own;
    // the tone as asked in `asked` (exposure, gamma, contrast, desaturation). False when its
    // mode has no look-up.
    bool MixerGrade(SColourGrade& grade, float asked[4], const CCamera* camera) const;
    // The motion blur's smear for this render (camera: the render's), moving on its memory of
    // the previous view.
    SMotionBlur NextMotionBlur(const CCamera* camera);
    // The vignette its mode and values describe.
    SVignette Vignette() const;
    // The haze its values describe, seen through the render's camera.
    SHaze Haze(const CCamera* camera) const;
    // The rain its layers' values describe, with the storm's lightning and mist (the mist seen
    // through the camera given; none without one).
    SRain Rain(const CCamera* camera = nullptr) const;
    // The bloom its values describe, into its "Initialize" pictures (glow, work).
    SBloom Bloom() const;
    // The ambient occlusion its values describe, seen through the render's camera.
    SAmbientOcclusion AmbientOcclusion(const CCamera* camera) const;
    struct Entry {
        std::string name;
        float values[kMaxValues] = {};
        size_t count = 0;
        ITexture* textures[4] = {};
        uint32_t calls = 0;
    };
    // How often the setter was called (0: never).
    uint32_t Calls(const char* name) const;
    Entry* Find(const char* name);
    const Entry* Find(const char* name) const;
    Entry& Touch(const char* name);

    uint32_t m_effectId;
    bool m_bEnabled = false;
    uint32_t m_mode = 0;
    int m_renders = 0;
    int m_meshRenders = 0;
    int m_lastFlag = -1;
    mutable std::mutex m_drawnLock;
    DrawnLook m_drawn;
    std::vector<Entry> m_entries;
    std::vector<uint16_t> m_log;
    std::vector<Entry> m_answers;
    // The motion blur's memory: the view-projection of its last render, the reprojection it
    // eased towards, and the calls of "Reset" and "SetPreviousViewMatrix" it has seen.
    GMatrix m_lastViewProjection = GMatrix::IDENTITY;
    GMatrix m_easedReprojection = GMatrix::IDENTITY;
    bool m_bHasLastView = false;
    uint32_t m_seenResets = 0;
    // The luminance adaptation's weight, once measured, and the calls of "Reset" it has seen.
    float m_luminanceWeight = 0.0f;
    bool m_bLuminanceMeasured = false;
    uint32_t m_seenLuminanceResets = 0;
    uint32_t m_seenPreviousViews = 0;
};

// The effect kinds the render library drives; one recording effect serves them all but the
// lens drops (below) and the flare (FlareEffect.h).
using AFX_EffectBased_Bloom = AfterFXBase;
using AFX_EffectBased_DOF = AfterFXBase;
using AFX_EffectBased_DepthInverter = AfterFXBase;
using AFX_EffectBased_Ssao = AfterFXBase;
using AFX_EffectBased_Fog = AfterFXBase;
using AFX_EffectBased_Rain = AfterFXBase;
using AFX_EffectBased_MotionBlur = AfterFXBase;
using AFX_EffectBased_Mixer = AfterFXBase;
using AFX_EffectBased_Upscaler = AfterFXBase;
using AFX_EffectBased_Vignetting = AfterFXBase;

// The lens-drop effect: a pass's drop sprites are kept in storage reserved once (a full pool
// is drawn every frame without allocating) and laid over the target when the pass ends.
class AFX_EffectBased_WaterDrops : public AfterFXBase {
public:
    struct Drop {
        float u = 0, v = 0;
        float rect[4] = {};
        float alpha = 0, size = 0;
    };
    using AfterFXBase::AfterFXBase;

    void SetDropSprite(ITexture* texture) { SetTexture("SetDropSprite", texture); }
    ITexture* GetDropSprite() const { return Texture("SetDropSprite"); }
    void SetDirtSprite(ITexture* texture) { SetTexture("SetDirtSprite", texture); }
    // The light the drops catch, as a direction in the camera's view.
    void SetLightDirInViewSpace(const GVector3& direction) { Set("SetLightDirInViewSpace", direction); }
    // Opens a pass of drop kind 1 (water) or 2 (dirt).
    void BeginDropUpdate(CRenderDevice* device, int kind);
    void DrawDrop(float u, float v, const float rect[4], float alpha, float size);
    void RenderWiper(CRenderDevice* device, const GVector2 quad[4]);
    void EndDropUpdate();
    // While kept, a pass's drops and swept quads stay with the effect when the pass ends
    // (the last pass of each kind) instead of lying over the target: RenderDropsOnMesh lays
    // them on a glass. Keeping again forgets what was kept.
    void KeepPasses(bool keep);
    // A render onto one mesh (RenderOnMesh, counted): the kept passes laid on its triangles
    // where its lens coordinates (the texture coordinates of usage index 2, 0 .. 1 as a
    // drop's u and v) put them, its corners placed by `world` and the device's view and
    // projection. A mesh without positions, lens coordinates or a triangle list takes none.
    int RenderDropsOnMesh(CRenderDevice* device, CCamera* camera, int flag, CMesh* mesh, const GMatrix& world);
    // The corners the last RenderDropsOnMesh read off its mesh.
    uint32_t GetLastMeshCorners() const { return uint32_t(m_corners.size()); }

    // The most drops a pass keeps for drawing (the drop manager draws at most one more).
    static constexpr uint32_t kMaxDrops = 4097;
    // Sprites of the last pass of each kind (index 1 water, 2 dirt), its first and last.
    int GetDrawnSprites(int kind) const { return m_drawn[kind & 3]; }
    const Drop& GetFirstDrop(int kind) const { return m_first[kind & 3]; }
    const Drop& GetLastDrop(int kind) const { return m_last[kind & 3]; }
    int GetPassCount(int kind) const { return m_passes[kind & 3]; }
    int GetWiperQuads(int kind) const { return m_wipers[kind & 3]; }
    const GVector2* GetLastWiperQuad() const { return m_lastWiper; }
    // The most swept quads a pass keeps for drawing (one a blade).
    static constexpr uint32_t kMaxWiperQuads = SLensDrops::kMaxWipers;

private:
    int m_kind = 0;
    CRenderDevice* m_pDevice = nullptr;
    std::vector<SLensDrop> m_pass;
    SLensWiperQuad m_passWipers[kMaxWiperQuads];
    uint32_t m_passWiperCount = 0;
    // The passes kept for a glass (index 1 water, 2 dirt) and the corners of the last one.
    struct KeptPass {
        std::vector<SLensDrop> drops;
        SLensWiperQuad wipers[kMaxWiperQuads];
        uint32_t wiperCount = 0;
        float fade = 1.0f;
        float refraction = 0.0f;
        bool set = false;
    };
    bool m_bKeep = false;
    KeptPass m_kept[3];
    std::vector<SLensDropCorner> m_corners;
    int m_drawn[4] = {};
    int m_passes[4] = {};
    int m_wipers[4] = {};
    Drop m_first[4];
    Drop m_last[4];
    GVector2 m_lastWiper[4];
};

class AfterFXManager {
public:
    // Effect ids of the kinds above.
    static constexpr uint32_t kWaterDrops = 0xD759BD15u;
    static constexpr uint32_t kFlare = 0xF49E0D23u;
    // A new effect of the id with no reference held yet (the caller takes one).
    static AfterFXBase* Create(uint32_t effectId);
};

} // namespace ZUN
