// The fragment stages of the OpenGL backend's post effects past the copy, the grade, the haze
// and the vignette: the bloom's bright pass and its spread. Each is drawn over a whole target
// by the backend's sprite vertex stage (uv 0 .. 1 from the top left).
#pragma once

namespace ZUN::gl_detail {

// The bright pass (SBloom): the source read at two points on a diagonal of each pixel of the
// glow (the smaller picture; with BLOOM_BRIGHT_PAIRS defined, at four round it), each colour's
// glowing share of it kept. Bloom = (start, gamma, desaturation, pre-multiplier).
extern const char kBloomBrightFragment[];
// One direction of the glow's spread: a weighed sum of nine texels' worth along Step (in the
// texture's uv, along a row or down a column), read as the nine texels under five taps (with
// BLOOM_SPREAD_FILTERED defined, as five filtered taps).
extern const char kBloomSpreadFragment[];

// The motion blur's smear of one pixel (SMotionBlur), for its own pass and for a graded copy
// that takes the blur in: MotionBlurred(picture, uv, near, depthColumn, depth, hasDepth) is
// the picture's colour averaged back along the pixel's step from where the previous view saw
// its point (`near`: that point at depth 0, from the vertex stage; `depthColumn`: what
// each unit of depth adds, the matrix's third column), greyed by its share of the longest
// step. Uniform Blur = (multiplier, longest step, desaturation, samples). MotionBlurredAtDepth
// is the same with the pixel's depth given, for a pass that has read it already.
extern const char kMotionBlurFunctions[];
// The vertex stage of a graded copy that takes the motion blur in: the whole-target corners
// with the graded copy's point at depth 0 (atNear, through PixelTo) and the blur's (blurNear,
// through BlurTo, the blur's matrix into the previous view).
extern const char kBlurredGradeVertex[];

} // namespace ZUN::gl_detail
