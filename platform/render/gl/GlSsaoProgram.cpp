/*
 * Shader sources that turn scene depth into an ambient occlusion term and lay it over a picture
 * tile by tile. The occlusion pass takes depth inverted, from the inversion pass or, with
 * SCENE_DEPTH, by inverting each fetch itself, and compares points around each pixel with the
 * surface seen there. A surface in front of a point hides it fully up to 4 times the reach and not
 * at all from 8 times, so with a reach of 0.5 hiding fades between 2 and 4. The tile pass then
 * keeps each tile's least term, by which the tile vertex stage drops tiles that nothing darkens.
 */
#include "platform/render/gl/GlSsaoProgram.h"

namespace ZUN {

// With HasDepth 0 the depth counts as 1 and the result is 0, the far plane, where the occlusion
// pass forces its term to 1, so nothing darkens. With HasDepth 1 a depth of 0.75 gives 0.25.
const char kDepthInversionFragment[] = R"(in vec2 uv;
uniform sampler2D Depth;
uniform float HasDepth;
out vec4 fragColour;
void main()
{
    float inverted = 1.0 - mix(1.0, texture(Depth, uv).r, HasDepth);
    fragColour = vec4(inverted, inverted, inverted, 1.0);
}
)";

// Four directions inside the unit sphere, each taken with its opposite: a flat surface hides
// exactly one of each pair. The depth is read texel for texel (no filtering across edges).
const char kAmbientOcclusionFragment[] = R"(in vec2 uv;
// With SCENE_DEPTH the scene's depth itself, inverted at each fetch.
uniform sampler2D InvertedDepth;
uniform vec4 ProjectionX;
uniform vec4 ProjectionY;
uniform vec4 ProjectionW;
uniform mat4 ToView;
uniform vec4 ToViewZ;
uniform vec4 ToViewW;
uniform vec3 Sphere;
uniform vec4 Scaling;
uniform vec4 Term;
uniform float Inner;
#ifdef RANDOM_NORMALS
uniform sampler2D RandomNormals;
#endif
out vec4 fragColour;
const vec3 kOcclusionKernel[4] = vec3[4](vec3(0.231, 0.231, 0.231), vec3(-0.346, 0.346, -0.346),
                                         vec3(0.462, -0.462, -0.462), vec3(-0.577, -0.577, 0.577));
vec2 DepthSize;
float InvertedAt(vec2 at)
{
    ivec2 texel = clamp(ivec2(at * DepthSize), ivec2(0), ivec2(DepthSize) - 1);
#ifdef SCENE_DEPTH
    return 1.0 - texelFetch(InvertedDepth, texel, 0).r;
#else
    return texelFetch(InvertedDepth, texel, 0).r;
#endif
}
vec3 ViewPoint(vec2 at, float inverted)
{
    vec4 p = ToView * vec4(2.0 * at.x - 1.0, 1.0 - 2.0 * at.y, 1.0 - inverted, 1.0);
    return p.xyz / p.w;
}
// How far the point p + offset is hidden by the scene's surface where it shows (the
// projection's x, y and w and the view's z and w alone: ProjectionX .. ToViewW).
float HiddenAt(vec3 p, vec3 offset, float reach)
{
    vec4 s = vec4(p + offset, 1.0);
    float w = dot(ProjectionW, s);
    vec2 at = vec2(0.5 + 0.5 * dot(ProjectionX, s) / w, 0.5 - 0.5 * dot(ProjectionY, s) / w);
    vec4 q = vec4(2.0 * at.x - 1.0, 1.0 - 2.0 * at.y, 1.0 - InvertedAt(at), 1.0);
    float nearer = s.z - dot(ToViewZ, q) / dot(ToViewW, q);
    return clamp((nearer - Scaling.z) * Scaling.w, 0.0, 1.0) * clamp(2.0 - nearer / (4.0 * reach), 0.0, 1.0);
}
void main()
{
    DepthSize = vec2(textureSize(InvertedDepth, 0));
    float inverted = InvertedAt(uv);
    vec3 p = ViewPoint(uv, inverted);
    vec3 sphere = Sphere * (1.0 + Scaling.x * clamp(p.z * Scaling.y, 0.0, 1.0));
    float reach = max(max(sphere.x, sphere.y), max(sphere.z, 1e-4));
#ifdef RANDOM_NORMALS
    ivec2 tile = textureSize(RandomNormals, 0);
    vec3 normal = texelFetch(RandomNormals, ivec2(gl_FragCoord.xy) % max(tile, ivec2(1)), 0).rgb * 2.0 - 1.0;
    normal /= max(length(normal), 1e-3);
#endif
    float hidden = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec3 k = kOcclusionKernel[i];
#ifdef RANDOM_NORMALS
        k = reflect(k, normal);
#endif
        hidden += HiddenAt(p, k * sphere, reach) + HiddenAt(p, -k * sphere, reach);
#ifdef HIGH_QUALITY
        hidden += HiddenAt(p, k * sphere * Inner, reach * Inner) + HiddenAt(p, -k * sphere * Inner, reach * Inner);
#endif
    }
