// The photo mode's colour grading and vignetting presets, read from a camera file's record and
// written into the frame's after-effect block by the behaviour the game's factory makes.
#include <gtest/gtest.h>

#include <cstring>

#include "game3d/graphic_component/cameras/GameCameraBehavFactory.h"
#include "game3d/graphic_component/cameras/PhotoModeExtraEffectBehaviour.h"
#include "libs/cameralib/cameras/StillCamera.h"
#include "libs/cameralib/core/BehaviourFactory.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/render/Camera.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"

namespace {

using Params = PhotoModeExtraEffectBehaviour::SXR_Params;

// The record as the camera library reads it from a camera file's behaviour element.
struct LoadedRecord {
    // Parses the text and keeps the record it describes. When any step fails, record stays null,
    // so the tests assert on Get before they use it.
    explicit LoadedRecord(const char* text)
    {
        CXR_XmlMng* xml = GetXmlManager();
        CXR_XmlDoc* doc = xml->Open("PhotoModeSet.xml", true);
        if (doc && xml->ParseText(doc, text, std::strlen(text)) && doc->GetRootElement()) {
            XmlMetadataSerializer loader;
            // The reader is asked for the base behaviour type; the class id in the text decides
            // which derived record is made. The cast back to the base is therefore enough here,
            // and Get does the checked step down.
            record = static_cast<cameralib::CXR_Behaviour::SXR_Params*>(
                loader.ReadRootObject(doc->GetRootElement(), cameralib::CXR_Behaviour::SXR_Params::GetMetaClass()));
        }
        // The document is closed as soon as the record is read; the tests use the record long
        // after that.
        if (doc) xml->Close(doc);
    }
    ~LoadedRecord()
    {
        // The record goes back through its own class's instancer, because its real type is derived
        // from the pointer's.
        if (record) record->GetMetaClass()->GetInstancer()->Destroy(record);
    }
    // Gives null both for a failed load and for a record of another class.
    const Params* Get() const { return dynamic_cast<const Params*>(record); }
    cameralib::CXR_Behaviour::SXR_Params* record = nullptr;
};

// Two textures and two vignetting presets, so 2 is the first choice past either list. The second
// preset names no Extent, which lets a test see that a default survives loading.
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
    // The semicolon in the attribute separates the names.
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
    // The behaviour refers to the loaded record itself and makes no copy, so the record must
    // outlive it.
    EXPECT_EQ(behaviour->GetParams(), loaded.record);
    EXPECT_EQ(behaviour->GetClutPresetCount(), 2u);
    EXPECT_EQ(behaviour->GetVignettingPresetCount(), 2u);
    // The behaviour goes back to the factory that made it, while the record remains with loaded.
    CXR_GameCameraBehavFactory::Instance().Destroy(made);
}

TEST(PhotoModeExtraEffect, TheChosenPresetsReachTheFrameAndAChoicePastAListLeavesItsPart)
{
    LoadedRecord loaded(kPhotoSet);
    ASSERT_NE(loaded.Get(), nullptr);
    PhotoModeExtraEffectBehaviour behaviour;
    // The behaviour is declared after loaded and so is destroyed before the record it points to.
    behaviour.Init(loaded.record);
    // The two choices are varied apart from each other: an index past one list must not stop the
    // other list's preset from being applied.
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
        // A fresh context per case, so nothing written by the case before can pass for this one's
        // result.
        cameralib::CameraContext context;
        context.afx.m_Bloom.m_CLUT.m_CLUTTexture = "Clut_Stage.dds";
        // The weight of 0.3 and the extent of 0.9 below mark the frame's own values; finding them
        // afterwards shows that the part was left alone.
        context.afx.m_Bloom.m_CLUT.m_fFirstTextureWeight = 0.3f;
        context.afx.m_Vignetting.Extent = 0.9f;
        behaviour.SetClutPreset(c.clut);
        behaviour.SetVignettingPreset(c.vignetting);
        behaviour.Apply(context);
        EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_CLUTTexture, c.texture ? c.texture : "Clut_Stage.dds");
        // With a preset the chosen table counts in full, weight 1, and takes no share from a
        // second one.
        EXPECT_FLOAT_EQ(context.afx.m_Bloom.m_CLUT.m_fFirstTextureWeight, c.texture ? 1.0f : 0.3f);
        // A chosen table is looked up: the frame's look-up is switched on with it.
        EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_bCLUTEnable, c.texture != nullptr);
        if (c.vignettingFromPreset) {
            // The index is within the list here, as the cases set vignettingFromPreset for choices
            // 0 and 1 alone.
            const auto& preset = loaded.Get()->m_VignetingPresets[c.vignetting];
            EXPECT_EQ(context.afx.m_Vignetting.VignettingActive, preset.VignettingActive);
            EXPECT_EQ(context.afx.m_Vignetting.Top, preset.Top);
            // Neither preset gives an Extent in the text, so this also shows that a preset's
            // defaulted values are written over the frame's.
            EXPECT_FLOAT_EQ(context.afx.m_Vignetting.Extent, preset.Extent);
        } else {
            EXPECT_FLOAT_EQ(context.afx.m_Vignetting.Extent, 0.9f);
        }
    }
}

