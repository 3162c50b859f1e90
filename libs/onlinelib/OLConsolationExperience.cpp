/*
 * Adds one named bonus, leaving the choice of when it applies to the caller.
 */
#include "libs/onlinelib/OLConsolationExperience.h"

#include "libs/db/ExperienceGain.h"

namespace ONLINE {

void OLConsolationExperience::Apply(DB::ExperienceGainList& list)
{
    if (!m_pOwner) return;
    list.Add(m_pOwner->GetNamedBonus("ParticipationBonus"));
}

} // namespace ONLINE
