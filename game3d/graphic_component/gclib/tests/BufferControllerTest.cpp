// Buffered transforms, levels and visibility: nothing reaches an object before the
// synchronisation point, and the pool gives idle controllers' nodes back.
#include <gtest/gtest.h>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Memory.h"
#include "libs/zunutils/ThreadCommandManager.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/LODModel3d.h"

#include <atomic>
#include <thread>
#include <vector>

using GCLib::BufferController;
using GCLib::BufferControllersManager;
using ZUN::CObject3d;
using ZUN::GMatrix;
using ZUN::TRef;

namespace {

GMatrix Translation(float x, float y, float z)
{
    GMatrix m = GMatrix::IDENTITY;
    m.SetTranslation(ZUN::GVector3{x, y, z});
    return m;
}

class BufferControllers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Manager().Start(&m_threads, 4)); }
    void TearDown() override { Manager().Stop(); }
    static BufferControllersManager& Manager() { return BufferControllersManager::Instance(); }
    void Sync() { m_threads.RunFrame(); }

    ZUN::CThreadManager m_threads;
};

TEST_F(BufferControllers, NothingReachesTheObjectBeforeTheSynchronisationPointAndTheLastMatrixWins)
{
    TRef<CObject3d> object(new CObject3d());
    GCLib::SetObjectMatrix(object.Get(), Translation(1, 2, 3));
    GCLib::SetObjectMatrix(object.Get(), Translation(4, 5, 6));
    EXPECT_TRUE(object->GetLocalMatrix().Equals(GMatrix::IDENTITY));
    EXPECT_TRUE(GCLib::GetObjectDrivingMatrix(object.Get()).Equals(Translation(4, 5, 6)));
    Sync();
    EXPECT_TRUE(object->GetLocalMatrix().Equals(Translation(4, 5, 6)));
    // Applied: nothing stays pending.
    EXPECT_EQ(BufferController::Get(object.Get())->GetBufferedMatrix(0), nullptr);
}

TEST_F(BufferControllers, ANodeIsFreedAtTheSixtiethSyncAfterItsLastWrite)
{
    TRef<CObject3d> object(new CObject3d());
    GCLib::SetObjectLod(object.Get(), 2);
    BufferController* controller = BufferController::Get(object.Get());
    ASSERT_NE(controller, nullptr);
    const BufferController::Handle first = controller->GetHandle();
    EXPECT_TRUE(Manager().IsRegistered(first));
    Sync(); // applies the write
    for (int i = 1; i < 60; ++i) {
        Sync();
        ASSERT_TRUE(Manager().IsRegistered(first)) << "released after " << i << " idle syncs";
    }
    Sync();
    EXPECT_FALSE(Manager().IsRegistered(first));
    EXPECT_TRUE(controller->GetHandle().IsInvalid());
    EXPECT_EQ(Manager().GetUsedCount(), 0u);
    // A later write registers again, under a new sequence number.
    GCLib::SetObjectLod(object.Get(), 1);
    EXPECT_TRUE(Manager().IsRegistered(controller->GetHandle()));
    EXPECT_NE(controller->GetHandle().sequence, first.sequence);
    EXPECT_FALSE(Manager().IsRegistered(first));
}

TEST_F(BufferControllers, AWriteEverySyncKeepsTheNode)
{
    TRef<CObject3d> object(new CObject3d());
    GCLib::SetObjectHidden(object.Get(), 1);
    const BufferController::Handle handle = BufferController::Get(object.Get())->GetHandle();
    for (int i = 0; i < 200; ++i) {
        GCLib::SetObjectHidden(object.Get(), i & 1);
        Sync();
    }
    EXPECT_TRUE(Manager().IsRegistered(handle));
}

