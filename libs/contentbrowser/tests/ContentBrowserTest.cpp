// Browsing sessions: one per page, operations in turn, previews as the window covers them,
// items leaving on delete, recovery when the stored content changes, and closing.
#include "libs/contentbrowser/ContentBrowser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "libs/contentbrowser/BrowserResults.h"
#include "libs/contentbrowser/BrowserSession.h"
#include "libs/contentbrowser/CountAndCreateOperation.h"
#include "libs/contentbrowser/CustomOperation.h"
#include "libs/contentbrowser/EnumerationOperation.h"
#include "libs/contentbrowser/IBrowserCustomTask.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/contentbrowser/tests/BrowserTestSupport.h"

using namespace BrowserTest;
using Calls = std::vector<std::string>;

namespace {

const ZUN::CObjectId kPhotos("Photos");

// A page with its session on "Photos", counted with `count` items.
struct Browsing {
    // Declared before the browser, so it is destroyed after it: the session is opened with this
    // user's address, which must stay valid for as long as the browser lives.
    RecordingUser user;
    std::unique_ptr<ContentBrowser> browser = MakeBrowser();
    // Borrowed from the browser, as is the session pointer below. Neither is deleted here, and the
    // session pointer dangles once a closed session has been destroyed.
    ManualSource* source = SourceOf(*browser);
    BrowserSession* session = nullptr;

    // Plays a whole count by hand. Opening queues it, the first Update makes it the source's
    // running operation, the items are added as a source would add them, and End completes it.
    // With count = 3 the session then holds Photo0 to Photo2 at indices 0 to 2.
    explicit Browsing(int count)
    {
        browser->OpenSession(&user, kPhotos, nullptr);
        session = browser->FindSession(&user);
        browser->Update(0.f);
        // The cast is unchecked. It holds because the first operation of a new session is its
        // count, and nothing else has been queued yet.
        auto* counting = static_cast<CountAndCreateOperation*>(source->running);
        for (int i = 0; i < count; ++i) counting->AddItem(i, std::make_unique<TestItem>("Photo" + std::to_string(i)));
        source->End(BrowserResults::kProceed);
        browser->Update(0.f);
        // The calls made while counting are dropped, so a test sees only what its own steps cause.
        user.calls.clear();
    }
    // Valid only for sessions filled by the constructor, which puts nothing but TestItem objects
    // in them.
    TestItem* Item(int index) const { return static_cast<TestItem*>(session->GetItem(index)); }
    // Gives one index list per queued enumeration, in queue order, and skips other kinds of
    // operation. The running operation is not among the pending ones, so call this before Update
    // starts a request that is to be checked.
    std::vector<std::vector<int32_t>> PendingEnumerations() const
    {
        std::vector<std::vector<int32_t>> out;
        for (size_t i = 0; i < session->GetPendingCount(); ++i) {
            const BrowserOperation* op = session->GetPending(i);
            if (!op->IsOfType(EnumerationOperation::kType)) continue;
            out.emplace_back();
            static_cast<const EnumerationOperation*>(op)->CollectIndices(out.back());
        }
        return out;
    }
};

} // namespace

TEST(ContentBrowser, CountingHandsTheItemsToThePageAndASecondSessionForTheSameUserDoesNothing)
{
    Browsing b(3);
    EXPECT_EQ(b.session->GetItemCount(), 3u);
    EXPECT_STREQ(b.Item(2)->GetName(), "Photo2");
    SlidingWindow* window = b.browser->GetWindow(&b.user);
    ASSERT_NE(window, nullptr);
    // Only 3 items exist, yet the window is 5 wide: its size follows the configuration and not the
    // item count.
    EXPECT_EQ(window->GetWindowSize(), 5) << "the category's pool sets the window";
    EXPECT_EQ(window->GetStep(), 5);

    // The source and the user are both valid here, so the repeated user is the one reason for the
    // call to do nothing.
    b.browser->OpenSession(&b.user, kPhotos, nullptr);
    EXPECT_EQ(b.browser->GetSessionCount(), 1u);
    EXPECT_EQ(b.browser->FindSession(&b.user), b.session);
    EXPECT_EQ(b.session->GetItemCount(), 3u) << "the first session is untouched";

    RecordingUser other;
    b.browser->OpenSession(&other, ZUN::CObjectId("Videos"), nullptr);
    EXPECT_EQ(b.browser->GetSessionCount(), 1u) << "no source has that category";
}

