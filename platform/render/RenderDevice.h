// The render device without a GPU. It keeps the state a renderer sets (bound targets,
// render states, viewport, transforms, lights, the frame's globals) and records every
// operation of a frame in order in a log whose storage is reused from frame to frame, so
// that a warm frame allocates nothing and tests can read what was drawn where.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/String.h"
#include "platform/render/BufferDraw.h"
#include "platform/render/EffectEngineValues.h"
#include "platform/render/LensDrops.h"
#include "platform/render/LensFlare.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/ShadowmapShadingData.h"
#include "platform/render/Texture.h"

namespace ZUN {

class CEffect;
class CVertexDeclaration;
class EffectWrapper;
class IIndexBuffer;
class IVertexBuffer;
struct SVertexElement;
class CRenderDeviceStateContext;
class CRenderDeviceTargetContext;

struct SViewport {
    uint32_t X = 0, Y = 0, Width = 0, Height = 0;
    float MinZ = 0.0f, MaxZ = 1.0f;

    bool operator==(const SViewport& o) const
    {
        return X == o.X && Y == o.Y && Width == o.Width && Height == o.Height && MinZ == o.MinZ && MaxZ == o.MaxZ;
    }
};

// Clear flags: every flag set (0xFFFFFFFF) clears colour, depth and stencil.
enum eClearFlags : uint32_t { kClearColor = 1, kClearDepth = 2, kClearStencil = 4, kClearAll = 0xFFFFFFFFu };

enum eTransformType : uint32_t { kTransformWorld = 0, kTransformView = 1, kTransformProjection = 2, kTransformCount = 3 };
// Pixel coordinates of the bound target to the device's clip space (the UI draws through
// it); kept apart from the three above.
constexpr uint32_t kTransformScreen2d = 6;
// Read only: the inverse of the projection (identity while the projection has none).
constexpr uint32_t kTransformInverseProjection = 9;

enum class RenderEventKind : uint8_t {
    kBeginScene,
    kEndScene,
    kBind,      // targets[0..count), depth
    kClear,     // flags, colour, z, stencil; the targets bound
    kResolve,   // flags = mask; the targets bound
    kViewport,  // viewport
    kState,     // stateKind, flags = state, value
    // value = primitive count; source = texture of stage 0; flags = eDrawMark; the targets
    // bound; a draw from buffers keeps its record (GetBufferDraw).
    kDraw,
    // source copied into the targets bound; value = the first colour table each colour is
    // looked up in (subject: that texture), 0 without one; a graded copy keeps its grade
    // (GetGrade).
    kBlit,
    kTransform, // flags = transform type
    kLight,     // flags = light index
    kGlobal,    // flags = which global (eDeviceGlobal)
    // The mesh drawer's work: subject = the material, value = pass count (begin) or pass.
    kTechniqueBegin,
    kTechniqueEnd,
    kPassBegin,
    kPassEnd,
    kParameters,     // flags = which parameters (eParameterSet); subject = material or effect
    kInstanceBuffer, // subject = buffer, value = instances, count = index repeat, flags = offset
    kSkinPalette,    // subject = palette, value = matrices
    kSelfDraw,       // subject = the object drawing itself
    // Screen-space drawing outside effects (RenderDevice2d.cpp).
    kBegin2d,  // flags = the first filter, value = the last
    kSprite2d, // source = texture; viewport = left, top, width, height; colour; the targets bound
    kEnd2d,
    kScissor,  // viewport = left, top, width, height
    // The bound target's border darkened (RecordVignette): colour; the vignette (GetVignette).
    kVignette,
    // source copied into the targets bound smeared by the camera's motion (RecordMotionBlur):
    // value = the depth read (0: none); the smear (GetMotionBlur).
    kMotionBlur,
    // The bound target hazed by each pixel's distance (RecordHaze): value = the depth read
    // (0: none); the haze (GetHaze).
    kHaze,
    // Falling rain's streaks laid over the bound target (RecordRain): value = the scene's depth
    // its mist reads (0: none); the rain (GetRain).
    kRain,
    // The bright parts of source glowed into the bloom's own picture (RecordBloom), not the
    // targets bound: value = that picture (0: none); the bloom (GetBloom).
    kBloom,
    // Drops on the lens laid over the bound target (RecordLensDrops): value = the drops; the
    // drops (GetLensDrops).
    kLensDrops,
    // Particles drawn into the targets bound facing the camera (RecordParticles): value = the
    // particles; the set (GetParticles) and each particle (GetParticle).
    kParticles,
    // The lens flare's sprites laid over the bound target (RecordFlare): value = the sprites;
    // the flare (GetFlare, GetFlareSprite).
    kFlare,
    // The bound target darkened in its creases (RecordAmbientOcclusion): value = the inverted
    // depth read (0: none), source = the random normals (0: none); the occlusion
    // (GetAmbientOcclusion).
    kAmbientOcclusion,
    // The scene's depth inverted into the bound target (RecordDepthInversion): value = the
    // depth read (0: none).
    kDepthInversion,
    // The average luminance of source measured (RecordLuminanceMeasure); no target drawn.
    kLuminanceMeasure,
};

enum eParameterSet : uint32_t {
    kParametersMaterial,
    kParametersShared,
    kParametersMatrix,
    kParametersInstance,
};

enum eDeviceGlobal : uint32_t {
    kGlobalShadowMap,
    kGlobalReflectionMap,
    kGlobalAmbient,
    kGlobalLightProbes,
    kGlobalTimes,
    kGlobalClearColor,
    kGlobalLodBias,
    kGlobalEngineParameter,
    // The device casts shadows from here (value 1) or no longer (value 0): SetShadowCasting.
    kGlobalShadowCasting,
};

// A quad drawn from user memory (DrawUserQuad): corners in clip space and their texture
// coordinates, in the order top-left, top-right, bottom-left, bottom-right.
struct SUserQuad {
    float x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0};
    float s[4] = {0, 0, 0, 0}, t[4] = {0, 0, 0, 0};
    GColor colour;
    uint32_t filters[3] = {0, 0, 0};  // minification, magnification, mip
    uint32_t address[2] = {0, 0};     // u, v
    uint32_t colourWrite = 0;         // pixel-test state 0 at the draw
    // The pass in force at the draw (its kPassBegin's index in the log), -1: none. A quad drawn
    // inside a pass whose effect has a program is drawn by that program.
    int64_t passEvent = -1;
};

