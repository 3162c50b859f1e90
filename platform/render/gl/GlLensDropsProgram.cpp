#include "platform/render/gl/GlLensDropsProgram.h"

namespace ZUN {

const char kLensDropsVertex[] = R"(layout(location = 0) in vec4 drop;
uniform float Aspect;
uniform vec2 ReachScale;
out vec2 local;
out vec2 lens;
out vec2 reach;
out float alpha;
#ifdef BENT_OVER_LENS
uniform float Fade;
uniform float Bend;
uniform vec2 SceneSize;
noperspective out vec2 place;
noperspective out vec2 scene;
flat out float strength;
#endif
void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    // A target's top row lies at clip y -1, as the device draws: up the picture is down in clip.
    local = vec2(corner.x, -corner.y);
    alpha = drop.w;
    vec2 centre = vec2(drop.x * 2.0 - 1.0, drop.y * 2.0 - 1.0);
    // The width in target heights: half of it either side, in clip units (two per height).
    vec2 radius = vec2(drop.z / Aspect, drop.z);
    gl_Position = vec4(centre + corner * radius, SPRITE_DEPTH, 1.0);
    // How far the corner lies from the drop's middle in the pixels of the picture it lies on.
    reach = corner * radius * ReachScale;
    // Where the corner lies on the lens with y up, as the wipers' swept quads are given.
    lens = vec2(gl_Position.x, -gl_Position.y);
#ifdef BENT_OVER_LENS
    // Both the pixel under a point and its reach are linear across the quad, so the point of
    // the copy the bent ray comes from is too: the pixel less the reach `Bend` times, in the
    // copy's texture coordinates.
    scene = ((centre + 1.0) * ReachScale + reach * (1.0 - Bend)) / SceneSize;
    // The drops lie flat on the lens (w is 1): their values run straight across the screen.
    place = local;
    strength = alpha * Fade;
#endif
}
)";

// A water drop is a small lens: it shows the bright sky above at its top and the dark ground
// below at its foot, a thin dark rim round it and a glint high on one side, mostly clear in
// between so that the picture shows through, bent: the ray through a point of the drop comes
// from the picture behind it `Bend` times that point's reach from the drop's middle back
// across it (past 1 the picture behind shows upside down, past 2 smaller too, as through a
// ball of water). Mud is a brown blot, thinner at its edge, and bends nothing.
// Nothing of a drop shows inside a wiper's swept quad: the blade has just wiped it off.
const char kLensDropsFragment[] = R"(in vec2 local;
in vec2 lens;
in vec2 reach;
in float alpha;
uniform float Fade;
uniform float Mud;
uniform int WiperCount;
uniform vec2 WiperCorners[8];
uniform float Bend;
uniform int OnGlass;
uniform sampler2D Scene;
uniform vec4 SceneRect;
uniform vec2 SceneSize;
layout(location = 0) out vec4 fragColour;
layout(location = 1) out vec4 bendColour;
#ifdef BENT_OVER_LENS
// Water bent over the lens with no wiper on it, the drops of a rainy stage: the same light
// and the same picture behind as below, with what is the same over a whole drop worked out
// once a corner and nothing of the mud, the glass or the wipers left to run for every pixel.
noperspective in vec2 place;
noperspective in vec2 scene;
flat in float strength;
void main()
{
    float rr = dot(place, place);
    if (rr > 1.0) discard;
    float r = sqrt(rr);
    float edge = 1.0 - smoothstep(0.85, 1.0, r);
    bendColour = vec4(0.0);
    float up = place.y * 0.5 + 0.5;
    vec3 colour = mix(vec3(0.16, 0.17, 0.19), vec3(0.90, 0.93, 0.97), smoothstep(0.15, 0.85, up));
    float rim = smoothstep(0.72, 0.95, r);
    colour = mix(colour, vec3(0.08, 0.09, 0.10), rim * 0.7);
    // The glint's fall-off as a power of two (log2 e times the power of e).
    float glint = exp2(-dot(place - vec2(-0.35, 0.45), place - vec2(-0.35, 0.45)) * (30.0 * 1.44269504));
    colour = mix(colour, vec3(1.0), glint);
    float cover = clamp(0.45 + 0.35 * rim + 0.2 * glint, 0.0, 1.0);
    float body = clamp(strength * edge, 0.0, 1.0);
    // No clamp to the pixels copied: they reach as far as any drop's bent ray does, and past
    // the target's edge the copy's own edge holds. The copy has one level: no slope is needed
    // to choose it.
    vec3 behind = textureLod(Scene, scene, 0.0).rgb;
    fragColour = vec4(mix(behind, colour, cover), body);
}
#else
bool UnderWiper(vec2 p, int w)
{
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        vec2 a = WiperCorners[w * 4 + i], b = WiperCorners[w * 4 + j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}
void main()
{
    float r = length(local);
    if (r > 1.0) discard;
    for (int w = 0; w < WiperCount; ++w)
        if (UnderWiper(lens, w)) discard;
    float edge = 1.0 - smoothstep(0.85, 1.0, r);
    bendColour = vec4(0.0);
    if (Mud > 0.5) {
        fragColour = vec4(0.33, 0.24, 0.15, alpha * Fade * edge * (0.7 + 0.3 * (1.0 - r)));
        return;
    }
    float up = local.y * 0.5 + 0.5;
    vec3 colour = mix(vec3(0.16, 0.17, 0.19), vec3(0.90, 0.93, 0.97), smoothstep(0.15, 0.85, up));
    float rim = smoothstep(0.72, 0.95, r);
    colour = mix(colour, vec3(0.08, 0.09, 0.10), rim * 0.7);
    float glint = exp(-dot(local - vec2(-0.35, 0.45), local - vec2(-0.35, 0.45)) * 30.0);
    colour = mix(colour, vec3(1.0), glint);
    float cover = clamp(0.45 + 0.35 * rim + 0.2 * glint, 0.0, 1.0);
    float body = clamp(alpha * Fade * edge, 0.0, 1.0);
    fragColour = vec4(colour, clamp(cover * body, 0.0, 1.0));
    if (OnGlass == 1) {
        // On a glass the bending is the glass program's: each drop hands it the offset of the
        // picture behind in the glass's lens coordinates (the glass turns it into pixels where
        // it lies, slanted as it is seen), weighted by the drop's body (blended as its alpha).
        bendColour = vec4(-reach * Bend, 1.0, body);
    } else if (Bend > 0.0) {
        // The drop's body over the picture: the picture behind as the drop bends it, the
        // drop's own light over that by its cover.
        vec2 at = clamp(gl_FragCoord.xy - reach * Bend, SceneRect.xy + 0.5, SceneRect.zw - 0.5);
        fragColour = vec4(mix(texture(Scene, at / SceneSize).rgb, colour, cover), body);
    }
}
#endif
)";

} // namespace ZUN
