#include "platform/render/gl/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <typeinfo>
#include <unordered_map>

#include "platform/render/Effect.h"
#include "platform/render/EffectWrapper.h"
#include "platform/render/GpuDeathQueue.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderStates.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureDecode.h"
#include "platform/render/TextureFormat.h"
#include "platform/render/TextureReadBack.h"
#include "platform/render/gl/GlEffectVariant.h"
#include "platform/render/gl/GlFlareOcclusion.h"
#include "platform/render/gl/GlLuminanceProgram.h"
#include "platform/render/gl/GlShadowDepthProgram.h"
#include "platform/render/gl/GlPixelReadBack.h"
#include "platform/render/gl/GlFlareProgram.h"
#include "platform/render/gl/GlLensDropsOnGlassProgram.h"
#include "platform/render/gl/GlLensDropsProgram.h"
#include "platform/render/gl/GlParticlesProgram.h"
#include "platform/render/gl/GlRainProgram.h"
#include "platform/render/gl/GlSsaoProgram.h"
#include "platform/render/gl/GlUiMatrixProgram.h"
#include "platform/render/gl/GlUiPlacement.h"
#include "platform/render/VertexBuffer.h"
#include "platform/render/IndexBuffer.h"
#include "platform/render/VertexDeclaration.h"
#include "platform/render/gl/GlPostPrograms.h"
#include "platform/render/gl/PngEncode.h"
#include "platform/window/GameWindow.h"

namespace ZUN {

namespace {

// Textures not used for this many frames leave the GPU (they come back at their next use).
constexpr uint64_t kIdleFrames = 600;

// The samples a motion blur's pixels take on average, by the rule its program follows (one for
// a step under half a pixel; else both ends and one every three pixels between, never more than
// one every two, up to its samples), over a grid of the picture of width x height at depths from
// near the eye (0.9 of the device's range) to the far plane. Only a guess at the frame's pixels,
// which lie at depths it does not know; it picks between two programs of the same pixels.
float BlurSamplesTakenOnAverage(const SMotionBlur& blur, uint32_t width, uint32_t height)
{
    const int most = int(std::max(blur.samples, 1u));
    float sum = 0.0f;
    int count = 0;
    for (const float u : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
        for (const float v : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
            for (const float depth : {0.9f, 0.97f, 0.99f, 0.997f, 1.0f}) {
                const GVector2 step = blur.StepAt(u, v, depth);
                const float pixels = std::hypot(step.x * float(width), step.y * float(height));
                const int taken = !(pixels >= 0.5f) ? 1
                                                    : std::min(most, std::min(int(std::ceil(0.5f * pixels)) + 1,
                                                                              int(std::ceil(pixels / 3.0f)) + 2));
                sum += float(taken);
                ++count;
            }
    return sum / float(count);
}

// A declaration element's attribute format; false for a type with no attribute form here.
// Whether the device's draws go into the display: no picture bound, or the display's own.
bool DrawsIntoDisplay(CRenderDevice& device)
{
    const ITexture* colour = device.GetBoundColor(0);
    return !colour || colour == device.GetDisplayBuffer(0, 0, 0) || device.GetBoundCount() == 0;
}

bool AttributeFormat(uint32_t elementType, GLint& size, GLenum& type, GLboolean& normalised)
{
    switch (elementType) {
    case CVertexDeclaration::kTypeFloat1: size = 1; return true;
    case CVertexDeclaration::kTypeFloat2: size = 2; return true;
    case CVertexDeclaration::kTypeFloat3: size = 3; return true;
    case CVertexDeclaration::kTypeFloat4: size = 4; return true;
    case CVertexDeclaration::kTypeColour: type = GL_UNSIGNED_BYTE; normalised = GL_TRUE; return true;
    case CVertexDeclaration::kTypeUByte4: type = GL_UNSIGNED_BYTE; return true;
    case CVertexDeclaration::kTypeHalf2: size = 2; type = GL_HALF_FLOAT; return true;
    case CVertexDeclaration::kTypeHalf4: type = GL_HALF_FLOAT; return true;
    default: return false;
    }
}

// Every vertex stage ends here: the device's clip space (y up the picture, depth 0..1, pixel
// centres on whole coordinates) to OpenGL's (centres half a pixel further), with the
// picture's top row first in every target. Depth is mapped to -1..1 only where the clipper
// does not keep 0..1 (ENGINE_DEPTH_ZERO_TO_ONE 0, no clip control).
const char kVertexEpilogue[] = R"(
#undef main
uniform vec2 EngineHalfPixel;
void main()
{
    EngineMain();
    gl_Position.xy += EngineHalfPixel * gl_Position.w;
    gl_Position.y = -gl_Position.y;
#if !ENGINE_DEPTH_ZERO_TO_ONE
    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;
#endif
}
)";

// A sprite or a whole-target copy: a rectangle in clip space, the texture over it, at the
// middle of the viewport's depth range (SPRITE_DEPTH: 0 in OpenGL's -1..1, 0.5 in 0..1).
const char kSpriteVertex[] = R"(uniform vec4 Rect;
out vec2 uv;
void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    uv = corner;
    gl_Position = vec4(mix(Rect.xy, Rect.zw, corner), SPRITE_DEPTH, 1.0);
}
)";
const char kSpriteFragment[] = R"(in vec2 uv;
uniform vec4 Colour;
uniform sampler2D Texture;
out vec4 fragColour;
void main() { fragColour = texture(Texture, uv) * Colour; }
)";

// A whole-target copy graded (SColourGrade): blurred by its depth of field (Focus: the distance in focus, the widest disc, the
// exponent, on), the bloom's glow added (Glow times GlowStrength), with HAZED_COPY the haze laid over, the colour tinted by its white balance, then its
// exposure, gamma, contrast and desaturation (Tone), then its look-up in the two colour tables by their weights. A table is
// the colour cube of N steps a side laid out as N slices of N x N side by side (red across a
// slice, green down, blue from slice to slice), looked up between its eight nearest entries; a
// table of fewer than two steps (or none bound) looks up the colour itself. Each step is in the
// program only when its define is (GRADE_FOCUS, GRADE_GLOW, GRADE_TABLE0, GRADE_TABLE1,
// GRADE_GAMMA for a gamma other than 1, whose power is the dearest step of the tone, and
// GRADE_CONTRAST for a contrast other than 1 or a desaturation other than 0;
// GRADE_NEUTRAL_TONE leaves the rest of the tone out where it keeps every colour): a
// software rasteriser runs both sides of a branch on a uniform, so a step left off costs
// nothing only when it is left out of the program.
const char kGradedFragment[] = R"(in vec2 uv;
uniform vec4 Colour;
uniform sampler2D Texture;
uniform sampler2D Table0;
uniform sampler2D Table1;
uniform vec2 TableWeights;
uniform vec4 Tone;
uniform vec3 WhiteBalance;
uniform sampler2D Glow;
uniform float GlowStrength;
#ifdef GRADE_RADIAL_GLOW
// The lens flare's radial glow (its own picture, stretched over the copy) and its strength.
uniform sampler2D RadialGlow;
uniform float RadialGlowStrength;
#endif
uniform vec4 Focus;
out vec4 fragColour;
// The depth of field's gather: the pixel and four taps round it on a disc (read between texels)
// as wide as its blur makes it.
vec3 Focused(vec2 uv, vec3 c)
{
    vec3 point = ScenePoint(uv);
    float d = length(point - Eye);
    float blur = pow(clamp(abs(d - Focus.x) / max(max(d, Focus.x), 0.001), 0.0, 1.0), Focus.z);
    float r = blur * Focus.y;
    if (r < 0.5) return c;
    vec2 step = r / vec2(textureSize(Texture, 0));
    vec3 sum = c + texture(Texture, uv + step * vec2(0.95, 0.31)).rgb + texture(Texture, uv + step * vec2(-0.31, 0.95)).rgb +
               texture(Texture, uv + step * vec2(-0.95, -0.31)).rgb + texture(Texture, uv + step * vec2(0.31, -0.95)).rgb;
    return sum / 5.0;
}
vec3 Entry(sampler2D table, int steps, int r, int g, int b)
{
    return texelFetch(table, ivec2(b * steps + r, g), 0).rgb;
}
vec3 LookUp(sampler2D table, vec3 c)
{
    int steps = textureSize(table, 0).y;
    if (steps < 2 || textureSize(table, 0).x < steps * steps) return c;
    vec3 at = c * float(steps - 1);
    ivec3 lo = ivec3(floor(at));
    ivec3 hi = min(lo + 1, ivec3(steps - 1));
    vec3 f = at - vec3(lo);
    vec3 g0 = mix(mix(Entry(table, steps, lo.r, lo.g, lo.b), Entry(table, steps, hi.r, lo.g, lo.b), f.r),
                  mix(Entry(table, steps, lo.r, hi.g, lo.b), Entry(table, steps, hi.r, hi.g, lo.b), f.r), f.g);
    vec3 g1 = mix(mix(Entry(table, steps, lo.r, lo.g, hi.b), Entry(table, steps, hi.r, lo.g, hi.b), f.r),
                  mix(Entry(table, steps, lo.r, hi.g, hi.b), Entry(table, steps, hi.r, hi.g, hi.b), f.r), f.g);
    return mix(g0, g1, f.b);
}
#ifdef GRADE_MOTION_BLUR
// The motion blur taken in: its matrix's third column, its depth picture.
in vec4 blurNear;
uniform mat4 BlurTo;
uniform sampler2D BlurDepth;
uniform float BlurHasDepth;
#endif
void main()
{
#ifdef SCENE_DEPTH_SHARED
    sharedSceneDepth = HasDepth > 0.5 ? texture(Depth, uv).r : 1.0;
#endif
#if defined(GRADE_MOTION_BLUR) && defined(SCENE_DEPTH_SHARED)
    // The blur reads the same depth picture as the haze and the focus: the depth read once.
    vec4 s = MotionBlurredAtDepth(Texture, uv, blurNear, BlurTo[2], sharedSceneDepth);
#elif defined(GRADE_MOTION_BLUR)
    // The picture smeared as the blur's own pass would have drawn it, then graded.
    vec4 s = MotionBlurred(Texture, uv, blurNear, BlurTo[2], BlurDepth, BlurHasDepth);
#elif defined(GRADE_TEXEL_FOR_PIXEL)
    // A picture of the target's size: the texel under the pixel, read as it is.
    vec4 s = texelFetch(Texture, ivec2(gl_FragCoord.xy), 0);
#else
    vec4 s = texture(Texture, uv);
#endif
    vec3 c = s.rgb;
#ifdef GRADE_FOCUS
    if (Focus.w > 0.5) c = Focused(uv, c);
#endif
#ifdef GRADE_GLOW
    if (GlowStrength > 0.0) c = clamp(c + texture(Glow, uv).rgb * GlowStrength, 0.0, 1.0);
#endif
#ifdef GRADE_RADIAL_GLOW
    c = clamp(c + texture(RadialGlow, uv).rgb * RadialGlowStrength, 0.0, 1.0);
#endif
#if defined(HAZED_COPY) && defined(STORM_ONLY)
    // A haze of no share: the storm's veils alone, before the look-up.
    c = StormOver(uv, c);
#elif defined(HAZED_COPY)
    // The haze before the look-up, which grades it with the picture.
    vec4 h = Haze(uv);
    c = mix(c, h.rgb, h.a);
#endif
#ifdef GRADE_NEUTRAL_TONE
    // A tone that keeps every colour: the colour only kept within 0..1, as its first step would.
    c = clamp(c, 0.0, 1.0);
#else
    c = clamp(c * WhiteBalance * Tone.x, 0.0, 1.0);
#endif
#ifdef GRADE_GAMMA
    c = pow(c, vec3(1.0 / max(Tone.y, 0.001)));
#endif
#ifdef GRADE_CONTRAST
    c = clamp((c - 0.5) * Tone.z + 0.5, 0.0, 1.0);
    c = clamp(mix(c, vec3(dot(c, vec3(0.299, 0.587, 0.114))), Tone.w), 0.0, 1.0);
#endif
#if defined(GRADE_TABLE0) || defined(GRADE_TABLE1)
    if (TableWeights.x + TableWeights.y > 0.0) {
        vec3 looked = vec3(0.0);
#ifdef GRADE_TABLE0
        if (TableWeights.x > 0.0) looked += LookUp(Table0, c) * TableWeights.x;
#endif
#ifdef GRADE_TABLE1
        if (TableWeights.y > 0.0) looked += LookUp(Table1, c) * TableWeights.y;
#endif
        c = looked;
    }
#endif
    fragColour = vec4(c, s.a) * Colour;
}
)";

// The vertex stage of the passes that carry each pixel's place and depth through a matrix
// (PixelTo: into the scene for the passes after kScenePoint, into the previous view for the
// motion blur): the point at depth 0 (atNear), linear in the pixel's place and so exact between
// the corners; each pixel adds its depth's part, depth times PixelTo's third column.
const char kPixelPointVertex[] = R"(uniform vec4 Rect;
uniform mat4 PixelTo;
out vec2 uv;
out vec4 atNear;
void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    uv = corner;
    atNear = PixelTo * vec4(2.0 * corner.x - 1.0, 1.0 - 2.0 * corner.y, 0.0, 1.0);
    gl_Position = vec4(mix(Rect.xy, Rect.zw, corner), SPRITE_DEPTH, 1.0);
}
)";

// A whole-target copy smeared by the camera's motion (SMotionBlur): each pixel at the depth the
// scene left (Depth, the scene's depth target; HasDepth 0 puts every pixel at the far plane),
// its step from where the previous view saw that point (the blur's ToPrevious, uploaded row by
// row as the device keeps it), scaled and bounded (Blur: the multiplier, the longest step, the
// desaturation and the samples), the colour averaged back along it and greyed by its share of
// the longest. The depth read is the device's 0..1, whichever way the clipper maps it. The
// previous view's point is linear in the pixel's place and its depth (kPixelPointVertex, with
// ToPrevious as PixelTo). (MotionBlurred: kMotionBlurFunctions, which a graded copy taking the
// blur in shares.)
const char kMotionBlurFragment[] = R"(in vec2 uv;
in vec4 atNear;
uniform vec4 Colour;
uniform sampler2D Texture;
uniform mat4 PixelTo;
uniform sampler2D Depth;
uniform float HasDepth;
out vec4 fragColour;
void main() { fragColour = MotionBlurred(Texture, uv, atNear, PixelTo[2], Depth, HasDepth) * Colour; }
)";


// The pixel's own point of the scene (ScenePoint, given the pixel's uv): from the depth the
// scene left there (Depth; HasDepth 0 puts it at the far plane) through PixelTo (the scene's
// ToWorld); Eye = the eye's place.
const char kScenePoint[] = R"(uniform mat4 PixelTo;
uniform vec3 Eye;
uniform sampler2D Depth;
uniform float HasDepth;
in vec4 atNear;
#ifdef SCENE_DEPTH_SHARED
// With SCENE_DEPTH_SHARED the pass has read the pixel's depth once, here, for every step
// that wants it (the haze, the focus, a motion blur reading the same picture).
float sharedSceneDepth = 1.0;
#endif
vec3 ScenePoint(vec2 uv)
{
#ifdef SCENE_DEPTH_SHARED
    float depth = sharedSceneDepth;
#else
    float depth = HasDepth > 0.5 ? texture(Depth, uv).r : 1.0;
#endif
    vec4 p = atNear + depth * PixelTo[2];
    return abs(p.w) > 1e-9 ? p.xyz / p.w : Eye;
}
)";

// The haze (SHaze) at a pixel (after kScenePoint): its point's distance from the eye and its
// height giving the haze's colour and share (Haze: colour, share). Shares = (near strength,
// far strength, falloff, absolute horizon 0 / 1); Distances = (dead zone, near, far, horizon).
// The rain's storm lies over the haze as two more veils, one colour and share for the three:
// StormVeil = (the mist's most share, its density a metre, the lightning's flash share, unused),
// the mist grey (MistColour) thickening with the distance, the flash (FlashColour) over all;
// only with HAZE_STORM (a software rasteriser works the veils out behind their branches on a
// uniform even while no storm lays them: a tenth of a graded copy's cost).
const char kHazeFunctions[] = R"(uniform vec4 Shares;
uniform vec4 Distances;
uniform vec3 NearColour;
uniform vec3 FarColour;
uniform vec4 StormVeil;
uniform vec3 MistColour;
uniform vec3 FlashColour;
float Ramp(float x, float a, float b) { return b > a ? clamp((x - a) / (b - a), 0.0, 1.0) : (x >= a ? 1.0 : 0.0); }
// One veil (colour, share) laid over another as one: what both laid in turn would make.
vec4 VeilOver(vec4 under, vec4 over)
{
    float a = 1.0 - (1.0 - under.a) * (1.0 - over.a);
    vec3 c = a > 0.0 ? (under.rgb * under.a * (1.0 - over.a) + over.rgb * over.a) / a : over.rgb;
    return vec4(c, a);
}
vec4 Haze(vec2 uv)
{
    vec3 world = ScenePoint(uv);
    float distance = length(world - Eye);
    float farness = Ramp(distance, Distances.y, Distances.z);
    float share = distance <= Distances.x ? 0.0
                : distance < Distances.y ? Shares.x * Ramp(distance, Distances.x, Distances.y)
                                         : mix(Shares.x, Shares.y, farness);
    if (Shares.z > 0.0) {
        float horizon = Shares.w > 0.5 ? Distances.w : Eye.y + Distances.w;
        share *= 1.0 - clamp((world.y - horizon) / Shares.z, 0.0, 1.0);
    }
    vec4 veil = vec4(mix(NearColour, FarColour, farness), clamp(share, 0.0, 1.0));
#ifdef HAZE_STORM
    if (StormVeil.x > 0.0) veil = VeilOver(veil, vec4(MistColour, StormVeil.x * (1.0 - exp(-StormVeil.y * distance))));
    if (StormVeil.z > 0.0) veil = VeilOver(veil, vec4(FlashColour, StormVeil.z));
#endif
    return veil;
}
#ifdef STORM_ONLY
// The storm's two veils laid in turn over a colour, as Haze's veil of a haze of no share lays
// them at once: the mist by the pixel's distance, then the flash (a share of 0 changes nothing).
vec3 StormOver(vec2 uv, vec3 c)
{
    float distance = length(ScenePoint(uv) - Eye);
    c = mix(c, MistColour, StormVeil.x * (1.0 - exp(-StormVeil.y * distance)));
    return mix(c, FlashColour, StormVeil.z);
}
#endif
)";

// The haze over the whole target, laid over by blending by its share; with HAZED_COPY the pass
// is a copy of Texture with the haze laid over it, drawn unblended.
const char kHazeFragment[] = R"(in vec2 uv;
uniform sampler2D Texture;
out vec4 fragColour;
void main()
{
    vec4 h = Haze(uv);
#ifdef HAZED_COPY
    vec4 s = texture(Texture, uv);
    fragColour = vec4(mix(s.rgb, h.rgb, h.a), s.a);
#else
    fragColour = h;
#endif
}
)";

// A vignette (SVignette) over the whole target: its colour at the cover of each pixel, blended
// over what the target holds. Band = (start, radial width, 0 radial / 1 edge bands, unused);
// Edges = the left, right, top and bottom widths.
const char kVignetteFragment[] = R"(in vec2 uv;
uniform vec4 Colour;
uniform vec4 Band;
uniform vec4 Edges;
out vec4 fragColour;
float Cover(float b, float width)
{
    return width > 0.0 ? clamp((Band.x + width - b) / width, 0.0, 1.0) : 0.0;
}
void main()
{
    float cover;
    if (Band.z > 0.5) {
        cover = max(max(Cover(uv.x, Edges.x), Cover(1.0 - uv.x, Edges.y)),
                    max(Cover(uv.y, Edges.z), Cover(1.0 - uv.y, Edges.w)));
    } else {
        vec2 p = uv * 2.0 - 1.0;
        cover = Cover(1.0 - sqrt(dot(p, p) * 0.5), Band.y);
    }
    fragColour = vec4(Colour.rgb, Colour.a * cover);
}
)";

// A quad of DrawUserQuad: clip-space corners and their texture coordinates.
const char kQuadVertex[] = R"(uniform vec4 CornerX;
uniform vec4 CornerY;
uniform vec4 CornerS;
uniform vec4 CornerT;
out vec2 uv;
void main()
{
    // Top-left, top-right, bottom-left, bottom-right: a strip in that order.
    uv = vec2(CornerS[gl_VertexID], CornerT[gl_VertexID]);
    gl_Position = vec4(CornerX[gl_VertexID], CornerY[gl_VertexID], SPRITE_DEPTH, 1.0);
}
)";

void GLAPIENTRY OnDebugMessage(GLenum source, GLenum type, GLuint, GLenum severity, GLsizei, const GLchar* message,
                               const void* context)
{
    // A program the compiler refuses is said by the backend itself, with where it comes from.
    if (source == GL_DEBUG_SOURCE_SHADER_COMPILER) return;
    auto* backend = static_cast<GlRenderBackend*>(const_cast<void*>(context));
    const bool error = type == GL_DEBUG_TYPE_ERROR || severity == GL_DEBUG_SEVERITY_HIGH;
    if (backend && error) backend->NoteDriverMessage(true, message);
}

GLenum CompareFunction(uint32_t code) { return code <= 7 ? GLenum(GL_NEVER + code) : GL_LEQUAL; }

GLenum BlendFactor(uint32_t code)
{
    switch (code) {
    case 0: return GL_ZERO;
    case 1: return GL_ONE;
    case 2: return GL_SRC_COLOR;
    case 3: return GL_ONE_MINUS_SRC_COLOR;
    case 4: return GL_SRC_ALPHA;
    case 5: return GL_ONE_MINUS_SRC_ALPHA;
    case 6: return GL_DST_ALPHA;
    case 7: return GL_ONE_MINUS_DST_ALPHA;
    case 8: return GL_DST_COLOR;
    case 9: return GL_ONE_MINUS_DST_COLOR;
    case 13: return GL_CONSTANT_COLOR;
    case 14: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
    }
}

// The blend equation of a blend operation code (RenderStates.h).
GLenum BlendEquation(uint32_t code)
{
    switch (code) {
    case 2: return GL_FUNC_SUBTRACT;
    case 3: return GL_FUNC_REVERSE_SUBTRACT;
    case 4: return GL_MAX;
    case 5: return GL_MIN;
    default: return GL_FUNC_ADD;
    }
}

GLenum StencilOperation(uint32_t code)
{
    static const GLenum kOps[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return code < 8 ? kOps[code] : GL_KEEP;
}

} // namespace

namespace gl_detail {
// What a pass whose program the driver refuses draws with: its texture of unit 0 times the
// material's "Diffuse" (white without one), through the draw's transforms.
const char kFallbackVertex[] = R"(in vec3 inPosition;
in vec2 inTexCoord0;
uniform mat4 EngineWorldViewProjection;
out vec2 uv;
void main()
{
    uv = inTexCoord0;
    gl_Position = EngineWorldViewProjection * vec4(inPosition, 1.0);
}
)";
const char kFallbackFragment[] = R"(in vec2 uv;
uniform vec4 Diffuse;
uniform sampler2D Texture;
out vec4 fragColour;
void main() { fragColour = texture(Texture, uv) * Diffuse; }
)";

// A shadow caster's draw (SBufferDraw::shadowCaster): its positions through the light's
// transforms, its depth as the light sees it (0 .. 1, whichever way the clipper maps it) into
// the shadow map's single channel, which the receivers' programs compare theirs with.
const char kCasterVertex[] = R"(in vec3 inPosition;
uniform mat4 EngineWorldViewProjection;
void main() { gl_Position = EngineWorldViewProjection * vec4(inPosition, 1.0); }
)";
const char kCasterFragment[] = R"(out vec4 fragColour;
void main() { fragColour = vec4(gl_FragCoord.z, 0.0, 0.0, 1.0); }
)";

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint Uniform(const char* name)
    {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        const GLint at = glGetUniformLocation(id, name);
        uniforms.emplace(name, at);
        return at;
    }
    // Whether the program's sampler `name` compares (a sampler2DShadow), as linked.
    std::vector<std::string> comparingSamplers;
    bool samplerKindsRead = false;
    bool SamplerCompares(const char* name)
    {
        if (!samplerKindsRead && id) {
            samplerKindsRead = true;
            GLint count = 0;
            glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
            for (GLint i = 0; i < count; ++i) {
                char text[256];
                GLsizei length = 0;
                GLint size = 0;
                GLenum type = GL_NONE;
                glGetActiveUniform(id, GLuint(i), GLsizei(sizeof text), &length, &size, &type, text);
                if (type == GL_SAMPLER_2D_SHADOW) comparingSamplers.emplace_back(text, size_t(length));
            }
        }
        for (const std::string& s : comparingSamplers)
            if (s == name) return true;
        return false;
    }
};

struct GlTexture {
    GLuint id = 0;
    uint32_t width = 0, height = 0;
    uint32_t version = 0;
    bool target = false;  // drawn into: its pixels are the GPU's
    bool white = false;   // nothing to show: a white texel
    bool compressed = false; // its levels went up block-compressed (it cannot be drawn into)
    bool converted = false; // written by a conversion: the GPU holds its only copy
    // A multisampled target draws into this buffer of `samples` samples; a resolve copies it
    // into the texture the others sample.
    GLuint multisampled = 0;
    GLsizei samples = 0;
    uint64_t lastFrame = 0;
    // A colour table (N x N slices side by side) whose every entry is its own colour: a look-up
    // in it changes nothing, so it is not made.
    bool identityTable = false;
};

// A pass's program as linked for its source text (a pass's storage may later hold another).
struct PassProgram {
    size_t source = 0; // hash of the defines and both stages
    uint32_t effect = 0; // the serial of the effect whose pass it is
    Program program;
    bool fallback = false;
};

// A vertex or index buffer kept on the GPU while its contents stay the same.
struct GlBuffer {
    GLuint id = 0;
    uint32_t version = 0;
    const uint8_t* data = nullptr;
    uint64_t bytes = 0;
    uint64_t lastFrame = 0;
};

struct GlDepth {
    // A single-sampled depth target is a texture, which the effects after the scene read as it
    // is (no copy to wait for); a multisampled one a renderbuffer, read through a copy.
    GLuint id = 0;
    bool texture = false;
    uint32_t width = 0, height = 0;
    GLsizei samples = 0;
    // A multisampled target's single-sampled copy the shaders can read (made for the first
    // effect that reads the depth), the size it was made at.
    GLuint copy = 0;
    uint32_t copyWidth = 0, copyHeight = 0;
    // The count of depth bindings when the copy was made: while no draw has bound a depth
    // since, the copy still holds what the scene left.
    uint64_t copiedAt = ~uint64_t(0);
};

// The samples a target of the device's multisample level draws with (levels 1, 2 and 3 are
// 2x, 4x and 6x multisampling), within what the driver offers; 0 for none.
GLsizei SamplesOf(uint32_t level)
{
    if (level == 0) return 0;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const GLint wanted = GLint(level > 8 ? 16 : 2 * level);
    return GLsizei(wanted < most ? wanted : most);
}

// The compressed format of a block layout; 0 for one OpenGL's S3TC does not hold as it is.
GLenum CompressedFormat(uint32_t format)
{
    const STextureFormatInfo* info = FindTextureFormat(format);
    if (!info) return 0;
    switch (info->layout) {
    // DXT1's three-colour blocks read their fourth index as transparent black, as decoded.
    case eTexelLayout::kDxt1: return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case eTexelLayout::kDxt3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case eTexelLayout::kDxt5: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    default: return 0;
    }
}

// Whether a picture of that size is a colour table (N slices of N x N side by side, N from 2
// to 64) that looks every colour up as itself, within a step of rounding.
bool IsIdentityTable(uint32_t format, uint32_t w, uint32_t h, const uint8_t* data, size_t bytes)
{
    if (h < 2 || h > 64 || w != h * h) return false;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    if (!TextureDecode(format, w, h, data, bytes, rgba.data())) return false;
    const uint32_t n = h;
    for (uint32_t b = 0; b < n; ++b)
        for (uint32_t g = 0; g < n; ++g)
            for (uint32_t r = 0; r < n; ++r) {
                const uint8_t* p = &rgba[(size_t(g) * w + b * n + r) * 4];
                const uint32_t want[3] = {r, g, b};
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(p[c]) - int(want[c] * 255 / (n - 1))) > 2) return false;
            }
    return true;
}

} // namespace gl_detail
using namespace gl_detail;

