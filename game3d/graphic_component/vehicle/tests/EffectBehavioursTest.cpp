// The car's wheel shadows and shaking bones: each tyre's contact fed to the wheel occlusion
// in the wheel order of the car or bike, hidden with the car; chains of up to four objects
// swinging more the further along they are, with phases from their shared generator.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/EffectBehaviour.h"
#include "game3d/graphic_component/vehicle/VibrationBehaviour.h"
#include "libs/genericlib/RandomUnitFloatB.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/WheelOcclusion.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Engine.h"

#include <fstream>

using namespace GCLib;
using ZUN::GVector3;

namespace {

// Holds a component with a real wheel occlusion in it, so the tests can read the vertices that
// EffectBehaviour causes to be filled. The fixture owns the items and tyres, because the behaviour
// is handed plain pointers to them.
class Effect : public ::testing::Test {
protected:
    void SetUp() override
    {
        BufferControllersManager::Instance().Start(&threads, 256);
        ZUN::IFileSystem::MountDefaultFileSystem();
        // The options belong to the shared XML manager, so they are saved here and put back in
        // TearDown; otherwise the parse option would reach other tests in the same run.
        options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        const std::string path = QelTest::TempFolder() + "EffectOcclusion.xml";
        // ZBias is 0 so that a scene's depth bias can be recognised when it replaces this one.
        const std::string xml = "<WheelOcclusionParams Sizes=\"0.3, 0.4\" FrontLeftUV=\"0.25, 0.25\" "
                                "RearRightUV=\"0.75, 0.75\" Alpha=\"200\" Height=\"0\" ZBias=\"0\" "
                                "TextureFile=\"None.dds\"/>";
        {
            std::ofstream file(path, std::ios::binary);
            file.write(xml.data(), std::streamsize(xml.size()));
        }
        occlusion = new CWheelOcclusion();
        // One sample an instance: each wheel fed fills one instance, and the last is kept.
        std::string why;
        ASSERT_TRUE(occlusion->Init(&engine, 0, 8, path.c_str(), &why)) << why;
        // The occlusion must be on the component before a behaviour is initialised, since
        // Initialize is where the behaviour looks for it.
        owner.AddObject3d(occlusion.Get(), "WheelOcclusion");
    }
    void TearDown() override
    {
        GetXmlManager()->SetOptions(options);
        BufferControllersManager::Instance().Stop();
    }
    // Makes an item that bears the wheel's name and holds one object under the given tag. Another
    // tag than TYRE gives a wheel whose tyre cannot be found.
    GraphicItem* Wheel(EffectBehaviour& b, const char* name, const char* tag = "TYRE")
    {
        items.push_back(std::make_unique<GraphicItem>());
        GraphicItem* item = items.back().get();
        item->SetName(name);
        ZUN::TRef<ZUN::CObject3d> tyre(new ZUN::CObject3d());
        tyre->SetId(++nextId);
        item->AddObject(tyre.Get(), tag);
        kept.push_back(tyre);
        b.AddItem(item);
        return item;
    }
    // The hash of the name ties the record to the item of the same name. The tests use x as a
    // label, so the order of the fed wheels can be read from their positions.
    static BehaviourInputVehicle::WheelInput& Input(BehaviourInputVehicle& in, const char* name, float x)
    {
        BehaviourInputVehicle::WheelInput w;
        w.m_uiWheelId = ZUN::Hash64(name);
        w.m_vPoint = GVector3{x, 0.35f, 0};
        w.m_fRadius = 0.35f;
        in.Wheels.PushBack(w);
        return in.Wheels.Back();
    }
    // The x of each wheel fed this frame, in order (one instance per wheel).
    std::vector<float> Fed()
    {
        std::vector<float> xs;
        // Each wheel fills four vertices. The mean x of the first and the last is the middle of
        // the quad, which is the x given to Input.
        const auto& v = occlusion->GetCpuVertices();
        for (uint32_t i = 0; i < occlusion->GetFilledInstances(); ++i)
            xs.push_back(0.5f * (v[i * 4].position[0] + v[i * 4 + 3].position[0]));
        return xs;
    }

