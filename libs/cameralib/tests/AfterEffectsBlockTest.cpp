/*
 * Checks the way after-effect settings travel: the default block supplies the schema's values,
 * camera files or a hand-made parameter set override them, and the result lands in a block again.
 * The later tests compare that block's reflection with its real memory layout and with the
 * schema's key names. The names and the order of sections and keys are therefore part of what is
 * pinned here, as correction paths and camera data both depend on them.
 */
#include <gtest/gtest.h>

#include "XmlFilesOnDisk.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "libs/cameralib/afx/AfterEffectsSchema.h"
#include "libs/cameralib/afx/AfxParamSet.h"
#include "libs/cameralib/core/VirtualCameraLibrary.h"
#include "libs/genericlib/MetadataClassRegistry.h"

using namespace cameralib;
using Block = RenderLib::CXR_AfterEffectsConfig;

namespace {

// The two literals are joined by the compiler, so QEL_TEST_DATA has to be defined as a quoted
// string.
const std::string kAfxFolder = QEL_TEST_DATA "/afx";

// Use only with names the schema has: a failed search for a key gives -1, which the cast to size_t
// turns into the largest possible index. The reference points into the shared schema object.
const AfxValue& SchemaValue(const char* section, const char* key)
{
    const AfterEffectsSchema& schema = AfterEffectsSchema::Get();
    const AfxSchemaSection& s = schema.GetSection(size_t(schema.FindSection(section)));
    return s.GetKey(size_t(s.FindKey(key))).value;
}

// Byte distance of a member from the start of its object, for comparison with a reflected offset;
// both pointers must belong to the same object.
size_t OffsetIn(const void* base, const void* member)
{
    return size_t(static_cast<const char*>(member) - static_cast<const char*>(base));
}

} // namespace

TEST(AfterEffectsSchema, IsWrittenFromTheDefaultBlockWithTheNamesLeftEmpty)
{
    const Block block;
    // Compared with a live block here and with fixed numbers on the next line, so both a schema
    // that drifts from the block and a changed default are noticed.
    EXPECT_EQ(SchemaValue("Haze", "NearColor").colour, block.m_Haze.NearColor);
    EXPECT_EQ(SchemaValue("Haze", "NearColor").colour, (ZUN::GColor{166, 200, 205, 255}));
    EXPECT_EQ(SchemaValue("Haze", "FarDist").f, 300.0f);
    EXPECT_EQ(SchemaValue("Dirt", "MaxLife").f, -1.0f);
    EXPECT_EQ(SchemaValue("Drops", "TextureCount").i, 1);
    EXPECT_TRUE(SchemaValue("Drops", "KillWhenExitBounds").b);
    EXPECT_TRUE(SchemaValue("AfxMixer", "EffectActive").b);
    EXPECT_EQ(SchemaValue("Flare", "RadialGlowColorStart").colour, (ZUN::GColor{50, 230, 255, 255}));
    EXPECT_EQ(SchemaValue("Vignetting", "Color").colour, (ZUN::GColor{0, 0, 0, 200}));
    EXPECT_EQ(SchemaValue("Ssao", "DepthSoftness").f, 64.0f);
    // Tested with isinf, which accepts infinity of either sign.
    EXPECT_TRUE(std::isinf(SchemaValue("BloomParams", "StrengthNoLight").f));
    // Only the types of the names matter: they are written empty.
    EXPECT_EQ(SchemaValue("Drops", "WaterDropName").type, uint32_t(kAfxText));
    EXPECT_TRUE(SchemaValue("Drops", "WaterDropName").text.empty());
    EXPECT_TRUE(SchemaValue("Dirt", "DirtDropName").text.empty());

    // The flare slots: four keys each, slot by slot, all 32 whatever "NumFlare" holds.
    const AfterEffectsSchema& schema = AfterEffectsSchema::Get();
    const AfxSchemaSection& flare = schema.GetSection(size_t(schema.FindSection("Flare")));
    for (int slot = 1; slot <= 32; ++slot) {
        const char* const suffixes[] = {"TxtName", "Pos", "Size", "Color"};
        for (int k = 0; k < 4; ++k) {
            const std::string name = "AddFlare" + std::to_string(slot) + "_" + suffixes[k];
            // Fifteen other keys come before the slots. The size of slot 3 is thus at 15 + 4 * 2 +
            // 2 = 25, and the colour of slot 32 is the last at 142.
            EXPECT_EQ(flare.FindKey(name.c_str()), 15 + 4 * (slot - 1) + k) << name;
        }
    }
    // Slot numbers in the keys run from 1 to 32, so 33 is the first one past the end.
    EXPECT_EQ(flare.FindKey("AddFlare33_Pos"), -1);
}