// How a copy is graded (RecordBlit): each colour of the source scaled by the exposure, raised
// to the power 1 / gamma, spread from mid-grey by the contrast and moved towards its grey by
// the desaturation (away from it when negative; kept within 0 .. 1 after each step), then looked up in the colour tables, the first weighing `firstWeight` and the second
// the rest (a table alone weighs all). A colour table is a colour cube of N steps a side laid
// out as N slices of N x N side by side (red across a slice, green down, blue from slice to
// slice). The defaults leave every colour as it is.
struct SColourGrade {
    ITexture* tables[2] = {nullptr, nullptr};
    float firstWeight = 1.0f;
    float exposure = 1.0f;
    float gamma = 1.0f;
    float contrast = 1.0f;
    float desaturation = 0.0f;
    // The colour's tint: each channel scaled by its share (0 .. 1) before the tone.
    float whiteBalance[3] = {1.0f, 1.0f, 1.0f};
    // A bloom's glow (RecordBloom's picture) added to the copy's colour, times its strength,
    // before the tint, the tone and the tables (which grade it with the picture): the effect
    // mixer's composite of the bloom. None without a glow or a strength.
    ITexture* glow = nullptr;
    float glowStrength = 0.0f;
    bool HasGlow() const { return glow != nullptr && glowStrength > 0.0f; }
    // The lens flare's radial glow (the picture its flare drew it into, SFlare::glowTarget)
    // added the same way, times its strength: the effect mixer's composite of the radial glow.
    ITexture* radialGlow = nullptr;
    float radialGlowStrength = 0.0f;
    bool HasRadialGlow() const { return radialGlow != nullptr && radialGlowStrength > 0.0f; }
    // Depth of field (the effect mixer's), before the glow: each pixel's colour gathered from a
    // disc round it of `maxRadius` pixels times its blur, (|d - distance| / the larger of d and
    // `distance`) raised to `exponent`, where d is how far the pixel's point of the scene lies
    // from `eye`, worked out from `depth` through `toWorld` (the camera's view-projection
    // inverted). Sharp at the focus distance, most blurred far off. None without a depth or a
    // disc of half a pixel.
    struct Focus {
        ITexture* depth = nullptr;
        float distance = 10.0f;
        float maxRadius = 0.0f;
        float exponent = 1.0f;
        GMatrix toWorld = GMatrix::IDENTITY;
        GVector3 eye{0.0f, 0.0f, 0.0f};
    } focus;
    bool HasFocus() const { return focus.depth != nullptr && focus.maxRadius >= 0.5f; }
    // Whether the values change any colour (the tables aside).
    bool IsToneNeutral() const
    {
        return exposure == 1.0f && gamma == 1.0f && contrast == 1.0f && desaturation == 0.0f &&
               whiteBalance[0] == 1.0f && whiteBalance[1] == 1.0f && whiteBalance[2] == 1.0f;
    }
};