TEST_F(BufferControllers, HiddenValuesAtLeastOneHideAndOthersShowKeepingTheOtherFlags)
{
    struct Case {
        int32_t value;
        bool hidden;
    };
    const Case cases[] = {{1, true}, {2, true}, {0, false}, {-1, false}, {7, true}};
    TRef<CObject3d> object(new CObject3d());
    object->SetFlags(0x20u, 0x20u);
    BufferController* controller = BufferController::Attach(object.Get());
    for (const Case& c : cases) {
        object->SetHidden(!c.hidden);
        controller->SetValue(c.value, BufferController::kValueHidden);
        Sync();
        EXPECT_EQ(object->IsHidden(), c.hidden) << "value " << c.value;
        EXPECT_EQ(object->GetFlags() & 0x20u, 0x20u) << "value " << c.value;
    }
}

TEST_F(BufferControllers, SetObjectHiddenWritesOneOnlyForOne)
{
    TRef<CObject3d> object(new CObject3d());
    GCLib::SetObjectHidden(object.Get(), 2);
    EXPECT_EQ(*BufferController::Get(object.Get())->GetBufferedValue(BufferController::kValueHidden), 0);
    EXPECT_FALSE(GCLib::IsObjectHidden(object.Get()));
    GCLib::SetObjectHidden(object.Get(), 1);
    EXPECT_TRUE(GCLib::IsObjectHidden(object.Get()));
    EXPECT_FALSE(object->IsHidden());
    Sync();
    EXPECT_TRUE(object->IsHidden());
    EXPECT_TRUE(GCLib::IsObjectHidden(object.Get()));
}

// A list written at once: every object gets the value (a controller attached where there is
// none), the null entries are passed over, each is registered for the sync point, and the
// lock is free again afterwards.
TEST_F(BufferControllers, AListOfObjectsIsHiddenOrShownTogether)
{
    struct Case {
        int32_t flag;
        int32_t written;
    };
    const Case cases[] = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}, {1, 1}};
    TRef<CObject3d> a(new CObject3d()), b(new CObject3d()), c(new CObject3d());
    BufferController::Attach(b.Get());
    const std::vector<CObject3d*> objects = {a.Get(), nullptr, b.Get(), c.Get()};
    for (const Case& k : cases) {
        GCLib::SetObjectsHidden(objects, k.flag);
        for (CObject3d* o : objects) {
            if (!o) continue;
            const BufferController* controller = BufferController::Get(o);
            ASSERT_NE(controller, nullptr) << "flag " << k.flag;
            ASSERT_NE(controller->GetBufferedValue(BufferController::kValueHidden), nullptr) << "flag " << k.flag;
            EXPECT_EQ(*controller->GetBufferedValue(BufferController::kValueHidden), k.written) << "flag " << k.flag;
            EXPECT_TRUE(Manager().IsRegistered(controller->GetHandle())) << "flag " << k.flag;
        }
        bool free = false;
        std::thread other([&] {
            free = ZUN::TryEnterCriticalSection(Manager().GetWriteLock().Native());
            if (free) Manager().GetWriteLock().Leave();
        });
        other.join();
        EXPECT_TRUE(free) << "flag " << k.flag;
        Sync();
        for (CObject3d* o : objects)
            if (o) EXPECT_EQ(o->IsHidden(), k.written == 1) << "flag " << k.flag;
    }
    // An empty list writes nothing: the objects stay hidden.
    GCLib::SetObjectsHidden({}, 0);
    Sync();
    EXPECT_TRUE(a->IsHidden());
}

// Controllers found beforehand take the value the same way; a null entry or a controller
// not yet initialised is passed over.
TEST_F(BufferControllers, ControllersFoundBeforehandTakeTheValueTogether)
{
    TRef<CObject3d> a(new CObject3d()), b(new CObject3d());
    TRef<BufferController> loose(new BufferController());
    std::vector<BufferController*> controllers = {BufferController::Attach(a.Get()), nullptr, loose.Get(),
                                                  BufferController::Attach(b.Get())};
    for (int32_t value : {1, 0, 1}) {
        BufferController::SetValueOnAll(controllers.data(), controllers.size(), value, BufferController::kValueHidden);
        EXPECT_EQ(loose->GetBufferedValue(BufferController::kValueHidden), nullptr);
        Sync();
        EXPECT_EQ(a->IsHidden(), value == 1) << value;
        EXPECT_EQ(b->IsHidden(), value == 1) << value;
    }
}