TEST(ContentBrowser, PreviewsAreAskedForInRunsOfMissingItemsOnly)
{
    Browsing b(10);
    for (int i : {0, 1, 4}) b.Item(i)->loaded = true;
    // The arguments are a first index and a count, so this covers items 0 to 9. With 0, 1 and 4
    // loaded, the loaded item 4 splits the missing ones into the runs 2-3 and 5-9, each with its
    // own operation.
    b.session->LoadPreviews(0, 10);
    EXPECT_EQ(b.PendingEnumerations(), (std::vector<std::vector<int32_t>>{{2, 3}, {5, 6, 7, 8, 9}}));

    b.session->LoadPreviews(0, 10);
    EXPECT_EQ(b.PendingEnumerations().size(), 2u) << "what is requested already is not asked again";

    Browsing all(10);
    // Covers items 5 to 9. No Update follows, so the request stays in the queue and the next calls
    // can show when it is dropped.
    all.session->LoadPreviews(5, 5); // asked for while the page looked further on
    ASSERT_EQ(all.session->GetPendingCount(), 1u);
    for (int i = 0; i < 5; ++i) all.Item(i)->loaded = true;
    all.session->LoadPreviews(0, 5);
    EXPECT_EQ(all.session->GetPendingCount(), 1u) << "everything loaded: nothing happens, not even a clean-up";
    all.Item(4)->loaded = false;
    // One missing item is enough to get past the early return. The queued request for 5 to 9 lies
    // outside the range 0 to 4 and is dropped, and a new one holds item 4 alone.
    all.session->LoadPreviews(0, 5);
    EXPECT_EQ(all.PendingEnumerations(), (std::vector<std::vector<int32_t>>{{4}}))
        << "the request for items the window no longer covers goes";
}

TEST(ContentBrowser, ALoadCancelsQueuedPreviewsEvenForAnItemTheSessionDoesNotHold)
{
    Browsing b(10);
    b.session->LoadPreviews(0, 5);
    ASSERT_EQ(b.session->GetPendingCount(), 1u);
    TestItem stranger("Elsewhere");
    // The return value 0 means that no operation was made, but the queued previews are gone all
    // the same: they are cancelled before the item is looked up in the session.
    EXPECT_EQ(b.browser->LoadItem(&stranger, &b.user), 0u);
    EXPECT_EQ(b.session->GetPendingCount(), 0u);

    b.session->LoadPreviews(0, 5);
    const uint64_t id = b.browser->LoadItem(b.Item(3), &b.user);
    EXPECT_NE(id, 0u);
    // The previews queued just before were dropped and the load took their place, so the count is
    // 1 and not 2.
    ASSERT_EQ(b.session->GetPendingCount(), 1u);
    EXPECT_TRUE(b.session->GetPending(0)->IsOfType(BrowserOperation::kType));
    // The null check comes before any cancelling, unlike the lookup of an unknown item, so the
    // queued load survives this call.
    EXPECT_EQ(b.browser->DeleteItem(nullptr, &b.user), 0u);
    EXPECT_EQ(b.session->GetPendingCount(), 1u) << "a null item cancels nothing";
}