struct GlRenderBackend::Impl {
    GlRenderBackend* owner = nullptr;
    GLuint vao = 0, vertexStream = 0, indexStream = 0;
    GLuint streamBuffers[SBufferDraw::kMaxStreams] = {};
    Program defaults[4];
    Program particles;
    // The graded copies by the steps they take (GradedStep bits), each made at its first use;
    // the one of every step stands in for one the driver refuses.
    enum GradedStep : uint32_t {
        kGradeFocus = 1, kGradeGlow = 2, kGradeTable0 = 4, kGradeTable1 = 8, kGradeHaze = 16, kGradeGamma = 32,
        kGradeRadialGlow = 64, kGradeTexelForPixel = 128,
        // The motion blur taken in (the picture read is the blur's source, of the target's size).
        kGradeMotionBlur = 256,
        // The scene's depth read once at the start for the haze, the focus and a blur reading
        // the same depth picture (each would read it again).
        kGradeSharedDepth = 512,
        // The haze has no share of its own (it stands in for the rain's storm): only the
        // storm's mist and flash are laid, without the haze's ramps.
        kGradeStormOnly = 1024,
        // The rain's storm laid with the haze (HAZE_STORM).
        kGradeStorm = 2048,
        // A contrast other than 1 or a desaturation other than 0 (GRADE_CONTRAST).
        kGradeContrast = 4096,
        // The tone keeps every colour (white balance, exposure and contrast of 1, no
        // desaturation): its products and mixes left out, the colour only kept within 0..1.
        kGradeNeutralTone = 8192,
        // The blur taken in greys nothing (a desaturation of 0 or less): its grey left out.
        kGradeUngreyedBlur = 16384,
        // The blur taken in reads its samples through a nearest sampler clamping to the
        // picture's edge (BLUR_SAMPLED), by their places, not as texels whose places it clamps.
        kGradeBlurSampled = 32768,
        // Every step a copy may take but the haze and the flare's glow: the copy that stands in
        // (without the glow, which only a flare through the mixer asks for).
        kGradeEveryStep = kGradeFocus | kGradeGlow | kGradeTable0 | kGradeTable1 | kGradeGamma | kGradeContrast
    };
    // The copies' programs by their steps, made at their first draw (one that failed to link
    // kept without a program, so it is not tried again).
    std::unordered_map<uint32_t, Program> gradedCopies;
    std::string gradedVertex; // the copies' vertex stage
    std::string flatPrefix;   // the version and the sprites' depth every vertex stage starts with
    std::string blurredGradedVertex; // that of the copies taking the motion blur in
    std::string gradedError;  // why the last copy made was refused
    Program& GradedCopy(uint32_t steps);
    Program sprite, quad, fallback, caster, vignette, motionBlur, haze, hazedCopy, rain, lensDrops, lensDropsBent,
        bloomBright, bloomSpread, flare, flareGlow, flareMeasure, luminanceMeasure;
    // The bloom's bright pass taking all four filtered reads round a pixel (where bloomBright
    // takes two on the diagonal): while bloomBrightOnDiagonal is off (SetBloomBrightOnDiagonal).
    Program bloomBrightPairs;
    bool bloomBrightOnDiagonal = true;
    // The spread reading each tap as filtered (where bloomSpread reads the texels under it):
    // down, and across while bloomSpreadByTexel is off (SetBloomSpreadByTexel).
    Program bloomSpreadFiltered;
    bool bloomSpreadByTexel = true;
    GlFlareOcclusion flareOcclusion;
    // The bloom's bright pass and spread at half the glow's width, in two pictures of the
    // backend's own (the spread's kernel, its taps two of the glow's texels apart, reaches as
    // far), the last spread's picture then laid over the glow's width; a software rasteriser
    // pays for each of their taps by the pixel. (At half its height too the glow would lose
    // its edge along the horizon.) The blooms whose glow no colour reaches, only cleared.
    GLuint bloomHalves[2] = {0, 0}, bloomHalfFbos[2] = {0, 0};
    uint32_t bloomHalfWidths[2] = {0, 0}, bloomHalfHeights[2] = {0, 0};
    uint64_t unlitBlooms = 0;
    // The glow's stretch owed: the spread (bloomHalves[0]) not yet laid over the glow's width,
    // while only a graded copy reads the glow (it reads the spread itself, filtered); laid at
    // the first other reading of the glow, drawing into it or bloom after it, forgotten when the
    // glow's next bloom makes it anew or the glow goes.
    struct OwedGlow {
        bool held = false;
        uint32_t serial = 0;
        GLuint id = 0;
    } owedGlow;
    bool glowStretchOwing = true;
    GLuint glowStretchFbo = 0; // the owed stretch's framebuffer
    uint64_t glowStretchesOwed = 0, glowStretchesPaid = 0;
    void PayOwedGlow();
    void PayOwedGlowFor(uint32_t serial)
    {
        if (owedGlow.held && owedGlow.serial == serial) PayOwedGlow();
    }
    // Whether the event reads the owed glow other than by a graded copy's glow, draws into it,
    // or blooms (overwriting the spread); `forget` set where a bloom makes that glow anew.
    bool TouchesOwedGlow(CRenderDevice& device, const RenderEvent& e, const ITexture* source, bool& forget);
    // The bloom's measure of its picture's average luminance, read back a frame later.
    GlPixelReadBack luminanceRow{1};
    // The depth inverter's program; the ambient occlusion's term programs by the steps they
    // take (random normals 1, high quality 2, the scene's depth read as it is 4) and its
    // composites (blurred or not), each made at its first use; the term's quarter-size
    // picture and its framebuffer.
    Program depthInversion;
    std::array<Program, 8> occlusionTerms;
    std::array<bool, 8> occlusionTermTried{};
    std::array<Program, 2> occlusionComposites;
    std::array<bool, 2> occlusionCompositeTried{};
    GLuint occlusionTexture = 0, occlusionFbo = 0;
    uint32_t occlusionWidth = 0, occlusionHeight = 0;
    // The least term in each tile of the target (a pixel a tile), which skips the composite's
    // tiles it darkens nowhere, and its program.
    static constexpr uint32_t kOcclusionTilePixels = 128;
    Program occlusionTileLeast;
    bool occlusionTileLeastTried = false;
    GLuint occlusionTiles = 0, occlusionTileFbo = 0;
    uint32_t occlusionTilesAcross = 0, occlusionTilesDown = 0;
    bool occlusionTilesSkipped = true;
    Program* OcclusionTerm(uint32_t steps);
    Program* OcclusionComposite(bool blurred);
    void DrawDepthInversion(CRenderDevice& device, ITexture* depth);
    // sceneDepth: the scene's depth the term reads itself, inverting each fetch, in place of
    // the inverter's picture (0: the picture `invertedDepth` is read).
    void DrawAmbientOcclusion(CRenderDevice& device, ITexture* invertedDepth, const SAmbientOcclusion& occlusion,
                              GLuint sceneDepth = 0);
    // The depth inverter's pass held back one event (into its picture's colour-only
    // framebuffer, from the scene's depth): an occlusion reading that picture next reads the
    // depth itself and the pass is not drawn, but owed: any other reader of the picture has it
    // drawn first (from the depth as it then stands), and from then on that picture's
    // inversion is drawn every time.
    struct HeldInversion {
        bool held = false;
        uint32_t serial = 0; // the inverted picture's
        GLuint framebuffer = 0, depth = 0;
        uint32_t width = 0, height = 0;
    } heldInversion, owedInversion;
    std::unordered_map<uint32_t, bool> inversionReadElsewhere; // by the inverted picture's serial
    uint64_t inversionsLeftOut = 0;
    void DrawInversion(const HeldInversion& inversion);
    void FlushInversion();
    // The owed inversion into the picture of that serial drawn, when one is owed, every GL
    // setting it touches put back: its reader may be in the middle of its own pass.
    void PayOwedInversion(uint32_t serial);
    // A pass reading the depth texture counted when the draw framebuffer holds it.
    void NoteDepthRead(GLuint depth);
    // A colour picture of the backend's own (RGBA8, one level, `filter`ed, clamped at its edges
    // when `clamp`) made, or made again when its size is not w x h; with `fbo`, a framebuffer
    // drawing into it made beside it.
    // `count` quads drawn as one strip each, each quad's four floats of `instances` its vertex
    // stage's attribute 0 (the vertex array and its stream made at the first use).
    void DrawInstancedQuads(GLuint& vao, GLuint& buffer, const std::vector<GLfloat>& instances, GLsizei count);
    static void SizeOwnPicture(GLuint& texture, uint32_t& width, uint32_t& height, uint32_t w, uint32_t h,
                               GLint filter, bool clamp, GLuint* fbo);
    uint64_t depthReads = 0, depthReadWhileAttached = 0;
    // A whole-target copy (graded or not) held back one event: a haze laid over the same
    // target next is drawn with it in one pass (the mixer's hazed copy); anything else draws it
    // first.
    // A graded copy with its haze is held a step further: when the picture it makes is shown
    // next as it is (a plain copy over the whole display), the display takes the graded
    // picture by a framebuffer copy, not a pass of its own.
    // The rain's mist and lightning as they are laid over the picture with the haze (the haze
    // programs' StormVeil): none while both shares are 0.
    struct RainStormVeil {
        float mist = 0.0f, density = 0.0f, flash = 0.0f;
        bool Lays() const { return mist > 0.0f || flash > 0.0f; }
    };
    // The storm the haze programs lay while a held copy is drawn (none at any other time).
    RainStormVeil stormDrawn;
    struct StormScope {
        Impl& g;
        StormScope(Impl& impl, const RainStormVeil& storm) : g(impl) { g.stormDrawn = storm; }
        ~StormScope() { g.stormDrawn = RainStormVeil(); }
    };
    struct PendingCopy {
        bool held = false;
        GLuint texture = 0, framebuffer = 0;
        GLuint targetTexture = 0; // the target's texture when it is the framebuffer's only colour
        uint32_t width = 0, height = 0;
        uint32_t sourceWidth = 0, sourceHeight = 0; // the picture copied, when it is a target's
        bool graded = false;
        SColourGrade grade;
        GLuint focusDepth = 0; // the depth of field's (the grade's) copy of the scene's depth
        bool hazed = false;
        SHaze haze;
        GLuint hazeDepth = 0;
        RainStormVeil storm; // the rain's mist and flash laid with the haze
        bool TexelForPixel() const { return width > 0 && sourceWidth == width && sourceHeight == height; }
    } pendingCopy;
    void FlushCopy();
    // The UI's draws of the default 2D effect laid one after another (whole triangles, no
    // indices) with the same texture, states, targets, viewport and transform are drawn as
    // one: the first's GL state is set when it comes and its vertices kept, the next ones'
    // vertices added behind them, and the whole drawn at the first event that is not another
    // such draw or a state, transform or viewport setting (which do no GL work here), or when
    // anything reads or shows a picture. One draw keeps their order, so overlapping sprites
    // blend as before.
    struct UiBatch {
        bool held = false;
        uint32_t technique = 0, stride = 0, texture = 0, textureVersion = 0, boundCount = 0;
        bool textured = false;
        std::vector<SVertexElement> elements; // the declaration's (it may be gone when drawn)
        uint32_t colours[4] = {}, depth = 0;
        GMatrix matrix;
        GVector4 multiplier;
        uint32_t masks[3] = {};
        SViewport viewport, scissor;
        std::vector<uint32_t> states; // every render state, kind by kind
        GLuint program = 0;
        std::vector<uint8_t> vertices;
        uint32_t vertexCount = 0;
        uint64_t triangles = 0;
        // Each vertex's matrix (AppendUiVertexMatrix), once draws of other matrices joined:
        // drawn with the technique's program taking it per vertex (uiMatrixPrograms).
        bool matrixPerVertex = false;
        std::vector<float> matrices;
        // Whether a draw of `o` comes out as this one but for its vertices (and, with
        // `anyMatrix`, its matrix).
        bool Matches(const UiBatch& o, bool anyMatrix = false) const
        {
            return technique == o.technique && stride == o.stride && texture == o.texture &&
                   textureVersion == o.textureVersion && textured == o.textured && elements.size() == o.elements.size() &&
                   std::memcmp(elements.data(), o.elements.data(), elements.size() * sizeof(SVertexElement)) == 0 &&
                   boundCount == o.boundCount && std::memcmp(colours, o.colours, sizeof colours) == 0 && depth == o.depth &&
                   (anyMatrix || std::memcmp(&matrix, &o.matrix, sizeof matrix) == 0) &&
                   std::memcmp(&multiplier, &o.multiplier, sizeof multiplier) == 0 &&
                   std::memcmp(masks, o.masks, sizeof masks) == 0 && viewport == o.viewport && scissor == o.scissor &&
                   states == o.states;
        }
    } uiBatch, uiCandidate;
    void FlushUiBatch();
    // The held batch's program taking each vertex's matrix bound with the uniforms its first
    // draw set, and the vertices' matrices streamed to it.
    void DrawUiBatchMatrices(const UiBatch& b);
    // A default UI program's values besides its matrix: the colour multiplier, the three
    // channel masks, its texture unit and the bound viewport's half pixel.
    void SetUiProgramValues(Program& program, const GVector4& multiplier, const uint32_t masks[3]);
    // The draw's vertices as joined (its placement worked in where they take it exactly);
    // false draws each with its own matrix (GlRenderBackend::SetUiPlacementBaking).
    std::vector<uint8_t> placedVertices;
    bool uiPlacementBaking = true;
    // The default techniques' programs taking their matrix per vertex (GlUiMatrixProgram); a
    // batch joins draws of other matrices while on and its technique's program was made.
    Program uiMatrixPrograms[4];
    GLuint uiMatrixStream = 0;
    bool uiMatrixPerVertex = true;
    // The UI's triangle strips (not indexed) joining batches as lists of their triangles,
    // each triangle's corners in the strip's order for it (UiStripAsTriangles).
    bool uiStripsJoining = true;
    // A clear of the stencil alone, held until something tests or writes that stencil: in a
    // packed depth and stencil buffer it reads and writes back every pixel's depth, and the
    // UI's clear before each frame's HUD is mostly followed by no stencil use before the next
    // frame's clear of the whole buffer, which takes it in. The buffer is told by its
    // attachment (kind and name), whichever framebuffer names it.
    struct PendingStencilClear {
        bool held = false;
        GLuint framebuffer = 0;
        GLint attachmentType = GL_NONE, attachment = 0;
        GLint x = 0, y = 0;
        GLsizei width = 0, height = 0;
        GLint value = 0;
    } pendingStencil;
    uint64_t stencilClearsTakenIn = 0; // held stencil clears a later clear made needless
    void FlushStencilClear();
    // The clear of a whole off-screen picture's colour (one picture bound, no depth), held until
    // something reads that picture or draws into it: another clear of the whole of it first
    // makes it needless (a picture cleared every frame that nothing draws into or reads costs
    // nothing), anything else has it cleared first (TextureOf, TargetOf, read-backs, copies).
    struct PendingColourClear {
        bool held = false;
        uint32_t serial = 0;
        GLfloat colour[4] = {};
    } pendingColourClear;
    GLuint colourClearFbo = 0; // the held clear's own, its picture attached while it is made
    // The clear of the whole display's depth (and stencil) held until a draw tests the depth or
    // the stencil in a framebuffer holding that buffer, or the depth is read: the race's
    // frame draws its picture and HUD over the display without either, and the next frame's
    // clear of the display takes it in. A clear of that buffer covering it takes it in too;
    // any other clear of it has it made first.
    struct PendingDisplayDepthClear {
        bool held = false;
        bool withStencil = false;
        GLfloat z = 1.0f;
        GLint stencil = 0;
    } pendingDisplayDepth;
    bool displayDepthClearHolding = true;
    uint64_t displayDepthClearsTakenIn = 0;
    void FlushDisplayDepthClear();
    // Whether the framebuffer bound for drawing holds the display's depth (the display's own, or
    // one made for a picture drawn with the display's depth beside it).
    bool DrawnFramebufferHoldsDisplayDepth() const;
    // The held clear of the display's depth made before a draw testing the depth or stencil of
    // the framebuffer bound, where that framebuffer holds the display's depth (the shadow maps
    // and the pictures with depths of their own leave it held).
    void FlushDisplayDepthClearForDrawnFramebuffer();
    // The clear of the whole display's colour held until anything draws into the display or
    // reads it: the race's frame clears the display, then copies its graded picture over the
    // whole of it, which takes the clear in. Another whole clear of it takes it in too.
    struct PendingDisplayColourClear {
        bool held = false;
        GLfloat colour[4] = {};
    } pendingDisplayColour;
    bool displayColourClearHolding = true;
    bool displayColourTakingIn = false; // a clear or copy that may cover the held one is binding
    uint64_t displayColourClearsTakenIn = 0;
    // The held clear of the display's colour made, every GL setting it touches put back.
    void PayDisplayColourClear();
    uint32_t colourClearTakingIn = 0; // the picture whose held clear the clear being made may cover
    bool colourClearHolding = true;
    uint64_t colourClearsTakenIn = 0; // held colour clears a later clear made needless
    // The held colour clear made when it is the picture of that serial's, every GL setting it
    // touches put back: its reader may be in the middle of its own pass.
    void PayColourClear(uint32_t serial);
    // The colour of `framebuffer` cleared whole to `to` (`texture`, where not 0, attached to it
    // for the clear and taken off again), every GL setting the clear touches put back.
    void ClearColourPuttingBack(GLuint framebuffer, GLuint texture, const GLfloat (&to)[4]);
    // Whether the quad shows the held copy's picture as it is over the whole display.
    bool QuadShowsPictureOverDisplay(CRenderDevice& device, const RenderEvent& e) const;
    bool ShowsHeldCopy(CRenderDevice& device, const RenderEvent& e, ITexture* source);
    // The held graded copy drawn into its target, then that picture copied into the display as
    // it is (a framebuffer copy: no pixel shaded again).
    void FlushCopyShown(CRenderDevice& device);
    // A quad showing a target's picture as it is over the whole display (texel for pixel,
    // untinted, nothing tested, blended or masked): the driver copies the memory, as the held
    // copy shown does, where the quad's pass would shade every pixel of the display again.
    bool ShowsTargetAsItIs(CRenderDevice& device, const RenderEvent& e, ITexture* source, GLuint& texture);
    bool targetsShownByCopy = true;
    uint64_t targetsShownCopied = 0;
    // A motion blur held back: drawn at the first event that needs its picture, or taken into
    // the graded copy that reads it where that copy reads no neighbours of its pixels (no
    // depth of field) and draws into the blur's own source (the picture blurred then takes the
    // graded one's place, and the blur's target the unblurred picture with its blur owed). A
    // bloom reading the blurred picture meanwhile reads the unblurred one.
    struct PendingBlur {
        bool held = false;
        uint32_t sourceSerial = 0, targetSerial = 0;
        GLuint source = 0, target = 0; // their textures
        uint32_t width = 0, height = 0;
        GLuint depth = 0;              // the depth read (0: every pixel at the far plane)
        uint32_t depthSerial = 0;      // the depth named, and the one last bound for drawing
        uint32_t drawnDepthSerial = 0;
        bool displayDepth = false;     // the display's own
        SMotionBlur blur;
    } pendingBlur;
    // The blur owed to its target after a graded copy took it in: the target's texture holds
    // the picture unblurred, blurred at the first event that reads the target, draws into it
    // or writes that depth (a clear of the whole target forgets it).
    PendingBlur owedBlur;
    GLuint blurScratch = 0, blurFbo = 0; // a spare picture of the target's size; the fold's framebuffer
    uint32_t blurScratchWidth = 0, blurScratchHeight = 0;
    bool motionBlurFolding = true;
    uint64_t motionBlursTakenIn = 0;
    uint64_t fixedSampleBlurs = 0; // graded copies reading their blur's samples in straight code
    uint64_t sampledBlurs = 0;     // graded copies reading their blur's samples through a nearest sampler
    uint64_t framebuffersMade = 0; // the targets' framebuffers generated and attached
    uint64_t sharedDepthCopies = 0; // graded copies drawn with the depth read once
    uint64_t stormOnlyCopies = 0;   // graded copies laying the storm without a haze's steps
    // Graded copies drawn without their tone's steps (it kept every colour) and without the
    // grey of the blur they took in (it greyed nothing).
    uint64_t neutralTonesLeftOut = 0, blurGreysLeftOut = 0;
    // The motion blur's pass over the bound framebuffer of that size.
    void DrawMotionBlurPass(GLuint picture, GLuint depth, const SMotionBlur& blur);
    void FlushBlur();
    void PayOwedBlur();
    // The held blur drawn, and the owed one when it is that texture's.
    void SettleBlurFor(uint32_t serial)
    {
        FlushBlur();
        if (owedBlur.held && owedBlur.targetSerial == serial) PayOwedBlur();
    }
    // Whether the event draws, reading or writing what the owed blur needs (its target, its
    // depth); `forget` set where it clears the whole target.
    bool TouchesOwedBlur(CRenderDevice& device, const RenderEvent& e, const ITexture* source, bool& forget);
    // Whether the held blur may stay held through the event.
    bool BlurWaitsThrough(const RenderEvent& e, const ITexture* source) const;
    // Whether the held copy takes the held blur in: the two drawn as one pass.
    bool TakesBlurIn(const PendingCopy& copy) const;
    // The graded copy with the held blur in it, into the blur's target's texture; the
    // textures of the picture blurred and of the blur's target then trade places (their
    // framebuffers made again). Leaves `blurFbo` bound, holding the graded picture; false
    // where the program taking the blur in could not be made (nothing drawn, the blur held).
    bool DrawGradedCopyWithBlur(const PendingCopy& copy);
    // The graded copy of the texture over the bound target, with the haze laid over it when
    // one is given (reading that depth).
    // texelForPixel: the picture is the target's size (each pixel reads its texel as it is).
    // blur: the motion blur taken in (the texture its picture); `blurTaken` false, nothing
    // drawn, where its program could not be made.
    void DrawGradedCopy(GLuint texture, const SColourGrade& grade, const SHaze* haze, GLuint depth, GLuint focusDepth,
                        bool texelForPixel, const PendingBlur* blur = nullptr, bool* blurTaken = nullptr);
    // The haze's values into the program (the depth read from `depthUnit`).
    void SetHazeUniforms(Program& program, const SHaze& haze, GLuint depth, int depthUnit);
    // By pass and variant (GlEffectVariant's key; 0 while variants are off).
    std::map<std::pair<const void*, uint32_t>, PassProgram> passPrograms;
    bool effectVariants = true;
    bool uiBatching = true;
    bool sharedDepthReads = true; // a graded copy's steps reading the scene's depth once
    bool neutralStepsLeftOut = true; // a graded copy's steps that change no colour left out
    bool blurSamplesFixed = true; // a blur taken in reads its samples in straight code
    // ... only where its pixels take on average at least kFixedBlurShare of its samples: a pixel
    // of straight code reads them all, and a loop reading each pixel's own costs the software
    // rasteriser about a third more a sample, so that short steps read fewer by the loop.
    bool blurSamplesFixedByMotion = true;
    // A blur taken in reads its samples through the nearest sampler clamped to the edge (the
    // targets keep one level, so its nearest level is that level).
    bool blurSamplesSampled = true;
    static constexpr float kFixedBlurShare = 0.7f;
    // A graded copy's key holds above its steps the samples of the blur it takes in
    // (BLUR_SAMPLES), for blurs of at most kMostFixedBlurSamples; more loop as the blur's own pass.
    static constexpr uint32_t kBlurSamplesShift = 16, kMostFixedBlurSamples = 32;
    GLuint lastPassProgram = 0; // the program the last effect pass drew with
    // Shadow maps whose depths only their depth targets hold (the colour target's serial to
    // the depth's): the map's clear of both leaves its colour be and its casters write no
    // colour; its receivers read the depth texture, compared by the sampler. Any other use of
    // either target writes the depths out into the colour first (SettleShadowDepth).
    bool shadowDepthCompare = true;
    std::unordered_map<uint32_t, uint32_t> shadowDepthHeld;
    uint32_t shadowDepthKept = 0; // the colour the binding under way keeps held (a caster's draw)
    Program shadowDepthToColour;
    GLuint shadowCompareSampler = 0, shadowDepthFbo = 0;
    uint64_t shadowColourWritesLeftOut = 0, shadowDepthsWrittenOut = 0;
    void SettleShadowDepth(uint32_t colourSerial);
    // The held maps `serial` names, as their colour or their depth.
    void SettleShadowDepthsNaming(uint32_t serial);
    // The depth texture that holds colour target `serial`'s depths; 0 when none does.
    GLuint ShadowDepthHolding(uint32_t serial) const;
    std::unordered_map<uint32_t, GLuint> samplers; // by filter and address
    GLuint white = 0;
    GLuint displayColour = 0, displayDepth = 0, displayFbo = 0;
    GLuint displayColourFbo = 0; // the display's colour without its depth
    GLuint copyRead = 0, copyDraw = 0; // the framebuffers of resolves and conversions
    GLuint depthRead = 0, depthDraw = 0; // those of the depth copies, of no colour
    uint32_t displayWidth = 0, displayHeight = 0;
    std::unordered_map<uint32_t, GlTexture> textures;
    std::unordered_map<uint32_t, GlDepth> depths;
    std::unordered_map<uint64_t, GlBuffer> buffers; // vertex buffers by serial, index ones above 2^32
    std::map<std::array<uint32_t, 5>, GLuint> framebuffers;
    uint64_t frame = 1;
    uint32_t targetWidth = 0, targetHeight = 0;
    std::vector<uint8_t> decoded;
    bool s3tc = false;      // DXT levels go up compressed
    bool zeroToOne = false; // the clipper keeps depth 0..1 (clip control)
    uint64_t released = 0;
    bool debugOutput = false; // the driver has debug output (GL 4.3, KHR_debug)
    GLDEBUGPROC previousCallback = nullptr; // the context's debug output before this backend's
    const void* previousParam = nullptr;

    bool Compile(Program& program, const std::string& vertex, const std::string& fragment, const std::string& name,
                 std::string* error);
    // `variant`: the #define lines of the variant compiled (GlEffectVariant::DefinesOf).
    bool CompileEffect(Program& program, const CEffect::Program& source, std::string* error,
                       const std::string& variant = std::string());
    GLuint TextureOf(ITexture* t);
    GlTexture& TargetOf(ITexture* t);
    GlDepth& DepthOf(ITexture* t);
    // A depth target's texture made (or made again) at that size.
    static void DepthTextureStorage(GLuint id, uint32_t width, uint32_t height);
    static void DeleteDepthTarget(GlDepth& d);
    void DropFramebuffersNaming(uint32_t serial);
    // The framebuffers naming that colour target given its texture again (after it traded its
    // texture with another picture), as they are kept; the bound framebuffer stays bound.
    void ReattachFramebuffersNaming(uint32_t serial);
    // withDepth false: the bound colour targets alone, for a pass that reads the scene's depth
    // as a texture (a framebuffer that held it too would draw from what it draws into); the
    // display's colour alone through its framebuffer of no depth.
    void BindTargets(CRenderDevice& device, bool withDepth = true);
    void ApplyStates(CRenderDevice& device);
    void ApplyViewport(const SViewport& v);
    void Clear(CRenderDevice& device, const RenderEvent& e);
    void Resolve(CRenderDevice& device);
    bool Convert(const ITexture& source, ITexture& target);
    // The bound program's four-corner strip, counted among the frame's draws.
    void DrawStrip();
    // The bound program's colour and texture, then its four-corner strip, counted.
    void DrawTexturedStrip(Program& program, GLuint texture, const GColor& colour);
    void DrawRect(GLuint texture, float l, float t, float r, float b, const GColor& colour);
    void DrawSprite(CRenderDevice& device, const RenderEvent& e, ITexture* source);
    // A copy of `source` over the whole target, graded by `grade` when one is given.
    // Every pixel of the bound target, nothing tested: a copy's or a cover's pass.
    void BeginWholeTarget();
    void DrawBlit(CRenderDevice& device, ITexture* source, const SColourGrade* grade);
    void DrawVignette(CRenderDevice& device, const SVignette& vignette);
    void DrawQuad(CRenderDevice& device, const RenderEvent& e, ITexture* source);
    void DrawMotionBlur(CRenderDevice& device, ITexture* source, uint32_t depthSerial, const SMotionBlur& blur);
    void DrawHaze(CRenderDevice& device, ITexture* depth, const SHaze& haze);
    // The haze (and the storm over it) read from `depth` laid over the bound target, blended
    // by its share; with the held copy, drawn with the copy in one pass, unblended.
    void DrawHazeOverTarget(CRenderDevice& device, bool withCopy, const SHaze& haze, GLuint depth,
                            const RainStormVeil& storm);
    // The storm's mist and flash first: taken by the held copy into its pass when there is one
    // into the same target (the copy then drawn), else laid over the target with the haze's
    // program; then the streaks.
    void DrawRain(CRenderDevice& device, ITexture* sceneDepth, const SRain& rain);
    void LayRainStorm(CRenderDevice& device, ITexture* sceneDepth, const SRain& rain);
    // The rain's instances: its streaks, four floats each, in a buffer of their own.
    GLuint rainVao = 0, rainBuffer = 0;
    std::vector<GLfloat> rainColumns;
    void DrawLensDrops(CRenderDevice& device, const RenderEvent& e);
    // The lens drops' instances: one four-float drop each, in a buffer of their own.
    GLuint dropVao = 0, dropBuffer = 0;
    std::vector<GLfloat> dropData;
    // Drops on a glass: drawn into the glass's lens-space picture first, then laid on its
    // triangles (six floats a corner: clip place and lens place).
    void DrawLensDropsOnGlass(CRenderDevice& device, const RenderEvent& e);
    // The set's drops drawn as sprites into the bound target, `aspect` its width over height,
    // `reachScale` the pixels of the picture they lie on per clip unit (across, down). Over
    // the lens with the picture under them copied their water bends it; on a glass they hand
    // the glass their bends.
    void LayLensDropSprites(const RenderEvent& e, float aspect, const GLfloat reachScale[2], bool onGlass, float bend);
    // The picture under the drops before they are laid, for the water's bending of it: the
    // bound target's pixels [x0, x1) x [y0, y1) (rows from its first) copied into a texture of
    // the target's size. False (nothing copied) when none of them lies in the target or the
    // target is multisampled.
    bool CopyUnderLensDrops(GLint x0, GLint y0, GLint x1, GLint y1);
    GLuint underDrops = 0, underDropsFbo = 0;
    uint32_t underDropsWidth = 0, underDropsHeight = 0;
    GLfloat underDropsRect[4] = {};
    void BindUnderLensDrops(Program& program, GLenum unit);
    // The drops' bends on a glass's lens-space picture (offsets of the picture behind).
    GLuint glassBends = 0;
    // The glass's lens-space picture: wider than high, as a windscreen is.
    static constexpr GLsizei kGlassPictureWidth = 512, kGlassPictureHeight = 256;
    Program lensDropsOnGlass;
    GLuint glassPicture = 0, glassFbo = 0, glassVao = 0, glassBuffer = 0;
    std::vector<GLfloat> glassData;
    void DrawParticles(CRenderDevice& device, const RenderEvent& e);
    // The particles' instances: centre and turn, size, colour (ten floats each).
    GLuint particleVao = 0, particleBuffer = 0;
    std::vector<GLfloat> particleData;
    void DrawBloom(CRenderDevice& device, ITexture* source, const SBloom& bloom);
    // The flare's sprites added over the bound target, each by the sun's openness in the
    // scene's depth (`depth`'s, read as SceneDepthFor gives it).
    void DrawFlare(CRenderDevice& device, const RenderEvent& e, ITexture* depth);
    void MeasureLuminance(CRenderDevice& device, ITexture* picture);
    // Binds the texture as the only target, the whole of it in the viewport.
    void BindTextureTarget(ITexture* t);
    // The depth a post effect reads for the texture of that serial: a depth buffer (as it is,
    // or a multisampled one's copy); for a picture of the depth as colour (which no program
    // here writes: it holds at most its clear), the depth buffer the scene last drew with; 0
    // for none.
    GLuint SceneDepthFor(CRenderDevice& device, uint32_t serial);
    uint32_t lastDepthSerial = 0; // the depth buffer last bound for drawing
    uint64_t depthBindings = 0;   // draws' bindings of a depth buffer since the start
    uint64_t depthCopies = 0;     // copies of a depth target made for the effects
    static constexpr uint32_t kDisplayDepthSerial = 0xFFFFFFFFu; // ... the display's own
    // A readable depth target of that serial as the scene left it (its texture, or a
    // multisampled one's copy); 0 when the GPU holds no such target. Leaves the read and draw
    // framebuffers unbound. The device's own depth buffer at the display's size is the
    // display's: a serial of it reads the display's depth.
    GLuint ReadableDepthOf(CRenderDevice& device, uint32_t serial);
    void DrawBuffers(CRenderDevice& device, const RenderEvent& e, ITexture* source);
    void DrawPass(CRenderDevice& device, const RenderEvent& e);
    // The pass's program in the variant `variant` (GlEffectVariant's key), compiled at its
    // first use.
    Program* ProgramOf(const CEffect* effect, const CEffect::Pass& pass, uint32_t variant, bool& fallback);
    // The variant of the pass's program its engine values and textures call for (0 while
    // variants are off).
    uint32_t VariantOf(CRenderDevice& device, const SPassRecord& record, const CEffect::Pass& pass,
                       const uint8_t* engine, uint32_t engineBytes);
    Program* UsePass(CRenderDevice& device, const SPassRecord& record, const CEffect::Pass& pass, const uint8_t* engine,
                     uint32_t engineBytes, const SBufferDraw* d);
    void BindAttributes(const Program& program, const SBufferDraw& d);
    GLuint BufferOf(uint64_t key, uint32_t version, const uint8_t* data, uint64_t bytes, GLenum target);
    GLuint SamplerOf(CEffect::eFilter filter, CEffect::eAddress address);
    // Deletes the texture's GPU copies and the framebuffers that name it (as a colour or as
    // the depth); false when the GPU held none of it.
    bool DropTexture(uint32_t serial);
    // What died since the last present, deleted.
    void Bury(const std::vector<GpuDeathQueue::SDeath>& deaths);
    void Evict();
};

static std::string CompileLog(GLuint object, bool program)
{
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(length > 0 ? length : 1), '\0');
    if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    // The compiler's first line is the one that says what went wrong.
    const size_t end = log.find('\n');
    return log.substr(0, end == std::string::npos ? log.find('\0') : end);
}

bool GlRenderBackend::Impl::Compile(Program& program, const std::string& vertex, const std::string& fragment,
                                    const std::string& name, std::string* error)
{
    const auto stage = [&](GLenum kind, const std::string& text, GLuint& out) {
        out = glCreateShader(kind);
        const char* source = text.c_str();
        glShaderSource(out, 1, &source, nullptr);
        glCompileShader(out);
        GLint ok = 0;
        glGetShaderiv(out, GL_COMPILE_STATUS, &ok);
        if (ok) return true;
        if (error)
            *error = name + ": the " + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     " stage does not compile: " + CompileLog(out, false);
        return false;
    };
    GLuint vs = 0, fs = 0;
    const bool compiled = stage(GL_VERTEX_SHADER, vertex, vs) && stage(GL_FRAGMENT_SHADER, fragment, fs);
    if (compiled) {
        program.id = glCreateProgram();
        glAttachShader(program.id, vs);
        glAttachShader(program.id, fs);
        glLinkProgram(program.id);
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!compiled) return false;
    GLint linked = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
    if (linked) return true;
    if (error) *error = name + ": the program does not link: " + CompileLog(program.id, true);
    glDeleteProgram(program.id);
    program.id = 0;
    return false;
}

