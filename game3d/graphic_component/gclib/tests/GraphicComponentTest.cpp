// A component built from the sample files in a small world: objects, texture bindings,
// items, behaviours and groups as the files say; per-frame updates; immediate runs; opacity
// and the low-quality level; release through the synchronisation point.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicFactory.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/gclib/HiddenBehaviour.h"
#include "game3d/graphic_component/gclib/LodSelectionBehaviour.h"
#include "GclibTestSupport.h"
#include "platform/engine/Variant.h"

using namespace GCLib;
using ZUN::CObjectId;
using ZUN::Hash64;
using ZUN::TRef;
using ZUN::Graphics::ParamSemantic;

namespace {

// Each test starts with a component built from the sample files but not yet prepared. Members are
// destroyed in reverse order of declaration, so the world goes before the manager is stopped and
// the XML options are restored last. Keep that order when adding members.
class Component : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        // The null after the world is the decoration argument, so the decoration in Car.xml
        // applies and the names match those CarWorld creates.
        component = static_cast<GraphicComponent*>(CreateGraphicComponentFromFiles(
            (gctest::kData + "/Car.xml").c_str(), (gctest::kData + "/CarBehaviours.xml").c_str(), car.world.Get(),
            nullptr, &sync.threads, true, &error));
        // A fatal failure in SetUp makes the framework skip the test body but still run TearDown,
        // which is why TearDown checks for null.
        ASSERT_NE(component, nullptr) << error;
    }
    void TearDown() override
    {
        // Release clears the thread manager, so its presence tells whether a test has already
        // released the component. A test that has also let the deletion happen must set the
        // pointer to null itself, or this line would read freed memory.
        if (component && component->GetThreadManager()) component->Release();
        // Release only queues the deletion. This frame carries it out while the thread manager and
        // the world still exist.
        sync.Sync();
    }
    // Opacity is the fourth float of a 16-byte parameter. The array starts at zero, so a read that
    // wrote nothing would show as alpha 0.
    float Alpha(const ZUN::Material* m) const
    {
        float v[4] = {};
        m->GetParamRaw(ParamSemantic::FromId(GraphicComponent::kOpacityParameter), v, 16);
        return v[3];
    }

    gctest::XmlText text;
    gctest::SyncPoint sync;
    gctest::CarWorld car;
    GraphicComponent* component = nullptr;
};

TEST_F(Component, BuildRegistersTheFoundObjectsUnderTheirLogicalNames)
{
    EXPECT_EQ(component->GetClassId(), GraphicComponent::kClassId);
    // Car.xml describes three objects but the world holds only two of them. The missing one makes
    // no entry and doesn't stop the build.
    EXPECT_EQ(component->GetObjectEntries().size(), 2u);
    EXPECT_EQ(component->FindObject3d(CObjectId("Body")), car.chassis);
    EXPECT_EQ(component->FindObject3d(CObjectId("WHEEL_FL")), car.wheel);
    // Once registered, an object answers to its logical name; the decorated name served only to
    // find it in the world.
    EXPECT_EQ(component->FindObject3d(CObjectId("CHASSIS@Car")), nullptr);
    EXPECT_EQ(component->GetAllObjectsItem()->GetObjectCount(), 2u);
    EXPECT_EQ(component->GetRootObjectsItem()->GetObjectCount(), 2u);
    EXPECT_EQ(component->GetWorld(), car.world.Get());
    EXPECT_EQ(component->GetBehaviourConfig()->GetDecoration(), "Car");
    // Material indices follow registration order: the chassis meshes give "Paint@Car" 0 and
    // "Glass" 1, then the wheel gives "Rubber" 2.
    EXPECT_EQ(component->FindMaterialByName("Paint@Car"), 0);
    EXPECT_EQ(component->FindMaterialByName("Rubber"), 2);
}

