/*
 * Stores the latest arguments of each effect setter under the setter's name, and turns them into
 * draw records when the effect is rendered. The setters go through Touch, which finds or creates
 * the entry, counts the call and logs it; Render then picks by effect id which parameters to build
 * from those entries and hands them to the device. Values that were not set read as NaN, and the
 * builders rely on that to choose their defaults. What was drawn is published under a mutex. The
 * water drops add a Begin, draw, End sequence, whose passes are either recorded at once or kept
 * for drawing on a mesh.
 */
#include "platform/render/AfterFX.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/render/Camera.h"
#include "platform/render/FlareEffect.h"
#include "platform/render/IndexBuffer.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

namespace ZUN {

namespace {

// The effect ids the render library makes its effect mixer and its upscaler with.
constexpr uint32_t kMixerEffect = 0x6D0762C8u;
// Render compares m_effectId with these ids to choose its branch. An id that matches no branch
// still counts its renders and runs the mask callback, but draws nothing.
constexpr uint32_t kUpscalerEffect = 0x3EBD5587u;
constexpr uint32_t kVignettingEffect = 0x7815EBEFu;
constexpr uint32_t kFogEffect = 0xF606313Au;
constexpr uint32_t kRainEffect = 0xEF1A881Cu;
constexpr uint32_t kBloomEffect = 0x913C9FEBu;
// The bits of the bloom's mode ("SetBloomMode") that glow its bright parts and that add the
// glow to the bound target itself (else the effect mixer adds it).
constexpr uint32_t kBloomGlows = 0x1u;
constexpr uint32_t kBloomComposites = 0x10u;

// A value set, else the fallback (never set: NaN).
float Or(float value, float fallback) { return std::isnan(value) ? fallback : value; }

} // namespace

// Matches the text of the name, not the pointer. The result holds only until Touch adds an entry
// or ClearAll runs, as the entries lie in one block that may move when it grows.
AfterFXBase::Entry* AfterFXBase::Find(const char* name)
{
    for (Entry& e : m_entries)
        if (e.name == name) return &e;
    return nullptr;
}

const AfterFXBase::Entry* AfterFXBase::Find(const char* name) const
{
    for (const Entry& e : m_entries)
        if (e.name == name) return &e;
    return nullptr;
}

// Entries are created on first use and are not removed one by one, so their indices stay valid for
// the log until ClearAll empties both together.
AfterFXBase::Entry& AfterFXBase::Touch(const char* name)
{
    Entry* e = Find(name);
    if (!e) {
        m_entries.emplace_back();
        e = &m_entries.back();
        e->name = name;
    }
    ++e->calls;
    // An effect set every frame for a whole race keeps only its latest calls.
    constexpr size_t kMaxLog = 4096;
    // The log is emptied as a whole when full, so after the 4097th call it holds one name. The
    // per-entry call counts are not touched, so Calls stays exact.
    if (m_log.size() >= kMaxLog) m_log.clear();
    // An index is stored rather than a pointer, because a later emplace_back may move the entries.
    // It is held in 16 bits, which bounds how many different names one effect can use to 65536.
    m_log.push_back(static_cast<uint16_t>(e - m_entries.data()));
    return *e;
}

// The count restarts at zero, so a shorter call hides the values left by a longer one: after {1,
// 2, 3} and then {5}, Value(setter, 1) is NaN, not 2. Values beyond kMaxValues are dropped. An
// empty list records just the call.
void AfterFXBase::Set(const char* setter, std::initializer_list<float> values)
{
    Entry& e = Touch(setter);
    e.count = 0;
    for (float v : values)
        if (e.count < kMaxValues) e.values[e.count++] = v;
}

// A slot outside 0 .. 3 stores nothing, yet the call is still counted and logged.
void AfterFXBase::SetTexture(const char* setter, ITexture* texture, int slot)
{
    Entry& e = Touch(setter);
    if (slot >= 0 && slot < 4) e.textures[slot] = texture;
}

// Kept twice: Render tests the member, while the entry makes the call visible to Value, Calls and
// the log.
void AfterFXBase::SetEnabled(bool enabled)
{
    m_bEnabled = enabled;
    Set("SetEnabled", {enabled ? 1.0f : 0.0f});
}

// Vignette chooses its shape by the member, not by the stored float, which is exact only up to
// 2^24.
void AfterFXBase::SetMode(uint32_t mode)
{
    m_mode = mode;
    Set("SetMode", {float(mode)});
}

// Besides reporting, this serves as a change counter: NextMotionBlur and ComputeAverageLuminance
// compare it with the number they last saw to notice a new "Reset".
uint32_t AfterFXBase::Calls(const char* name) const
{
    const Entry* e = Find(name);
    return e ? e->calls : 0u;
}

size_t AfterFXBase::Count(const char* setter) const
{
    const Entry* e = Find(setter);
    return e ? e->count : 0;
}

// NaN stands for "not set". Any ordered comparison with it is false, so range tests in the
// builders of the form x >= low && x <= high fall to their defaults without a separate check.
float AfterFXBase::Value(const char* setter, size_t i) const
{
    const Entry* e = Find(setter);
    return e && i < e->count ? e->values[i] : std::numeric_limits<float>::quiet_NaN();
}

ITexture* AfterFXBase::Texture(const char* setter, int slot) const
{
    const Entry* e = Find(setter);
    return e && slot >= 0 && slot < 4 ? e->textures[slot] : nullptr;
}

// Oldest first, as far back as the last time Touch emptied the log.
std::vector<std::string> AfterFXBase::GetCallLog() const
{
    std::vector<std::string> log;
    log.reserve(m_log.size());
    for (uint16_t i : m_log) log.push_back(m_entries[i].name);
    return log;
}

// Drops what was recorded and the history derived from it. The enabled flag, the mode, the mask
// callback and the scripted answers are left as they are.
void AfterFXBase::ClearAll()
{
    m_entries.clear();
    m_log.clear();
    m_renders = m_meshRenders = 0;
    m_lastFlag = -1;
    m_bHasLastView = false;
    m_easedReprojection = GMatrix::IDENTITY;
    // These must go back to zero with the entries, because Calls starts again from zero. With a
    // stale 3 here, the third "Reset" after clearing would match it and pass unnoticed.
    m_seenResets = m_seenPreviousViews = 0;
    m_bLuminanceMeasured = false;
    m_seenLuminanceResets = 0;
    const std::lock_guard<std::mutex> lock(m_drawnLock);
    m_drawn = DrawnLook{};
}

// The user pointer is dropped with a null callback, so no pointer is held that nothing will use.
void AfterFXBase::SetRadialGlowMaskCallback(MaskCallback callback, void* user)
{
    m_maskCallback = callback;
    m_pMaskUser = callback ? user : nullptr;
    Set("SetRadialGlowMaskCallback", {callback ? 1.0f : 0.0f});
}

// Builds the look of this render in a local and publishes it once at the end, so a reader on
// another thread gets the whole of one render and not a mixture. The upscaler and the vignette
// branches do not test m_bEnabled; the others do. Returns 1 whether or not anything was drawn.
int AfterFXBase::Render(CRenderDevice* device, CCamera* camera, int flag)
{
    // Runs before any entry is read, so a mask texture or intensity that the callback sets is
    // already in place when MixerGrade looks for it.
    if (m_maskCallback) m_maskCallback(device, camera, m_pMaskUser);
    ++m_renders;
    m_lastFlag = flag;
    DrawnLook drawn;
    ITexture* input = nullptr;
    SColourGrade grade;
    // Filled by MixerGrade with the tone as asked for, before it is made relative to the look-up's
    // own. Starting from the own values means "no change" if it sets none.
    float asked[4] = {kLookUpOwnExposure, kLookUpOwnGamma, kLookUpOwnContrast, kLookUpOwnDesaturation};
    bool graded = false;
    if (m_effectId == kMixerEffect && m_bEnabled) {
        input = Texture("SetInputTexture");
        graded = MixerGrade(grade, asked, camera);
    }
    // The upscaler's source is the texture given by "SetInputTexture", or else the first one it
    // was initialised with.
    if (m_effectId == kUpscalerEffect) input = Has("SetInputTexture") ? Texture("SetInputTexture") : Texture("Initialize", 0);
    // (A picture is never copied onto itself.)
    if (device && input && device->GetBoundColor(0) != input) {
        // Without a grade the device gets null and the picture is a plain copy.
        device->RecordBlit(input, graded ? &grade : nullptr);
        drawn.glowed = graded && grade.HasGlow();
        drawn.radialGlowStrength = graded && grade.HasRadialGlow() ? grade.radialGlowStrength : 0.0f;
        drawn.focused = graded && grade.HasFocus();
        drawn.focusRadius = drawn.focused ? grade.focus.maxRadius : 0.0f;
        // `graded` is tested first: it is true only when MixerGrade found the mode within 0 ..
        // 65535, which makes this conversion to an integer well defined.
        if (graded && (uint32_t(Or(Value("SetMixerMode"), 0.0f)) & kMixerColourLookUp)) {
            drawn.graded = true;
            for (int i = 0; i < 2; ++i) drawn.tables[i] = grade.tables[i] ? grade.tables[i]->GetSerial() : 0u;
            drawn.firstWeight = grade.firstWeight;
            // The look reports the tone as asked for, whereas the grade given to the device holds
            // it relative to the look-up's own.
            drawn.exposure = asked[0];
            drawn.gamma = asked[1];
            drawn.contrast = asked[2];
            drawn.desaturation = asked[3];
        }
    }
    if (m_effectId == kMotionBlurEffect && m_bEnabled) {
        // Called before the device and picture are checked, so the camera history moves on even in
        // a render that records no blur. Otherwise the next blur would span several frames.
        const SMotionBlur blur = NextMotionBlur(camera);
        ITexture* picture = Texture("SetInputTexture");
        if (device && picture && device->GetBoundColor(0) != picture) {
            device->RecordMotionBlur(picture, Texture("SetInputDepthTexture"), blur);
            drawn.motionBlurred = true;
            drawn.blurMultiplier = blur.multiplier;
            drawn.blurMaxStep = blur.maxStep;
            drawn.blurLongestStep = blur.LongestStep();
        }
    }
    // The mixer lays the haze over its copy while its mode has it; the haze effect over the
    // bound target in its hazing mode.
    const bool mixerHazes = m_effectId == kMixerEffect && m_bEnabled && input && device &&
                            device->GetBoundColor(0) != input && (uint32_t(Or(Value("SetMixerMode"), 0.0f)) & kMixerHaze);
    if (mixerHazes || (m_effectId == kFogEffect && m_bEnabled && device && Or(Value("SetFogMode"), 0.0f) == 2.0f)) {
        const SHaze haze = Haze(camera);
        // A haze of no strength anywhere draws nothing.
        if (haze.nearStrength > 0.0f || haze.farStrength > 0.0f) {
            // The two effects are given their depth through different setters, so the name depends
            // on which of them hazes. This comes after the blit, as the haze has to lie over the
            // copied picture.
            device->RecordHaze(Texture(mixerHazes ? "SetDepthTexture" : "SetInputDepthTexture"), haze);
            drawn.hazed = true;
            drawn.hazeFarStrength = haze.farStrength;
        }
    }
    if (m_effectId == kRainEffect && m_bEnabled && device) {
        const SRain rain = Rain(camera);
        // Rain of no strength in any layer draws nothing.
        bool falls = false;
        // Both factors count: a layer at 0.5 under an overall intensity of 0 gives 0 and does not
        // fall. One layer above zero is enough to draw them all.
        for (const SRain::Layer& layer : rain.layers) falls = falls || layer.intensity * rain.intensity > 0.0f;
        if (falls) {
            // The scene depth is passed only when there is mist, the one part that Rain prepares
            // an eye and an inverse matrix for.
            device->RecordRain(rain, rain.mistIntensity > 0.0f ? Texture("SetSceneDepthTexture") : nullptr);
            drawn.rained = true;
        }
    }
    if (m_effectId == kBloomEffect && m_bEnabled && device && (uint32_t(Or(Value("SetBloomMode"), 0.0f)) & kBloomGlows)) {
        const SBloom bloom = Bloom();
        // Glow and picture must differ, as the glow texture is written from the picture. The look
        // says bloomed only if the device accepted the draw.
        ITexture* picture = Texture("SetInputTexture");
        // A glow of no strength, or one with nowhere to go, draws nothing.
        if (picture && bloom.glow && bloom.glow != picture && bloom.strength > 0.0f &&
            device->RecordBloom(picture, bloom)) {
            drawn.bloomed = true;
            drawn.bloomStrength = bloom.strength;
        }
    }
    if (m_effectId == kDepthInverterEffect && m_bEnabled && device) {
        ITexture* depth = Texture("SetInputDepthTexture");
        // (Never its own input.)
        if (device->GetBoundColor(0) != depth && device->RecordDepthInversion(depth)) drawn.depthInverted = true;
    }
    // A camera is required here, since the projection and its inverse are taken from it. The depth
    // texture must not be the bound target, which would be read while being written.
    if (m_effectId == kAmbientOcclusionEffect && m_bEnabled && device && camera) {
        const SAmbientOcclusion occlusion = AmbientOcclusion(camera);
        ITexture* depth = Texture("SetInputDepthTexture");
        if (depth && device->GetBoundColor(0) != depth && device->RecordAmbientOcclusion(depth, occlusion)) {
            drawn.occluded = true;
            drawn.occlusionAlone = occlusion.showAlone;
        }
    }
    // A vignette that darkens no pixel is not drawn.
    if (m_effectId == kVignettingEffect && device) {
        const SVignette vignette = Vignette();
        if (!vignette.CoversNothing()) {
            device->RecordVignette(vignette);
            drawn.vignette = true;
        }
    }
    const std::lock_guard<std::mutex> lock(m_drawnLock);
    // Replaces the whole look, so a render that drew nothing leaves an empty one rather than that
    // of the render before.
    m_drawn = drawn;
    return 1;
}

SRain AfterFXBase::Rain(const CCamera* camera) const
{
    // Values out of range are held to what draws: a layer no more than full strength, no
    // negative speed; a value never set keeps the record's own.
    auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    SRain rain;
    // Unset or infinite input keeps the record's own value; finite input is clamped to 0 .. 4, so
    // 6 becomes 4 and -1 becomes 0.
    rain.intensity = std::fmax(0.0f, std::fmin(4.0f, finite(Value("SetRainIntensity"), rain.intensity)));
    rain.time = finite(Value("SetRainTime"), 0.0f);
    // One row for each layer, in the order direction, speed, intensity. The loop below relies on
    // these columns.
    static const char* const kLayers[4][3] = {{"SetRainDirection0", "SetRainSpeed0", "SetRainIntensity0"},
                                              {"SetRainDirection1", "SetRainSpeed1", "SetRainIntensity1"},
                                              {"SetRainDirection2", "SetRainSpeed2", "SetRainIntensity2"},
                                              {"SetRainDirection3", "SetRainSpeed3", "SetRainIntensity3"}};
    for (int i = 0; i < 4; ++i) {
        SRain::Layer& layer = rain.layers[i];
        // A direction is taken only when all three components were given. A component that is not
        // finite is replaced by its part of (0, -1, 0), so the others are kept.
        if (Count(kLayers[i][0]) >= 3)
            layer.direction = GVector3{finite(Value(kLayers[i][0], 0), 0.0f), finite(Value(kLayers[i][0], 1), -1.0f),
                                       finite(Value(kLayers[i][0], 2), 0.0f)};
        layer.speed = std::fmax(0.0f, std::fmin(1000.0f, finite(Value(kLayers[i][1]), layer.speed)));
        layer.intensity = std::fmax(0.0f, std::fmin(1.0f, finite(Value(kLayers[i][2]), layer.intensity)));
    }
    // The storm's terms held to what draws: shares of 0 .. 1, a density of no more than one a
    // metre; a value never set (or no number) is none.
    const auto share = [&](const char* setter) { return std::fmax(0.0f, std::fmin(1.0f, finite(Value(setter), 0.0f))); };
    rain.lightning = share("SetLightingIntensity");
    rain.lightningAmbient = share("SetLightingAmbient");
    rain.mistDensity = share("SetMistDensity");
    // Mist needs a camera to find world positions and some density to show. Leaving it at zero
    // skips the matrix work and keeps Render from passing a depth texture.
    rain.mistIntensity = camera && rain.mistDensity > 0.0f ? share("SetMistIntensity") : 0.0f;
    if (rain.mistIntensity > 0.0f) {
        GMatrix viewProjection;
        D3DXMatrixMultiply(&viewProjection, &camera->GetViewMatrix(), &camera->GetProjectionMatrix());
        // D3DXMatrixInverse returns null for a matrix that cannot be inverted. The mist is then
        // switched off rather than drawn with a useless matrix, while the rain layers are still
        // drawn.
        if (D3DXMatrixInverse(&rain.toWorld, nullptr, &viewProjection)) rain.eye = camera->GetWorldPosition();
        else rain.toWorld = GMatrix::IDENTITY, rain.mistIntensity = 0.0f;
    }
    return rain;
}

// Returns a copy made under the lock, so the caller can read it while another Render publishes.
AfterFXBase::DrawnLook AfterFXBase::GetLastDrawn() const
{
    const std::lock_guard<std::mutex> lock(m_drawnLock);
    return m_drawn;
}

// Lets a caller tell that no render has published since: the look stays empty until Render stores
// the next one.
void AfterFXBase::ForgetDrawn()
{
    const std::lock_guard<std::mutex> lock(m_drawnLock);
    m_drawn = DrawnLook{};
}

// Fills the grade for the mixer's copy and returns whether it holds anything to apply; false means
// a plain copy. The parts are independent, each switched by its own bit of the mode, and a part
// that turns out to be ineffective is set back so that no half-filled one reaches the device.
bool AfterFXBase::MixerGrade(SColourGrade& grade, float asked[4], const CCamera* camera) const
{
    const float mode = Value("SetMixerMode");
    // Written as a negated range so that NaN, a mode that was not set, is refused too. The bounds
    // also keep the conversions to uint32_t below within what the type can hold.
    if (!(mode >= 0.0f && mode < 65536.0f)) return false;
    // Depth of field, while the mode has it, there is a depth to read and a camera to read it
    // by, and its widest disc is half a pixel or more.
    if ((uint32_t(mode) & kMixerDepthOfField) && camera) {
        SColourGrade::Focus& f = grade.focus;
        const float radius = Value("SetDofMaxCircleOfConfusionPixelSize");
        const float distance = Value("SetDofFocus");
        const float exponent = Value("SetDofExponent");
        // Clamped to 16 pixels, with NaN and negatives giving 0, whereas a distance or exponent
        // out of range is replaced by the record's own value. So a radius of 20 becomes 16, but an
        // exponent of 20 is ignored.
        f.maxRadius = radius > 0.0f ? (radius > 16.0f ? 16.0f : radius) : 0.0f;
        f.distance = distance > 0.01f && distance < 1e6f ? distance : f.distance;
        f.exponent = exponent > 0.01f && exponent < 16.0f ? exponent : f.exponent;
        f.depth = Texture("SetDepthTexture");
        GMatrix viewProjection;
        D3DXMatrixMultiply(&viewProjection, &camera->GetViewMatrix(), &camera->GetProjectionMatrix());
        // Without an inverse, depth cannot be turned into world positions. Dropping the depth
        // texture makes the HasFocus test below fail, which clears the whole focus.
        if (!D3DXMatrixInverse(&f.toWorld, nullptr, &viewProjection)) f.depth = nullptr;
        f.eye = camera->GetWorldPosition();
        if (!grade.HasFocus()) grade.focus = SColourGrade::Focus();
    }
    // The bloom's glow, added while the mode has it and it has some strength.
    if (uint32_t(mode) & kMixerBloom) {
        const float strength = Value("SetBloomStrength");
        grade.glow = Texture("SetBloomTexture");
        // A strength that is NaN or not above zero becomes 0, and one above 16 becomes 16. HasGlow
        // then decides on texture and strength together.
        grade.glowStrength = strength > 0.0f ? (strength > 16.0f ? 16.0f : strength) : 0.0f;
        if (!grade.HasGlow()) {
            grade.glow = nullptr;
            grade.glowStrength = 0.0f;
        }
    }
    // The flare's radial glow, likewise.
    if (uint32_t(mode) & kMixerRadialGlow) {
        const float strength = Value("SetRadialGlowIntensity");
        grade.radialGlow = Texture("SetRadialGlowMaskTexture");
        grade.radialGlowStrength = strength > 0.0f ? (strength > 4.0f ? 4.0f : strength) : 0.0f;
        if (!grade.HasRadialGlow()) {
            grade.radialGlow = nullptr;
            grade.radialGlowStrength = 0.0f;
        }
    }
    // Without the look-up the tables and tone are left at the record's defaults, and a grade is
    // needed only if one of the other parts took effect. With the look-up the result is true in
    // any case.
    if (!(uint32_t(mode) & kMixerColourLookUp)) return grade.HasGlow() || grade.HasFocus() || grade.HasRadialGlow();
    grade.tables[0] = Texture("SetCLUTTexture", 0);
    grade.tables[1] = Texture("SetCLUTTexture", 1);
    const float weight = Or(Value("SetCLUTFirstTextureWeight"), 1.0f);
    // A weight that was not set counts as 1, and one outside 0 .. 1 is clamped, so 1.5 gives 1.
    grade.firstWeight = weight < 0.0f ? 0.0f : weight > 1.0f ? 1.0f : weight;
    asked[0] = Or(Value("SetCLUTExposure"), kLookUpOwnExposure);
    asked[1] = Or(Value("SetCLUTGammaCorrection"), kLookUpOwnGamma);
    asked[2] = Or(Value("SetCLUTContrast"), kLookUpOwnContrast);
    asked[3] = Or(Value("SetCLUTDesaturation"), kLookUpOwnDesaturation);
    // The tone drawn is the one asked against the look-up's own: exposure, gamma and contrast
    // as their share of the own tone's, the desaturation as the way it goes from the own
    // one's towards full grey (up to 1) or towards no grey (down to -1, which saturates as
    // much as full grey greys).
    grade.exposure = asked[0] / kLookUpOwnExposure;
    // Asking for exactly the look-up's own gamma gives 1, no change; asking for twice as much
    // gives 2. Exposure and contrast follow the same rule.
    grade.gamma = asked[1] / kLookUpOwnGamma;
    grade.contrast = asked[2] / kLookUpOwnContrast;
    const float d = asked[3];
    // The two sides are scaled differently so that both ends reach 1 in size. Were the own value
    // 0.2, asking 0.6 would give 0.4 / 0.8 = 0.5, asking 0.1 would give -0.1 / 0.2 = -0.5, and
    // asking 0.2 exactly gives 0.
    grade.desaturation = !(d == d)                   ? 0.0f
                         : d >= kLookUpOwnDesaturation ? std::min(1.0f, (d - kLookUpOwnDesaturation) / (1.0f - kLookUpOwnDesaturation))
                                                       : std::max(-1.0f, (d - kLookUpOwnDesaturation) / kLookUpOwnDesaturation);
    // The white balance as a colour (0 .. 255 a channel, red first), each channel's share.
    if (Count("SetCLUTWhiteBalance") >= 3)
        for (size_t i = 0; i < 3; ++i) {
            const float c = Value("SetCLUTWhiteBalance", i);
            // For example 51 becomes 0.2. The negated test sends NaN to 0 along with negatives,
            // and values from 255 up give 1. With fewer than three values set, the record's own
            // balance stays.
            grade.whiteBalance[i] = !(c > 0.0f) ? 0.0f : c >= 255.0f ? 1.0f : c / 255.0f;
        }
    return true;
}

// Builds the blur from the camera's movement since the last call and then stores the current view
// for the next one. It changes that history, so it must run once for each frame drawn; a second
// call with an unmoved camera would see no movement.
SMotionBlur AfterFXBase::NextMotionBlur(const CCamera* camera)
{
    SMotionBlur blur;
    blur.multiplier = Or(Value("SetVelocityMultiplier"), 1.0f);
    blur.maxStep = Or(Value("SetMaxVelocity"), 0.025f);
    blur.desaturation = Or(Value("SetDesaturation"), 0.0f);
    const float quality = Or(Value("SetQuality"), 2.0f);
    // Quality 0, 1, 2 and 3 give 2, 4, 8 and 16 samples. It is clamped first and then truncated,
    // so 2.7 gives 8, as does the default of 2.
    blur.samples = 2u << uint32_t(quality < 0.0f ? 0.0f : quality > 3.0f ? 3.0f : quality);
    // A reset is noticed by the changed call count, and several between two renders act as one.
    // Forgetting the last view keeps a camera cut from being smeared across the picture.
    if (Calls("Reset") != m_seenResets) {
        m_seenResets = Calls("Reset");
        m_bHasLastView = false;
        m_easedReprojection = GMatrix::IDENTITY;
    }
    // Without a camera the history stays as it was, but a pending reset has already been carried
    // out above.
    if (!camera) return blur;
    GMatrix current;
    D3DXMatrixMultiply(&current, &camera->GetViewMatrix(), &camera->GetProjectionMatrix());
    // With no last view, the current one stands in for it, so the first frame after a reset has no
    // movement to blur.
    GMatrix previous = m_bHasLastView ? m_lastViewProjection : current;
    // A previous view given by the caller replaces the remembered one for a single render. The
    // count is marked as seen even if the call did not hold 16 values, in which case the
    // remembered view is used.
    if (Calls("SetPreviousViewMatrix") != m_seenPreviousViews) {
        m_seenPreviousViews = Calls("SetPreviousViewMatrix");
        if (Count("SetPreviousViewMatrix") == 16) {
            GMatrix view;
            for (size_t i = 0; i < 16; ++i) (&view.m[0][0])[i] = Value("SetPreviousViewMatrix", i);
            // Only the view is given from outside, so it is paired with the current projection; a
            // change of field of view between the frames does not enter the blur.
            D3DXMatrixMultiply(&previous, &view, &camera->GetProjectionMatrix());
        }
    }
    const GMatrix reprojection = SMotionBlur::Reprojection(current, previous);
    // Smoothing keeps its share of the last reprojection; a reset starts from none.
    const bool smooth = Or(Value("SetSmoothing", 0), 0.0f) != 0.0f;
    // The share is clamped to 0 .. 1 so the easing cannot overshoot. At 0.75 the result is three
    // quarters of the old matrix and one quarter of the new. Without a last view it is 0 and the
    // new matrix is taken whole.
    const float keep = smooth && m_bHasLastView ? std::fmin(std::fmax(Or(Value("SetSmoothing", 1), 0.0f), 0.0f), 1.0f)
                                                : 0.0f;
    float* eased = &m_easedReprojection.m[0][0];
    const float* now = &reprojection.m[0][0];
    for (size_t i = 0; i < 16; ++i) eased[i] = keep * eased[i] + (1.0f - keep) * now[i];
    blur.toPrevious = m_easedReprojection;
    // Stored only now, after the old value has been used for the reprojection above.
    m_lastViewProjection = current;
    m_bHasLastView = true;
    return blur;
}

// Strengths, distances and colours that were not set keep the defaults of the SHaze record. Render
// decides from the two strengths whether the result is drawn at all.
SHaze AfterFXBase::Haze(const CCamera* camera) const
{
    SHaze h;
    const auto colour = [this](const char* setter, GColor fallback) {
        // All three channels must have been given, otherwise the default colour is kept whole. The
        // alpha stays that of the default in both cases.
        if (Count(setter) < 3) return fallback;
        const auto channel = [&](size_t i) {
            const float c = Value(setter, i);
            // Clamped before the cast, because converting a float outside the range of uint8_t is
            // undefined. 300 gives 255, and NaN gives 0.
            return uint8_t(!(c > 0.0f) ? 0.0f : c > 255.0f ? 255.0f : c);
        };
        GColor c = fallback;
        c.r = channel(0);
        c.g = channel(1);
        c.b = channel(2);
        return c;
    };
    h.nearColour = colour("SetFogNearColour", h.nearColour);
    h.farColour = colour("SetFogFarColour", h.farColour);
    // Only the upper side is clamped: 1.5 becomes 1, but a negative or unset strength returns the
    // default rather than 0.
    const auto unit = [](float x, float fallback) { return x >= 0.0f ? (x > 1.0f ? 1.0f : x) : fallback; };
    h.nearStrength = unit(Value("SetFogStrengthAndDesat", 0), h.nearStrength);
    h.farStrength = unit(Value("SetFogStrengthAndDesat", 2), h.farStrength);
    // Distances out of range are replaced by the default, not moved to the nearest bound.
    const auto metres = [](float x, float fallback) { return x >= 0.0f && x < 1e7f ? x : fallback; };
    h.deadZone = metres(Value("SetFogDistances", 0), h.deadZone);
    h.nearDistance = metres(Value("SetFogDistances", 1), h.nearDistance);
    h.farDistance = metres(Value("SetFogDistances", 2), h.farDistance);
    const float horizon = Value("SetFogFalloff", 0);
    // The horizon may be negative, so only its being finite is checked, unlike the distances.
    h.horizon = std::isfinite(horizon) ? horizon : 0.0f;
    h.falloff = metres(Value("SetFogFalloff", 1), 0.0f);
    h.absoluteHorizon = Or(Value("SetFogFalloff", 4), 0.0f) != 0.0f;
    if (camera) {
        GMatrix viewProjection;
        D3DXMatrixMultiply(&viewProjection, &camera->GetViewMatrix(), &camera->GetProjectionMatrix());
        // A matrix without an inverse leaves the identity here, so the record still holds defined
        // numbers.
        if (!D3DXMatrixInverse(&h.toWorld, nullptr, &viewProjection)) h.toWorld = GMatrix::IDENTITY;
        h.eye = camera->GetWorldPosition();
    }
    return h;
}

// The glow and work textures come from the two slots of "Initialize", not from setters of their
// own. If the first was not given, glow is null and Render draws no bloom.
SBloom AfterFXBase::Bloom() const
{
    SBloom b;
    b.glow = Texture("Initialize", 0);
    b.work = Texture("Initialize", 1);
    // Out of range means the default, not the nearest bound: a gamma of 20 keeps the record's own.
    // The strength below differs, as 20 there becomes 16.
    const auto within = [](float x, float low, float high, float fallback) {
        return x >= low && x <= high ? x : fallback;
    };
    b.start = within(Value("SetBloomStartThreshold"), 0.0f, 1.0f, b.start);
    b.gamma = within(Value("SetBloomGammaCorrection"), 0.01f, 16.0f, b.gamma);
    b.desaturation = within(Value("SetBloomDesaturation"), 0.0f, 1.0f, b.desaturation);
    b.preMultiplier = within(Value("SetBloomPreMultiplier"), 0.0f, 16.0f, b.preMultiplier);
    const float strength = Value("SetBloomStrength");
    b.strength = strength > 0.0f ? (strength > 16.0f ? 16.0f : strength) : 0.0f;
    b.composite = (uint32_t(Or(Value("SetBloomMode"), 0.0f)) & kBloomComposites) != 0;
    return b;
}

SAmbientOcclusion AfterFXBase::AmbientOcclusion(const CCamera* camera) const
{
    // Values out of range are held to what draws; a value never set keeps the record's own.
    SAmbientOcclusion o;
    // A value outside its range, or NaN, gives way to the record's own; a maximum aperture of 1.5
    // is ignored rather than cut to 1.
    const auto within = [](float x, float low, float high, float fallback) {
        return x >= low && x <= high ? x : fallback;
    };
    if (Count("SetSamplingSphereSize") >= 3)
        o.sphere = GVector3{within(Value("SetSamplingSphereSize", 0), 0.0f, 100.0f, o.sphere.x),
                            within(Value("SetSamplingSphereSize", 1), 0.0f, 100.0f, o.sphere.y),
                            within(Value("SetSamplingSphereSize", 2), 0.0f, 100.0f, o.sphere.z)};
    o.farScale = within(Value("SetDistanceScaling", 0), 0.0f, 1000.0f, o.farScale);
    o.farDistance = within(Value("SetDistanceScaling", 1), 0.0f, 1e6f, o.farDistance);
    o.maxAperture = within(Value("SetMaxAperture"), 0.0f, 1.0f, o.maxAperture);
    o.iterationScale = within(Value("SetSphereScaleForIteration"), 0.0f, 100.0f, o.iterationScale);
    o.multiplier = within(Value("SetApertureMultiplier"), -100.0f, 100.0f, o.multiplier);
    o.adder = within(Value("SetApertureAdder"), -100.0f, 100.0f, o.adder);
    o.depthSoftness = within(Value("SetDepthSoftness"), 0.001f, 1e6f, o.depthSoftness);
    o.bias = within(Value("SetApertureFactorForOcclusion"), 0.0f, 100.0f, o.bias);
    o.distanceFade = within(Value("SetApertureFactorForDistance"), 0.0f, 100.0f, o.distanceFade);
    const auto on = [this](const char* setter) { return Or(Value(setter), 0.0f) != 0.0f; };
    // The random texture counts only while its usage switch is on, so turning the switch off
    // disables it without clearing the texture.
    o.randomNormals = on("SetRandomTextureUsage") ? Texture("SetRandomTexture") : nullptr;
    o.highQuality = on("SetHighQuality");
    o.showAlone = on("SetShowOnlycontribution");
    o.blurring = on("SetBlurring");
    if (camera) {
        o.projection = camera->GetProjectionMatrix();
        // Only the projection is inverted, so this leads from clip space back to view space, where
        // the other effects go back to world space.
        if (!D3DXMatrixInverse(&o.toView, nullptr, &o.projection)) o.toView = GMatrix::IDENTITY;
    }
    return o;
}

// Values that were not set read as 0 here, including the colour's alpha. CoversNothing then tells
// Render whether the result would darken any pixel.
SVignette AfterFXBase::Vignette() const
{
    SVignette v;
    const auto channel = [this](size_t i) {
        const float c = Or(Value("SetColor", i), 0.0f);
        return uint8_t(c < 0.0f ? 0.0f : c > 255.0f ? 255.0f : c);
    };
    v.colour.r = channel(0);
    v.colour.g = channel(1);
    v.colour.b = channel(2);
    v.colour.a = channel(3);
    // The shape follows SetMode, and each shape reads its own setter, so parameters given for the
    // other shape have no effect.
    v.rectangular = m_mode == kVignettingRectangular;
    if (v.rectangular) {
        v.start = Or(Value("SetFreeRectParameters", 0), 0.0f);
        // The edges are the fifth to eighth values of the setter, with the start in the first.
        // Edges missing from a shorter call become 0.
        for (size_t i = 0; i < 4; ++i) v.edges[i] = Or(Value("SetFreeRectParameters", 4 + i), 0.0f);
    } else {
        v.start = Or(Value("SetRadialParameters", 0), 0.0f);
        v.extent = Or(Value("SetRadialParameters", 1), 0.0f);
    }
    return v;
}

// Only counts the call and notes the flag; nothing is drawn and the published look is unchanged.
// RenderDropsOnMesh uses it for its bookkeeping.
int AfterFXBase::RenderOnMesh(CRenderDevice* device, CCamera* camera, int flag, CMesh* mesh, const GMatrix& world)
{
    (void)device;
    (void)camera;
    (void)mesh;
    (void)world;
    ++m_meshRenders;
    m_lastFlag = flag;
    return 1;
}

// Turns the measured brightness into a weight of 0 .. 1 that Answer gives out for
// "GetLuminanceWeight". The weight keeps its last value whenever there is no device, no result
// yet, or a result that is not a finite number.
void AfterFXBase::ComputeAverageLuminance(CRenderDevice* device)
{
    Set("ComputeAverageLuminance", {});
    if (!device) return;
    // This frame's picture goes to be measured; what comes back is an earlier frame's.
    device->RecordLuminanceMeasure(Texture("SetInputTexture"));
    float measured = 0.0f;
    if (!device->TakeAverageLuminance(measured) || !std::isfinite(measured)) return;
    float delay = Value("SetLuminanceParameters", 0);
    float low = Value("SetLuminanceParameters", 1), high = Value("SetLuminanceParameters", 2);
    // The delay is the share of the old weight that is kept, 0.9 if it was not set. At 1 the
    // weight would stay where the first measurement put it.
    delay = std::isfinite(delay) ? std::clamp(delay, 0.0f, 1.0f) : 0.9f;
    // Both bounds are replaced together unless high is above low, which keeps the division below
    // from being by zero or by a negative span.
    if (!(std::isfinite(low) && std::isfinite(high) && high > low)) {
        low = 0.2f;
        high = 0.7f;
    }
    // With bounds of 0.2 and 0.7, a measured 0.45 gives 0.5; anything at or below 0.2 gives 0.
    const float toward = std::clamp((measured - low) / (high - low), 0.0f, 1.0f);
    const uint32_t resets = Calls("Reset");
    // The first measurement, or the first after a "Reset", is taken as it is instead of being
    // eased from an unrelated weight. Otherwise, from 0 towards 0.5 with a delay of 0.9, one step
    // gives 0.05.
    if (!m_bLuminanceMeasured || resets != m_seenLuminanceResets) m_luminanceWeight = toward;
    else m_luminanceWeight = delay * m_luminanceWeight + (1.0f - delay) * toward;
    m_bLuminanceMeasured = true;
    // Counted apart from m_seenResets, so the motion blur history and this weight each notice the
    // same "Reset".
    m_seenLuminanceResets = resets;
}

// Sets a fixed answer for a getter, replacing an earlier one of the same name. Answers have a list
// of their own, so they appear neither in the call counts nor in the log.
void AfterFXBase::Script(const char* getter, float value)
{
    for (Entry& e : m_answers)
        if (e.name == getter) {
            e.values[0] = value;
            return;
        }
    m_answers.emplace_back();
    m_answers.back().name = getter;
    m_answers.back().values[0] = value;
    m_answers.back().count = 1;
}

// A scripted answer comes first, then the measured luminance weight, and then the caller's
// fallback.
float AfterFXBase::Answer(const char* getter, float fallback) const
{
    for (const Entry& e : m_answers)
        if (e.name == getter) return e.values[0];
    if (m_bLuminanceMeasured && std::strcmp(getter, "GetLuminanceWeight") == 0) return m_luminanceWeight;
    return fallback;
}

// Opens a pass that DrawDrop and RenderWiper add to and EndDropUpdate closes. Drop and wiper
// counts restart for this kind alone, while its pass count goes on growing. The device is held
// only until the pass ends.
void AFX_EffectBased_WaterDrops::BeginDropUpdate(CRenderDevice* device, int kind)
{
    m_pDevice = device;
    if (m_pass.capacity() < kMaxDrops) m_pass.reserve(kMaxDrops);
    m_pass.clear();
    m_passWiperCount = 0;
    // The mask keeps the kind within 0 .. 3, as it indexes the per-kind arrays; 5 becomes 1, for
    // example.
    m_kind = kind & 3;
    m_drawn[m_kind] = 0;
    m_wipers[m_kind] = 0;
    ++m_passes[m_kind];
}

void AFX_EffectBased_WaterDrops::DrawDrop(float u, float v, const float rect[4], float alpha, float size)
{
    Drop d;
    d.u = u;
    d.v = v;
    // The size is taken from the member, since the parameter `rect` is really a pointer and its
    // sizeof would be that of a pointer.
    std::memcpy(d.rect, rect, sizeof d.rect);
    d.alpha = alpha;
    d.size = size;
    // The count includes drops that are left out of the pass below, so first, last and the count
    // describe what was asked for, not what is drawn.
    if (m_drawn[m_kind]++ == 0) m_first[m_kind] = d;
    m_last[m_kind] = d;
    // Drawn where the sprite's size and place are numbers and it shows at all.
    if (m_pass.size() < kMaxDrops && std::isfinite(u) && std::isfinite(v) && std::isfinite(size) &&
        std::isfinite(alpha) && size > 0.0f && alpha > 0.0f)
        m_pass.push_back(SLensDrop{u, v, std::fmin(size, 0.5f), std::fmin(alpha, 1.0f)});
}

void AFX_EffectBased_WaterDrops::RenderWiper(CRenderDevice* device, const GVector2 quad[4])
{
    (void)device;
    ++m_wipers[m_kind];
    for (int i = 0; i < 4; ++i) m_lastWiper[i] = quad[i];
    // The blade's sweep clears the drops of the pass under it when the pass is laid.
    if (m_passWiperCount >= kMaxWiperQuads) return;
    // Only the first kMaxWiperQuads quads get this far; later ones are still counted and
    // remembered as the last wiper, but clear no drops.
    SLensWiperQuad& swept = m_passWipers[m_passWiperCount++];
    for (int i = 0; i < 4; ++i) {
        swept.x[i] = quad[i].x;
        swept.y[i] = quad[i].y;
    }
}

// Hands on the finished pass, either into m_kept for RenderDropsOnMesh or straight to the device
// without mesh corners. Only kinds 1 and 2 are handed on; the others are just counted.
void AFX_EffectBased_WaterDrops::EndDropUpdate()
{
    if (m_bKeep && (m_kind == 1 || m_kind == 2)) {
        KeptPass& kept = m_kept[m_kind];
        if (kept.drops.capacity() < kMaxDrops) kept.drops.reserve(kMaxDrops);
        kept.drops.assign(m_pass.begin(), m_pass.end());
        std::memcpy(kept.wipers, m_passWipers, sizeof kept.wipers);
        kept.wiperCount = m_passWiperCount;
        // Fading and distortion are read now and stored with the drops, so setter calls made
        // before the mesh is drawn do not change this pass.
        kept.fade = Or(Value("SetFading"), 1.0f);
        kept.refraction = Or(Value("SetDistortionConstant"), 0.0f);
        kept.set = true;
    } else if (m_pDevice && (m_kind == 1 || m_kind == 2)) {
        // The water bends the picture behind it by the effect's distortion constant.
        m_pDevice->RecordLensDrops(m_kind, Or(Value("SetFading"), 1.0f), m_pass.data(), uint32_t(m_pass.size()),
                                   m_passWipers, m_passWiperCount, nullptr, 0, Or(Value("SetDistortionConstant"), 0.0f));
    }
    m_pass.clear();
    m_passWiperCount = 0;
    m_pDevice = nullptr;
    // With the kind back at 0, a drop or wiper that comes outside a pass is counted under kind 0
    // and not under the pass just closed.
    m_kind = 0;
}

// Turning it on empties the kept passes, so stale drops are not drawn if a kind gets no new pass.
// Turning it off leaves them, and RenderDropsOnMesh can still draw them.
void AFX_EffectBased_WaterDrops::KeepPasses(bool keep)
{
    m_bKeep = keep;
    if (!keep) return;
    for (KeptPass& kept : m_kept) {
        kept.drops.clear();
        kept.wiperCount = 0;
        kept.set = false;
    }
}

namespace {

// The float at `offset` of vertex `i`'s bytes, `count` of them into `out`.
void ReadGlassFloats(const uint8_t* data, uint32_t stride, uint32_t offset, uint32_t i, float* out, size_t count)
{
    // Copied with memcpy because a vertex offset need not be aligned for a float. Widening the
    // index first keeps index times stride from overflowing 32 bits.
    std::memcpy(out, data + size_t(i) * stride + offset, count * sizeof(float));
}

// The vertex element holds `bytes` bytes of floats within one vertex.
bool GlassElementFits(const IVertexBuffer* buffer, const SVertexElement* element, uint32_t bytes)
{
    // Both limits matter: the bytes must end within one vertex, or the last vertex would be read
    // past its buffer, and the element's type must be at least that large, or the next element
    // would be read as part of it.
    return buffer && element && element->offset + bytes <= buffer->GetStride() &&
           CVertexDeclaration::GetTypeSize(element->type) >= bytes && buffer->GetData();
}

} // namespace

// Draws the kept passes on the mesh's triangles, taking the place on the lens from the third
// texture coordinate set. The corners are turned into clip space here and serve both kinds. A mesh
// that does not qualify is still counted, and the return value does not tell whether anything was
// drawn.
int AFX_EffectBased_WaterDrops::RenderDropsOnMesh(CRenderDevice* device, CCamera* camera, int flag, CMesh* mesh,
                                                   const GMatrix& world)
{
    const int counted = RenderOnMesh(device, camera, flag, mesh, world);
    m_corners.clear();
    if (!device || !mesh || mesh->GetPrimitiveType() != CMesh::kTriangleList) return counted;
    IVertexBuffer* positions = mesh->FindVertexBuffer(CVertexDeclaration::kUsagePosition, 0);
    IVertexBuffer* lens = mesh->FindVertexBuffer(CVertexDeclaration::kUsageTexCoord, 2);
    const SVertexElement* position = positions ? positions->FindElement(CVertexDeclaration::kUsagePosition, 0) : nullptr;
    const SVertexElement* place = lens ? lens->FindElement(CVertexDeclaration::kUsageTexCoord, 2) : nullptr;
    if (!GlassElementFits(positions, position, 12) || !GlassElementFits(lens, place, 8)) return counted;
    // Positions and lens coordinates may lie in separate buffers, so only vertices present in both
    // are used.
    const uint32_t vertices = std::min(positions->GetVertexCount(), lens->GetVertexCount());
    const IIndexBuffer* indices = mesh->GetIndexBuffer();
    const uint32_t count = indices ? std::min(mesh->GetNumIndices(), indices->GetIndexCount()) : vertices;
    // World, then view, then projection, in the order that row vectors need. View and projection
    // are those set on the device, not those of the camera passed in.
    const GMatrix toClip = world * device->GetTransform(kTransformView) * device->GetTransform(kTransformProjection);
    // Takes whole triangles only: with 7 indices it runs for k = 0 and 3 and leaves the last index
    // out. The limit on corners is tested for all three at once, so no triangle is cut in half.
    for (uint32_t k = 0; k + 3 <= count && m_corners.size() + 3 <= SLensDrops::kMaxCorners; k += 3) {
        uint32_t at[3];
        bool inside = true;
        for (uint32_t c = 0; c < 3; ++c) {
            at[c] = indices ? indices->ReadIndex(indices->GetData(), k + c) : k + c;
            inside = inside && at[c] < vertices;
        }
        // One index beyond the vertices drops its whole triangle, as a missing corner would shift
        // the grouping of all that follow.
        if (!inside) continue;
        for (uint32_t c = 0; c < 3; ++c) {
            float p[3], uv[2];
            ReadGlassFloats(positions->GetData(), positions->GetStride(), position->offset, at[c], p, 3);
            ReadGlassFloats(lens->GetData(), lens->GetStride(), place->offset, at[c], uv, 2);
            SLensDropCorner corner;
            // Row vectors: the point times the matrix.
            corner.x = p[0] * toClip.m[0][0] + p[1] * toClip.m[1][0] + p[2] * toClip.m[2][0] + toClip.m[3][0];
            corner.y = p[0] * toClip.m[0][1] + p[1] * toClip.m[1][1] + p[2] * toClip.m[2][1] + toClip.m[3][1];
            corner.z = p[0] * toClip.m[0][2] + p[1] * toClip.m[1][2] + p[2] * toClip.m[2][2] + toClip.m[3][2];
            // There is no division by w here; w is passed along with x, y and z, so corners behind
            // the eye remain recognisable by its sign.
            corner.w = p[0] * toClip.m[0][3] + p[1] * toClip.m[1][3] + p[2] * toClip.m[2][3] + toClip.m[3][3];
            corner.u = uv[0];
            corner.v = uv[1];
            m_corners.push_back(corner);
        }
    }
    if (m_corners.empty()) return counted;
    // Only kinds 1 and 2 are ever kept by EndDropUpdate. A kind whose pass was empty is skipped.
    for (int kind = 1; kind <= 2; ++kind) {
        const KeptPass& kept = m_kept[kind];
        if (!kept.set || kept.drops.empty()) continue;
        device->RecordLensDrops(kind, kept.fade, kept.drops.data(), uint32_t(kept.drops.size()), kept.wipers,
                                kept.wiperCount, m_corners.data(), uint32_t(m_corners.size()), kept.refraction);
    }
    return counted;
}

// Two ids have classes with behaviour of their own; any other id gets the base class, which tells
// effects apart by id in Render. The object comes from new, and the caller has to delete it.
AfterFXBase* AfterFXManager::Create(uint32_t effectId)
{
    if (effectId == kWaterDrops) return new AFX_EffectBased_WaterDrops(effectId);
    if (effectId == kFlare) return new AFX_EffectBased_Flare(effectId);
    return new AfterFXBase(effectId);
}

} // namespace ZUN