bool GlRenderBackend::Impl::CompileEffect(Program& program, const CEffect::Program& source, std::string* error,
                                         const std::string& variant)
{
    std::string header = std::string("#version 330 core\n#define ENGINE_DEPTH_ZERO_TO_ONE ") + (zeroToOne ? "1" : "0") +
                         "\n" + variant;
    for (const auto& define : source.defines)
        header += "#define " + std::string(define.first.c_str()) + " " + std::string(define.second.c_str()) + "\n";
    const std::string vertex = header + "#define main EngineMain\n" + source.vertex.c_str() + kVertexEpilogue;
    const std::string fragment = header + source.fragment.c_str();
    return Compile(program, vertex, fragment, source.file.c_str(), error);
}

GlRenderBackend::GlRenderBackend(GameWindow* window) : m_impl(std::make_unique<Impl>()), m_pWindow(window)
{
    m_impl->owner = this;
}

GlRenderBackend::~GlRenderBackend()
{
    TextureReadBack::Instance().ClearReader(this);
    GpuDeathQueue::Instance().Leave(this);
    Impl& g = *m_impl;
    if (!g.vao) return;
    // The context's debug output goes back to whoever had it (another backend in the window).
    if (g.debugOutput) {
        const void* param = nullptr;
        glGetPointerv(GL_DEBUG_CALLBACK_USER_PARAM, const_cast<void**>(&param));
        if (param == this) glDebugMessageCallback(g.previousCallback, g.previousParam);
    }
    for (auto& t : g.textures) {
        glDeleteTextures(1, &t.second.id);
        if (t.second.multisampled) glDeleteRenderbuffers(1, &t.second.multisampled);
    }
    if (g.copyRead) glDeleteFramebuffers(1, &g.copyRead);
    if (g.copyDraw) glDeleteFramebuffers(1, &g.copyDraw);
    if (g.depthRead) glDeleteFramebuffers(1, &g.depthRead);
    if (g.colourClearFbo) glDeleteFramebuffers(1, &g.colourClearFbo);
    if (g.depthDraw) glDeleteFramebuffers(1, &g.depthDraw);
    for (auto& d : g.depths) {
        Impl::DeleteDepthTarget(d.second);
        if (d.second.copy) glDeleteTextures(1, &d.second.copy);
    }
    for (auto& b : g.buffers) glDeleteBuffers(1, &b.second.id);
    for (auto& f : g.framebuffers) glDeleteFramebuffers(1, &f.second);
    for (Program* p : {&g.defaults[0], &g.defaults[1], &g.defaults[2], &g.defaults[3], &g.sprite, &g.quad, &g.fallback, &g.vignette, &g.motionBlur, &g.haze, &g.hazedCopy, &g.bloomBright, &g.bloomBrightPairs, &g.bloomSpread, &g.bloomSpreadFiltered, &g.rain, &g.lensDrops, &g.lensDropsBent, &g.flare})
        if (p->id) glDeleteProgram(p->id);
    for (auto& [steps, p] : g.gradedCopies)
        if (p.id) glDeleteProgram(p.id);
    for (Program& p : g.occlusionTerms)
        if (p.id) glDeleteProgram(p.id);
    for (Program& p : g.occlusionComposites)
        if (p.id) glDeleteProgram(p.id);
    if (g.depthInversion.id) glDeleteProgram(g.depthInversion.id);
    if (g.occlusionTileLeast.id) glDeleteProgram(g.occlusionTileLeast.id);
    if (g.occlusionTexture) glDeleteTextures(1, &g.occlusionTexture);
    if (g.occlusionFbo) glDeleteFramebuffers(1, &g.occlusionFbo);
    if (g.shadowDepthFbo) glDeleteFramebuffers(1, &g.shadowDepthFbo);
    if (g.shadowCompareSampler) glDeleteSamplers(1, &g.shadowCompareSampler);
    if (g.shadowDepthToColour.id) glDeleteProgram(g.shadowDepthToColour.id);
    if (g.occlusionTiles) glDeleteTextures(1, &g.occlusionTiles);
    if (g.occlusionTileFbo) glDeleteFramebuffers(1, &g.occlusionTileFbo);
    if (g.blurScratch) glDeleteTextures(1, &g.blurScratch);
    for (int i = 0; i < 2; ++i) {
        if (g.bloomHalves[i]) glDeleteTextures(1, &g.bloomHalves[i]);
        if (g.bloomHalfFbos[i]) glDeleteFramebuffers(1, &g.bloomHalfFbos[i]);
    }
    if (g.blurFbo) glDeleteFramebuffers(1, &g.blurFbo);
    if (g.glowStretchFbo) glDeleteFramebuffers(1, &g.glowStretchFbo);
    for (auto& p : g.passPrograms)
        if (p.second.program.id) glDeleteProgram(p.second.program.id);
    for (auto& sampler : g.samplers) glDeleteSamplers(1, &sampler.second);
    glDeleteTextures(1, &g.white);
    glDeleteTextures(1, &g.displayColour);
    glDeleteTextures(1, &g.displayDepth);
    glDeleteFramebuffers(1, &g.displayFbo);
    glDeleteFramebuffers(1, &g.displayColourFbo);
    glDeleteBuffers(1, &g.vertexStream);
    glDeleteBuffers(1, &g.indexStream);
    if (g.uiMatrixStream) glDeleteBuffers(1, &g.uiMatrixStream);
    for (GLuint b : g.streamBuffers)
        if (b) glDeleteBuffers(1, &b);
    glDeleteVertexArrays(1, &g.vao);
    if (g.dropBuffer) glDeleteBuffers(1, &g.dropBuffer);
    if (g.dropVao) glDeleteVertexArrays(1, &g.dropVao);
    if (g.glassBuffer) glDeleteBuffers(1, &g.glassBuffer);
    if (g.glassVao) glDeleteVertexArrays(1, &g.glassVao);
    if (g.glassFbo) glDeleteFramebuffers(1, &g.glassFbo);
    if (g.glassPicture) glDeleteTextures(1, &g.glassPicture);
    if (g.glassBends) glDeleteTextures(1, &g.glassBends);
    if (g.underDropsFbo) glDeleteFramebuffers(1, &g.underDropsFbo);
    if (g.underDrops) glDeleteTextures(1, &g.underDrops);
    if (g.lensDropsOnGlass.id) glDeleteProgram(g.lensDropsOnGlass.id);
    if (g.rainBuffer) glDeleteBuffers(1, &g.rainBuffer);
    if (g.rainVao) glDeleteVertexArrays(1, &g.rainVao);
    if (g.particleBuffer) glDeleteBuffers(1, &g.particleBuffer);
    if (g.particleVao) glDeleteVertexArrays(1, &g.particleVao);
}

void GlRenderBackend::NoteDriverMessage(bool error, const char* text)
{
    if (!error) return;
    // The first one is said at once (a run that goes on drawing may never end cleanly).
    if (m_errors++ == 0) std::fprintf(stderr, "render: OpenGL error: %s\n", text ? text : "");
    m_lastError = text ? text : "";
}

bool GlRenderBackend::Initialize(uint32_t displayWidth, uint32_t displayHeight, std::string* error,
                                 const SGlFeatures& allowed)
{
    Impl& g = *m_impl;
    if (epoxy_gl_version() < 33) {
        if (error) *error = "the OpenGL driver offers no version 3.3";
        return false;
    }
    g.debugOutput = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_KHR_debug");
    if (g.debugOutput) {
        glEnable(GL_DEBUG_OUTPUT);
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        void* callback = nullptr;
        void* param = nullptr;
        glGetPointerv(GL_DEBUG_CALLBACK_FUNCTION, &callback);
        glGetPointerv(GL_DEBUG_CALLBACK_USER_PARAM, &param);
        g.previousCallback = reinterpret_cast<GLDEBUGPROC>(callback);
        g.previousParam = param;
        glDebugMessageCallback(&OnDebugMessage, this);
    }
    m_features.s3tc = allowed.s3tc && epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    // Depth 0..1 as the device gives it: the clipper keeps it and the programs leave it as it
    // is, for the precision of the far range. The context's setting is made either way (an
    // earlier backend in the same window may have changed it).
    const bool clipControl = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    m_features.clipControl = allowed.clipControl && clipControl;
    if (clipControl) glClipControl(GL_LOWER_LEFT, m_features.clipControl ? GL_ZERO_TO_ONE : GL_NEGATIVE_ONE_TO_ONE);
    g.s3tc = m_features.s3tc;
    g.zeroToOne = m_features.clipControl;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertexStream);
    glGenBuffers(1, &g.indexStream);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &g.white);
    glBindTexture(GL_TEXTURE_2D, g.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    g.displayWidth = displayWidth;
    g.displayHeight = displayHeight;
    glGenTextures(1, &g.displayColour);
    glBindTexture(GL_TEXTURE_2D, g.displayColour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(displayWidth), GLsizei(displayHeight), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glGenTextures(1, &g.displayDepth);
    Impl::DepthTextureStorage(g.displayDepth, displayWidth, displayHeight);
    glGenFramebuffers(1, &g.displayFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.displayFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.displayColour, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, g.displayDepth, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "the display buffer cannot be drawn into";
        return false;
    }
    glGenFramebuffers(1, &g.displayColourFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.displayColourFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.displayColour, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, g.displayFbo);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    g.targetWidth = displayWidth;
    g.targetHeight = displayHeight;
    for (uint32_t t = 0; t < 4; ++t)
        if (!g.CompileEffect(g.defaults[t], *EffectWrapper::GetProgram(EffectWrapper::kTechniqueTextured + t), error))
            return false;
    // Without them each matrix keeps draws of its own.
    for (uint32_t t = 0; t < 4; ++t) {
        CEffect::Program perVertex;
        if (UiProgramWithMatrixPerVertex(*EffectWrapper::GetProgram(EffectWrapper::kTechniqueTextured + t), perVertex) &&
            !g.CompileEffect(g.uiMatrixPrograms[t], perVertex, nullptr))
            g.uiMatrixPrograms[t] = Program();
    }
    glGenBuffers(1, &g.uiMatrixStream);
    // Sprites, quads and copies lie at the middle of the depth range either way.
    const std::string version = "#version 330 core\n";
    const std::string flat = version + "#define SPRITE_DEPTH " + (g.zeroToOne ? "0.5" : "0.0") + "\n";
    if (!g.Compile(g.sprite, flat + kSpriteVertex, version + kSpriteFragment, "sprite", error)) return false;
    if (!g.Compile(g.quad, flat + kQuadVertex, version + kSpriteFragment, "quad", error)) return false;
    // The graded copies of every step, with and without the haze (and the storm with it); the
    // others as they are asked for.
    g.gradedVertex = flat + kPixelPointVertex;
    g.flatPrefix = flat;
    for (const uint32_t steps : {uint32_t(Impl::kGradeEveryStep), Impl::kGradeEveryStep | Impl::kGradeHaze,
                                 Impl::kGradeEveryStep | Impl::kGradeHaze | Impl::kGradeStorm})
        if (!g.GradedCopy(steps).id) {
            if (error) *error = g.gradedError;
            return false;
        }
    if (!g.Compile(g.motionBlur, flat + kPixelPointVertex, version + kMotionBlurFunctions + kMotionBlurFragment, "motion blur",
                   error))
        return false;
    g.blurredGradedVertex = flat + kBlurredGradeVertex;
    if (!g.Compile(g.vignette, flat + kSpriteVertex, version + kVignetteFragment, "vignette", error)) return false;
    // The haze passes of their own may lay the storm over a plain copy.
    const std::string storm = "#define HAZE_STORM\n";
    if (!g.Compile(g.haze, flat + kPixelPointVertex, version + storm + kScenePoint + kHazeFunctions + kHazeFragment, "haze", error))
        return false;
    if (!g.Compile(g.rain, flat + kRainVertex, version + kRainFragment, "rain", error)) return false;
    if (!g.Compile(g.depthInversion, flat + kSpriteVertex, version + kDepthInversionFragment, "depth inversion", error))
        return false;
    if (!g.Compile(g.lensDrops, flat + kLensDropsVertex, version + kLensDropsFragment, "lens drops", error)) return false;
    const std::string bent = "#define BENT_OVER_LENS\n";
    if (!g.Compile(g.lensDropsBent, flat + bent + kLensDropsVertex, version + bent + kLensDropsFragment, "bent lens drops",
                   error))
        return false;
    const std::string glassDepth = std::string("#define GLASS_DEPTH_ZERO_TO_ONE ") + (g.zeroToOne ? "1" : "0") + "\n";
    if (!g.Compile(g.lensDropsOnGlass, version + glassDepth + kLensDropsOnGlassVertex, version + kLensDropsOnGlassFragment,
                   "lens drops on glass", error))
        return false;
    if (!g.Compile(g.flare, flat + kFlareVertex, version + kFlareFragment, "flare", error)) return false;
    if (!g.Compile(g.flareGlow, flat + kFlareVertex, version + kFlareGlowFragment, "flare glow", error)) return false;
    if (!g.Compile(g.flareMeasure, version + kFlareOcclusionVertex, version + kFlareOcclusionFragment, "flare measure", error))
        return false;
    if (!g.Compile(g.shadowDepthToColour, version + kFlareOcclusionVertex, version + kShadowDepthToColourFragment,
                   "shadow depths to colour", error))
        return false;
    if (!g.Compile(g.luminanceMeasure, version + kFlareOcclusionVertex, version + kLuminanceMeasureFragment,
                   "luminance measure", error))
        return false;
    if (!g.Compile(g.hazedCopy, flat + kPixelPointVertex, version + "#define HAZED_COPY\n" + storm + kScenePoint + kHazeFunctions + kHazeFragment,
                   "hazed copy", error))
        return false;
    if (!g.Compile(g.bloomBright, flat + kSpriteVertex, version + kBloomBrightFragment, "bloom", error)) return false;
    if (!g.Compile(g.bloomBrightPairs, flat + kSpriteVertex, version + "#define BLOOM_BRIGHT_PAIRS\n" + kBloomBrightFragment,
                   "bloom in pairs", error))
        return false;
    if (!g.Compile(g.bloomSpread, flat + kSpriteVertex, version + kBloomSpreadFragment, "bloom spread", error))
        return false;
    if (!g.Compile(g.bloomSpreadFiltered, flat + kSpriteVertex, version + "#define BLOOM_SPREAD_FILTERED\n" + kBloomSpreadFragment,
                   "bloom spread filtered", error))
        return false;
    CEffect::Program fallback;
    fallback.file = "fallback";
    fallback.vertex = kFallbackVertex;
    fallback.fragment = kFallbackFragment;
    if (!g.CompileEffect(g.fallback, fallback, error)) return false;
    CEffect::Program particles;
    particles.file = "particles";
    particles.vertex = kParticlesVertex;
    particles.fragment = kParticlesFragment;
    if (!g.CompileEffect(g.particles, particles, error)) return false;
    CEffect::Program caster;
    caster.file = "shadow caster";
    caster.vertex = kCasterVertex;
    caster.fragment = kCasterFragment;
    if (!g.CompileEffect(g.caster, caster, error)) return false;
    // Textures only the GPU holds are read back here, on this thread, for the other threads
    // that ask (a photo saved on the loading thread).
    TextureReadBack::Instance().SetReader(this, [this](const ITexture* t, std::vector<uint8_t>& rgba, uint32_t& w,
                                                       uint32_t& h) { return ReadTexture(t, rgba, w, h); });
    // Objects dying from now on leave their GPU copies to this backend's next present.
    GpuDeathQueue::Instance().Listen(this);
    return true;
}

bool GlRenderBackend::SetVSync(int interval)
{
    m_bVSync = m_pWindow && m_pWindow->SetSwapInterval(interval) && interval > 0;
    if (interval > 0 && !m_bVSync)
        std::fprintf(stderr, "render: the display refuses to wait for its refresh; the engine paces the frames\n");
    return m_bVSync || interval == 0;
}

GLuint GlRenderBackend::Impl::TextureOf(ITexture* t)
{
    if (!t) return white;
    if (t->IsDepthBuffer()) return white;
    if (pendingColourClear.held) PayColourClear(t->GetSerial());
    if (owedInversion.held) PayOwedInversion(t->GetSerial());
    if (!shadowDepthHeld.empty()) SettleShadowDepth(t->GetSerial());
    GlTexture& gt = textures[t->GetSerial()];
    gt.lastFrame = frame;
    if (gt.target) return gt.id;
    if (gt.id && gt.version == t->GetContentVersion()) return gt.white ? white : gt.id;
    if (!gt.id) glGenTextures(1, &gt.id);
    gt.version = t->GetContentVersion();
    gt.width = t->GetWidth();
    gt.height = t->GetHeight();
    glBindTexture(GL_TEXTURE_2D, gt.id);
    // Levels as the texture keeps them: DXT ones compressed as they are when the driver takes
    // S3TC (whole blocks on the first level), every other decoded to 8-bit colour; the first
    // level missing (nothing loaded, a render target never drawn) shows white.
    const GLenum compressed = s3tc && gt.width % 4 == 0 && gt.height % 4 == 0 ? CompressedFormat(t->GetFormat()) : 0;
    gt.compressed = compressed != 0;
    uint32_t levels = 0;
    for (uint32_t level = 0; level < t->GetLevels(); ++level) {
        const uint8_t* data = t->GetLevelData(level);
        if (!data) break;
        const uint32_t w = t->GetLevelWidth(level), h = t->GetLevelHeight(level);
        const uint64_t bytes = t->GetLevelBytes(level);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (compressed) {
            if (bytes != TextureLevelBytes(t->GetFormat(), w, h)) break;
            glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), compressed, GLsizei(w), GLsizei(h), 0, GLsizei(bytes),
                                   data);
        } else {
            decoded.resize(size_t(w) * h * 4);
            if (!TextureDecode(t->GetFormat(), w, h, data, size_t(bytes), decoded.data())) break;
            glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, GLsizei(w), GLsizei(h), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         decoded.data());
        }
        if (level == 0) gt.identityTable = IsIdentityTable(t->GetFormat(), w, h, data, size_t(bytes));
        ++levels;
    }
    gt.white = levels == 0;
    if (gt.white) return white;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return gt.id;
}

GlTexture& GlRenderBackend::Impl::TargetOf(ITexture* t)
{
    if (pendingColourClear.held && t->GetSerial() != colourClearTakingIn) PayColourClear(t->GetSerial());
    GlTexture& gt = textures[t->GetSerial()];
    gt.lastFrame = frame;
    if (gt.target && gt.width == t->GetWidth() && gt.height == t->GetHeight()) return gt;
    if (!gt.id) glGenTextures(1, &gt.id);
    gt.target = true;
    gt.white = false;
    gt.compressed = false;
    gt.width = t->GetWidth();
    gt.height = t->GetHeight();
    glBindTexture(GL_TEXTURE_2D, gt.id);
    const bool single = t->GetFormat() == kFormatDepthAsColor || t->GetFormat() == kFormatInvertedDepth ||
                        t->GetFormat() == kFormatHeightMap;
    glTexImage2D(GL_TEXTURE_2D, 0, single ? GL_R32F : GL_RGBA8, GLsizei(gt.width), GLsizei(gt.height), 0,
                 single ? GL_RED : GL_RGBA, single ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gt.converted = false;
    gt.samples = single ? 0 : SamplesOf(t->GetMultisample());
    if (gt.samples > 0) {
        if (!gt.multisampled) glGenRenderbuffers(1, &gt.multisampled);
        glBindRenderbuffer(GL_RENDERBUFFER, gt.multisampled);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, gt.samples, GL_RGBA8, GLsizei(gt.width), GLsizei(gt.height));
    }
    return gt;
}

GlDepth& GlRenderBackend::Impl::DepthOf(ITexture* t)
{
    GlDepth& d = depths[t->GetSerial()];
    if (d.id && d.width == t->GetWidth() && d.height == t->GetHeight()) return d;
    const GLsizei samples = SamplesOf(t->GetMultisample());
    // A target that turns from one kind to the other is made anew: the framebuffers that
    // named the old one go with it.
    if (d.id && d.texture != (samples == 0)) {
        DeleteDepthTarget(d);
        d.id = 0;
        DropFramebuffersNaming(t->GetSerial());
    }
    d.texture = samples == 0;
    if (!d.id && d.texture) glGenTextures(1, &d.id);
    if (!d.id && !d.texture) glGenRenderbuffers(1, &d.id);
    d.width = t->GetWidth();
    d.height = t->GetHeight();
    d.samples = samples;
    if (d.texture) {
        DepthTextureStorage(d.id, d.width, d.height);
    } else {
        glBindRenderbuffer(GL_RENDERBUFFER, d.id);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, d.samples, GL_DEPTH24_STENCIL8, GLsizei(d.width),
                                         GLsizei(d.height));
    }
    return d;
}

void GlRenderBackend::Impl::DepthTextureStorage(GLuint id, uint32_t width, uint32_t height)
{
    // Read texel for texel by the effects, as depth (not compared).
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, GLsizei(width), GLsizei(height), 0, GL_DEPTH_STENCIL,
                 GL_UNSIGNED_INT_24_8, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderBackend::Impl::DeleteDepthTarget(GlDepth& d)
{
    if (d.texture) glDeleteTextures(1, &d.id);
    else glDeleteRenderbuffers(1, &d.id);
}

void GlRenderBackend::Impl::DropFramebuffersNaming(uint32_t serial)
{
    for (auto f = framebuffers.begin(); f != framebuffers.end();) {
        bool names = false;
        for (uint32_t named : f->first) names |= named == serial;
        if (names) {
            if (pendingStencil.held && pendingStencil.framebuffer == f->second) FlushStencilClear();
            glDeleteFramebuffers(1, &f->second);
            f = framebuffers.erase(f);
        } else {
            ++f;
        }
    }
}

void GlRenderBackend::Impl::ReattachFramebuffersNaming(uint32_t serial)
{
    const auto found = textures.find(serial);
    if (found == textures.end() || (found->second.multisampled && found->second.samples > 0)) {
        DropFramebuffersNaming(serial);
        return;
    }
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    for (const auto& [key, fbo] : framebuffers)
        for (uint32_t i = 0; i < 4; ++i)
            if (key[i] == serial) {
                glBindFramebuffer(GL_FRAMEBUFFER, fbo);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, found->second.id, 0);
            }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
}

void GlRenderBackend::Impl::BindTargets(CRenderDevice& device, bool withDepth)
{
    ITexture* colour = device.GetBoundColor(0);
    ITexture* depth = withDepth ? device.GetBoundDepth() : nullptr;
    if (!shadowDepthHeld.empty()) {
        // A held map stays held only for its caster's draw into it and its own depth.
        const uint32_t kept = shadowDepthKept;
        auto keeps = shadowDepthHeld.find(kept);
        const bool keeping = keeps != shadowDepthHeld.end() && colour && colour->GetSerial() == kept &&
                             device.GetBoundCount() == 1 && depth && depth->GetSerial() == keeps->second;
        for (uint32_t i = 0; i < device.GetBoundCount() && i < 4; ++i)
            if (ITexture* c = device.GetBoundColor(i); c && !(keeping && c->GetSerial() == kept))
                SettleShadowDepthsNaming(c->GetSerial());
        if (ITexture* d = device.GetBoundDepth(); d && !keeping) SettleShadowDepthsNaming(d->GetSerial());
    }
    if (depth) ++depthBindings;
    const bool intoDisplay = DrawsIntoDisplay(device);
    if (intoDisplay && pendingDisplayColour.held && !displayColourTakingIn) PayDisplayColourClear();
    if (intoDisplay && !withDepth) {
        glBindFramebuffer(GL_FRAMEBUFFER, displayColourFbo);
        targetWidth = displayWidth;
        targetHeight = displayHeight;
        return;
    }
    if (intoDisplay) {
        // Drawing into the display tests against the display's own depth, whatever is bound.
        if (depth) lastDepthSerial = kDisplayDepthSerial;
        glBindFramebuffer(GL_FRAMEBUFFER, displayFbo);
        targetWidth = displayWidth;
        targetHeight = displayHeight;
        return;
    }
    std::array<uint32_t, 5> key{};
    const uint32_t count = device.GetBoundCount() < 4 ? device.GetBoundCount() : 4;
    for (uint32_t i = 0; i < count; ++i) key[i] = device.GetBoundColor(i) ? device.GetBoundColor(i)->GetSerial() : 0;
    key[4] = depth ? depth->GetSerial() : 0;
    GLuint& fbo = framebuffers[key];
    const bool made = fbo != 0;
    if (!made) glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    targetWidth = colour->GetWidth();
    targetHeight = colour->GetHeight();
    GLenum buffers[4] = {GL_NONE, GL_NONE, GL_NONE, GL_NONE};
    for (uint32_t i = 0; i < count; ++i) {
        ITexture* c = device.GetBoundColor(i);
        if (!c) continue;
        GlTexture& gt = TargetOf(c);
        if (!made && gt.multisampled && gt.samples > 0)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_RENDERBUFFER, gt.multisampled);
        else if (!made)
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, gt.id, 0);
        buffers[i] = GL_COLOR_ATTACHMENT0 + i;
    }
    if (depth) lastDepthSerial = depth->GetSerial();
    if (made) return;
    ++framebuffersMade;
    glDrawBuffers(GLsizei(count), buffers);
    if (depth == device.GetDepthStencilBuffer(0) && depth && depth->GetWidth() == displayWidth &&
        depth->GetHeight() == displayHeight) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, displayDepth, 0);
    } else if (depth) {
        const GlDepth& d = DepthOf(depth);
        if (d.texture) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, d.id, 0);
        else glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d.id);
    }
}

void GlRenderBackend::Impl::ApplyViewport(const SViewport& v)
{
    // A viewport reaching past the target is cut to it.
    const uint32_t x = v.X < targetWidth ? v.X : targetWidth, y = v.Y < targetHeight ? v.Y : targetHeight;
    uint32_t w = v.Width ? v.Width : targetWidth - x, h = v.Height ? v.Height : targetHeight - y;
    if (x + w > targetWidth) w = targetWidth - x;
    if (y + h > targetHeight) h = targetHeight - y;
    glViewport(GLint(x), GLint(y), GLsizei(w), GLsizei(h));
    glDepthRange(v.MinZ, v.MaxZ);
}

