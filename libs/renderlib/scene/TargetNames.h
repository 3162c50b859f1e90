// The names the world XML gives render targets, and their ids in the XML numbering
// (SceneEntryTargets). Names match exactly, as the data writes them.
#pragma once
#include <cstdint>
#include <string_view>

namespace RenderLib {

// Output or input colour target ("COLOR_DEFAULT" 2, ...). False for a name not listed.
bool ColorTargetIdFromName(std::string_view name, uint32_t* id);
// Output or input depth target ("DEPTH_DEFAULT" 2, ...).
bool DepthTargetIdFromName(std::string_view name, uint32_t* id);
// Input shadow map ("" and "SHADOWMAP_DEFAULT" 2, "NULL" 1, ...).
bool ShadowMapIdFromName(std::string_view name, uint32_t* id);

} // namespace RenderLib
