// The computer driver of a car: the car's steering law, its pedals along the racing line
// with the rally handbrake, the players' driving helps and the car's driving states.
#pragma once
#include <cstdint>

#include "libs/gamelib/AIComponent.h"

class CXR_CarAIComponent : public CXR_AIComponent {
public:
    CXR_CarAIComponent() = default;
    const uint64_t* GetClassId() const override;

    void BuildStates() override;
    void EnterHumanControlled() override;
    void EnterStart() override;
    void Reset() override;
    int ComputeSteer(const CXR_SplineInfo* sample, float gain, float offset) override;

    // Steer along the line; in a bend the category's curve multiplier adds to it.
    // Steers for the sample (moved `offset` metres towards its left border).
    void SteerOnLine(const CXR_SplineInfo* sample, float offset = 0.0f);
    // Past the finish the cars park in two files, either side of the line, by their places
    // (odd to the left): the queue of a full field is half as long, and the cars still to
    // finish find the road clear further back. The offset for this car, in metres.
    float ParkOffset() const;
    // Throttle, brake and the rally handbrake towards the profile's speed times `scale`.
    void FollowSplinePedals(const CXR_SplineInfo* sample, float scale);
    // The players' helps.
    void AutoCounterSteer();
    void AutoBrake(float amount);

    void SaveState(SavedState& out) const override;
    void RestoreState(const SavedState& in) override;

    int m_iCurSteer = 0;

    ZUN_METADATA_DECLARE(CXR_CarAIComponent);

protected:
    void WriteKindState(NET::BitStream& stream) const override;
    bool ReadKindState(NET::BitStream& stream) override;
    void ApplyKindState() override;

private:
    float m_fReadAim = 0.0f;
    uint8_t m_ucReadSteer = 0;
};