void GlRenderBackend::Impl::ApplyStates(CRenderDevice& device)
{
    using namespace RenderStates;
    const auto state = [&](uint32_t family, uint32_t code) { return device.GetRenderState(family, code); };
    // A depth or stencil tested or written has its held clear first.
    if (state(kPixelTest, kDepthTest) || state(kPixelTest, kStencilEnable)) FlushDisplayDepthClearForDrawnFramebuffer();
    if (state(kPixelTest, kStencilEnable)) FlushStencilClear();
    // Scissor.
    if (state(kPixelTest, kScissorTest)) {
        const SViewport& s = device.GetScissorRect();
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(s.X), GLint(s.Y), GLsizei(s.Width), GLsizei(s.Height));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // Colour write: red 1, green 2, blue 4, alpha 8 (0: only depth and stencil are written).
    const uint32_t mask = state(kPixelTest, kColourWrite);
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    // Depth.
    if (state(kPixelTest, kDepthTest)) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunction(state(kPixelTest, kDepthFunction)));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(state(kPixelTest, kDepthWrite) ? GL_TRUE : GL_FALSE);
    // Stencil (masks of 0, the device's start, take every bit).
    if (state(kPixelTest, kStencilEnable)) {
        glEnable(GL_STENCIL_TEST);
        const uint32_t readMask = state(kPixelTest, kStencilMask), writeMask = state(kPixelTest, kStencilWriteMask);
        glStencilFunc(CompareFunction(state(kPixelTest, kStencilFunction)), GLint(state(kPixelTest, kStencilReference)),
                      readMask ? readMask : 0xFFu);
        glStencilOp(StencilOperation(state(kPixelTest, kStencilFail)),
                    StencilOperation(state(kPixelTest, kStencilDepthFail)),
                    StencilOperation(state(kPixelTest, kStencilPass)));
        glStencilMask(writeMask ? writeMask : 0xFFu);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    // Blending.
    if (state(kBlend, kBlendEnable)) {
        glEnable(GL_BLEND);
        const GLenum source = BlendFactor(state(kBlend, kBlendSource));
        const GLenum target = BlendFactor(state(kBlend, kBlendDestination));
        const GLenum equation = BlendEquation(state(kBlend, kBlendOperation));
        if (state(kBlend, kBlendSeparateAlpha)) {
            glBlendFuncSeparate(source, target, BlendFactor(state(kBlend, kBlendAlphaSource)),
                                BlendFactor(state(kBlend, kBlendAlphaDestination)));
            glBlendEquationSeparate(equation, BlendEquation(state(kBlend, kBlendAlphaOperation)));
        } else {
            glBlendFunc(source, target);
            glBlendEquation(equation);
        }
    } else {
        glDisable(GL_BLEND);
    }
    // Culling: 2 culls clockwise faces, 3 counter-clockwise ones (front faces are clockwise
    // on the picture; every other value culls nothing); turned round while the inverted cull
    // is on (a mirror's picture).
    const uint32_t cull = state(kMisc, kCullMode);
    if (cull == 2 || cull == 3) {
        glEnable(GL_CULL_FACE);
        // Pictures are kept top row first, which turns the winding OpenGL sees.
        glFrontFace(GL_CCW);
        glCullFace((cull == 2) != (state(kMisc, kInvertedCull) != 0) ? GL_FRONT : GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    ApplyViewport(device.GetViewport());
}

void GlRenderBackend::Impl::Clear(CRenderDevice& device, const RenderEvent& e)
{
    // A shadow map's colour and depth cleared to the far plane: its depth alone holds it from
    // now on (the colour's red is the depth), until something else uses either.
    ITexture* map = device.GetBoundCount() == 1 ? device.GetBoundColor(0) : nullptr;
    ITexture* mapDepth = device.GetBoundDepth();
    const bool farPlane = shadowDepthCompare && map && mapDepth && map->GetFormat() == kFormatDepthAsColor &&
                          (e.flags & kClearColor) && (e.flags & kClearDepth) && e.z == 1.0f && e.colour.r == 255 &&
                          mapDepth != device.GetDepthStencilBuffer(0) && map != device.GetDisplayBuffer(0, 0, 0) &&
                          mapDepth->GetWidth() == map->GetWidth() && mapDepth->GetHeight() == map->GetHeight() &&
                          SamplesOf(mapDepth->GetMultisample()) == 0 && SamplesOf(map->GetMultisample()) == 0;
    if (farPlane) shadowDepthKept = map->GetSerial();
    if (farPlane && !shadowDepthHeld.count(map->GetSerial())) shadowDepthHeld[map->GetSerial()] = mapDepth->GetSerial();
    // A picture whose colour clear is held, cleared again: taken in below if this covers it.
    ITexture* picture = device.GetBoundCount() == 1 ? device.GetBoundColor(0) : nullptr;
    if (picture == device.GetDisplayBuffer(0, 0, 0)) picture = nullptr;
    colourClearTakingIn = pendingColourClear.held && picture && picture->GetSerial() == pendingColourClear.serial
                              ? picture->GetSerial()
                              : 0u;
    const bool intoDisplay = DrawsIntoDisplay(device);
    displayColourTakingIn = intoDisplay && pendingDisplayColour.held;
    BindTargets(device);
    const uint32_t takingIn = colourClearTakingIn;
    colourClearTakingIn = 0;
    const bool displayTakingIn = displayColourTakingIn;
    displayColourTakingIn = false;
    shadowDepthKept = 0;
    // A clear covers the viewport, and of it the scissor rectangle while the test is on.
    const SViewport& v = device.GetViewport();
    int32_t x0 = int32_t(v.X), y0 = int32_t(v.Y);
    int32_t x1 = int32_t(v.X + (v.Width ? v.Width : targetWidth)), y1 = int32_t(v.Y + (v.Height ? v.Height : targetHeight));
    if (device.GetRenderState(RenderStates::kPixelTest, RenderStates::kScissorTest)) {
        const SViewport& s = device.GetScissorRect();
        x0 = std::max(x0, int32_t(s.X));
        y0 = std::max(y0, int32_t(s.Y));
        x1 = std::min(x1, int32_t(s.X + s.Width));
        y1 = std::min(y1, int32_t(s.Y + s.Height));
    }
    const bool wholePicture = x0 <= 0 && y0 <= 0 && x1 >= int32_t(targetWidth) && y1 >= int32_t(targetHeight);
    if (takingIn) {
        if (wholePicture && (e.flags & kClearColor)) {
            pendingColourClear.held = false;
            ++colourClearsTakenIn;
        } else {
            PayColourClear(takingIn);
        }
    }
    const bool wholeDisplay = x0 <= 0 && y0 <= 0 && x1 >= int32_t(displayWidth) && y1 >= int32_t(displayHeight);
    if (displayTakingIn) {
        if (wholeDisplay && (e.flags & kClearColor)) {
            pendingDisplayColour.held = false;
            ++displayColourClearsTakenIn;
        } else {
            PayDisplayColourClear();
        }
    }
    if (x1 <= x0 || y1 <= y0) return;
    uint32_t clearFlags = e.flags;
    // The whole display's colour: held.
    if (displayColourClearHolding && intoDisplay && wholeDisplay && (clearFlags & kClearColor)) {
        PendingDisplayColourClear& c = pendingDisplayColour;
        c.held = true;
        c.colour[0] = e.colour.r / 255.0f;
        c.colour[1] = e.colour.g / 255.0f;
        c.colour[2] = e.colour.b / 255.0f;
        c.colour[3] = e.colour.a / 255.0f;
        clearFlags &= ~uint32_t(kClearColor);
    }
    // The whole of one off-screen picture's colour, no depth or stencil bound: held. Not where
    // something else is held or owed for that picture (their order against the clear stays).
    if (colourClearHolding && picture && !device.GetBoundDepth() && wholePicture && (clearFlags & kClearColor) &&
        !farPlane && !shadowDepthHeld.count(picture->GetSerial())) {
        auto found = textures.find(picture->GetSerial());
        const bool plain = found != textures.end() && found->second.target && !found->second.multisampled &&
                           found->second.samples == 0;
        const uint32_t serial = picture->GetSerial();
        const bool owed = (owedInversion.held && owedInversion.serial == serial) ||
                          (heldInversion.held && heldInversion.serial == serial) ||
                          (pendingBlur.held && (pendingBlur.targetSerial == serial || pendingBlur.sourceSerial == serial)) ||
                          (owedBlur.held && (owedBlur.targetSerial == serial || owedBlur.sourceSerial == serial)) ||
                          (pendingCopy.held && found != textures.end() &&
                           (pendingCopy.texture == found->second.id || pendingCopy.targetTexture == found->second.id));
        if (plain && !owed) {
            if (pendingColourClear.held) PayColourClear(pendingColourClear.serial); // another picture's
            PendingColourClear& c = pendingColourClear;
            c.held = true;
            c.serial = serial;
            c.colour[0] = e.colour.r / 255.0f;
            c.colour[1] = e.colour.g / 255.0f;
            c.colour[2] = e.colour.b / 255.0f;
            c.colour[3] = e.colour.a / 255.0f;
            return;
        }
    }
    if (farPlane) {
        if (x0 == 0 && y0 == 0 && x1 == int32_t(targetWidth) && y1 == int32_t(targetHeight)) {
            clearFlags &= ~uint32_t(kClearColor);
            ++shadowColourWritesLeftOut;
        } else {
            // Part of the map: its colour and depth apart again.
            SettleShadowDepth(map->GetSerial());
            BindTargets(device);
        }
    }
    // The display's depth held: taken in by a clear covering what it holds, else made first.
    GLint drawnInto = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawnInto);
    if (pendingDisplayDepth.held && (clearFlags & (kClearDepth | kClearStencil))) {
        GLint type = GL_NONE, name = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type == GL_TEXTURE)
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        if (type == GL_TEXTURE && GLuint(name) == displayDepth) {
            if (wholeDisplay && (clearFlags & kClearDepth) &&
                ((clearFlags & kClearStencil) || !pendingDisplayDepth.withStencil)) {
                pendingDisplayDepth.held = false;
                ++displayDepthClearsTakenIn;
            } else {
                FlushDisplayDepthClear();
            }
        }
    }
    if (clearFlags & kClearStencil) {
        GLint type = GL_NONE, name = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type != GL_NONE)
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        PendingStencilClear& p = pendingStencil;
        if (p.held && p.attachmentType == type && p.attachment == name) {
            // This clear covers the held one's pixels: that one is needless; else it comes first.
            if (x0 <= p.x && y0 <= p.y && x1 >= p.x + p.width && y1 >= p.y + p.height) {
                p.held = false;
                ++stencilClearsTakenIn;
            } else {
                FlushStencilClear();
            }
        }
        if (!(clearFlags & (kClearColor | kClearDepth)) && type != GL_NONE) {
            if (p.held) FlushStencilClear(); // another buffer's
            GLint framebuffer = 0;
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
            p.held = true;
            p.framebuffer = GLuint(framebuffer);
            p.attachmentType = type;
            p.attachment = name;
            p.x = x0;
            p.y = y0;
            p.width = x1 - x0;
            p.height = y1 - y0;
            p.value = GLint(e.stencil);
            return;
        }
    }
    // The whole display's depth (with its stencil where this clears it): held.
    if (displayDepthClearHolding && GLuint(drawnInto) == displayFbo && displayFbo && wholeDisplay &&
        (clearFlags & kClearDepth)) {
        if (pendingDisplayDepth.held) FlushDisplayDepthClear();
        pendingDisplayDepth.held = true;
        pendingDisplayDepth.withStencil = (clearFlags & kClearStencil) != 0;
        pendingDisplayDepth.z = e.z;
        pendingDisplayDepth.stencil = GLint(e.stencil);
        clearFlags &= ~uint32_t(kClearDepth | kClearStencil);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    GLbitfield bits = 0;
    if (clearFlags & kClearColor) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(e.colour.r / 255.0f, e.colour.g / 255.0f, e.colour.b / 255.0f, e.colour.a / 255.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & kClearDepth) {
        glDepthMask(GL_TRUE);
        glClearDepth(e.z);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearFlags & kClearStencil) {
        glStencilMask(0xFF);
        glClearStencil(GLint(e.stencil));
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    if (bits) glClear(bits);
}

void GlRenderBackend::Impl::PayColourClear(uint32_t serial)
{
    PendingColourClear& c = pendingColourClear;
    if (!c.held || c.serial != serial) return;
    c.held = false;
    // Its texture as it now is (a picture gone or made again has nothing of the clear to keep).
    auto found = textures.find(serial);
    if (found == textures.end() || !found->second.target || !found->second.id || found->second.multisampled) return;
    if (!colourClearFbo) glGenFramebuffers(1, &colourClearFbo);
    ClearColourPuttingBack(colourClearFbo, found->second.id, c.colour);
}

void GlRenderBackend::Impl::ClearColourPuttingBack(GLuint framebuffer, GLuint texture, const GLfloat (&to)[4])
{
    GLint drawn = 0;
    GLint box[4] = {};
    GLboolean mask[4] = {};
    GLfloat colour[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    if (texture) glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(to[0], to[1], to[2], to[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    if (texture) glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawn));
}

void GlRenderBackend::Impl::FlushDisplayDepthClear()
{
    PendingDisplayDepthClear& c = pendingDisplayDepth;
    if (!c.held) return;
    c.held = false;
    GLint drawn = 0, stencilMask = 0, stencilValue = 0;
    GLint box[4] = {};
    GLboolean depthMask = GL_TRUE;
    GLfloat depthValue = 1.0f;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depthValue);
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &stencilValue);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, displayFbo);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearDepth(c.z);
    glClearStencil(c.stencil);
    glClear(GL_DEPTH_BUFFER_BIT | (c.withStencil ? GL_STENCIL_BUFFER_BIT : 0));
    glClearDepth(depthValue);
    glClearStencil(stencilValue);
    glStencilMask(GLuint(stencilMask));
    glDepthMask(depthMask);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawn));
}

bool GlRenderBackend::Impl::DrawnFramebufferHoldsDisplayDepth() const
{
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    if (drawn == 0) return false;
    if (GLuint(drawn) == displayFbo) return true;
    GLint type = GL_NONE, name = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    if (type == GL_TEXTURE)
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    return type == GL_TEXTURE && GLuint(name) == displayDepth;
}

void GlRenderBackend::Impl::FlushDisplayDepthClearForDrawnFramebuffer()
{
    if (pendingDisplayDepth.held && DrawnFramebufferHoldsDisplayDepth()) FlushDisplayDepthClear();
}

void GlRenderBackend::Impl::PayDisplayColourClear()
{
    PendingDisplayColourClear& c = pendingDisplayColour;
    if (!c.held) return;
    c.held = false;
    ClearColourPuttingBack(displayColourFbo, 0, c.colour);
}

void GlRenderBackend::Impl::FlushStencilClear()
{
    PendingStencilClear& p = pendingStencil;
    if (!p.held) return;
    p.held = false;
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, p.framebuffer);
    glEnable(GL_SCISSOR_TEST);
    glScissor(p.x, p.y, p.width, p.height);
    glStencilMask(0xFF);
    glClearStencil(p.value);
    glClear(GL_STENCIL_BUFFER_BIT);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(bound));
}

GLuint GlRenderBackend::Impl::ShadowDepthHolding(uint32_t serial) const
{
    auto held = shadowDepthHeld.find(serial);
    if (held == shadowDepthHeld.end()) return 0;
    auto depth = depths.find(held->second);
    return depth != depths.end() && depth->second.texture ? depth->second.id : 0u;
}

void GlRenderBackend::Impl::SettleShadowDepthsNaming(uint32_t serial)
{
    if (shadowDepthHeld.empty()) return;
    SettleShadowDepth(serial);
    // Settling a map erases its own entry alone, so the walk goes on past it.
    for (auto held = shadowDepthHeld.begin(); held != shadowDepthHeld.end();) {
        const auto [colour, depth] = *held++;
        if (depth == serial) SettleShadowDepth(colour);
    }
}

void GlRenderBackend::Impl::SettleShadowDepth(uint32_t colourSerial)
{
    auto held = shadowDepthHeld.find(colourSerial);
    if (held == shadowDepthHeld.end()) return;
    const GLuint depth = ShadowDepthHolding(colourSerial);
    shadowDepthHeld.erase(held);
    auto colour = textures.find(colourSerial);
    if (!depth || colour == textures.end() || !colour->second.target || !vao) return;
    // Drawn aside from whatever is under way: its framebuffer, states and unit 0 as they were.
    GLint framebuffer = 0, programId = 0, unit = 0, texture = 0, sampler = 0, viewport[4] = {};
    GLboolean mask[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &programId);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    const GLenum switches[5] = {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_BLEND};
    GLboolean on[5] = {};
    for (int i = 0; i < 5; ++i) on[i] = glIsEnabled(switches[i]);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    if (!shadowDepthFbo) glGenFramebuffers(1, &shadowDepthFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowDepthFbo);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour->second.id, 0);
    for (int i = 0; i < 5; ++i) glDisable(switches[i]);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, GLsizei(colour->second.width), GLsizei(colour->second.height));
    glUseProgram(shadowDepthToColour.id);
    glUniform1i(shadowDepthToColour.Uniform("Depth"), 0);
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, depth);
    DrawStrip();
    ++shadowDepthsWrittenOut;
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glBindSampler(0, GLuint(sampler));
    glActiveTexture(GLenum(unit));
    glUseProgram(GLuint(programId));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    for (int i = 0; i < 5; ++i)
        if (on[i]) glEnable(switches[i]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(framebuffer));
}

void GlRenderBackend::Impl::Resolve(CRenderDevice& device)
{
    // Each bound multisampled target's samples, averaged into the texture that is sampled.
    const uint32_t count = device.GetBoundCount() < 4 ? device.GetBoundCount() : 4;
    for (uint32_t i = 0; i < count; ++i) {
        ITexture* c = device.GetBoundColor(i);
        if (!c || c == device.GetDisplayBuffer(0, 0, 0)) continue;
        auto it = textures.find(c->GetSerial());
        if (it == textures.end() || !it->second.multisampled || it->second.samples == 0) continue;
        const GlTexture& gt = it->second;
        if (!copyRead) glGenFramebuffers(1, &copyRead);
        if (!copyDraw) glGenFramebuffers(1, &copyDraw);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, copyRead);
        glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gt.multisampled);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyDraw);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gt.id, 0);
        // The whole picture: neither the scissor nor the colour mask of the last draw holds.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlitFramebuffer(0, 0, GLint(gt.width), GLint(gt.height), 0, 0, GLint(gt.width), GLint(gt.height),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderBackend::Impl::Convert(const ITexture& source, ITexture& target)
{
    SettleShadowDepth(source.GetSerial());
    auto from = textures.find(source.GetSerial());
    if (from == textures.end() || from->second.white || !from->second.id) {
        // A picture never drawn goes up from its pixels first; one without them has nothing.
        TextureOf(const_cast<ITexture*>(&source));
        from = textures.find(source.GetSerial());
        if (from == textures.end() || from->second.white || !from->second.id) return false;
    }
    const GlTexture held = from->second;
    GlTexture& to = textures[target.GetSerial()];
    to.lastFrame = frame;
    if (!to.id) glGenTextures(1, &to.id);
    to.width = target.GetWidth();
    to.height = target.GetHeight();
    to.version = target.GetContentVersion();
    to.target = true;
    to.converted = true;
    to.white = false;
    to.compressed = false;
    glBindTexture(GL_TEXTURE_2D, to.id);
    const uint32_t levels = target.GetLevels() ? target.GetLevels() : 1;
    for (uint32_t level = 0; level < levels; ++level)
        glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, GLsizei(target.GetLevelWidth(level)),
                     GLsizei(target.GetLevelHeight(level)), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (!copyRead) glGenFramebuffers(1, &copyRead);
    if (!copyDraw) glGenFramebuffers(1, &copyDraw);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyDraw);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, to.id, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (held.compressed) {
        // A compressed picture cannot be read as a framebuffer: it is drawn over the target,
        // sampled (filtered as it stretches), nothing tested or blended.
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glViewport(0, 0, GLsizei(to.width), GLsizei(to.height));
        glUseProgram(sprite.id);
        glUniform4f(sprite.Uniform("Rect"), -1.0f, -1.0f, 1.0f, 1.0f);
        DrawTexturedStrip(sprite, held.id, GColor::FromARGB(0xFFFFFFFFu));
        glBindTexture(GL_TEXTURE_2D, to.id);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, copyRead);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, held.id, 0);
        const bool same = held.width == to.width && held.height == to.height;
        glBlitFramebuffer(0, 0, GLint(held.width), GLint(held.height), 0, 0, GLint(to.width), GLint(to.height),
                          GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The finer levels from the copy, as a loaded picture's chain would be.
    if (levels > 1) glGenerateMipmap(GL_TEXTURE_2D);
    // Framebuffers made for the target before hold its old storage's attachment.
    for (auto f = framebuffers.begin(); f != framebuffers.end();) {
        bool names = false;
        for (int i = 0; i < 4; ++i) names |= f->first[size_t(i)] == target.GetSerial();
        if (names) {
            glDeleteFramebuffers(1, &f->second);
            f = framebuffers.erase(f);
        } else {
            ++f;
        }
    }
    return true;
}

void GlRenderBackend::Impl::DrawStrip()
{
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    owner->m_drawCalls++;
    owner->m_triangles += 2;
}

void GlRenderBackend::Impl::DrawTexturedStrip(Program& program, GLuint texture, const GColor& colour)
{
    glUniform4f(program.Uniform("Colour"), colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    glUniform1i(program.Uniform("Texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    DrawStrip();
}

void GlRenderBackend::Impl::DrawRect(GLuint texture, float l, float t, float r, float b, const GColor& colour)
{
    // Target pixels to clip space, the top row first.
    const float w = float(targetWidth), h = float(targetHeight);
    glUseProgram(sprite.id);
    glUniform4f(sprite.Uniform("Rect"), 2.0f * l / w - 1.0f, 2.0f * t / h - 1.0f, 2.0f * r / w - 1.0f,
                2.0f * b / h - 1.0f);
    DrawTexturedStrip(sprite, texture, colour);
}

void GlRenderBackend::Impl::DrawSprite(CRenderDevice& device, const RenderEvent& e, ITexture* source)
{
    BindTargets(device);
    const GLuint texture = TextureOf(source);
    ApplyStates(device);
    // Sprites are placed in target pixels, whatever the viewport.
    glViewport(0, 0, GLsizei(targetWidth), GLsizei(targetHeight));
    const SViewport& r = e.viewport;
    DrawRect(texture, float(r.X), float(r.Y), float(r.X + r.Width), float(r.Y + r.Height), e.colour);
}

void GlRenderBackend::Impl::BeginWholeTarget()
{
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, GLsizei(targetWidth), GLsizei(targetHeight));
}

void GlRenderBackend::Impl::DrawBlit(CRenderDevice& device, ITexture* source, const SColourGrade* grade)
{
    // (The depth first: a multisampled one's copy binds framebuffers of its own.)
    const GLuint focusDepth = grade && grade->HasFocus() ? SceneDepthFor(device, grade->focus.depth->GetSerial()) : 0u;
    // A copy tests no depth, and its focus or a haze joining it reads the scene's.
    BindTargets(device, false);
    const GLuint texture = TextureOf(source);
    // A copy: every pixel of the target, nothing tested or blended; held back a step for a
    // haze that may follow.
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    GLuint targetTexture = 0;
    if (ITexture* bound = device.GetBoundColor(0); bound && bound != device.GetDisplayBuffer(0, 0, 0) &&
                                                   device.GetBoundCount() == 1) {
        const GlTexture& t = TargetOf(bound);
        if (!t.multisampled) targetTexture = t.id;
    }
    pendingCopy = PendingCopy();
    pendingCopy.held = true;
    pendingCopy.texture = texture;
    pendingCopy.framebuffer = GLuint(framebuffer);
    pendingCopy.targetTexture = targetTexture;
    pendingCopy.width = targetWidth;
    pendingCopy.height = targetHeight;
    if (source)
        if (auto found = textures.find(source->GetSerial()); found != textures.end() && found->second.target &&
                                                             found->second.id == texture) {
            pendingCopy.sourceWidth = found->second.width;
            pendingCopy.sourceHeight = found->second.height;
        }
    pendingCopy.graded = grade != nullptr;
    if (grade) pendingCopy.grade = *grade;
    pendingCopy.focusDepth = focusDepth;
}

Program& GlRenderBackend::Impl::GradedCopy(uint32_t steps)
{
    const auto [at, first] = gradedCopies.try_emplace(steps);
    Program& program = at->second;
    if (!first) return program.id ? program : gradedCopies[(steps & uint32_t(kGradeHaze | kGradeStorm)) | kGradeEveryStep];
    std::string fragment = "#version 330 core\n";
    static constexpr const char* kDefines[] = {"GRADE_FOCUS", "GRADE_GLOW", "GRADE_TABLE0", "GRADE_TABLE1", "HAZED_COPY",
                                               "GRADE_GAMMA", "GRADE_RADIAL_GLOW", "GRADE_TEXEL_FOR_PIXEL",
                                               "GRADE_MOTION_BLUR", "SCENE_DEPTH_SHARED", "STORM_ONLY", "HAZE_STORM",
                                               "GRADE_CONTRAST", "GRADE_NEUTRAL_TONE", "BLUR_UNGREYED",
                                               "BLUR_SAMPLED"};
    for (uint32_t i = 0; i < 16; ++i)
        if (steps & (1u << i)) fragment += std::string("#define ") + kDefines[i] + "\n";
    if (const uint32_t samples = steps >> kBlurSamplesShift)
        fragment += "#define BLUR_SAMPLES " + std::to_string(samples) + "\n";
    fragment += kScenePoint;
    if (steps & kGradeHaze) fragment += kHazeFunctions;
    if (steps & kGradeMotionBlur) fragment += kMotionBlurFunctions;
    fragment += kGradedFragment;
    if (Compile(program, steps & kGradeMotionBlur ? blurredGradedVertex : gradedVertex, fragment,
                steps & kGradeHaze ? "graded hazed copy" : "graded copy", &gradedError))
        return program;
    return gradedCopies[(steps & uint32_t(kGradeHaze | kGradeStorm)) | kGradeEveryStep];
}

void GlRenderBackend::Impl::DrawGradedCopy(GLuint texture, const SColourGrade& grade, const SHaze* haze, GLuint depth,
                                           GLuint focusDepth, bool texelForPixel, const PendingBlur* blur, bool* blurTaken)
{
    BeginWholeTarget();
    glDisable(GL_BLEND);
    GLuint tables[2] = {grade.tables[0] ? TextureOf(grade.tables[0]) : 0u, grade.tables[1] ? TextureOf(grade.tables[1]) : 0u};
    // A table alone weighs all; two share by the first's weight.
    float weights[2] = {tables[0] ? 1.0f : 0.0f, tables[1] ? 1.0f : 0.0f};
    if (tables[0] && tables[1]) {
        weights[0] = grade.firstWeight;
        weights[1] = 1.0f - grade.firstWeight;
    }
    // The same table twice is looked up once; a table that looks every colour up as itself
    // (the neutral one), when it is all there is, not at all.
    if (tables[0] && tables[0] == tables[1]) {
        weights[0] += weights[1];
        weights[1] = 0.0f;
        tables[1] = 0;
    }
    const auto identity = [this](ITexture* t, GLuint id) {
        if (!t || !id) return true;
        auto found = textures.find(t->GetSerial());
        return found != textures.end() && found->second.identityTable;
    };
    if (identity(grade.tables[0], tables[0]) && identity(grade.tables[1], tables[1])) weights[0] = weights[1] = 0.0f;
    // A glow whose stretch is owed is read from its spread (filtered as the stretch would be).
    const bool glowOwed = grade.HasGlow() && owedGlow.held && grade.glow->GetSerial() == owedGlow.serial &&
                          textures.count(owedGlow.serial) && textures.at(owedGlow.serial).id == owedGlow.id;
    const GLuint glow = glowOwed ? bloomHalves[0] : grade.HasGlow() ? TargetOf(grade.glow).id : 0u;
    const GLuint radialGlow = grade.HasRadialGlow() ? TargetOf(grade.radialGlow).id : 0u;
    const bool focused = grade.HasFocus() && focusDepth;
    const uint32_t steps = (focused ? kGradeFocus : 0u) | (glow && grade.glowStrength > 0.0f ? kGradeGlow : 0u) |
                           (weights[0] > 0.0f ? kGradeTable0 : 0u) | (weights[1] > 0.0f ? kGradeTable1 : 0u) |
                           (haze ? kGradeHaze : 0u) | (grade.gamma != 1.0f ? kGradeGamma : 0u) |
                           (grade.contrast != 1.0f || grade.desaturation != 0.0f ? kGradeContrast : 0u) |
                           (radialGlow ? kGradeRadialGlow : 0u) | (texelForPixel ? kGradeTexelForPixel : 0u) |
                           (blur ? kGradeMotionBlur : 0u) | (haze && stormDrawn.Lays() ? kGradeStorm : 0u);
    // The haze reads its depth picture (or the focus's), the focus the same, and a blur taken
    // in may read that one too: then a single read serves them all.
    const GLuint sceneDepth = haze ? (depth ? depth : focusDepth) : focusDepth;
    const bool depthShared = (haze || focused) && (!blur || blur->depth == sceneDepth) &&
                             sharedDepthReads;
    // A haze of no share anywhere (near and far strengths at most 0) stands in for the storm.
    const bool stormOnly = haze && !(haze->nearStrength > 0.0f) && !(haze->farStrength > 0.0f);
    // A tone that keeps every colour, and a blur greying nothing, are left out of the program.
    const bool neutralTone = neutralStepsLeftOut && grade.exposure == 1.0f && grade.contrast == 1.0f &&
                             grade.desaturation == 0.0f && grade.whiteBalance[0] == 1.0f &&
                             grade.whiteBalance[1] == 1.0f && grade.whiteBalance[2] == 1.0f;
    const bool ungreyedBlur = neutralStepsLeftOut && blur && blur->blur.desaturation <= 0.0f;
    // The blur's samples (at least one, as the program takes them) made part of the program.
    const bool blurFixed =
        blur && blurSamplesFixed &&
        (!blurSamplesFixedByMotion || BlurSamplesTakenOnAverage(blur->blur, blur->width, blur->height) >=
                                          kFixedBlurShare * float(std::max(blur->blur.samples, 1u)));
    const uint32_t blurSamples = blurFixed ? std::max(blur->blur.samples, 1u) : 0u;
    const uint32_t fixedSamples = blurSamples <= kMostFixedBlurSamples ? blurSamples : 0u;
    const uint32_t made = steps | (depthShared ? kGradeSharedDepth : 0u) | (stormOnly ? kGradeStormOnly : 0u) |
                          (neutralTone ? kGradeNeutralTone : 0u) | (ungreyedBlur ? kGradeUngreyedBlur : 0u) |
                          (blur && blurSamplesSampled ? kGradeBlurSampled : 0u) |
                          fixedSamples << kBlurSamplesShift;
    Program& program = GradedCopy(made);
    // Whether the copy has its own program (not the one standing in for it).
    const bool own = &program == &gradedCopies.at(made);
    // A copy taking the blur in draws only with its own program (the one standing in has no blur).
    if (blurTaken) *blurTaken = blur && own;
    if (blur && !own) return;
    if (depthShared && own) ++sharedDepthCopies;
    if (stormOnly && own) ++stormOnlyCopies;
    if (neutralTone && own) ++neutralTonesLeftOut;
    if (ungreyedBlur && own) ++blurGreysLeftOut;
    if (fixedSamples && own) ++fixedSampleBlurs;
    if ((made & kGradeBlurSampled) && own) ++sampledBlurs;
    glUseProgram(program.id);
    if (blur) {
        glUniformMatrix4fv(program.Uniform("BlurTo"), 1, GL_FALSE, &blur->blur.toPrevious.m[0][0]);
        glUniform4f(program.Uniform("Blur"), blur->blur.multiplier, blur->blur.maxStep, blur->blur.desaturation,
                    float(blur->blur.samples));
        glUniform1f(program.Uniform("BlurHasDepth"), blur->depth ? 1.0f : 0.0f);
        glUniform1i(program.Uniform("BlurDepth"), 6);
        glActiveTexture(GL_TEXTURE6);
        glBindSampler(6, 0);
        glBindTexture(GL_TEXTURE_2D, blur->depth);
        glActiveTexture(GL_TEXTURE0);
    }
    glUniform4f(program.Uniform("Rect"), -1.0f, -1.0f, 1.0f, 1.0f);
    glUniform4f(program.Uniform("Tone"), grade.exposure, grade.gamma, grade.contrast, grade.desaturation);
    glUniform3f(program.Uniform("WhiteBalance"), grade.whiteBalance[0], grade.whiteBalance[1], grade.whiteBalance[2]);
    glUniform2f(program.Uniform("TableWeights"), weights[0], weights[1]);
    glUniform1i(program.Uniform("Table0"), 1);
    glUniform1i(program.Uniform("Table1"), 2);
    glUniform1i(program.Uniform("Glow"), 3);
    glUniform1f(program.Uniform("GlowStrength"), glow ? grade.glowStrength : 0.0f);
    for (int i = 0; i < 3; ++i) {
        glActiveTexture(GLenum(GL_TEXTURE1 + i));
        glBindTexture(GL_TEXTURE_2D, i < 2 ? tables[i] : glow);
    }
    // The glow is smaller than the copy: read between its texels.
    glBindSampler(3, glow ? SamplerOf(CEffect::kFilterLinear, CEffect::kAddressClamp) : 0u);
    if (radialGlow) {
        glUniform1i(program.Uniform("RadialGlow"), 5);
        glUniform1f(program.Uniform("RadialGlowStrength"), grade.radialGlowStrength);
        glActiveTexture(GL_TEXTURE5);
        glBindTexture(GL_TEXTURE_2D, radialGlow);
        glBindSampler(5, SamplerOf(CEffect::kFilterLinear, CEffect::kAddressClamp));
        glActiveTexture(GL_TEXTURE0);
    }
    // Depth of field reads the scene's depth as the haze does (the same camera's, through the
    // same unit), and its taps between the picture's texels.
    const SColourGrade::Focus& f = grade.focus;
    glUniform4f(program.Uniform("Focus"), f.distance, f.maxRadius, f.exponent, focused ? 1.0f : 0.0f);
    if (haze) {
        SetHazeUniforms(program, *haze, depth ? depth : focusDepth, 4);
    } else if (focused) {
        glUniformMatrix4fv(program.Uniform("PixelTo"), 1, GL_FALSE, &f.toWorld.m[0][0]);
        glUniform3f(program.Uniform("Eye"), f.eye.x, f.eye.y, f.eye.z);
        glUniform1f(program.Uniform("HasDepth"), 1.0f);
        glUniform1i(program.Uniform("Depth"), 4);
        NoteDepthRead(focusDepth);
        glActiveTexture(GL_TEXTURE4);
        glBindSampler(4, 0);
        glBindTexture(GL_TEXTURE_2D, focusDepth);
        glActiveTexture(GL_TEXTURE0);
    }
    if (focused) glBindSampler(0, SamplerOf(CEffect::kFilterLinear, CEffect::kAddressClamp));
    const bool sampled = blur && (made & kGradeBlurSampled);
    if (sampled) glBindSampler(0, SamplerOf(CEffect::kFilterPoint, CEffect::kAddressClamp));
    DrawTexturedStrip(program, texture, GColor::FromARGB(0xFFFFFFFFu));
    if (focused || sampled) glBindSampler(0, 0);
    glBindSampler(3, 0);
    if (radialGlow) {
        glBindSampler(5, 0);
        glActiveTexture(GL_TEXTURE5);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    for (int i = 0; i < 4; ++i) {
        glActiveTexture(GLenum(GL_TEXTURE1 + i));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (blur) {
        glActiveTexture(GL_TEXTURE6);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderBackend::Impl::SetHazeUniforms(Program& program, const SHaze& h, GLuint depth, int depthUnit)
{
    glUniformMatrix4fv(program.Uniform("PixelTo"), 1, GL_FALSE, &h.toWorld.m[0][0]);
    glUniform4f(program.Uniform("Shares"), h.nearStrength, h.farStrength, h.falloff, h.absoluteHorizon ? 1.0f : 0.0f);
    glUniform4f(program.Uniform("Distances"), h.deadZone, h.nearDistance, h.farDistance, h.horizon);
    glUniform3f(program.Uniform("Eye"), h.eye.x, h.eye.y, h.eye.z);
    glUniform3f(program.Uniform("NearColour"), h.nearColour.r / 255.0f, h.nearColour.g / 255.0f, h.nearColour.b / 255.0f);
    glUniform3f(program.Uniform("FarColour"), h.farColour.r / 255.0f, h.farColour.g / 255.0f, h.farColour.b / 255.0f);
    glUniform4f(program.Uniform("StormVeil"), stormDrawn.mist, stormDrawn.density, stormDrawn.flash, 0.0f);
    glUniform3f(program.Uniform("MistColour"), kRainMistColour[0], kRainMistColour[1], kRainMistColour[2]);
    glUniform3f(program.Uniform("FlashColour"), kRainFlashColour[0], kRainFlashColour[1], kRainFlashColour[2]);
    glUniform1f(program.Uniform("HasDepth"), depth ? 1.0f : 0.0f);
    glUniform1i(program.Uniform("Depth"), depthUnit);
    NoteDepthRead(depth);
    glActiveTexture(GLenum(GL_TEXTURE0 + depthUnit));
    glBindSampler(GLuint(depthUnit), 0);
    glBindTexture(GL_TEXTURE_2D, depth);
    glActiveTexture(GL_TEXTURE0);
}

GLuint GlRenderBackend::Impl::ReadableDepthOf(CRenderDevice& device, uint32_t serial)
{
    auto found = depths.find(serial);
    if (found == depths.end() || !found->second.id) {
        // The display's depth (a texture) is read as it is.
        ITexture* own = device.GetDepthStencilBuffer(0);
        const bool display = serial == kDisplayDepthSerial || (own && own->GetSerial() == serial &&
                                                               own->GetWidth() == displayWidth &&
                                                               own->GetHeight() == displayHeight);
        if (display) FlushDisplayDepthClear();
        return display ? displayDepth : 0u;
    }
    GlDepth& d = found->second;
    // A texture is read as it is: the passes reading it test no depth, so none writes it.
    if (d.texture) return d.id;
    const GLuint source = d.id;
    if (!d.copy || d.copyWidth != d.width || d.copyHeight != d.height) {
        if (!d.copy) glGenTextures(1, &d.copy);
        DepthTextureStorage(d.copy, d.width, d.height);
        d.copyWidth = d.width;
        d.copyHeight = d.height;
        d.copiedAt = ~uint64_t(0);
    }
    // The effects after the scene read the same depth: it is copied once for them all.
    if (d.copiedAt == depthBindings) return d.copy;
    d.copiedAt = depthBindings;
    ++depthCopies;
    // Depth alone, sample for sample (a multisampled target resolves to one of its samples).
    const bool made = depthRead != 0;
    if (!depthRead) glGenFramebuffers(1, &depthRead);
    if (!depthDraw) glGenFramebuffers(1, &depthDraw);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, depthRead);
    if (!made) glReadBuffer(GL_NONE);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthDraw);
    if (!made) glDrawBuffer(GL_NONE);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, d.copy, 0);
    const GLint w = GLint(d.width), h = GLint(d.height);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    return d.copy;
}

void GlRenderBackend::Impl::DrawMotionBlur(CRenderDevice& device, ITexture* source, uint32_t depthSerial,
                                           const SMotionBlur& blur)
{
    const GLuint depth = SceneDepthFor(device, depthSerial);
    BindTargets(device, false);
    const GLuint texture = TextureOf(source);
    // Held for a graded copy that may take it in: into a single texture of the picture's size.
    ITexture* target = device.GetBoundColor(0);
    if (motionBlurFolding && source && target && target != device.GetDisplayBuffer(0, 0, 0) &&
        device.GetBoundCount() == 1 && target != source) {
        const GlTexture& t = TargetOf(target);
        auto found = textures.find(source->GetSerial());
        if (!t.multisampled && found != textures.end() && found->second.target && !found->second.multisampled &&
            found->second.id == texture && found->second.width == t.width && found->second.height == t.height) {
            pendingBlur = PendingBlur();
            pendingBlur.held = true;
            pendingBlur.sourceSerial = source->GetSerial();
            pendingBlur.targetSerial = target->GetSerial();
            pendingBlur.source = texture;
            pendingBlur.target = t.id;
            pendingBlur.width = t.width;
            pendingBlur.height = t.height;
            pendingBlur.depth = depth;
            pendingBlur.depthSerial = depthSerial;
            pendingBlur.drawnDepthSerial = lastDepthSerial;
            pendingBlur.displayDepth = depth != 0 && depth == displayDepth;
            pendingBlur.blur = blur;
            return;
        }
    }
    DrawMotionBlurPass(texture, depth, blur);
}

void GlRenderBackend::Impl::DrawMotionBlurPass(GLuint texture, GLuint depth, const SMotionBlur& blur)
{
    // A copy as DrawBlit's, smeared.
    BeginWholeTarget();
    glDisable(GL_BLEND);
    glUseProgram(motionBlur.id);
    glUniform4f(motionBlur.Uniform("Rect"), -1.0f, -1.0f, 1.0f, 1.0f);
    glUniformMatrix4fv(motionBlur.Uniform("PixelTo"), 1, GL_FALSE, &blur.toPrevious.m[0][0]);
    glUniform4f(motionBlur.Uniform("Blur"), blur.multiplier, blur.maxStep, blur.desaturation, float(blur.samples));
    glUniform1f(motionBlur.Uniform("HasDepth"), depth ? 1.0f : 0.0f);
    glUniform1i(motionBlur.Uniform("Depth"), 1);
    NoteDepthRead(depth);
    glActiveTexture(GL_TEXTURE1);
    glBindSampler(1, 0);
    glBindTexture(GL_TEXTURE_2D, depth);
    // Steps reaching past the picture's edge read its edge, not the far side.
    glBindSampler(0, SamplerOf(CEffect::kFilterLinear, CEffect::kAddressClamp));
    DrawTexturedStrip(motionBlur, texture, GColor::FromARGB(0xFFFFFFFFu));
    glBindSampler(0, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

GLuint GlRenderBackend::Impl::SceneDepthFor(CRenderDevice& device, uint32_t serial)
{
    if (!serial) return 0;
    if (const GLuint copy = ReadableDepthOf(device, serial)) return copy;
    return lastDepthSerial && lastDepthSerial != serial ? ReadableDepthOf(device, lastDepthSerial) : 0u;
}

void GlRenderBackend::Impl::FlushCopy()
{
    if (!pendingCopy.held) return;
    const PendingCopy copy = pendingCopy;
    pendingCopy = PendingCopy();
    const StormScope storm(*this, copy.storm);
    if (TakesBlurIn(copy) && DrawGradedCopyWithBlur(copy)) return;
    // The blur held is drawn before the copy that may read it.
    FlushBlur();
    glBindFramebuffer(GL_FRAMEBUFFER, copy.framebuffer);
    targetWidth = copy.width;
    targetHeight = copy.height;
    if (copy.graded) {
        DrawGradedCopy(copy.texture, copy.grade, copy.hazed ? &copy.haze : nullptr, copy.hazeDepth, copy.focusDepth,
                       copy.TexelForPixel());
        return;
    }
    BeginWholeTarget();
    // A picture of the target's size copied as it is into a target of one colour: a copy of the
    // framebuffer's, which the driver makes without shading a pixel (the software rasteriser
    // copies the memory).
    if (copy.sourceWidth == copy.width && copy.sourceHeight == copy.height && copy.width > 0 &&
        copy.texture != copy.targetTexture &&
        (copy.targetTexture || copy.framebuffer == displayFbo || copy.framebuffer == displayColourFbo)) {
        if (!copyRead) glGenFramebuffers(1, &copyRead);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, copyRead);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy.texture, 0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.framebuffer);
        const GLint w = GLint(copy.width), h = GLint(copy.height);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, copy.framebuffer);
        owner->m_drawCalls++;
        owner->m_triangles += 2;
        return;
    }
    glDisable(GL_BLEND);
    DrawRect(copy.texture, 0.0f, 0.0f, float(targetWidth), float(targetHeight), GColor::FromARGB(0xFFFFFFFFu));
}

// A white quad of no pass of its own into the display alone, over the whole of it, nothing
// tested or blended, its picture texel for pixel: what a copy of the picture's memory draws.
bool GlRenderBackend::Impl::QuadShowsPictureOverDisplay(CRenderDevice& device, const RenderEvent& e) const
{
    const SUserQuad& q = e.GetQuad();
    if (q.passEvent >= 0 || q.colour.ToARGB() != 0xFFFFFFFFu) return false;
    ITexture* colour = device.GetBoundColor(0);
    if (colour && colour != device.GetDisplayBuffer(0, 0, 0) && device.GetBoundCount() != 0) return false;
    const SViewport& v = device.GetViewport();
    if (v.X != 0 || v.Y != 0 || v.Width != displayWidth || v.Height != displayHeight) return false;
    using namespace RenderStates;
    const auto state = [&](uint32_t family, uint32_t code) { return device.GetRenderState(family, code); };
    if (state(kPixelTest, kScissorTest) || (state(kPixelTest, kColourWrite) & 15u) != 15u ||
        state(kPixelTest, kDepthTest) || state(kPixelTest, kStencilEnable) || state(kBlend, kBlendEnable))
        return false;
    // Corners top-left, top-right, bottom-left, bottom-right on the picture's.
    static constexpr float kX[4] = {-1, 1, -1, 1}, kY[4] = {1, 1, -1, -1}, kS[4] = {0, 1, 0, 1}, kT[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i)
        if (q.x[i] != kX[i] || q.y[i] != kY[i] || q.s[i] != kS[i] || q.t[i] != kT[i]) return false;
    return true;
}

bool GlRenderBackend::Impl::ShowsHeldCopy(CRenderDevice& device, const RenderEvent& e, ITexture* source)
{
    if (!pendingCopy.held || !pendingCopy.graded || !pendingCopy.targetTexture || e.kind != RenderEventKind::kDraw ||
        !e.HasQuad() || !source || pendingCopy.width != displayWidth || pendingCopy.height != displayHeight)
        return false;
    if (!QuadShowsPictureOverDisplay(device, e)) return false;
    auto found = textures.find(source->GetSerial());
    return found != textures.end() && found->second.id == pendingCopy.targetTexture &&
           found->second.width == displayWidth && found->second.height == displayHeight;
}

void GlRenderBackend::Impl::FlushCopyShown(CRenderDevice& device)
{
    // The quad's binding as it would have been made (the depth's bookkeeping). The copy covers
    // the whole display, so a clear of its colour held is taken in, unless something scissors
    // the copy's blit.
    displayColourTakingIn = pendingDisplayColour.held;
    BindTargets(device);
    displayColourTakingIn = false;
    const PendingCopy copy = pendingCopy;
    pendingCopy = PendingCopy();
    const StormScope storm(*this, copy.storm);
    GLuint shown = copy.framebuffer;
    if (TakesBlurIn(copy) && DrawGradedCopyWithBlur(copy)) {
        shown = blurFbo;
    } else {
        FlushBlur();
        glBindFramebuffer(GL_FRAMEBUFFER, copy.framebuffer);
        targetWidth = copy.width;
        targetHeight = copy.height;
        DrawGradedCopy(copy.texture, copy.grade, copy.hazed ? &copy.haze : nullptr, copy.hazeDepth, copy.focusDepth,
                       copy.TexelForPixel());
    }
    // The picture as it is into the display: the driver copies the memory (the software
    // rasteriser shades no pixel for it, where writing both targets from the graded pass cost
    // a second target's writes on every pixel).
    if (pendingDisplayColour.held) {
        if (glIsEnabled(GL_SCISSOR_TEST)) {
            PayDisplayColourClear();
        } else {
            pendingDisplayColour.held = false;
            ++displayColourClearsTakenIn;
        }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shown);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, displayFbo);
    const GLint w = GLint(copy.width), h = GLint(copy.height);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, displayFbo);
    // The quad's draw and triangles.
    owner->m_drawCalls++;
    owner->m_triangles += 2;
}