// A texture is first looked for under its full decorated name, then under the part before the last
// "@". So "Livery@Car" falls back to "Livery", while "Dirt@Car" is found at once.
TEST_F(Component, TexturesAreBoundByDecoratedNameOrCutAtTheLastAt)
{
    const auto slot = [](uint32_t id) { return ParamSemantic::FromId(id); };
    // "Livery@Car" is missing: "Livery" is bound.
    EXPECT_EQ(car.paint->GetResource(slot(0x264084FEu)), car.livery);
    // All materials of the chassis get "Dirt@Car".
    EXPECT_EQ(car.paint->GetResource(slot(0x2FF03B2Bu)), car.dirt);
    EXPECT_EQ(car.glass->GetResource(slot(0x2FF03B2Bu)), car.dirt);
    EXPECT_EQ(car.glass->GetResource(slot(0x221B895Du)), car.tint);
    EXPECT_EQ(car.rubber->GetResource(slot(0x221B895Du)), car.tyre);
    // The texture stays registered under the name that was asked for, even though the one found
    // has the shorter name.
    EXPECT_EQ(component->FindTexture(CObjectId("Livery@Car")), car.livery);

    TRef<ZUN::CTexture2D> replacement(new ZUN::CTexture2D());
    // Replacing goes by texture id and reaches every place the texture was bound, here the same
    // slot of two materials.
    component->ReplaceTexture(CObjectId("Dirt@Car"), replacement.Get());
    EXPECT_EQ(car.paint->GetResource(slot(0x2FF03B2Bu)), replacement.Get());
    EXPECT_EQ(car.glass->GetResource(slot(0x2FF03B2Bu)), replacement.Get());
    // An id that no binding uses must be accepted quietly, with a null texture as well.
    component->ReplaceTexture(CObjectId("Unknown"), nullptr);

    std::vector<CObjectId> materials;
    // This is the reverse lookup, from a texture to the materials that use it. "Tint" was bound to
    // "Glass" alone, so one id comes back.
    component->CollectMaterialIdsForTexture(CObjectId("Tint"), &materials);
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_TRUE(materials[0].EqualsName("Glass"));
}

TEST_F(Component, ItemsBehavioursAndGroupsFollowTheBehaviourFile)
{
    ASSERT_EQ(component->GetItemCount(), 3u);
    GraphicItem* body = component->FindItem(Hash64("Body"));
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->HasTag(CObjectId("BODY")));
    EXPECT_TRUE(body->HasTag(CObjectId("PAINT")));
    // Inside an item an object is known by its alias. The chassis has the logical name "Body" in
    // the component but "CHASSIS" here.
    EXPECT_EQ(body->FindObjectForId(CObjectId("CHASSIS")), car.chassis);
    EXPECT_EQ(component->FindItem(Hash64("Wheels"))->GetObjectCount(), 1u); // "Nowhere" skipped
    EXPECT_EQ(component->CountItemsWithTag(CObjectId("WHEEL")), 2u);
    // The aliases "WHEEL_FL,FRONT_ALIAS" were split at the comma, so the second one leads to the
    // same wheel.
    EXPECT_EQ(component->FindItem(Hash64("Everything"))->FindObjectForId(CObjectId("FRONT_ALIAS")), car.wheel);

    // The debugging entry and the unregistered class made nothing.
    EXPECT_EQ(component->GetBehaviourCount(), 3u);
    EXPECT_EQ(component->FindBehaviour(Hash64("Debug")), nullptr);
    EXPECT_EQ(component->FindBehaviour(Hash64("Unregistered")), nullptr);
    GraphicBehaviourInterface* show = component->FindBehaviour(Hash64("Show"));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->GetClassId(), HiddenBehaviour::kClassNeverHidden);
    EXPECT_EQ(show->GetItemCount(), 1u);

    // Groups by ascending priority; "Show" listed twice is one behaviour in both.
    ASSERT_EQ(component->GetGroupCount(), 2u);
    // "Main" comes first in the file but has priority 10, and "Late" sorts ahead of it with a
    // lower one. Code that uses a group index must not assume file order.
    EXPECT_EQ(component->GetGroupAt(0)->GetName(), "Late");
    EXPECT_EQ(component->GetGroupAt(1)->GetName(), "Main");
    EXPECT_EQ(component->GetGroupAt(0)->GetEntryBehaviour(1), show);
    EXPECT_EQ(component->GetGroupAt(1)->GetEntryBehaviour(1), show);
    // Entries follow their own order inside the group as well: "Flat" precedes "Show" although the
    // file lists "Show" first.
    EXPECT_EQ(component->GetGroupAt(1)->GetEntryBehaviour(0), component->FindBehaviour(Hash64("Flat")));

    // A second AddBehaviour of a name creates nothing.
    EXPECT_EQ(component->AddBehaviour(HiddenBehaviour::kClassAlwaysHidden, "Show"), 3u);
    EXPECT_EQ(component->FindBehaviour(Hash64("Show")), show);
    // The same holds for groups: adding "Main" again still answers 2.
    EXPECT_EQ(component->AddGroup("Main", 99), 2u);
}