// Loads two cameras from one file: "Every" shows that data reaches the groups of the block, and
// "Child" shows the order in which values are inherited.
TEST(AfterEffectsBlock, EverySectionOfCameraDataReachesItsGroupAndAChildInheritsTheRest)
{
    // Declared before the library, so it is destroyed after it.
    camtest::XmlFilesOnDisk disk;
    VirtualCameraLibrary lib;
    ASSERT_TRUE(lib.LoadFile("Sections.xml", kAfxFolder.c_str()));
    lib.ComputeAll();
    const VirtualCamera* every = lib.Find("Every");
    const VirtualCamera* child = lib.Find("Child");
    // Ends the test on a missing camera, since both pointers are dereferenced below.
    ASSERT_TRUE(every && child);
    const Block defaults;
    const Block& b = every->afx;

    EXPECT_TRUE(b.m_Bloom.m_Bloom.BloomEnable);
    EXPECT_EQ(b.m_Bloom.m_Bloom.Strength, 4.5f);
    EXPECT_EQ(b.m_Bloom.m_Bloom.StartNoLight, 0.5f);
    EXPECT_TRUE(std::isinf(b.m_Bloom.m_Bloom.GammaExpNoLight));
    EXPECT_TRUE(b.m_Bloom.m_Luminance.LuminanceEnable);
    EXPECT_EQ(b.m_Bloom.m_Luminance.Maximum, 0.9f);
    EXPECT_EQ(b.m_Bloom.m_Luminance.Delay, 0.9f);
    EXPECT_TRUE(b.m_Haze.HazeActive);
    EXPECT_EQ(b.m_Haze.NearColor, (ZUN::GColor{30, 20, 10, 40}));
    EXPECT_EQ(b.m_Haze.FarDist, 800.0f);
    EXPECT_TRUE(b.m_Dof.Active);
    EXPECT_EQ(b.m_Dof.DefaultFocusedDist, 35.0f);
    EXPECT_EQ(b.m_Drops.TextureCount, 4);
    EXPECT_EQ(b.m_Drops.WaterDropName, "rain_lens");
    // The schema's default for this key is true, so false can only have come from the data.
    EXPECT_FALSE(b.m_Drops.KillWhenExitBounds);
    EXPECT_EQ(b.m_Dirt.Decay, 0.5f);
    // Data cannot clear a sprite texture name.
    EXPECT_EQ(b.m_Dirt.DirtDropName, "dirtdrop");
    // Slot 32 is checked below although the count is 2: the slots are filled independently of this
    // number.
    EXPECT_EQ(b.m_Flare.NumFlare, 2);
    EXPECT_STREQ(b.m_Flare.Flares[0].szName, "flare_ring");
    EXPECT_EQ(b.m_Flare.Flares[0].fPos, 0.5f);
    // A sprite name past 31 characters is cut to its slot; the slot's numbers are its own.
    EXPECT_STREQ(b.m_Flare.Flares[31].szName, "a_sprite_name_far_longer_than_i");
    // The name checked above has 31 characters and, with its terminator, fills the 32 places of
    // the slot exactly. The size next to it shows that the cut text did not run into the following
    // members.
    EXPECT_EQ(b.m_Flare.Flares[31].fSize, 1.25f);
    EXPECT_EQ(b.m_Flare.Flares[31].fPos, 0.0f);
    EXPECT_EQ(b.m_Flare.Flares[31].vCol, (ZUN::GColor{3, 2, 1, 0}));
    // "EffectActive" is the mixer's switch.
    EXPECT_FALSE(b.m_AfxMixer.enable);
    EXPECT_TRUE(b.m_Ssao.SsaoActive);
    EXPECT_EQ(b.m_Ssao.DepthSoftness, 12.0f);
    EXPECT_TRUE(b.m_Vignetting.Rectangular);
    EXPECT_EQ(b.m_Vignetting.Color, (ZUN::GColor{0, 0, 0, 90}));
    EXPECT_EQ(b.m_Vignetting.Extent, 0.6f);
    // Rain is no section of camera data.
    EXPECT_EQ(b.m_Rain.Active, defaults.m_Rain.Active);
    EXPECT_EQ(b.m_Rain.RainIntensity, defaults.m_Rain.RainIntensity);

    // The child sets three keys; everything else comes from its parent, then the defaults.
    const Block& c = child->afx;
    // The three cases side by side: the child's 900 replaces the parent's 800, the near colour
    // comes from the parent, and the near distance, which neither sets, from the default block.
    EXPECT_EQ(c.m_Haze.FarDist, 900.0f);
    EXPECT_EQ(c.m_Haze.NearColor, b.m_Haze.NearColor);
    EXPECT_EQ(c.m_Haze.NearDist, defaults.m_Haze.NearDist);
    // An empty element holds no text: it sets nothing.
    EXPECT_STREQ(c.m_Flare.Flares[0].szName, "flare_ring");
    EXPECT_EQ(c.m_Flare.Flares[0].fPos, 0.5f);
    // Above the 32 slots that exist: the number is taken over as written and not clamped, so code
    // that loops over the sprites cannot use it as a bound unchecked.
    EXPECT_EQ(c.m_Flare.NumFlare, 40);
    EXPECT_STREQ(c.m_Flare.Flares[31].szName, b.m_Flare.Flares[31].szName);
    EXPECT_EQ(c.m_Dof.Exponent, defaults.m_Dof.Exponent);
    EXPECT_FALSE(c.m_AfxMixer.enable);
    EXPECT_EQ(c.m_Drops.WaterDropName, "rain_lens");
}

