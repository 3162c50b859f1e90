/*
 * Registers the cockpit's five surface lightings and its shadow under text keys, each entry being
 * a whole nested record with its own registration rather than a single value.
 */
#include "libs/renderlib/settings/CockpitLightingParam.h"

namespace RenderLib {

ZUN_METADATA_DEFINE(CockpitLightingParam, "CockpitLightingParam")
{
    c.NoInstancer();
    c.Member("Plastic", &CockpitLightingParam::Plastic);
    c.Member("Dashboard", &CockpitLightingParam::Dashboard);
    c.Member("Metals", &CockpitLightingParam::Metals);
    c.Member("Wheels", &CockpitLightingParam::Wheels);
    c.Member("Glasses", &CockpitLightingParam::Glasses);
    c.Member("Shadow", &CockpitLightingParam::Shadow);
}

} // namespace RenderLib
