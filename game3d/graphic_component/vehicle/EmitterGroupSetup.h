// What the race's particle configuration tells a vehicle about one terrain or contact effect:
// its effect kind, how the vehicle's speed, slip or a collision's impulse drive its rate, the
// track materials and collision materials it rises from, the deepest water it still runs in,
// and one entry per emitter the vehicle runs for it (for a terrain effect, emitter i sits at
// wheel i). The race's graphics fill it from the loaded set-ups.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

struct EmitterGroupSetup {
    struct Emitter {
        // For a contact effect: moved from the contact by this share of the other body's box.
        ZUN::GVector3 boxRatio;
        bool boxRatioEnabled = false;
    };

    int kind = -1;
    // Per-frame decay of the rate once the effect's material is left.
    float persistency = 0.0f;
    float minRate = 0.0f;
    // The group runs only while the water at the contact is no deeper than this.
    float maxWaterHeight = 0.0f;
    bool rateBySpeed = false;
    float minVehicleSpeed = 0.0f, maxVehicleSpeed = 0.0f;
    bool rateBySlip = false;
    float minSlipThreshold = 0.0f, maxSlipThreshold = 0.0f, slipMaxVehicleSpeed = 0.0f;
    bool rateByImpulse = false;
    float minImpulse = 0.0f, maxImpulse = 0.0f;
    // Ids of the track materials it rises from, sorted.
    std::vector<uint64_t> terrains;
    // Ids of the collision materials (or material groups) it answers, sorted, and the
    // catalogue bits of every material those groups hold.
    std::vector<uint64_t> collisions;
    uint64_t collisionMembers = 0;
    std::vector<Emitter> emitters;
};
