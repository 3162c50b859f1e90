#include "platform/render/gl/GlFlareProgram.h"

namespace ZUN {

// The sun's openness is read in the vertex program (the same for the sprite's four corners):
// its centre and eight taps round it on the occluder's disc. A tap off the target reads as
// hidden, so a sun half off the screen fades as it leaves.
const char kFlareVertex[] = R"(uniform vec3 Sprite;
uniform vec2 Sun;
uniform float Occluder;
uniform float Aspect;
uniform sampler2D Depth;
uniform float HasDepth;
out vec2 local;
out float open;
float OpenAt(vec2 uv)
{
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return 0.0;
    if (HasDepth < 0.5) return 1.0;
    return textureLod(Depth, uv, 0.0).r >= 0.999999 ? 1.0 : 0.0;
}
void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    local = corner;
    float sum = OpenAt(Sun);
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.785398;
        sum += OpenAt(Sun + vec2(cos(a) * Occluder / Aspect, sin(a) * Occluder));
    }
    open = sum / 9.0;
    // A target's top row lies at clip y -1, as the device draws.
    vec2 centre = vec2(Sprite.x * 2.0 - 1.0, Sprite.y * 2.0 - 1.0);
    vec2 radius = vec2(Sprite.z / Aspect, Sprite.z) * 2.0;
    gl_Position = vec4(centre + (corner * 2.0 - 1.0) * radius, SPRITE_DEPTH, 1.0);
}
)";

const char kFlareFragment[] = R"(in vec2 local;
in float open;
uniform sampler2D Texture;
uniform float HasTexture;
uniform vec4 Colour;
out vec4 fragColour;
void main()
{
    if (open <= 0.0) discard;
    vec4 picture;
    if (HasTexture > 0.5) {
        picture = texture(Texture, local);
    } else {
        float r = length(local * 2.0 - 1.0);
        picture = vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.0, 1.0, r));
    }
    fragColour = vec4(picture.rgb * Colour.rgb, picture.a * Colour.a * open);
}
)";

} // namespace ZUN