// The border of the bound target darkened towards `colour`, whose alpha is the darkest cover
// (RecordVignette). Each band measures a pixel's distance b from its border, 0 at the border and
// 1 across the whole target: the cover is full up to `start` and fades out linearly by
// `start` + the band's width. Radial: one band round the target, b = 1 - (distance from the
// centre / distance of a corner), of width `extent`. Rectangular: a band along each edge whose
// width is given (left, right, top, bottom; 0 leaves the edge alone), b the distance from that
// edge over the target's width or height; where bands meet the darker cover counts.
struct SVignette {
    bool rectangular = false;
    float start = 0.0f;
    float extent = 0.0f;
    float edges[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GColor colour;
    // The cover (0 .. 1, before the colour's alpha) at a point of the target, u from the left
    // and v from the top, both 0 .. 1.
    float CoverAt(float u, float v) const;
    // Whether it darkens no pixel: a clear colour, or no band that reaches into the target.
    bool CoversNothing() const;
};

// How a copy is smeared by the camera's motion (RecordMotionBlur). A pixel at (u, v) of the
// source (from the top left, 0 .. 1) with the depth d its depth input holds there (0 near .. 1
// far, the device's clip depth; without a depth input the far plane) is a point of the world
// the camera sees there now; `toPrevious` takes it to where the camera saw it the frame
// before (the current view-projection's inverse, then the previous one). The pixel's step is
// where it is minus where it was, scaled by `multiplier` and at most `maxStep` long (in parts
// of the picture's width and height); its colour is the average of `samples` points of the
// source along that step back from it, moved towards its grey by `desaturation` times the
// step's share of the longest. A still camera steps nowhere: the copy is the source.
struct SMotionBlur {
    GMatrix toPrevious = GMatrix::IDENTITY;
    float multiplier = 1.0f;
    float maxStep = 0.025f;
    float desaturation = 0.0f;
    uint32_t samples = 8;
    // The step at a pixel (u and v parts of the picture); none for a point that was behind
    // the camera.
    GVector2 StepAt(float u, float v, float depth) const;
    // The longest step at the far plane over the picture's corners, edges' middles and centre:
    // how far the camera's turn smears the picture.
    float LongestStep() const;
    // `toPrevious` from the current and the previous view-projections; identity when the
    // current one has no inverse.
    static GMatrix Reprojection(const GMatrix& current, const GMatrix& previous);
};

// How the bound target is hazed by distance (RecordHaze). A pixel at (u, v) (from the top
// left, 0 .. 1) with the depth d its depth input holds there (the far plane without one) is
// the point of the world `toWorld` takes its clip position to; its distance from `eye` gives
// the haze's share: none within `deadZone`, rising to `nearStrength` at `nearDistance`, then
// to `farStrength` at `farDistance` and beyond, its colour going from `nearColour` to
// `farColour` the same way. Above the horizon (`horizon`, measured from the eye's height
// unless `absoluteHorizon`) the share thins out over `falloff` metres (0: not at all). The
// colour is laid over the pixel by its share, as a cover: what the target held stays under it.
struct SHaze {
    GColor nearColour{166, 200, 205, 255};
    GColor farColour{166, 166, 166, 255};
    float nearStrength = 0.2f;
    float farStrength = 0.5f;
    float deadZone = 5.0f;
    float nearDistance = 100.0f;
    float farDistance = 300.0f;
    float horizon = 0.0f;
    float falloff = 0.0f;
    bool absoluteHorizon = false;
    GMatrix toWorld = GMatrix::IDENTITY;
    GVector3 eye{0.0f, 0.0f, 0.0f};
    // The share (0 .. 1) at a point that far from the eye and that high.
    float ShareAt(float distance, float height) const;
    // Where along near (0) to far (1) a point that far lies, for its colour.
    float FarnessAt(float distance) const;
};

// Falling rain over the bound target (RecordRain): four layers of streaks, fine and short far
// off (the first) to coarse and long close by (the last), each slanted as its direction falls
// (x across, y up: a direction of (0.25, -1) leans a quarter across for each unit down) at its
// speed (a tenth of a screen's height a second for each unit), pale over what the target held
// by the layer's intensity times the rain's; the time moves them.
struct SRain {
    struct Layer {
        GVector3 direction{0.0f, -1.0f, 0.0f};
        float speed = 10.0f;
        float intensity = 0.2f;
    };
    float intensity = 1.0f;
    float time = 0.0f;
    Layer layers[4];
    // The storm over the picture under the streaks: the lightning's flash (its strength and the
    // ambient light it adds while it flashes, each 0 .. 1; the picture paled towards the flash's
    // white by their sum) and the mist, a grey veil of `mistIntensity` (0 .. 1) at most that
    // thickens with the distance d from the eye as 1 - exp(-mistDensity d), read from the scene's
    // depth through `toWorld` (the camera's inverse view-projection) from `eye`.
    float lightning = 0.0f;
    float lightningAmbient = 0.0f;
    float mistIntensity = 0.0f;
    float mistDensity = 0.0f;
    GMatrix toWorld = GMatrix::IDENTITY;
    GVector3 eye{0.0f, 0.0f, 0.0f};
    // The share (0 .. 1) the flash pales the picture by.
    float FlashShare() const;
};

// One particle as drawn (RecordParticles): its centre in the world, its width and height in
// metres, its turn about the line of sight (radians) and its colour (red, green, blue, 0 .. 1;
// alpha its cover).
struct SParticleSprite {
    GVector3 position;
    float width = 0.0f, height = 0.0f, rotation = 0.0f;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
// Particles facing the camera (RecordParticles): the view and projection they are seen
// through, and their sprites, far to near as given. Each is a soft round puff blended over the
// bound target by its cover and hidden where the bound depth holds something nearer.
struct SParticles {
    GMatrix view, projection;
    uint32_t first = 0, count = 0; // in the frame's table of sprites
};

// How the bright parts of a picture glow (RecordBloom). Each colour of the source, scaled by
// `preMultiplier`, gives its brightness over `start` (its luminance past the start, over what
// is left up to 1), raised to the power `gamma`, as the share of the colour moved towards its
// grey by `desaturation` that glows; that glow, spread over about a fiftieth of the picture's
// width round each pixel, is drawn into `glow` (at its own size; `work` holds the spread's
// half-way picture when given), which the effect mixer adds to its copy (SColourGrade::glow).
// With `composite` the glow is added to the bound target too, times `strength`.
struct SBloom {
    ITexture* glow = nullptr;
    ITexture* work = nullptr;
    float start = 0.67f;
    float gamma = 2.0f;
    float desaturation = 0.6f;
    float preMultiplier = 1.0f;
    float strength = 3.0f;
    bool composite = false;
    // The glow's share (0 .. 1) of a colour of the source (red, green, blue: 0 .. 1).
    float ShareOf(float r, float g, float b) const;
};

// How the bound target is darkened in its creases (RecordAmbientOcclusion). A pixel at (u, v)
// (from the top left, 0 .. 1) reads the inverted depth i its depth input holds there (1 - the
// device's clip depth: 1 at the near plane, 0 at the far plane, where nothing is occluded);
// `toView` (the camera's projection inverted) takes it to its point p of the camera's view.
// Round p a sphere of `sphere` metres (across, up, along the view), scaled by `ScaleAt` its
// distance, holds 8 sample points (16 with `highQuality`, the second 8 at `iterationScale` of
// the sphere), in opposite pairs, so that a flat surface hides half of them; with
// `randomNormals` each pixel turns them by the normal its 4 x 4 tile of that texture holds
// there (rgb 0 .. 1 for -1 .. 1). A point is hidden when the scene's surface where
// `projection` puts it stands nearer than it by more than `bias` metres, fully from a further
// 1 / `depthSoftness`, and not at all when it stands nearer by twice the sphere (what stands
// far in front, as a car over the road further off, casts nothing). The hidden share o gives
// the light left, `TermAt`; the term is worked out at half the target's size and laid over the
// target as a multiplier (blurred over a texel round it with `blurring`), or alone in grey with
// `showAlone`.
struct SAmbientOcclusion {
    GMatrix projection = GMatrix::IDENTITY;
    GMatrix toView = GMatrix::IDENTITY;
    GVector3 sphere{0.1f, 0.1f, 0.1f};
    // The sphere grows from itself at the eye to `farScale` times at `farDistance` metres and
    // beyond, straight between.
    float farScale = 10.0f;
    float farDistance = 20.0f;
    float maxAperture = 0.4f;
    float iterationScale = 0.2f;
    float multiplier = 1.0f;
    float adder = 0.5f;
    float depthSoftness = 64.0f;
    float bias = 0.03f;
    float distanceFade = 0.03f;
    ITexture* randomNormals = nullptr;
    bool highQuality = false;
    bool showAlone = false;
    bool blurring = false;
    // The sphere's scale at a point that far along the view.
    float ScaleAt(float distance) const;
    // The light left (1 - `maxAperture` .. 1) at a point with that hidden share (0 .. 1) and
    // that far along the view: multiplier x (1 - o) + adder, no darker than 1 - maxAperture,
    // its darkening divided by 1 + distanceFade x the distance.
    float TermAt(float hidden, float distance) const;
};

// What a pass of a material's effect binds (kPassBegin): its program, the render states it
// set (undone at kPassEnd), the texture of each sampler and the values of its uniforms, in
// the order the pass declares them, copied at the pass's begin: first those the material
// fills (material parameters and the effect's own), then those bound to engine values
// (EffectEngineValues.h) as the device held them. A draw from buffers inside the pass
// carries the engine values again as they stand at that draw (SBufferDraw::engineOffset),
// as its transforms may have changed since the pass began.
struct SPassRecord {
    static constexpr uint32_t kMaxSamplers = 8;
    const CEffect* effect = nullptr;
    const void* pass = nullptr;            // the effect's pass (CEffect::Pass), null without one
    uint32_t textures[kMaxSamplers] = {};  // serials by sampler, in the pass's order
    uint32_t textureCount = 0;
    uint32_t valueOffset = 0;              // where the values start in the frame's value bytes
    uint32_t valueBytes = 0;
    uint32_t engineOffset = 0;             // the engine-bound uniforms' values, in the same bytes
    uint32_t engineBytes = 0;
};

// One recorded operation. Textures are named by their serial (0: none).
struct RenderEvent {
    RenderEventKind kind = RenderEventKind::kBeginScene;
    uint32_t targets[4] = {0, 0, 0, 0};
    uint32_t count = 0;
    uint32_t depth = 0;
    uint32_t flags = 0;
    uint32_t value = 0;
    uint32_t source = 0;
    GColor colour;
    float z = 0.0f;
    uint32_t stencil = 0;
    uint32_t stateKind = 0;
    SViewport viewport;
    const char* name = nullptr; // a scene's name (text with static storage)
    const void* subject = nullptr;
    // A kDraw from buffers (DrawIndexedPrimitive with a stream bound) or of DrawUserQuad,
    // and the program, states, textures and values of a kPassBegin: the large records sit in
    // tables of the device beside the log, so that the many events without one (transforms,
    // states) stay small. Readable until the device's next frame; other events read a default
    // record.
    const SBufferDraw& GetBufferDraw() const;
    const SUserQuad& GetQuad() const;
    const SPassRecord& GetPass() const;
    // The grade of a graded kBlit and the vignette of a kVignette; other events read a
    // default record.
    const SColourGrade& GetGrade() const;
    const SVignette& GetVignette() const;
    // The smear of a kMotionBlur; other events read a default record.
    const SMotionBlur& GetMotionBlur() const;
    // The haze of a kHaze; other events read a default record.
    const SHaze& GetHaze() const;
    // The rain of a kRain; other events read a default record.
    const SRain& GetRain() const;
    // The drops of a kLensDrops and the record of their kind and fade; other events read none.
    const SLensDrops& GetLensDrops() const;
    const SLensDrop* GetLensDrop(uint32_t i) const;
    const SLensDropCorner* GetLensDropCorner(uint32_t i) const;
    // The particles of a kParticles and each of its sprites; other events read none.
    const SParticles& GetParticles() const;
    const SParticleSprite* GetParticle(uint32_t i) const;
    // The flare of a kFlare and its sprites; other events read none.
    const SFlare& GetFlare() const;
    const SFlareSprite* GetFlareSprite(uint32_t i) const;
    // The bloom of a kBloom; other events read a default record.
    const SBloom& GetBloom() const;
    // The occlusion of a kAmbientOcclusion; other events read a default record.
    const SAmbientOcclusion& GetAmbientOcclusion() const;
    bool HasGrade() const { return m_iBufferDraw != 0 && kind == RenderEventKind::kBlit; }
    // Whether the event keeps a quad of DrawUserQuad (GetQuad) or a draw from buffers
    // (GetBufferDraw).
    bool HasQuad() const { return m_iQuad != 0; }
    bool HasBufferDraw() const { return m_iBufferDraw != 0 && kind == RenderEventKind::kDraw; }

private:
    friend class CRenderDevice;
    const CRenderDevice* m_pOwner = nullptr;
    // 1 + index in the owner's table of buffer draws, or of passes for a kPassBegin (an
    // event has one record at most: the log stays as small as it was), of grades for a kBlit,
    // of vignettes for a kVignette and of smears for a kMotionBlur; 0: none.
    uint32_t m_iBufferDraw = 0;
    uint32_t m_iQuad = 0;
};

// What the race's world hands the device at each synchronisation: a capsule around what
// sits right in front of the camera (drawn through, not in front of it) and the volume in
// which the world bends its objects.
struct SOccluderCapsule {
    bool enabled = false;
    float radius = 0.0f;
    float halfHeight = 0.0f;
    GVector3 centre{0.0f, 0.0f, 0.0f};
    GVector3 axis{0.0f, 1.0f, 0.0f};
};
struct SBenderVolume {
    bool enabled = false;
    GVector3 vector{0.0f, 0.0f, 0.0f};
    GMatrix matrix;
};

// The device's own copy of the engine parameters it was started with.
struct SDeviceEngineParams {
    GColor clearColor = GColor::FromARGB(0xFF000000u);
    uint32_t displayWidth = 1024;
    uint32_t displayHeight = 576;
};

class CRenderDevice {
public:
    static constexpr uint32_t kMaxRenderStates = 256;
    // State families: 0 general, 1 pixel test, 2 fog, 3 blend, 4 miscellaneous.
    static constexpr uint32_t kStateKinds = 5;
    static constexpr uint32_t kMaxLights = 8;
    static constexpr uint32_t kMaxTextureStages = 8;
    static constexpr uint32_t kMaxLightProbes = 9;
    static constexpr uint32_t kMaxEngineParameters = 16;

