// Controllers made by class id, owned by the object they are set on; an object's hidden state
// is bit 0 of its flags word.
#include <gtest/gtest.h>

#include "platform/render/ControllerManager.h"
#include "platform/render/Object3d.h"

namespace {

// The first check below expects this id to be unregistered, so no other test in the program may
// leave it registered.
constexpr uint32_t kTestController = 0x7E570001u;

struct TestController : ZUN::CController {
    TestController() : ZUN::CController(kTestController) {}
};

// The controller is returned with one reference that belongs to the caller, which the test sees as
// a count of 1 after Create.
ZUN::CController* MakeTestController()
{
    auto* c = new TestController();
    ZUN::ObjectRef::AddRef(c);
    return c;
}

TEST(ControllerManager, MakesRegisteredClassesAndNothingElse)
{
    EXPECT_EQ(ZUN::ControllerManager::Create(kTestController), nullptr);
    ZUN::ControllerManager::Register(kTestController, &MakeTestController);
    EXPECT_TRUE(ZUN::ControllerManager::IsRegistered(kTestController));
    ZUN::CController* made = ZUN::ControllerManager::Create(kTestController);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetControllerId(), kTestController);
    EXPECT_EQ(made->GetRefCount(), 1);

    ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
    EXPECT_TRUE(object->SetController(made));
    EXPECT_EQ(made->GetOwner(), object.Get());
    EXPECT_EQ(object->GetControllerById(kTestController), made);
    // This gives up the test's own reference. The object took another in SetController, so made is
    // still valid to read on the next line.
    ZUN::ObjectRef::Release(made);
    EXPECT_EQ(made->GetRefCount(), 1) << "the object holds it";

    // Registering null removes the class. It also leaves the shared registry as the test found it,
    // so the test can run again in the same process.
    ZUN::ControllerManager::Register(kTestController, nullptr);
    EXPECT_FALSE(ZUN::ControllerManager::IsRegistered(kTestController));
}

TEST(ObjectFlags, HiddenIsBitZeroOfTheFlags)
{
    ZUN::CObject3d object;
    // The second argument is a mask of the bits to write. With all bits set the whole word becomes
    // 0x60, and hiding then adds bit 0 to give 0x61.
    object.SetFlags(0x60u, 0xFFFFFFFFu);
    object.SetHidden(true);
    EXPECT_EQ(object.GetFlags(), 0x61u);
    // Only bit 0 is in the mask, so 0x61 drops to 0x60; the last check relies on those upper bits
    // having survived each step.
    object.SetFlags(0u, ZUN::CObject3d::kFlagHidden);
    EXPECT_FALSE(object.IsHidden());
    object.SetFlags(1u, 1u);
    EXPECT_TRUE(object.IsHidden());
    object.SetHidden(false);
    EXPECT_EQ(object.GetFlags(), 0x60u);
}

} // namespace
