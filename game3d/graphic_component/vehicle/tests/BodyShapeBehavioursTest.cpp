// What the damage does to the body's shape and parts in the graphics: skins bound to the
// nearest physics bones take the skeleton's offsets on change; items shown or hidden by the
// car's visibility, its cockpit view and its fallen parts; render textures of the 2D manager
// replacing component textures.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/vehicle/DeformationBehaviour.h"
#include "game3d/graphic_component/vehicle/DetachedPartSwitchBehaviour.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "game3d/graphic_component/vehicle/Textures2DObserverBehaviour.h"
#include "game3d/graphic_component/vehicle/tests/SurfaceTestSupport.h"
#include "libs/gamelib/BaseVehicle.h"
#include "game/components/DeformableSkeletonState.h"
#include "platform/engine/Variant.h"
#include "platform/render/Engine.h"
#include "platform/render/Skeleton.h"
#include "platform/render/SkinController.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldManager.h"

using namespace GCLib;
using surfacetest::Car;

namespace {

// Gives the behaviour its physics side from plain public fields: a test writes bones, offsets and
// the changed flag straight into the state, and clearing withState makes the getter return null,
// as for a source that has no skeleton state.
class Skeleton : public DeformationSource {
public:
    DeformableSkeletonState* GetDeformableSkeletonState() override { return withState ? &state : nullptr; }
    ZUN::GVector3 GetSkeletonOffset() const override { return offset; }
    DeformableSkeletonState state;
    ZUN::GVector3 offset;
    bool withState = true;
};

// A skinned object whose skeleton's joints stand at the given x positions.
ZUN::CObject3d* SkinnedObject(Car& car, const char* name, const std::vector<float>& jointsX)
{
    ZUN::CObject3d* object = car.Object(name, {});
    ZUN::TRef<ZUN::CSkeleton> skeleton(new ZUN::CSkeleton(uint32_t(jointsX.size())));
    for (uint32_t k = 0; k < jointsX.size(); ++k) {
        ZUN::TRef<ZUN::CObject3d> joint(new ZUN::CObject3d());
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        // The translation sits in the last row of the matrix, so row 3, column 0 is the joint's x.
        m.m[3][0] = jointsX[k];
        joint->SetLocalMatrix(m);
        skeleton->SetJoint(k, joint.Get(), ZUN::GMatrix::IDENTITY);
        // The local reference ends with this pass of the loop; the car's list holds another, so
        // the joint lives at least as long as the car.
        car.objects.push_back(joint);
    }
    auto* skin = new ZUN::SkinController();
    skin->AddSkeleton(skeleton.Get());
    object->AddController(skin);
    return object;
}

} // namespace

TEST(DeformationBehaviour, EachPhysicsBoneDrivesTheNearestSkinBoneTheLowerOnATie)
{
    Car car;
    Skeleton source;
    source.state.boneCount = 3;
    source.state.restPositions = {{0.0f, 0, 0}, {1.5f, 0, 0}, {3.9f, 0, 0}};
    source.offset = {0.5f, 0.0f, 0.0f}; // the bones sit at 0.5, 2 and 4.4
    ZUN::CObject3d* door = SkinnedObject(car, "DOOR", {1.0f, 3.0f, 4.0f});
    ZUN::CObject3d* wing = SkinnedObject(car, "WING", {9.0f, 0.0f});
    ZUN::DeformableSkinnedObjectList list = {ZUN::TRef<ZUN::DeformableSkinnedObject>(new ZUN::DeformableSkinnedObject(door)),
                                             ZUN::TRef<ZUN::DeformableSkinnedObject>(new ZUN::DeformableSkinnedObject(wing))};
    DeformationBehaviour behaviour;
    // The item also carries an object that has no entry in the deformable list. It must not become
    // a target, which is why the count below is two and not three.
    behaviour.AddItem(car.Item("Body", "", {{door, ""}, {car.Object("UNLISTED", {}), ""}, {wing, ""}}));
    ASSERT_TRUE(behaviour.Initialize(&car.owner));
    behaviour.SetDeformationSource(&source);
    // Binding happens in this call, with the source already set. The map is indexed by physics
    // bone and holds joint indices: bone 2 rests at 3.9, the offset makes it 4.4, and that is 0.4
    // from joint 2 but 1.4 from joint 1, so entry 2 is 2.
    behaviour.SetDeformables(&list);
    // 0.5 is nearer 1 than anything; 2 is as near 1 as 3: the lower index; 4.4 nearest 4.
    EXPECT_EQ(list[0]->GetBoneMap(), (std::vector<int32_t>{0, 0, 2}));
    EXPECT_EQ(list[0]->GetOwnerList(), &list);
    // Two joints against three bones: the wing is a target without a map, and binding stops.
    ASSERT_EQ(behaviour.GetTargetCount(), 2u);
    EXPECT_TRUE(list[1]->GetBoneMap().empty());
    // The count is read just before the null list is passed, so the two checks after it show that
    // null neither drops the bound targets nor changes the references held on them.
    const int32_t refs = list[0]->GetRefCount();
    behaviour.SetDeformables(nullptr);
    EXPECT_EQ(behaviour.GetTargetCount(), 2u);
    EXPECT_EQ(list[0]->GetRefCount(), refs);
}

