/*
 * Checks that menu contexts load either within the call or as works queued on the shared worker,
 * and that unloading a context or destroying the module takes them back. The worker and the
 * registry of work creators are shared by the process, so the fixture stops the worker after each
 * test and a test that swaps a creator puts it back. Queued loads pass through the worker and then
 * through an engine frame, so tests call Settle before looking at their outcome.
 */
#include <gtest/gtest.h>

#include "game/flow/modules/DefaultMenuResourcesPreload.h"
#include "game/flow/tests/MenuPreloadTestSupport.h"
#include "platform/engine/ThreadManager.h"
#include "platform/engine/Threads.h"

namespace {

ZUN::CGrowableArray<ZUN::CObjectId> List(std::initializer_list<const char*> names)
{
    ZUN::CGrowableArray<ZUN::CObjectId> list;
    for (const char* name : names) list.PushBack(ZUN::CObjectId(name));
    return list;
}

class MenuPreload : public ::testing::Test {
protected:
    // A worker left running would take works of the next test before they are counted; the queue
    // counts here rely on a worker that has not started.
    void TearDown() override { WorkingThread::GetInstance().Stop(); }
    // Lets the worker finish what is queued, then dispatches its completions.
    void Settle()
    {
        WorkingThread& worker = WorkingThread::GetInstance();
        // Both conditions are needed: a work being run may have left the queue already. The wait
        // is bounded at 5000 sleeps of a millisecond and does not fail by itself, so the
        // expectations after it have to show a timeout.
        for (int i = 0; i < 5000 && (worker.GetQueuedCount() || worker.IsBusy()); ++i) ZUN::Sleep(1);
        ZUN::Sleep(2);
        engine.RunFrame();
    }

    ZUN::CThreadManager engine;
    MenuPreloadTest::Contexts contexts;
};

} // namespace

TEST_F(MenuPreload, AtOnceEachContextOfTheListIsLoadedAndUnloadLetsGoOfOne)
{
    DefaultMenuResourcesPreload preload;
    for (int kind = 0; kind < DefaultMenuResourcesPreload::kKinds; ++kind) EXPECT_TRUE(preload.IsEnabled(kind));
    EXPECT_TRUE(preload.PreloadList(List({}), false)) << "an empty list loads nothing";
    EXPECT_FALSE(contexts.Common() || contexts.Menu());
    EXPECT_TRUE(preload.PreloadList(List({"CONTEXT_COMMON", "Unknown", "CONTEXT_MENU"}), false));
    EXPECT_TRUE(contexts.Common());
    EXPECT_TRUE(contexts.Menu()) << "a context no description names is skipped";
    EXPECT_FALSE(preload.IsPreloading());
    EXPECT_TRUE(preload.Unload(ZUN::CObjectId("CONTEXT_MENU")));
    EXPECT_FALSE(contexts.Menu());
    EXPECT_TRUE(contexts.Common());
    EXPECT_TRUE(preload.Unload(ZUN::CObjectId("NeverPreloaded")));
    EXPECT_TRUE(preload.Unload(ZUN::CObjectId("CONTEXT_COMMON")));
    EXPECT_FALSE(contexts.Common());
}

TEST_F(MenuPreload, OnTheWorkerTwoPreloadsQueueTwoWorksAndTheFirstCompletionEndsTheBusyMark)
{
    DefaultMenuResourcesPreload preload;
    // Both posts come before Start, so the count of two does not depend on timing.
    ASSERT_TRUE(preload.Preload(ZUN::CObjectId("CONTEXT_COMMON"), true));
    ASSERT_TRUE(preload.Preload(ZUN::CObjectId("CONTEXT_MENU"), true));
    EXPECT_TRUE(preload.IsPreloading());
    EXPECT_EQ(WorkingThread::GetInstance().GetQueuedCount(), 2u);
    EXPECT_FALSE(contexts.Common()) << "nothing loads before the worker runs";
    ASSERT_TRUE(WorkingThread::GetInstance().Start(&engine));
    Settle();
    EXPECT_FALSE(preload.IsPreloading());
    EXPECT_TRUE(contexts.Common());
    EXPECT_TRUE(contexts.Menu());
    preload.Unload(ZUN::CObjectId("CONTEXT_COMMON"));
    preload.Unload(ZUN::CObjectId("CONTEXT_MENU"));
}

TEST_F(MenuPreload, AModuleThatGoesTakesBackItsQueuedWorkAndAPostWithoutCreatorIsRefused)
{
    {
        DefaultMenuResourcesPreload gone;
        ASSERT_TRUE(gone.Preload(ZUN::CObjectId("CONTEXT_MENU"), true));
        EXPECT_EQ(WorkingThread::GetInstance().GetQueuedCount(), 1u);
    }
    EXPECT_EQ(WorkingThread::GetInstance().GetQueuedCount(), 0u) << "the queued work went with its module";
    ASSERT_TRUE(WorkingThread::GetInstance().Start(&engine));
    Settle();
    EXPECT_FALSE(contexts.Menu());

    DefaultMenuResourcesPreload preload;
    WorksRegistry* works = WorksRegistry::GetInstance();
    ASSERT_NE(works, nullptr);
    // Kept to be put back below, as the registry outlives this test and later preloads need the
    // real creator.
    const WorksRegistry::Creator creator = works->Find(DefaultMenuResourcesPreload::kWorkType);
    ASSERT_NE(creator, nullptr) << "registered with the first module";
    // A creator that returns null makes the post fail, which Preload has to report without marking
    // the module busy.
    works->RegisterCreator(DefaultMenuResourcesPreload::kWorkType, []() -> WorkBase* { return nullptr; });
    EXPECT_FALSE(preload.Preload(ZUN::CObjectId("CONTEXT_MENU"), true));
    EXPECT_FALSE(preload.IsPreloading()) << "a refused post leaves the module idle";
    works->RegisterCreator(DefaultMenuResourcesPreload::kWorkType, creator);
    EXPECT_TRUE(preload.Preload(ZUN::CObjectId("CONTEXT_MENU"), true));
    // The worker started above is still running, so the work needs no second Start.
    Settle();
    EXPECT_TRUE(contexts.Menu());
    preload.Unload(ZUN::CObjectId("CONTEXT_MENU"));
}
