/*
 * Watches a race for one configured state and latches a flag when it is reported. The policy
 * registers itself as an observer, so a bound race must stay alive until the policy is rebound or
 * destroyed.
 */
#include "game/race/replay/RaceEventPolicy.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/RaceEvents.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::RaceEventPolicy, "Replay::RaceEventPolicy")
{
    c.Parent<Replay::RecordingPolicy>().StructId(ZUN::Hash64("RaceEventPolicy"));
    c.Member("RaceState", &Replay::RaceEventPolicy::m_eRaceState);
}

namespace Replay {

RaceEventPolicy::~RaceEventPolicy()
{
    if (m_pRace) m_pRace->RemoveObserver(this);
}

uint64_t RaceEventPolicy::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("RaceEventPolicy");
    return s_id;
}

void RaceEventPolicy::Bind(CAbsRace* race)
{
    // Leaving the old race first keeps a repeated Bind to the same race from registering twice.
    if (m_pRace) m_pRace->RemoveObserver(this);
    m_pRace = race;
    if (m_pRace) m_pRace->AddObserver(this);
}

void RaceEventPolicy::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // The second test stops a null source from matching a null CurrentRace. The state is widened
    // through a signed type, so a negative one compares equal to an argument widened the same way.
    if (source == CurrentRace && CurrentRace && event == RaceEvent_StateChanged &&
        argument == uintptr_t(intptr_t(m_eRaceState)))
        m_bTriggered = true;
}

} // namespace Replay