// Preparing depends on the thread manager, since a component's changes reach the world at its
// synchronisation point. The first half uses a component that has none, the second half the one
// from the fixture.
TEST_F(Component, PrepareNeedsAThreadManagerAndInitialisesDependenciesFirst)
{
    GraphicComponent* bare = static_cast<GraphicComponent*>(CreateGraphicComponent(GraphicComponent::kClassId, nullptr));
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->Prepare());
    bare->Release(); // without a thread manager: nothing, it stays ours
    EXPECT_FALSE(bare->IsReady());
    // Release did nothing without a thread manager, so the test still owns this component and must
    // delete it.
    MemDeleteObject(bare);

    EXPECT_TRUE(component->Prepare());
    EXPECT_TRUE(component->IsReady());
    // "Show" names "Flat" among its dependencies in the file, and a single Prepare must leave both
    // initialised.
    EXPECT_TRUE(component->FindBehaviour(Hash64("Show"))->IsInitialized());
    EXPECT_TRUE(component->FindBehaviour(Hash64("Flat"))->IsInitialized());
    // A repeated Prepare on a ready component succeeds too, so callers needn't check IsReady
    // first.
    EXPECT_TRUE(component->Prepare());
}

// The hidden wheel serves as a probe. "Show" in group "Main" makes it visible when it runs, so a
// wheel still hidden after a sync proves that no behaviour ran.
TEST_F(Component, UpdateNeedsAnInputAndModeOneOnlyStores)
{
    ASSERT_TRUE(component->Prepare());
    TRef<ZUN::CCamera> camera(new ZUN::CCamera());
    // Mode 0 switches the group on. Without it the wheel would stay hidden for the wrong reason
    // and the first checks would mean nothing.
    ASSERT_TRUE(component->SetGroupActivation(Hash64("Main"), 0));
    car.wheel->SetHidden(true);
    component->Update(1.0f, 2.0f, camera.Get()); // no input yet
    sync.Sync();
    EXPECT_TRUE(car.wheel->IsHidden());

    BehaviourInput input;
    // The component writes to the caller's object through this pointer, as the checks on its
    // fields show, so the input must outlive the updates that use it.
    component->SetInput(&input);
    // In this mode Update copies the two times and the camera into the input and stops there.
    component->SetUpdateMode(GraphicComponent::kUpdateModeStoreOnly);
    component->Update(3.0f, 4.0f, camera.Get());
    EXPECT_EQ(input.m_fTime1, 3.0f);
    EXPECT_EQ(input.m_fTime2, 4.0f);
    EXPECT_EQ(input.GetCamera(), camera.Get());
    sync.Sync();
    EXPECT_TRUE(car.wheel->IsHidden());

    component->SetUpdateMode(2);
    input.m_mWorld.SetTranslation(ZUN::GVector3{5, 0, 0});
    component->Update(5.0f, 6.0f, nullptr);
    // A null camera is stored like any other and replaces the one from the previous call; it
    // doesn't mean "keep the last".
    EXPECT_EQ(input.GetCamera(), nullptr);
    sync.Sync();
    EXPECT_FALSE(car.wheel->IsHidden()) << "0x081E2209 always shows";
    // The translation sits in row 3 of the matrix, so element (3, 0) is the x of 5 set on the
    // input above.
    EXPECT_EQ(car.chassis->GetLocalMatrix()(3, 0), 5.0f) << "the flat behaviour follows the input";
}

// The mode chooses the effect: 0 switches the named group on and leaves the others alone, 1
// switches it off, and 2 switches it on and all others off. Both groups are made active first so
// that mode 2 has something to turn off.
TEST_F(Component, ActivationModeTwoLeavesOneActiveGroup)
{
    ASSERT_TRUE(component->SetGroupActivation(Hash64("Main"), 0));
    ASSERT_TRUE(component->SetGroupActivation(Hash64("Late"), 0));
    EXPECT_TRUE(component->SetGroupActivation(Hash64("Late"), 2));
    EXPECT_TRUE(component->FindGroup(Hash64("Late"))->IsActive());
    EXPECT_FALSE(component->FindGroup(Hash64("Main"))->IsActive());
    EXPECT_TRUE(component->SetGroupActivation(Hash64("Late"), 1));
    EXPECT_FALSE(component->FindGroup(Hash64("Late"))->IsActive());
    // An unknown group name is reported by the return value.
    EXPECT_FALSE(component->SetGroupActivation(Hash64("Nope"), 0));
}

