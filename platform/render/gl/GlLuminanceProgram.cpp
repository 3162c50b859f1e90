#include "platform/render/gl/GlLuminanceProgram.h"

namespace ZUN {

// 16 x 9 texels spread evenly over the picture (its aspect at 1280 x 720), each the centre of
// its cell: enough to follow the scene's brightness, cheap enough for every frame.
const char kLuminanceMeasureFragment[] = R"(uniform sampler2D Picture;
out vec4 fragColour;
void main()
{
    float sum = 0.0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x) {
            vec3 c = textureLod(Picture, vec2((float(x) + 0.5) / 16.0, (float(y) + 0.5) / 9.0), 0.0).rgb;
            sum += dot(clamp(c, 0.0, 1.0), vec3(0.2126, 0.7152, 0.0722));
        }
    fragColour = vec4(sum / 144.0, 0.0, 0.0, 1.0);
}
)";

} // namespace ZUN
