// The moving things of the race in a replay frame: the cloth instances, the track objects'
// dynamic state (none yet), then every vehicle's whole record in the manager's order.
#pragma once
#include <cstdint>

#include "game/race/replay/RawDataReplay.h"
#include "game/race/replay/VehicleRecordsBackup.h"

namespace Replay {

class DynamicsReplay : public RawDataReplay {
public:
    uint64_t GetClassId() const override;
    // Keeps the race itself.
    void Bind(CAbsRace* race) override { m_pRace = race; }
    void Write(NET::BitStream& stream) override;
    // The cars take their parts all or none: a car that refuses puts back the cars before
    // it. (The cloth instances, read first, have no state of their own yet.)
    bool Read(NET::BitStream& stream, bool catchUp) override;

    CAbsRace* GetRace() const { return m_pRace; }
    ZUN_METADATA_DECLARE(DynamicsReplay);

private:
    CAbsRace* m_pRace = nullptr;
    VehicleRecordsBackup m_oBackup;
};

} // namespace Replay
