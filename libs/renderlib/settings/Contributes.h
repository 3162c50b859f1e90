// Which terms of the shading a debug view lets through: nine switches, set together by
// whoever holds the record.
#pragma once

#include "libs/genericlib/Metadata.h"

namespace RenderLib {

struct Contributes {
    // Cleared until the holder sets them (never read uninitialised).
    bool m_EnableDebug = false;
    bool m_EnableAmbient = false;
    bool m_EnableDiffuse = false;
    bool m_EnableSpecular = false;
    bool m_EnableEnv = false;
    bool m_EnableEnvMap = false;
    bool m_EnableLambert = false;
    bool m_EnableShadow = false;
    bool m_EnableOversaturation = false;
    ZUN_METADATA_DECLARE(Contributes);
};

} // namespace RenderLib