TEST(PhotoModeExtraEffect, TheFramesLookUpComesBackWhenThePhotoCameraGoes)
{
    LoadedRecord loaded(kPhotoSet);
    ASSERT_NE(loaded.Get(), nullptr);
    PhotoModeExtraEffectBehaviour behaviour;
    behaviour.Init(loaded.record);
    cameralib::CameraContext context;
    context.afx.m_Bloom.m_CLUT.m_CLUTTexture = "Clut_Stage.dds";
    // A second table with a weight of 0.3 is a cross-fade in progress, which the photo preset has
    // to suspend and later give back whole.
    context.afx.m_Bloom.m_CLUT.m_CLUTSecondTexture = "Clut_Dusk.dds";
    context.afx.m_Bloom.m_CLUT.m_fFirstTextureWeight = 0.3f;
    // The frame's look-up is kept at this point, so it has to come before the first Apply that
    // overwrites it.
    behaviour.OnActivate(context);
    behaviour.SetClutPreset(1);
    behaviour.Apply(context);
    // Activated again while it is there: the frame's own look-up is still the one kept.
    behaviour.OnActivate(context);
    // If the second activation had kept the values anew, it would have stored the preset's table,
    // and the checks after OnDeactivate would find Clut_Sepia.dds.
    behaviour.Apply(context);
    EXPECT_TRUE(context.afx.m_Bloom.m_CLUT.m_bCLUTEnable);
    EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_CLUTTexture, "Clut_Sepia.dds");
    EXPECT_TRUE(context.afx.m_Bloom.m_CLUT.m_CLUTSecondTexture.empty()) << "no cross-fade to another table";
    behaviour.OnDeactivate(context);
    // The test never switched the look-up on itself, so off is the state to return to.
    EXPECT_FALSE(context.afx.m_Bloom.m_CLUT.m_bCLUTEnable);
    EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_CLUTTexture, "Clut_Stage.dds");
    EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_CLUTSecondTexture, "Clut_Dusk.dds");
    EXPECT_FLOAT_EQ(context.afx.m_Bloom.m_CLUT.m_fFirstTextureWeight, 0.3f);
    // A second leave without a return gives nothing back.
    context.afx.m_Bloom.m_CLUT.m_CLUTTexture = "Clut_Other.dds";
    // The kept values are used up by the first leave; giving them back again would overwrite what
    // the race has set since.
    behaviour.OnDeactivate(context);
    EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_CLUTTexture, "Clut_Other.dds");
}

