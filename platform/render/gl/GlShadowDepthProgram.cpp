/*
 * Copies the depth texel under each pixel into red, unfiltered, leaving green and blue zero.
 */
#include "platform/render/gl/GlShadowDepthProgram.h"

namespace ZUN {

const char kShadowDepthToColourFragment[] = R"(uniform sampler2D Depth;
out vec4 fragColour;
void main() { fragColour = vec4(texelFetch(Depth, ivec2(gl_FragCoord.xy), 0).r, 0.0, 0.0, 1.0); }
)";

} // namespace ZUN