bool GlRenderBackend::Impl::TakesBlurIn(const PendingCopy& copy) const
{
    const PendingBlur& b = pendingBlur;
    // The copy reads the blurred picture texel for pixel (no depth of field reading its
    // neighbours) into the picture blurred, a texture of its own.
    return motionBlurFolding && b.held && copy.graded && copy.texture == b.target && copy.targetTexture == b.source &&
           copy.TexelForPixel() && copy.width == b.width && copy.height == b.height &&
           !(copy.grade.HasFocus() && copy.focusDepth);
}

bool GlRenderBackend::Impl::DrawGradedCopyWithBlur(const PendingCopy& copy)
{
    const PendingBlur b = pendingBlur;
    auto source = textures.find(b.sourceSerial), target = textures.find(b.targetSerial);
    if (source == textures.end() || target == textures.end() || source->second.id != b.source ||
        target->second.id != b.target)
        return false;
    if (!blurFbo) glGenFramebuffers(1, &blurFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, blurFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.target, 0);
    targetWidth = b.width;
    targetHeight = b.height;
    bool taken = false;
    DrawGradedCopy(b.source, copy.grade, copy.hazed ? &copy.haze : nullptr, copy.hazeDepth, copy.focusDepth, true, &b,
                   &taken);
    if (!taken) return false;
    // The graded picture is the copy's target's; the blur's target keeps the unblurred one, its
    // blur owed.
    source->second.id = b.target;
    target->second.id = b.source;
    ReattachFramebuffersNaming(b.sourceSerial);
    ReattachFramebuffersNaming(b.targetSerial);
    glBindFramebuffer(GL_FRAMEBUFFER, blurFbo);
    pendingBlur = PendingBlur();
    owedBlur = b;
    owedBlur.source = owedBlur.target = b.source;
    ++motionBlursTakenIn;
    return true;
}

bool GlRenderBackend::Impl::BlurWaitsThrough(const RenderEvent& e, const ITexture* source) const
{
    const PendingBlur& b = pendingBlur;
    const auto either = [&](const ITexture* t) {
        return t && (t->GetSerial() == b.sourceSerial || t->GetSerial() == b.targetSerial);
    };
    const bool readsTarget = source && source->GetSerial() == b.targetSerial;
    // The bloom's bright pass into its own pictures, composited by the graded copy.
    if (e.kind == RenderEventKind::kBloom) {
        const SBloom& bloom = e.GetBloom();
        return readsTarget && !bloom.composite && !either(bloom.glow) && !either(bloom.work);
    }
    // The measure of the blurred picture's luminance, which reads it unblurred.
    if (e.kind == RenderEventKind::kLuminanceMeasure) return readsTarget;
    // The copy of the blurred picture: held itself, and drawn with the blur or after it.
    if (e.kind == RenderEventKind::kBlit) return readsTarget;
    // A haze laid over the held copy is drawn with it, and so is the rain's storm.
    if (e.kind == RenderEventKind::kHaze || e.kind == RenderEventKind::kRain) return pendingCopy.held;
    return false;
}

void GlRenderBackend::Impl::FlushBlur()
{
    if (!pendingBlur.held) return;
    const PendingBlur b = pendingBlur;
    pendingBlur = PendingBlur();
    auto source = textures.find(b.sourceSerial), target = textures.find(b.targetSerial);
    if (source == textures.end() || target == textures.end() || source->second.id != b.source ||
        target->second.id != b.target)
        return;
    if (!blurFbo) glGenFramebuffers(1, &blurFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, blurFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.target, 0);
    targetWidth = b.width;
    targetHeight = b.height;
    DrawMotionBlurPass(b.source, b.depth, b.blur);
}

void GlRenderBackend::Impl::PayOwedBlur()
{
    if (!owedBlur.held) return;
    const PendingBlur b = owedBlur;
    owedBlur = PendingBlur();
    auto target = textures.find(b.targetSerial);
    if (target == textures.end() || target->second.id != b.target) return;
    // Blurred into the spare picture, which becomes the target's texture.
    SizeOwnPicture(blurScratch, blurScratchWidth, blurScratchHeight, b.width, b.height, GL_LINEAR, false, nullptr);
    if (!blurFbo) glGenFramebuffers(1, &blurFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, blurFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, blurScratch, 0);
    targetWidth = b.width;
    targetHeight = b.height;
    DrawMotionBlurPass(b.target, b.depth, b.blur);
    target->second.id = blurScratch;
    blurScratch = b.target;
    ReattachFramebuffersNaming(b.targetSerial);
}

void GlRenderBackend::Impl::PayOwedGlow()
{
    if (!owedGlow.held) return;
    const OwedGlow o = owedGlow;
    owedGlow = OwedGlow();
    auto glow = textures.find(o.serial);
    if (glow == textures.end() || glow->second.id != o.id || !bloomHalves[0]) return;
    ++glowStretchesPaid;
    // The spread laid over the glow's width, as the bloom would have laid it.
    if (!glowStretchFbo) glGenFramebuffers(1, &glowStretchFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, glowStretchFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, o.id, 0);
    targetWidth = glow->second.width;
    targetHeight = glow->second.height;
    BeginWholeTarget();
    glDisable(GL_BLEND);
    glBindSampler(0, SamplerOf(CEffect::kFilterLinear, CEffect::kAddressClamp));
    glUseProgram(sprite.id);
    glUniform4f(sprite.Uniform("Rect"), -1.0f, -1.0f, 1.0f, 1.0f);
    DrawTexturedStrip(sprite, bloomHalves[0], GColor::FromARGB(0xFFFFFFFFu));
    glBindSampler(0, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
}

bool GlRenderBackend::Impl::TouchesOwedGlow(CRenderDevice& device, const RenderEvent& e, const ITexture* source,
                                            bool& forget)
{
    forget = false;
    const uint32_t serial = owedGlow.serial;
    const auto named = [&](const ITexture* t) { return t && t->GetSerial() == serial; };
    if (e.kind == RenderEventKind::kBloom) {
        // A bloom of the same glow from another picture makes all of it anew; any bloom
        // draws over the spread.
        const SBloom& b = e.GetBloom();
        forget = named(b.glow) && source && !named(source) && b.glow->GetWidth() > 0 && b.glow->GetHeight() > 0;
        return true;
    }
    if (named(source)) return true;
    const bool intoDisplay = DrawsIntoDisplay(device);
    const uint32_t count = intoDisplay ? 0u : std::min(device.GetBoundCount(), 4u);
    for (uint32_t i = 0; i < count; ++i)
        if (named(device.GetBoundColor(i))) return true;
    if (e.kind == RenderEventKind::kDraw && e.HasBufferDraw()) {
        const SBufferDraw& d = e.GetBufferDraw();
        if (d.passEvent >= 0 && size_t(d.passEvent) < device.GetEventCount()) {
            const SPassRecord& r = device.GetEvent(size_t(d.passEvent)).GetPass();
            for (uint32_t i = 0; i < r.textureCount && i < SPassRecord::kMaxSamplers; ++i)
                if (r.textures[i] == serial) return true;
        }
    }
    // A graded copy reads the glow from its spread; its other pictures are read as they are.
    if (e.kind == RenderEventKind::kBlit && e.HasGrade()) {
        const SColourGrade& g = e.GetGrade();
        if (named(g.radialGlow) || named(g.tables[0]) || named(g.tables[1]) || named(g.focus.depth)) return true;
    }
    return false;
}

bool GlRenderBackend::Impl::TouchesOwedBlur(CRenderDevice& device, const RenderEvent& e, const ITexture* source,
                                            bool& forget)
{
    const PendingBlur& b = owedBlur;
    forget = false;
    const auto named = [&](const ITexture* t) { return t && t->GetSerial() == b.targetSerial; };
    const bool intoDisplay = DrawsIntoDisplay(device);
    const uint32_t count = intoDisplay ? 0u : std::min(device.GetBoundCount(), 4u);
    bool drawsIntoTarget = false;
    for (uint32_t i = 0; i < count; ++i) drawsIntoTarget = drawsIntoTarget || named(device.GetBoundColor(i));
    if (drawsIntoTarget && e.kind == RenderEventKind::kClear && (e.flags & kClearColor) && count == 1) {
        // A colour clear of the whole target: what was owed is gone.
        const ITexture* t = device.GetBoundColor(0);
        const SViewport& v = device.GetViewport();
        const SViewport& sc = device.GetScissorRect();
        forget = v.X == 0 && v.Y == 0 && (v.Width == 0 || v.Width >= t->GetWidth()) &&
                 (v.Height == 0 || v.Height >= t->GetHeight()) &&
                 (!device.GetRenderState(RenderStates::kPixelTest, RenderStates::kScissorTest) ||
                  (sc.X == 0 && sc.Y == 0 && sc.Width >= t->GetWidth() && sc.Height >= t->GetHeight()));
        if (forget) return true;
    }
    if (drawsIntoTarget || named(source)) return true;
    if (e.kind == RenderEventKind::kDraw && e.HasBufferDraw()) {
        const SBufferDraw& d = e.GetBufferDraw();
        if (d.passEvent >= 0 && size_t(d.passEvent) < device.GetEventCount()) {
            const SPassRecord& r = device.GetEvent(size_t(d.passEvent)).GetPass();
            for (uint32_t i = 0; i < r.textureCount && i < SPassRecord::kMaxSamplers; ++i)
                if (r.textures[i] == b.targetSerial) return true;
        }
    }
    if (e.kind == RenderEventKind::kBlit && e.HasGrade()) {
        const SColourGrade& g = e.GetGrade();
        if (named(g.glow) || named(g.radialGlow) || named(g.tables[0]) || named(g.tables[1])) return true;
    }
    if (e.kind == RenderEventKind::kBloom && (named(e.GetBloom().glow) || named(e.GetBloom().work))) return true;
    // The depth it reads, written.
    const ITexture* depth = device.GetBoundDepth();
    if (depth && (depth->GetSerial() == b.depthSerial || depth->GetSerial() == b.drawnDepthSerial)) return true;
    if (b.displayDepth && (intoDisplay || (depth && depth == device.GetDepthStencilBuffer(0)))) return true;
    return false;
}

void GlRenderBackend::Impl::DrawHaze(CRenderDevice& device, ITexture* source, const SHaze& h)
{
    const GLuint depth = SceneDepthFor(device, source ? source->GetSerial() : 0u);
    BindTargets(device, false);
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    const bool withCopy = pendingCopy.held && !pendingCopy.hazed && pendingCopy.framebuffer == GLuint(framebuffer) &&
                          pendingCopy.width == targetWidth && pendingCopy.height == targetHeight;
    if (withCopy && pendingCopy.graded) {
        // The graded copy and the haze in one pass, held for a showing of its picture.
        pendingCopy.hazed = true;
        pendingCopy.haze = h;
        pendingCopy.hazeDepth = depth;
        return;
    }
    DrawHazeOverTarget(device, withCopy, h, depth, RainStormVeil());
}

void GlRenderBackend::Impl::DrawHazeOverTarget(CRenderDevice& device, bool withCopy, const SHaze& h, GLuint depth,
                                               const RainStormVeil& storm)
{
    const PendingCopy copy = withCopy ? pendingCopy : PendingCopy();
    if (withCopy) pendingCopy = PendingCopy();
    else FlushCopy();
    BindTargets(device, false);
    BeginWholeTarget();
    // The copy and the haze in one pass, unblended; else the haze over the whole target,
    // blended by its share (the target's alpha stays).
    Program& program = withCopy ? hazedCopy : haze;
    if (withCopy) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    }
    glUseProgram(program.id);
    glUniform1i(program.Uniform("Texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, copy.texture);
    glUniform4f(program.Uniform("Rect"), -1.0f, -1.0f, 1.0f, 1.0f);
    {
        const StormScope scope(*this, storm);
        SetHazeUniforms(program, h, depth, 1);
    }
    DrawStrip();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
}

void GlRenderBackend::Impl::DrawDepthInversion(CRenderDevice& device, ITexture* source)
{
    const GLuint depth = SceneDepthFor(device, source ? source->GetSerial() : 0u);
    BindTargets(device, false);
    HeldInversion inversion;
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    inversion.framebuffer = GLuint(framebuffer);
    inversion.depth = depth;
    inversion.width = targetWidth;
    inversion.height = targetHeight;
    ITexture* picture = device.GetBoundColor(0);
    const bool intoPicture = picture && picture != device.GetDisplayBuffer(0, 0, 0) && device.GetBoundCount() == 1;
    if (intoPicture) inversion.serial = picture->GetSerial();
    if (owedInversion.held && owedInversion.serial == inversion.serial) owedInversion = HeldInversion();
    // Held only where an occlusion could stand in for it: one picture of the depth's own size,
    // which nothing else has read.
    GLint depthWidth = 0, depthHeight = 0;
    if (depth && intoPicture) {
        glBindTexture(GL_TEXTURE_2D, depth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &depthWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &depthHeight);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (!intoPicture || !depth || uint32_t(depthWidth) != targetWidth || uint32_t(depthHeight) != targetHeight ||
        inversionReadElsewhere[inversion.serial]) {
        DrawInversion(inversion);
        return;
    }
    inversion.held = true;
    heldInversion = inversion;
}

void GlRenderBackend::Impl::DrawInversion(const HeldInversion& inversion)
{
    glBindFramebuffer(GL_FRAMEBUFFER, inversion.framebuffer);
    targetWidth = inversion.width;
    targetHeight = inversion.height;
    // Every pixel of the target, unblended.
    BeginWholeTarget();
    glDisable(GL_BLEND);
    glUseProgram(depthInversion.id);
    glUniform4f(depthInversion.Uniform("Rect"), -1.0f, -1.0f, 1.0f, 1.0f);
    glUniform1f(depthInversion.Uniform("HasDepth"), inversion.depth ? 1.0f : 0.0f);
    glUniform1i(depthInversion.Uniform("Depth"), 1);
    NoteDepthRead(inversion.depth);
    glActiveTexture(GL_TEXTURE1);
    glBindSampler(1, 0);
    glBindTexture(GL_TEXTURE_2D, inversion.depth);
    DrawStrip();
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderBackend::Impl::FlushInversion()
{
    if (!heldInversion.held) return;
    const HeldInversion inversion = heldInversion;
    heldInversion = HeldInversion();
    DrawInversion(inversion);
}

void GlRenderBackend::Impl::PayOwedInversion(uint32_t serial)
{
    if (!owedInversion.held || owedInversion.serial != serial) return;
    const HeldInversion inversion = owedInversion;
    owedInversion = HeldInversion();
    inversionReadElsewhere[serial] = true;
    GLint drawn = 0, read = 0, program = 0, unit = 0, texture = 0, sampler = 0, array = 0;
    GLint viewport[4] = {};
    GLboolean mask[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &array);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    static constexpr GLenum kTouched[] = {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_BLEND};
    bool enabled[5] = {};
    for (size_t i = 0; i < 5; ++i) enabled[i] = glIsEnabled(kTouched[i]) == GL_TRUE;
    const uint32_t width = targetWidth, height = targetHeight;
    DrawInversion(inversion);
    targetWidth = width;
    targetHeight = height;
    for (size_t i = 0; i < 5; ++i) enabled[i] ? glEnable(kTouched[i]) : glDisable(kTouched[i]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glBindSampler(1, GLuint(sampler));
    glActiveTexture(GLenum(unit));
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glBindVertexArray(GLuint(array));
    glUseProgram(GLuint(program));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawn));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
}

void GlRenderBackend::Impl::DrawInstancedQuads(GLuint& vao, GLuint& buffer, const std::vector<GLfloat>& instances,
                                               GLsizei count)
{
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &buffer);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), nullptr);
        glVertexAttribDivisor(0, 1);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(GLfloat)), instances.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    owner->m_drawCalls++;
    owner->m_triangles += 2 * uint64_t(count);
}