    explicit CRenderDevice(uint32_t displayWidth = 1024, uint32_t displayHeight = 576);
    CRenderDevice(const CRenderDevice&) = delete;
    CRenderDevice& operator=(const CRenderDevice&) = delete;
    ~CRenderDevice();

    // --- The frame's log ---
    // Starts a new frame: the log is emptied, its storage kept.
    void BeginFrame();
    uint32_t GetFrame() const { return m_frame; }
    size_t GetEventCount() const { return m_events.size(); }
    const RenderEvent& GetEvent(size_t i) const { return m_events[i]; }
    const std::vector<RenderEvent>& GetEvents() const { return m_events; }
    // Storage the log holds (what a frame can record before it would grow).
    size_t GetLogCapacity() const { return m_events.capacity(); }

    // --- Scenes, clears, resolves ---
    // 1; 0 for a scene opened inside another or an end without a begin.
    int BeginScene(const char* name);
    int EndScene();
    bool IsInScene() const { return m_bInScene; }
    // A lost device draws nothing until it is back (window switches, display changes);
    // work that needs it waits for the next frame. Tests switch it by hand.
    void SetLost(bool lost) { m_bLost = lost; }
    bool IsLost() const { return m_bLost; }
    // Clears what is bound.
    int ClearRenderTarget(uint32_t flags, GColor colour, float z, uint32_t stencil);
    // Makes the bound targets readable.
    int Resolve(uint32_t mask);

    // --- Viewport, transforms, lights, level-of-detail bias ---
    int SetViewport(const SViewport& viewport);
    const SViewport& GetViewport() const { return m_viewport; }
    int SetTransform(uint32_t type, const GMatrix& matrix);
    const GMatrix& GetTransform(uint32_t type) const;
    // Lights by slot (counted references; null empties the slot).
    int SetLight(uint32_t index, Object* light);
    Object* GetLight(uint32_t index) const { return index < kMaxLights ? m_lights[index] : nullptr; }
    void SetGlobalTextureLODBias(float bias);
    float GetGlobalTextureLODBias() const { return m_lodBias; }