    // Members are destroyed from the last to the first, so the engine and the threads outlive the
    // component, the occlusion and the objects.
    ZUN::CThreadManager threads;
    ZUN::CEngine engine{ZUN::SEngineParams{}};
    GraphicComponent owner;
    ZUN::TRef<CWheelOcclusion> occlusion;
    std::vector<std::unique_ptr<GraphicItem>> items;
    std::vector<ZUN::TRef<ZUN::CObject3d>> kept;
    uint64_t nextId = 100;
    uint32_t options = 0;
};

TEST_F(Effect, WheelsAreFedInTheOrderOfTheirCountTwoWheelsAsABike)
{
    EffectBehaviour effect;
    // The names of the car and of the bike are all registered at once, so only the number of
    // wheels in the input decides which set is used.
    for (const char* n : {"FrontLeftWheel", "FrontRightWheel", "RearLeftWheel", "RearRightWheel", "FrontWheel", "RearWheel"})
        Wheel(effect, n);
    ASSERT_TRUE(effect.Initialize(&owner));
    ASSERT_EQ(effect.GetWheelOcclusion(), occlusion.Get());
    // Two wheels are fed as front, rear; three or four as front left, front right, rear left, rear
    // right, whatever the order of the records. In the last case three records select the car's
    // names, so FrontWheel and RearWheel match none of them and only x = 3 is fed.
    const struct {
        std::vector<std::pair<const char*, float>> wheels;
        std::vector<float> fed;
    } cases[] = {
        {{{"RearWheel", 2}, {"FrontWheel", 1}}, {1, 2}},
        {{{"RearLeftWheel", 3}, {"FrontRightWheel", 2}, {"FrontLeftWheel", 1}}, {1, 2, 3}},
        {{{"RearRightWheel", 4}, {"RearLeftWheel", 3}, {"FrontRightWheel", 2}, {"FrontLeftWheel", 1}}, {1, 2, 3, 4}},
        {{{"FrontWheel", 1}, {"RearWheel", 2}, {"FrontLeftWheel", 3}}, {3}},
    };
    for (const auto& c : cases) {
        BehaviourInputVehicle in;
        // Without this flag no wheel is fed at all.
        in.m_bFlag2 = true;
        for (const auto& w : c.wheels) Input(in, w.first, w.second);
        occlusion->UploadVertices();
        effect.Update(&in);
        EXPECT_EQ(Fed(), c.fed) << c.wheels.size() << " wheels";
        EXPECT_TRUE(occlusion->IsDataReady());
    }
}

TEST_F(Effect, AWheelWhoseItemHasNoTyreIsSkipped)
{
    EffectBehaviour effect;
    // The item is found by its name, but its object is tagged RIM. The front wheel is passed over
    // and the rear one must still be fed.
    Wheel(effect, "FrontWheel", "RIM");
    Wheel(effect, "RearWheel");
    ASSERT_TRUE(effect.Initialize(&owner));
    BehaviourInputVehicle in;
    in.m_bFlag2 = true;
    Input(in, "FrontWheel", 1);
    Input(in, "RearWheel", 2);
    effect.Update(&in);
    EXPECT_EQ(Fed(), (std::vector<float>{2}));
}

TEST_F(Effect, HiddenCarsHideTheShadowAndWithoutTheSecondFlagNoWheelIsFed)
{
    EffectBehaviour effect;
    Wheel(effect, "FrontWheel");
    Wheel(effect, "RearWheel");
    ASSERT_TRUE(effect.Initialize(&owner));
    RenderLib::SceneEnvSettings scene;
    scene.WheelOcclusion.DepthBias = 0.125f;
    BehaviourInputVehicle in;
    in.SceneSettings = &scene;
    Input(in, "FrontWheel", 1);
    Input(in, "RearWheel", 2);
    in.m_bHidden = true;
    effect.Update(&in);
    EXPECT_TRUE(occlusion->IsHidden());
    in.m_bHidden = false;
    // Cleared by hand, so that a true value after the next Update could only have been set by that
    // Update.
    occlusion->SetDataReady(false);
    effect.Update(&in);
    EXPECT_FALSE(occlusion->IsHidden());
    EXPECT_FALSE(occlusion->IsDataReady()) << "the second flag clear: nothing fed, nothing marked";
    EXPECT_EQ(occlusion->GetFilledInstances(), 0u);
    // The scene already asks for 0.125, yet the bias stays at 0: it is taken over only when wheels
    // are fed.
    EXPECT_FLOAT_EQ(occlusion->GetOcclusionBias(), 0.0f);
    in.m_bFlag2 = true;
    effect.Update(&in);
    EXPECT_TRUE(occlusion->IsDataReady());
    EXPECT_FLOAT_EQ(occlusion->GetOcclusionBias(), 0.125f) << "the scene's depth bias";
    // The car itself is still visible in the input, so the hiding comes from Reset alone.
    effect.Reset();
    EXPECT_TRUE(occlusion->IsHidden());

    // A component without an occlusion is a normal case: Initialize succeeds, and Update and Reset
    // have to cope with the null pointer.
    GraphicComponent bare;
    EffectBehaviour without;
    ASSERT_TRUE(without.Initialize(&bare));
    EXPECT_EQ(without.GetWheelOcclusion(), nullptr);
    without.Update(&in);
    without.Reset();
}

class Vibration : public ::testing::Test {
protected:
    void SetUp() override { BufferControllersManager::Instance().Start(&threads, 256); }
    void TearDown() override { BufferControllersManager::Instance().Stop(); }
    // Stacks the objects one unit apart along Y, object k at height k. Its entry index is its
    // place in the chain and also its distance from the root, which the swing test relies on.
    GraphicItem* Chain(VibrationBehaviour& b, int objects)
    {
        items.push_back(std::make_unique<GraphicItem>());
        GraphicItem* item = items.back().get();
        item->SetName(("Chain" + std::to_string(items.size())).c_str());
        for (int i = 0; i < objects; ++i) {
            ZUN::TRef<ZUN::CObject3d> o(new ZUN::CObject3d());
            o->SetId(++nextId);
            ZUN::GMatrix at = ZUN::GMatrix::IDENTITY;
            at.SetTranslation(GVector3{0, float(i), 0});
            o->SetLocalMatrix(at);
            item->AddObject(o.Get(), "");
            kept.push_back(o);
        }
        b.AddItem(item);
        return item;
    }
    ZUN::CThreadManager threads;
    GraphicComponent owner;
    std::vector<std::unique_ptr<GraphicItem>> items;
    std::vector<ZUN::TRef<ZUN::CObject3d>> kept;
    uint64_t nextId = 0;
};

TEST_F(Vibration, EachFurtherBoneOfAChainSwingsOneMoreStepAndOnlyTheFirstFour)
{
    VibrationBehaviour v;
    GraphicItem* one = Chain(v, 1);
    GraphicItem* five = Chain(v, 5);
    ASSERT_TRUE(v.Initialize(&owner));
    auto& bones = v.GetBones();
    // There is one record per chain and not per object, in the order the items were added, so
    // bones[1] is the chain of five.
    ASSERT_EQ(bones.size(), 2u);
    EXPECT_FLOAT_EQ(bones[1].m_Frequency, 50.0f);
    EXPECT_FLOAT_EQ(bones[1].m_Amplitude, 0.005f);
    // Set after Initialize, which draws a phase of its own and would overwrite this one. At time 0
    // the frequency has no effect and sin(pi/2) = 1, so the swing is the full amplitude.
    bones[1].m_Phase = float(M_PI / 2);
    bones[1].m_Amplitude = 0.1f;
    BehaviourInput in;
    in.m_fTime1 = 0.0f;
    v.Update(&in);
    const ZUN::GMatrix* still = BufferController::Get(one->GetEntry(0).object)->GetBufferedMatrix(0);
    ASSERT_NE(still, nullptr);
    EXPECT_TRUE(still->Equals(one->GetEntry(0).object->GetLocalMatrix())) << "a chain of one never moves";
    for (int k = 0; k < 5; ++k) {
        // The behaviour writes buffered matrices and leaves the local ones as rest placement. With
        // the amplitude of 0.1, the objects 0 to 3 turn by 0, 0.1, 0.2 and 0.3 radians.
        const ZUN::GMatrix* m = BufferController::Get(five->GetEntry(size_t(k)).object)->GetBufferedMatrix(0);
        if (k == 4) {
            EXPECT_EQ(m, nullptr) << "the fifth object is never moved";
            continue;
        }
        ASSERT_NE(m, nullptr);
        // Turned about X by k steps of the amplitude (sin of the phase is 1).
        EXPECT_NEAR(std::atan2(m->m[1][2], m->m[1][1]), 0.1f * float(k), 1e-5f) << k;
        // The turn follows the rest placement: the bone keeps its distance from the chain's root.
        EXPECT_NEAR(std::hypot(m->m[3][1], m->m[3][2]), float(k), 1e-5f) << k;
    }
}

TEST_F(Vibration, PhasesComeFromTheSharedGeneratorAndChangeAtEveryInitialisation)
{
    // The generator's state is shared by all the behaviours, so it is put back to the seed;
    // otherwise the result would depend on the tests that ran before.
    VibrationBehaviour::PhaseState() = VibrationBehaviour::kPhaseSeed;
    VibrationBehaviour a, b;
    Chain(a, 2);
    Chain(b, 2);
    ASSERT_TRUE(a.Initialize(&owner));
    ASSERT_TRUE(b.Initialize(&owner));
    uint32_t expected = 0x6223649Du;
    // These draws must follow the order of the Initialize calls: one number for the single chain
    // of a, then one for that of b.
    const float first = RandomUnitFloatB(&expected);
    const float second = RandomUnitFloatB(&expected);
    EXPECT_FLOAT_EQ(a.GetBones()[0].m_Phase, first);
    EXPECT_FLOAT_EQ(b.GetBones()[0].m_Phase, second);
    EXPECT_NE(first, second);
    // Initialising again replaces the chain's phase with the third number of the sequence instead
    // of repeating the first.
    ASSERT_TRUE(a.Initialize(&owner));
    EXPECT_FLOAT_EQ(a.GetBones()[0].m_Phase, RandomUnitFloatB(&expected));
    // Equal states prove that exactly three numbers were drawn, with no hidden extra draw.
    EXPECT_EQ(VibrationBehaviour::PhaseState(), expected);
}

TEST(VibratingBones, AreReflectedWithTheirThreeTunings)
{
    const ZUN::Metadata::Class* meta = VibrationBehaviour::VibratingBones::GetMetaClass();
    ASSERT_NE(meta, nullptr);
    // The count together with the three names found below rules out any further reflected
    // property.
    EXPECT_EQ(meta->GetPropertyCount(), 3);
    for (const char* name : {"m_Frequency", "m_Amplitude", "m_Phase"}) EXPECT_NE(meta->FindProperty(name), nullptr) << name;
}

} // namespace
