// The light probes of a stage baked from its own geometry and sun: a key every few metres
// along the line, each the sky's light over a point above the road as the stage's trees let
// it through, rays cast over the whole sphere from the point. The sky is white overhead (its
// light is the environment's ambient colour in the race: the probes shape and shade it),
// brighter towards the sun, a little darker at the horizon; the ground below reflects a
// share of it; a ray a tree stops sees the tree's shaded green instead. Each key holds that
// light as the irradiance a face receives, in spherical harmonics of three bands (divided by
// pi, so that a face under an open uniform sky of 1 gets 1), and the six ambient colours of
// the irradiance along the axes.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/collisionlib/TrackCentreLine.h"
#include "libs/zunutils/SHAlongTrack.h"
#include "tools/trackgen/TrackScene.h"

class ProbeBaker {
public:
    // The point a key lights: over the road's centre, about a car's roof high.
    static constexpr float kHeight = 1.2f;
    // The rays each key casts (a fixed spiral over the sphere: the same bytes on every build).
    static constexpr int kRays = 1024;
    // The record version written: the keys' probes and their ambient colours.
    static constexpr uint32_t kVersion = 3;

    // The keys along `line` every `spacing` metres from 0 to its end (the end included),
    // lit through the trees `scene` placed (built from the line) under the sun `sun` (a unit
    // vector towards it).
    static std::vector<SHAlongTrack::Key> Bake(const CollisionLib::TrackCentreLine& line, const TrackScene& scene,
                                               float spacing, const ZUN::GVector3& sun);
    // The sun of the dress's bearing and height.
    static ZUN::GVector3 SunOf(const TrackScene::Dress& dress);
    // The light-probe archive's bytes holding the keys.
    static std::vector<uint8_t> Archive(const std::vector<SHAlongTrack::Key>& keys);
    // The share of the sky (of the rays over the horizon) the trees let through at the point.
    static float OpenSky(const TrackScene& scene, const ZUN::GVector3& point);
};
