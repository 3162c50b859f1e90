#include "platform/render/gl/GlRainProgram.h"

namespace ZUN {

// The screen is cut into columns, finer for the far layers; a column carries a streak in
// about a third of the cases (a hash of the column picks them), each streak a quarter of its
// column's period long and a fifth of its width thick, so that the road and the sky between
// streaks keep their own colour.
const char kRainFragment[] = R"(in vec2 uv;
uniform vec3 Layers[4];
uniform float Time;
uniform float Aspect;
out vec4 fragColour;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main()
{
    float cover = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec3 layer = Layers[i];
        if (layer.z <= 0.0) continue;
        float width = 0.004 * float(i + 1);
        float period = 0.24 * float(i + 1);
        vec2 p = vec2(uv.x * Aspect, uv.y);
        p.x -= layer.x * p.y;
        float column = floor(p.x / width);
        float pick = Hash(vec2(column, float(i) * 7.0 + 1.0));
        if (pick > 0.35) continue;
        float along = fract((p.y + Time * layer.y) / period + pick * 5.0);
        float across = abs(fract(p.x / width) - 0.5) * 2.0;
        float inside = step(along, 0.25) * (1.0 - smoothstep(0.1, 0.3, across));
        cover = max(cover, layer.z * inside);
    }
    fragColour = vec4(0.86, 0.89, 0.93, clamp(cover, 0.0, 1.0));
}
)";

} // namespace ZUN