    // --- The frame's globals ---
    void SetShadowMap(ITexture* texture);
    ITexture* GetShadowMap() const { return m_pShadowMap; }
    void SetShadowmapShadingData(const ShadowmapShadingData& data) { m_shadowShading = data; }
    const ShadowmapShadingData& GetShadowmapShadingData() const { return m_shadowShading; }
    // While on, every draw from buffers is a shadow caster's (SBufferDraw::shadowCaster): it
    // writes the light's depth, as the transforms set give it, into the bound shadow map.
    void SetShadowCasting(bool on);
    bool IsCastingShadows() const { return m_bCastingShadows; }
    // The height map the terrain is displaced from this frame (counted; null: none), the
    // world rectangle it covers (x, z, width, depth) and its lowest height and range.
    void SetHeightMap(ITexture* texture) { AssignRef(m_pHeightMap, texture); }
    ITexture* GetHeightMap() const { return m_pHeightMap; }
    void SetHeightMapRectWorldSpace(const GVector4& rect) { m_heightMapRect = rect; }
    const GVector4& GetHeightMapRectWorldSpace() const { return m_heightMapRect; }
    void SetHeightMapStartAndRange(const GVector2& startRange) { m_heightMapStartRange = startRange; }
    const GVector2& GetHeightMapStartAndRange() const { return m_heightMapStartRange; }
    // The displaced terrain grid: the patch rectangle in its local space (x, z, width,
    // depth), the distance over which the displacement fades in (start, range) and the part
    // of the height map one patch reads (u, v scale; u, v offset).
    void SetHeightMapTesselRectLocalSpace(float x, float z, float width, float depth)
    {
        m_heightMapTesselRect = GVector4{x, z, width, depth};
    }
    const GVector4& GetHeightMapTesselRectLocalSpace() const { return m_heightMapTesselRect; }
    void SetHeightMapFadingStartAndRange(float start, float range) { m_heightMapFading = GVector2{start, range}; }
    const GVector2& GetHeightMapFadingStartAndRange() const { return m_heightMapFading; }
    void SetHeightMapTesselUVScaleOffset(const GVector4& scaleOffset) { m_heightMapTesselUV = scaleOffset; }
    const GVector4& GetHeightMapTesselUVScaleOffset() const { return m_heightMapTesselUV; }
    void SetDynamicReflectionMap(ITexture* texture);
    ITexture* GetDynamicReflectionMap() const { return m_pReflectionMap; }
    void SetGlobalAmbient(const GVector4& ambient);
    const GVector4& GetGlobalAmbient() const { return m_ambient; }
    // Where dynamic shadows start to fade and over what distance they fade out.
    void SetDynamicShadowFadingParams(const GVector2& params) { m_shadowFading = params; }
    const GVector2& GetDynamicShadowFadingParams() const { return m_shadowFading; }
    // The colours the low-resolution material lights with.
    // The point the environment map was captured around (w 1), for the shaders' parallax.
    void SetEnvReflCenterWorld(const GVector4& centre) { m_envReflCentre = centre; }
    const GVector4& GetEnvReflCenterWorld() const { return m_envReflCentre; }
    void SetLowResAmbient(const GVector4& colour) { m_lowResAmbient = colour; }
    const GVector4& GetLowResAmbient() const { return m_lowResAmbient; }
    void SetLowResDiffuse(const GVector4& colour) { m_lowResDiffuse = colour; }
    const GVector4& GetLowResDiffuse() const { return m_lowResDiffuse; }
    // Spherical-harmonics light probes: up to kMaxLightProbes vectors, scaled (the effects'
    // "LightProbes" take them times the probes' intensity scale, SetSHIntensityScales).
    void SetLightProbes(const GVector4* coefficients, uint32_t count, float scale);
    uint32_t GetLightProbeCount() const { return m_probeCount; }
    const GVector4& GetLightProbe(uint32_t i) const { return m_probes[i < kMaxLightProbes ? i : 0]; }
    float GetLightProbeScale() const { return m_probeScale; }
    // The ambient probe as six colours, one per axis direction: +x, -x, +y, -y, +z, -z.
    void SetAmbientLightProbeFromColors(const GVector4* colours)
    {
        for (int i = 0; i < 6; ++i) m_ambientProbe[i] = colours[i];
    }
    const GVector4& GetAmbientProbeColor(uint32_t i) const { return m_ambientProbe[i < 6 ? i : 0]; }
    // How strongly the lights and the spherical-harmonics probes light, per colour channel.
    void SetSHIntensityScales(const GVector3& lights, const GVector3& probes)
    {
        m_shLightsScale = lights;
        m_shProbesScale = probes;
    }
    const GVector3& GetSHLightsIntensityScale() const { return m_shLightsScale; }
    // How wet the surfaces drawn next are (the effects' "WetSurface"); set by the world
    // drawing them, dry until then.
    void SetWetSurface(const SWetSurface& wet) { m_wetSurface = wet; }
    const SWetSurface& GetWetSurface() const { return m_wetSurface; }
    // The sky the water drawn next mirrors (the effects' "WaterSurface"); set by the world
    // drawing it.
    void SetWaterSurface(const SWaterSurface& water) { m_waterSurface = water; }
    const SWaterSurface& GetWaterSurface() const { return m_waterSurface; }
    const GVector3& GetSHProbesIntensityScale() const { return m_shProbesScale; }
    void SetTimes(float totalTime, float elapsedTime);
    float GetTotalTime() const { return m_totalTime; }
    float GetElapsedTime() const { return m_elapsedTime; }
    void SetClearColor(GColor colour);
    GColor GetClearColor() const { return m_clearColor; }
    void SetOccluderCapsule(const SOccluderCapsule& capsule) { m_capsule = capsule; }
    const SOccluderCapsule& GetOccluderCapsule() const { return m_capsule; }
    void SetBenderVolume(const SBenderVolume& volume) { m_bender = volume; }
    const SBenderVolume& GetBenderVolume() const { return m_bender; }
    // How many frames the device may queue ahead of the one drawn (the race holds it at 0
    // while it runs, so that what the player sees is never frames behind the controls).
    void SetFrameQueueSetting(uint32_t frames) { m_uiFrameQueue = frames; }
    uint32_t GetFrameQueueSetting() const { return m_uiFrameQueue; }
    // Per-frame engine shader parameters by slot.
    void SetEngineParameter(uint32_t slot, const GVector4& value);
    GVector4 GetEngineParameter(uint32_t slot) const;
    const SDeviceEngineParams& GetEngineParams() const { return m_params; }
    SDeviceEngineParams& GetEngineParams() { return m_params; }
    // The display's colour buffer and the device's depth-stencil buffer (the device keeps
    // them; callers add their own reference).
    ITexture* GetDisplayBuffer(uint32_t swapChain, uint32_t index, uint32_t kind) const { return m_pDisplay; }
    ITexture* GetDepthStencilBuffer(uint32_t kind) const { return m_pDepthStencil; }

    // --- Render states (changed through a state context) ---
    uint32_t GetRenderState(uint32_t state) const { return GetRenderState(0, state); }
    uint32_t GetRenderState(uint32_t kind, uint32_t state) const
    {
        return kind < kStateKinds && state < kMaxRenderStates ? m_states[kind][state] : 0;
    }
    int GetOpenStateContexts() const { return m_openStateContexts; }
    int GetOpenTargetContexts() const { return m_openTargetContexts; }