// Builds the parameter set by hand, because an explicitly empty text cannot come from a file,
// where an empty element sets nothing.
TEST(AfterEffectsBlock, AnEmptySpriteTextEmptiesItsSlotButNoOtherName)
{
    AfxParamSet values;
    AfxParamSection* flare = values.FindSection("Flare");
    AfxParamSection* drops = values.FindSection("Drops");
    ASSERT_TRUE(flare && drops);
    AfxValue empty;
    ASSERT_TRUE(empty.Parse("", kAfxText));
    // Keys count slots from 1 and the array from 0, so "AddFlare3" is Flares[2] below.
    flare->SetValueAt(size_t(flare->GetSchema()->FindKey("AddFlare3_TxtName")), empty);
    drops->SetValueAt(size_t(drops->GetSchema()->FindKey("WaterDropName")), empty);
    AfxValue wrongType;
    ASSERT_TRUE(wrongType.Parse("7", kAfxInt));
    // The value is stored under a key that holds a real; the mismatch only matters when the set is
    // applied.
    flare->SetValueAt(size_t(flare->GetSchema()->FindKey("AddFlare3_Pos")), wrongType);

    Block block;
    // The slot gets contents of its own first, so that a cleared name and an untouched position
    // can be told apart from the defaults.
    std::strcpy(block.m_Flare.Flares[2].szName, "glow");
    block.m_Flare.Flares[2].fPos = 0.75f;
    values.ApplyTo(block);
    EXPECT_STREQ(block.m_Flare.Flares[2].szName, "");
    // The drop texture gets the same empty value as the sprite, yet keeps its default name: only
    // the flare slots can be emptied.
    EXPECT_EQ(block.m_Drops.WaterDropName, "waterdrop");
    // A value of another type than its key's is ignored.
    EXPECT_EQ(block.m_Flare.Flares[2].fPos, 0.75f);
}

