// What the track shows in a replay frame: the cloth instances and the track objects'
// graphic state (none yet). Blends read the cloth part of both frames.
#pragma once
#include <cstdint>

#include "game/race/replay/RawDataReplay.h"

class CXR_BaseVehicleManager;

namespace Replay {

class GraphicsReplay : public RawDataReplay {
public:
    uint64_t GetClassId() const override;
    void Bind(CAbsRace* race) override;
    void Write(NET::BitStream& stream) override;
    bool Read(NET::BitStream& stream, bool catchUp) override;
    void Blend(NET::BitStream& a, NET::BitStream& b, float t, bool forward) override;

    CXR_BaseVehicleManager* GetManager() const { return m_pManager; }
    // Whether the objects' blends show the rewind effect.
    bool m_bRewindEffect = false;
    ZUN_METADATA_DECLARE(GraphicsReplay);

private:
    CXR_BaseVehicleManager* m_pManager = nullptr;
};

} // namespace Replay
