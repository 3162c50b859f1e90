// The vehicles' deformable bodies in a replay frame: the changed points of every vehicle
// that has a deformable skeleton. No vehicle has one yet, so a frame holds nothing.
#pragma once
#include <cstdint>

#include "game/race/replay/RawDataReplay.h"

class CXR_BaseVehicleManager;

namespace Replay {

class CarSkeletonReplay : public RawDataReplay {
public:
    uint64_t GetClassId() const override;
    void Bind(CAbsRace* race) override;
    // Every vehicle with a body skeleton, in the manager's order, writes its changed points;
    // the others write nothing.
    void Write(NET::BitStream& stream) override;
    // While catching up the points wait to be applied; false, with what was read before
    // kept, when a skeleton refuses its record.
    bool Read(NET::BitStream& stream, bool catchUp) override;
    void Blend(NET::BitStream& a, NET::BitStream& b, float t, bool forward) override;

    CXR_BaseVehicleManager* GetManager() const { return m_pManager; }
    ZUN_METADATA_DECLARE(CarSkeletonReplay);

private:
    CXR_BaseVehicleManager* m_pManager = nullptr;
};

} // namespace Replay
