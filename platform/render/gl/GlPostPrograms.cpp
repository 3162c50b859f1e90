/*
 * Shader text for a bloom and a motion blur. In the bloom, the bright pass keeps the light above a
 * threshold and the spread smooths a picture along one axis, so a glow spread both ways needs it
 * run along the rows and again down the columns. In the motion blur, a vertex stage carries each
 * corner through a matrix at depth 0; the functions add the pixel's depth to find where its point
 * was, then average texels back towards that place. Macros defined ahead of the text choose how
 * the texels are read.
 */
#include "platform/render/gl/GlPostPrograms.h"

namespace ZUN::gl_detail {

// Glow scales the colour by Bloom.w before testing its luma, so the start applies to the scaled
// picture. With start 0.5, gamma 2 and scale 1, a grey of 0.75 gets a share of 0.5 squared, 0.25,
// and leaves as 0.1875. A start of 1 or more gives black, which also keeps the division from
// reaching zero. The reads are averaged after Glow: one white and one black read give 0.5 here,
// where averaging them first would give a luma of 0.5 and no glow.
const char kBloomBrightFragment[] = R"(in vec2 uv;
uniform sampler2D Texture;
uniform vec4 Bloom;
uniform vec2 Footprint;
out vec4 fragColour;
vec3 Glow(vec3 c)
{
    c *= Bloom.w;
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    if (!(Bloom.x < 1.0) || l <= Bloom.x) return vec3(0.0);
    float share = pow(clamp((l - Bloom.x) / (1.0 - Bloom.x), 0.0, 1.0), max(Bloom.y, 0.01));
    return clamp(mix(c, vec3(l), Bloom.z), 0.0, 1.0) * share;
}
void main()
{
    vec2 d = 0.25 * Footprint;
#ifdef BLOOM_BRIGHT_PAIRS
    // Four filtered reads round the pixel's middle, a quarter of the pixel off across and down
    // (from a picture four times as wide and twice as high, each the mean of two texels of a
    // row), each read's glow kept.
    vec3 sum = Glow(texture(Texture, uv + vec2(-d.x, -d.y)).rgb) + Glow(texture(Texture, uv + vec2(d.x, -d.y)).rgb) +
               Glow(texture(Texture, uv + vec2(-d.x, d.y)).rgb) + Glow(texture(Texture, uv + vec2(d.x, d.y)).rgb);
    fragColour = vec4(0.25 * sum, 1.0);
#else
    // Two of those reads, on the diagonal: the upper left and the lower right, for less (on a
    // software rasteriser about seven eighths of the four's time). Each keeps its own glow, the upper apart from the lower (a mean across
    // the rows would dim an edge along them, as the horizon's, past the start), and a picture
    // alike along its rows or down the pixel glows as with all four.
    vec3 sum = Glow(texture(Texture, uv + vec2(-d.x, -d.y)).rgb) + Glow(texture(Texture, uv + vec2(d.x, d.y)).rgb);
    fragColour = vec4(0.5 * sum, 1.0);
#endif
}
)";

