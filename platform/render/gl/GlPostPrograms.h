// The fragment stages of the OpenGL backend's post effects past the copy, the grade, the haze
// and the vignette: the bloom's bright pass and its spread. Each is drawn over a whole target
// by the backend's sprite vertex stage (uv 0 .. 1 from the top left).
#pragma once

namespace ZUN::gl_detail {

// The bright pass (SBloom): the source read at four points round each pixel of the glow
// (the smaller picture), each colour's glowing share of it kept. Bloom = (start, gamma,
// desaturation, pre-multiplier).
extern const char kBloomBrightFragment[];
// One direction of the glow's spread: a weighed sum of nine texels' worth along Step (in the
// texture's uv), read as five filtered taps.
extern const char kBloomSpreadFragment[];

} // namespace ZUN::gl_detail