// Entries past the level and the hidden value are made on their first write, alone or
// written together.
TEST_F(BufferControllers, AValueEntryPastTheHiddenOneIsMadeOnItsFirstWrite)
{
    TRef<CObject3d> a(new CObject3d()), b(new CObject3d());
    BufferController* ca = BufferController::Attach(a.Get());
    BufferController* cb = BufferController::Attach(b.Get());
    EXPECT_EQ(ca->GetBufferedValue(2), nullptr);
    ASSERT_EQ(ca->SetValue(7, 2), 1);
    ASSERT_NE(ca->GetBufferedValue(2), nullptr);
    EXPECT_EQ(*ca->GetBufferedValue(2), 7);
    BufferController* both[] = {ca, cb};
    BufferController::SetValueOnAll(both, 2, 9, 4);
    for (const BufferController* c : both) {
        ASSERT_NE(c->GetBufferedValue(4), nullptr);
        EXPECT_EQ(*c->GetBufferedValue(4), 9);
    }
    EXPECT_EQ(*ca->GetBufferedValue(2), 7);
    EXPECT_EQ(cb->GetBufferedValue(2), nullptr) << "the entries between stay empty";
}

// Matrices written together go each to the controller at its position, in list order (a
// controller listed twice ends with the later one), with the world matrices following; null
// entries and controllers not yet initialised are passed over, and the lock is free after.
TEST_F(BufferControllers, MatricesWrittenTogetherReachTheControllersAtTheirPositions)
{
    TRef<CObject3d> a(new CObject3d()), b(new CObject3d());
    TRef<BufferController> loose(new BufferController());
    BufferController* ca = BufferController::Attach(a.Get());
    BufferController* cb = BufferController::Attach(b.Get());
    EXPECT_TRUE(GCLib::GetObjectWorldMatrix(a.Get()).Equals(GMatrix::IDENTITY));
    const std::vector<BufferController*> controllers = {ca, nullptr, loose.Get(), cb, ca};
    const std::vector<GMatrix> matrices = {Translation(1, 0, 0), Translation(2, 0, 0), Translation(3, 0, 0),
                                           Translation(4, 0, 0), Translation(5, 0, 0)};
    BufferController::SetMatrixOnAll(controllers.data(), matrices.data(), controllers.size(), 0);
    EXPECT_EQ(loose->GetBufferedMatrix(0), nullptr);
    EXPECT_TRUE(GCLib::GetObjectWorldMatrix(a.Get()).Equals(Translation(5, 0, 0)));
    EXPECT_TRUE(GCLib::GetObjectDrivingMatrix(b.Get()).Equals(Translation(4, 0, 0)));
    EXPECT_TRUE(Manager().IsRegistered(cb->GetHandle()));
    bool free = false;
    std::thread other([&] {
        free = ZUN::TryEnterCriticalSection(Manager().GetWriteLock().Native());
        if (free) Manager().GetWriteLock().Leave();
    });
    other.join();
    EXPECT_TRUE(free);
    Sync();
    EXPECT_TRUE(a->GetLocalMatrix().Equals(Translation(5, 0, 0)));
    EXPECT_TRUE(b->GetLocalMatrix().Equals(Translation(4, 0, 0)));
}

