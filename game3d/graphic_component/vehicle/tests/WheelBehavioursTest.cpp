// The wheel behaviours: car tyres turn and scale at the wheel centre, brakes follow at the
// hub unless too far in detail, surface variants switch, car and bike wheels blur with
// speed, bike discs scroll their textures, the fork damper stretches, and the wheel items
// follow the input's wheel count.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/gclib/OwnedGraphicComponent.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/BlurWheelBehaviour.h"
#include "game3d/graphic_component/vehicle/BlurWheelBikeBehaviour.h"
#include "game3d/graphic_component/vehicle/WheelBehaviour.h"
#include "game3d/graphic_component/vehicle/WheelBikeBehaviour.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/ControllerManager.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

using namespace GCLib;
using ZUN::GMatrix;
using ZUN::GVector3;

namespace {

// The stage shared by the wheel tests. A test builds items with Item, adds them to a behaviour
// before Initialize, describes the wheels with AddWheel and calls Update. It then reads the
// results where the behaviour left them: matrices in the objects' buffer controllers through
// Buffered, and material parameters in the owner's store through Pending. No frame is run in
// between.
class Wheels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager and the material store both work with threads, so TearDown stops them, in
        // reverse order, before the fixture's members are destroyed.
        BufferControllersManager::Instance().Start(&threads, 1024);
        owner.GetMaterialStore()->StartSync(&threads);
    }
    void TearDown() override
    {
        owner.GetMaterialStore()->StopSync();
        BufferControllersManager::Instance().Stop();
    }

    // An item of one object per tag text, each object with a buffer controller.
    GraphicItem* Item(const std::string& name, const std::vector<std::string>& tags)
    {
        // The items are held by pointer, so the raw pointers handed to tests and behaviours stay
        // valid when the vector grows.
        items.push_back(std::make_unique<GraphicItem>());
        GraphicItem* item = items.back().get();
        item->SetName(name.c_str());
        // Objects go in by the order of the tags, so GetEntry(i) is the object of tags[i]; the
        // tests pick their parts by that index.
        for (const std::string& tag : tags) item->AddObject(NewObject(), tag.c_str());
        return item;
    }
    ZUN::CObject3d* NewObject(ZUN::CObject3d* made = nullptr)
    {
        ZUN::TRef<ZUN::CObject3d> object(made ? made : new ZUN::CObject3d());
        // Ids count up from 1 and are unique within a test, which lets a texture scroll name its
        // object by id.
        object->SetId(++nextId);
        // The fixture keeps a reference of its own; the local one ends with this call, and the
        // caller gets a bare pointer.
        kept.push_back(object);
        return object.Get();
    }
    // A material of the owner's store with the parameter, on a mesh of the object.
    int32_t Material(ZUN::CObject3d* object, uint32_t parameter, uint32_t bytes = 4)
    {
        ZUN::TRef<ZUN::Material> m(new ZUN::Material());
        const float initial[4] = {0.2f, 0.4f, 0.6f, 0.8f};
        // With the default 4 bytes the parameter is a single float, 0.2. With 16 bytes it takes
        // all four, so a colour starts with alpha 0.8.
        m->AddParam(ZUN::Graphics::ParamSemantic::FromId(parameter), bytes, initial);
        // The mesh puts the material on the object, where a behaviour can find it. The
        // registration below gives the id under which the store and Pending know it.
        object->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(m.Get())).Get());
        materials.push_back(m);
        return owner.GetMaterialStore()->RegisterMaterial(m.Get());
    }
    const MaterialStore::Value* Pending(int32_t material, uint32_t parameter)
    {
        return owner.GetMaterialStore()->FindParameterPendingValue(material, parameter);
    }
    static BehaviourInputVehicle::WheelInput& AddWheel(BehaviourInputVehicle& in, const char* item)
    {
        BehaviourInputVehicle::WheelInput w;
        // A wheel is tied to its item by the hash of the item's name, so the text here must equal
        // the name given to Item.
        w.m_uiWheelId = ZUN::Hash64(item);
        in.Wheels.PushBack(w);
        // The reference leads to the element inside Wheels, so a test fills in the wheel in place.
        // The tests finish with one wheel before they add the next.
        return in.Wheels.Back();
    }
    // Gives null both when the object has no controller and when nothing is buffered in matrix
    // slot 0, so null means that no matrix was written.
    static const GMatrix* Buffered(const ZUN::CObject3d* object)
    {
        const BufferController* c = BufferController::Get(object);
        return c ? c->GetBufferedMatrix(0) : nullptr;
    }

    ZUN::CThreadManager threads;
    OwnedGraphicComponent<CXR_BaseVehicle> owner;
    std::vector<std::unique_ptr<GraphicItem>> items;
    std::vector<ZUN::TRef<ZUN::CObject3d>> kept;
    std::vector<ZUN::TRef<ZUN::Material>> materials;
    uint64_t nextId = 0;
};

