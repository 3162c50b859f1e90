#include "platform/render/gl/GlRainProgram.h"

namespace ZUN {

float RainColumnWidth(int layer)
{
    return 0.004f * float(layer + 1);
}

float RainPeriod(int layer)
{
    return 0.24f * float(layer + 1);
}

float RainColumnPick(int32_t column, int layer)
{
    uint32_t h = uint32_t(column) * 0x9E3779B1u ^ uint32_t(layer + 1) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h >> 8) / 16777216.0f;
}

// The quad is the streak itself: across, the middle of its column that the streak and its
// soft edge cover (0.35 .. 0.65 of the column, `across` -0.3 .. 0.3 over it in half columns),
// down, the quarter of the period from the streak's top to its foot along the layer's slant.
// No pixel outside a streak is shaded, and its ends are the quad's own edges.
const char kRainVertex[] = R"(layout(location = 0) in vec4 streak;
uniform vec3 Layers[4];
uniform float Aspect;
noperspective out float across;
flat out float cover;
void main()
{
    int layer = int(streak.y);
    float width = 0.004 * float(layer + 1);
    float period = 0.24 * float(layer + 1);
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    float x = (streak.x + mix(0.35, 0.65, corner.x)) * width;
    float y = streak.w + 0.25 * corner.y * period;
    across = mix(-0.3, 0.3, corner.x);
    cover = clamp(Layers[layer].z, 0.0, 1.0);
    vec2 uv = vec2((x + Layers[layer].x * y) / Aspect, y);
    gl_Position = vec4(2.0 * uv - 1.0, SPRITE_DEPTH, 1.0);
}
)";

const char kRainFragment[] = R"(noperspective in float across;
flat in float cover;
out vec4 fragColour;
void main()
{
    fragColour = vec4(0.86, 0.89, 0.93, cover * (1.0 - smoothstep(0.1, 0.3, abs(across))));
}
)";

} // namespace ZUN