// These setters act through internal behaviours that exist only after Prepare. They need no active
// group, input or Update, but the effect still waits for the next synchronisation point, hence a
// Sync after each call.
TEST_F(Component, ImmediateRunsHideForceLevelsAndPlaceOnce)
{
    // The call is dropped, not remembered: the chassis is still visible after the sync that
    // follows.
    component->SetHidden(true); // not prepared: no internal behaviours yet
    sync.Sync();
    EXPECT_FALSE(car.chassis->IsHidden());
    ASSERT_TRUE(component->Prepare());
    component->SetHidden(true);
    sync.Sync();
    EXPECT_TRUE(car.chassis->IsHidden());
    EXPECT_TRUE(car.wheel->IsHidden());
    component->SetHidden(false);
    sync.Sync();
    EXPECT_FALSE(car.chassis->IsHidden());

    component->ForceLod(2);
    sync.Sync();
    EXPECT_EQ(car.chassis->GetActiveLOD(), 2);
    // The forced level must also reach level-of-detail models below a registered object; this
    // child was never registered itself.
    EXPECT_EQ(car.chassisChild->GetActiveLOD(), 2);

    ZUN::GMatrix at = ZUN::GMatrix::IDENTITY;
    at.SetTranslation(ZUN::GVector3{0, 0, 12});
    component->SetWorldMatrix(at);
    sync.Sync();
    EXPECT_TRUE(car.chassis->GetLocalMatrix().Equals(at));
    // Both objects get the same matrix as it stands, with no offset between wheel and chassis.
    EXPECT_TRUE(car.wheel->GetLocalMatrix().Equals(at));
}

// The component remembers the last opacity it applied and skips a call that repeats it. Adding an
// object clears that memory, because the newcomer hasn't received the value yet.
TEST_F(Component, OpacityIsAppliedOncePerValueAndAgainAfterAnObjectJoins)
{
    ASSERT_TRUE(component->Prepare());
    // Opacity is given as a byte and becomes a fraction of 255: 51 / 255 = 0.2.
    component->SetOpacity(51);
    sync.Sync();
    EXPECT_FLOAT_EQ(Alpha(car.paint), 0.2f);
    EXPECT_FLOAT_EQ(Alpha(car.rubber), 0.2f);
    // Changed behind the component's back: a second call with the same value does nothing.
    const float one[4] = {1, 1, 1, 1};
    car.paint->SetParamRaw(ParamSemantic::FromId(GraphicComponent::kOpacityParameter), one, 16);
    component->SetOpacity(51);
    sync.Sync();
    EXPECT_FLOAT_EQ(Alpha(car.paint), 1.0f);
    TRef<ZUN::CObject3d> extra(new ZUN::CObject3d());
    extra->SetId(7);
    // From here the remembered opacity no longer counts, so the next call with 51 writes to all
    // materials again. The paint material going from 1.0 back to 0.2 proves it.
    component->AddObject3d(extra.Get(), "Extra");
    component->SetOpacity(51);
    sync.Sync();
    EXPECT_FLOAT_EQ(Alpha(car.paint), 0.2f);
}

TEST_F(Component, ResetMaterialsRestoresRegisteredValuesAtTheSync)
{
    ASSERT_TRUE(component->Prepare());
    component->SetOpacity(0);
    sync.Sync();
    EXPECT_FLOAT_EQ(Alpha(car.paint), 0.0f);
    // The reset is buffered like any other material change, so alpha is read only after the sync.
    // It returns to 1.0, the value held when the material was registered.
    component->ResetMaterials();
    sync.Sync();
    EXPECT_FLOAT_EQ(Alpha(car.paint), 1.0f);
}

TEST_F(Component, LowQualityLevelIsALetterOnEveryObject)
{
    // The level is stored on each object as a letter: 2 steps on from "A" gives "C".
    component->SetLowQualityLod(2);
    EXPECT_EQ(component->GetLowQualityLod(), 2);
    // The cast gives both list elements the same pointer type, which the deduced initializer list
    // needs.
    for (ZUN::CObject3d* o : {static_cast<ZUN::CObject3d*>(car.chassis), car.wheel}) {
        const ZUN::GVariant* value = o->GetProperty(Hash64("LowQualityLOD"));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetString(), "C");
    }
}

TEST_F(Component, RemovingAnObjectTakesItOutOfEveryItem)
{
    EXPECT_TRUE(component->RemoveObject3d(CObjectId("WHEEL_FL")));
    // The second removal finds nothing and says so, which also shows that the first one took out
    // the entry itself.
    EXPECT_FALSE(component->RemoveObject3d(CObjectId("WHEEL_FL")));
    // Items hold their own lists of objects, so removal has to visit the file's items as well as
    // the two built-in ones. "Wheels" goes from 1 to 0, the built-in ones from 2 to 1.
    EXPECT_EQ(component->FindItem(Hash64("Wheels"))->GetObjectCount(), 0u);
    EXPECT_EQ(component->GetAllObjectsItem()->GetObjectCount(), 1u);
    EXPECT_EQ(component->GetRootObjectsItem()->GetObjectCount(), 1u);
}

