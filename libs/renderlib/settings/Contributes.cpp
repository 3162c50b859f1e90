/*
 * Registers the nine shading switches as separate booleans, so each can be set by itself.
 */
#include "libs/renderlib/settings/Contributes.h"

namespace RenderLib {

ZUN_METADATA_DEFINE(Contributes, "Contributes")
{
    c.NoInstancer();
    // The keys are strings and keep the m_ prefix; renaming a member leaves its key unchanged
    // unless the string is edited too.
    c.Member("m_EnableDebug", &Contributes::m_EnableDebug);
    c.Member("m_EnableAmbient", &Contributes::m_EnableAmbient);
    c.Member("m_EnableDiffuse", &Contributes::m_EnableDiffuse);
    c.Member("m_EnableSpecular", &Contributes::m_EnableSpecular);
    c.Member("m_EnableEnv", &Contributes::m_EnableEnv);
    c.Member("m_EnableEnvMap", &Contributes::m_EnableEnvMap);
    c.Member("m_EnableLambert", &Contributes::m_EnableLambert);
    c.Member("m_EnableShadow", &Contributes::m_EnableShadow);
    c.Member("m_EnableOversaturation", &Contributes::m_EnableOversaturation);
}

} // namespace RenderLib
