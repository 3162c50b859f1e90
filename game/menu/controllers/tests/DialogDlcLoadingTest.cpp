// The downloadable-content dialog: the installed packages load on the worker, then the
// dialog lists the loaded and the failed ones (at most sixteen) and shows the short or the
// long result page, or skips it; a dialog closed during its work hears nothing more.
#include "game/menu/controllers/DialogDlcLoadingController.h"
#include "fsm/tests/RecordingFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/flow/modules/IMenuResourcesPreload.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/Thread.h"
#include "platform/engine/ThreadManager.h"

namespace DlcDialogTest {

using DlcFlow = RecordingFlow;

// Copies at most kFolderLength characters and adds no terminator of its own. Each result has the
// same package id, so the tests tell packages apart by folder name.
ContentHelper::LoadResult Result(const std::u16string& folder, int32_t flags)
{
    ContentHelper::LoadResult r;
    r.flags = flags;
    r.package = ZUN::CObjectId("PACK");
    for (size_t i = 0; i < folder.size() && i < ContentHelper::kFolderLength; ++i) r.folder[i] = folder[i];
    return r;
}

// Installed packages as a list of results.
class Packages : public ContentHelper {
public:
    std::vector<LoadResult> results;
    int loads = 0;
    // The number of results doubles as the number of installed packages. An empty list is
    // therefore the case in which the dialog has nothing to load.
    int32_t ScanFolders() override { return int32_t(results.size()); }
    // Reports each result to the listener before it returns, on the calling thread and in list
    // order; loads counts the runs, not the packages.
    bool LoadAll(ILoadResult* listener) override
    {
        ++loads;
        for (const LoadResult& r : results) listener->OnPackageResult(r);
        return true;
    }
};

class RecordingPreload : public IMenuResourcesPreload {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"DlcTestPreload", &IMenuResourcesPreload::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    bool Preload(const ZUN::CObjectId& context, bool async) override
    {
        requested.push_back(context);
        asked.push_back(async);
        return true;
    }
    // Passes each context through Preload, so requested and asked keep one entry per context at
    // matching indexes, whichever of the two calls the dialog makes.
    bool PreloadList(const ZUN::CGrowableArray<ZUN::CObjectId>& contexts, bool async) override
    {
        for (size_t i = 0; i < contexts.Count(); ++i) Preload(contexts[i], async);
        return true;
    }
    bool Unload(const ZUN::CObjectId&) override { return true; }
    bool IsPreloading() const override { return false; }
    std::vector<bool> asked;
    std::vector<ZUN::CObjectId> requested;
};

class DialogDlcLoadingTest : public ::testing::Test {
protected:
    // Must come before a dialog is built, as the dialog looks for installed packages in its
    // constructor.
    void SetUp() override { ContentHelper::SetInstance(&packages); }
    void TearDown() override
    {
        // The worker stops first, because a work still running may be using the packages; only
        // then is the instance taken away.
        WorkingThread::GetInstance().Stop();
        ContentHelper::SetInstance(nullptr);
    }
    // Waits until the queue is empty and the worker idle, then runs one engine frame so that the
    // end of the work can reach the dialog. The wait has a limit of 5000 tries, so a worker that
    // never finishes leads to failed checks instead of an endless loop.
    void Settle()
    {
        WorkingThread& worker = WorkingThread::GetInstance();
        for (int i = 0; i < 5000 && (worker.GetQueuedCount() || worker.IsBusy()); ++i) ZUN::Sleep(1);
        ZUN::Sleep(2);
        engine.RunFrame();
    }
    // Reads up to the terminator, so comparing names also relies on the entry being terminated.
    static std::u16string Name(const DataView::DLCLoadInfo& entry) { return std::u16string(entry.Name); }

    ZUN::CThreadManager engine;
    Packages packages;
    DlcFlow flow;
};

} // namespace DlcDialogTest

using DlcDialogTest::DialogDlcLoadingTest;

