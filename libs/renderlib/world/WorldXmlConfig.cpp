/*
 * Ties the structs of the world XML to the names that fill them, and turns the text names held in
 * those structs into numbers. The registration blocks run from single records up to the whole
 * config, which holds arrays of sections and scenes, which in turn hold arrays of smaller records.
 * Words from a fixed vocabulary stay text in the records; the lookups further down resolve them
 * against constant tables when a caller asks. MakeRenderStateEntry combines up to four of these
 * lookups to turn one render state record into a group, a number and a 32-bit value. Nothing here
 * keeps state between calls.
 */
#include "libs/renderlib/world/WorldXmlConfig.h"

#include <cstring>

#include "libs/renderlib/sections/RenderStateEntry.h"
#include "libs/renderlib/util/NameTable.h"
#include "libs/renderlib/util/RenderStateGroup.h"

namespace RenderLib {

// A record carries four value members side by side, and TypeValue says which one counts.
// MakeRenderStateEntry reads that member and ignores the other three: with TypeValue "Bool", a
// number given in IntValue has no effect.
ZUN_METADATA_DEFINE(sRenderStateXML, "RenderState")
{
    c.Member("State", &sRenderStateXML::State);
    c.Member("TypeValue", &sRenderStateXML::TypeValue);
    c.Member("Platform", &sRenderStateXML::Platform);
    c.Member("FloatValue", &sRenderStateXML::FloatValue);
    c.Member("BoolValue", &sRenderStateXML::BoolValue);
    c.Member("IntValue", &sRenderStateXML::IntValue);
    c.Member("EnumValue", &sRenderStateXML::EnumValue);
}

// A section holds an array of these, each with its own platform name, which is kept as text.
ZUN_METADATA_DEFINE(sGlobalMipmapBiasXML, "GlobalMipmapBias")
{
    c.Member("FloatValue", &sGlobalMipmapBiasXML::FloatValue);
    c.Member("Platform", &sGlobalMipmapBiasXML::Platform);
}

// RenderState and GlobalMipmapBias are arrays of the two record types above, so a section may
// carry none, one or many of each. ClassId stays text here, unlike the ClassId of a scene, which
// is stored as a hash.
ZUN_METADATA_DEFINE(sWorldRenderSectionXML, "WorldRenderSection")
{
    c.Member("ClassId", &sWorldRenderSectionXML::ClassId);
    c.Member("WRSectionName", &sWorldRenderSectionXML::WRSectionName);
    c.Member("ObjectFlag", &sWorldRenderSectionXML::ObjectFlag);
    c.Member("LowQualityLODFlag", &sWorldRenderSectionXML::LowQualityLODFlag);
    c.Member("DefaultSection", &sWorldRenderSectionXML::DefaultSection);
    c.Member("Sorting", &sWorldRenderSectionXML::Sorting);
    c.Member("SortingFunctor", &sWorldRenderSectionXML::SortingFunctor);
    c.Member("Reflection", &sWorldRenderSectionXML::Reflection);
    c.Member("EnableLowResMaterial", &sWorldRenderSectionXML::EnableLowResMaterial);
    c.Member("EnableGammaOnLowRes", &sWorldRenderSectionXML::EnableGammaOnLowRes);
    c.Member("EnableLowQualityModels", &sWorldRenderSectionXML::EnableLowQualityModels);
    c.Member("EnableAutoSetDirLight", &sWorldRenderSectionXML::EnableAutoSetDirLight);
    c.Member("DefaultDirLight", &sWorldRenderSectionXML::DefaultDirLight);
    c.Member("RenderState", &sWorldRenderSectionXML::RenderState);
    c.Member("EnableFovOverride", &sWorldRenderSectionXML::EnableFovOverride);
    c.Member("GlobalMipmapBias", &sWorldRenderSectionXML::GlobalMipmapBias);
}

// The type is registered as "WorldRenderSectionName", while a scene holds its array of these
// records under the member name "RenderSectionName". The two strings differ, so a change to one
// must not be copied blindly to the other.
ZUN_METADATA_DEFINE(sRenderSectionNameXML, "WorldRenderSectionName")
{
    c.Member("PreRenderFunction", &sRenderSectionNameXML::PreRenderFunction);
    c.Member("Name", &sRenderSectionNameXML::Name);
    c.Member("VisibilityCheckType", &sRenderSectionNameXML::VisibilityCheckType);
    c.Member("PostRenderFunction", &sRenderSectionNameXML::PostRenderFunction);
    c.Member("InputRenderTarget", &sRenderSectionNameXML::InputRenderTarget);
    c.Member("InputDepthTarget", &sRenderSectionNameXML::InputDepthTarget);
    c.Member("OutputRenderTarget", &sRenderSectionNameXML::OutputRenderTarget);
    c.Member("OutputDepthTarget", &sRenderSectionNameXML::OutputDepthTarget);
    c.Member("InputShadowMap", &sRenderSectionNameXML::InputShadowMap);
}

ZUN_METADATA_DEFINE(sWorldSceneXML, "Scene")
{
    c.Member("Type", &sWorldSceneXML::Type);
    // Kind marks this integer as a type hash, so the text in the data is hashed instead of being
    // read as a number. The record keeps only the hash, not the text.
    c.Member("ClassId", &sWorldSceneXML::ClassId).Kind(ZUN::Metadata::kTypeHash);
    c.Member("Params", &sWorldSceneXML::Params);
    c.Member("SkipBeginScene", &sWorldSceneXML::SkipBeginScene);
    c.Member("SkipCameraUpdate", &sWorldSceneXML::SkipCameraUpdate);
    c.Member("EnableRenderTargetsAutoResolve", &sWorldSceneXML::EnableRenderTargetsAutoResolve);
    c.Member("AddNoFlagRenderSection", &sWorldSceneXML::AddNoFlagRenderSection);
    c.Member("PreRenderFunction", &sWorldSceneXML::PreRenderFunction);
    c.Member("PostRenderFunction", &sWorldSceneXML::PostRenderFunction);
    c.Member("RenderSectionName", &sWorldSceneXML::RenderSectionName);
    c.Member("FovOverride", &sWorldSceneXML::FovOverride);
}

// The root record: sections and scenes are separate arrays here, and a scene refers to what it
// draws through its own RenderSectionName records.
ZUN_METADATA_DEFINE(sWorldXmlConfigXML, "WorldXmlConfig")
{
    c.Member("WorldName", &sWorldXmlConfigXML::WorldName);
    c.Member("GameName", &sWorldXmlConfigXML::GameName);
    c.Member("LightForStatics", &sWorldXmlConfigXML::LightForStatics);
    c.Member("LightForDynamics", &sWorldXmlConfigXML::LightForDynamics);
    c.Member("AmbientLight", &sWorldXmlConfigXML::AmbientLight);
    c.Member("WorldRenderSection", &sWorldXmlConfigXML::WorldRenderSection);
    c.Member("Scene", &sWorldXmlConfigXML::Scene);
    c.Member("StaticZUNCategories", &sWorldXmlConfigXML::StaticZUNCategories);
    c.Member("DynamicZUNCategories", &sWorldXmlConfigXML::DynamicZUNCategories);
}

namespace {

// One row of a vocabulary table. The lookups pass &XmlName::value to FindByName to say which field
// is handed out, so every table of this row type can share the same search.
struct XmlName {
    std::string_view name;
    uint32_t value;
};

// Two names stand twice with the same value: the values run 0-18, 18-20, 20-66.
constexpr XmlName kRenderStates[] = {
    {"RENDERSTATE_COLORWRITEENABLE", 0}, {"RENDERSTATE_ZENABLE", 1}, {"RENDERSTATE_ZWRITEENABLE", 2},
    {"RENDERSTATE_ZFUNC", 3}, {"RENDERSTATE_STENCILENABLE", 4}, {"RENDERSTATE_STENCILFAIL", 5},
    {"RENDERSTATE_STENCILZFAIL", 6}, {"RENDERSTATE_STENCILPASS", 7}, {"RENDERSTATE_STENCILFUNC", 8},
    {"RENDERSTATE_STENCILREF", 9}, {"RENDERSTATE_STENCILMASK", 10}, {"RENDERSTATE_STENCILWRITEMASK", 11},
    {"RENDERSTATE_TWOSIDEDSTENCILENABLE", 12}, {"RENDERSTATE_CCW_STENCILFAIL", 13},
    {"RENDERSTATE_CCW_STENCILZFAIL", 14}, {"RENDERSTATE_CCW_STENCILPASS", 15}, {"RENDERSTATE_CCW_STENCILFUNC", 16},
    {"RENDERSTATE_CCW_STENCILREF", 17}, {"RENDERSTATE_CCW_STENCILMASK", 18}, {"RENDERSTATE_CCW_STENCILMASK", 18},
    {"RENDERSTATE_CCW_STENCILWRITEMASK", 19}, {"RENDERSTATE_ALPHATESTENABLE", 20},
    {"RENDERSTATE_ALPHATESTENABLE", 20}, {"RENDERSTATE_ALPHAREF", 21}, {"RENDERSTATE_ALPHAFUNC", 22},
    {"RENDERSTATE_ALPHAMASK", 23}, {"RENDERSTATE_SCISSORTESTENABLE", 24}, {"RENDERSTATE_FOGENABLE", 25},
    {"RENDERSTATE_FOGCOLOR", 26}, {"RENDERSTATE_FOGTABLEMODE", 27}, {"RENDERSTATE_FOGSTART", 28},
    {"RENDERSTATE_FOGEND", 29}, {"RENDERSTATE_FOGDENSITY", 30}, {"RENDERSTATE_RANGEFOGENABLE", 31},
    {"RENDERSTATE_FOGVERTEXMODE", 32}, {"RENDERSTATE_BLENDENABLE", 33}, {"RENDERSTATE_SRCBLEND", 34},
    {"RENDERSTATE_DSTBLEND", 35}, {"RENDERSTATE_BLENDOP", 36}, {"RENDERSTATE_SEPARATEALPHABLENDENABLE", 37},
    {"RENDERSTATE_SRCBLENDALPHA", 38}, {"RENDERSTATE_DSTBLENDALPHA", 39}, {"RENDERSTATE_BLENDOPALPHA", 40},
    {"RENDERSTATE_BLENDFACTOR1", 41}, {"RENDERSTATE_BLENDFACTOR2", 42}, {"RENDERSTATE_CULLMODE", 43},
    {"RENDERSTATE_FILLMODE", 44}, {"RENDERSTATE_SHADEMODE", 45}, {"RENDERSTATE_DITHERENABLE", 46},
    {"RENDERSTATE_CLIPPINGENABLE", 47}, {"RENDERSTATE_LIGHTINGENABLE", 48},
    {"RENDERSTATE_SEPARATESPECULARENABLE", 49}, {"RENDERSTATE_COLORVERTEXENABLE", 50},
    {"RENDERSTATE_DIFFUSEMATERIALSOURCE", 51}, {"RENDERSTATE_SPECULARMATERIALSOURCE", 52},
    {"RENDERSTATE_AMBIENTMATERIALSOURCE", 53}, {"RENDERSTATE_EMISSIVEMATERIALSOURCE", 54},
    {"RENDERSTATE_COLOR2XENABLE", 55}, {"RENDERSTATE_CLIPPLANEENABLE", 56}, {"RENDERSTATE_LOCALVIEWERENABLE", 57},
    {"RENDERSTATE_NORMALIZENORMALS", 58}, {"RENDERSTATE_DEPTHBIAS", 59}, {"RENDERSTATE_SLOPESCALEDEPTHBIAS", 60},
    {"RENDERSTATE_ANTIALIASEDLINEENABLE", 61}, {"RENDERSTATE_SETTEXTURE", 62},
    {"RENDERSTATE_PRIMITIVERESETENABLE", 63}, {"RENDERSTATE_PRIMITIVERESETINDEX", 64},
    {"RENDERSTATE_ALPHATOCOVERAGEENABLE", 65}, {"RENDERSTATE_INVERTEDCULLMODEENABLE", 66},
};

// All value families share this one table, so a number is unique only within its family:
// CMPFUNC_ALWAYS, COLORCHANNEL_RGB and STENCILOP_DECR are all 7. The colour channels are bits that
// add up (red 1, green 2, blue 4, alpha 8), so COLORCHANNEL_RGA is 1 + 2 + 8 = 11.
constexpr XmlName kRenderStateValues[] = {
    {"CMPFUNC_NEVER", 0}, {"CMPFUNC_LESS", 1}, {"CMPFUNC_EQUAL", 2}, {"CMPFUNC_LESSEQUAL", 3},
    {"CMPFUNC_GREATER", 4}, {"CMPFUNC_NOTEQUAL", 5}, {"CMPFUNC_GREATEREQUAL", 6}, {"CMPFUNC_ALWAYS", 7},
    {"0", 0},
    {"COLORCHANNEL_NONE", 0}, {"COLORCHANNEL_RED", 1}, {"COLORCHANNEL_GREEN", 2}, {"COLORCHANNEL_BLUE", 4},
    {"COLORCHANNEL_ALPHA", 8}, {"COLORCHANNEL_RED_GREEN", 3}, {"COLORCHANNEL_RED_BLUE", 5},
    {"COLORCHANNEL_RED_ALPHA", 9}, {"COLORCHANNEL_GREEN_BLUE", 6}, {"COLORCHANNEL_GREEN_ALPHA", 10},
    {"COLORCHANNEL_BLUE_ALPHA", 12}, {"COLORCHANNEL_RGB", 7}, {"COLORCHANNEL_RGA", 11}, {"COLORCHANNEL_RBA", 13},
    {"COLORCHANNEL_GBA", 14}, {"COLORCHANNEL_RGBA", 15}, {"COLORCHANNEL_ALL", 15},
    {"STENCILOP_KEEP", 0}, {"STENCILOP_ZERO", 1}, {"STENCILOP_REPLACE", 2}, {"STENCILOP_INCRSAT", 3},
    {"STENCILOP_DECRSAT", 4}, {"STENCILOP_INVERT", 5}, {"STENCILOP_INCR", 6}, {"STENCILOP_DECR", 7},
    {"FOGMODE_NONE", 0}, {"FOGMODE_EXP", 1}, {"FOGMODE_EXP2", 2}, {"FOGMODE_LINEAR", 3},
    {"BLENDFACTOR_ZERO", 0}, {"BLENDFACTOR_ONE", 1}, {"BLENDFACTOR_SRCCOLOR", 2}, {"BLENDFACTOR_INVSRCCOLOR", 3},
    {"BLENDFACTOR_SRCALPHA", 4}, {"BLENDFACTOR_INVSRCALPHA", 5}, {"BLENDFACTOR_DESTALPHA", 6},
    {"BLENDFACTOR_INVDESTALPHA", 7}, {"BLENDFACTOR_DESTCOLOR", 8}, {"BLENDFACTOR_INVDESTCOLOR", 9},
    {"BLENDFACTOR_SRCALPHASAT", 10}, {"BLENDFACTOR_BOTHSRCALPHA", 11}, {"BLENDFACTOR_BOTHINVSRCALPHA", 12},
    {"BLENDFACTOR_BLENDFACTOR", 13}, {"BLENDFACTOR_INVBLENDFACTOR", 14}, {"BLENDFACTOR_2XSRCALPHA", 15},
    {"BLENDFACTOR_2XINVSRCALPHA", 16}, {"BLENDFACTOR_2XDESTALPHA", 17}, {"BLENDFACTOR_2XINVDESTALPHA", 18},
    {"BLENDOP_ADD", 0}, {"BLENDOP_SUBTRACT", 1}, {"BLENDOP_REVSUBTRACT", 2}, {"BLENDOP_MIN", 3},
    {"BLENDOP_MAX", 4}, {"BLENDOP_ABS", 5},
    {"MCS_MATERIAL", 0}, {"MCS_COLOR1", 1}, {"MCS_COLOR2", 2},
    {"CULLMODE_CULL_NONE", 0}, {"CULLMODE_CULL_CW", 1}, {"CULLMODE_CULL_CCW", 2},
    {"FILLMODE_POINT", 0}, {"FILLMODE_WIREFRAME", 1}, {"FILLMODE_SOLID", 2},
    {"SHADEMODE_FLAT", 0}, {"SHADEMODE_GOURAUD", 1}, {"SHADEMODE_PHONG", 2},
};

// Platform2 and Platform3 share the value 1, so the two cannot be told apart once resolved.
constexpr XmlName kPlatforms[] = {{"", 0}, {"Platform1", 0}, {"Platform2", 1}, {"Platform3", 1}};
// These numbers are the case labels of the switch in MakeRenderStateEntry and must change together
// with it. They start at 1, which leaves 0 to mean that no type was recognised.
constexpr XmlName kValueTypes[] = {{"Int", 1}, {"Bool", 2}, {"Float", 3}, {"Enum", 4}};
// No row uses 0, so a caller that sets its output to 0 first can tell an unlisted name from a
// listed one.
constexpr XmlName kVisibilityChecks[] = {{"RootObject", 2}, {"EachObject", 3}, {"SkipVisibility", 1}};

} // namespace

// The names that stand twice in the table carry equal values, so it does not matter which of the
// two rows the search meets.
bool RenderStateFromName(std::string_view name, uint32_t* state)
{
    return FindByName(kRenderStates, name, state, &XmlName::value);
}
// The lookup goes by name alone and is not told which render state the value is meant for.
bool RenderStateValueFromName(std::string_view name, uint32_t* value)
{
    return FindByName(kRenderStateValues, name, value, &XmlName::value);
}
bool PlatformFromName(std::string_view name, uint32_t* platform)
{
    return FindByName(kPlatforms, name, platform, &XmlName::value);
}
bool ValueTypeFromName(std::string_view name, uint32_t* type) { return FindByName(kValueTypes, name, type, &XmlName::value); }
bool VisibilityCheckFromName(std::string_view name, uint32_t* check)
{
    return FindByName(kVisibilityChecks, name, check, &XmlName::value);
}

// Example: State "RENDERSTATE_ZFUNC", TypeValue "Enum" and EnumValue "CMPFUNC_LESSEQUAL" resolve
// to state 3, type 4 and value 3. The result must be tested before out is used, since out is
// written only on the path that returns true.
bool MakeRenderStateEntry(const sRenderStateXML& record, RenderStateEntry& out)
{
    // Starts at 0 because a failed lookup leaves its output untouched: an unlisted platform name
    // counts as 0 and the entry is kept.
    uint32_t platform = 0;
    PlatformFromName(record.Platform, &platform);
    if (platform == 1) return false;
    // An unlisted TypeValue leaves type at 0, which matches no case below, so value stays 0 as
    // well.
    uint32_t state = 0, type = 0, value = 0;
    RenderStateFromName(record.State, &state);
    ValueTypeFromName(record.TypeValue, &type);
    switch (type) {
    // A negative number wraps to its unsigned form: -1 is stored as 0xFFFFFFFF.
    case 1: value = uint32_t(record.IntValue); break;
    case 2: value = record.BoolValue ? 1u : 0u; break;
    // Copies the bits of the float and does not convert the number: 1.0f is stored as 0x3F800000,
    // where a cast would give 1. Whoever reads the entry has to turn the bits back into a float.
    case 3: std::memcpy(&value, &record.FloatValue, sizeof value); break;
    // An unlisted name leaves value at the 0 it was given above.
    case 4: RenderStateValueFromName(record.EnumValue, &value); break;
    default: break;
    }
    // The group is derived from the resolved number, so the state lookup has to come first.
    out.kind = RenderStateGroupIndex(state);
    out.state = state;
    out.value = value;
    return true;
}

} // namespace RenderLib
