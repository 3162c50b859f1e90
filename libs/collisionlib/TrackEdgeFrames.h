// Frames beside the road at a track sample, standing on the ground: the race places its
// trackside objects (start gantries, boards) at them, a given distance out from each edge.
#pragma once
#include "platform/engine/Math.h"

class CXR_AdjMap;
class CXR_SampledSpline;

// For the sample, the points `leftDistance` out beyond the left edge and `rightDistance`
// beyond the right edge, at the ground's height: each frame's rows are the side, the
// ground's normal, the forward axis (normal x across the road) and the point. False, with
// the frames untouched, for a sample index outside the spline or edges that coincide.
bool TrackEdgeFrames(const CXR_SampledSpline& spline, int sample, float leftDistance, float rightDistance,
                     CXR_AdjMap& map, ZUN::GMatrix* leftFrame, ZUN::GMatrix* rightFrame);