// The race's loader builds a car on its own thread and hides its wheels' other surfaces
// while the game thread goes through its sync points: no matrix arrives torn, and the last
// of the loader's writes is what the object ends with.
TEST_F(BufferControllers, ALoaderThreadsWritesMeetTheSyncPointWhole)
{
    TRef<CObject3d> object(new CObject3d());
    GCLib::SetObjectMatrix(object.Get(), Translation(0, 0, 0));
    Sync();
    constexpr int kWrites = 4000;
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 1; i <= kWrites; ++i) {
            const float f = static_cast<float>(i);
            GCLib::SetObjectMatrix(object.Get(), Translation(f, f, f));
            GCLib::SetObjectHidden(object.Get(), i % 2);
        }
        done = true;
    });
    while (!done) {
        Sync();
        const float* t = object->GetLocalMatrix().m[3];
        ASSERT_TRUE(t[0] == t[1] && t[1] == t[2]) << t[0] << " " << t[1] << " " << t[2];
    }
    loader.join();
    Sync();
    EXPECT_EQ(object->GetLocalMatrix().m[3][0], static_cast<float>(kWrites));
    EXPECT_FALSE(object->IsHidden());
}

TEST_F(BufferControllers, LevelsReachLevelOfDetailModelsAtTheSync)
{
    TRef<ZUN::CLODModel3d> model(new ZUN::CLODModel3d());
    GCLib::SetObjectLod(model.Get(), 3);
    EXPECT_EQ(model->GetActiveLOD(), ZUN::CLODModel3d::kAutomaticLOD);
    EXPECT_EQ(GCLib::GetObjectLod(model.Get()), 3);
    Sync();
    EXPECT_EQ(model->GetActiveLOD(), 3);
    EXPECT_EQ(GCLib::GetObjectLod(model.Get()), 3);
}

TEST_F(BufferControllers, SetTranslationKeepsTheObjectsRotationAndScale)
{
    TRef<CObject3d> object(new CObject3d());
    GMatrix local;
    local.RotationZ(0.5f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) local(r, c) *= 2.0f;
    local.SetTranslation(ZUN::GVector3{9, 9, 9});
    object->SetLocalMatrix(local);
    BufferController* controller = BufferController::Attach(object.Get());
    EXPECT_EQ(controller->SetTranslation(ZUN::GVector3{1, 2, 3}), 1);
    Sync();
    GMatrix expected = local;
    expected.SetTranslation(ZUN::GVector3{1, 2, 3});
    EXPECT_TRUE(object->GetLocalMatrix().Equals(expected));
}

TEST_F(BufferControllers, WorldMatricesFollowPendingMatricesOfParents)
{
    TRef<CObject3d> parent(new CObject3d());
    TRef<CObject3d> middle(new CObject3d());
    TRef<CObject3d> child(new CObject3d());
    parent->AddChild(middle.Get());
    middle->AddChild(child.Get());
    child->SetLocalMatrix(Translation(0, 0, 1));
    BufferController* childController = BufferController::Attach(child.Get());
    BufferController::Attach(parent.Get());
    EXPECT_TRUE(childController->GetWorldMatrix()->Equals(Translation(0, 0, 1)));
    // The parent's pending matrix makes the cached world matrix of the grandchild stale
    // although the object in between has no controller.
    GCLib::SetObjectMatrix(parent.Get(), Translation(10, 0, 0));
    // The middle object has no controller: the child composes with its own parent's
    // controller only; middle is identity here, so the parent's move does not show through.
    EXPECT_TRUE(GCLib::GetObjectWorldMatrix(child.Get()).Equals(Translation(0, 0, 1)));
    BufferController::Attach(middle.Get());
    GCLib::SetObjectMatrix(parent.Get(), Translation(20, 0, 0));
    EXPECT_TRUE(GCLib::GetObjectWorldMatrix(child.Get()).Equals(Translation(20, 0, 1)));
    // The engine's view changes only at the sync.
    EXPECT_TRUE(GCLib::GetObjectCachedWorldMatrix(child.Get()).Equals(Translation(0, 0, 1)));
    Sync();
    EXPECT_TRUE(parent->GetLocalMatrix().Equals(Translation(20, 0, 0)));
    EXPECT_TRUE(child->GetWorldMatrix().Equals(Translation(20, 0, 1)));
}