    // --- Drawing ---
    int SetTexture(uint32_t stage, ITexture* texture);
    ITexture* GetTexture(uint32_t stage) const { return stage < kMaxTextureStages ? m_stages[stage] : nullptr; }
    // Records one draw of `primitiveCount` primitives into the bound targets; the texture
    // of every stage is read.
    int DrawIndexedPrimitiveUP(uint32_t primitiveType, uint32_t minIndex, uint32_t vertexCount,
                               uint32_t primitiveCount, const void* indices, uint32_t indexFormat,
                               const void* vertices, uint32_t stride);
    // One indexed draw from user memory of a quad (two triangles) with the texture of stage
    // 0 sampled as given; the corners are kept in the event's quad.
    int DrawUserQuad(const SUserQuad& quad);
    // A copy of `source` into the bound targets (the texture utilities' blits), graded as
    // `grade` says when one is given.
    int RecordBlit(ITexture* source, const SColourGrade* grade = nullptr);
    // The bound target's border darkened as `vignette` says.
    int RecordVignette(const SVignette& vignette);
    // A copy of `source` into the bound targets smeared by the camera's motion as `blur` says,
    // reading the depth of `depth` (null: the far plane everywhere).
    int RecordMotionBlur(ITexture* source, ITexture* depth, const SMotionBlur& blur);
    // The bound target hazed as `haze` says, reading the depth of `depth` (null: the far plane
    // everywhere).
    int RecordHaze(ITexture* depth, const SHaze& haze);
    // Lays rain's streaks over the bound target (a kRain).
    int RecordRain(const SRain& rain, ITexture* sceneDepth = nullptr);
    // Lays `count` drops over the bound target (a kLensDrops; none: nothing recorded), none of
    // them inside the wipers' swept quads (at most two are kept; a quad with a corner that is
    // no number is left out).
    // With `corners` (whole triangles of a glass, up to SLensDrops::kMaxCorners; a triangle
    // with a corner that is no number is left out) the drops lie on that glass where its
    // corners' lens places put them, behind what the bound depth holds nearer, not over the
    // whole target. Water drops bend the picture behind them by `refraction` (0 .. 1; what is
    // no number or below 0 bends nothing, above 1 as much as 1).
    int RecordLensDrops(int kind, float fade, const SLensDrop* drops, uint32_t count,
                        const SLensWiperQuad* wipers = nullptr, uint32_t wiperCount = 0,
                        const SLensDropCorner* corners = nullptr, uint32_t cornerCount = 0,
                        float refraction = 0.0f);
    // Lays the flare's `count` sprites and its glow over the bound target (a kFlare; no sprite
    // and no glow: nothing recorded).
    int RecordFlare(const SFlare& flare, const SFlareSprite* sprites, uint32_t count);
    // What the backend measured of a flare's sun (SFlare::depth), a frame or two after it was
    // recorded; the latest report is kept. False while nothing was reported.
    void ReportFlareOpenness(const SFlareOpenness& openness)
    {
        m_flareOpenness = openness;
        m_bFlareOpennessReported = true;
    }
    bool GetFlareOpenness(SFlareOpenness& openness) const
    {
        if (m_bFlareOpennessReported) openness = m_flareOpenness;
        return m_bFlareOpennessReported;
    }
    // The average luminance of `picture` measured, for the backend to report a frame or two
    // later (ReportAverageLuminance); no target is drawn (null: nothing recorded).
    int RecordLuminanceMeasure(ITexture* picture);
    // What the backend measured of the picture a measure read: the mean of its pixels' luma
    // (0 .. 1, as the picture stores it). TakeAverageLuminance hands each report once.
    void ReportAverageLuminance(float luminance)
    {
        m_averageLuminance = luminance;
        m_bAverageLuminanceReported = true;
    }
    bool TakeAverageLuminance(float& luminance)
    {
        if (!m_bAverageLuminanceReported) return false;
        m_bAverageLuminanceReported = false;
        luminance = m_averageLuminance;
        return true;
    }
    // The bright parts of `source` glowed into the bloom's picture as `bloom` says (and added
    // to the bound targets when it composites).
    int RecordBloom(ITexture* source, const SBloom& bloom);
    // The bound target darkened in its creases as `occlusion` says, reading the inverted depth
    // of `invertedDepth` (none: nothing recorded).
    int RecordAmbientOcclusion(ITexture* invertedDepth, const SAmbientOcclusion& occlusion);
    // The depth of `depth` inverted into the bound target (1 - the clip depth; null: the far
    // plane everywhere, 0).
    int RecordDepthInversion(ITexture* depth);
    // Draws `count` particles into the bound targets through the view and projection in
    // force (a kParticles; none: nothing recorded). Sprites of no size, no cover or a place
    // that is no number are left out.
    int RecordParticles(const SParticleSprite* sprites, uint32_t count);
    // One draw of geometry with the pass in use (value = primitives). With stream 0 bound it
    // reads `primitiveCount` primitives' worth of indices from `startIndex` of the bound index
    // buffer (without one, the vertices from `baseVertex` + `startIndex` in order), each
    // index plus `baseVertex`, and logs the buffers, layout and range (GetBufferDraw). A range
    // past a bound buffer, or a draw without a layout, is logged marked refused, counted, and
    // answers 0. Without a stream the draw is logged marked "no buffers". With a pass of the
    // default 2D effect open, the record also keeps what the UI drew with.
    int DrawIndexedPrimitive(uint32_t primitiveType, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                             uint32_t startIndex, uint32_t primitiveCount);
    // Draws refused for a range past their buffers since the device was made.
    uint32_t GetRefusedDrawCount() const { return m_refusedDraws; }
    // Indices that `primitiveCount` primitives of the type take (0 for an unknown type).
    static uint32_t IndicesOf(uint32_t primitiveType, uint32_t primitiveCount);
    // The instance buffer of the next draws (a per-instance stream the drawer binds with
    // SetStreamSource, CMesh::BindBuffers), its first instance and the instances drawn: null
    // for none. `indexRepeat` is how many instances one draw covers. Recorded when an instance
    // buffer is or was set.
    int SetInstanceBuffer(const IVertexBuffer* buffer, uint32_t offset, uint32_t instances, uint32_t indexRepeat);
    const IVertexBuffer* GetInstanceBuffer() const { return m_pInstanceBuffer; }
    // The bone matrices of the next skinned draws (null: none); recorded when one is or was set.
    int SetSkinMatrixPalette(const GMatrix* palette, uint32_t count);
    const GMatrix* GetSkinMatrixPalette() const { return m_pSkinPalette; }
    // Hands the per-frame shared, the per-draw matrix and the per-instance parameters to
    // the effect (they wait there until it commits them).
    void UpdateSharedParameters(CEffect* effect);
    void UpdateMatrixParameters(CEffect* effect);
    void UpdateInstanceParameters(CEffect* effect);
    // Entries of materials and objects that draw through the device.
    void RecordEffectEvent(RenderEventKind kind, const void* subject, uint32_t value);
    // A kPassBegin of a material (subject) whose effect has a pass with a program: the record
    // keeps what the pass binds; `values` are copied.
    void RecordPassBegin(const void* material, uint32_t pass, const SPassRecord& record, const void* values,
                         uint32_t valueBytes);
    // The frame's copied uniform values (SPassRecord::valueOffset, engineOffset and
    // SBufferDraw::engineOffset).
    const uint8_t* GetPassValues() const { return m_passValues.data(); }
    // The value of an engine value as the device holds it now, `count` elements of its type
    // (fewer than the value has: the first ones) written to `out` (UniformTypeBytes x count).
    // The skin palette past its matrices, empty light slots and probes past those set are 0.
    void WriteEngineValue(eEngineValue value, uint32_t count, uint8_t* out) const;
    // Render states set by effect passes: set without a log entry of their own (the pass
    // record names them) and answered the value they replace.
    uint32_t ExchangeRenderState(uint32_t kind, uint32_t state, uint32_t value);

