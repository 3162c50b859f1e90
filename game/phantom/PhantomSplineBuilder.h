// A loaded ghost's driving line as a trail laid on the track: oriented samples taken from
// its recording at a fixed time spacing, thinned by a minimum spacing in space, marked where
// the ghost was in the air or on the pedals. The vehicle graphics draw the samples.
#pragma once
#include <cstdint>

#include "game/phantom/PhantomSplineConfig.h"
#include "game/phantom/VehicleReplay.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"

namespace CollisionLib {
class Terrain;
}

struct alignas(16) PhantomSplineSample {
    // The sample's flag bits: the three pedals as the ghost held them, and in the air.
    static constexpr uint8_t kThrottle = 0x01;
    static constexpr uint8_t kMainBrake = 0x02;
    static constexpr uint8_t kSecondaryBrake = 0x04;
    static constexpr uint8_t kAirborne = 0x08;

    // Rows: right, up, forward, then the position with 1 in its last element.
    ZUN::GMatrix matrix;
    uint8_t flags = 0;
    float extra = 0.0f;
};

class PhantomSplineBuilder {
public:
    // The shortest time spacing taken: a smaller one (the file refuses 0 and below) would
    // make a trail of millions of candidates.
    static constexpr float kMinTimeDistance = 0.001f;

    explicit PhantomSplineBuilder(const PhantomSplineConfig& config);

    // Replaces the samples by the trail of the recording, which it rewinds and plays through
    // (its owner rewinds it again before showing it). A recording of fewer than two frames
    // gives none; without a terrain, or when it gives no follower, the samples are not laid
    // on the ground.
    void Build(replay::VehicleReplay<SinglePlayerGhostState>& recording, CollisionLib::Terrain* terrain);

    const ZUN::CGrowableArray<PhantomSplineSample>& GetSamples() const { return samples; }
    // The stored version of the recording built from (whether `extra` means anything).
    uint32_t GetVersion() const { return version; }
    const PhantomSplineConfig& GetConfig() const { return config; }

private:
    PhantomSplineConfig config;
    ZUN::CGrowableArray<PhantomSplineSample> samples;
    uint32_t version = GhostRecord::kCurrentVersion;
};