TEST_F(BufferControllers, CachedWorldMatricesFollowReParentingAndParentsThatGetAControllerLater)
{
    TRef<CObject3d> first(new CObject3d());
    TRef<CObject3d> second(new CObject3d());
    TRef<CObject3d> child(new CObject3d());
    first->AddChild(child.Get());
    child->SetLocalMatrix(Translation(0, 0, 1));
    GCLib::SetObjectMatrix(first.Get(), Translation(10, 0, 0));
    GCLib::SetObjectMatrix(second.Get(), Translation(0, 5, 0));
    BufferController* childController = BufferController::Attach(child.Get());
    EXPECT_TRUE(childController->GetWorldMatrix()->Equals(Translation(10, 0, 1)));
    // Moved under another parent, with no write anywhere since.
    second->AddChild(child.Get());
    EXPECT_TRUE(childController->GetWorldMatrix()->Equals(Translation(0, 5, 1)));

    // A parent that had no controller when the child's world matrix was cached.
    TRef<CObject3d> bare(new CObject3d());
    TRef<CObject3d> leaf(new CObject3d());
    bare->SetLocalMatrix(Translation(0, 0, 7));
    leaf->SetLocalMatrix(Translation(1, 0, 0));
    bare->AddChild(leaf.Get());
    BufferController* leafController = BufferController::Attach(leaf.Get());
    EXPECT_TRUE(leafController->GetWorldMatrix()->Equals(Translation(1, 0, 0)));
    BufferController::Attach(bare.Get());
    EXPECT_TRUE(leafController->GetWorldMatrix()->Equals(Translation(1, 0, 7)));
    // Taken out from under it again: the object's own matrix alone.
    bare->RemoveChild(leaf.Get());
    EXPECT_TRUE(leafController->GetWorldMatrix()->Equals(Translation(1, 0, 0)));
}

// A hand place on a steering wheel: written once, then only its parent turns. Once the pool
// lets its node go, the engine's view of it still follows the parent, sync by sync.
TEST_F(BufferControllers, ACachedWorldMatrixOfAChildTheManagerLetGoFollowsItsParent)
{
    TRef<CObject3d> wheel(new CObject3d());
    TRef<CObject3d> place(new CObject3d());
    wheel->AddChild(place.Get());
    GCLib::SetObjectMatrix(place.Get(), Translation(0.15f, 0, 0));
    for (int i = 0; i < 61; ++i) {
        GCLib::SetObjectMatrix(wheel.Get(), Translation(float(i), 0, 0));
        Sync();
    }
    ASSERT_TRUE(BufferController::Get(place.Get())->GetHandle().IsInvalid()) << "the place's node was let go";
    EXPECT_TRUE(GCLib::GetObjectCachedWorldMatrix(place.Get()).Equals(Translation(60.15f, 0, 0)));
    GCLib::SetObjectMatrix(wheel.Get(), Translation(100, 0, 0));
    // The parent's copy moves at the sync, and the child's with it.
    EXPECT_TRUE(GCLib::GetObjectCachedWorldMatrix(place.Get()).Equals(Translation(60.15f, 0, 0)));
    Sync();
    EXPECT_TRUE(GCLib::GetObjectCachedWorldMatrix(place.Get()).Equals(Translation(100.15f, 0, 0)));
}

TEST_F(BufferControllers, AnUninitialisedControllerDoesNothing)
{
    TRef<CObject3d> object(new CObject3d());
    TRef<BufferController> controller(new BufferController());
    object->SetController(controller.Get());
    EXPECT_EQ(controller->SetMatrix(Translation(1, 0, 0), 0), 0);
    EXPECT_EQ(controller->SetValue(1, 1), 0);
    EXPECT_EQ(controller->GetBufferedMatrix(0), nullptr);
    EXPECT_EQ(controller->GetWorldMatrix(), nullptr);
    EXPECT_TRUE(controller->GetHandle().IsInvalid());
    EXPECT_EQ(Manager().GetUsedCount(), 0u);
}

