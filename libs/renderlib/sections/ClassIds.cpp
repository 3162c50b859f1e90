/*
 * Translates the names used in the world XML into numeric ids through four constant tables. The
 * lookups share FindByName, each passing its table and a pointer to the member that holds the
 * result. Sections have a public row type because their table is also handed out whole; the other
 * three tables use a private one.
 */
#include "libs/renderlib/sections/ClassIds.h"

#include "libs/renderlib/util/NameTable.h"

namespace RenderLib {

namespace {

// Names are unique but ids are not: "Null", "$(PostMotionBlur)" and
// "$(BlitTextureToViewportForMotionBlur)" all give kSectionNull, so an id cannot always be turned
// back into one name. The "$(...)" entries are plain text here and are matched with their
// punctuation. kSectionNoFlag has no row, so no name leads to it.
constexpr SectionClassName kSectionNames[] = {
    {"Default", kSectionDefault},
    {"Priority", kSectionPriority},
    {"AfxMotionBlur", kSectionAfxMotionBlur},
    {"AfxRain", kSectionAfxRain},
    {"AfxDOF", kSectionAfxDOF},
    {"AfxBloom", kSectionAfxBloom},
    {"AfxWaterDrops", kSectionAfxWaterDrops},
    {"AfxFog", kSectionAfxFog},
    {"AfxFlare", kSectionAfxFlare},
    {"AfxHeatDistortion", kSectionAfxHeatDistortion},
    {"AfxMixer", kSectionAfxMixer},
    {"ShadowMap", kSectionShadowMap},
    {"ShadowMapLowRes", kSectionShadowMapLowRes},
    {"Particles", kSectionParticles},
    {"Glows", kSectionGlows},
    {"GlowsNoClear", kSectionGlowsNoClear},
    {"PVS", kSectionPVS},
    {"EnvmapPVS", kSectionEnvmapPVS},
    {"TessellablePVS", kSectionTessellablePVS},
    {"WaterInteraction", kSectionWaterInteraction},
    {"Skybox", kSectionSkybox},
    {"SkyGradient", kSectionSkyGradient},
    {"BlitTextureToViewport", kSectionBlitTextureToViewport},
    {"Vignetting", kSectionVignetting},
    {"Grass", kSectionGrass},
    {"DepthInverter", kSectionDepthInverter},
    {"Ssao", kSectionSsao},
    {"Upscaler", kSectionUpscaler},
    {"Null", kSectionNull},
    {"Heightmap", kSectionHeightmap},
    {"PlixBkg", kSectionPlixBkg},
    {"PlixFront", kSectionPlixFront},
    {"ScreenCapture", kSectionScreenCapture},
    {"$(PhotoModeUpscaler)", kSectionPhotoModeUpscaler},
    {"$(PostMotionBlur)", kSectionNull},
    {"$(BlitTextureToViewportForMotionBlur)", kSectionNull},
};

struct NamedValue {
    std::string_view name;
    uint32_t value;
};

// "None" is a listed name whose value is 0, so callers must tell it from an unknown name by the
// returned bool and not by the id.
constexpr NamedValue kPlugInNames[] = {
    {"None", kPlugInNone},
    {"Sort", kPlugInSort},
    {"Presort", kPlugInPresort},
    {"RealtimePresort", kPlugInRealtimePresort},
};

constexpr NamedValue kSorterNames[] = {
    {"None", kSorterNone},
    {"SortMeshesByMaterial", kSorterMeshesByMaterial},
    {"SortMeshesByInverseCameraDistance", kSorterMeshesByInverseCameraDistance},
    {"SortMeshesByCameraDistance", kSorterMeshesByCameraDistance},
    {"SortMeshesByPriority", kSorterMeshesByPriority},
    {"SortMeshesByEffect", kSorterMeshesByEffect},
};

// The table stores unsigned values while the lookup writes an int32_t; 0 to 2 fit both.
constexpr NamedValue kReflectionNames[] = {{"None", 0}, {"Precomputed", 1}, {"Dynamic", 2}};

} // namespace

bool SectionClassIdFromName(std::string_view name, uint32_t* id) { return FindByName(kSectionNames, name, id, &SectionClassName::id); }
bool PlugInClassIdFromName(std::string_view name, uint32_t* id) { return FindByName(kPlugInNames, name, id, &NamedValue::value); }
bool SorterClassIdFromName(std::string_view name, uint32_t* id) { return FindByName(kSorterNames, name, id, &NamedValue::value); }
bool ReflectionModeFromName(std::string_view name, int32_t* mode) { return FindByName(kReflectionNames, name, mode, &NamedValue::value); }

const SectionClassName* GetSectionClassNames(size_t* count)
{
    // The count is optional. The division gives the number of rows, 36 at present, and follows the
    // table when rows are added.
    if (count) *count = sizeof(kSectionNames) / sizeof(kSectionNames[0]);
    return kSectionNames;
}

} // namespace RenderLib