// The weights, 0.227 once and 0.316 and 0.070 twice each, add up to 1, so the spread keeps the
// overall brightness. The filtered form needs a linear sampler to blend the texels at its
// fractional offsets. The other form does that by hand: a Step of two texels puts the near tap at
// 2.769, so texels 2 and 3 are mixed with a share of 0.769. It needs Step positive on one axis and
// zero on the other, and clamps each place because texelFetch outside the texture is undefined.
const char kBloomSpreadFragment[] = R"(in vec2 uv;
uniform sampler2D Texture;
uniform vec2 Step;
out vec4 fragColour;
void main()
{
    // A nine-texel binomial kernel: the centre, then taps between texels 1 and 2 and between 3
    // and 4 on either side.
#ifdef BLOOM_SPREAD_FILTERED
    // Each tap a filtered read.
    vec3 sum = texture(Texture, uv).rgb * 0.2270270270;
    sum += (texture(Texture, uv + Step * 1.3846153846).rgb + texture(Texture, uv - Step * 1.3846153846).rgb) *
           0.3162162162;
    sum += (texture(Texture, uv + Step * 3.2307692308).rgb + texture(Texture, uv - Step * 3.2307692308).rgb) *
           0.0702702703;
#else
    // Each tap the two texels it lies between, each read as it is and weighed as filtering
    // weighs them (a software rasteriser reads one texel where filtering reads four). Step
    // lies along a row or down a column.
    ivec2 size = textureSize(Texture, 0), last = size - 1;
    vec2 along = Step * vec2(size);
    ivec2 axis = along.x > 0.0 ? ivec2(1, 0) : ivec2(0, 1);
    float texels = max(along.x, along.y);
    ivec2 at = ivec2(uv * vec2(size));
    float near = 1.3846153846 * texels, far = 3.2307692308 * texels;
    float nearShare = fract(near), farShare = fract(far);
    ivec2 a = axis * int(floor(near)), b = axis * int(floor(far));
    vec3 sum = texelFetch(Texture, at, 0).rgb * 0.2270270270;
    sum += (mix(texelFetch(Texture, clamp(at + a, ivec2(0), last), 0).rgb,
                texelFetch(Texture, clamp(at + a + axis, ivec2(0), last), 0).rgb, nearShare) +
            mix(texelFetch(Texture, clamp(at - a, ivec2(0), last), 0).rgb,
                texelFetch(Texture, clamp(at - a - axis, ivec2(0), last), 0).rgb, nearShare)) *
           0.3162162162;
    sum += (mix(texelFetch(Texture, clamp(at + b, ivec2(0), last), 0).rgb,
                texelFetch(Texture, clamp(at + b + axis, ivec2(0), last), 0).rgb, farShare) +
            mix(texelFetch(Texture, clamp(at - b, ivec2(0), last), 0).rgb,
                texelFetch(Texture, clamp(at - b - axis, ivec2(0), last), 0).rgb, farShare)) *
           0.0702702703;
#endif
    fragColour = vec4(sum, 1.0);
}
)";