    // --- Effects ---
    // Effects declared to the device by file name (any case), with their techniques in the
    // form CEffect::LoadManifest reads, stand for the file (tests, tools). Declaring a name
    // again replaces its techniques.
    void DeclareEffect(std::string_view fileName, std::string_view techniques);
    // A new effect holding one reference for the caller: the declared one, else the file
    // "Media/Shaders/<name>" of the installation, an effect file with its programs or a
    // manifest (CEffect::LoadFromFile; nothing is compiled). Null for a name without a
    // declaration or readable file and for a damaged file. Any thread may load.
    // `params` are the engine's effect parameters (the defaults when null).
    CEffect* LoadEffect(const char* fileName, const void* params = nullptr);
    // Why the last effect that did not load was refused (file and line or offset); empty
    // after a load.
    TString GetLastEffectError() const;

    // --- Drawing from vertex buffers with the default 2D effect (the UI) ---
    // The effect stays the device's; its handles are fixed.
    EffectWrapper* GetDefault2dFx();
    void GetDefault2dFxDefaultHandle(uint32_t* matrix, uint32_t* colourMultiplier, uint32_t* texture) const;
    void GetDefault2dFxMaskHandle(uint32_t* mask0, uint32_t* mask1, uint32_t* mask2) const;
    // Textured, untextured, textured with mask colours, untextured with mask colours, and a
    // fifth that is not drawn with.
    void GetDefault2dFxDefaultTechniqueHandle(uint32_t techniques[5]) const;
    // The effect whose technique is open (set by the effect itself).
    void SetActiveEffect(EffectWrapper* effect) { m_pActiveEffect = effect; }
    EffectWrapper* GetActiveEffect() const { return m_pActiveEffect; }
    // A new declaration holding one reference for the caller; null for an unknown type.
    CVertexDeclaration* CreateVertexDeclaration(const SVertexElement* elements);
    int SetVertexDeclaration(CVertexDeclaration* declaration);
    CVertexDeclaration* GetVertexDeclaration() const { return m_pDeclaration; }
    // Unbinds the streams, the index buffer and the layout: drawers call it when done, so
    // that the device holds no buffers of meshes that may go away.
    void UnbindBuffers();
    // The index buffer of the next draws (counted); null draws the vertices in order.
    int SetIndices(IIndexBuffer* indices);
    IIndexBuffer* GetIndices() const { return m_pIndices; }
    // Vertex streams 0 to 3 (counted; null unbinds). `offset` bytes are skipped at the start;
    // a stride of 0 takes the buffer's own. 0 for a stream past 3.
    static constexpr uint32_t kMaxStreams = SBufferDraw::kMaxStreams;
    int SetStreamSource(uint32_t stream, IVertexBuffer* buffer, uint32_t offset, uint32_t stride);
    IVertexBuffer* GetStreamSource(uint32_t stream = 0) const
    {
        return stream < kMaxStreams ? m_streams[stream].buffer : nullptr;
    }
    // Stage `stage` samples `texture` with the filter and the address modes given.
    int SetSampler(uint32_t stage, ITexture* texture, uint32_t filter, uint32_t addressU, uint32_t addressV,
                   uint32_t addressW, uint32_t mipFilter);

    // --- Screen-space sprites and the scissor rectangle (RenderDevice2d.cpp) ---
    // Opens sprite drawing with the sampler filters; 0 when already open.
    int Begin2d(uint32_t minFilter, uint32_t magFilter, uint32_t mipFilter, uint32_t addressU, uint32_t addressV);
    // One textured rectangle in target pixels (left, top, right, bottom); 0 outside Begin2d.
    int DrawSprite2d(ITexture* texture, float left, float top, float right, float bottom, GColor colour);
    int End2d();
    bool IsIn2d() const { return m_bIn2d; }
    int SetScissorRect(uint32_t left, uint32_t top, uint32_t width, uint32_t height);
    const SViewport& GetScissorRect() const { return m_scissor; }

    // --- Bound targets (set through a target context) ---
    ITexture* GetBoundColor(uint32_t i) const { return i < 4 ? m_colour[i] : nullptr; }
    ITexture* GetBoundDepth() const { return m_pDepth; }
    uint32_t GetBoundCount() const { return m_boundCount; }

    // --- The device as the system's driver sees it ---
    bool IsFullScreen() const { return m_bFullScreen; }
    void SetFullScreen(bool fullScreen) { m_bFullScreen = fullScreen; }
    // The driver's own device object: its reference count (1 while only the engine holds it)
    // and whether it can draw now (0) or is lost (negative).
    class NativeDevice {
    public:
        int32_t AddRef() { return ++m_refs; }
        int32_t Release() { return m_refs > 0 ? --m_refs : 0; }
        int32_t GetRefCount() const { return m_refs; }
        int32_t TestCooperativeLevel() const { return m_cooperative; }
        void SetCooperativeLevel(int32_t level) { m_cooperative = level; }

    private:
        int32_t m_refs = 1;
        int32_t m_cooperative = 0;
    };
    NativeDevice* GetNativeDevice() { return &m_native; }

    // --- The drawing backend (null, the default: the device only records) ---
    // Not owned; attached before the first frame and kept for the device's life.
    void SetBackend(IRenderBackend* backend) { m_pBackend = backend; }
    IRenderBackend* GetBackend() const { return m_pBackend; }
    // Ends the frame: the backend shows what was drawn (nothing is recorded). Answers whether
    // the present waited for the display's refresh.
    bool Present() { return m_pBackend && m_pBackend->Present(*this); }

private:
    friend class CRenderDeviceStateContext;
    friend class CRenderDeviceTargetContext;
    friend struct RenderEvent;