TEST_F(DialogDlcLoadingTest, ThePackagesLoadOnTheWorkerThenTheirResultShows)
{
    for (const char16_t* folder : {u"PackA", u"PackB", u"PackC"})
        packages.results.push_back(DlcDialogTest::Result(folder, ContentHelper::kLoaded));
    CMacroController owner;
    DlcDialogTest::RecordingPreload preload;
    // The dialog gets at the preload module through its owner, so the module is registered before
    // the work can run.
    owner.RegisterModule(&preload);
    DialogDlcLoadingController dialog(nullptr, nullptr, &flow, &owner);
    // The constructor has queued the work, but the worker is not started yet. That makes the check
    // for no labels below certain instead of a matter of timing.
    ASSERT_NE(dialog.GetWorkId(), WorkingThread::kInvalidWorkId);
    EXPECT_TRUE(flow.labels.empty()) << "nothing before the work ends";
    ASSERT_TRUE(WorkingThread::GetInstance().Start(&engine));
    Settle();
    EXPECT_EQ(packages.loads, 1);
    EXPECT_EQ(preload.requested,
              (std::vector<ZUN::CObjectId>{ZUN::CObjectId("CONTEXT_COMMON_DLC"), ZUN::CObjectId("CONTEXT_MENU_DLC")}));
    EXPECT_EQ(preload.asked, (std::vector<bool>{false, false})) << "already on the worker: preloaded at once";
    EXPECT_EQ(flow.labels, std::vector<std::string>{"SHOW_RESULT"});
    const DataView::DLCLoadInfoList& list = dialog.GetResultList();
    ASSERT_EQ(list.NumItems, 3);
    EXPECT_EQ(Name(list.List[0]), u"PackA");
    EXPECT_EQ(Name(list.List[2]), u"PackC");
    EXPECT_FALSE(list.List[1].Corrupt);
}

TEST_F(DialogDlcLoadingTest, TheListAndTheLabelFollowTheResults)
{
    // Loaded and failed packages are listed, other results are not. Up to 5 listed give the short
    // page and 6 or more the long one; none gives the skip. For example 3 loaded and 2 failed list
    // 5 and show SHOW_RESULT, while 1 failed and 3 others list 1.
    struct Case {
        int loaded, failed, other;
        const char* label;
        int32_t listed;
    };
    const Case cases[] = {
        {3, 0, 0, "SHOW_RESULT", 3},   {6, 0, 0, "SHOW_RESULT_BIG", 6}, {5, 0, 0, "SHOW_RESULT", 5},
        {3, 2, 0, "SHOW_RESULT", 5},   {0, 0, 4, "SKIP_RESULT", 0},     {0, 1, 3, "SHOW_RESULT", 1},
        {12, 0, 0, "SHOW_RESULT_BIG", 12},
        // More than sixteen listed: sixteen are kept; 32 results or more show nothing.
        {20, 5, 0, "SHOW_RESULT_BIG", 16}, {31, 0, 0, "SHOW_RESULT_BIG", 16}, {32, 0, 0, "SKIP_RESULT", 0},
        {0, 0, 0, "SKIP_RESULT", 0},
    };
    // One installed package makes the constructor queue its work. Without it the dialog would send
    // SKIP_RESULT at once and each case would see an extra label.
    packages.results.push_back(DlcDialogTest::Result(u"Installed", ContentHelper::kLoaded));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loaded) + " loaded, " + std::to_string(c.failed) + " failed, " +
                     std::to_string(c.other) + " other");
        DlcDialogTest::DlcFlow labels;
        DialogDlcLoadingController dialog(nullptr, nullptr, &labels, nullptr);
        int n = 0;
        // The counter n runs on through the three loops, so no two results of a case share a
        // folder name.
        for (int i = 0; i < c.loaded; ++i)
            dialog.GetResults().OnPackageResult(DlcDialogTest::Result(u"Good" + std::u16string(1, u'A' + n++), 2));
        for (int i = 0; i < c.failed; ++i)
            dialog.GetResults().OnPackageResult(DlcDialogTest::Result(u"Bad" + std::u16string(1, u'A' + n++), 4 | 8));
        // The flag 8 alone is neither loaded nor failed, so the package is left out; the loop
        // above combines it with 4, and there the package counts as failed.
        for (int i = 0; i < c.other; ++i)
            dialog.GetResults().OnPackageResult(DlcDialogTest::Result(u"Dup" + std::u16string(1, u'A' + n++), 8));
        // Called directly, because the worker is never started in this test: the results are
        // exactly the ones handed in above.
        dialog.OnLoadingDone();
        EXPECT_EQ(labels.labels, std::vector<std::string>{c.label});
        EXPECT_EQ(dialog.GetResultList().NumItems, c.listed);
        int32_t corrupt = 0;
        for (const DataView::DLCLoadInfo& entry : dialog.GetResultList().List) corrupt += entry.Corrupt ? 1 : 0;
        // The loaded results were handed in first, so the failed ones get only the places left.
        // With 20 loaded and 5 failed, 16 are listed and max(0, 16 - 20) = 0 are corrupt; with 3
        // and 2, all 2 are.
        EXPECT_EQ(corrupt, std::min(c.failed, std::max(0, c.listed - c.loaded)));
    }
}

