// Where the light along the track is taken: each frame the race hands the race world the
// player's car's distance from its line's start, the line's length and whether it loops, and
// the world's light-probe set lights the cars with the keys round that distance.
#pragma once

class CXR_SampledSpline;
namespace RenderLib {
class Base3dWorld;
}

class TrackLightProbePlace {
public:
    // The distance from the line's start of a point `toEnd` metres before its end, kept on
    // the line; false, `along` untouched, without a line of some length or for a distance
    // that is not a number.
    static bool Along(const CXR_SampledSpline* line, float toEnd, float& along);
    // The world told where its probes light (`SetLightProbeParams`); false, the world
    // untouched, without a world or a place.
    static bool Apply(RenderLib::Base3dWorld* world, const CXR_SampledSpline* line, float toEnd);
};
