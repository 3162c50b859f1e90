// The computer drivers' racing lines shaped from a track line by the track's racing-line
// parameters: towards the inside on bends, to the outside before and after them, then
// smoothed, always keeping a margin to both borders. Also the curvature the speed profiles
// and the shaping read from a line.
#pragma once
#include "libs/gamelib/AITrackData.h"
#include "platform/engine/Math.h"

class CXR_SampledSpline;

class RacingLineShaper {
public:
    // Signed curvature of the circle through three horizontal points: positive when
    // a -> b -> c turns towards the side vector of the line (its left border), negative the
    // other way; 0 below 1 / 10000 m (nearly collinear or coinciding points).
    static float CircleCurvature(const ZUN::GVector3& a, const ZUN::GVector3& b, const ZUN::GVector3& c);
    // The curvature at a sample: the circle through the samples 10 before and 10 after
    // (wrapping on a closed line); 0 where a neighbour is missing.
    static float SampleCurvature(const CXR_SampledSpline& line, int index);
    // Whether the parameters move anything (an offset or a smoothing pass).
    static bool Shapes(const AITrackData::RacingLine& params);
    // `out` becomes `source` with its samples moved sideways and its half-widths adjusted;
    // distances to the end stay those of the source, so the play rules' distances hold on
    // the shaped line. False (out cleared) when the source is empty or out of memory.
    static bool Shape(const CXR_SampledSpline& source, const AITrackData::RacingLine& params, CXR_SampledSpline& out);
};