// However the race's frame had its tone and motion blur, and whatever the corrections after the
// behaviour made of them the frame before, each photo frame starts from the colour look-up's own
// tone and a motion blur on at no strength that follows the camera, not the car; the frame's
// own come back when the photo camera goes.
TEST(PhotoModeExtraEffect, EachPhotoFrameStartsFromTheColourLookUpsOwnToneAndAnUnsmearedCameraBlur)
{
    LoadedRecord loaded(kPhotoSet);
    ASSERT_NE(loaded.Get(), nullptr);
    PhotoModeExtraEffectBehaviour behaviour;
    behaviour.Init(loaded.record);
    cameralib::CameraContext context;
    // A reference into the context, so the checks below see what the behaviour writes there.
    RenderLib::CXR_Bloom::CLUTParamGroup& c = context.afx.m_Bloom.m_CLUT;
    // A default-made group serves as the expected tone, so the test does not depend on the default
    // numbers themselves.
    const RenderLib::CXR_Bloom::CLUTParamGroup own;
    c.m_fExposure = 7.5f;
    c.m_fGamma = 3.0f;
    c.m_fContrastNoLight = 0.9f;
    RenderLib::CXR_MotionBlur::SXR_Params& blur = context.afx.m_MotionBlur;
    blur.m_bActive = false;
    blur.m_bTargetModeSpeed = true;
    blur.m_fStrength = 0.125f;
    // The one motion blur value here that the behaviour must not touch, checked in each frame.
    blur.m_fMaxVelocity = 0.5f;
    // Not yet activated: the tone is the frame's, whatever it is.
    behaviour.Apply(context);
    EXPECT_FLOAT_EQ(c.m_fExposure, 7.5f);
    EXPECT_FLOAT_EQ(blur.m_fStrength, 0.125f);
    EXPECT_FALSE(blur.m_bActive);
    behaviour.OnActivate(context);
    // Several frames are needed to see a build-up: without a fresh start, exposure would grow 1.5
    // times and blur strength by 0.025 with each pass.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        behaviour.Apply(context);
        EXPECT_FLOAT_EQ(c.m_fExposure, own.m_fExposure);
        EXPECT_FLOAT_EQ(c.m_fContrast, own.m_fContrast);
        EXPECT_FLOAT_EQ(c.m_fGamma, own.m_fGamma);
        EXPECT_FLOAT_EQ(c.m_fDesat, own.m_fDesat);
        EXPECT_FLOAT_EQ(c.m_fLuminosity, own.m_fLuminosity);
        EXPECT_FLOAT_EQ(c.m_fContrastNoLight, own.m_fContrastNoLight);
        // The blur is on at strength 0, so a correction that adds to the strength takes effect
        // without any smear of its own beforehand.
        EXPECT_TRUE(blur.m_bActive);
        EXPECT_FALSE(blur.m_bTargetModeSpeed);
        EXPECT_FLOAT_EQ(blur.m_fStrength, 0.0f);
        // The rest of the frame's motion blur stays as the race had it.
        EXPECT_FLOAT_EQ(blur.m_fMaxVelocity, 0.5f);
        // What the sliders' corrections make of the frame after the behaviour.
        c.m_fExposure *= 1.5f;
        c.m_fContrast *= 1.5f;
        c.m_fGamma *= 0.5f;
        c.m_fDesat = 1.0f;
        c.m_fContrastNoLight = 2.0f;
        blur.m_fStrength += 0.025f;
    }
    // The loop's last corrections are still in the context here, so the values checked below must
    // come from those kept at activation.
    behaviour.OnDeactivate(context);
    EXPECT_FLOAT_EQ(c.m_fExposure, 7.5f);
    EXPECT_FLOAT_EQ(blur.m_fStrength, 0.125f);
    EXPECT_FALSE(blur.m_bActive);
    EXPECT_TRUE(blur.m_bTargetModeSpeed);
    // Gamma was halved in every pass; 3 is the value from before the photo camera.
    EXPECT_FLOAT_EQ(c.m_fGamma, 3.0f);
    EXPECT_FLOAT_EQ(c.m_fContrastNoLight, 0.9f);
}

TEST(PhotoModeExtraEffect, AnEmptyTextureNameLeavesTheFramesGrading)
{
    LoadedRecord loaded(kPhotoSet);
    ASSERT_NE(loaded.Get(), nullptr);
    // The cast is allowed because the record was created as a non-const object; Get merely shows
    // it as const.
    auto* record = const_cast<Params*>(loaded.Get());
    // The list keeps its two entries, so index 0 is still a valid choice, only one with no name.
    record->m_PresetClutTextures[0].clear();
    PhotoModeExtraEffectBehaviour behaviour;
    behaviour.Init(record);
    cameralib::CameraContext context;
    context.afx.m_Bloom.m_CLUT.m_CLUTTexture = "Clut_Stage.dds";
    behaviour.Apply(context);
    EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_CLUTTexture, "Clut_Stage.dds");
    // Without a record there is nothing to choose from.
    PhotoModeExtraEffectBehaviour bare;
    // A behaviour without Init must answer with empty lists and let Apply pass without a record.
    EXPECT_EQ(bare.GetClutPresetCount(), 0u);
    bare.Apply(context);
    EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_CLUTTexture, "Clut_Stage.dds");
}

