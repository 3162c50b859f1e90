#include "platform/render/gl/GlLensDropsOnGlassProgram.h"

namespace ZUN {

// From the device's clip space as the meshes' programs end: pixel centres half a pixel on,
// the picture's top row first, depth to -1 .. 1 unless the clipper keeps 0 .. 1.
const char kLensDropsOnGlassVertex[] = R"(layout(location = 0) in vec4 corner;
layout(location = 1) in vec2 lensPlace;
uniform vec2 EngineHalfPixel;
out vec2 place;
void main()
{
    place = lensPlace;
    gl_Position = corner;
    gl_Position.xy += EngineHalfPixel * gl_Position.w;
    gl_Position.y = -gl_Position.y;
#if !GLASS_DEPTH_ZERO_TO_ONE
    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;
#endif
}
)";

// Nothing discarded, so that the depth test may reject a pixel before its fragment runs
// (the crew before the glass); the picture's edge stretches past the lens space's. With a
// bend, each drop's body shows the picture behind the glass where the drops' offsets (their
// mean over the drops there) point, under the drops' own light. The offsets lie in the lens
// coordinates: the way those run across the screen here (their change from pixel to pixel)
// turns them into pixels, so that a glass seen slanted, foreshortened or turned bends its
// drops as they lie on it.
const char kLensDropsOnGlassFragment[] = R"(in vec2 place;
uniform sampler2D Drops;
uniform sampler2D Bends;
uniform sampler2D Scene;
uniform int Bent;
uniform vec4 SceneRect;
uniform vec2 SceneSize;
out vec4 fragColour;
void main()
{
    vec4 drops = texture(Drops, place);
    if (Bent == 0) {
        fragColour = drops;
        return;
    }
    vec4 bend = texture(Bends, place);
    mat2 lensPerPixel = mat2(dFdx(place), dFdy(place));
    float across = determinant(lensPerPixel);
    vec2 offset = bend.b > 1e-4 && abs(across) > 1e-12 ? inverse(lensPerPixel) * (bend.rg / bend.b) : vec2(0.0);
    vec2 at = clamp(gl_FragCoord.xy + offset, SceneRect.xy + 0.5, SceneRect.zw - 0.5);
    vec3 behind = texture(Scene, at / SceneSize).rgb;
    fragColour = vec4(drops.rgb + behind * max(bend.b - drops.a, 0.0), max(bend.b, drops.a));
}
)";

} // namespace ZUN