TEST(DeformationBehaviour, OffsetsAreCopiedOnChangeAndAfterAReset)
{
    Car car;
    Skeleton source;
    source.state.boneCount = 1;
    source.state.restPositions = {{0, 0, 0}};
    source.state.offsets = {{0.1f, 0.2f, 0.3f, 0.0f}};
    ZUN::CObject3d* door = SkinnedObject(car, "DOOR", {0.0f});
    ZUN::DeformableSkinnedObjectList list = {ZUN::TRef<ZUN::DeformableSkinnedObject>(new ZUN::DeformableSkinnedObject(door))};
    DeformationBehaviour behaviour;
    behaviour.AddItem(car.Item("Body", "", {{door, ""}}));
    ASSERT_TRUE(behaviour.Initialize(&car.owner));
    behaviour.SetDeformationSource(&source);
    behaviour.SetDeformables(&list);
    // The changed flag has not been raised yet, so binding followed by an update must not ask for
    // a redraw, although the state already holds a non-zero offset.
    behaviour.Update(nullptr);
    EXPECT_EQ(list[0]->GetRedrawCount(), 0u);
    source.state.changed = 1;
    behaviour.Update(nullptr);
    // The update consumes the flag. Left at 1 it would make the next update copy and redraw the
    // same offsets again.
    EXPECT_EQ(source.state.changed, 0);
    EXPECT_FLOAT_EQ(list[0]->GetBoneOffset(0).y, 0.2f);
    // A reset zeroes the skin's offsets while the flag stays 0, so the next update could not tell
    // from the flag that a copy is due. The behaviour has to remember the reset itself, and y
    // returns to 0.2.
    behaviour.Reset();
    EXPECT_FLOAT_EQ(list[0]->GetBoneOffset(0).y, 0.0f);
    behaviour.Update(nullptr);
    EXPECT_FLOAT_EQ(list[0]->GetBoneOffset(0).y, 0.2f);
    // Taken after the copy that followed the reset; an equal count one update later shows that
    // this copy was made once and is not repeated on each frame.
    const uint32_t redraws = list[0]->GetRedrawCount();
    behaviour.Update(nullptr);
    EXPECT_EQ(list[0]->GetRedrawCount(), redraws);
    // Without a state nothing moves; a reset still rests the skins.
    source.withState = false;
    // The flag is raised while the getter returns null, so a redraw here would mean that the
    // update had gone on without a state to read.
    source.state.changed = 1;
    behaviour.Update(nullptr);
    EXPECT_EQ(list[0]->GetRedrawCount(), redraws);
}

namespace {

// Looks at the first entry alone, which is enough because the items tested below hold a single
// object.
bool Shown(const GraphicItem* item) { return !IsObjectHidden(item->GetEntry(0).object); }

} // namespace

TEST(DetachedPartSwitchBehaviour, ShownByVisibilityCockpitViewAndFallenParts)
{
    struct Case {
        const char* tags;
        bool property; // the object has "ATTACHED"
        int attached;
        bool hidden;     // the input's hidden flag
        bool vehicle;    // the owner is a car body
        bool cockpitView;
        bool shown;
    };
    // The first row shows that an item with neither tag stays hidden even when the car is visible.
    // The last two rows carry both tags: with the car hidden and seen from outside, a fallen part
    // (attached 0) is enough to show the item, an attached one is not.
    const Case cases[] = {
        {"", false, 0, false, true, false, false},
        {"COCKPIT_VISIBLE", false, 0, true, false, false, true},   // not a car body: always shown
        {"COCKPIT_VISIBLE", false, 0, true, true, true, true},     // seen from the cockpit
        {"COCKPIT_VISIBLE", false, 0, true, true, false, false},   // a hidden car seen from outside
        {"DETACHED_VISIBLE", true, 0, true, true, false, true},    // fallen off: shown while hidden
        {"DETACHED_VISIBLE", true, 1, true, true, false, false},
        {"DETACHED_VISIBLE", false, 0, true, true, false, false},  // no property: follows H
        {"DETACHED_VISIBLE", false, 0, false, true, false, true},
        {"COCKPIT_VISIBLE,DETACHED_VISIBLE", true, 0, true, true, false, true},
        {"COCKPIT_VISIBLE,DETACHED_VISIBLE", true, 1, true, true, false, false},
    };
    for (const Case& c : cases) {
        Car car;
        GraphicComponentVehicle body;
        CXR_BaseVehicle vehicle;
        // The cockpit view is set on the vehicle, which the behaviour can reach only through the
        // body component. Rows whose vehicle column is false hand it the car's plain owner
        // instead.
        vehicle.CockpitView = c.cockpitView;
        body.SetOwner(&vehicle);
        ZUN::CObject3d* object = car.Object("PART", {});
        if (c.property) object->SetProperty("ATTACHED", ZUN::GVariant::FromInt(c.attached));
        GraphicItem* item = car.Item("Part", c.tags, {{object, ""}});
        DetachedPartSwitchBehaviour behaviour;
        behaviour.AddItem(item);
        // The cast gives both branches of the conditional one pointer type.
        ASSERT_TRUE(behaviour.Initialize(c.vehicle ? static_cast<GraphicComponentInterface*>(&body) : &car.owner));
        BehaviourInput input;
        input.m_bHidden = c.hidden;
        behaviour.Update(&input);
        EXPECT_EQ(Shown(item), c.shown) << c.tags << " attached " << c.attached << " hidden " << c.hidden;
        // The vehicle is declared after the body and so is destroyed before it; clearing the owner
        // keeps the body from holding a pointer to a dead vehicle.
        body.SetOwner(nullptr);
    }
}

