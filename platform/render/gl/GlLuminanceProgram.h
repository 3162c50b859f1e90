// The program that measures a picture's average luminance into one pixel (GlPixelReadBack):
// the mean luma of a grid of its texels, drawn with the flare measure's full-target vertex
// stage.
#pragma once

namespace ZUN {

extern const char kLuminanceMeasureFragment[];

} // namespace ZUN
