// The track's collidable objects in a replay frame: where the objects' spline follower is
// and each object's play state (nothing when the race has no track objects); a seek
// applies every frame of its stretch in order, from animators that forgot what they showed.
#pragma once
#include <cstdint>

#include "game/race/replay/RawDataReplay.h"

class CXR_BaseVehicleManager;

namespace Replay {

class ObjectsReplay : public RawDataReplay {
public:
    uint64_t GetClassId() const override;
    void Bind(CAbsRace* race) override;
    // The physics animators are reset first; every frame of the stretch is applied.
    bool BeginCatchUp() override;
    void Write(NET::BitStream& stream) override;
    // During a catch-up the objects' records are read but not applied.
    bool Read(NET::BitStream& stream, bool catchUp) override;

    CXR_BaseVehicleManager* GetManager() const { return m_pManager; }
    ZUN_METADATA_DECLARE(ObjectsReplay);

private:
    CXR_BaseVehicleManager* m_pManager = nullptr;
};

} // namespace Replay
