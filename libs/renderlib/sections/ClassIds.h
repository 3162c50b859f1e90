// Class ids of everything the world XML creates by name: sections, plug-ins and sorters
// by fixed numbers, scenes and render functions by the 32-bit hash of their names.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/engine/Hash.h"

namespace RenderLib {

enum eSectionClassId : uint32_t {
    kSectionDefault = 0xBE811119u,
    kSectionPriority = 0xBE811120u,
    kSectionAfxMotionBlur = 0xA9F8BBCCu,
    kSectionAfxRain = 0xA9F8BBCDu,
    kSectionAfxDOF = 0xAA218E0Au,
    kSectionAfxBloom = 0x6B3CA15Cu,
    kSectionAfxWaterDrops = 0xA031572Bu,
    kSectionAfxFog = 0xD243ED08u,
    kSectionAfxFlare = 0x6F94FDF5u,
    kSectionAfxHeatDistortion = 0x98E0F7F7u,
    kSectionAfxMixer = 0x26D07A82u,
    kSectionShadowMap = 0xCFCA7A30u,
    kSectionShadowMapLowRes = 0xE047585Fu,
    kSectionParticles = 0xFA196B0Fu,
    kSectionGlows = 0x915C2637u,
    kSectionGlowsNoClear = 0x915CBABEu,
    kSectionPVS = 0x0C9C58E9u,
    kSectionEnvmapPVS = 0x93A35542u,
    kSectionTessellablePVS = 0x9A43A223u,
    kSectionWaterInteraction = 0x15EC6642u,
    kSectionSkybox = 0xAC8CFD6Fu,
    kSectionSkyGradient = 0xF31C4399u,
    kSectionBlitTextureToViewport = 0xCC79C4D9u,
    kSectionVignetting = 0xAE1234EFu,
    kSectionGrass = 0x93A35543u,
    kSectionDepthInverter = 0xAA218E0Bu,
    kSectionSsao = 0xCCC3ED08u,
    kSectionUpscaler = 0x423CE660u,
    // The loader creates no section for it (also what two substitutes stand for).
    kSectionNull = 0x6283B2D3u,
    kSectionHeightmap = 0xCBEB9928u,
    kSectionPlixBkg = 0x4EC230BEu,
    kSectionPlixFront = 0x63FCDDE2u,
    kSectionScreenCapture = 0xDB3C4933u,
    // The loader replaces it with "Upscaler" or "BlitTextureToViewport".
    kSectionPhotoModeUpscaler = 0xDB3C4934u,
    // Created by the world itself under the name "RenderSectionNoFlag".
    kSectionNoFlag = 0xB91F27B7u,
};

enum ePlugInClassId : uint32_t {
    kPlugInNone = 0,
    kPlugInSort = 0x2633C9F0u,
    kPlugInPresort = 0xD6AC0F59u,
    kPlugInRealtimePresort = 0x9C36841Bu,
};

enum eSorterClassId : uint32_t {
    kSorterNone = 0,
    kSorterMeshesByMaterial = 0xD5D3EEDDu,
    kSorterMeshesByInverseCameraDistance = 0x70E04B83u,
    kSorterMeshesByCameraDistance = 0xD332B7F1u,
    kSorterMeshesByPriority = 0x4F635D61u,
    kSorterMeshesByEffect = 0x7A7BA153u,
};

inline constexpr uint32_t kSceneDefault = ZUN::Hash32("Default");
inline constexpr uint32_t kSceneEnvMap = ZUN::Hash32("EnvMap");
inline constexpr uint32_t kSceneReflection = ZUN::Hash32("Reflection");
inline constexpr uint32_t kSceneRearviewMirror = ZUN::Hash32("RearviewMirror");

inline constexpr uint32_t kRenderFunctionInvalidateAllTextureBlits = ZUN::Hash32("InvalidateAllTextureBlits");
inline constexpr uint32_t kRenderFunctionLastBeforeAfterFX = ZUN::Hash32("LastBeforeAfterFX");
inline constexpr uint32_t kRenderFunctionPreStaticRender = ZUN::Hash32("PreStaticRender");
inline constexpr uint32_t kRenderFunctionPostStaticRender = ZUN::Hash32("PostStaticRender");
inline constexpr uint32_t kRenderFunctionPreWholeRender = ZUN::Hash32("PreWholeRender");
inline constexpr uint32_t kRenderFunctionPostWholeRender = ZUN::Hash32("PostWholeRender");
inline constexpr uint32_t kRenderFunctionFillAlphaMask = ZUN::Hash32("FillAlphaMask");

// The world's own class in the engine's world registry.
inline constexpr uint32_t kWorldClassBase3dWorld = 0x81468C7Eu;

// The XML texts of the enumerations ("ClassId", "Sorting", "SortingFunctor",
// "Reflection"), matched exactly; false for a text not listed.
bool SectionClassIdFromName(std::string_view name, uint32_t* id);
bool PlugInClassIdFromName(std::string_view name, uint32_t* id);
bool SorterClassIdFromName(std::string_view name, uint32_t* id);
bool ReflectionModeFromName(std::string_view name, int32_t* mode);

// Every section XML name in the enumeration's order (for tests and tools).
struct SectionClassName {
    std::string_view name;
    uint32_t id;
};
const SectionClassName* GetSectionClassNames(size_t* count);

} // namespace RenderLib
