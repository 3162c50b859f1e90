/*
 * Each instance becomes a four-corner strip built in view space, and its cover comes from the
 * unturned corner.
 */
#include "platform/render/gl/GlParticlesProgram.h"

namespace ZUN {

// The turned offset is added after View, so the square faces the camera however the view is
// rotated.
const char kParticlesVertex[] = R"(layout(location = 0) in vec4 centre;
layout(location = 1) in vec2 size;
layout(location = 2) in vec4 colour;
uniform mat4 View;
uniform mat4 Projection;
out vec2 local;
out vec4 tint;
void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    local = corner;
    tint = colour;
    float c = cos(centre.w), s = sin(centre.w);
    vec2 turned = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y) * 0.5 * size;
    vec4 seen = View * vec4(centre.xyz, 1.0);
    seen.xy += turned;
    gl_Position = Projection * seen;
}
)";

// Cover is full out to r 0.25 and half at 0.625.
const char kParticlesFragment[] = R"(in vec2 local;
in vec4 tint;
out vec4 fragColour;
void main()
{
    float r = length(local);
    if (r >= 1.0) discard;
    float cover = 1.0 - smoothstep(0.25, 1.0, r);
    fragColour = vec4(tint.rgb, tint.a * cover);
}
)";

} // namespace ZUN