void GlRenderBackend::Impl::SizeOwnPicture(GLuint& texture, uint32_t& width, uint32_t& height, uint32_t w, uint32_t h,
                                           GLint filter, bool clamp, GLuint* fbo)
{
    if (texture && width == w && height == h) return;
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(w), GLsizei(h), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (clamp) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (fbo) {
        if (!*fbo) glGenFramebuffers(1, fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    width = w;
    height = h;
}

void GlRenderBackend::Impl::NoteDepthRead(GLuint depth)
{
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    if (!depth || !framebuffer) return;
    ++depthReads;
    GLint type = GL_NONE, name = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    if (type == GL_TEXTURE)
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    if (type == GL_TEXTURE && GLuint(name) == depth) ++depthReadWhileAttached;
}

Program* GlRenderBackend::Impl::OcclusionTerm(uint32_t steps)
{
    steps &= 7u;
    Program& program = occlusionTerms[steps];
    if (program.id || occlusionTermTried[steps]) return program.id ? &program : nullptr;
    occlusionTermTried[steps] = true;
    std::string fragment = "#version 330 core\n";
    if (steps & 1u) fragment += "#define RANDOM_NORMALS\n";
    if (steps & 2u) fragment += "#define HIGH_QUALITY\n";
    if (steps & 4u) fragment += "#define SCENE_DEPTH\n";
    std::string error;
    return Compile(program, gradedVertex, fragment + kAmbientOcclusionFragment, "ambient occlusion", &error) ? &program
                                                                                                           : nullptr;
}

Program* GlRenderBackend::Impl::OcclusionComposite(bool blurred)
{
    Program& program = occlusionComposites[blurred ? 1 : 0];
    if (program.id || occlusionCompositeTried[blurred ? 1 : 0]) return program.id ? &program : nullptr;
    occlusionCompositeTried[blurred ? 1 : 0] = true;
    const std::string fragment = std::string("#version 330 core\n") + (blurred ? "#define BLURRED\n" : "") +
                                 kOcclusionCompositeFragment;
    std::string error;
    if (!occlusionTileLeastTried) {
        occlusionTileLeastTried = true;
        Compile(occlusionTileLeast, flatPrefix + kSpriteVertex, std::string("#version 330 core\n") + kOcclusionTileLeastFragment,
                "occlusion tiles", &error);
    }
    if (!occlusionTileLeast.id) return nullptr;
    return Compile(program, flatPrefix + kOcclusionTileVertex, fragment, "occlusion composite", &error) ? &program
                                                                                                      : nullptr;
}

void GlRenderBackend::Impl::DrawAmbientOcclusion(CRenderDevice& device, ITexture* source, const SAmbientOcclusion& o,
                                                 GLuint sceneDepth)
{
    Program* term =
        OcclusionTerm((o.randomNormals ? 1u : 0u) | (o.highQuality ? 2u : 0u) | (sceneDepth ? 4u : 0u));
    Program* composite = OcclusionComposite(o.blurring);
    if (!source || !term || !composite) return;
    const GLuint inverted = sceneDepth ? sceneDepth : TextureOf(source);
    const GLuint random = o.randomNormals ? TextureOf(o.randomNormals) : 0u;
    BindTargets(device);
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    // The term at a quarter of the target's size, in a picture of the backend's own: the
    // darkening is soft, and a software rasteriser pays for each of its samples by the pixel.
    const uint32_t w = (targetWidth + 3) / 4, h = (targetHeight + 3) / 4;
    SizeOwnPicture(occlusionTexture, occlusionWidth, occlusionHeight, w, h, GL_LINEAR, true, &occlusionFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, occlusionFbo);
    BeginWholeTarget();
    glViewport(0, 0, GLsizei(w), GLsizei(h));
    glDisable(GL_BLEND);
    glUseProgram(term->id);
    glUniform4f(term->Uniform("Rect"), -1.0f, -1.0f, 1.0f, 1.0f);
    // A point (a row) times the matrix: component i from column i.
    const auto column = [&](const char* name, const GMatrix& m, int i) {
        glUniform4f(term->Uniform(name), m.m[0][i], m.m[1][i], m.m[2][i], m.m[3][i]);
    };
    column("ProjectionX", o.projection, 0);
    column("ProjectionY", o.projection, 1);
    column("ProjectionW", o.projection, 3);
    glUniformMatrix4fv(term->Uniform("ToView"), 1, GL_FALSE, &o.toView.m[0][0]);
    column("ToViewZ", o.toView, 2);
    column("ToViewW", o.toView, 3);
    glUniform3f(term->Uniform("Sphere"), o.sphere.x, o.sphere.y, o.sphere.z);
    glUniform4f(term->Uniform("Scaling"), o.farScale - 1.0f, o.farDistance > 0.0f ? 1.0f / o.farDistance : 1e6f, o.bias,
                o.depthSoftness);
    glUniform4f(term->Uniform("Term"), o.multiplier, o.adder, 1.0f - o.maxAperture, o.distanceFade);
    glUniform1f(term->Uniform("Inner"), o.iterationScale);
    glUniform1i(term->Uniform("InvertedDepth"), 0);
    NoteDepthRead(sceneDepth);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, inverted);
    if (random) {
        glUniform1i(term->Uniform("RandomNormals"), 1);
        glActiveTexture(GL_TEXTURE1);
        glBindSampler(1, 0);
        glBindTexture(GL_TEXTURE_2D, random);
        glActiveTexture(GL_TEXTURE0);
    }
    DrawStrip();
    // The least term of each tile, from the term's texels its pixels can read.
    const uint32_t across = (targetWidth + kOcclusionTilePixels - 1) / kOcclusionTilePixels,
                   down = (targetHeight + kOcclusionTilePixels - 1) / kOcclusionTilePixels;
    SizeOwnPicture(occlusionTiles, occlusionTilesAcross, occlusionTilesDown, across, down, GL_NEAREST, false,
                   &occlusionTileFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, occlusionTileFbo);
    glViewport(0, 0, GLsizei(across), GLsizei(down));
    glUseProgram(occlusionTileLeast.id);
    glUniform4f(occlusionTileLeast.Uniform("Rect"), -1.0f, -1.0f, 1.0f, 1.0f);
    glUniform2f(occlusionTileLeast.Uniform("TexelsPerTile"), float(kOcclusionTilePixels) * float(w) / float(targetWidth),
                float(kOcclusionTilePixels) * float(h) / float(targetHeight));
    glUniform1i(occlusionTileLeast.Uniform("Term"), 0);
    glBindTexture(GL_TEXTURE_2D, occlusionTexture);
    DrawStrip();
    // Laid over the target as a multiplier (its alpha kept), or alone.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    BeginWholeTarget();
    if (o.showAlone) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
    }
    glUseProgram(composite->id);
    glUniform2f(composite->Uniform("TexelStep"), 0.75f / float(w), 0.75f / float(h));
    glUniform1i(composite->Uniform("Term"), 0);
    glUniform1i(composite->Uniform("TileLeast"), 2);
    glUniform2f(composite->Uniform("TileScale"), float(kOcclusionTilePixels) / float(targetWidth),
                float(kOcclusionTilePixels) / float(targetHeight));
    glUniform1i(composite->Uniform("TilesAcross"), GLint(across));
    glUniform1f(composite->Uniform("EveryTile"), o.showAlone || !occlusionTilesSkipped ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, occlusionTexture);
    glActiveTexture(GL_TEXTURE2);
    glBindSampler(2, 0);
    glBindTexture(GL_TEXTURE_2D, occlusionTiles);
    glActiveTexture(GL_TEXTURE0);
    // A tile whose term is 1 throughout is left as it is: its quad is not drawn.
    glBindVertexArray(vao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(across * down));
    owner->m_drawCalls++;
    owner->m_triangles += 2 * uint64_t(across * down);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    if (random) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderBackend::Impl::LayRainStorm(CRenderDevice& device, ITexture* sceneDepth, const SRain& r)
{
    BindTargets(device, false);
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    const bool withCopy = pendingCopy.held && !pendingCopy.storm.Lays() && pendingCopy.framebuffer == GLuint(framebuffer) &&
                          pendingCopy.width == targetWidth && pendingCopy.height == targetHeight;
    // The mist is laid only where it joins a pass that shades every pixel anyway, the graded
    // copy: over a plain copy (which the driver makes without shading a pixel) or the bare
    // target it would cost a full-screen pass of its own in every frame. No mist either
    // without the scene's depth to thicken it by.
    const bool mists = withCopy && pendingCopy.graded && r.mistIntensity > 0.0f;
    const GLuint depth = mists ? SceneDepthFor(device, sceneDepth ? sceneDepth->GetSerial() : 0u) : 0u;
    RainStormVeil storm;
    if (depth) {
        storm.mist = r.mistIntensity;
        storm.density = r.mistDensity;
    }
    // The flash, in the frames the lightning shows, wherever the rain falls.
    storm.flash = r.FlashShare();
    if (!storm.Lays()) return;
    // The haze the storm lies over: the copy's own, else one of no share seen as the rain sees.
    SHaze none;
    none.nearStrength = none.farStrength = 0.0f;
    none.toWorld = r.toWorld;
    none.eye = r.eye;
    if (withCopy && pendingCopy.graded) {
        if (!pendingCopy.hazed) {
            pendingCopy.hazed = true;
            pendingCopy.haze = none;
            pendingCopy.hazeDepth = depth;
        } else if (!pendingCopy.hazeDepth) {
            // A haze read without the depth keeps its look: the flash alone joins it.
            storm.mist = 0.0f;
        }
        if (storm.Lays()) pendingCopy.storm = storm;
        return;
    }
    // The copy and the storm in one pass, unblended; else the storm over the whole target.
    DrawHazeOverTarget(device, withCopy, none, depth, storm);
}

void GlRenderBackend::Impl::DrawRain(CRenderDevice& device, ITexture* sceneDepth, const SRain& r)
{
    LayRainStorm(device, sceneDepth, r);
    // A copy held that took no storm is drawn before the streaks go over it.
    FlushCopy();
    BindTargets(device);
    const float aspect = targetHeight ? float(targetWidth) / float(targetHeight) : 1.0f;
    GLfloat layers[12];
    rainColumns.clear();
    for (int i = 0; i < 4; ++i) {
        const SRain::Layer& l = r.layers[i];
        const float down = l.direction.y < -0.01f ? -l.direction.y : 1.0f;
        const float slant = std::fmax(-2.0f, std::fmin(2.0f, l.direction.x / down));
        layers[3 * i] = slant;
        layers[3 * i + 1] = 0.1f * l.speed;
        layers[3 * i + 2] = std::fmin(1.0f, l.intensity * r.intensity);
        if (!(layers[3 * i + 2] > 0.0f)) continue;
        // The columns the target crosses, with one more on each side: across the target, a
        // point's column position is its x (in target heights) less the slant times its depth
        // down the target.
        const float width = RainColumnWidth(i);
        const int32_t first = int32_t(std::floor(-std::fmax(slant, 0.0f) / width)) - 1;
        const int32_t last = int32_t(std::floor((aspect - std::fmin(slant, 0.0f)) / width)) + 1;
        // Down a column a streak lies where (y + time x speed) / period + pick x 5 has a
        // fraction under a quarter: from each whole number k of it, those reaching the target.
        const float period = RainPeriod(i), fallen = r.time * layers[3 * i + 1] / period;
        for (int32_t c = first; c <= last; ++c) {
            const float pick = RainColumnPick(c, i);
            if (pick > kRainColumnShare) continue;
            const double offset = double(fallen) + double(pick) * 5.0;
            for (double k = std::ceil(offset - 0.25); (k - offset) * period < 1.0; k += 1.0)
                rainColumns.insert(rainColumns.end(), {GLfloat(c), GLfloat(i), pick, GLfloat((k - offset) * period)});
        }
    }
    const GLsizei count = GLsizei(rainColumns.size() / 4);
    if (count == 0) return;
    // Over the target, blended by the streaks' cover, nothing tested.
    BeginWholeTarget();
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(rain.id);
    glUniform3fv(rain.Uniform("Layers"), 4, layers);
    glUniform1f(rain.Uniform("Aspect"), aspect);
    DrawInstancedQuads(rainVao, rainBuffer, rainColumns, count);
    glBindVertexArray(vao);
    glDisable(GL_BLEND);
}

// How far a water drop bends the picture behind it for the set's refraction (0 .. 1): the
// effect's usual 0.2 brings the ray through a drop's rim from two and a half times its reach
// back across its middle (the picture behind upside down and smaller, as through a drop of
// water); at most 4.
namespace {
float LensDropBend(float refraction)
{
    return refraction > 0.0f ? std::fmin(4.0f, refraction * 12.5f) : 0.0f;
}
} // namespace

void GlRenderBackend::Impl::DrawLensDrops(CRenderDevice& device, const RenderEvent& e)
{
    const SLensDrops& set = e.GetLensDrops();
    if (set.count == 0) return;
    if (set.cornerCount) {
        DrawLensDropsOnGlass(device, e);
        return;
    }
    BindTargets(device);
    BeginWholeTarget();
    // Bent, the water reads the picture under the drops: only the pixels its drops reach
    // are copied.
    const float bend = LensDropBend(set.refraction);
    bool copied = false;
    if (bend > 0.0f) {
        const float reachOut = std::fmax(1.0f, std::fabs(1.0f - bend));
        float low[2] = {1e30f, 1e30f}, high[2] = {-1e30f, -1e30f};
        for (uint32_t i = 0; i < set.count; ++i) {
            const SLensDrop& d = *e.GetLensDrop(i);
            const float middle[2] = {d.u * float(targetWidth), d.v * float(targetHeight)};
            const float radius = d.size * float(targetHeight) * 0.5f * reachOut + 2.0f;
            for (int k = 0; k < 2; ++k)
                low[k] = std::fmin(low[k], middle[k] - radius), high[k] = std::fmax(high[k], middle[k] + radius);
        }
        copied = low[0] < high[0] &&
                 CopyUnderLensDrops(GLint(std::fmax(-1.0f, std::floor(low[0]))), GLint(std::fmax(-1.0f, std::floor(low[1]))),
                                    GLint(std::fmin(float(targetWidth) + 1.0f, std::ceil(high[0]))),
                                    GLint(std::fmin(float(targetHeight) + 1.0f, std::ceil(high[1]))));
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    const GLfloat reachScale[2] = {0.5f * float(targetWidth), 0.5f * float(targetHeight)};
    LayLensDropSprites(e, targetHeight ? float(targetWidth) / float(targetHeight) : 1.0f, reachScale, false,
                       copied ? bend : 0.0f);
    glDisable(GL_BLEND);
}

bool GlRenderBackend::Impl::CopyUnderLensDrops(GLint x0, GLint y0, GLint x1, GLint y1)
{
    x0 = std::max<GLint>(0, x0), y0 = std::max<GLint>(0, y0);
    x1 = std::min<GLint>(GLint(targetWidth), x1), y1 = std::min<GLint>(GLint(targetHeight), y1);
    if (x1 <= x0 || y1 <= y0) return false;
    GLint target = 0, samples = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(target));
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (samples > 0) return false;
    SizeOwnPicture(underDrops, underDropsWidth, underDropsHeight, targetWidth, targetHeight, GL_LINEAR, true,
                   &underDropsFbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(target));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, underDropsFbo);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    underDropsRect[0] = GLfloat(x0), underDropsRect[1] = GLfloat(y0);
    underDropsRect[2] = GLfloat(x1), underDropsRect[3] = GLfloat(y1);
    return true;
}

void GlRenderBackend::Impl::BindUnderLensDrops(Program& program, GLenum unit)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, underDrops);
    glBindSampler(unit, 0);
    glUniform1i(program.Uniform("Scene"), GLint(unit));
    glUniform4fv(program.Uniform("SceneRect"), 1, underDropsRect);
    glUniform2f(program.Uniform("SceneSize"), GLfloat(underDropsWidth ? underDropsWidth : 1),
                GLfloat(underDropsHeight ? underDropsHeight : 1));
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderBackend::Impl::LayLensDropSprites(const RenderEvent& e, float aspect, const GLfloat reachScale[2],
                                               bool onGlass, float bend)
{
    const SLensDrops& set = e.GetLensDrops();
    // Water bent over the lens with no wiper on it has a program of its own, without the
    // others' choices to run for each of its pixels.
    const bool bentWater = bend > 0.0f && !onGlass && set.kind != 2 && set.wiperCount == 0;
    Program& program = bentWater ? lensDropsBent : lensDrops;
    glUseProgram(program.id);
    glUniform1f(program.Uniform("Aspect"), aspect);
    glUniform2f(program.Uniform("ReachScale"), reachScale[0], reachScale[1]);
    glUniform1i(program.Uniform("OnGlass"), onGlass ? 1 : 0);
    glUniform1f(program.Uniform("Bend"), bend);
    if (bend > 0.0f && !onGlass) BindUnderLensDrops(program, 0);
    glUniform1f(program.Uniform("Fade"), set.fade);
    glUniform1f(program.Uniform("Mud"), set.kind == 2 ? 1.0f : 0.0f);
    GLfloat wiperCorners[SLensDrops::kMaxWipers * 8] = {};
    for (uint32_t w = 0; w < set.wiperCount && w < SLensDrops::kMaxWipers; ++w)
        for (int k = 0; k < 4; ++k) {
            wiperCorners[w * 8 + k * 2] = set.wipers[w].x[k];
            wiperCorners[w * 8 + k * 2 + 1] = set.wipers[w].y[k];
        }
    glUniform1i(program.Uniform("WiperCount"), GLint(std::min(set.wiperCount, SLensDrops::kMaxWipers)));
    glUniform2fv(program.Uniform("WiperCorners"), GLsizei(SLensDrops::kMaxWipers * 4), wiperCorners);
    dropData.resize(size_t(set.count) * 4);
    for (uint32_t i = 0; i < set.count; ++i) {
        const SLensDrop& d = *e.GetLensDrop(i);
        GLfloat* out = &dropData[size_t(i) * 4];
        out[0] = d.u;
        out[1] = d.v;
        out[2] = d.size;
        out[3] = d.alpha;
    }
    DrawInstancedQuads(dropVao, dropBuffer, dropData, GLsizei(set.count));
    glBindVertexArray(vao);
    if (bend > 0.0f && !onGlass) glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderBackend::Impl::DrawLensDropsOnGlass(CRenderDevice& device, const RenderEvent& e)
{
    const SLensDrops& set = e.GetLensDrops();
    // The drops stay round on the glass as seen: their lens space is stretched over the
    // glass's extent in the picture (its corners in front of the camera, held to the
    // picture), its width over its height the sprites' aspect (the target's when the glass
    // shows no extent).
    BindTargets(device);
    float aspect = targetHeight ? float(targetWidth) / float(targetHeight) : 1.0f;
    float low[2] = {1e30f, 1e30f}, high[2] = {-1e30f, -1e30f};
    for (uint32_t i = 0; i < set.cornerCount; ++i) {
        const SLensDropCorner& c = *e.GetLensDropCorner(i);
        if (!(c.w > 1e-6f)) continue;
        const float at[2] = {std::fmin(1.0f, std::fmax(-1.0f, c.x / c.w)) * float(targetWidth),
                             std::fmin(1.0f, std::fmax(-1.0f, c.y / c.w)) * float(targetHeight)};
        for (int k = 0; k < 2; ++k) low[k] = std::fmin(low[k], at[k]), high[k] = std::fmax(high[k], at[k]);
    }
    if (high[0] > low[0] && high[1] > low[1]) aspect = std::fmin(8.0f, std::fmax(0.125f, (high[0] - low[0]) / (high[1] - low[1])));
    // The drops hand the glass their bends in lens coordinates (half a clip unit of the
    // lens-space picture each); bent, the picture under the glass (as far round it as its
    // drops reach, by the glass's extent in pixels per clip unit of that picture, twice over
    // for the part of a slanted glass nearest the camera) is copied before they are laid.
    const GLfloat reachScale[2] = {0.5f, 0.5f};
    const float pixelsPerLensUnit = std::fmax(high[0] > low[0] ? 0.25f * (high[0] - low[0]) : 0.5f * float(targetWidth),
                                              high[1] > low[1] ? 0.25f * (high[1] - low[1]) : 0.5f * float(targetHeight));
    const float bend = LensDropBend(set.refraction);
    bool copied = false;
    if (bend > 0.0f && high[0] > low[0] && high[1] > low[1]) {
        float largest = 0.0f;
        for (uint32_t i = 0; i < set.count; ++i) largest = std::fmax(largest, e.GetLensDrop(i)->size);
        const float margin = 2.0f * largest * pixelsPerLensUnit * bend + 2.0f;
        copied = CopyUnderLensDrops(GLint(std::floor((low[0] + float(targetWidth)) * 0.5f - margin)),
                                    GLint(std::floor((low[1] + float(targetHeight)) * 0.5f - margin)),
                                    GLint(std::ceil((high[0] + float(targetWidth)) * 0.5f + margin)),
                                    GLint(std::ceil((high[1] + float(targetHeight)) * 0.5f + margin)));
    }
    if (!glassPicture) {
        glGenTextures(1, &glassPicture);
        glBindTexture(GL_TEXTURE_2D, glassPicture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kGlassPictureWidth, kGlassPictureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &glassFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, glassFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glassPicture, 0);
        // Beside it the drops' bends, signed offsets in pixels.
        glGenTextures(1, &glassBends);
        glBindTexture(GL_TEXTURE_2D, glassBends);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, kGlassPictureWidth, kGlassPictureHeight, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, glassBends, 0);
        const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        glDrawBuffers(2, both);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // The glass's lens space from nothing, the drops over it premultiplied by their cover.
    glBindFramebuffer(GL_FRAMEBUFFER, glassFbo);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, kGlassPictureWidth, kGlassPictureHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    LayLensDropSprites(e, aspect, reachScale, true, copied ? bend : 0.0f);
    // Then the glass, behind whatever the bound depth holds nearer (the crew, the dashboard),
    // writing no depth, both faces.
    BindTargets(device);
    ApplyViewport(device.GetViewport());
    if (e.depth) {
        FlushDisplayDepthClearForDrawnFramebuffer();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }
    glDepthMask(GL_FALSE);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(lensDropsOnGlass.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glassPicture);
    glBindSampler(0, 0);
    glUniform1i(lensDropsOnGlass.Uniform("Drops"), 0);
    glUniform1i(lensDropsOnGlass.Uniform("Bent"), copied ? 1 : 0);
    if (copied) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, glassBends);
        glBindSampler(1, 0);
        glUniform1i(lensDropsOnGlass.Uniform("Bends"), 1);
        BindUnderLensDrops(lensDropsOnGlass, 2);
    }
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glUniform2f(lensDropsOnGlass.Uniform("EngineHalfPixel"), 1.0f / float(viewport[2] ? viewport[2] : 1),
                -1.0f / float(viewport[3] ? viewport[3] : 1));
    glassData.resize(size_t(set.cornerCount) * 6);
    for (uint32_t i = 0; i < set.cornerCount; ++i) {
        const SLensDropCorner& c = *e.GetLensDropCorner(i);
        GLfloat* out = &glassData[size_t(i) * 6];
        out[0] = c.x, out[1] = c.y, out[2] = c.z, out[3] = c.w, out[4] = c.u, out[5] = c.v;
    }
    if (!glassVao) {
        glGenVertexArrays(1, &glassVao);
        glGenBuffers(1, &glassBuffer);
        glBindVertexArray(glassVao);
        glBindBuffer(GL_ARRAY_BUFFER, glassBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(GLfloat), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(GLfloat),
                              reinterpret_cast<const void*>(4 * sizeof(GLfloat)));
    }
    glBindVertexArray(glassVao);
    glBindBuffer(GL_ARRAY_BUFFER, glassBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(glassData.size() * sizeof(GLfloat)), glassData.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(set.cornerCount));
    owner->m_drawCalls++;
    owner->m_triangles += set.cornerCount / 3;
    glBindVertexArray(vao);
    if (copied) {
        for (const GLenum unit : {GL_TEXTURE2, GL_TEXTURE1}) {
            glActiveTexture(unit);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::Impl::DrawParticles(CRenderDevice& device, const RenderEvent& e)
{
    const SParticles& set = e.GetParticles();
    if (set.count == 0) return;
    BindTargets(device);
    ApplyViewport(device.GetViewport());
    // Blended by their cover in the order given (far to near), hidden behind what the bound
    // depth holds nearer, writing no depth of their own; both faces drawn.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (e.depth) {
        FlushDisplayDepthClearForDrawnFramebuffer();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(particles.id);
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glUniform2f(particles.Uniform("EngineHalfPixel"), 1.0f / float(viewport[2] ? viewport[2] : 1),
                -1.0f / float(viewport[3] ? viewport[3] : 1));
    glUniformMatrix4fv(particles.Uniform("View"), 1, GL_FALSE, &set.view.m[0][0]);
    glUniformMatrix4fv(particles.Uniform("Projection"), 1, GL_FALSE, &set.projection.m[0][0]);
    particleData.resize(size_t(set.count) * 10);
    for (uint32_t i = 0; i < set.count; ++i) {
        const SParticleSprite& p = *e.GetParticle(i);
        GLfloat* out = &particleData[size_t(i) * 10];
        out[0] = p.position.x;
        out[1] = p.position.y;
        out[2] = p.position.z;
        out[3] = p.rotation;
        out[4] = p.width;
        out[5] = p.height;
        for (int c = 0; c < 4; ++c) out[6 + c] = p.colour[c];
    }
    if (!particleVao) {
        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleBuffer);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        const GLsizei stride = 10 * sizeof(GLfloat);
        const GLint sizes[3] = {4, 2, 4};
        size_t offset = 0;
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
            glVertexAttribDivisor(a, 1);
            offset += size_t(sizes[a]) * sizeof(GLfloat);
        }
    }
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleData.size() * sizeof(GLfloat)), particleData.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(set.count));
    owner->m_drawCalls++;
    owner->m_triangles += 2 * set.count;
    glBindVertexArray(vao);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::Impl::DrawFlare(CRenderDevice& device, const RenderEvent& e, ITexture* source)
{
    const SFlare& f = e.GetFlare();
    // The last frame's measure first (its copy long done), then this frame's.
    SFlareOpenness measured;
    if (flareOcclusion.Collect(measured)) device.ReportFlareOpenness(measured);
    if (f.glowTarget) {
        // The radial glow alone into its own picture, over black, for the mixer to add.
        BindTextureTarget(f.glowTarget);
        glDisable(GL_BLEND);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (f.glow.radius > 0.0f && f.glow.intensity > 0.0f) {
            glUseProgram(flareGlow.id);
            glUniform3f(flareGlow.Uniform("Sprite"), f.sunU, f.sunV, f.glow.radius);
            glUniform1f(flareGlow.Uniform("Aspect"), f.glowAspect);
            glUniform3fv(flareGlow.Uniform("ColourStart"), 1, f.glow.colourStart);
            glUniform3fv(flareGlow.Uniform("ColourEnd"), 1, f.glow.colourEnd);
            glUniform1f(flareGlow.Uniform("Intensity"), f.glow.intensity);
            DrawStrip();
        }
        BindTargets(device);
        return;
    }
    const GLuint depth = SceneDepthFor(device, source ? source->GetSerial() : 0u);
    BindTargets(device);
    const float aspect = targetHeight ? float(targetWidth) / float(targetHeight) : 1.0f;
    if (depth && flareOcclusion.Begin()) {
        glUseProgram(flareMeasure.id);
        glUniform2f(flareMeasure.Uniform("Sun"), f.sunU, f.sunV);
        glUniform2f(flareMeasure.Uniform("Occluders"), f.occluderSize, f.glowOccluderSize);
        glUniform1f(flareMeasure.Uniform("Aspect"), aspect);
        glUniform1i(flareMeasure.Uniform("Depth"), 1);
        glActiveTexture(GL_TEXTURE1);
        glBindSampler(1, 0);
        glBindTexture(GL_TEXTURE_2D, depth);
        DrawStrip();
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        flareOcclusion.End(f.tag);
        BindTargets(device);
    }
    const bool sprites = f.count > 0 && f.open > 0.0f, glow = f.glow.radius > 0.0f && f.glow.intensity > 0.0f;
    if (!sprites && !glow) return;
    BeginWholeTarget();
    // Added over the picture (its alpha kept), nothing tested.
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    if (glow) {
        glUseProgram(flareGlow.id);
        glUniform3f(flareGlow.Uniform("Sprite"), f.sunU, f.sunV, f.glow.radius);
        glUniform1f(flareGlow.Uniform("Aspect"), aspect);
        glUniform3fv(flareGlow.Uniform("ColourStart"), 1, f.glow.colourStart);
        glUniform3fv(flareGlow.Uniform("ColourEnd"), 1, f.glow.colourEnd);
        glUniform1f(flareGlow.Uniform("Intensity"), f.glow.intensity);
        DrawStrip();
    }
    if (sprites) {
        glUseProgram(flare.id);
        glUniform1f(flare.Uniform("Aspect"), aspect);
        glUniform1f(flare.Uniform("Open"), f.open);
        glUniform1i(flare.Uniform("Texture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, SamplerOf(CEffect::kFilterLinear, CEffect::kAddressClamp));
        for (uint32_t i = 0; i < f.count; ++i) {
            const SFlareSprite& s = *e.GetFlareSprite(i);
            glUniform3f(flare.Uniform("Sprite"), s.u, s.v, s.size);
            glUniform4f(flare.Uniform("Colour"), s.colour[0], s.colour[1], s.colour[2], s.colour[3]);
            glUniform1f(flare.Uniform("HasTexture"), s.texture ? 1.0f : 0.0f);
            glBindTexture(GL_TEXTURE_2D, s.texture ? TextureOf(s.texture) : white);
            DrawStrip();
        }
        glBindSampler(0, 0);
    }
    glDisable(GL_BLEND);
}

void GlRenderBackend::Impl::BindTextureTarget(ITexture* t)
{
    // The same framebuffer a device binding of the texture alone would use.
    std::array<uint32_t, 5> key{};
    key[0] = t->GetSerial();
    GLuint& fbo = framebuffers[key];
    GlTexture& gt = TargetOf(t);
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (gt.multisampled && gt.samples > 0)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gt.multisampled);
        else
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gt.id, 0);
        const GLenum buffer = GL_COLOR_ATTACHMENT0;
        glDrawBuffers(1, &buffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }
    targetWidth = t->GetWidth();
    targetHeight = t->GetHeight();
    BeginWholeTarget();
}