TEST_F(BufferControllers, ThePoolDoublesWhenFull)
{
    const size_t before = Manager().GetNodeCount();
    std::vector<TRef<CObject3d>> objects;
    for (size_t i = 0; i <= before; ++i) {
        objects.emplace_back(new CObject3d());
        GCLib::SetObjectLod(objects.back().Get(), 1);
    }
    EXPECT_EQ(Manager().GetNodeCount(), before * 2);
    EXPECT_EQ(Manager().GetUsedCount(), before + 1);
    Sync();
    for (const TRef<CObject3d>& o : objects) EXPECT_EQ(GCLib::GetObjectLod(o.Get()), -1);
}

TEST_F(BufferControllers, TheManagerStartsOnceAndRunsAfterEveryOtherSyncObject)
{
    EXPECT_FALSE(Manager().Start(&m_threads, 4));
    EXPECT_EQ(m_threads.GetSyncCount(), 1u);
    Manager().Stop();
    EXPECT_EQ(m_threads.GetSyncCount(), 0u);
    ASSERT_TRUE(Manager().Start(&m_threads, 4));

    // A sync object reading the object at the synchronisation point with a lower order sees
    // the old matrix: the buffered data is applied last.
    struct Reader : ZUN::ThreadSync {
        CObject3d* object = nullptr;
        float seen = -1.0f;
        bool ThirdHook() override
        {
            seen = object->GetLocalMatrix()(3, 0);
            return false;
        }
    };
    // Sync objects come from the engine allocator, which the thread manager frees them to.
    auto* reader = MemNew<Reader>();
    TRef<CObject3d> object(new CObject3d());
    reader->object = object.Get();
    reader->SetOrder(100);
    m_threads.Add(reader);
    GCLib::SetObjectMatrix(object.Get(), Translation(5, 0, 0));
    Sync();
    EXPECT_EQ(reader->seen, 0.0f);
    EXPECT_EQ(object->GetLocalMatrix()(3, 0), 5.0f);
    m_threads.Remove(reader);
}

TEST_F(BufferControllers, AnObjectHeldOnlyByThePoolGoesWhenItsNodeIsReleased)
{
    const int64_t live = ZUN::CRenderObject::GetLiveCount();
    {
        TRef<CObject3d> object(new CObject3d());
        GCLib::SetObjectLod(object.Get(), 1);
    }
    EXPECT_GT(ZUN::CRenderObject::GetLiveCount(), live);
    for (int i = 0; i < 61; ++i) Sync();
    EXPECT_EQ(ZUN::CRenderObject::GetLiveCount(), live);
}

TEST_F(BufferControllers, AGraphicItemsStateValueAndMatrixReachEachOfItsObjectsAtTheSync)
{
    GCLib::GraphicItem item;
    TRef<CObject3d> objects[2] = {TRef<CObject3d>(new CObject3d()), TRef<CObject3d>(new CObject3d())};
    objects[0]->SetId(1);
    objects[1]->SetId(2);
    for (auto& o : objects) item.AddObject(o.Get(), "");
    item.SetStateValue(3); // one or more hides
    item.SetMatrix(Translation(0, -10000, 0));
    for (auto& o : objects) {
        const BufferController* c = BufferController::Get(o.Get());
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->GetBufferedValue(BufferController::kValueHidden), nullptr);
        EXPECT_EQ(*c->GetBufferedValue(BufferController::kValueHidden), 3);
        EXPECT_FALSE(o->IsHidden()) << "only buffered before the sync";
    }
    Sync();
    for (auto& o : objects) {
        EXPECT_TRUE(o->IsHidden());
        EXPECT_TRUE(o->GetLocalMatrix().Equals(Translation(0, -10000, 0)));
    }
    item.SetStateValue(0);
    Sync();
    for (auto& o : objects) EXPECT_FALSE(o->IsHidden());
    GCLib::GraphicItem empty;
    empty.SetStateValue(1); // no objects: nothing to write
    empty.SetMatrix(Translation(1, 1, 1));
    EXPECT_EQ(empty.GetObjectCount(), 0u);
}

} // namespace