TEST(ContentBrowser, AnItemThatLeavesStorageLeavesTheSessionBeforeTheEnd)
{
    struct Case {
        const char* name;
        bool remove;
        // The result the source ends the operation with. A delete removes the item on PROCEED,
        // while a load removes it only when the result is DELETED.
        ZUN::CObjectId result;
        bool removed;
    };
    const Case cases[] = {
        {"deleted", true, BrowserResults::kProceed, true},
        {"loaded but gone", false, BrowserResults::kDeleted, true},
        {"delete refused", true, BrowserResults::kStop, false},
        {"loaded", false, BrowserResults::kProceed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the fixture makes its four items, so it is the base for both the count
        // after the removal and the final leak check.
        const int aliveBefore = TestItem::s_alive;
        {
            Browsing b(4);
            // The addresses are kept so that the checks below prove the same objects moved, not
            // that equal ones were made again.
            ContentItem* third = b.Item(2);
            ContentItem* fourth = b.Item(3);
            if (c.remove) b.browser->DeleteItem(b.Item(1), &b.user);
            else b.browser->LoadItem(b.Item(1), &b.user);
            // Starts the queued operation. Its "started" call is cleared next, leaving only what
            // End causes.
            b.browser->Update(0.f);
            b.user.calls.clear();
            // The page hears the outcome inside this call, since no Update comes between it and
            // the checks.
            b.source->End(c.result);
            if (c.removed) {
                // The order matters to a page that keeps its own list: it is told of the removal
                // while the operation is still open, and the finish comes after.
                EXPECT_EQ(b.user.calls, (Calls{"removed 1", c.remove ? "finished PROCEED" : "finished DELETED"}));
                EXPECT_EQ(b.session->GetItemCount(), 3u);
                EXPECT_EQ(b.session->GetItem(1), third) << "the items behind move down one place";
                EXPECT_EQ(b.session->GetItem(2), fourth);
                b.browser->Update(0.f);
                // Four items were made and one is gone, which leaves 3 above the base. Until this
                // update the removed object still exists, although the session no longer lists it.
                EXPECT_EQ(TestItem::s_alive, aliveBefore + 3) << "the removed item is destroyed at the next update";
            } else {
                EXPECT_EQ(b.user.calls.size(), 1u);
                EXPECT_EQ(b.session->GetItemCount(), 4u);
            }
        }
        EXPECT_EQ(TestItem::s_alive, aliveBefore);
    }
}

TEST(ContentBrowser, AChangedSourceThrowsTheItemsAwayAndCountsAgain)
{
    Browsing b(5);
    b.session->LoadPreviews(0, 5);
    // Cancels the previews queued by the line above and queues the load. The previews asked for
    // next then wait behind it, so after the Update the load runs and one request is pending.
    b.browser->LoadItem(b.Item(0), &b.user);
    b.session->LoadPreviews(0, 5);
    b.browser->Update(0.f);
    ASSERT_NE(b.source->running, nullptr);
    ASSERT_EQ(b.session->GetPendingCount(), 1u);
    b.user.calls.clear();
    b.source->End(BrowserResults::kSourceInvalid);
    // The page is given STOP and not the source's own result. The reset follows the finish, so the
    // interrupted operation is closed before the items go.
    EXPECT_EQ(b.user.calls, (Calls{"finished STOP", "reset"}));
    EXPECT_EQ(b.session->GetItemCount(), 0u);
    // The old preview request had to go too, because its indices point into the list that was
    // thrown away.
    ASSERT_EQ(b.session->GetPendingCount(), 1u) << "only the new count is queued";
    EXPECT_TRUE(b.session->GetPending(0)->IsOfType(CountAndCreateOperation::kType));
    b.user.calls.clear();
    // The new count is only queued by the failure. It takes an update to hand it to the source.
    b.browser->Update(0.f);
    EXPECT_EQ(b.user.calls, (Calls{"started"}));
    EXPECT_TRUE(b.source->running && b.source->running->IsOfType(CountAndCreateOperation::kType));
}

TEST(ContentBrowser, APreviewArrivingAfterItsItemLeftTheWindowIsReleased)
{
    Browsing b(20);
    SlidingWindow* window = b.browser->GetWindow(&b.user);
    // The window is given its item count before it is moved. Moving it to 0 then asks for the 5
    // items it covers.
    window->SetItemCount(20);
    window->MoveTo(0, true);
    b.browser->Update(0.f);
    auto* enumeration = static_cast<EnumerationOperation*>(b.source->running);
    ASSERT_TRUE(enumeration && enumeration->IsOfType(EnumerationOperation::kType));
    EXPECT_EQ(b.source->enumerated.size(), 5u);

    window->MoveTo(12, false); // the page scrolled on: items 0 to 4 are out of the window
    // Set before ItemLoaded is called, as the preview must already be in the item when its arrival
    // is reported.
    b.Item(1)->loaded = true;
    b.user.calls.clear();
    enumeration->ItemLoaded(1);
    b.source->End(BrowserResults::kProceed);
    EXPECT_EQ(b.user.calls, (Calls{"finished PROCEED"})) << "not announced as ready";
    b.user.calls.clear();
    b.browser->Update(0.f);
    // The unwanted preview is given back in the update, after the next operation has started, and
    // not inside ItemLoaded or End.
    EXPECT_EQ(b.user.calls, (Calls{"started", "released 1"}));
    EXPECT_FALSE(b.Item(1)->loaded);
}

TEST(ContentBrowser, APreviewInsideTheWindowIsAnnouncedAsReady)
{
    Browsing b(10);
    SlidingWindow* window = b.browser->GetWindow(&b.user);
    window->SetItemCount(10);
    window->MoveTo(0, true);
    b.browser->Update(0.f);
    auto* enumeration = static_cast<EnumerationOperation*>(b.source->running);
    b.Item(2)->loaded = true;
    b.user.calls.clear();
    enumeration->ItemLoaded(2);
    b.browser->Update(0.f);
    // Index 2 lies within the window's 0 to 4. The source never ends the enumeration here, so no
    // "finished" call appears: readiness does not wait for the whole run.
    EXPECT_EQ(b.user.calls, (Calls{"ready 2"}));
}

TEST(ContentBrowser, ItemsOfferedForATakenPlaceOrByAFinishedOperationAreNotKept)
{
    Browsing b(2);
    const int alive = TestItem::s_alive;
    // A typed null, so that the checks on GetCurrent compare a pointer with a pointer.
    const BrowserOperation* none = nullptr;
    EXPECT_EQ(b.session->GetCurrent(), none);
    // Ownership passes with the call whether or not the item is kept, so a refused item is
    // destroyed before the call returns.
    b.session->OnItemCreated(12345, 5, std::make_unique<TestItem>("Late"));
    EXPECT_EQ(TestItem::s_alive, alive) << "no current operation: deleted";

    // Counting again does not empty the session: Photo0 and Photo1 stay. This gives a current
    // operation whose id is valid, so the next offer can be refused only because its place is
    // taken.
    b.session->CountAndCreate();
    b.browser->Update(0.f);
    const uint64_t id = b.session->GetCurrent()->GetId();
    b.session->OnItemCreated(id, 1, std::make_unique<TestItem>("Twin"));
    EXPECT_EQ(TestItem::s_alive, alive) << "index 1 is taken";
    EXPECT_STREQ(b.session->GetItem(1)->GetName(), "Photo1");

    b.user.calls.clear();
    // An id that is not the current operation's. The state changes to idle, but the page hears
    // nothing and the current operation is left for its own finish.
    b.session->OnOperationFinished(id + 1, BrowserResults::kProceed);
    EXPECT_EQ(b.session->GetState(), BrowserSession::kIdle) << "another id only makes the session idle";
    EXPECT_TRUE(b.user.calls.empty());
    EXPECT_NE(b.session->GetCurrent(), none) << "the running operation stays";
    // Ends the count that is still running, so the fixture is not torn down with work in progress.
    b.source->End(BrowserResults::kProceed);
}

TEST(ContentBrowser, ClosingWaitsForTheSourceAndTellsThePageOnlyWhenAsked)
{
    for (bool notify : {false, true}) {
        SCOPED_TRACE(notify);
        const int alive = TestItem::s_alive;
        Browsing b(3);
        b.browser->LoadItem(b.Item(0), &b.user);
        b.browser->Update(0.f);
        b.user.calls.clear();
        b.browser->CloseSession(&b.user, notify);
        EXPECT_EQ(b.browser->GetSessionCount(), 0u);
        // A closed session is out of every lookup at once, although the object lives on in the
        // closing list until the source lets go of its operation.
        EXPECT_EQ(b.browser->GetWindow(&b.user), nullptr);
        EXPECT_EQ(b.browser->LoadItem(nullptr, &b.user), 0u);
        EXPECT_GT(b.source->aborts, 0) << "the running load is cancelled";
        // Two updates would be enough to destroy an idle session. They do not count here, because
        // the source has not yet ended the load.
        b.browser->Update(0.f);
        b.browser->Update(0.f);
        EXPECT_EQ(b.browser->GetClosingCount(), 1u) << "the source still works on the load";
        // The source must end even a cancelled operation. Its PROCEED is swallowed, but it lets
        // the closing go on.
        b.source->End(BrowserResults::kProceed);
        EXPECT_TRUE(b.user.calls.empty()) << "a cancelled operation reports nothing";
        b.browser->Update(0.f);
        EXPECT_EQ(b.browser->GetClosingCount(), 1u);
        b.browser->Update(0.f);
        EXPECT_EQ(b.browser->GetClosingCount(), 0u) << "destroyed at the second idle update";
        // The page hears "closed" only when it asked for it, and as the last step of closing.
        EXPECT_EQ(b.user.calls, notify ? Calls{"closed"} : Calls{});
        EXPECT_EQ(b.source->sessionsClosed, 1);
        // Checked while the fixture is still alive: the items go with their session and do not
        // wait for the browser to be destroyed.
        EXPECT_EQ(TestItem::s_alive, alive);
    }
}

namespace {
struct FinishingTask : IBrowserCustomTask {
    int runs = 0;
    // Finishes from inside Run, so the operation ends during the very update that started it. The
    // session has to cope with its current operation going away under that call.
    void Run(CustomOperation& operation) override
    {
        ++runs;
        operation.Finish(BrowserResults::kProceed);
    }
};
} // namespace

TEST(ContentBrowser, ACustomTaskRunsInTurnAndFinishesItself)
{
    Browsing b(3);
    b.session->LoadPreviews(0, 3);
    // The browser gets only this object's address, so the task must outlive its operation. Here
    // the operation is over after the first Update.
    FinishingTask task;
    CustomOperation* op = b.browser->RunCustomOperation(&b.user, &task);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(b.session->GetPendingCount(), 1u) << "the queued previews are dropped";
    b.browser->Update(0.f);
    EXPECT_EQ(task.runs, 1);
    EXPECT_EQ(b.user.calls, (Calls{"started", "finished PROCEED"}));
    EXPECT_EQ(b.session->GetState(), BrowserSession::kIdle);
}

TEST(ContentBrowser, OperationIdsDifferEvenWhenMadeInOneInstant)
{
    Browsing b(3);
    std::vector<uint64_t> ids;
    // No Update runs between these calls, so all eight are made back to back. Finishes and created
    // items are matched to the current operation by id, and two equal ids would let one operation
    // answer for another.
    for (int i = 0; i < 8; ++i) ids.push_back(b.session->CountAndCreate());
    std::sort(ids.begin(), ids.end());
    // std::unique finds only neighbouring duplicates, which is why the ids are sorted first. It
    // returns the end when nothing was repeated.
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    // 0 is what LoadItem and DeleteItem return when they make no operation, so no real id may take
    // that value.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0u), 0);
}

TEST(ContentBrowser, AForgottenUserHearsNothingMoreFromASessionStillEnding)
{
    for (bool forget : {false, true}) {
        Browsing b(2);
        b.browser->CloseSession(&b.user, true);
        // The session has already left the open list and waits in the closing one with a
        // notification due. Forgetting the user has to reach it there as well.
        if (forget) b.browser->ForgetUser(&b.user);
        // With no operation running, two idle updates destroy the session. The third is a spare.
        for (int i = 0; i < 3; ++i) b.browser->Update(0.f);
        EXPECT_EQ(0u, b.browser->GetClosingCount());
        const bool heard = std::find(b.user.calls.begin(), b.user.calls.end(), "closed") != b.user.calls.end();
        EXPECT_EQ(!forget, heard) << "forgotten: " << forget;
    }
    // A user with an open session: it closes without a word.
    Browsing open(1);
    // Nobody calls CloseSession here: forgetting the user closes the open session by itself and
    // gives no notice.
    open.browser->ForgetUser(&open.user);
    EXPECT_EQ(0u, open.browser->GetSessionCount());
    for (int i = 0; i < 3; ++i) open.browser->Update(0.f);
    EXPECT_TRUE(open.user.calls.empty());
}