    RenderEvent& Record(RenderEventKind kind);
    // Hands the event just recorded to the backend, if any.
    void Emit(const RenderEvent& e, ITexture* source = nullptr)
    {
        if (m_pBackend) m_pBackend->OnRecorded(*this, e, source);
    }
    void FillBound(RenderEvent& e) const;
    void NoteBoundWritten();
    int64_t LastEventIndex() const { return static_cast<int64_t>(m_events.size()) - 1; }
    void ReleaseBufferDrawing();
    // A pass of the default 2D effect is open: the draw is the UI's, from the bound buffer.
    bool IsBufferDraw() const;
    // Whether the draw's range lies inside the bound buffers.
    bool BufferDrawFits(const SBufferDraw& d) const;
    SBufferDraw& AddBufferDraw(RenderEvent& e);
    // Answers the texture the effect samples (null: none).
    ITexture* FillDefault2dDraw(RenderEvent& e, SBufferDraw& d);
    // Appends the values of the pass's (CEffect::Pass) engine-bound uniforms, in its order, to
    // the frame's value bytes; answers how many bytes.
    uint32_t AppendEngineValues(const void* pass);
    void SetRenderStateRaw(uint32_t kind, uint32_t state, uint32_t value, bool record);
    int BindTargets(ITexture* const* colours, uint32_t count, ITexture* depth, bool record);

    std::vector<RenderEvent> m_events;
    std::vector<SBufferDraw> m_bufferDraws; // the frame's UI buffer draws (RenderEvent::GetBufferDraw)
    std::vector<SUserQuad> m_quads;         // the frame's quads (RenderEvent::GetQuad)
    std::vector<SPassRecord> m_passes;      // the frame's passes (RenderEvent::GetPass)
    std::vector<SColourGrade> m_grades;     // the frame's graded copies (RenderEvent::GetGrade)
    std::vector<SVignette> m_vignettes;     // the frame's vignettes (RenderEvent::GetVignette)
    std::vector<SMotionBlur> m_motionBlurs; // the frame's smeared copies (RenderEvent::GetMotionBlur)
    std::vector<SHaze> m_hazes;             // the frame's hazes (RenderEvent::GetHaze)
    std::vector<SRain> m_rains;             // the frame's rain (RenderEvent::GetRain)
    std::vector<SLensDrops> m_lensDropSets; // the frame's lens drops (RenderEvent::GetLensDrops)
    std::vector<SLensDrop> m_lensDrops;     // and each of their drops
    std::vector<SLensDropCorner> m_lensDropCorners; // and the corners of the glass they lie on
    std::vector<SFlare> m_flares;           // the frame's flares (RenderEvent::GetFlare)
    SFlareOpenness m_flareOpenness;         // the backend's latest measure of a flare's sun
    float m_averageLuminance = 0.0f;        // and of a picture's luminance, not yet taken
    bool m_bAverageLuminanceReported = false;
    bool m_bFlareOpennessReported = false;
    std::vector<SFlareSprite> m_flareSprites; // and each of their sprites
    std::vector<SBloom> m_blooms;           // the frame's blooms (RenderEvent::GetBloom)
    std::vector<SAmbientOcclusion> m_occlusions; // the frame's occlusions (RenderEvent::GetAmbientOcclusion)
    std::vector<SParticles> m_particleSets;      // the frame's particles (RenderEvent::GetParticles)
    std::vector<SParticleSprite> m_particles;    // and each of their sprites
    std::vector<uint8_t> m_passValues;      // their uniform values
    int64_t m_passEvent = -1;               // the pass in force (its kPassBegin), -1: none
    uint32_t m_refusedDraws = 0;
    uint32_t m_frame = 0;
    bool m_bInScene = false;
    bool m_bLost = false;
    bool m_bFullScreen = false;
    NativeDevice m_native;

    ITexture* m_colour[4] = {nullptr, nullptr, nullptr, nullptr};
    ITexture* m_pDepth = nullptr;
    uint32_t m_boundCount = 0;
    ITexture* m_stages[kMaxTextureStages] = {};

    uint32_t m_states[kStateKinds][kMaxRenderStates];
    int m_openStateContexts = 0;
    int m_openTargetContexts = 0;

    SViewport m_viewport;
    GMatrix m_transforms[kTransformCount];
    Object* m_lights[kMaxLights] = {};
    float m_lodBias = 0.0f;

    ITexture* m_pShadowMap = nullptr;
    ITexture* m_pHeightMap = nullptr;
    GVector4 m_heightMapRect{0.0f, 0.0f, 0.0f, 0.0f};
    GVector2 m_heightMapStartRange{0.0f, 0.0f};
    GVector4 m_heightMapTesselRect{0.0f, 0.0f, 0.0f, 0.0f};
    GVector4 m_envReflCentre{0.0f, 0.0f, 0.0f, 1.0f};
    GVector2 m_heightMapFading{0.0f, 1.0f};
    GVector4 m_heightMapTesselUV{1.0f, 1.0f, 0.0f, 0.0f};
    ShadowmapShadingData m_shadowShading;
    bool m_bCastingShadows = false;
    ITexture* m_pReflectionMap = nullptr;
    GVector4 m_ambient;
    GVector2 m_shadowFading{0.0f, 0.0f};
    GVector4 m_lowResAmbient;
    GVector4 m_lowResDiffuse;
    GVector4 m_probes[kMaxLightProbes];
    uint32_t m_probeCount = 0;
    float m_probeScale = 1.0f;
    GVector4 m_ambientProbe[6];
    SWetSurface m_wetSurface;
    SWaterSurface m_waterSurface;
    GVector3 m_shLightsScale{1.0f, 1.0f, 1.0f};
    GVector3 m_shProbesScale{1.0f, 1.0f, 1.0f};
    float m_totalTime = 0.0f;
    float m_elapsedTime = 0.0f;
    GColor m_clearColor = GColor::FromARGB(0xFF000000u);
    SOccluderCapsule m_capsule;
    SBenderVolume m_bender;
    uint32_t m_uiFrameQueue = 3;
    GVector4 m_engineParameters[kMaxEngineParameters];
    SDeviceEngineParams m_params;

    ITexture* m_pDisplay = nullptr;
    ITexture* m_pDepthStencil = nullptr;
    const IVertexBuffer* m_pInstanceBuffer = nullptr;
    uint32_t m_instanceCount = 0;
    uint32_t m_skinMatrices = 0;
    const GMatrix* m_pSkinPalette = nullptr;
    GMatrix m_screen2d = GMatrix::IDENTITY;
    mutable GMatrix m_inverseProjection = GMatrix::IDENTITY;
    EffectWrapper* m_pDefault2dFx = nullptr;
    EffectWrapper* m_pActiveEffect = nullptr;
    CVertexDeclaration* m_pDeclaration = nullptr;
    struct StreamSource {
        IVertexBuffer* buffer = nullptr;
        uint32_t offset = 0;
        uint32_t stride = 0;
    };
    StreamSource m_streams[kMaxStreams];
    IIndexBuffer* m_pIndices = nullptr;
    bool m_bIn2d = false;
    SViewport m_scissor;
    // File name, techniques.
    std::vector<std::pair<TString, TString>> m_effects;
    TString m_effectError;
    mutable std::mutex m_effectLock;
    IRenderBackend* m_pBackend = nullptr;
    bool m_bRecordingPass = false;
};

} // namespace ZUN