// These functions have no main and are pasted into a fragment program. A point with w near zero or
// negative lay behind the previous view, so it gets no step; without a depth map, depth 1 is used.
// A step of 12 pixels allows min(7, 6) samples, so 6, set 2.4 pixels apart, if Blur.w permits.
// BLUR_SAMPLES must be no less than the largest n, since the sum is divided by n and missing
// samples would darken the pixel. Greying grows with the step's length and reaches Blur.z at the
// cap Blur.y.
const char kMotionBlurFunctions[] = R"(uniform vec4 Blur;
vec4 MotionBlurredAtDepth(sampler2D picture, vec2 uv, vec4 near, vec4 depthColumn, float depth)
{
    vec4 was = near + depth * depthColumn;
    vec2 step = vec2(0.0);
    if (was.w > 1e-6) {
        vec2 previous = vec2(0.5 * (was.x / was.w + 1.0), 0.5 * (1.0 - was.y / was.w));
        step = (uv - previous) * Blur.x;
        float len = length(step);
        if (len > Blur.y) step *= (len > 0.0 && Blur.y > 0.0) ? Blur.y / len : 0.0;
    }
    // A step shorter than half a pixel smears nothing: the pixel is its own average, one
    // sample. A longer one takes both its ends and a sample every three pixels between them,
    // never more than one every two pixels, up to the blur's samples: the average over a step
    // of a few pixels hardly changes for samples between them, and each sample is most of the
    // blur's cost on a software rasteriser. (One loop for both: the software rasteriser runs
    // both sides of a branch that its pixels take differently.)
    ivec2 size = textureSize(picture, 0);
    float pixels = length(step * vec2(size));
    bool still = pixels < 0.5;
    int n = still ? 1 : min(max(int(Blur.w), 1), min(int(ceil(0.5 * pixels)) + 1, int(ceil(pixels / 3.0)) + 2));
    // Each sample is the texel under it, read as it is: the average over the step filters
    // them, and a software rasteriser reads one texel where filtering reads four.
    vec2 texels = uv * vec2(size), along = still ? vec2(0.0) : step * vec2(size) / float(max(n - 1, 1));
    vec4 sum = vec4(0.0);
#if defined(BLUR_SAMPLED) && defined(BLUR_SAMPLES)
    // (BLUR_SAMPLED: the picture read through a nearest sampler that clamps to its edge.) The
    // same texels read by their places in the picture, each a step on from the last: nearest
    // filtering takes the texel under the place and the sampler's clamp keeps the edge's, as
    // the texel's clamp did (but for a place within a rounding of a texel's edge, which may
    // fall in the texel beside it). A software rasteriser reads a sample so for about a tenth
    // less than a texel whose place it clamps itself. Those past the pixel's own n go on
    // stepping, counted as nothing.
    vec2 at = uv, back = still ? vec2(0.0) : step / float(max(n - 1, 1));
    for (int i = 0; i < BLUR_SAMPLES; ++i) {
        vec4 texel = texture(picture, at);
        sum += i < n ? texel : vec4(0.0);
        at -= back;
    }
#elif defined(BLUR_SAMPLED)
    vec2 at = uv, back = still ? vec2(0.0) : step / float(max(n - 1, 1));
    for (int i = 0; i < n; ++i, at -= back) sum += texture(picture, at);
#elif defined(BLUR_SAMPLES)
    // (BLUR_SAMPLES: the blur's samples, known when the program is made.) Every pixel reads that
    // many texels, those past its own n read again at its last sample and counted as nothing:
    // the same average, in straight code with no loop whose end each pixel finds for itself,
    // which a software rasteriser runs far slower than the reads it saves.
    for (int i = 0; i < BLUR_SAMPLES; ++i) {
        vec4 texel = texelFetch(picture, clamp(ivec2(texels - along * float(min(i, n - 1))), ivec2(0), size - 1), 0);
        sum += i < n ? texel : vec4(0.0);
    }
#else
    for (int i = 0; i < n; ++i) sum += texelFetch(picture, clamp(ivec2(texels - along * float(i)), ivec2(0), size - 1), 0);
#endif
    vec4 s = sum / float(n);
#ifndef BLUR_UNGREYED
    // (BLUR_UNGREYED: a desaturation of 0 or less greys nothing, and its steps are left out.)
    float share = !still && Blur.y > 0.0 ? length(step) / Blur.y : 0.0;
    s.rgb = mix(s.rgb, vec3(dot(s.rgb, vec3(0.299, 0.587, 0.114))), clamp(Blur.z * share, 0.0, 1.0));
#endif
    return s;
}
vec4 MotionBlurred(sampler2D picture, vec2 uv, vec4 near, vec4 depthColumn, sampler2D depthMap, float hasDepth)
{
    return MotionBlurredAtDepth(picture, uv, near, depthColumn, hasDepth > 0.5 ? texture(depthMap, uv).r : 1.0);
}
)";

// Rect places the quad in clip space, its first pair at uv 0, while `place` spans the whole clip
// square whatever Rect is, with y flipped because uv runs down. Both matrix results go out
// undivided: they change linearly across the quad, so the fragment stage can add a depth term to
// the interpolated value and only then divide by w. Dividing here would bend the positions between
// the corners whenever w differs from one corner to another.
const char kBlurredGradeVertex[] = R"(uniform vec4 Rect;
uniform mat4 PixelTo;
uniform mat4 BlurTo;
out vec2 uv;
out vec4 atNear;
out vec4 blurNear;
void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    uv = corner;
    vec4 place = vec4(2.0 * corner.x - 1.0, 1.0 - 2.0 * corner.y, 0.0, 1.0);
    atNear = PixelTo * place;
    blurNear = BlurTo * place;
    gl_Position = vec4(mix(Rect.xy, Rect.zw, corner), SPRITE_DEPTH, 1.0);
}
)";

} // namespace ZUN::gl_detail
