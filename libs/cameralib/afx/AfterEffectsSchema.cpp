/*
 * Builds a table of after-effect sections and keys, each with its type and default value, and
 * turns text into typed values. WalkAfterEffects is the source of the names and their order: it
 * calls Section on a visitor, then Key for the members of that section. AfxBlockWriter turns those
 * calls into schema entries, and Build runs it over a freshly constructed config block, which is
 * where the defaults come from. Get builds the shared schema on its first call. The metadata at
 * the end ties section names to members of the block.
 */
#include "libs/cameralib/afx/AfterEffectsSchema.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "libs/renderlib/afx/AfterEffectsConfig.h"
#include "platform/engine/Variant.h"

namespace cameralib {

namespace {

// Taking the array by reference keeps its length in the type, so sizeof gives the whole buffer and
// not the size of a pointer. A name of kNameSize characters or more is cut to kNameSize - 1 and
// still terminated; a null name becomes an empty one.
void CopyName(char (&to)[AfxSchemaSection::kNameSize], const char* from)
{
    std::snprintf(to, sizeof to, "%s", from ? from : "");
}

// Without the clamp the narrowing to uint8_t would wrap: 300 would become 44 and -5 would become
// 251, where here they give 255 and 0.
int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

} // namespace

// Returns false for a type not handled here or for text the variant rejects. Both exits come
// before any member is written, so a failed parse leaves the previous value and type intact.
bool AfxValue::Parse(const char* data, uint32_t valueType)
{
    // Null reads as empty text, so colours and vectors come out all zero instead of sscanf being
    // handed a null pointer.
    if (!data) data = "";
    switch (valueType) {
    case kAfxColour: {
        // Components missing from the text stay 0, the fourth included: "10,20,30" gives a fourth
        // component of 0, not 255.
        int c[4] = {0, 0, 0, 0};
        std::sscanf(data, "%d,%d,%d,%d", &c[0], &c[1], &c[2], &c[3]);
        // The first and third numbers change places on the way into GColor: "10,20,30,255" builds
        // GColor{30, 20, 10, 255}.
        colour = ZUN::GColor{uint8_t(Clamp255(c[2])), uint8_t(Clamp255(c[1])), uint8_t(Clamp255(c[0])),
                             uint8_t(Clamp255(c[3]))};
        break;
    }
    case kAfxVector2:
    case kAfxVector3:
    case kAfxVector4: {
        float r[4] = {0, 0, 0, 0};
        std::sscanf(data, "%f,%f,%f,%f", &r[0], &r[1], &r[2], &r[3]);
        // Relies on the three vector constants being consecutive: kAfxVector3 is one past
        // kAfxVector2, so n is 3.
        const size_t n = valueType - kAfxVector2 + 2;
        // Components beyond the type's size are zeroed even if the text has them, so "1,2,3,4"
        // read as kAfxVector3 stores 1, 2, 3, 0.
        for (size_t k = 0; k < 4; ++k) v[k] = k < n ? r[k] : 0.0f;
        break;
    }
    case kAfxBool:
    case kAfxInt:
    case kAfxReal:
    case kAfxText: {
        // The cast passes the kAfx number straight on as a GVariant type, so the numbering of
        // these four constants has to agree with GVariant::Type.
        ZUN::GVariant variant;
        if (!variant.FromString(data, ZUN::GVariant::Type(valueType))) return false;
        // All four forms are filled whatever the declared type, so a reader gets the variant's own
        // conversion in the members that don't match it.
        b = variant.GetBool();
        i = variant.GetInt();
        f = variant.GetFloat();
        text = variant.GetString();
        break;
    }
    default: return false;
    }
    // Set last, once the value members hold data of this type.
    type = valueType;
    return true;
}

AfxSchemaSection::AfxSchemaSection(const char* name) { CopyName(m_name, name); }

// Appends without looking for an existing key of that name. With a duplicate, FindKey returns the
// earlier one. A key's index is its position of insertion, so the order of calls matters.
void AfxSchemaSection::SetKey(const char* name, const AfxValue& value)
{
    Key key;
    CopyName(key.name, name);
    key.value = value;
    m_keys.PushBack(std::move(key));
}

// The match is exact and case-sensitive, against the name as stored, which CopyName may have
// shortened. Returns -1 for a null or unknown name, so check the result before using it as an
// index.
int AfxSchemaSection::FindKey(const char* name) const
{
    if (!name) return -1;
    for (size_t i = 0; i < m_keys.Count(); ++i)
        if (std::strcmp(m_keys[i].name, name) == 0) return int(i);
    return -1;
}

const AfterEffectsSchema& AfterEffectsSchema::Get()
{
    // A function-local static is initialised once, even if several threads make the first call
    // together; later calls return the same const object.
    static const AfterEffectsSchema schema = [] {
        AfterEffectsSchema s;
        s.Build();
        return s;
    }();
    return schema;
}

void AfterEffectsSchema::Build()
{
    // Sections are appended, so without this a second Build would list each of them twice.
    m_sections.Clear();
    // Default-constructed on purpose: the values its members start with become the schema's
    // defaults.
    RenderLib::CXR_AfterEffectsConfig block;
    AfxBlockWriter(*this).WriteBlock(block);
}

// The writer keeps the returned pointer only until its next Section call, so it never goes on
// filling an older section after the list has grown.
AfxSchemaSection* AfterEffectsSchema::AddSection(const char* name) { return m_sections.PushBack(AfxSchemaSection(name)); }

// Same contract as FindKey: exact match, first hit, -1 for null or unknown.
int AfterEffectsSchema::FindSection(const char* name) const
{
    if (!name) return -1;
    for (size_t i = 0; i < m_sections.Count(); ++i)
        if (std::strcmp(m_sections[i].GetName(), name) == 0) return int(i);
    return -1;
}

// Later Key calls go to this section until the next call replaces it.
void AfxBlockWriter::Section(const char* name) { m_pSection = m_schema.AddSection(name); }

void AfxBlockWriter::Key(const char* name, uint32_t type, void* member, Text text)
{
    // A key that arrives before any section has nowhere to go and is dropped.
    if (!m_pSection) return;
    AfxValue value;
    value.type = type;
    // With a null member the key is still recorded with its type, and its value stays as AfxValue
    // constructs it.
    if (member) {
        switch (type) {
        // The member arrives as void*, so the type tag alone decides how the memory is read. A tag
        // that disagrees with the real member would read the wrong bytes.
        case kAfxBool: value.b = *static_cast<bool*>(member); break;
        case kAfxInt: value.i = *static_cast<int32_t*>(member); break;
        case kAfxReal: value.f = *static_cast<float*>(member); break;
        case kAfxColour: value.colour = *static_cast<ZUN::GColor*>(member); break;
        // The look-up and drop names are written empty: only sprite names come along.
        case kAfxText:
            // For kSprite the pointer leads to the characters themselves. For kName the caller
            // passes the address of the member object, which must not be read as characters.
            if (text == Text::kSprite) value.text = static_cast<const char*>(member);
            break;
        default: break;
        }
    }
    m_pSection->SetKey(name, value);
}

// The one list of sections and keys, in the order data and values are indexed by.
void WalkAfterEffects(RenderLib::CXR_AfterEffectsConfig& block, AfxBlockVisitor& v)
{
    using T = AfxBlockVisitor::Text;
    // Derives the type tag from the member's declared type, so tag and pointer can't drift apart:
    // changing a float member to int32_t changes its key from kAfxReal to kAfxInt without touching
    // the list.
    auto key = [&v](const char* name, auto& member) {
        using M = std::remove_cvref_t<decltype(member)>;
        if constexpr (std::is_same_v<M, bool>) v.Key(name, kAfxBool, &member, T::kNone);
        else if constexpr (std::is_same_v<M, int32_t>) v.Key(name, kAfxInt, &member, T::kNone);
        else if constexpr (std::is_same_v<M, float>) v.Key(name, kAfxReal, &member, T::kNone);
        else if constexpr (std::is_same_v<M, ZUN::GColor>) v.Key(name, kAfxColour, &member, T::kNone);
        else static_assert(std::is_same_v<M, ZUN::TString>, "after-effect keys are bools, ints, reals or colours");
    };

    RenderLib::CXR_Bloom::BloomParamGroup& b = block.m_Bloom.m_Bloom;
    // Inserting or moving a key shifts the index of those after it in the section, and moving a
    // section does the same to the sections.
    v.Section("BloomParams");
    key("BloomEnable", b.BloomEnable);
    key("LuminanceInterpolation", b.LuminanceInterpolation);
    key("UserSourceEnabled", b.UserSourceEnabled);
    key("AlphaMaskEnable", b.AlphaMaskEnable);
    key("UserSourceMultiplier", b.UserSourceMultiplier);
    key("PreMultiplier", b.PreMultiplier);
    key("ParticleMultiplier", b.ParticleMultiplier);
    key("Start", b.Start);
    key("StartNoLight", b.StartNoLight);
    key("GammaExp", b.GammaExp);
    key("GammaExpNoLight", b.GammaExpNoLight);
    key("Desat", b.Desat);
    key("DesatNoLight", b.DesatNoLight);
    key("Strength", b.Strength);
    key("StrengthNoLight", b.StrengthNoLight);

    // The key strings are independent of the member names, so renaming a member leaves the data's
    // names alone. Some names recur across sections, "Desat" here and in BloomParams for instance,
    // so a key is identified only together with its section.
    RenderLib::CXR_Bloom::CLUTParamGroup& c = block.m_Bloom.m_CLUT;
    v.Section("CLUT");
    key("CLUTEnable", c.m_bCLUTEnable);
    key("LuminanceInterpolation", c.m_bLuminanceInterpolation);
    key("WhiteBalance", c.m_WhiteBalance);
    key("ParticleColourMultiplier", c.m_ParticleColourMultiplier);
    key("FirstTextureWeight", c.m_fFirstTextureWeight);
    // Text keys bypass the lambda, which has no text branch and can't tell a name from a sprite.
    v.Key("CLUTTexture", kAfxText, &c.m_CLUTTexture, T::kName);
    key("Exposure", c.m_fExposure);
    key("ExposureNoLight", c.m_fExposureNoLight);
    key("Luminosity", c.m_fLuminosity);
    key("LuminosityNoLight", c.m_fLuminosityNoLight);
    key("Contrast", c.m_fContrast);
    key("ContrastNoLight", c.m_fContrastNoLight);
    key("Gamma", c.m_fGamma);
    key("GammaNoLight", c.m_fGammaNoLight);
    key("GammaInputMin", c.m_fGammaInputMin);
    key("GammaInputMax", c.m_fGammaInputMax);
    key("GammaOutputMin", c.m_fGammaOutputMin);
    key("GammaOutputMax", c.m_fGammaOutputMax);
    key("Desat", c.m_fDesat);
    key("DesatNoLight", c.m_fDesatNoLight);

    RenderLib::CXR_Bloom::LuminanceParamGroup& l = block.m_Bloom.m_Luminance;
    v.Section("Luminance");
    key("LuminanceEnable", l.LuminanceEnable);
    key("Delay", l.Delay);
    key("Minimum", l.Minimum);
    key("Maximum", l.Maximum);

    RenderLib::CXR_Fog::HazeParamGroup& h = block.m_Haze;
    v.Section("Haze");
    key("HazeActive", h.HazeActive);
    key("NearColor", h.NearColor);
    key("FarColor", h.FarColor);
    key("NearStrength", h.NearStrength);
    key("NearDesat", h.NearDesat);
    key("FarStrength", h.FarStrength);
    key("FarDesat", h.FarDesat);
    key("DeadZone", h.DeadZone);
    key("NearDist", h.NearDist);
    key("FarDist", h.FarDist);
    key("AbsoluteHorizonHeight", h.AbsoluteHorizonHeight);
    key("HorizonHeight", h.HorizonHeight);
    key("FalloffRangeFromHorizon", h.FalloffRangeFromHorizon);

    RenderLib::CXR_DepthOfField::SXR_Params& d = block.m_Dof;
    v.Section("Dof");
    key("Active", d.Active);
    key("Exponent", d.Exponent);
    key("MaxCircleOfConfusion", d.MaxCircleOfConfusion);
    key("DefaultFocusedDist", d.DefaultFocusedDist);

    RenderLib::CXR_AfterEffectsConfig::MotionBlurParams& m = block.m_MotionBlur;
    v.Section("MotionBlur");
    key("Active", m.m_bActive);
    key("Strength", m.m_fStrength);
    key("MaxVelocity", m.m_fMaxVelocity);
    key("Desaturation", m.m_fDesaturation);
    key("Smooth", m.m_bSmooth);
    key("TargetModeSpeed", m.m_bTargetModeSpeed);
    key("Smoothness", m.m_fSmoothness);

    RenderLib::CXR_DropManager::WaterParamGroup& w = block.m_Drops;
    v.Section("Drops");
    key("Gravity", w.Gravity);
    key("AirDensity", w.AirDensity);
    key("SpeedExitFactor", w.SpeedExitFactor);
    key("ViscousFritction", w.ViscousFritction);
    key("InclinationNewDrops", w.InclinationNewDrops);
    key("SpeedNewDrops", w.SpeedNewDrops);
    key("StillNewDrops", w.StillNewDrops);
    key("SplashNewDrops", w.SplashNewDrops);
    // MaxSize comes before MinSize here (indices 8 and 9), while Dirt has them the other way round
    // (MinSize 2, MaxSize 3). Indices from one section don't carry over to the other.
    key("MaxSize", w.MaxSize);
    key("MinSize", w.MinSize);
    key("SizeNonLinearity", w.SizeNonLinearity);
    key("TextureCount", w.TextureCount);
    key("MaxSquaredSpeed", w.MaxSquaredSpeed);
    key("MinSquaredSpeed", w.MinSquaredSpeed);
    key("MaxSquaredStep", w.MaxSquaredStep);
    key("DoRender", w.DoRender);
    key("DoDropBorn", w.DoDropBorn);
    key("KillAllOnReset", w.KillAllOnReset);
    key("Alpha", w.Alpha);
    key("SpecularExp", w.SpecularExp);
    key("SpecularPower", w.SpecularPower);
    key("NormalPersistence", w.NormalPersistence);
    key("AlphaPersistence", w.AlphaPersistence);
    key("DistortionConstant", w.DistortionConstant);
    key("Noise", w.Noise);
    key("KillWhenExitBounds", w.KillWhenExitBounds);
    key("MaxLife", w.MaxLife);
    v.Key("WaterDropName", kAfxText, &w.WaterDropName, T::kName);

    RenderLib::CXR_DropManager::DirtParamGroup& t = block.m_Dirt;
    v.Section("Dirt");
    key("StillNewDrops", t.StillNewDrops);
    key("SplashNewDrops", t.SplashNewDrops);
    key("MinSize", t.MinSize);
    key("MaxSize", t.MaxSize);
    key("TextureCount", t.TextureCount);
    key("DoRender", t.DoRender);
    key("DoDropBorn", t.DoDropBorn);
    key("KillAllOnReset", t.KillAllOnReset);
    key("Alpha", t.Alpha);
    key("Decay", t.Decay);
    key("MaxLife", t.MaxLife);
    v.Key("DirtDropName", kAfxText, &t.DirtDropName, T::kName);

    RenderLib::CXR_Flare::SXR_Params& f = block.m_Flare;
    v.Section("Flare");
    key("GlowActive", f.GlowActive);
    key("FlaresActive", f.FlaresActive);
    key("RadialGlowActive", f.RadialGlowActive);
    key("FadeTime", f.FadeTime);
    key("OccluderSize", f.OccluderSize);
    key("RadialGlowFadeTime", f.RadialGlowFadeTime);
    key("RadialGlowOccluderSize", f.RadialGlowOccluderSize);
    key("RadialGlowUnoccludedIntensity", f.RadialGlowUnoccludedIntensity);
    key("RadialGlowOccludedIntensity", f.RadialGlowOccludedIntensity);
    key("RadialGlowRadius", f.RadialGlowRadius);
    key("RadialGlowColorStart", f.RadialGlowColorStart);
    key("RadialGlowColorEnd", f.RadialGlowColorEnd);
    key("SunAzimut", f.SunAzimut);
    key("SunHeight", f.SunHeight);
    key("NumFlare", f.NumFlare);
    // Every slot, whatever "NumFlare" says.
    for (int slot = 1; slot <= RenderLib::CXR_Flare::kMaxFlares; ++slot) {
        // Slots are numbered from 1 in the key names and from 0 in the array. Fifteen keys precede
        // them and each slot adds four, so slot 2 starts at index 15 + 4 = 19 with
        // AddFlare2_TxtName and ends at 22 with AddFlare2_Color.
        RenderLib::CXR_Flare::Flare& sprite = f.Flares[slot - 1];
        // One buffer is rewritten for each key of the slot, so a visitor has to copy the name
        // before Key returns, as SetKey does through CopyName.
        char name[32];
        std::snprintf(name, sizeof name, "AddFlare%d_TxtName", slot);
        // The character array itself is passed, which is what lets the writer take the default
        // sprite name from it.
        v.Key(name, kAfxText, sprite.szName, T::kSprite);
        std::snprintf(name, sizeof name, "AddFlare%d_Pos", slot);
        key(name, sprite.fPos);
        std::snprintf(name, sizeof name, "AddFlare%d_Size", slot);
        key(name, sprite.fSize);
        std::snprintf(name, sizeof name, "AddFlare%d_Color", slot);
        key(name, sprite.vCol);
    }

    v.Section("AfxMixer");
    // The key name and the member name differ here; data has to use "EffectActive".
    key("EffectActive", block.m_AfxMixer.enable);

    RenderLib::CXR_Ssao::SXR_Params& o = block.m_Ssao;
    v.Section("Ssao");
    key("SsaoActive", o.SsaoActive);
    key("ShowSsao", o.ShowSsao);
    key("ApertureMultiplier", o.ApertureMultiplier);
    key("ApertureAdder", o.ApertureAdder);
    key("SphereSizeX", o.SphereSizeX);
    key("SphereSizeY", o.SphereSizeY);
    key("SphereSizeZ", o.SphereSizeZ);
    key("SphereScaleOnFarPlane", o.SphereScaleOnFarPlane);
    key("DefaultAperture", o.DefaultAperture);
    key("OcclusionRelevance", o.OcclusionRelevance);
    key("DistanceRelevance", o.DistanceRelevance);
    key("HighQualityScale", o.HighQualityScale);
    key("DepthSoftness", o.DepthSoftness);

    RenderLib::VignettingRenderSection::VignettingParams& g = block.m_Vignetting;
    v.Section("Vignetting");
    key("VignettingActive", g.VignettingActive);
    key("Rectangular", g.Rectangular);
    key("Left", g.Left);
    key("Right", g.Right);
    key("Top", g.Top);
    key("Bottom", g.Bottom);
    key("Color", g.Color);
    key("Start", g.Start);
    key("Extent", g.Extent);
}

} // namespace cameralib