TEST(PhotoModeExtraEffect, EachLookUpTextureJoinsTheCameraTexturesOnceInTheOrderOfTheirIds)
{
    Params record;
    // The list has a repeated name and an empty one: four entries that make three different ids.
    for (const char* name : {"Clut_Sepia.dds", "", "Clut_Neutral.dds", "Clut_Sepia.dds"})
        record.m_PresetClutTextures.PushBack(ZUN::TString(name));
    PhotoModeExtraEffectBehaviour behaviour;
    behaviour.Init(&record);
    cameralib::CameraContext context;
    const uint64_t before = ZUN::Hash64("AnotherCamerasTexture");
    // An id from elsewhere is already there, so the new ones have to be merged in and not just
    // written to an empty list.
    context.AddTextureId(before);
    behaviour.CollectResources(context);
    behaviour.CollectResources(context); // applied again: nothing new
    // Written in the list's order, not sorted by id, so membership and order are checked
    // separately below.
    const uint64_t expected[] = {before, ZUN::Hash64("Clut_Sepia.dds"), ZUN::Hash64("Clut_Neutral.dds"),
                                 ZUN::CObjectId::kEmpty}; // the empty name's fixed id
    // One earlier id plus three different names, although five were offered in the first pass and
    // four more in the second.
    ASSERT_EQ(context.GetTextureIds().Count(), 4u);
    for (uint64_t id : expected) EXPECT_TRUE(context.HasTextureId(id)) << std::hex << id;
    // A strict less-than between neighbours rules out duplicates as well as disorder.
    for (size_t i = 1; i < context.GetTextureIds().Count(); ++i)
        EXPECT_LT(context.GetTextureIds()[i - 1], context.GetTextureIds()[i]) << "ascending, " << i;
    PhotoModeExtraEffectBehaviour unset;
    unset.CollectResources(context); // no record: nothing
    EXPECT_EQ(context.GetTextureIds().Count(), 4u);
}

TEST(PhotoModeExtraEffect, TheCameraTreeCollectsTheTexturesOfTheSetItShowsWhenItReachesTheEngineCamera)
{
    using namespace cameralib;
    // The current behaviour factory is shared by the whole program, so the earlier one is
    // remembered and put back.
    CXR_BehaviourFactory* previous = CXR_BehaviourFactory::GetCurrent();
    CXR_BehaviourFactory::SetCurrent(&CXR_GameCameraBehavFactory::Instance());
    // Declared before the manager, so the records are still there when the manager and its cameras
    // are destroyed.
    CXR_CameraMng::SXR_Params params;
    auto* photo = MemNew<CXR_CameraSet::SXR_Params>();
    photo->SetName("PhotoModeSet");
    auto* effect = MemNew<Params>();
    effect->m_PresetClutTextures.PushBack(ZUN::TString("Clut_Sepia.dds"));
    // The behaviour belongs to the set and not to the camera inside it, so it must be reached on
    // the way down to the shown camera.
    photo->AddBehaviour(effect);
    auto* still = MemNew<CXR_StillCamera::SXR_Params>();
    still->SetName("NoMovement");
    photo->AddEntry(still);
    auto* race = MemNew<CXR_StillCamera::SXR_Params>();
    race->SetName("Bumper");
    // Entered first, so the race camera is the one shown before anything is selected.
    params.AddEntry(race);
    params.AddEntry(photo);
    CXR_CameraMng manager;
    manager.SetParams(&params);
    manager.Initialise();
    // The game's factory has to be current up to this call, or the photo effect's record would not
    // become its behaviour.
    manager.AttachBehaviours(&manager);
    // Restored before the first ASSERT, since a failing one leaves the test at once and later
    // tests would get the wrong factory.
    CXR_BehaviourFactory::SetCurrent(previous);

    ZUN::CCamera view;
    const uint64_t sepia = ZUN::Hash64("Clut_Sepia.dds");
    manager.UpdateFrame(CameraFrameInput(&view, nullptr, 0.02f));
    EXPECT_FALSE(manager.GetContext().HasTextureId(sepia)) << "the race camera shows no photo preset";
    CXR_Camera* photoSet = manager.FindCamera("PhotoModeSet");
    ASSERT_NE(photoSet, nullptr);
    // Selecting the inner camera is enough: the path also makes the photo set current in the
    // manager above it.
    CXR_CameraSet::SelectPath(static_cast<CXR_CameraSet*>(photoSet)->GetEntry(0));
    // The selection takes effect in a frame update, so the textures are looked at after another
    // one.
    manager.UpdateFrame(CameraFrameInput(&view, nullptr, 0.02f));
    EXPECT_TRUE(manager.GetContext().HasTextureId(sepia)) << "the photo set's behaviour, above its camera";
}