#ifdef HIGH_QUALITY
    hidden *= 1.0 / 16.0;
#else
    hidden *= 1.0 / 8.0;
#endif
    float lit = clamp(Term.x * (1.0 - hidden) + Term.y, Term.z, 1.0);
    float term = 1.0 - (1.0 - lit) / (1.0 + Term.w * max(p.z, 0.0));
    // Nothing at the far plane (the sky).
    term = inverted > 0.0 ? term : 1.0;
    fragColour = vec4(term, term, term, 1.0);
}
)";

// BLURRED averages four diagonal taps, so terms of 1, 1, 0.6 and 0.6 give 0.8. These taps reach
// past a tile's edge, which the tile pass's margin has to cover.
const char kOcclusionCompositeFragment[] = R"(in vec2 uv;
uniform sampler2D Term;
uniform vec2 TexelStep;
out vec4 fragColour;
void main()
{
#ifdef BLURRED
    float t = 0.25 * (texture(Term, uv + vec2(-TexelStep.x, -TexelStep.y)).r + texture(Term, uv + vec2(TexelStep.x, -TexelStep.y)).r +
                      texture(Term, uv + vec2(-TexelStep.x, TexelStep.y)).r + texture(Term, uv + TexelStep).r);
#else
    float t = texture(Term, uv).r;
#endif
    fragColour = vec4(t, t, t, 1.0);
}
)";

// The range is widened by 2 texels on each side because a dark texel just outside a tile can still
// reach its pixels through blur or filtering. With 7.5 texels per tile, tile 1 scans texels 5 to
// 16, the end being exclusive and both ends clamped to the picture.
const char kOcclusionTileLeastFragment[] = R"(uniform sampler2D Term;
uniform vec2 TexelsPerTile;
out vec4 fragColour;
void main()
{
    ivec2 size = textureSize(Term, 0);
    vec2 tile = floor(gl_FragCoord.xy);
    ivec2 from = max(ivec2(floor(tile * TexelsPerTile)) - 2, ivec2(0));
    ivec2 to = min(ivec2(ceil((tile + 1.0) * TexelsPerTile)) + 2, size);
    float least = 1.0;
    for (int y = from.y; y < to.y; ++y)
        for (int x = from.x; x < to.x; ++x) least = min(least, texelFetch(Term, ivec2(x, y), 0).r);
    fragColour = vec4(least);
}
)";

// The instance number picks the tile: with 10 across, instance 23 is column 3, row 2, which must
// match the texel the tile pass wrote. A tile whose least term is 1 puts all its corners at one
// point outside the clip volume, so it shades no pixels. EveryTile above 0.5 skips that test, and
// uv stops at 1 so the last tiles end at the picture's edge.
const char kOcclusionTileVertex[] = R"(uniform sampler2D TileLeast;
uniform vec2 TileScale;
uniform int TilesAcross;
uniform float EveryTile;
out vec2 uv;
void main()
{
    ivec2 tile = ivec2(gl_InstanceID % TilesAcross, gl_InstanceID / TilesAcross);
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    uv = min((vec2(tile) + corner) * TileScale, vec2(1.0));
    bool darkens = EveryTile > 0.5 || texelFetch(TileLeast, tile, 0).r < 1.0;
    gl_Position = darkens ? vec4(2.0 * uv - 1.0, SPRITE_DEPTH, 1.0) : vec4(2.0, 2.0, SPRITE_DEPTH, 1.0);
}
)";

} // namespace ZUN
