// The computer driver of a bike: the bike's steering law (no tangent shift, a least gain),
// its chance of falling in bends, and the bike's driving states with their transitions
// (start grid, racing line, overtaking, yielding, avoiding, recovering, flight, finish).
#pragma once
#include <cstdint>

#include "libs/gamelib/AIComponent.h"

namespace Physics {
class BikeInputHandler;
}

class CXR_BikeAIComponent : public CXR_AIComponent {
public:
    // A bike rides its line as fast as the lean it holds lets it: steering only while
    // nearly upright (SteerWhenUpright), it holds about kRideLean in a bend, a side grip of
    // tan(kRideLean); its two tyres and its rider's weight over the front brake it at about
    // half a car's rate.
    static constexpr float kRideLean = 0.3f;
    static constexpr float kBrakingGrip = 5.0f; // m/s²
    // Steering per radian of aim error of the bike's own law (a car's is the parameters').
    static constexpr float kSteerGain = 1.0f;
    // Steering taken off per rad/s of yaw the bike already has that way.
    static constexpr float kYawDamping = 0.4f;
    // A handlebar bike's steering asks for a lean, which its handler then holds, and a bike
    // leant at λ turns at g tan(λ) / v: its rider asks for the lean of the turn that brings
    // it onto its aim point (the arc through the point, 2 v sin(aim angle) / distance of yaw
    // rate), damped a little by the turn's rate, and lets the bars go only when the bike is
    // kBarsLetGoLean off the lean asked (at 0.2 rad, with the handler holding the lean
    // asked, each let-go stood the bike up mid-bend and it weaved until it ran wide or fell).
    // Its line's speeds are planned for the side grip of a kBarsRideLean lean.
    static constexpr float kBarsYawDamping = 0.2f;
    static constexpr float kBarsRideLean = 0.17f;
    static constexpr float kBarsLetGoLean = 0.4f;
    CXR_BikeAIComponent();
    const uint64_t* GetClassId() const override;

    void BuildStates() override;
    // The line's speeds are planned for the lean the bike's kind holds (kRideLean, or
    // kBarsRideLean for a handlebar bike).
    void ChooseGrip() override;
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
    // The bike's tilt (radians, unsigned) as its input handler measured it in the last
    // physics step, read at each update; 0 for a vehicle without a bike handler.
    float GetLean() const { return Lean; }
    float GetVehicleLean() const override { return Lean; }
    float GetSteeringLeanLimit() const override { return m_fLeanLimit > 0.0f ? kBarsLetGoLean : kUprightLean; }
    // The steering (-127..127) of a handlebar bike whose lean limit is `leanLimit`: the lean
    // of the arc from the bike onto an aim point `reach` metres off at `angle` radians of its
    // heading (positive to the right) at `speed` m/s, over the limit, less `yaw` (rad/s)
    // times kBarsYawDamping.
    static int BarsSteer(float angle, float reach, float speed, float yaw, float leanLimit, float gravity);

    bool m_bCouldFall = false;
    float Lean = 0.0f;
    uint8_t LastLean = 0;
    // The lean limit of a bike whose steering asks for a lean (a handlebar bike), read at each
    // update; 0 for a bike whose steering turns its bars.
    float m_fLeanLimit = 0.0f;

    ZUN_METADATA_DECLARE(CXR_BikeAIComponent);

private:
    const Physics::BikeInputHandler* FindHandler() const;
    // The lean limit of a handlebar bike's handler; 0 for any other handler or none.
    static float LeanLimitOfBars(const Physics::BikeInputHandler* handler);
};
