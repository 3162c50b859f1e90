// The world XML: the world's name and lights, its object categories, every render section
// (kind, name, object flag, ordering, reflection, low-resolution and low-quality options,
// light, mipmap bias, render states) and every scene (kind, options, the sections it draws
// with their hooks and targets). Element and attribute names are the member names; an
// absent member keeps its default; repeated elements form an array in document order.
#pragma once
#include <cstdint>
#include <string_view>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/String.h"

namespace RenderLib {

// Members named by a vocabulary of the world XML keep the name as the data gives it; the
// readers below turn it into its value (an unknown name has none).
using XmlVocabularyValue = ZUN::TString;

struct sRenderStateXML {
    XmlVocabularyValue State;
    XmlVocabularyValue TypeValue;
    // An entry for platform value 1 is skipped.
    XmlVocabularyValue Platform;
    float FloatValue = 0.0f;
    bool BoolValue = false;
    int32_t IntValue = 0;
    XmlVocabularyValue EnumValue;
    ZUN_METADATA_DECLARE(sRenderStateXML);
};

struct sGlobalMipmapBiasXML {
    float FloatValue = 0.0f;
    XmlVocabularyValue Platform;
    ZUN_METADATA_DECLARE(sGlobalMipmapBiasXML);
};

struct sWorldRenderSectionXML {
    XmlVocabularyValue ClassId;
    ZUN::TString WRSectionName;
    ZUN::TString ObjectFlag;
    ZUN::TString LowQualityLODFlag;
    bool DefaultSection = false;
    XmlVocabularyValue Sorting;
    XmlVocabularyValue SortingFunctor;
    XmlVocabularyValue Reflection;
    bool EnableLowResMaterial = false;
    bool EnableGammaOnLowRes = false;
    bool EnableLowQualityModels = false;
    bool EnableAutoSetDirLight = false;
    ZUN::TString DefaultDirLight;
    ZUN::CGrowableArray<sRenderStateXML> RenderState;
    bool EnableFovOverride = false;
    ZUN::CGrowableArray<sGlobalMipmapBiasXML> GlobalMipmapBias;
    ZUN_METADATA_DECLARE(sWorldRenderSectionXML);
};

struct sRenderSectionNameXML {
    ZUN::TString PreRenderFunction;
    ZUN::TString Name;
    XmlVocabularyValue VisibilityCheckType;
    ZUN::TString PostRenderFunction;
    XmlVocabularyValue InputRenderTarget;
    XmlVocabularyValue InputDepthTarget;
    XmlVocabularyValue OutputRenderTarget;
    XmlVocabularyValue OutputDepthTarget;
    XmlVocabularyValue InputShadowMap;
    ZUN_METADATA_DECLARE(sRenderSectionNameXML);
};

struct sWorldSceneXML {
    ZUN::TString Type;
    // The scene kind: the 32-bit hash of the text; 0 stands for "Default".
    uint32_t ClassId = 0;
    ZUN::TString Params;
    bool SkipBeginScene = false;
    bool SkipCameraUpdate = false;
    bool EnableRenderTargetsAutoResolve = false;
    bool AddNoFlagRenderSection = false;
    ZUN::TString PreRenderFunction;
    ZUN::TString PostRenderFunction;
    ZUN::CGrowableArray<sRenderSectionNameXML> RenderSectionName;
    float FovOverride = 90.0f;
    ZUN_METADATA_DECLARE(sWorldSceneXML);
};

struct sWorldXmlConfigXML {
    ZUN::TString WorldName;
    ZUN::TString GameName;
    ZUN::TString LightForStatics;
    ZUN::TString LightForDynamics;
    ZUN::TString AmbientLight;
    ZUN::CGrowableArray<sWorldRenderSectionXML> WorldRenderSection;
    ZUN::CGrowableArray<sWorldSceneXML> Scene;
    ZUN::CGrowableArray<ZUN::TString> StaticZUNCategories;
    ZUN::CGrowableArray<ZUN::TString> DynamicZUNCategories;
    ZUN_METADATA_DECLARE(sWorldXmlConfigXML);
};

// The values of the vocabularies: false (the output untouched) for a name not listed.
bool RenderStateFromName(std::string_view name, uint32_t* state);
bool RenderStateValueFromName(std::string_view name, uint32_t* value);
bool PlatformFromName(std::string_view name, uint32_t* platform);
bool ValueTypeFromName(std::string_view name, uint32_t* type);
bool VisibilityCheckFromName(std::string_view name, uint32_t* check);
// A render-state entry as the section applies it (group, state, value); false when the
// entry is for a platform that skips it (value 1).
struct RenderStateEntry;
bool MakeRenderStateEntry(const sRenderStateXML& record, RenderStateEntry& out);

} // namespace RenderLib
