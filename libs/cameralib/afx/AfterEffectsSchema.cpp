#include "libs/cameralib/afx/AfterEffectsSchema.h"

#include <cstdio>
#include <cstring>

#include "libs/renderlib/afx/AfterEffectsConfig.h"
#include "platform/engine/Variant.h"

namespace cameralib {

namespace {

void CopyName(char (&to)[AfxSchemaSection::kNameSize], const char* from)
{
    std::snprintf(to, sizeof to, "%s", from ? from : "");
}

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

} // namespace

bool AfxValue::Parse(const char* data, uint32_t valueType)
{
    if (!data) data = "";
    switch (valueType) {
    case kAfxColour: {
        int c[4] = {0, 0, 0, 0};
        std::sscanf(data, "%d,%d,%d,%d", &c[0], &c[1], &c[2], &c[3]);
        colour = ZUN::GColor{uint8_t(Clamp255(c[2])), uint8_t(Clamp255(c[1])), uint8_t(Clamp255(c[0])),
                             uint8_t(Clamp255(c[3]))};
        break;
    }
    case kAfxVector2:
    case kAfxVector3:
    case kAfxVector4: {
        float r[4] = {0, 0, 0, 0};
        std::sscanf(data, "%f,%f,%f,%f", &r[0], &r[1], &r[2], &r[3]);
        const size_t n = valueType - kAfxVector2 + 2;
        for (size_t k = 0; k < 4; ++k) v[k] = k < n ? r[k] : 0.0f;
        break;
    }
    case kAfxBool:
    case kAfxInt:
    case kAfxReal:
    case kAfxText: {
        ZUN::GVariant variant;
        if (!variant.FromString(data, ZUN::GVariant::Type(valueType))) return false;
        b = variant.GetBool();
        i = variant.GetInt();
        f = variant.GetFloat();
        text = variant.GetString();
        break;
    }
    default: return false;
    }
    type = valueType;
    return true;
}

AfxSchemaSection::AfxSchemaSection(const char* name) { CopyName(m_name, name); }

void AfxSchemaSection::SetKey(const char* name, const AfxValue& value)
{
    Key key;
    CopyName(key.name, name);
    key.value = value;
    m_keys.PushBack(std::move(key));
}

int AfxSchemaSection::FindKey(const char* name) const
{
    if (!name) return -1;
    for (size_t i = 0; i < m_keys.Count(); ++i)
        if (std::strcmp(m_keys[i].name, name) == 0) return int(i);
    return -1;
}

const AfterEffectsSchema& AfterEffectsSchema::Get()
{
    static const AfterEffectsSchema schema = [] {
        AfterEffectsSchema s;
        s.Build();
        return s;
    }();
    return schema;
}

void AfterEffectsSchema::Build()
{
    m_sections.Clear();
    RenderLib::CXR_AfterEffectsConfig block;
    AfxBlockWriter(*this).WriteBlock(block);
}

AfxSchemaSection* AfterEffectsSchema::AddSection(const char* name) { return m_sections.PushBack(AfxSchemaSection(name)); }

int AfterEffectsSchema::FindSection(const char* name) const
{
    if (!name) return -1;
    for (size_t i = 0; i < m_sections.Count(); ++i)
        if (std::strcmp(m_sections[i].GetName(), name) == 0) return int(i);
    return -1;
}

void AfxBlockWriter::Section(const char* name) { m_pSection = m_schema.AddSection(name); }

void AfxBlockWriter::Key(const char* name, uint32_t type, void* member, Text text)
{
    if (!m_pSection) return;
    AfxValue value;
    value.type = type;
    if (member) {
        switch (type) {
        case kAfxBool: value.b = *static_cast<bool*>(member); break;
        case kAfxInt: value.i = *static_cast<int32_t*>(member); break;
        case kAfxReal: value.f = *static_cast<float*>(member); break;
        case kAfxColour: value.colour = *static_cast<ZUN::GColor*>(member); break;
        // The look-up and drop names are written empty: only sprite names come along.
        case kAfxText:
            if (text == Text::kSprite) value.text = *static_cast<ZUN::TString*>(member);
            break;
        default: break;
        }
    }
    m_pSection->SetKey(name, value);
}

// The one list of sections and keys, in the order data and values are indexed by. Effects
// the render library does not hold yet hand over no member: their values are kept by the
// virtual cameras all the same and reach the block once the effect is there.
void WalkAfterEffects(RenderLib::CXR_AfterEffectsConfig& block, AfxBlockVisitor& v)
{
    using T = AfxBlockVisitor::Text;
    auto none = [&v](const char* name, uint32_t type) { v.Key(name, type, nullptr, T::kNone); };
    auto noneReals = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) none(n, kAfxReal);
    };

    v.Section("BloomParams");
    for (const char* n : {"BloomEnable", "LuminanceInterpolation", "UserSourceEnabled", "AlphaMaskEnable"})
        none(n, kAfxBool);
    noneReals({"UserSourceMultiplier", "PreMultiplier", "ParticleMultiplier", "Start", "StartNoLight", "GammaExp",
               "GammaExpNoLight", "Desat", "DesatNoLight", "Strength", "StrengthNoLight"});

    RenderLib::CXR_Bloom::CLUTParamGroup& c = block.m_Bloom.m_CLUT;
    v.Section("CLUT");
    v.Key("CLUTEnable", kAfxBool, &c.m_bCLUTEnable, T::kNone);
    v.Key("LuminanceInterpolation", kAfxBool, &c.m_bLuminanceInterpolation, T::kNone);
    v.Key("WhiteBalance", kAfxColour, &c.m_WhiteBalance, T::kNone);
    v.Key("ParticleColourMultiplier", kAfxColour, &c.m_ParticleColourMultiplier, T::kNone);
    v.Key("FirstTextureWeight", kAfxReal, &c.m_fFirstTextureWeight, T::kNone);
    v.Key("CLUTTexture", kAfxText, &c.m_CLUTTexture, T::kName);
    v.Key("Exposure", kAfxReal, &c.m_fExposure, T::kNone);
    v.Key("ExposureNoLight", kAfxReal, &c.m_fExposureNoLight, T::kNone);
    v.Key("Luminosity", kAfxReal, &c.m_fLuminosity, T::kNone);
    v.Key("LuminosityNoLight", kAfxReal, &c.m_fLuminosityNoLight, T::kNone);
    v.Key("Contrast", kAfxReal, &c.m_fContrast, T::kNone);
    v.Key("ContrastNoLight", kAfxReal, &c.m_fContrastNoLight, T::kNone);
    v.Key("Gamma", kAfxReal, &c.m_fGamma, T::kNone);
    v.Key("GammaNoLight", kAfxReal, &c.m_fGammaNoLight, T::kNone);
    v.Key("GammaInputMin", kAfxReal, &c.m_fGammaInputMin, T::kNone);
    v.Key("GammaInputMax", kAfxReal, &c.m_fGammaInputMax, T::kNone);
    v.Key("GammaOutputMin", kAfxReal, &c.m_fGammaOutputMin, T::kNone);
    v.Key("GammaOutputMax", kAfxReal, &c.m_fGammaOutputMax, T::kNone);
    v.Key("Desat", kAfxReal, &c.m_fDesat, T::kNone);
    v.Key("DesatNoLight", kAfxReal, &c.m_fDesatNoLight, T::kNone);

    v.Section("Luminance");
    none("LuminanceEnable", kAfxBool);
    noneReals({"Delay", "Minimum", "Maximum"});

    v.Section("Haze");
    none("HazeActive", kAfxBool);
    none("NearColor", kAfxColour);
    none("FarColor", kAfxColour);
    noneReals({"NearStrength", "NearDesat", "FarStrength", "FarDesat", "DeadZone", "NearDist", "FarDist"});
    none("AbsoluteHorizonHeight", kAfxBool);
    noneReals({"HorizonHeight", "FalloffRangeFromHorizon"});

    v.Section("Dof");
    none("Active", kAfxBool);
    noneReals({"Exponent", "MaxCircleOfConfusion", "DefaultFocusedDist"});

    RenderLib::CXR_AfterEffectsConfig::MotionBlurParams& m = block.m_MotionBlur;
    v.Section("MotionBlur");
    v.Key("Active", kAfxBool, &m.m_bActive, T::kNone);
    v.Key("Strength", kAfxReal, &m.m_fStrength, T::kNone);
    v.Key("MaxVelocity", kAfxReal, &m.m_fMaxVelocity, T::kNone);
    v.Key("Desaturation", kAfxReal, &m.m_fDesaturation, T::kNone);
    v.Key("Smooth", kAfxBool, &m.m_bSmooth, T::kNone);
    v.Key("TargetModeSpeed", kAfxBool, &m.m_bTargetModeSpeed, T::kNone);
    v.Key("Smoothness", kAfxReal, &m.m_fSmoothness, T::kNone);

    v.Section("Drops");
    noneReals({"Gravity", "AirDensity", "SpeedExitFactor", "ViscousFritction", "InclinationNewDrops",
               "SpeedNewDrops", "StillNewDrops", "SplashNewDrops", "MaxSize", "MinSize", "SizeNonLinearity"});
    none("TextureCount", kAfxInt);
    noneReals({"MaxSquaredSpeed", "MinSquaredSpeed", "MaxSquaredStep"});
    for (const char* n : {"DoRender", "DoDropBorn", "KillAllOnReset"}) none(n, kAfxBool);
    noneReals({"Alpha", "SpecularExp", "SpecularPower", "NormalPersistence", "AlphaPersistence",
               "DistortionConstant", "Noise"});
    none("KillWhenExitBounds", kAfxBool);
    none("MaxLife", kAfxReal);
    v.Key("WaterDropName", kAfxText, nullptr, T::kName);

    v.Section("Dirt");
    noneReals({"StillNewDrops", "SplashNewDrops", "MinSize", "MaxSize"});
    none("TextureCount", kAfxInt);
    for (const char* n : {"DoRender", "DoDropBorn", "KillAllOnReset"}) none(n, kAfxBool);
    noneReals({"Alpha", "Decay", "MaxLife"});
    v.Key("DirtDropName", kAfxText, nullptr, T::kName);

    v.Section("Flare");
    for (const char* n : {"GlowActive", "FlaresActive", "RadialGlowActive"}) none(n, kAfxBool);
    noneReals({"FadeTime", "OccluderSize", "RadialGlowFadeTime", "RadialGlowOccluderSize",
               "RadialGlowUnoccludedIntensity", "RadialGlowOccludedIntensity", "RadialGlowRadius"});
    none("RadialGlowColorStart", kAfxColour);
    none("RadialGlowColorEnd", kAfxColour);
    noneReals({"SunAzimut", "SunHeight"});
    none("NumFlare", kAfxInt);
    for (int slot = 1; slot <= 32; ++slot) {
        char key[32];
        std::snprintf(key, sizeof key, "AddFlare%d_TxtName", slot);
        v.Key(key, kAfxText, nullptr, T::kSprite);
        std::snprintf(key, sizeof key, "AddFlare%d_Pos", slot);
        none(key, kAfxReal);
        std::snprintf(key, sizeof key, "AddFlare%d_Size", slot);
        none(key, kAfxReal);
        std::snprintf(key, sizeof key, "AddFlare%d_Color", slot);
        none(key, kAfxColour);
    }

    v.Section("AfxMixer");
    none("EffectActive", kAfxBool);

    v.Section("Ssao");
    none("SsaoActive", kAfxBool);
    none("ShowSsao", kAfxBool);
    noneReals({"ApertureMultiplier", "ApertureAdder", "SphereSizeX", "SphereSizeY", "SphereSizeZ",
               "SphereScaleOnFarPlane", "DefaultAperture", "OcclusionRelevance", "DistanceRelevance",
               "HighQualityScale", "DepthSoftness"});

    v.Section("Vignetting");
    for (const char* n : {"VignettingActive", "Rectangular", "Left", "Right", "Top", "Bottom"}) none(n, kAfxBool);
    none("Color", kAfxColour);
    noneReals({"Start", "Extent"});
}

} // namespace cameralib