void GlRenderBackend::Impl::MeasureLuminance(CRenderDevice& device, ITexture* picture)
{
    // The last frame's measure first (its copy long done), then this frame's.
    uint8_t row[4 * GlPixelReadBack::kMaxWidth] = {};
    if (luminanceRow.Collect(row)) device.ReportAverageLuminance(row[0] / 255.0f);
    if (!picture) return;
    // A blur held for the graded copy: measured unblurred, as the bloom reads it.
    const GLuint texture = pendingBlur.held && picture->GetSerial() == pendingBlur.targetSerial ? pendingBlur.source
                                                                                                : TextureOf(picture);
    if (!texture || !luminanceRow.Begin()) {
        BindTargets(device);
        return;
    }
    glUseProgram(luminanceMeasure.id);
    glUniform1i(luminanceMeasure.Uniform("Picture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, SamplerOf(CEffect::kFilterPoint, CEffect::kAddressClamp));
    glBindTexture(GL_TEXTURE_2D, texture);
    DrawStrip();
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindSampler(0, 0);
    luminanceRow.End();
    BindTargets(device);
}

void GlRenderBackend::Impl::DrawBloom(CRenderDevice& device, ITexture* source, const SBloom& b)
{
    if (!source || !b.glow || b.glow == source) return;
    // A blur held for the graded copy: the bright pass reads the picture unblurred.
    const GLuint picture = pendingBlur.held && source->GetSerial() == pendingBlur.targetSerial ? pendingBlur.source
                                                                                               : TextureOf(source);
    const uint32_t glowWidth = b.glow->GetWidth(), glowHeight = b.glow->GetHeight();
    if (!(glowWidth > 0 && glowHeight > 0)) return;
    glDisable(GL_BLEND);
    // No colour glows past a start at white or above, nor with nothing let through (a
    // pre-multiplier at 0 or below): the glow is black, which a clear makes without a pass.
    if (!(b.start < 1.0f) || !(b.preMultiplier > 0.0f)) {
        BindTextureTarget(b.glow);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ++unlitBlooms;
        BindTargets(device);
        return;
    }
    const GLuint clampLinear = SamplerOf(CEffect::kFilterLinear, CEffect::kAddressClamp);
    glBindSampler(0, clampLinear);
    Program& brightPass = bloomBrightOnDiagonal ? bloomBright : bloomBrightPairs;
    const auto bright = [&](uint32_t w, uint32_t h) {
        glUseProgram(brightPass.id);
        glUniform4f(brightPass.Uniform("Rect"), -1.0f, -1.0f, 1.0f, 1.0f);
        glUniform4f(brightPass.Uniform("Bloom"), b.start, b.gamma, b.desaturation, b.preMultiplier);
        glUniform2f(brightPass.Uniform("Footprint"), 1.0f / float(w), 1.0f / float(h));
        DrawTexturedStrip(brightPass, picture, GColor::FromARGB(0xFFFFFFFFu));
    };
    if (!(b.work && b.work != source && b.work->GetWidth() == glowWidth && b.work->GetHeight() == glowHeight)) {
        // Without a work picture of the glow's size the glow stays unspread: the bright pass
        // alone, at the glow's size.
        BindTextureTarget(b.glow);
        bright(glowWidth, glowHeight);
    } else {
        // The bright pass into the first half-width picture, spread across into the second
        // (the kernel's taps a texel of it apart: two of the glow's) and down back into the
        // first (two rows of the glow apart), which the glow then takes filtered at its width.
        const uint32_t w = std::max(glowWidth / 2, 1u), h = glowHeight;
        const auto into = [&](int half) {
            SizeOwnPicture(bloomHalves[half], bloomHalfWidths[half], bloomHalfHeights[half], w, h, GL_LINEAR, true,
                           &bloomHalfFbos[half]);
            glBindFramebuffer(GL_FRAMEBUFFER, bloomHalfFbos[half]);
            targetWidth = w;
            targetHeight = h;
            BeginWholeTarget();
        };
        into(0);
        bright(w, h);
        into(1);
        // Across, each tap's two texels read as they are; down, each tap filtered (read texel by
        // texel there, the faintest glow, as the sunny stage's under the horizon away from the
        // sun, comes out a shade darker).
        Program& across = bloomSpreadByTexel ? bloomSpread : bloomSpreadFiltered;
        glUseProgram(across.id);
        glUniform4f(across.Uniform("Rect"), -1.0f, -1.0f, 1.0f, 1.0f);
        glUniform2f(across.Uniform("Step"), 1.0f / float(w), 0.0f);
        DrawTexturedStrip(across, bloomHalves[0], GColor::FromARGB(0xFFFFFFFFu));
        into(0);
        glUseProgram(bloomSpreadFiltered.id);
        glUniform4f(bloomSpreadFiltered.Uniform("Rect"), -1.0f, -1.0f, 1.0f, 1.0f);
        glUniform2f(bloomSpreadFiltered.Uniform("Step"), 0.0f, 2.0f / float(h));
        DrawTexturedStrip(bloomSpreadFiltered, bloomHalves[1], GColor::FromARGB(0xFFFFFFFFu));
        if (glowStretchOwing && !b.composite) {
            // Only a graded copy may read it: the stretch owed until something else does.
            owedGlow.held = true;
            owedGlow.serial = b.glow->GetSerial();
            owedGlow.id = TargetOf(b.glow).id;
            ++glowStretchesOwed;
        } else {
            BindTextureTarget(b.glow);
            glUseProgram(sprite.id);
            glUniform4f(sprite.Uniform("Rect"), -1.0f, -1.0f, 1.0f, 1.0f);
            DrawTexturedStrip(sprite, bloomHalves[0], GColor::FromARGB(0xFFFFFFFFu));
        }
    }
    // Added over the bound target, times its strength, when the bloom composites itself.
    if (b.composite) {
        BindTargets(device);
        BeginWholeTarget();
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        glUseProgram(sprite.id);
        glUniform4f(sprite.Uniform("Rect"), -1.0f, -1.0f, 1.0f, 1.0f);
        const float s = b.strength > 1.0f ? 1.0f : b.strength;
        glUniform4f(sprite.Uniform("Colour"), s, s, s, 1.0f);
        glUniform1i(sprite.Uniform("Texture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TargetOf(b.glow).id);
        DrawStrip();
        glDisable(GL_BLEND);
    }
    glBindSampler(0, 0);
    // The device's own binding is back for what comes next.
    BindTargets(device);
}

void GlRenderBackend::Impl::DrawVignette(CRenderDevice& device, const SVignette& v)
{
    BindTargets(device);
    // Over the whole target, blended by the cover, nothing tested.
    BeginWholeTarget();
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(vignette.id);
    glUniform4f(vignette.Uniform("Rect"), -1.0f, -1.0f, 1.0f, 1.0f);
    glUniform4f(vignette.Uniform("Band"), v.start, v.extent, v.rectangular ? 1.0f : 0.0f, 0.0f);
    glUniform4f(vignette.Uniform("Edges"), v.edges[0], v.edges[1], v.edges[2], v.edges[3]);
    glUniform4f(vignette.Uniform("Colour"), v.colour.r / 255.0f, v.colour.g / 255.0f, v.colour.b / 255.0f,
                v.colour.a / 255.0f);
    DrawStrip();
    glDisable(GL_BLEND);
}

bool GlRenderBackend::Impl::ShowsTargetAsItIs(CRenderDevice& device, const RenderEvent& e, ITexture* source,
                                              GLuint& texture)
{
    if (!targetsShownByCopy || !source || !e.HasQuad() || !QuadShowsPictureOverDisplay(device, e)) return false;
    // A picture drawn on the GPU, single-sampled, of the display's size.
    auto found = textures.find(source->GetSerial());
    if (found == textures.end()) return false;
    const GlTexture& t = found->second;
    if (!t.target || t.compressed || t.multisampled || t.white || t.width != displayWidth || t.height != displayHeight)
        return false;
    texture = TextureOf(source);
    return texture == t.id;
}

void GlRenderBackend::Impl::DrawQuad(CRenderDevice& device, const RenderEvent& e, ITexture* source)
{
    BindTargets(device);
    if (GLuint shown = 0; ShowsTargetAsItIs(device, e, source, shown)) {
        GLint into = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &into);
        if (!copyRead) glGenFramebuffers(1, &copyRead);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, copyRead);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shown, 0);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const GLint w = GLint(displayWidth), h = GLint(displayHeight);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(into));
        ++targetsShownCopied;
        // The quad's draw and triangles.
        owner->m_drawCalls++;
        owner->m_triangles += 2;
        return;
    }
    const SUserQuad& q = e.GetQuad();
    // Inside a pass whose program takes a quad's corners (a uniform "CornerX") the quad is that
    // program's: its corners go up as uniforms ("CornerX", "CornerY", "CornerS", "CornerT", by
    // gl_VertexID in the order top-left, top-right, bottom-left, bottom-right), its samplers
    // read what the pass bound.
    if (q.passEvent >= 0 && size_t(q.passEvent) < device.GetEventCount()) {
        const SPassRecord& record = device.GetEvent(size_t(q.passEvent)).GetPass();
        const auto* pass = static_cast<const CEffect::Pass*>(record.pass);
        bool fallback = false;
        // Only a program that takes the corners draws the quad; the post effects' copies drawn
        // inside passes of programs for meshes keep the built-in one.
        const uint32_t variant =
            pass ? VariantOf(device, record, *pass, device.GetPassValues() + record.engineOffset, record.engineBytes) : 0;
        Program* corners = pass && pass->hasProgram ? ProgramOf(record.effect, *pass, variant, fallback) : nullptr;
        if (corners && !fallback && corners->Uniform("CornerX") >= 0) {
            Program* program = UsePass(device, record, *pass, device.GetPassValues() + record.engineOffset,
                                       record.engineBytes, nullptr);
            // The program's own stage ends by turning y for the targets' top-row-first rows.
            glUniform4fv(program->Uniform("CornerX"), 1, q.x);
            glUniform4fv(program->Uniform("CornerY"), 1, q.y);
            glUniform4fv(program->Uniform("CornerS"), 1, q.s);
            glUniform4fv(program->Uniform("CornerT"), 1, q.t);
            glBindVertexArray(vao);
            for (GLuint i = 0; i < 16; ++i) glDisableVertexAttribArray(i);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            for (uint32_t i = 0; i < pass->samplers.size(); ++i) glBindSampler(pass->samplers[i].slot, 0);
            glActiveTexture(GL_TEXTURE0);
            owner->m_drawCalls++;
            owner->m_triangles += 2;
            return;
        }
    }
    const GLuint texture = TextureOf(source);
    ApplyStates(device);
    glUseProgram(quad.id);
    // Clip y of the device points up the picture; targets keep their top row first.
    const float y[4] = {-q.y[0], -q.y[1], -q.y[2], -q.y[3]};
    glUniform4fv(quad.Uniform("CornerX"), 1, q.x);
    glUniform4fv(quad.Uniform("CornerY"), 1, y);
    glUniform4fv(quad.Uniform("CornerS"), 1, q.s);
    glUniform4fv(quad.Uniform("CornerT"), 1, q.t);
    // The quad samples as it asks: its filters (1 point, any other linear) and its address
    // codes (1 wrap, 2 mirror, 3 clamp, 4 border; 0 as the texture keeps it), the texture's
    // own settings put back after the draw.
    const auto wrapOf = [](uint32_t code, GLint kept) {
        return code == 1 ? GL_REPEAT : code == 2 ? GL_MIRRORED_REPEAT : code == 3 ? GL_CLAMP_TO_EDGE
                                     : code == 4 ? GL_CLAMP_TO_BORDER : kept;
    };
    GLint kept[4] = {GL_REPEAT, GL_REPEAT, GL_LINEAR, GL_LINEAR};
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &kept[0]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &kept[1]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &kept[2]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &kept[3]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapOf(q.address[0], kept[0]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapOf(q.address[1], kept[1]));
    if (q.filters[0] == 1) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    if (q.filters[1] == 1) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    DrawTexturedStrip(quad, texture, q.colour);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, kept[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, kept[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kept[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, kept[3]);
}

namespace {

// The GL primitive of a mesh's primitive type; false for one the backend does not draw.
bool PrimitiveMode(uint32_t type, GLenum& mode)
{
    switch (type) {
    case CMesh::kTriangleList: mode = GL_TRIANGLES; return true;
    case CMesh::kTriangleStrip: mode = GL_TRIANGLE_STRIP; return true;
    case CMesh::kLineList: mode = GL_LINES; return true;
    case CMesh::kLineStrip: mode = GL_LINE_STRIP; return true;
    default: return false;
    }
}

} // namespace

void GlRenderBackend::Impl::FlushUiBatch()
{
    UiBatch& b = uiBatch;
    if (!b.held) return;
    b.held = false;
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexStream);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.vertices.size()), b.vertices.data(), GL_STREAM_DRAW);
    for (GLuint i = 0; i < 16; ++i) {
        glDisableVertexAttribArray(i);
        glVertexAttribDivisor(i, 0);
    }
    // A batch of matrices per vertex draws with its technique's program taking them.
    const GLuint drawnWith = b.matrixPerVertex ? uiMatrixPrograms[b.technique - EffectWrapper::kTechniqueTextured].id : b.program;
    for (const SVertexElement& el : b.elements) {
        if (el.stream != 0) continue;
        const GLint at = glGetAttribLocation(drawnWith, CVertexDeclaration::GetInputName(el.usage, el.usageIndex).c_str());
        if (at < 0) continue;
        GLint size = 4;
        GLenum type = GL_FLOAT;
        GLboolean normalised = GL_FALSE;
        if (!AttributeFormat(el.type, size, type, normalised)) continue;
        glEnableVertexAttribArray(GLuint(at));
        glVertexAttribPointer(GLuint(at), size, type, normalised, GLsizei(b.stride), reinterpret_cast<const void*>(uintptr_t(el.offset)));
    }
    if (b.matrixPerVertex) DrawUiBatchMatrices(b);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(b.vertexCount));
    owner->m_drawCalls++;
    owner->m_triangles += b.triangles;
    b.matrixPerVertex = false;
    b.matrices.clear();
    b.vertices.clear();
    b.vertexCount = 0;
    b.triangles = 0;
}

void GlRenderBackend::Impl::SetUiProgramValues(Program& program, const GVector4& multiplier, const uint32_t masks[3])
{
    glUniform4f(program.Uniform("ColourMultiplier"), multiplier.x, multiplier.y, multiplier.z, multiplier.w);
    static constexpr const char* kUiMaskNames[3] = {"Mask0", "Mask1", "Mask2"};
    for (int i = 0; i < 3; ++i) {
        const uint32_t m = masks[i];
        glUniform4f(program.Uniform(kUiMaskNames[i]), float((m >> 16) & 0xFF) / 255.0f, float((m >> 8) & 0xFF) / 255.0f,
                    float(m & 0xFF) / 255.0f, float(m >> 24) / 255.0f);
    }
    glUniform1i(program.Uniform("Texture"), 0);
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glUniform2f(program.Uniform("EngineHalfPixel"), 1.0f / float(viewport[2] ? viewport[2] : 1),
                -1.0f / float(viewport[3] ? viewport[3] : 1));
}

void GlRenderBackend::Impl::DrawUiBatchMatrices(const UiBatch& b)
{
    Program& program = uiMatrixPrograms[b.technique - EffectWrapper::kTechniqueTextured];
    glUseProgram(program.id);
    SetUiProgramValues(program, b.multiplier, b.masks);
    glBindBuffer(GL_ARRAY_BUFFER, uiMatrixStream);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.matrices.size() * sizeof(float)), b.matrices.data(), GL_STREAM_DRAW);
    const GLint matrix = glGetAttribLocation(program.id, "Matrix");
    for (GLint c = 0; matrix >= 0 && c < 4; ++c) {
        glEnableVertexAttribArray(GLuint(matrix + c));
        glVertexAttribPointer(GLuint(matrix + c), 4, GL_FLOAT, GL_FALSE, GLsizei(16 * sizeof(float)),
                              reinterpret_cast<const void*>(uintptr_t(c * 4 * sizeof(float))));
    }
}

void GlRenderBackend::Impl::DrawBuffers(CRenderDevice& device, const RenderEvent& e, ITexture* source)
{
    const SBufferDraw& d = e.GetBufferDraw();
    // Only the default 2D effect's draws are drawn yet: effect passes need their programs.
    if (d.technique < EffectWrapper::kTechniqueTextured || d.technique >= EffectWrapper::kTechniqueReserved) return;
    const EffectWrapper* fx = device.GetActiveEffect();
    if (!d.declaration || !d.pBuffer) return;
    GLenum mode = GL_TRIANGLES;
    if (!PrimitiveMode(d.primitiveType, mode)) return;
    // A list of whole triangles in order, lying inside its buffer, joins the UI draws held
    // when it comes out as they do.
    const uint32_t vertexStride = d.streams[0].stride ? d.streams[0].stride : d.stride;
    const uint64_t firstByte = d.streams[0].offset + (uint64_t(d.firstVertex) + d.startIndex) * vertexStride;
    const uint64_t drawnBytes = uint64_t(d.indexCount) * vertexStride;
    // A strip in order joins as the list of its triangles (uiStripsJoining).
    const bool strip = mode == GL_TRIANGLE_STRIP && uiStripsJoining && d.indexCount >= 3;
    const bool batchable = uiBatching && !d.pIndices && ((mode == GL_TRIANGLES && d.indexCount % 3 == 0) || strip) &&
                           d.indexCount > 0 && vertexStride > 0 &&
                           firstByte + drawnBytes <= uint64_t(d.pBuffer->GetVertexCount()) * d.pBuffer->GetStride();
    // The vertices the draw adds to a batch.
    const uint32_t listedVertices = strip ? (d.indexCount - 2) * 3 : d.indexCount;
    UiBatch& c = uiCandidate;
    if (batchable) {
        c.technique = d.technique;
        c.stride = vertexStride;
        c.texture = source ? source->GetSerial() : 0;
        c.textureVersion = source ? source->GetContentVersion() : 0;
        c.textured = d.texture;
        c.elements = d.declaration->GetElements();
        c.boundCount = device.GetBoundCount();
        for (uint32_t i = 0; i < 4; ++i) c.colours[i] = device.GetBoundColor(i) ? device.GetBoundColor(i)->GetSerial() : 0;
        c.depth = device.GetBoundDepth() ? device.GetBoundDepth()->GetSerial() : 0;
        c.matrix = d.transform;
        if (std::memcmp(&device.GetTransform(kTransformScreen2d), &GMatrix::IDENTITY, sizeof(GMatrix)) == 0)
            c.matrix = d.world * d.view * d.projection * d.transform;
        c.multiplier = fx ? fx->GetColourMultiplier() : GVector4{1.0f, 1.0f, 1.0f, 1.0f};
        std::memcpy(c.masks, d.mask, sizeof c.masks);
        c.viewport = device.GetViewport();
        c.scissor = device.GetScissorRect();
        c.states.resize(size_t(CRenderDevice::kStateKinds) * CRenderDevice::kMaxRenderStates);
        for (uint32_t k = 0; k < CRenderDevice::kStateKinds; ++k)
            for (uint32_t i = 0; i < CRenderDevice::kMaxRenderStates; ++i)
                c.states[size_t(k) * CRenderDevice::kMaxRenderStates + i] = device.GetRenderState(k, i);
        // The draw's placement worked into its vertices where they come out exactly: the
        // identity for its matrix, so that elements placed apart join one draw call.
        const uint8_t* from = d.pBuffer->GetData() + firstByte;
        if (strip)
            UiStripAsTriangles(from, vertexStride, d.indexCount, placedVertices);
        else
            placedVertices.assign(from, from + drawnBytes);
        for (const SVertexElement& el : c.elements) {
            if (el.stream != 0 || el.usage != CVertexDeclaration::kUsagePosition || el.usageIndex != 0) continue;
            const uint32_t floats = el.type == CVertexDeclaration::kTypeFloat3 ? 3u
                                    : el.type == CVertexDeclaration::kTypeFloat2 ? 2u : 0u;
            if (uiPlacementBaking && floats && BakeUiPlacement(placedVertices, vertexStride, el.offset, floats, c.matrix))
                c.matrix = GMatrix::IDENTITY;
            break;
        }
        if (uiBatch.held && uiBatch.Matches(c)) {
            if (uiBatch.matrixPerVertex) AppendUiVertexMatrix(uiBatch.matrices, c.matrix, listedVertices);
            uiBatch.vertices.insert(uiBatch.vertices.end(), placedVertices.begin(), placedVertices.end());
            uiBatch.vertexCount += listedVertices;
            uiBatch.triangles += e.value;
            return;
        }
        // Alike but for the matrix: each vertex takes its own from here on.
        if (uiBatch.held && uiMatrixPerVertex && uiMatrixPrograms[d.technique - EffectWrapper::kTechniqueTextured].id &&
            uiBatch.Matches(c, true)) {
            if (!uiBatch.matrixPerVertex) {
                uiBatch.matrices.clear();
                AppendUiVertexMatrix(uiBatch.matrices, uiBatch.matrix, uiBatch.vertexCount);
                uiBatch.matrixPerVertex = true;
            }
            AppendUiVertexMatrix(uiBatch.matrices, c.matrix, listedVertices);
            uiBatch.vertices.insert(uiBatch.vertices.end(), placedVertices.begin(), placedVertices.end());
            uiBatch.vertexCount += listedVertices;
            uiBatch.triangles += e.value;
            return;
        }
    }
    FlushUiBatch();
    BindTargets(device);
    const GLuint texture = d.texture ? TextureOf(source) : white;
    ApplyStates(device);
    Program& program = defaults[d.technique - EffectWrapper::kTechniqueTextured];
    glUseProgram(program.id);
    // The UI's matrix follows the device's pixels-to-clip transform; while none is set, the
    // draw's world (the element's placement) and the 2D camera's view and projection stand
    // for it.
    GMatrix matrix = d.transform;
    if (std::memcmp(&device.GetTransform(kTransformScreen2d), &GMatrix::IDENTITY, sizeof(GMatrix)) == 0)
        matrix = d.world * d.view * d.projection * d.transform;
    // (A draw held for joining has the placement in its vertices when they took it.)
    if (batchable) matrix = c.matrix;
    // The effect's stage takes row vectors (position × matrix).
    glUniformMatrix4fv(program.Uniform("Matrix"), 1, GL_TRUE, &matrix.m[0][0]);
    SetUiProgramValues(program, fx ? fx->GetColourMultiplier() : GVector4{1.0f, 1.0f, 1.0f, 1.0f}, d.mask);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (batchable) {
        // Held: drawn with the draws that join it.
        std::vector<uint8_t> kept = std::move(uiBatch.vertices);
        std::vector<float> keptMatrices = std::move(uiBatch.matrices);
        uiBatch = c;
        uiBatch.vertices = std::move(kept);
        uiBatch.vertices.clear();
        uiBatch.matrices = std::move(keptMatrices);
        uiBatch.matrices.clear();
        uiBatch.matrixPerVertex = false;
        uiBatch.vertices.insert(uiBatch.vertices.end(), placedVertices.begin(), placedVertices.end());
        uiBatch.program = program.id;
        uiBatch.vertexCount = listedVertices;
        uiBatch.triangles = e.value;
        uiBatch.held = true;
        return;
    }
    // The vertices the draw reaches go up with it (the UI rewrites its buffers every frame).
    const uint32_t stride = d.streams[0].stride ? d.streams[0].stride : d.stride;
    // An indexed draw may name any vertex of its buffer: the whole of it goes up (the device
    // checked that the range of a draw in order lies inside it).
    const uint64_t held = uint64_t(d.pBuffer->GetVertexCount()) * d.pBuffer->GetStride();
    const uint64_t reach = uint64_t(d.firstVertex) + d.startIndex + d.indexCount;
    if (d.streams[0].offset >= held) return;
    const uint64_t bytes =
        d.pIndices ? held - d.streams[0].offset : std::min<uint64_t>(reach * stride, held - d.streams[0].offset);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexStream);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), d.pBuffer->GetData() + d.streams[0].offset);
    for (GLuint i = 0; i < 16; ++i) {
        glDisableVertexAttribArray(i);
        glVertexAttribDivisor(i, 0);
    }
    for (const SVertexElement& el : d.declaration->GetElements()) {
        if (el.stream != 0) continue;
        const GLint at = glGetAttribLocation(program.id, CVertexDeclaration::GetInputName(el.usage, el.usageIndex).c_str());
        if (at < 0) continue;
        GLint size = 4;
        GLenum type = GL_FLOAT;
        GLboolean normalised = GL_FALSE;
        if (!AttributeFormat(el.type, size, type, normalised)) continue;
        glEnableVertexAttribArray(GLuint(at));
        glVertexAttribPointer(GLuint(at), size, type, normalised, GLsizei(stride), reinterpret_cast<const void*>(uintptr_t(el.offset)));
    }
    if (d.pIndices) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexStream);
        const size_t indexBytes = size_t(d.indexCount) * d.indexSize;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexBytes), d.pIndices->GetData() + size_t(d.startIndex) * d.indexSize,
                     GL_STREAM_DRAW);
        glDrawElementsBaseVertex(mode, GLsizei(d.indexCount), d.indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                 nullptr, GLint(d.firstVertex));
    } else {
        glDrawArrays(mode, GLint(d.firstVertex + d.startIndex), GLsizei(d.indexCount));
    }
    owner->m_drawCalls++;
    owner->m_triangles += e.value;
}

uint32_t GlRenderBackend::Impl::VariantOf(CRenderDevice& device, const SPassRecord& record, const CEffect::Pass& pass,
                                          const uint8_t* engine, uint32_t engineBytes)
{
    if (!effectVariants) return 0;
    uint32_t key = GlEffectVariant::KeyOf(pass, engine, engineBytes, device.GetPassValues() + record.valueOffset,
                                          record.valueBytes);
    // The texture each sampler will read, as UsePass binds it.
    for (uint32_t i = 0; i < pass.samplers.size() && i < SPassRecord::kMaxSamplers; ++i) {
        ITexture* texture = device.GetTexture(pass.samplers[i].slot);
        if (texture && texture->GetSerial() != record.textures[i]) texture = nullptr;
        if (texture && ShadowDepthHolding(texture->GetSerial())) key = GlEffectVariant::WithDepthSampler(key, i);
        else if (TextureOf(texture) == white) key = GlEffectVariant::WithWhiteSampler(key, i);
    }
    return key;
}

Program* GlRenderBackend::Impl::ProgramOf(const CEffect* effect, const CEffect::Pass& pass, uint32_t variant,
                                          bool& fallback)
{
    std::hash<std::string_view> hash;
    size_t source = hash(std::string_view(pass.program.vertex)) * 31 + hash(std::string_view(pass.program.fragment));
    for (const auto& define : pass.program.defines)
        source = source * 31 + hash(std::string_view(define.first)) * 7 + hash(std::string_view(define.second));
    // A pass of another effect at the storage of a dead one's is linked for itself.
    const uint32_t effectSerial = effect ? effect->GetSerial() : 0;
    PassProgram& p = passPrograms[{&pass, variant}];
    if (p.source != source || p.effect != effectSerial || (!p.program.id && !p.fallback)) {
        if (p.program.id) glDeleteProgram(p.program.id);
        p = PassProgram();
        p.source = source;
        p.effect = effectSerial;
        std::string error;
        if (!CompileEffect(p.program, pass.program, &error, GlEffectVariant::DefinesOf(variant, pass))) {
            // Said once for the pass's text, with where it sits; the pass draws with the
            // fallback from then on.
            std::string technique = "?", number = "?";
            if (effect)
                for (size_t t = 0; t < effect->GetTechniqueCount(); ++t)
                    for (size_t i = 0; i < effect->GetTechnique(t).passList.size(); ++i)
                        if (&effect->GetTechnique(t).passList[i] == &pass) {
                            technique = effect->GetTechnique(t).name.c_str();
                            number = std::to_string(i);
                        }
            std::fprintf(stderr, "render: %s, technique %s, pass %s: %s; drawn with the fallback program\n",
                         effect ? effect->GetName().c_str() : "?", technique.c_str(), number.c_str(), error.c_str());
            p.fallback = true;
        }
    }
    fallback = p.fallback;
    return p.fallback ? &this->fallback : &p.program;
}

GLuint GlRenderBackend::Impl::SamplerOf(CEffect::eFilter filter, CEffect::eAddress address)
{
    GLuint& sampler = samplers[uint32_t(filter) << 8 | uint32_t(address)];
    if (sampler) return sampler;
    glGenSamplers(1, &sampler);
    const GLint wrap = address == CEffect::kAddressClamp    ? GL_CLAMP_TO_EDGE
                       : address == CEffect::kAddressMirror ? GL_MIRRORED_REPEAT
                       : address == CEffect::kAddressBorder ? GL_CLAMP_TO_BORDER
                                                            : GL_REPEAT;
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                        filter == CEffect::kFilterPoint ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter == CEffect::kFilterPoint ? GL_NEAREST : GL_LINEAR);
    return sampler;
}

GLuint GlRenderBackend::Impl::BufferOf(uint64_t key, uint32_t version, const uint8_t* data, uint64_t bytes,
                                       GLenum target)
{
    GlBuffer& b = buffers[key];
    b.lastFrame = frame;
    if (!b.id) glGenBuffers(1, &b.id);
    glBindBuffer(target, b.id);
    if (b.version != version || b.data != data || b.bytes != bytes) {
        glBufferData(target, GLsizeiptr(bytes), data, GL_STATIC_DRAW);
        b.version = version;
        b.data = data;
        b.bytes = bytes;
    }
    return b.id;
}

void GlRenderBackend::Impl::BindAttributes(const Program& program, const SBufferDraw& d)
{
    for (GLuint i = 0; i < 16; ++i) {
        glDisableVertexAttribArray(i);
        glVertexAttribDivisor(i, 0);
    }
    // Each stream's buffer whole: a plain one stays on the GPU until its contents change;
    // one keeping its own memory (instance streams) goes up at every draw.
    GLuint streams[SBufferDraw::kMaxStreams] = {};
    for (uint32_t i = 0; i < SBufferDraw::kMaxStreams; ++i) {
        const SStreamBinding& b = d.streams[i];
        if (!b.buffer) continue;
        const uint64_t held = uint64_t(b.buffer->GetVertexCount()) * b.buffer->GetStride();
        if (typeid(*b.buffer) == typeid(IVertexBuffer)) {
            streams[i] = BufferOf(b.buffer->GetSerial(), b.buffer->GetContentVersion(), b.buffer->GetData(), held,
                                  GL_ARRAY_BUFFER);
            continue;
        }
        if (!streamBuffers[i]) glGenBuffers(1, &streamBuffers[i]);
        streams[i] = streamBuffers[i];
        glBindBuffer(GL_ARRAY_BUFFER, streams[i]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(held), b.buffer->GetData(), GL_STREAM_DRAW);
    }
    for (const SVertexElement& el : d.declaration->GetElements()) {
        const SStreamBinding& b = d.streams[el.stream < SBufferDraw::kMaxStreams ? el.stream : 0];
        if (!b.buffer) continue;
        const GLint at = glGetAttribLocation(program.id, CVertexDeclaration::GetInputName(el.usage, el.usageIndex).c_str());
        if (at < 0) continue;
        GLint size = 4;
        GLenum type = GL_FLOAT;
        GLboolean normalised = GL_FALSE;
        if (!AttributeFormat(el.type, size, type, normalised)) continue;
        glBindBuffer(GL_ARRAY_BUFFER, streams[el.stream < SBufferDraw::kMaxStreams ? el.stream : 0]);
        glEnableVertexAttribArray(GLuint(at));
        glVertexAttribPointer(GLuint(at), size, type, normalised, GLsizei(b.stride),
                              reinterpret_cast<const void*>(uintptr_t(b.offset + el.offset)));
        if (b.perInstance) glVertexAttribDivisor(GLuint(at), 1);
    }
}