namespace {

// Records the textures the behaviour hands to its component.
class TextureOwner : public GraphicComponent {
public:
    // Calls are kept in order and are not passed on to the base class. A null texture is recorded
    // like any other, so the removal of a replacement can be checked too.
    void ReplaceTexture(const ZUN::CObjectId& id, ZUN::Object* texture) override { replaced.emplace_back(id.Get64(), texture); }
    std::vector<std::pair<uint64_t, ZUN::Object*>> replaced;
};

class Manager2d : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        manager = dynamic_cast<CXR_Z2dManager*>(ZUN::CWorldManager::Create(CXR_Z2dManager::kClassId));
        ASSERT_NE(manager, nullptr);
        // The manager is kept in a raw pointer, so the fixture takes its own reference here and
        // gives it back in TearDown, before the engine that Init received is destroyed.
        ZUN::ObjectRef::AddRef(manager);
        ASSERT_TRUE(manager->Init(engine.get()));
        manager->CreateCamera();
    }
    void TearDown() override
    {
        ZUN::ObjectRef::Release(manager);
        engine.reset();
    }
    std::unique_ptr<ZUN::CEngine> engine;
    CXR_Z2dManager* manager = nullptr;
};

} // namespace

TEST_F(Manager2d, RenderTexturesReplaceTheTexturesTheirItemsName)
{
    // Both textures exist before the behaviour is given the manager, so the first replacement must
    // come from what the manager already holds and not from a later acquisition.
    ZUN::ITexture* screen = manager->AcquireRenderTexture(64, 64, "Screen");
    ASSERT_NE(screen, nullptr);
    ZUN::ITexture* other = manager->AcquireRenderTexture(64, 64, "Other");
    ASSERT_NE(other, nullptr);
    TextureOwner owner;
    std::vector<std::unique_ptr<GraphicItem>> items;
    // An item's name picks the render texture and its single tag names the component texture to
    // replace. "Other" matches a render texture as well, but its tag list holds two names.
    for (const auto& [name, tags] : {std::pair{"Screen", "SCREEN_TEXTURE"}, std::pair{"Other", "A,B"}}) {
        items.push_back(std::make_unique<GraphicItem>());
        items.back()->SetName(name);
        items.back()->SetTag(tags);
    }
    Textures2DObserverBehaviour behaviour;
    behaviour.SetManager(manager);
    for (auto& item : items) behaviour.AddItem(item.get());
    ASSERT_TRUE(behaviour.Initialize(&owner));
    // Set-up succeeds and yet the behaviour reports itself disabled: the later replacements come
    // with the manager's acquire and release calls, without any Update.
    EXPECT_FALSE(behaviour.IsEnabled());
    // The item with two tags is skipped.
    EXPECT_EQ(behaviour.GetMappedCount(), 1u);
    const uint64_t slot = ZUN::CObjectId("SCREEN_TEXTURE").Get64();
    ASSERT_EQ(owner.replaced.size(), 1u);
    EXPECT_EQ(owner.replaced[0], std::make_pair(slot, static_cast<ZUN::Object*>(screen)));
    manager->ReleaseRenderTexture(screen);
    // Releasing the mapped texture hands null to the component, so that it does not go on using a
    // texture that is gone.
    ASSERT_EQ(owner.replaced.size(), 2u);
    EXPECT_EQ(owner.replaced[1].second, nullptr);
    // No item is mapped to this texture, so its release must leave the record at two calls.
    manager->ReleaseRenderTexture(other);
    EXPECT_EQ(owner.replaced.size(), 2u);
    // The mapping goes by name and outlives the texture: a new texture acquired as "Screen"
    // reaches the same slot without a second Initialize.
    ZUN::ITexture* again = manager->AcquireRenderTexture(64, 64, "Screen");
    ASSERT_EQ(owner.replaced.size(), 3u);
    EXPECT_EQ(owner.replaced[2], std::make_pair(slot, static_cast<ZUN::Object*>(again)));
    manager->ReleaseRenderTexture(again);
}
