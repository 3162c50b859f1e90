#include "game/race/replay/CarSkeletonReplay.h"

#include "libs/gamelib/AbsRace.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::CarSkeletonReplay, "Replay::CarSkeletonReplay")
{
    c.Parent<Replay::RawDataReplay>().StructId(ZUN::Hash64("CarSkeletonReplay"));
    c.Getter("CarSkeletonReplayClassID", &Replay::CarSkeletonReplay::GetClassId);
}

namespace Replay {

uint64_t CarSkeletonReplay::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("CarSkeletonReplay");
    return s_id;
}

void CarSkeletonReplay::Bind(CAbsRace* race)
{
    m_pManager = race ? race->GetVehicleManager() : nullptr;
}

} // namespace Replay