// The program of `pass` in use with the pass's values and the engine's from `engine`
// (`engineBytes` of them), its samplers bound to the textures the pass put in their units.
Program* GlRenderBackend::Impl::UsePass(CRenderDevice& device, const SPassRecord& record, const CEffect::Pass& pass,
                                        const uint8_t* engine, uint32_t engineBytes, const SBufferDraw* d)
{
    bool fallback = false;
    Program* program = ProgramOf(record.effect, pass, VariantOf(device, record, pass, engine, engineBytes), fallback);
    ApplyStates(device);
    glUseProgram(program->id);
    lastPassProgram = program->id;
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glUniform2f(program->Uniform("EngineHalfPixel"), 1.0f / float(viewport[2] ? viewport[2] : 1),
                -1.0f / float(viewport[3] ? viewport[3] : 1));
    // Uniforms in the pass's order: the material's values from the pass's begin, the engine's
    // as they stood at this draw. Matrices go up as kept (programs take projection × view ×
    // world × position).
    const uint8_t* values = device.GetPassValues();
    const uint8_t* material = values + record.valueOffset;
    const uint8_t* materialEnd = material + record.valueBytes;
    const uint8_t* engineEnd = engine + engineBytes;
    GVector4 diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    for (const CEffect::Uniform& u : pass.uniforms) {
        const uint8_t*& at = u.source == CEffect::kFromEngine ? engine : material;
        const uint8_t* end = u.source == CEffect::kFromEngine ? engineEnd : materialEnd;
        if (at + u.byteSize > end) break;
        const auto* f = reinterpret_cast<const float*>(at);
        at += u.byteSize;
        if (fallback) {
            if (std::string_view(u.name) == "Diffuse" && u.type == eUniformType::kFloat4) diffuse = GVector4{f[0], f[1], f[2], f[3]};
            continue;
        }
        const GLint location = program->Uniform(u.name.c_str());
        if (location < 0) continue;
        const GLsizei count = GLsizei(u.count);
        switch (u.type) {
        case eUniformType::kFloat: glUniform1fv(location, count, f); break;
        case eUniformType::kFloat2: glUniform2fv(location, count, f); break;
        case eUniformType::kFloat3: glUniform3fv(location, count, f); break;
        case eUniformType::kFloat4: glUniform4fv(location, count, f); break;
        case eUniformType::kFloat4x4: glUniformMatrix4fv(location, count, GL_FALSE, f); break;
        }
    }
    if (fallback) {
        const GMatrix wvp = d ? d->world * d->view * d->projection : GMatrix::IDENTITY;
        glUniformMatrix4fv(program->Uniform("EngineWorldViewProjection"), 1, GL_FALSE, &wvp.m[0][0]);
        glUniform4f(program->Uniform("Diffuse"), diffuse.x, diffuse.y, diffuse.z, diffuse.w);
        glUniform1i(program->Uniform("Texture"), 0);
        // Unit 0 shows the pass's first texture, white without one.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, white);
    }
    // Samplers: the texture the pass put in each unit.
    for (uint32_t i = 0; i < pass.samplers.size() && i < SPassRecord::kMaxSamplers; ++i) {
        const CEffect::Sampler& sampler = pass.samplers[i];
        ITexture* texture = device.GetTexture(sampler.slot);
        if (texture && texture->GetSerial() != record.textures[i]) texture = nullptr;
        glActiveTexture(GL_TEXTURE0 + sampler.slot);
        if (const GLuint depth = texture ? ShadowDepthHolding(texture->GetSerial()) : 0u) {
            // A shadow map held in its depth target: compared by the sampler where the program
            // compares, else read as it is (its depth in red, as the colour would hold it).
            glBindTexture(GL_TEXTURE_2D, depth);
            if (!fallback && program->SamplerCompares(sampler.name.c_str())) {
                if (!shadowCompareSampler) {
                    glGenSamplers(1, &shadowCompareSampler);
                    glSamplerParameteri(shadowCompareSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                    glSamplerParameteri(shadowCompareSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                    glSamplerParameteri(shadowCompareSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                    glSamplerParameteri(shadowCompareSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                    glSamplerParameteri(shadowCompareSampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
                    // Lit (1) where the point's depth is no further than the map's.
                    glSamplerParameteri(shadowCompareSampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
                }
                glBindSampler(sampler.slot, shadowCompareSampler);
            } else {
                glBindSampler(sampler.slot, SamplerOf(sampler.filter, sampler.address));
            }
        } else {
            glBindTexture(GL_TEXTURE_2D, TextureOf(texture));
            glBindSampler(sampler.slot, SamplerOf(sampler.filter, sampler.address));
        }
        if (!fallback) glUniform1i(program->Uniform(sampler.name.c_str()), GLint(sampler.slot));
    }
    return program;
}

void GlRenderBackend::Impl::DrawPass(CRenderDevice& device, const RenderEvent& e)
{
    const SBufferDraw& d = e.GetBufferDraw();
    if (!d.declaration || !d.pBuffer || d.passEvent < 0 || size_t(d.passEvent) >= device.GetEventCount()) return;
    const SPassRecord& record = device.GetEvent(size_t(d.passEvent)).GetPass();
    const auto* pass = static_cast<const CEffect::Pass*>(record.pass);
    if (!pass || !pass->hasProgram) return;
    GLenum mode = GL_TRIANGLES;
    if (!PrimitiveMode(d.primitiveType, mode)) return;
    // A caster keeps its held map held when its depth alone records what its colour would
    // (the nearest depth written, nothing blended, red written).
    ITexture* casterMap = d.shadowCaster ? device.GetBoundColor(0) : nullptr;
    if (casterMap) {
        using namespace RenderStates;
        const auto state = [&](uint32_t code) { return device.GetRenderState(kPixelTest, code); };
        const GLenum test = CompareFunction(state(kDepthFunction));
        if (state(kDepthTest) && state(kDepthWrite) && (test == GL_LESS || test == GL_LEQUAL) &&
            (state(kColourWrite) & 1) && !device.GetRenderState(kBlend, kBlendEnable))
            shadowDepthKept = casterMap->GetSerial();
    }
    BindTargets(device);
    shadowDepthKept = 0;
    Program* program = nullptr;
    if (d.shadowCaster) {
        // The pass's states (depth test and write, culling) with the caster's own program.
        program = &caster;
        ApplyStates(device);
        if (casterMap && shadowDepthHeld.count(casterMap->GetSerial())) {
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            ++shadowColourWritesLeftOut;
        }
        glUseProgram(program->id);
        GLint viewport[4] = {0, 0, 1, 1};
        glGetIntegerv(GL_VIEWPORT, viewport);
        glUniform2f(program->Uniform("EngineHalfPixel"), 1.0f / float(viewport[2] ? viewport[2] : 1),
                    -1.0f / float(viewport[3] ? viewport[3] : 1));
        const GMatrix wvp = d.world * d.view * d.projection;
        glUniformMatrix4fv(program->Uniform("EngineWorldViewProjection"), 1, GL_FALSE, &wvp.m[0][0]);
    } else {
        const uint8_t* values = device.GetPassValues();
        program = UsePass(device, record, *pass, values + (d.engineBytes ? d.engineOffset : record.engineOffset),
                          d.engineBytes ? d.engineBytes : record.engineBytes, &d);
    }
    glBindVertexArray(vao);
    BindAttributes(*program, d);
    const GLsizei instances = d.instances ? GLsizei(d.instances) : 1;
    if (d.pIndices) {
        // The index buffer stays on the GPU too; the draw reads its range from there.
        BufferOf(uint64_t(1) << 32 | d.pIndices->GetSerial(), d.pIndices->GetContentVersion(), d.pIndices->GetData(),
                 uint64_t(d.pIndices->GetIndexCount()) * d.pIndices->GetIndexSize(), GL_ELEMENT_ARRAY_BUFFER);
        glDrawElementsInstancedBaseVertex(mode, GLsizei(d.indexCount),
                                          d.indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                          reinterpret_cast<const void*>(uintptr_t(d.startIndex) * d.indexSize),
                                          instances, GLint(d.firstVertex));
    } else {
        glDrawArraysInstanced(mode, GLint(d.firstVertex + d.startIndex), GLsizei(d.indexCount), instances);
    }
    if (!d.shadowCaster)
        for (uint32_t i = 0; i < pass->samplers.size(); ++i) glBindSampler(pass->samplers[i].slot, 0);
    glActiveTexture(GL_TEXTURE0);
    owner->m_drawCalls++;
    owner->m_triangles += uint64_t(e.value) * uint64_t(instances);
}

bool GlRenderBackend::Impl::DropTexture(uint32_t serial)
{
    // A held colour clear goes with its picture.
    if (pendingColourClear.held && pendingColourClear.serial == serial) pendingColourClear.held = false;
    // A held shadow map's colour goes with nothing to write out; its depth, written out first.
    shadowDepthHeld.erase(serial);
    SettleShadowDepthsNaming(serial);
    // A blur held or owed: drawn before its picture or depth goes, forgotten with its target.
    if (pendingBlur.held && pendingBlur.targetSerial == serial) pendingBlur = PendingBlur();
    if (pendingBlur.held && (pendingBlur.sourceSerial == serial || pendingBlur.depthSerial == serial ||
                             pendingBlur.drawnDepthSerial == serial))
        FlushBlur();
    if (owedBlur.held && owedBlur.targetSerial == serial) owedBlur = PendingBlur();
    if (owedGlow.held && owedGlow.serial == serial) owedGlow = OwedGlow();
    if (owedBlur.held && (owedBlur.depthSerial == serial || owedBlur.drawnDepthSerial == serial)) PayOwedBlur();
    bool held = false;
    // An inversion held or owed into the picture, or from the depth, goes with it.
    auto depthOf = depths.find(serial);
    const GLuint depthIds[2] = {depthOf != depths.end() ? depthOf->second.id : 0u,
                                depthOf != depths.end() ? depthOf->second.copy : 0u};
    for (HeldInversion* inversion : {&heldInversion, &owedInversion})
        if (inversion->held && (inversion->serial == serial || (inversion->depth && (inversion->depth == depthIds[0] ||
                                                                                    inversion->depth == depthIds[1]))))
            *inversion = HeldInversion();
    auto it = textures.find(serial);
    if (it != textures.end()) {
        glDeleteTextures(1, &it->second.id);
        if (it->second.multisampled) glDeleteRenderbuffers(1, &it->second.multisampled);
        textures.erase(it);
        held = true;
    }
    auto depth = depths.find(serial);
    if (depth != depths.end()) {
        DeleteDepthTarget(depth->second);
        if (depth->second.copy) glDeleteTextures(1, &depth->second.copy);
        depths.erase(depth);
        held = true;
    }
    // Framebuffers naming the texture go with it.
    DropFramebuffersNaming(serial);
    return held;
}

void GlRenderBackend::Impl::Bury(const std::vector<GpuDeathQueue::SDeath>& deaths)
{
    using eKind = GpuDeathQueue::eKind;
    for (const GpuDeathQueue::SDeath& death : deaths) {
        bool held = false;
        switch (death.kind) {
        case eKind::kTexture: held = DropTexture(death.serial); break;
        case eKind::kVertexBuffer:
        case eKind::kIndexBuffer: {
            // Index buffers are kept above 2^32, as BufferOf's callers name them.
            const uint64_t key = (death.kind == eKind::kIndexBuffer ? uint64_t(1) << 32 : 0) | death.serial;
            auto it = buffers.find(key);
            if (it == buffers.end()) break;
            glDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
            held = true;
            break;
        }
        case eKind::kEffect:
            for (auto it = passPrograms.begin(); it != passPrograms.end();) {
                if (it->second.effect != death.serial) {
                    ++it;
                    continue;
                }
                if (it->second.program.id) glDeleteProgram(it->second.program.id);
                it = passPrograms.erase(it);
                held = true;
            }
            break;
        }
        if (held) ++released;
    }
}

void GlRenderBackend::Impl::Evict()
{
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (frame - it->second.lastFrame > kIdleFrames) {
            glDeleteBuffers(1, &it->second.id);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
    // A converted texture's only copy is the GPU's: it stays while the texture lives.
    std::vector<uint32_t> idle;
    for (const auto& t : textures)
        if (frame - t.second.lastFrame > kIdleFrames && !t.second.converted) idle.push_back(t.first);
    for (uint32_t serial : idle) {
        // Its depth buffer, when it is one, stays (depth buffers are not kept by use).
        auto it = textures.find(serial);
        glDeleteTextures(1, &it->second.id);
        if (it->second.multisampled) glDeleteRenderbuffers(1, &it->second.multisampled);
        textures.erase(it);
        for (auto f = framebuffers.begin(); f != framebuffers.end();) {
            bool names = false;
            for (int i = 0; i < 4; ++i) names |= f->first[size_t(i)] == serial;
            if (names) {
                glDeleteFramebuffers(1, &f->second);
                f = framebuffers.erase(f);
            } else {
                ++f;
            }
        }
    }
}

bool GlRenderBackend::LeavesOut(CRenderDevice& device, const RenderEvent& e, const ITexture* source)
{
    // A game that shows every frame keeps no books.
    if (!m_bUnseenAsked) return false;
    const ITexture* display = device.GetDisplayBuffer(0, 0, 0);
    const ITexture* colour = device.GetBoundColor(0);
    const bool intoDisplay = DrawsIntoDisplay(device);
    // The targets bound (several at once for the scene's colour and its depth as colour).
    std::array<SRedrawn*, 4> targets{};
    const uint32_t count = intoDisplay ? 0 : std::min(device.GetBoundCount(), 4u);
    for (uint32_t i = 0; i < count; ++i)
        if (const ITexture* t = device.GetBoundColor(i)) targets[i] = &m_redrawn[t->GetSerial()];
    // A colour clear of the whole target, or a copy into it (every pixel, unblended): the
    // frame draws it from nothing.
    bool whole = e.kind == RenderEventKind::kBlit || e.kind == RenderEventKind::kMotionBlur ||
                 e.kind == RenderEventKind::kDepthInversion;
    if (e.kind == RenderEventKind::kClear && (e.flags & kClearColor) && count > 0) {
        const SViewport& v = device.GetViewport();
        const SViewport& s = device.GetScissorRect();
        whole = v.X == 0 && v.Y == 0 && (v.Width == 0 || v.Width >= colour->GetWidth()) &&
                (v.Height == 0 || v.Height >= colour->GetHeight()) &&
                (!device.GetRenderState(RenderStates::kPixelTest, RenderStates::kScissorTest) ||
                 (s.X == 0 && s.Y == 0 && s.Width >= colour->GetWidth() && s.Height >= colour->GetHeight()));
    }
    if (whole) {
        for (SRedrawn* t : targets) {
            if (!t) continue;
            if (t->lastWholeClear != m_presents) t->everyFrame = t->lastWholeClear == m_presents - 1;
            t->lastWholeClear = m_presents;
        }
    }
    const bool unseen = m_bUnseen && !m_bUnseenRead;
    if (unseen) {
        if (intoDisplay) return true;
        bool leave = count > 0;
        for (uint32_t i = 0; i < count; ++i)
            leave = leave && targets[i] && targets[i]->everyFrame && targets[i]->lastWholeClear == m_presents;
        if (leave) {
            for (uint32_t i = 0; i < count; ++i) targets[i]->stale = true;
            return true;
        }
    }
    // Drawn, and drawn from nothing: whatever was left out of it is gone.
    if (whole && e.kind == RenderEventKind::kClear)
        for (SRedrawn* t : targets)
            if (t) t->stale = false;
    // Drawn from a picture left out: while unseen the targets drawn lack those draws too (a
    // frame that draws them from nothing later mends them); seen, the picture shown would.
    bool fromStale = false;
    if (source && source != display) {
        auto it = m_redrawn.find(source->GetSerial());
        fromStale = it != m_redrawn.end() && it->second.stale;
    }
    if (whole && e.kind != RenderEventKind::kClear)
        for (SRedrawn* t : targets)
            if (t) t->stale = fromStale;
    if (!fromStale) return false;
    if (!unseen) {
        m_bUnseenRead = true;
        return false;
    }
    for (SRedrawn* t : targets)
        if (t) t->stale = true;
    return false;
}

void GlRenderBackend::NoteRead(const ITexture* texture)
{
    if (!texture) return;
    auto it = m_redrawn.find(texture->GetSerial());
    if (it != m_redrawn.end() && it->second.stale) m_bUnseenRead = true;
}

void GlRenderBackend::OnRecorded(CRenderDevice& device, const RenderEvent& e, ITexture* source)
{
    Impl& g = *m_impl;
    if (!g.vao || device.IsLost()) return;
    // The UI draws held wait through the settings that do no GL work and the UI draws that
    // may join them (DrawBuffers decides); anything else draws them first.
    if (g.uiBatch.held) {
        const bool uiDraw = e.kind == RenderEventKind::kDraw && !(e.flags & (kDrawNoBuffers | kDrawRefused)) &&
                            !e.HasQuad() && e.HasBufferDraw() && e.GetBufferDraw().technique;
        if (!uiDraw && e.kind != RenderEventKind::kState && e.kind != RenderEventKind::kTransform &&
            e.kind != RenderEventKind::kViewport)
            g.FlushUiBatch();
    }
    // The held inversion waits through events that draw nothing; an occlusion reading its
    // picture reads the scene's depth in its place.
    const bool occlusionStandsIn = g.heldInversion.held && e.kind == RenderEventKind::kAmbientOcclusion && source &&
                                   source->GetSerial() == g.heldInversion.serial;
    switch (e.kind) {
    case RenderEventKind::kBeginScene: case RenderEventKind::kEndScene: case RenderEventKind::kBind:
    case RenderEventKind::kViewport: case RenderEventKind::kState: case RenderEventKind::kTransform:
    case RenderEventKind::kLight: case RenderEventKind::kGlobal: case RenderEventKind::kTechniqueBegin:
    case RenderEventKind::kTechniqueEnd: case RenderEventKind::kPassBegin: case RenderEventKind::kPassEnd:
    case RenderEventKind::kParameters: case RenderEventKind::kInstanceBuffer: case RenderEventKind::kSkinPalette:
    case RenderEventKind::kBegin2d: case RenderEventKind::kEnd2d: case RenderEventKind::kScissor: break;
    default:
        if (!occlusionStandsIn) g.FlushInversion();
        break;
    }
    // A graded picture shown as it is right after it is made: copied into the display as it is.
    if (g.ShowsHeldCopy(device, e, source)) {
        if (LeavesOut(device, e, source)) {
            g.FlushCopy();
            return;
        }
        g.FlushCopyShown(device);
        return;
    }
    // The held copy waits through events that draw nothing (bindings, states, transforms), and
    // for the rain, whose mist and flash it may take (DrawRain draws it then).
    switch (e.kind) {
    case RenderEventKind::kClear: case RenderEventKind::kResolve: case RenderEventKind::kSprite2d:
    case RenderEventKind::kBlit: case RenderEventKind::kVignette: case RenderEventKind::kMotionBlur:
    case RenderEventKind::kLensDrops: case RenderEventKind::kParticles:
    case RenderEventKind::kFlare: case RenderEventKind::kBloom: case RenderEventKind::kDraw:
    case RenderEventKind::kAmbientOcclusion: case RenderEventKind::kDepthInversion:
    case RenderEventKind::kLuminanceMeasure: g.FlushCopy(); break;
    default: break;
    }
    // The blur held waits through the bloom reading its picture (which reads the unblurred one)
    // and the copy of it that may take it in; the blur owed is drawn before anything reads its
    // target, draws into it or writes its depth.
    switch (e.kind) {
    case RenderEventKind::kClear: case RenderEventKind::kResolve: case RenderEventKind::kSprite2d:
    case RenderEventKind::kBlit: case RenderEventKind::kVignette: case RenderEventKind::kMotionBlur:
    case RenderEventKind::kRain: case RenderEventKind::kLensDrops: case RenderEventKind::kParticles:
    case RenderEventKind::kFlare: case RenderEventKind::kBloom: case RenderEventKind::kDraw:
    case RenderEventKind::kAmbientOcclusion: case RenderEventKind::kDepthInversion: case RenderEventKind::kHaze:
    case RenderEventKind::kLuminanceMeasure: {
        if (g.pendingBlur.held && !g.BlurWaitsThrough(e, source)) g.FlushBlur();
        bool forget = false;
        if (g.owedBlur.held && g.TouchesOwedBlur(device, e, source, forget)) {
            if (forget) g.owedBlur = Impl::PendingBlur();
            else g.PayOwedBlur();
        }
        if (g.owedGlow.held && g.TouchesOwedGlow(device, e, source, forget)) {
            if (forget) g.owedGlow = Impl::OwedGlow();
            else g.PayOwedGlow();
        }
        break;
    }
    default: break;
    }
    if (LeavesOut(device, e, source)) {
        g.FlushInversion();
        return;
    }
    if (occlusionStandsIn) {
        const GLuint depth = g.heldInversion.depth;
        g.owedInversion = g.heldInversion;
        g.heldInversion = Impl::HeldInversion();
        ++g.inversionsLeftOut;
        g.DrawAmbientOcclusion(device, source, e.GetAmbientOcclusion(), depth);
        return;
    }
    switch (e.kind) {
    case RenderEventKind::kClear: g.Clear(device, e); break;
    case RenderEventKind::kResolve: g.Resolve(device); break;
    case RenderEventKind::kSprite2d: g.DrawSprite(device, e, source); break;
    case RenderEventKind::kBlit: g.DrawBlit(device, source, e.HasGrade() ? &e.GetGrade() : nullptr); break;
    case RenderEventKind::kVignette: g.DrawVignette(device, e.GetVignette()); break;
    case RenderEventKind::kMotionBlur: g.DrawMotionBlur(device, source, e.value, e.GetMotionBlur()); break;
    case RenderEventKind::kHaze: g.DrawHaze(device, source, e.GetHaze()); break;
    case RenderEventKind::kRain: g.DrawRain(device, source, e.GetRain()); break;
    case RenderEventKind::kLensDrops: g.DrawLensDrops(device, e); break;
    case RenderEventKind::kParticles: g.DrawParticles(device, e); break;
    case RenderEventKind::kFlare: g.DrawFlare(device, e, source); break;
    case RenderEventKind::kBloom: g.DrawBloom(device, source, e.GetBloom()); break;
    case RenderEventKind::kLuminanceMeasure: g.MeasureLuminance(device, source); break;
    case RenderEventKind::kDepthInversion: g.DrawDepthInversion(device, source); break;
    case RenderEventKind::kAmbientOcclusion: g.DrawAmbientOcclusion(device, source, e.GetAmbientOcclusion()); break;
    case RenderEventKind::kDraw:
        if (e.flags & (kDrawNoBuffers | kDrawRefused)) break;
        if (e.HasQuad()) g.DrawQuad(device, e, source);
        else if (e.HasBufferDraw() && e.GetBufferDraw().technique) g.DrawBuffers(device, e, source);
        else if (e.HasBufferDraw()) g.DrawPass(device, e);
        break;
    default: break;
    }
}

bool GlRenderBackend::ReadDisplay(std::vector<uint8_t>& rgba, uint32_t& width, uint32_t& height)
{
    Impl& g = *m_impl;
    if (!g.displayFbo) return false;
    // Read while left out, it lacks the frame's draws.
    if (m_bUnseen) m_bUnseenRead = true;
    // Every pass recorded so far drawn, as at any read-back: a blur held for a graded copy
    // that has not come is drawn in a pass of its own.
    g.FlushUiBatch();
    g.FlushInversion();
    g.FlushCopy();
    g.FlushBlur();
    g.PayDisplayColourClear();
    width = g.displayWidth;
    height = g.displayHeight;
    rgba.resize(size_t(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.displayFbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Row 0 is the picture's top row.
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

bool GlRenderBackend::ReadTexture(const ITexture* texture, std::vector<uint8_t>& rgba, uint32_t& width,
                                  uint32_t& height)
{
    Impl& g = *m_impl;
    if (!texture) return false;
    NoteRead(texture);
    if (g.vao) {
        g.FlushUiBatch();
        g.FlushInversion();
        g.PayOwedInversion(texture->GetSerial());
        g.FlushCopy();
        g.SettleBlurFor(texture->GetSerial());
        g.PayOwedGlowFor(texture->GetSerial());
        g.SettleShadowDepth(texture->GetSerial());
        g.PayColourClear(texture->GetSerial());
    }
    auto it = g.textures.find(texture->GetSerial());
    if (it == g.textures.end() || it->second.white) return false;
    width = it->second.width;
    height = it->second.height;
    rgba.resize(size_t(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, it->second.id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

bool GlRenderBackend::ConvertTexture(const ITexture& source, ITexture& target)
{
    // The copy lacks what its source lacks.
    if (auto it = m_redrawn.find(source.GetSerial()); it != m_redrawn.end() && it->second.stale)
        m_redrawn[target.GetSerial()].stale = true;
    else if (auto kept = m_redrawn.find(target.GetSerial()); kept != m_redrawn.end())
        kept->second.stale = false;
    if (m_impl->vao) {
        m_impl->FlushUiBatch();
        m_impl->FlushInversion();
        m_impl->PayOwedInversion(source.GetSerial());
        m_impl->FlushCopy();
        m_impl->SettleBlurFor(source.GetSerial());
        m_impl->SettleBlurFor(target.GetSerial());
        m_impl->PayOwedGlowFor(source.GetSerial());
        m_impl->PayOwedGlowFor(target.GetSerial());
        m_impl->PayColourClear(source.GetSerial());
        m_impl->PayColourClear(target.GetSerial());
    }
    return m_impl->vao && &source != &target && m_impl->Convert(source, target);
}

void GlRenderBackend::RequestScreenshot(const std::string& path) { m_screenshots.push_back(path); }

SGlHeld GlRenderBackend::GetHeld() const
{
    const Impl& g = *m_impl;
    SGlHeld held;
    held.textures = uint32_t(g.textures.size());
    for (const auto& t : g.textures) held.compressed += t.second.compressed ? 1 : 0;
    held.buffers = uint32_t(g.buffers.size());
    for (const auto& p : g.passPrograms) held.programs += p.second.program.id ? 1 : 0;
    held.released = g.released;
    held.depthCopies = g.depthCopies;
    held.inversionsLeftOut = g.inversionsLeftOut;
    held.depthReads = g.depthReads;
    held.depthReadWhileAttached = g.depthReadWhileAttached;
    held.stencilClearsTakenIn = g.stencilClearsTakenIn;
    held.colourClearsTakenIn = g.colourClearsTakenIn;
    held.displayDepthClearsTakenIn = g.displayDepthClearsTakenIn;
    held.displayColourClearsTakenIn = g.displayColourClearsTakenIn;
    held.motionBlursTakenIn = g.motionBlursTakenIn;
    held.fixedSampleBlurs = g.fixedSampleBlurs;
    held.sampledBlurs = g.sampledBlurs;
    held.framebuffersMade = g.framebuffersMade;
    held.sharedDepthReads = g.sharedDepthCopies;
    held.stormOnlyCopies = g.stormOnlyCopies;
    held.neutralTonesLeftOut = g.neutralTonesLeftOut;
    held.blurGreysLeftOut = g.blurGreysLeftOut;
    held.shadowColourWritesLeftOut = g.shadowColourWritesLeftOut;
    held.shadowDepthsWrittenOut = g.shadowDepthsWrittenOut;
    held.unlitBlooms = g.unlitBlooms;
    held.targetsShownCopied = g.targetsShownCopied;
    held.glowStretchesOwed = g.glowStretchesOwed;
    held.glowStretchesPaid = g.glowStretchesPaid;
    return held;
}

SBackendResourceCounts GlRenderBackend::GetResourceCounts() const
{
    const SGlHeld held = GetHeld();
    SBackendResourceCounts counts;
    counts.textures = held.textures;
    counts.compressedTextures = held.compressed;
    counts.released = held.released;
    counts.depthByClipControl = m_features.clipControl;
    return counts;
}

bool GlRenderBackend::HoldsTexture(uint32_t serial) const
{
    return m_impl->textures.count(serial) != 0 || m_impl->depths.count(serial) != 0;
}

bool GlRenderBackend::HoldsTextureCompressed(uint32_t serial) const
{
    auto it = m_impl->textures.find(serial);
    return it != m_impl->textures.end() && it->second.compressed;
}

bool GlRenderBackend::HoldsVertexBuffer(uint32_t serial) const { return m_impl->buffers.count(serial) != 0; }

bool GlRenderBackend::HoldsIndexBuffer(uint32_t serial) const
{
    return m_impl->buffers.count(uint64_t(1) << 32 | serial) != 0;
}

bool GlRenderBackend::HoldsEffectPrograms(uint32_t effectSerial) const
{
    for (const auto& p : m_impl->passPrograms)
        if (p.second.effect == effectSerial && p.second.program.id) return true;
    return false;
}

void GlRenderBackend::SetEffectVariants(bool on) { m_impl->effectVariants = on; }

void GlRenderBackend::SetOcclusionTiles(bool on) { m_impl->occlusionTilesSkipped = on; }
void GlRenderBackend::SetUiPlacementBaking(bool on) { m_impl->uiPlacementBaking = on; }

void GlRenderBackend::SetUiMatrixPerVertex(bool on)
{
    m_impl->FlushUiBatch();
    m_impl->uiMatrixPerVertex = on;
}

void GlRenderBackend::SetUiStripsJoining(bool on)
{
    m_impl->FlushUiBatch();
    m_impl->uiStripsJoining = on;
}

void GlRenderBackend::SetMotionBlurFolding(bool on)
{
    Impl& g = *m_impl;
    if (!on && g.vao) {
        g.FlushCopy();
        g.FlushBlur();
        if (g.owedBlur.held) g.PayOwedBlur();
    }
    g.motionBlurFolding = on;
}

void GlRenderBackend::SetSharedDepthReads(bool on) { m_impl->sharedDepthReads = on; }

void GlRenderBackend::SetNeutralStepsLeftOut(bool on) { m_impl->neutralStepsLeftOut = on; }
void GlRenderBackend::SetMotionBlurSamplesFixed(bool on) { m_impl->blurSamplesFixed = on; }
void GlRenderBackend::SetMotionBlurSamplesFixedByMotion(bool on) { m_impl->blurSamplesFixedByMotion = on; }
void GlRenderBackend::SetMotionBlurSamplesSampled(bool on) { m_impl->blurSamplesSampled = on; }

void GlRenderBackend::SetGlowStretchOwing(bool on)
{
    Impl& g = *m_impl;
    if (!on && g.vao) {
        g.FlushCopy();
        g.PayOwedGlow();
    }
    g.glowStretchOwing = on;
}

void GlRenderBackend::SetBloomBrightOnDiagonal(bool on) { m_impl->bloomBrightOnDiagonal = on; }
void GlRenderBackend::SetBloomSpreadByTexel(bool on) { m_impl->bloomSpreadByTexel = on; }

void GlRenderBackend::SetShadowDepthCompare(bool on)
{
    Impl& g = *m_impl;
    while (!g.shadowDepthHeld.empty()) g.SettleShadowDepth(g.shadowDepthHeld.begin()->first);
    g.shadowDepthCompare = on;
}

void GlRenderBackend::SetTargetsShownByCopy(bool on) { m_impl->targetsShownByCopy = on; }

void GlRenderBackend::SetDisplayDepthClearHolding(bool on)
{
    if (!on) m_impl->FlushDisplayDepthClear();
    m_impl->displayDepthClearHolding = on;
}

void GlRenderBackend::SetDisplayColourClearHolding(bool on)
{
    if (!on) m_impl->PayDisplayColourClear();
    m_impl->displayColourClearHolding = on;
}

void GlRenderBackend::SetColourClearHolding(bool on)
{
    if (!on && m_impl->pendingColourClear.held) m_impl->PayColourClear(m_impl->pendingColourClear.serial);
    m_impl->colourClearHolding = on;
}

void GlRenderBackend::SetUiBatching(bool on)
{
    m_impl->FlushUiBatch();
    m_impl->uiBatching = on;
}

bool GlRenderBackend::LastPassProgramUses(const char* uniform) const
{
    const GLuint id = m_impl->lastPassProgram;
    return id && glIsProgram(id) && glGetUniformLocation(id, uniform) >= 0;
}

bool GlRenderBackend::LastPassProgramCompares(const char* name) const
{
    const GLuint id = m_impl->lastPassProgram;
    if (!id || !glIsProgram(id)) return false;
    Program program;
    program.id = id;
    return program.SamplerCompares(name);
}

uint32_t GlRenderBackend::CountEffectPrograms() const
{
    uint32_t count = 0;
    for (const auto& p : m_impl->passPrograms) count += p.second.program.id ? 1 : 0;
    return count;
}

void GlRenderBackend::ShowInWindow()
{
    Impl& g = *m_impl;
    // The picture goes to the window turned the right way up, fitted with bars. What the
    // game draws is 16:9 in the display buffer whatever its shape (the interface letterboxes
    // its frame, the race's world lies between bands): that part is fitted to the window as
    // the player sized it, so a window of another shape than the buffer's is filled as far as
    // 16:9 allows, never with the buffer's own bars inside its own.
    if (m_pWindow) {
        g.PayDisplayColourClear();
        int dw = 0, dh = 0;
        m_pWindow->GetDrawableSize(dw, dh);
        const SPictureRect from = GameWindow::FitPicture(16, 9, int(g.displayWidth), int(g.displayHeight));
        const SPictureRect r = GameWindow::FitPicture(uint32_t(from.width), uint32_t(from.height), dw, dh);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The bars are cleared black; a picture filling the window leaves none.
        if (r.x != 0 || r.y != 0 || r.width != dw || r.height != dh) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.displayFbo);
        // The buffer keeps its top row first, the window its bottom row: turned over here. At
        // the buffer's own size each pixel is a texel, which filtering would only read four of.
        const GLenum filter = r.width == from.width && r.height == from.height ? GL_NEAREST : GL_LINEAR;
        glBlitFramebuffer(from.x, from.y, from.x + from.width, from.y + from.height, r.x, dh - r.y, r.x + r.width,
                          dh - r.y - r.height, GL_COLOR_BUFFER_BIT, filter);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_pWindow->Swap();
    }
}

double GlRenderBackend::TimeBaselineFrames(uint32_t frames)
{
    Impl& g = *m_impl;
    if (!g.vao || frames == 0) return 0.0;
    g.FlushUiBatch();
    g.FlushInversion();
    g.FlushCopy();
    g.FlushBlur();
    g.PayDisplayColourClear();
    // A picture of the display's size with something in every texel, so that no sampler
    // shortcut makes the yardstick cheaper than a real picture.
    std::vector<uint8_t> pixels(size_t(g.displayWidth) * g.displayHeight * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 2654435761u >> 24);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(g.displayWidth), GLsizei(g.displayHeight), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const auto frame = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, g.displayFbo);
        g.targetWidth = g.displayWidth;
        g.targetHeight = g.displayHeight;
        g.BeginWholeTarget();
        glDisable(GL_BLEND);
        glDepthRange(0.0, 1.0);
        g.DrawRect(texture, 0.0f, 0.0f, float(g.displayWidth), float(g.displayHeight), GColor::FromARGB(0xFFFFFFFFu));
        ShowInWindow();
    };
    // One frame first, untimed: the driver compiles its program at the first draw.
    frame();
    glFinish();
    const auto started = std::chrono::steady_clock::now();
    for (uint32_t i = 0; i < frames; ++i) frame();
    glFinish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    glDeleteTextures(1, &texture);
    // The quads are no frame of the game's.
    m_drawCalls = 0;
    m_triangles = 0;
    return seconds / double(frames);
}

bool GlRenderBackend::Present(CRenderDevice&)
{
    Impl& g = *m_impl;
    if (!g.vao) return false;
    g.FlushUiBatch();
    g.FlushInversion();
    g.FlushCopy();
    g.FlushBlur();
    // What other threads asked to read back, as the frame left the textures.
    TextureReadBack::Instance().Serve();
    if (!m_screenshots.empty()) {
        std::vector<uint8_t> pixels;
        uint32_t w = 0, h = 0;
        const bool read = ReadDisplay(pixels, w, h);
        for (const std::string& path : m_screenshots) {
            std::string error = read ? "" : "the display could not be read back";
            if (!read || !WritePng(path, pixels.data(), pixels.size(), w, h, &error)) {
                m_lastError = "the screenshot " + path + " was not written: " + error;
                std::fprintf(stderr, "render: %s\n", m_lastError.c_str());
            }
        }
        m_screenshots.clear();
    }
    if (!m_bUnseen || m_bUnseenRead) ShowInWindow();
    m_lastDrawCalls = m_drawCalls;
    m_lastTriangles = m_triangles;
    m_drawCalls = 0;
    m_triangles = 0;
    ++g.frame;
    // What died since the last present, on any thread, leaves the GPU here.
    g.Bury(GpuDeathQueue::Instance().Take(this));
    if (g.frame % 64 == 0) g.Evict();
    // Any error the driver did not report through its debug output.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        NoteDriverMessage(true, ("code " + std::to_string(error)).c_str());
    if (m_bUnseenRead && !m_bUnseenReadTold) {
        m_bUnseenReadTold = true;
        std::fprintf(stderr, "render: a picture left out unseen was read at frame %lld: every frame is drawn from here\n",
                     static_cast<long long>(m_presents + 1));
    }
    ++m_presents;
    m_bUnseen = m_bUnseenNext;
    // A batch of the yardstick asked for: timed now, after the frame is shown and before the
    // next is drawn, its wall time kept for the caller to leave out of the frames it times.
    if (const uint32_t asked = m_baselineAsked) {
        m_baselineAsked = 0;
        const auto started = std::chrono::steady_clock::now();
        const double seconds = TimeBaselineFrames(asked);
        if (seconds > 0.0) m_baselineBatches.secondsPerFrame.push_back(seconds);
        m_baselineBatches.wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    return m_bVSync;
}

} // namespace ZUN
