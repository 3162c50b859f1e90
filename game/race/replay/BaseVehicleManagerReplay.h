// The race's vehicles in a replay frame: either the race's status, the manager's parts and
// every vehicle's whole record, or only where each vehicle is and how it is turned (the
// light kind recorded every frame between whole ones).
#pragma once
#include <cstdint>

#include "game/race/replay/RawDataReplay.h"
#include "game/race/replay/VehicleRecordsBackup.h"

class CXR_BaseVehicleManager;

namespace Replay {

class BaseVehicleManagerReplay : public RawDataReplay {
public:
    uint64_t GetClassId() const override;
    // Keeps the race's vehicle manager.
    void Bind(CAbsRace* race) override;
    void Write(NET::BitStream& stream) override;
    // A frame is taken whole or not at all. A whole frame's status is read and checked
    // first, then every car's part is tried (the cars put back after); only then does the
    // race take the status and the cars their parts. A positions frame is checked whole
    // first (finite positions, orientations that are rotations, one entry per vehicle).
    bool Read(NET::BitStream& stream, bool catchUp) override;
    // Positions along the straight line and orientations along the sphere from a to b; a
    // whole frame also blends each wheel's steering angle and rotation and each suspension's
    // compression, over state a. A blend that either frame refuses changes nothing.
    void Blend(NET::BitStream& a, NET::BitStream& b, float t, bool forward) override;

    CXR_BaseVehicleManager* GetManager() const { return m_pManager; }
    void SetManager(CXR_BaseVehicleManager* manager) { m_pManager = manager; }

    bool m_bPositionOnly = false;
    ZUN_METADATA_DECLARE(BaseVehicleManagerReplay);

private:
    bool ReadPositions(NET::BitStream& stream);
    bool ReadWhole(NET::BitStream& stream);
    bool ReadPartsAndVehicles(NET::BitStream& stream);
    void BlendPositions(NET::BitStream& a, NET::BitStream& b, float t);
    void BlendWhole(NET::BitStream& a, NET::BitStream& b, float t);

    CXR_BaseVehicleManager* m_pManager = nullptr;
    VehicleRecordsBackup m_oBackup;
};

} // namespace Replay