// Compares each reflected group with the member it stands for, by key, type name and offset in a
// real block.
TEST(AfterEffectsBlock, IsReflectedWithItsThirteenGroupsAtTheirPlaces)
{
    ZUN::Metadata::Class* meta = ZUN::Metadata::FindClass("RenderLib::CXR_AfterEffectsConfig");
    ASSERT_NE(meta, nullptr);
    // Finding the class by name and asking the type itself must lead to the same object, not to
    // two equal descriptions.
    EXPECT_EQ(meta, Block::GetMetaClass());
    Block block;
    struct Case {
        const char* key;
        const char* group;
        const void* member;
    };
    // The order matters: entry i is compared with property i, and the checks after the loop fetch
    // rain, flare and mixer by the positions 8, 9 and 10. The three bloom groups sit inside
    // m_Bloom but are reflected as direct entries of the block.
    const Case cases[] = {
        {"Drops", "RenderLib::CXR_DropManager::WaterParamGroup", &block.m_Drops},
        {"Dirt", "RenderLib::CXR_DropManager::DirtParamGroup", &block.m_Dirt},
        {"Dof", "RenderLib::CXR_DepthOfField::SXR_Params", &block.m_Dof},
        {"Haze", "RenderLib::CXR_Fog::HazeParamGroup", &block.m_Haze},
        {"BloomParams", "RenderLib::CXR_Bloom::BloomParamGroup", &block.m_Bloom.m_Bloom},
        {"CLUT", "RenderLib::CXR_Bloom::CLUTParamGroup", &block.m_Bloom.m_CLUT},
        {"Luminance", "RenderLib::CXR_Bloom::LuminanceParamGroup", &block.m_Bloom.m_Luminance},
        {"MotionBlur", "RenderLib::CXR_MotionBlur::SXR_Params", &block.m_MotionBlur},
        {"Rain", "RenderLib::CXR_Rain::SXR_Params", &block.m_Rain},
        {"Flare", "RenderLib::CXR_Flare::SXR_Params", &block.m_Flare},
        {"AfxMixer", "RenderLib::CXR_AfxMixer::SXR_Params", &block.m_AfxMixer},
        {"Ssao", "RenderLib::CXR_Ssao::SXR_Params", &block.m_Ssao},
        {"Vignetting", "RenderLib::VignettingRenderSection::VignettingParams", &block.m_Vignetting},
    };
    // An assertion rather than an expectation, because the loop below fetches thirteen properties
    // by index.
    ASSERT_EQ(meta->GetPropertyCount(), 13);
    for (int i = 0; i < 13; ++i) {
        const ZUN::Metadata::Property* p = meta->GetPropertyAt(i);
        const Case& c = cases[i];
        EXPECT_STREQ(p->szName, c.key);
        EXPECT_EQ(p->eType, ZUN::Metadata::kTypeStruct) << c.key;
        ASSERT_NE(p->psStruct, nullptr) << c.key;
        EXPECT_STREQ(p->psStruct->GetName(), c.group);
        // Measured from the start of the whole block, also for the groups nested in m_Bloom.
        EXPECT_EQ(size_t(p->iOffset), OffsetIn(&block, c.member)) << c.key;
        EXPECT_EQ(ZUN::Metadata::FindClass(c.group), p->psStruct) << c.key;
    }

    // Inside the groups: the flare chain of 32 sprites, the mixer's one switch, and the rain
    // layers each under a key of its own.
    const ZUN::Metadata::Property* flares = meta->GetPropertyAt(9)->psStruct->FindProperty("Flares");
    ASSERT_NE(flares, nullptr);
    EXPECT_EQ(flares->iCardinality, 32);
    EXPECT_STREQ(flares->psStruct->GetName(), "RenderLib::CXR_Flare::Flare");
    // For a text the cardinality is the size of its character array, terminator included.
    EXPECT_EQ(flares->psStruct->FindProperty("szName")->iCardinality, 32);
    const ZUN::Metadata::Class* mixer = meta->GetPropertyAt(10)->psStruct;
    ASSERT_EQ(mixer->GetPropertyCount(), 1);
    // The mixer's enable member is reflected under this name, while camera data call it
    // "EffectActive"; the last test translates between the two.
    EXPECT_STREQ(mixer->GetPropertyAt(0)->szName, "DONOTMODIFY");
    const ZUN::Metadata::Class* rain = meta->GetPropertyAt(8)->psStruct;
    EXPECT_EQ(rain->GetPropertyCount(), 29);
    EXPECT_EQ(size_t(rain->FindProperty("vRainDistances_4")->iOffset),
              OffsetIn(&block.m_Rain, &block.m_Rain.RainDistances[3]));
    // The number in the key counts from 1, so "_2" is element 1, as "_4" above is element 3.
    EXPECT_EQ(size_t(rain->FindProperty("RainScales_2")->iOffset), OffsetIn(&block.m_Rain, &block.m_Rain.RainScales[1]));
    EXPECT_EQ(rain->FindProperty("RainScales_2")->eType, ZUN::Metadata::kTypeVector2);
    // The distances are reflected with a leading "v", so the plain spelling must find nothing.
    EXPECT_EQ(rain->FindProperty("RainDistances_4"), nullptr);

    // A path of member names reaches a real inside a group.
    const ZUN::Metadata::Property* at = nullptr;
    // The first part of the path names a group and the second a member in it; the result is the
    // member's address inside this very block, so a write through it would change the block.
    void* intensity = ZUN::Metadata::Class::GetValueByPath(meta, &block, "Rain/RainIntensity", &at);
    EXPECT_EQ(intensity, &block.m_Rain.RainIntensity);

    // The instancer makes default blocks.
    void* made = meta->GetInstancer()->Create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<Block*>(made)->m_Dirt.DirtDropName, "dirtdrop");
    EXPECT_TRUE(static_cast<Block*>(made)->m_AfxMixer.enable);
    // Create returns an untyped pointer, so the object goes back to the instancer that made it and
    // is not deleted here.
    meta->GetInstancer()->Destroy(made);
}