TEST_F(Component, ReleaseDeletesTheComponentAtTheNextSynchronisationPoint)
{
    ASSERT_TRUE(component->Prepare());
    const size_t before = sync.threads.GetSyncCount();
    component->Release();
    // Release detaches the component at once and queues one synchroniser. The object remains valid
    // until the next frame, which is why it can still be questioned here.
    EXPECT_EQ(component->GetThreadManager(), nullptr);
    EXPECT_FALSE(component->IsReady());
    EXPECT_EQ(sync.threads.GetSyncCount(), before + 1);
    // Taken between Release and the sync, while the component still holds its objects, so that a
    // drop can be put down to the deletion.
    const int32_t refs = car.chassis->GetRefCount();
    sync.Sync();
    EXPECT_LT(car.chassis->GetRefCount(), refs) << "the deleted component gave its objects back";
    // The sync deleted the component. Without this line TearDown would call a method on freed
    // memory.
    component = nullptr;
}

// A refusal gives a null component and an error naming the file at fault. The second call pairs a
// good graphic file with a bad behaviour file, so it fails only after the first file has been
// accepted.
TEST(ComponentFactory, RefusedFilesAndUnknownClassesMakeNothing)
{
    gctest::XmlText text;
    gctest::CarWorld car;
    std::string error;
    EXPECT_EQ(CreateGraphicComponentFromFiles((gctest::kData + "/Missing.xml").c_str(),
                                              (gctest::kData + "/CarBehaviours.xml").c_str(), car.world.Get(), nullptr,
                                              nullptr, false, &error),
              nullptr);
    EXPECT_NE(error.find("Missing.xml"), std::string::npos) << error;
    EXPECT_EQ(CreateGraphicComponentFromFiles((gctest::kData + "/Car.xml").c_str(),
                                              (gctest::kData + "/BadAlias.xml").c_str(), car.world.Get(), nullptr,
                                              nullptr, false, &error),
              nullptr);
    EXPECT_NE(error.find("BadAlias.xml"), std::string::npos) << error;
    EXPECT_EQ(CreateGraphicComponent(0x12345678u, nullptr), nullptr);
    // Nothing kept a reference to the world's objects.
    EXPECT_EQ(car.chassis->GetRefCount(), 1);
}

} // namespace

// This component is built directly, with no factory, files or thread manager, so the values are
// the constructor's own.
TEST(ComponentState, ANewComponentAnswersItsStartingStates)
{
    GraphicComponent component;
    EXPECT_EQ(component.GetSecondState(), 2u);
    EXPECT_EQ(component.GetStateFlag(), 0u);
    EXPECT_EQ(component.GetFirstStateByte(), 0u);
    EXPECT_EQ(component.GetFirstReference(), nullptr);
    EXPECT_EQ(component.GetSecondReference(), nullptr);
    EXPECT_EQ(component.GetThirdReference(), nullptr);
    // Bit 8 is set on purpose: 0x1FF cut to its low byte is 0xFF, and the byte getter must not
    // show the rest.
    component.SetFirstState(0x1FFu);
    EXPECT_EQ(component.GetFirstStateByte(), 0xFFu) << "only the low byte";
    component.SetSecondState(0x12345678u);
    EXPECT_EQ(component.GetSecondState(), 0x12345678u) << "all 32 bits";
}

// Indices come from the id order of the table and not from the order of adding. The test therefore
// asks for each index and checks what is stored there, without expecting a fixed number.
TEST(ComponentState, ItemsAreFoundByIdOrNameAtTheirPlaceInTheTable)
{
    GraphicComponent component;
    for (const char* name : {"HOOD", "WHEEL_FL", "DOOR"}) component.AddItem(name, {}, "", GraphicItem::kClassId);
    // The table runs in id order: each item's index is where the table holds it.
    for (const char* name : {"HOOD", "WHEEL_FL", "DOOR"}) {
        const int32_t index = component.FindItemByName(name);
        // Must be fatal: -1 cast to size_t would become a huge index in the next line.
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(component.GetItemAt(size_t(index)), component.FindItem(Hash64(name))) << name;
        EXPECT_EQ(component.FindItemById(Hash64(name)), index) << name;
    }
    EXPECT_EQ(component.FindItemByName("ROOF"), -1);
    EXPECT_EQ(component.FindItemById(0), -1);
    EXPECT_EQ(GraphicComponent().FindItemByName("HOOD"), -1) << "an empty table";
}