TEST_F(Wheels, EachBehaviourIsMadeByItsClassId)
{
    const struct {
        uint32_t id;
    } cases[] = {{0xCB1C1593u}, {0x56376FF6u}, {0x3F59DC20u}, {0x24D9AF40u}};
    for (const auto& c : cases) {
        // The deleter hands the object back through MemDeleteObject, also when the assertion below
        // leaves the test early.
        std::unique_ptr<GraphicBehaviourInterface, void (*)(GraphicBehaviourInterface*)> made(
            CreateBehaviour(c.id), [](GraphicBehaviourInterface* b) { MemDeleteObject(b); });
        ASSERT_NE(made, nullptr) << std::hex << c.id;
        EXPECT_EQ(made->GetClassId(), c.id);
    }
}

TEST_F(Wheels, TheCarTyreTurnsAboutItsAxleScaledToThePhysicsWheelAtTheCentre)
{
    WheelBehaviour wheels;
    GraphicItem* fl = Item("FrontLeftWheel", {"TYRE", "BRAKE"});
    wheels.AddItem(fl);
    ASSERT_TRUE(wheels.Initialize(&owner));
    BehaviourInputVehicle in;
    auto& w = AddWheel(in, "FrontLeftWheel");
    // A quarter turn, with a radius ratio of 0.33 / 0.3 = 1.1 as the tyre's scale.
    w.m_fSpinAngle = float(M_PI / 2);
    w.m_fRadius = 0.33f;
    w.m_fModelRadius = 0.3f;
    // Centre and hub differ in x, 1.0 against 0.9, so a part placed at the wrong one of the two
    // fails the comparison.
    w.m_vCentre = GVector3{1.0f, 0.3f, 2.0f};
    w.m_vHub = GVector3{0.9f, 0.3f, 2.0f};
    w.m_mRotation.RotationZ(0.25f);
    wheels.Update(&in);

    const GMatrix* tyre = Buffered(fl->GetEntry(0).object);
    ASSERT_NE(tyre, nullptr);
    // Rows are the axes and the last row is the position. A quarter turn about x takes y to z and
    // z to -y, each 1.1 long. The wheel's rotation of 0.25 leaves no trace in the tyre.
    const float expected[4][4] = {{1.1f, 0, 0, 0}, {0, 0, 1.1f, 0}, {0, -1.1f, 0, 0}, {1.0f, 0.3f, 2.0f, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(tyre->m[r][c], expected[r][c], 1e-5f) << r << "," << c;
    const GMatrix* brake = Buffered(fl->GetEntry(1).object);
    ASSERT_NE(brake, nullptr);
    // The brake takes the rotation as it is, without the spin or the 1.1 scale, and just its
    // position is replaced.
    GMatrix hub = w.m_mRotation;
    hub.SetTranslation(w.m_vHub);
    EXPECT_TRUE(brake->Equals(hub)) << "the wheel's steering and suspension, at the hub";
}

// More parts than one batch of matrix writes holds: every tyre and brake still takes its
// own wheel's matrix.
TEST_F(Wheels, EveryWheelOfALongCarMovesItsOwnParts)
{
    WheelBehaviour wheels;
    // One wheel more than a batch makes 2 x (kMatrixBatch + 1) matrices, so the writes overflow a
    // batch whether tyres and brakes are counted together or apart.
    constexpr int kWheels = int(WheelBehaviour::kMatrixBatch) + 1;
    std::vector<GraphicItem*> parts;
    for (int i = 0; i < kWheels; ++i) {
        parts.push_back(Item("Wheel" + std::to_string(i), {"TYRE", "BRAKE"}));
        wheels.AddItem(parts.back());
    }
    ASSERT_TRUE(wheels.Initialize(&owner));
    BehaviourInputVehicle in;
    for (int i = 0; i < kWheels; ++i) {
        auto& w = AddWheel(in, ("Wheel" + std::to_string(i)).c_str());
        // Equal radii give a scale of 1, which leaves the position as the thing to tell parts
        // apart.
        w.m_fModelRadius = w.m_fRadius = 0.3f;
        // x carries the wheel's number, and y tells a tyre (1) from a brake (2), so a matrix sent
        // to another wheel or part shows. These small whole numbers are exact as floats, hence the
        // exact comparisons.
        w.m_vCentre = GVector3{float(i), 1.0f, 0.0f};
        w.m_vHub = GVector3{float(i), 2.0f, 0.0f};
    }
    wheels.Update(&in);
    for (int i = 0; i < kWheels; ++i) {
        const GMatrix* tyre = Buffered(parts[size_t(i)]->GetEntry(0).object);
        const GMatrix* brake = Buffered(parts[size_t(i)]->GetEntry(1).object);
        ASSERT_NE(tyre, nullptr) << i;
        ASSERT_NE(brake, nullptr) << i;
        EXPECT_EQ(tyre->m[3][0], float(i)) << i;
        EXPECT_EQ(tyre->m[3][1], 1.0f) << i;
        EXPECT_EQ(brake->m[3][0], float(i)) << i;
        EXPECT_EQ(brake->m[3][1], 2.0f) << i;
    }
}

TEST_F(Wheels, ABrakeBufferedBeyondLevelTwoStaysWhileItsTyreTurns)
{
    WheelBehaviour wheels;
    GraphicItem* fl = Item("FrontLeftWheel", {"TYRE", "BRAKE"});
    wheels.AddItem(fl);
    ASSERT_TRUE(wheels.Initialize(&owner));
    BehaviourInputVehicle in;
    auto& w = AddWheel(in, "FrontLeftWheel");
    w.m_vHub = GVector3{5, 5, 5};
    // Level 3 comes first, while the brake has no matrix yet; after level 2 had written one, its
    // absence could not be checked as plainly.
    for (int32_t level : {3, 2}) {
        ZUN::CObject3d* brakeObject = fl->GetEntry(1).object;
        BufferControllersManager::Instance().SynchronizeAll();
        // The level goes into the slot the level-of-detail behaviours write. It is set after
        // SynchronizeAll, so it is still a buffered value when Update looks at it.
        BufferController::Get(brakeObject)->SetValue(level, BufferController::kValueLod);
        w.m_fSpinAngle += 0.5f;
        wheels.Update(&in);
        EXPECT_NE(Buffered(fl->GetEntry(0).object), nullptr) << "the tyre turns at every level";
        // The limit includes 2: the brake moves at level 2 and is left alone at 3.
        EXPECT_EQ(Buffered(brakeObject) != nullptr, level <= 2) << level;
    }
}

TEST_F(Wheels, TheChosenSurfaceVariantIsShownAndTheOthersHidden)
{
    WheelBehaviour wheels;
    std::vector<GraphicItem*> variants;
    // The items are made in the order of kVariantNames, so variants[i] is the item
    // BindSurfaceVariant(i) should choose.
    for (const char* name : WheelBehaviour::kVariantNames) variants.push_back(Item(name, {"", ""}));
    for (GraphicItem* v : variants) wheels.AddItem(v);
    ASSERT_TRUE(wheels.Initialize(&owner));
    auto hidden = [](const GraphicItem* item) {
        return IsObjectHidden(item->GetEntry(0).object) && IsObjectHidden(item->GetEntry(1).object);
    };
    // Initialize alone hides each variant, before one has been chosen and before the first update.
    for (GraphicItem* v : variants) EXPECT_TRUE(hidden(v)) << v->GetName();
    EXPECT_EQ(wheels.BindSurfaceVariant(3), variants[3]);
    BehaviourInputVehicle in;
    wheels.Update(&in);
    // An update shows variant 3 and leaves the rest hidden; the lambda calls an item hidden when
    // both its objects are.
    for (size_t i = 0; i < variants.size(); ++i) EXPECT_EQ(hidden(variants[i]), i != 3) << i;
    in.m_bHidden = true;
    wheels.Update(&in);
    EXPECT_TRUE(hidden(variants[3])) << "the variant follows the vehicle's hidden flag";

    // With no variant items added there is nothing to choose, and binding returns null for both
    // indices.
    WheelBehaviour bare;
    ASSERT_TRUE(bare.Initialize(&owner));
    EXPECT_EQ(bare.BindSurfaceVariant(1), nullptr);
    EXPECT_EQ(bare.BindSurfaceVariant(7), nullptr);
}

// A variant object that could be given no buffer controller when its variant was chosen is
// given one at a later update, and then follows the hidden flag like the others.
TEST_F(Wheels, AVariantObjectLeftWithoutAControllerGetsOneLater)
{
    // The controller factory is registered for the whole process, so it must be put back even when
    // an assertion ends the test early. Otherwise the tests that run afterwards would get no
    // buffer controllers.
    struct FactoryBack {
        ~FactoryBack() { BufferController::RegisterClass(); }
    } restore;
    // A factory that returns null stands for a failed creation. It is in place before the objects
    // are made, so none of them gets a controller beforehand.
    ZUN::ControllerManager::Register(BufferController::kControllerId, [] { return static_cast<ZUN::CController*>(nullptr); });
    WheelBehaviour wheels;
    GraphicItem* variant = Item(WheelBehaviour::kVariantNames[2], {"", ""});
    wheels.AddItem(variant);
    ASSERT_TRUE(wheels.Initialize(&owner));
    // Choosing the variant succeeds although its objects have no controllers; the first update
    // cannot make them either.
    ASSERT_EQ(wheels.BindSurfaceVariant(2), variant);
    BehaviourInputVehicle in;
    wheels.Update(&in);
    ASSERT_EQ(BufferController::Get(variant->GetEntry(0).object), nullptr);
    // With the real factory back, the next update makes the controllers without the variant being
    // bound again.
    BufferController::RegisterClass();
    wheels.Update(&in);
    for (size_t k = 0; k < variant->GetObjectCount(); ++k) {
        const BufferController* c = BufferController::Get(variant->GetEntry(k).object);
        ASSERT_NE(c, nullptr) << k;
        ASSERT_NE(c->GetBufferedValue(BufferController::kValueHidden), nullptr) << k;
        // A buffered 0 means shown: the late controller receives the current hidden flag in the
        // same update that creates it.
        EXPECT_EQ(*c->GetBufferedValue(BufferController::kValueHidden), 0) << k;
    }
}

TEST_F(Wheels, TheWheelItemsAreRebuiltWhenTheWheelCountChanges)
{
    WheelBehaviour wheels;
    const char* names[4] = {"FrontLeftWheel", "FrontRightWheel", "RearLeftWheel", "RearRightWheel"};
    for (const char* n : names) wheels.AddItem(Item(n, {"TYRE"}));
    ASSERT_TRUE(wheels.Initialize(&owner));
    BehaviourInputVehicle in;
    for (const char* n : names) AddWheel(in, n);
    wheels.Update(&in);
    // The first update counts as a change, from no wheels to four.
    EXPECT_TRUE(wheels.WereWheelsRebound());
    EXPECT_EQ(wheels.GetWheelItemCount(), 4u);
    EXPECT_EQ(wheels.GetWheelEntries().size(), 4u);
    wheels.Update(&in);
    EXPECT_FALSE(wheels.WereWheelsRebound()) << "the same count keeps the items";
    BehaviourInputVehicle two;
    // The input's order rules: RearLeftWheel was the third item added but becomes wheel 0 here.
    AddWheel(two, "RearLeftWheel");
    AddWheel(two, "Unknown");
    wheels.Update(&two);
    EXPECT_TRUE(wheels.WereWheelsRebound());
    // The unknown wheel still takes a place, holding null, so the index of a wheel item stays the
    // index of its input wheel. Code that walks the wheel items has to expect null.
    ASSERT_EQ(wheels.GetWheelItemCount(), 2u);
    EXPECT_EQ(wheels.GetWheelItem(0)->GetName(), "RearLeftWheel");
    EXPECT_EQ(wheels.GetWheelItem(1), nullptr) << "a wheel no item names is not animated";
    EXPECT_EQ(wheels.GetWheelEntries()[0].wheelId, ZUN::Hash64("RearLeftWheel"));
}

TEST_F(Wheels, CarBlurBlendsFromSpeedTwentyToSixtyFiveInEitherDirection)
{
    BlurWheelBehaviour blur;
    // The tags name the corners in the order front left, front right, rear left, rear right, so
    // m[c] is the material of corner c.
    GraphicItem* variant = Item("WheelGrav", {"FRONT,LEFT", "FRONT,RIGHT", "REAR,LEFT", "REAR,RIGHT"});
    int32_t m[4];
    for (int c = 0; c < 4; ++c) m[c] = Material(variant->GetEntry(size_t(c)).object, BlurWheelBehaviour::kBlurParameter);
    blur.AddItem(variant);
    ASSERT_TRUE(blur.Initialize(&owner));
    blur.BindSurfaceVariant(3);
    // Binding the variant gathers the materials of each corner's object, one apiece here.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(blur.GetWheelEntry(size_t(c)).materials, std::vector<int32_t>{m[c]});

    // The blend is (|speed| - 20) / 45, held between 0 and 1: 42.5 gives 22.5 / 45 = 0.5, 10 gives
    // 0, and -80 counts as 80 and gives 1.
    const struct {
        float speed;
        float blend;
    } cases[] = {{10, 0}, {20, 0}, {42.5f, 0.5f}, {65, 1}, {-80, 1}};
    for (const auto& c : cases) {
        BehaviourInputVehicle in;
        // The rear right wheel comes first in the input but is corner 3, so a corner must find its
        // wheel by id and not by position.
        AddWheel(in, "RearRightWheel").m_fSpinSpeed = c.speed;
        AddWheel(in, "FrontLeftWheel").m_fSpinSpeed = 0;
        AddWheel(in, "FrontRightWheel").m_fSpinSpeed = 0;
        AddWheel(in, "RearLeftWheel").m_fSpinSpeed = 0;
        blur.Update(&in);
        const MaterialStore::Value* rr = Pending(m[3], BlurWheelBehaviour::kBlurParameter);
        ASSERT_NE(rr, nullptr);
        EXPECT_NEAR(rr->GetFloat(0), c.blend, 1e-5f) << c.speed;
    }
    // Only the corners below the input's wheel count are looked at.
    BehaviourInputVehicle two;
    // With two wheels, corners 0 and 1 are visited. Corner 3 is passed over although its wheel is
    // in the input, so m[3] keeps the 1.0 of the last case instead of the 0 that speed 10 would
    // give. Corner 0 finds its wheel and goes to 1.0.
    AddWheel(two, "RearRightWheel").m_fSpinSpeed = 10;
    AddWheel(two, "FrontLeftWheel").m_fSpinSpeed = 65;
    blur.Update(&two);
    EXPECT_FLOAT_EQ(Pending(m[3], BlurWheelBehaviour::kBlurParameter)->GetFloat(0), 1.0f);
    EXPECT_FLOAT_EQ(Pending(m[0], BlurWheelBehaviour::kBlurParameter)->GetFloat(0), 1.0f);
    blur.BindSurfaceVariant(4);
    EXPECT_EQ(blur.GetWheelEntry(3).materials, std::vector<int32_t>{m[3]}) << "a missing variant changes nothing";
}

// A bike wheel with one sharp and one blurred object, each with a diffuse colour.
class BikeBlur : public Wheels {
protected:
    void Build(bool remote = false)
    {
        // The owner gets its vehicle before Initialize, so the behaviour can see whether the bike
        // is remote; a remote one ends up with blending off.
        vehicle.Remote = remote;
        owner.SetOwner(&vehicle);
        wheel = Item("RearWheel", {"SHARP", "BLURRED", "UV_SHIFTED"});
        sharpAlpha = Material(wheel->GetEntry(0).object, BlurWheelBikeBehaviour::kDiffuseParameter, 16);
        blurredAlpha = Material(wheel->GetEntry(1).object, BlurWheelBikeBehaviour::kDiffuseParameter, 16);
        disc = Material(wheel->GetEntry(2).object, BlurWheelBikeBehaviour::kUvParameter, 16);
        blur.AddItem(wheel);
        // The scroll names its object by id. Its last two values are the shift in V, -0.25, and
        // the speed that must be passed for it, 20.
        blur.AddUvScroll(ZUN::CObjectId::FromHash(wheel->GetEntry(2).object->GetId()), 0, 0, 0, -0.25f, 20);
        ASSERT_TRUE(blur.Initialize(&owner));
    }
    // Runs one update with a single wheel at the given speed and returns the blur state: 1 is
    // sharp, 2 is blurred, 3 is blending. The behaviour remembers its state between calls, so the
    // order of steps matters.
    uint32_t Step(float speed)
    {
        in.Wheels.Clear();
        AddWheel(in, "RearWheel").m_fSpinSpeed = speed;
        blur.Update(&in);
        return blur.GetBlurEntries().at(0).state;
    }
    bool SharpShown() const { return !IsObjectHidden(wheel->GetEntry(0).object); }
    bool BlurredShown() const { return !IsObjectHidden(wheel->GetEntry(1).object); }

    CXR_BaseVehicle vehicle;
    BlurWheelBikeBehaviour blur;
    BehaviourInputVehicle in;
    GraphicItem* wheel = nullptr;
    int32_t sharpAlpha = -1, blurredAlpha = -1, disc = -1;
};

TEST_F(BikeBlur, SpeedsChooseSharpBlendingOrBlurredWheels)
{
    Build();
    // At 21 the blur amount is 0.05, and that little still counts as sharp. At 30 the state
    // becomes 3, but this first blending update leaves the objects as the sharp state had them.
    const struct {
        float speed;
        uint32_t state;
        bool sharp, blurred;
    } cases[] = {{10, 1, true, false}, {21, 1, true, false}, {30, 3, true, false}, {45, 2, false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(Step(c.speed), c.state) << c.speed;
        EXPECT_EQ(SharpShown(), c.sharp) << c.speed;
        EXPECT_EQ(BlurredShown(), c.blurred) << c.speed;
    }
    // The amount fits a ramp from 20 to 40: (21 - 20) / 20 = 0.05, and speed 30 gives 0.5.
    EXPECT_NEAR(BlurWheelBikeBehaviour::BlurAmount(21), 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(BlurWheelBikeBehaviour::BlurAmount(-30), 0.0f) << "backwards is sharp";
    // Blending applies from the update after the state became 3.
    Step(10);
    EXPECT_EQ(Step(30), 3u);
    EXPECT_EQ(Step(30), 3u);
    EXPECT_TRUE(SharpShown());
    EXPECT_TRUE(BlurredShown());
    const MaterialStore::Value* a = Pending(sharpAlpha, BlurWheelBikeBehaviour::kDiffuseParameter);
    const MaterialStore::Value* b = Pending(blurredAlpha, BlurWheelBikeBehaviour::kDiffuseParameter);
    ASSERT_TRUE(a && b);
    // Half of 255 is 127.5, cut to 127 for the blurred wheel. The sharp one takes the remaining
    // 128, so the two alphas add up to 1.
    EXPECT_NEAR(a->GetFloat(3), 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(b->GetFloat(3), 127.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(a->GetFloat(0), 0.2f) << "the colour itself is kept";
}

TEST_F(BikeBlur, ARemoteBikeDoesNotBlendSoBlendingLeavesVisibilityAlone)
{
    Build(true);
    EXPECT_FALSE(blur.IsBlendEnabled());
    // This step sets the visibility that the rest of the test relies on: sharp shown, blurred
    // hidden.
    Step(10);
    Step(30);
    // The state still becomes 3 on a remote bike. What is missing is the blending itself, so even
    // a second update does not show the blurred object.
    EXPECT_EQ(Step(30), 3u);
    EXPECT_TRUE(SharpShown());
    EXPECT_FALSE(BlurredShown());
}

TEST_F(BikeBlur, TheDiscShiftsItsTextureWhenPassingTheThresholdAndBack)
{
    Build();
    // The speeds cross 20 in both directions. Staying above it, from 21 to 30, must not shift the
    // texture again, or the offset would reach -0.5; dropping to 15 takes the shift back to
    // exactly 0.
    const struct {
        float speed;
        float offsetV;
    } cases[] = {{10, 0}, {19, 0}, {21, -0.25f}, {30, -0.25f}, {15, 0}, {25, -0.25f}};
    for (const auto& c : cases) {
        Step(c.speed);
        EXPECT_FLOAT_EQ(blur.GetUvScroll(0).offsetV, c.offsetV) << c.speed;
        const MaterialStore::Value* uv = Pending(disc, BlurWheelBikeBehaviour::kUvParameter);
        ASSERT_NE(uv, nullptr);
        // The parameter holds four floats; the first stays at 1 and the last carries the V offset.
        EXPECT_FLOAT_EQ(uv->GetFloat(0), 1.0f);
        EXPECT_FLOAT_EQ(uv->GetFloat(3), c.offsetV) << c.speed;
    }
}

TEST_F(Wheels, TheForkDamperStretchesByTheRatioOfItsMountsDistance)
{
    WheelBikeBehaviour bike;
    GraphicItem* front = Item("FrontWheel", {"DAMPER", "DAMPER_DUMMY", "TYRE"});
    ZUN::CObject3d* damper = front->GetEntry(0).object;
    ZUN::CObject3d* dummy = front->GetEntry(1).object;
    GMatrix at = GMatrix::IDENTITY;
    at.SetTranslation(GVector3{0, -0.5f, 0});
    // The dummy's own matrix gives the resting distance, 0.5 from the damper at the origin, so it
    // has to be set before the behaviour measures it.
    dummy->SetLocalMatrix(at);
    bike.AddItem(front);
    ASSERT_TRUE(bike.Initialize(&owner));
    BehaviourInputVehicle in;
    AddWheel(in, "FrontWheel");
    bike.Update(&in);
    ASSERT_EQ(bike.GetWheelParts().size(), 1u);
    ASSERT_EQ(bike.GetWheelParts()[0].links.size(), 1u);
    EXPECT_FLOAT_EQ(bike.GetWheelParts()[0].links[0].restLength, 0.5f);
    const GMatrix* rest = Buffered(damper);
    ASSERT_NE(rest, nullptr);
    // At rest the ratio is 0.5 / 0.5 = 1, so the damper is not stretched.
    EXPECT_NEAR(rest->m[1][1], 1.0f, 1e-5f);

    at.SetTranslation(GVector3{0, -1.0f, 0});
    // The mount moves in its buffer, not in its local matrix. The behaviour has to read the
    // buffered place for the current length, 1.0, while the resting length stays 0.5, which gives
    // the ratio 2.
    BufferController::Get(dummy)->SetMatrix(at, 0);
    bike.Update(&in);
    const GMatrix* stretched = Buffered(damper);
    ASSERT_NE(stretched, nullptr);
    EXPECT_NEAR(stretched->m[1][1], 2.0f, 1e-5f) << "Y stretched by 2";
    EXPECT_NEAR(stretched->m[0][0], 1.0f, 1e-5f);
    EXPECT_NEAR(stretched->m[2][2], 1.0f, 1e-5f);
}

TEST_F(Wheels, BikePartsSteerSpinAndFollowTheHubKeepingTheirOwnPlace)
{
    WheelBikeBehaviour bike;
    GraphicItem* front = Item("FrontWheel", {"HANDLE", "TYRE", "FRONT_SUSP"});
    GMatrix own = GMatrix::IDENTITY;
    own.SetTranslation(GVector3{0, 1, 0.5f});
    // All three parts start at the same place, so the differences checked below come from their
    // tags alone.
    for (size_t i = 0; i < 3; ++i) front->GetEntry(i).object->SetLocalMatrix(own);
    bike.AddItem(front);
    ASSERT_TRUE(bike.Initialize(&owner));
    BehaviourInputVehicle in;
    auto& w = AddWheel(in, "FrontWheel");
    w.m_mRotation.RotationZ(0.3f);
    w.m_fSpinAngle = float(M_PI);
    w.m_vHub = GVector3{0, 0.4f, 1.2f};
    bike.Update(&in);
    // The handle takes the wheel's rotation but stays at its own place, not at the hub.
    GMatrix handle = w.m_mRotation;
    handle.SetTranslation(GVector3{0, 1, 0.5f});
    EXPECT_TRUE(Buffered(front->GetEntry(0).object)->Equals(handle));
    const GMatrix* tyre = Buffered(front->GetEntry(1).object);
    // Half a turn about x makes this cos(pi) = -1. With the steering of 0.3 mixed in it would be
    // about -0.955, so the tyre takes the spin alone, and it keeps its own z of 0.5.
    EXPECT_NEAR(tyre->m[1][1], -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(tyre->m[3][2], 0.5f);
    const GMatrix* hub = Buffered(front->GetEntry(2).object);
    // The suspension part gives up its own y and z, 1 and 0.5, for those of the hub, 0.4 and 1.2.
    EXPECT_FLOAT_EQ(hub->m[3][1], 0.4f);
    EXPECT_FLOAT_EQ(hub->m[3][2], 1.2f);
}

} // namespace
