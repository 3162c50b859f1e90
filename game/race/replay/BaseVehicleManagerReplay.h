// The race's vehicles in a replay frame: either the race's status, the manager's parts and
// every vehicle's whole record, or only where each vehicle is and how it is turned (the
// light kind recorded every frame between whole ones).
#pragma once
#include <cstdint>

#include "game/race/replay/RawDataReplay.h"

class CXR_BaseVehicleManager;

namespace Replay {

class BaseVehicleManagerReplay : public RawDataReplay {
public:
    uint64_t GetClassId() const override;
    // Keeps the race's vehicle manager.
    void Bind(CAbsRace* race) override;
    void Write(NET::BitStream& stream) override;
    // A whole frame that a vehicle refuses stops there: the status and the vehicles before
    // it have taken theirs. A positions frame is checked whole first (finite positions,
    // orientations that are rotations, one entry per vehicle) and changes nothing when
    // refused.
    bool Read(NET::BitStream& stream, bool catchUp) override;
    // Positions along the straight line and orientations along the sphere from a to b; a
    // whole frame also blends each wheel's steering angle and rotation and each suspension's
    // compression, over state a.
    void Blend(NET::BitStream& a, NET::BitStream& b, float t, bool forward) override;

    CXR_BaseVehicleManager* GetManager() const { return m_pManager; }
    void SetManager(CXR_BaseVehicleManager* manager) { m_pManager = manager; }

    bool m_bPositionOnly = false;
    ZUN_METADATA_DECLARE(BaseVehicleManagerReplay);

private:
    bool ReadPositions(NET::BitStream& stream);
    void BlendPositions(NET::BitStream& a, NET::BitStream& b, float t);
    void BlendWhole(NET::BitStream& a, NET::BitStream& b, float t);

    CXR_BaseVehicleManager* m_pManager = nullptr;
};

} // namespace Replay
