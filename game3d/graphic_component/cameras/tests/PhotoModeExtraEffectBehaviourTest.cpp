// The photo mode's colour grading and vignetting presets, read from a camera file's record and
// written into the frame's after-effect block by the behaviour the game's factory makes.
#include <gtest/gtest.h>

#include <cstring>

#include "game3d/graphic_component/cameras/GameCameraBehavFactory.h"
#include "game3d/graphic_component/cameras/PhotoModeExtraEffectBehaviour.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"

namespace {

using Params = PhotoModeExtraEffectBehaviour::SXR_Params;

// The record as the camera library reads it from a camera file's behaviour element.
struct LoadedRecord {
    explicit LoadedRecord(const char* text)
    {
        CXR_XmlMng* xml = GetXmlManager();
        CXR_XmlDoc* doc = xml->Open("PhotoModeSet.xml", true);
        if (doc && xml->ParseText(doc, text, std::strlen(text)) && doc->GetRootElement()) {
            XmlMetadataSerializer loader;
            record = static_cast<cameralib::CXR_Behaviour::SXR_Params*>(
                loader.ReadRootObject(doc->GetRootElement(), cameralib::CXR_Behaviour::SXR_Params::GetMetaClass()));
        }
        if (doc) xml->Close(doc);
    }
    ~LoadedRecord()
    {
        if (record) record->GetMetaClass()->GetInstancer()->Destroy(record);
    }
    const Params* Get() const { return dynamic_cast<const Params*>(record); }
    cameralib::CXR_Behaviour::SXR_Params* record = nullptr;
};

constexpr const char* kPhotoSet = R"(<m_oBehaviours m_uiClassId="PhotoModeExtraEffectBehaviour"
        m_PresetClutTextures="Clut_Neutral.dds;Clut_Sepia.dds">
    <m_VignetingPresets VignettingActive="false"/>
    <m_VignetingPresets VignettingActive="true" Rectangular="true" Top="true" Start="0.25"/>
</m_oBehaviours>)";

} // namespace

TEST(PhotoModeExtraEffect, TheGameFactoryMakesItFromItsCameraFileRecord)
{
    LoadedRecord loaded(kPhotoSet);
    ASSERT_NE(loaded.Get(), nullptr) << "the record is known by its class name";
    ASSERT_EQ(loaded.Get()->m_PresetClutTextures.Count(), 2u);
    EXPECT_EQ(loaded.Get()->m_PresetClutTextures[1], "Clut_Sepia.dds");
    ASSERT_EQ(loaded.Get()->m_VignetingPresets.Count(), 2u);
    // A preset starts as the render library's default: what the file leaves out keeps it.
    const RenderLib::VignettingRenderSection::VignettingParams defaults;
    EXPECT_FLOAT_EQ(loaded.Get()->m_VignetingPresets[1].Extent, defaults.Extent);
    EXPECT_FLOAT_EQ(loaded.Get()->m_VignetingPresets[1].Start, 0.25f);

    cameralib::CXR_Behaviour* made = CXR_GameCameraBehavFactory::Instance().Create(loaded.record);
    auto* behaviour = dynamic_cast<PhotoModeExtraEffectBehaviour*>(made);
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->GetParams(), loaded.record);
    EXPECT_EQ(behaviour->GetClutPresetCount(), 2u);
    EXPECT_EQ(behaviour->GetVignettingPresetCount(), 2u);
    CXR_GameCameraBehavFactory::Instance().Destroy(made);
}

TEST(PhotoModeExtraEffect, TheChosenPresetsReachTheFrameAndAChoicePastAListLeavesItsPart)
{
    LoadedRecord loaded(kPhotoSet);
    ASSERT_NE(loaded.Get(), nullptr);
    PhotoModeExtraEffectBehaviour behaviour;
    behaviour.Init(loaded.record);
    struct Case {
        uint32_t clut;
        uint32_t vignetting;
        const char* texture;  // null: the frame's own stays
        bool vignettingFromPreset;
    } cases[] = {
        {1, 1, "Clut_Sepia.dds", true},
        {0, 0, "Clut_Neutral.dds", true},
        {2, 1, nullptr, true},
        {1, 2, "Clut_Sepia.dds", false},
        {7, 9, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clut << " " << c.vignetting);
        cameralib::CameraContext context;
        context.afx.m_Bloom.m_CLUT.m_CLUTTexture = "Clut_Stage.dds";
        context.afx.m_Bloom.m_CLUT.m_fFirstTextureWeight = 0.3f;
        context.afx.m_Vignetting.Extent = 0.9f;
        behaviour.SetClutPreset(c.clut);
        behaviour.SetVignettingPreset(c.vignetting);
        behaviour.Apply(context);
        EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_CLUTTexture, c.texture ? c.texture : "Clut_Stage.dds");
        EXPECT_FLOAT_EQ(context.afx.m_Bloom.m_CLUT.m_fFirstTextureWeight, c.texture ? 1.0f : 0.3f);
        if (c.vignettingFromPreset) {
            const auto& preset = loaded.Get()->m_VignetingPresets[c.vignetting];
            EXPECT_EQ(context.afx.m_Vignetting.VignettingActive, preset.VignettingActive);
            EXPECT_EQ(context.afx.m_Vignetting.Top, preset.Top);
            EXPECT_FLOAT_EQ(context.afx.m_Vignetting.Extent, preset.Extent);
        } else {
            EXPECT_FLOAT_EQ(context.afx.m_Vignetting.Extent, 0.9f);
        }
    }
}

TEST(PhotoModeExtraEffect, AnEmptyTextureNameLeavesTheFramesGrading)
{
    LoadedRecord loaded(kPhotoSet);
    ASSERT_NE(loaded.Get(), nullptr);
    auto* record = const_cast<Params*>(loaded.Get());
    record->m_PresetClutTextures[0].clear();
    PhotoModeExtraEffectBehaviour behaviour;
    behaviour.Init(record);
    cameralib::CameraContext context;
    context.afx.m_Bloom.m_CLUT.m_CLUTTexture = "Clut_Stage.dds";
    behaviour.Apply(context);
    EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_CLUTTexture, "Clut_Stage.dds");
    // Without a record there is nothing to choose from.
    PhotoModeExtraEffectBehaviour bare;
    EXPECT_EQ(bare.GetClutPresetCount(), 0u);
    bare.Apply(context);
    EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_CLUTTexture, "Clut_Stage.dds");
}
