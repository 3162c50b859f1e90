// Naming ghost cars.
#include "game/gamedata/containers/PhantomNameHelper.h"

#include "game/gamedata/playermade/DisplayTexts.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/text/TextEntry.h"

namespace GameData {

// Resolves a text to the name shown on a ghost car and later writes it into the configuration; it
// works on a copy, leaving the caller's text alone.
PhantomNameHelper::PhantomNameHelper(const TextLib::TextEntry& text)
{
    TextLib::TextEntry copy = text;
    m_wsName = GetDisplayText(copy);
}

void PhantomNameHelper::Apply(CVehicleCfg* vehicleConfig)
{
    if (vehicleConfig) vehicleConfig->m_wsDisplayName = m_wsName;
}

} // namespace GameData
