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

// The quad spans the middle third of its column (a streak covers less than that: its fifth
// and the edge's soft fall), from the streak's top to its foot along the layer's slant.
const char kRainVertex[] = R"(layout(location = 0) in vec4 streak;
uniform vec3 Layers[4];
uniform float Aspect;
out vec2 uv;
flat out int rainLayer;
flat out float rainPick;
void main()
{
    int layer = int(streak.y);
    float width = 0.004 * float(layer + 1);
    float period = 0.24 * float(layer + 1);
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    float x = (streak.x + mix(0.33, 0.67, corner.x)) * width;
    float y = streak.w + mix(-0.02, 0.27, corner.y) * period;
    uv = vec2((x + Layers[layer].x * y) / Aspect, y);
    rainLayer = layer;
    rainPick = streak.z;
    gl_Position = vec4(2.0 * uv - 1.0, SPRITE_DEPTH, 1.0);
}
)";

const char kRainFragment[] = R"(in vec2 uv;
flat in int rainLayer;
flat in float rainPick;
uniform vec3 Layers[4];
uniform float Time;
uniform float Aspect;
out vec4 fragColour;
void main()
{
    vec3 layer = Layers[rainLayer];
    float width = 0.004 * float(rainLayer + 1);
    float period = 0.24 * float(rainLayer + 1);
    vec2 p = vec2(uv.x * Aspect, uv.y);
    p.x -= layer.x * p.y;
    float along = fract((p.y + Time * layer.y) / period + rainPick * 5.0);
    float across = abs(fract(p.x / width) - 0.5) * 2.0;
    float inside = step(along, 0.25) * (1.0 - smoothstep(0.1, 0.3, across));
    fragColour = vec4(0.86, 0.89, 0.93, clamp(layer.z * inside, 0.0, 1.0));
}
)";

} // namespace ZUN
