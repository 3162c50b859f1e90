/*
 * Turns target names into numeric ids by looking them up in three constant tables, one each for
 * colour targets, depth targets and shadow maps. The numbering is separate per table, so an id
 * means nothing without its kind: 5 is COLOR_ENVMAP among colours but DEPTH_SHADOWMAP among
 * depths.
 */
#include "libs/renderlib/scene/TargetNames.h"

#include "libs/renderlib/util/NameTable.h"

namespace RenderLib {

namespace {

struct NamedId {
    std::string_view name;
    uint32_t id;
};

// Names may share an id: COLOR_DEFAULT, COLOR_DEFAULT_NO_AA and both motion blur placeholders give
// 2, so an id can't be turned back into one name. The $(...) names are plain table keys; nothing
// is substituted here.
constexpr NamedId kColorNames[] = {
    {"NULL", 1},
    {"COLOR_DEFAULT", 2},
    {"COLOR_ENVMAP", 5},
    {"COLOR_HALFSCENETEXTURE", 6},
    {"COLOR_SHADOWMAP", 7},
    {"COLOR_SHADOWMAP_LOWRES", 9},
    {"COLOR_REFLECTION", 10},
    {"COLOR_REFLECTION_HIRES", 11},
    {"COLOR_NIGHT", 12},
    {"COLOR_GLOWS", 13},
    {"COLOR_REARVIEW", 14},
    {"COLOR_INVERTED_DEPTH", 15},
    {"COLOR_WATERDROP", 20},
    {"COLOR_DIRT", 21},
    {"COLOR_BACKBUFFER", 18},
    {"COLOR_HEIGHTMAP", 19},
    {"COLOR_DEFAULT_NO_AA", 2},
    {"COLOR_SCREENSHOT", 4},
    {"$(MOTIONBLUR_COLOR_INPUT)", 2},
    {"$(MOTIONBLUR_COLOR_OUTPUT)", 2},
    {"$(PARTICLE_COLOR_INPUT)", 1},
    {"$(FOG_COLOR_INPUT)", 2},
};

constexpr NamedId kDepthNames[] = {
    {"NULL", 1},
    {"DEPTH_DEFAULT", 2},
    {"DEPTH_ENVMAP", 4},
    {"DEPTH_SHADOWMAP", 5},
    {"DEPTH_SHADOWMAP_LOWRES", 6},
    {"DEPTH_REFLECTION", 7},
    {"DEPTH_NIGHT", 8},
    {"DEPTH_REARVIEW", 10},
    {"DEPTH_DEFAULT_NO_AA", 2},
};

constexpr NamedId kShadowMapNames[] = {
    {"", 2},
    {"NULL", 1},
    {"SHADOWMAP_DEFAULT", 2},
    {"SHADOWMAP_HIRES", 3},
    {"SHADOWMAP_LOWRES", 4},
};

} // namespace

bool ColorTargetIdFromName(std::string_view name, uint32_t* id) { return FindByName(kColorNames, name, id, &NamedId::id); }
bool DepthTargetIdFromName(std::string_view name, uint32_t* id) { return FindByName(kDepthNames, name, id, &NamedId::id); }
bool ShadowMapIdFromName(std::string_view name, uint32_t* id) { return FindByName(kShadowMapNames, name, id, &NamedId::id); }

} // namespace RenderLib