// Walks the schema instead of a fixed list, so a key added there without a reflected member fails
// here, with its section and name in the message.
TEST(AfterEffectGroups, EachGroupIsReflectedWithTheKeysCameraDataUses)
{
    // Every key of the schema names a reflected member of its group, so correction paths
    // and camera data agree.
    const AfterEffectsSchema& schema = AfterEffectsSchema::Get();
    const ZUN::Metadata::Class* meta = Block::GetMetaClass();
    for (size_t i = 0; i < schema.GetSectionCount(); ++i) {
        const AfxSchemaSection& section = schema.GetSection(i);
        const ZUN::Metadata::Property* group = meta->FindProperty(section.GetName());
        // The group's struct is dereferenced in the inner loop, so a missing group has to end the
        // test.
        ASSERT_NE(group, nullptr) << section.GetName();
        for (size_t k = 0; k < section.GetKeyCount(); ++k) {
            const char* key = section.GetKey(k).name;
            // The numbered slot keys have no member of the same name; those sprites are reflected
            // as the "Flares" array.
            if (std::strncmp(key, "AddFlare", 8) == 0) continue;
            const char* reflected = std::strcmp(key, "EffectActive") == 0 ? "DONOTMODIFY" : key;
            EXPECT_NE(group->psStruct->FindProperty(reflected), nullptr) << section.GetName() << "." << key;
        }
    }
}