namespace RenderLib {

using AfterEffectsConfig = CXR_AfterEffectsConfig;

// The names equal those given to Section in WalkAfterEffects, so a rename has to be made in both
// places. The order differs, and "Rain" has no section in the walk, so match the two by name and
// never by index.
ZUN_METADATA_DEFINE(AfterEffectsConfig, "RenderLib::CXR_AfterEffectsConfig")
{
    c.Member("Drops", &AfterEffectsConfig::m_Drops);
    c.Member("Dirt", &AfterEffectsConfig::m_Dirt);
    c.Member("Dof", &AfterEffectsConfig::m_Dof);
    c.Member("Haze", &AfterEffectsConfig::m_Haze);
    // The three bloom sections live one level down, inside m_Bloom, so each needs a second member
    // pointer to reach its group.
    c.NestedMember("BloomParams", &AfterEffectsConfig::m_Bloom, &CXR_Bloom::ParamSet::m_Bloom);
    c.NestedMember("CLUT", &AfterEffectsConfig::m_Bloom, &CXR_Bloom::ParamSet::m_CLUT);
    c.NestedMember("Luminance", &AfterEffectsConfig::m_Bloom, &CXR_Bloom::ParamSet::m_Luminance);
    c.Member("MotionBlur", &AfterEffectsConfig::m_MotionBlur);
    c.Member("Rain", &AfterEffectsConfig::m_Rain);
    c.Member("Flare", &AfterEffectsConfig::m_Flare);
    c.Member("AfxMixer", &AfterEffectsConfig::m_AfxMixer);
    c.Member("Ssao", &AfterEffectsConfig::m_Ssao);
    c.Member("Vignetting", &AfterEffectsConfig::m_Vignetting);
}

} // namespace RenderLib
