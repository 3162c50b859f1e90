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
// (the crew before the glass); the picture's edge stretches past the lens space's.
const char kLensDropsOnGlassFragment[] = R"(in vec2 place;
uniform sampler2D Drops;
out vec4 fragColour;
void main() { fragColour = texture(Drops, place); }
)";

} // namespace ZUN
