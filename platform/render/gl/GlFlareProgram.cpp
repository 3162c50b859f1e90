/*
 * GLSL sources for the lens flare: textured or plain sprites, a glow, and the measure of how open
 * the sun is. The quads are built from gl_VertexID alone, so they need no vertex attributes. In
 * the measure, pixel 0 uses Occluders.x as its radius and pixel 1 Occluders.y, each averaging 17
 * taps (the centre and 8 on each of two rings); a tap off the screen counts as hidden.
 */
#include "platform/render/gl/GlFlareProgram.h"

namespace ZUN {

// SPRITE_DEPTH is not declared here, so a definition must be put ahead of this text before it
// compiles. Ids 0 to 3 give the corners (0,0), (1,0), (0,1), (1,1). Sprite.z is a half height as a
// share of the target's: 0.1 at Aspect 2 gives clip radii 0.1 and 0.2, which is round on screen.
const char kFlareVertex[] = R"(uniform vec3 Sprite;
uniform float Aspect;
out vec2 local;
void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    local = corner;
    // A target's top row lies at clip y -1, as the device draws.
    vec2 centre = vec2(Sprite.x * 2.0 - 1.0, Sprite.y * 2.0 - 1.0);
    vec2 radius = vec2(Sprite.z / Aspect, Sprite.z) * 2.0;
    gl_Position = vec4(centre + (corner * 2.0 - 1.0) * radius, SPRITE_DEPTH, 1.0);
}
)";

// Without a texture the sprite is a white disc whose alpha falls to 0 at the rim. Open scales only
// alpha.
const char kFlareFragment[] = R"(in vec2 local;
uniform sampler2D Texture;
uniform float HasTexture;
uniform vec4 Colour;
uniform float Open;
out vec4 fragColour;
void main()
{
    vec4 picture;
    if (HasTexture > 0.5) {
        picture = texture(Texture, local);
    } else {
        float r = length(local * 2.0 - 1.0);
        picture = vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.0, 1.0, r));
    }
    fragColour = vec4(picture.rgb * Colour.rgb, picture.a * Colour.a * Open);
}
)";

// Alpha stays 1, so the fade is in the colour: half way out, the falloff is 0.25 of Intensity.
const char kFlareGlowFragment[] = R"(in vec2 local;
uniform vec3 ColourStart;
uniform vec3 ColourEnd;
uniform float Intensity;
out vec4 fragColour;
void main()
{
    float r = length(local * 2.0 - 1.0);
    if (r >= 1.0) discard;
    float falloff = (1.0 - r) * (1.0 - r);
    fragColour = vec4(mix(ColourStart, ColourEnd, r) * (Intensity * falloff), 1.0);
}
)";

const char kFlareOcclusionVertex[] = R"(void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The centre and two rings of eight taps, at the disc's rim and half way in.
const char kFlareOcclusionFragment[] = R"(uniform vec2 Sun;
uniform vec2 Occluders;
uniform float Aspect;
uniform sampler2D Depth;
out vec4 fragColour;
float OpenAt(vec2 uv)
{
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return 0.0;
    return textureLod(Depth, uv, 0.0).r >= 0.999999 ? 1.0 : 0.0;
}
void main()
{
    float radius = gl_FragCoord.x < 1.0 ? Occluders.x : Occluders.y;
    float sum = OpenAt(Sun);
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.785398;
        vec2 step = vec2(cos(a) * radius / Aspect, sin(a) * radius);
        sum += OpenAt(Sun + step) + OpenAt(Sun + 0.5 * step);
    }
    fragColour = vec4(sum / 17.0, 0.0, 0.0, 1.0);
}
)";

} // namespace ZUN