TEST_F(DialogDlcLoadingTest, AFailedPackShowsItsOwnNameAndNamesAreCut)
{
    packages.results.push_back(DlcDialogTest::Result(u"Installed", ContentHelper::kLoaded));
    DialogDlcLoadingController dialog(nullptr, nullptr, &flow, nullptr);
    dialog.GetResults().OnPackageResult(DlcDialogTest::Result(u"Rally Pack", ContentHelper::kLoaded));
    dialog.GetResults().OnPackageResult(DlcDialogTest::Result(u"Broken Pack", ContentHelper::kFailed));
    // 64 characters are one too many: 63 are kept, which leaves room for the terminator that Name
    // needs.
    dialog.GetResults().OnPackageResult(DlcDialogTest::Result(std::u16string(64, u'x'), ContentHelper::kLoaded));
    dialog.OnLoadingDone();
    const DataView::DLCLoadInfoList& list = dialog.GetResultList();
    ASSERT_EQ(list.NumItems, 3);
    // The list keeps the order in which the results came in, so the failed pack stands between the
    // two loaded ones.
    EXPECT_EQ(Name(list.List[1]), u"Broken Pack") << "not the name of the pack before it";
    EXPECT_TRUE(list.List[1].Corrupt);
    EXPECT_EQ(Name(list.List[2]), std::u16string(63, u'x')) << "the entry always ends";
}

TEST_F(DialogDlcLoadingTest, NoPackageOrARefusedQueueSkipsAtOnceAndAClosedDialogHearsNothing)
{
    {
        DialogDlcLoadingController none(nullptr, nullptr, &flow, nullptr);
        EXPECT_EQ(flow.labels, std::vector<std::string>{"SKIP_RESULT"}) << "no package installed";
        EXPECT_EQ(none.GetWorkId(), WorkingThread::kInvalidWorkId);
    }
    packages.results.push_back(DlcDialogTest::Result(u"PackA", ContentHelper::kLoaded));
    // Drops the label of the dialog above, so the check below sees only what the refused dialog
    // sends.
    flow.labels.clear();
    {
        DialogDlcLoadingController first(nullptr, nullptr, &flow, nullptr);
        // The queue cannot make the work (no block for it).
        WorksRegistry& works = *WorksRegistry::GetInstance();
        // The registry is shared, so this creator would serve every later dialog as well. The real
        // one is put back right after the refused dialog is built; otherwise the closing dialog
        // further down could not queue its work.
        works.RegisterCreator(DialogDlcLoadingController::kDlcWorkType, []() -> WorkBase* { return nullptr; });
        DialogDlcLoadingController refused(nullptr, nullptr, &flow, nullptr);
        works.RegisterCreator(DialogDlcLoadingController::kDlcWorkType,
                              []() -> WorkBase* { return MemNew<DialogDlcLoadingController::DLCWork>(); });
        EXPECT_EQ(refused.GetWorkId(), WorkingThread::kInvalidWorkId);
        EXPECT_EQ(flow.labels, std::vector<std::string>{"SKIP_RESULT"});
        EXPECT_EQ(WorkingThread::GetInstance().GetQueuedCount(), 1u) << "the first dialog's work waits";
    }
    // Both dialogs are gone here. The worker has not been started, so the first dialog's work was
    // still waiting and its destructor had to remove it.
    EXPECT_EQ(WorkingThread::GetInstance().GetQueuedCount(), 0u) << "a closed dialog takes its work back";
    // Closed while its work runs: the completion finds nobody.
    flow.labels.clear();
    ASSERT_TRUE(WorkingThread::GetInstance().Start(&engine));
    {
        DialogDlcLoadingController closing(nullptr, nullptr, &flow, nullptr);
        ASSERT_NE(closing.GetWorkId(), WorkingThread::kInvalidWorkId);
        // The same wait as in Settle but without the engine frame: the work has run, yet the
        // dialog is destroyed before a frame could bring it the result.
        for (int i = 0; i < 5000 && (WorkingThread::GetInstance().GetQueuedCount() || WorkingThread::GetInstance().IsBusy());
             ++i)
            ZUN::Sleep(1);
    }
    // Runs the frame only now, with the dialog gone, so a completion that still reached for it
    // would show up here.
    Settle();
    EXPECT_TRUE(flow.labels.empty());
    // The one load belongs to the closing dialog. The first dialog's work was taken back before
    // the worker started and so never loaded anything.
    EXPECT_EQ(packages.loads, 1) << "the work ran for the closed dialog";
}
