// The computer driver of a bike: the bike's steering law (no tangent shift, a least gain),
// its chance of falling in bends, and the bike's driving states with their transitions
// (start grid, racing line, overtaking, yielding, avoiding, recovering, flight, finish).
#pragma once
#include <cstdint>

#include "libs/gamelib/AIComponent.h"

class CXR_BikeAIComponent : public CXR_AIComponent {
public:
    CXR_BikeAIComponent() = default;
    const uint64_t* GetClassId() const override;

    void BuildStates() override;
    void EnterHumanControlled() override;
    void EnterStart() override;
    void Reset() override;
    void Update(uint32_t* seed, float step) override;
    int ComputeSteer(const CXR_SplineInfo* sample, float gain, float offset) override;
    // On a straight the chance is armed; on the first bend after it, past 30 s of racing,
    // one draw below 0.0001 sets m_bCouldFall.
    void UpdateFallChance(const CXR_SplineInfo* sample);
    // Level in flight: full lean against the pitch error beyond 0.01.
    void LevelInAir();
    // Whether the race has pit boxes (a qualification session): riders start in their box.
    bool HasPitBoxes() const;
    // Whether the rider turns into the pit lane here: the race has pit boxes, the rider's
    // place on the track is a junction of the track's lines, the box was not used yet in
    // this race and more than two laps are left to drive.
    bool ShouldEnterBox() const;
    // Whether the race stands in its "GateSelection" state (the player picks a start gate).
    bool InGateSelection() const;
    // The rider's lean (the bike's tilt); 0 until the rider reports one.
    float GetLean() const { return Lean; }

    bool m_bCouldFall = false;
    float Lean = 0.0f;
    uint8_t LastLean = 0;

    ZUN_METADATA_DECLARE(CXR_BikeAIComponent);
};
