// The save core: preparation and its refusals, running at once and on the worker thread,
// saving and loading bound objects, listings with their abort, and the configuration file.
#include "libs/savesystem/SaveSystemCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "libs/genericlib/LittleEndian.h"
#include "libs/savesystem/MemBufferElementTarget.h"
#include "libs/savesystem/MetadataTargetBinder.h"
#include "libs/savesystem/OperationStatus.h"
#include "libs/savesystem/RawBufferTargetBinder.h"
#include "libs/savesystem/SaveHeaderTemplates.h"
#include "libs/savesystem/SelectableList.h"
#include "libs/savesystem/TemplateBinderFactory.h"
#include "libs/savesystem/TextTargetBinder.h"
#include "libs/savesystem/tests/SaveFolder.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/ChildProcess.h"
#include "platform/engine/ClockAdvance.h"
#include "platform/engine/Threads.h"

using namespace SaveSystem;

namespace {

// Describes one file of a package. The same text serves as id and file name, so tests find a file
// on disk by the id they bind. A file marked not slottable is stored once for the slots of an
// instance together, as the career's Profile is.
SaveFileDescriptor File(const char* id, int32_t type, int32_t contains, bool notSlottable = false)
{
    SaveFileDescriptor f;
    f.id = ZUN::CObjectId(id);
    f.fileName = id;
    f.type = type;
    f.contains = contains;
    f.isNotSlottable = notSlottable;
    return f;
}

// Waits (boundedly) until the worker has reported.
EResult WaitFor(const OperationStatus& status)
{
    // Prepared and idle both mean that no outcome is in yet. The 5000 sleeps of 1 ms give the
    // worker at least five seconds; after that the last status is handed back, so a stuck worker
    // shows up as a failed comparison and not as a hang.
    for (int i = 0; i < 5000; ++i) {
        const EResult s = status.GetStatus();
        if (s != kResultPrepared && s != kResultIdle) return s;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return status.GetStatus();
}

// An object whose size cannot be known until the test lets it go: keeps a worker busy.
// A memory file whose bytes the device takes on the worker only once the gate opens.
struct Gate : MemBufferElementTarget {
    // Static because the gated target is owned by the request and built inside GateTheBody, out of
    // the tests' reach. Atomic because a test sets the flags on one thread while the worker polls
    // them on another. Starts open, so a Gate holds nobody unless a test shuts it.
    static inline std::atomic<bool> open{true};
    static inline std::atomic<bool> entered{false};
    EResult Begin(Direction direction, uint8_t** buffer) override
    {
        // Only a save uses the target as a source of bytes, so a load passes straight through.
        // `entered` is set before the wait begins, which lets a test tell that the worker has
        // really arrived here.
        if (direction == kSource) {
            entered = true;
            while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return MemBufferElementTarget::Begin(direction, buffer);
    }
};

// Puts the gate in the place of the request's "Body" target, over the 4 bytes of the block.
void GateTheBody(OperationRequest& request, uint8_t* block)
{
    // Must run after Bind, since it looks through the targets that Bind created. The loop variable
    // is a reference, so the assignment at the end swaps the target held by the request itself.
    for (auto& target : request.m_targets) {
        if (!target->GetFileId().IsEqual(ZUN::CObjectId("Body"))) continue;
        auto gated = std::make_unique<Gate>();
        // The id and index are copied while the old target still exists: the move below destroys
        // it. Without them the new target would not stand for the same file of the package.
        gated->SetFileId(target->GetFileId());
        gated->SetFileIndex(target->GetFileIndex());
        gated->SetBuffer(block, 4, nullptr);
        target = std::move(gated);
    }
}

} // namespace

// Gives each test a core with three shapes of package: one plain, one with slots, one with named
// instances that have slots too. Googletest builds a new fixture object for each test, so
// statuses, requests and objects start afresh; the Gate flags are static and do not.
struct CoreFixture : ::testing::Test {
    SaveSystemCore core;
    OperationStatus status;
    // Declared after `status` because it keeps that object's address; members are destroyed in
    // reverse order, so the request goes first.
    OperationRequest request{&status};
    SaveGame::CareerSaveHeader header;
    uint8_t profile[16] = {};

    void SetUp() override
    {
        PackageDescriptor settings;
        settings.packageId = ZUN::CObjectId("SettingsPackage");
        settings.name = "Settings";
        settings.hasUserDefinedName = true;
        settings.files = {File("Header", kFileTypeHeader, kContentSerializable),
                          File("Body", kFileTypeBody, kContentMemory)};
        PackageDescriptor career;
        career.packageId = ZUN::CObjectId("CareerPackage");
        career.name = "Career";
        career.isMultiSlot = true;
        career.slotCount = 3;
        // Header is stored per slot, while Profile is marked not slottable and shared by the three
        // slots. Several tests below rest on this: a save of any slot writes the shared file as
        // well.
        career.files = {File("Header", kFileTypeHeader, kContentSerializable),
                        File("Profile", kFileTypeBody, kContentMemory, true)};
        // Starts as a copy of the career, so it keeps the three slots and the shared Profile.
        // Three named instances can therefore hold 3 x 3 = 9 slots, which is the number the abort
        // test saves.
        PackageDescriptor champs = career;
        champs.packageId = ZUN::CObjectId("ChampPackage");
        champs.name = "Champ";
        champs.isMultiInstance = true;
        champs.maxInstances = 8;
        core.SetPackages({settings, career, champs});
        core.SetRoot(SaveSystemTest::FreshFolder("core"));
    }
    void TearDown() override
    {
        // The gate has to open before the wait. A test that left early through an ASSERT may have
        // a worker still looping at the shut gate, and waiting for that worker first would never
        // end.
        Gate::open = true;
        core.WaitForWorker();
    }

    // Prepares a save of the career's header and profile in a slot and binds them.
    void PrepareCareerSave(const char* package, const char* name, int32_t slot, MetadataTargetBinder& headerBinder,
                           RawBufferTargetBinder& profileBinder)
    {
        // An ASSERT leaves a function by a plain return, which is why this helper returns void. A
        // failed ASSERT ends only the helper; the calling test goes on to its own checks.
        core.PrepareRequest(&request, ZUN::CObjectId(package), OperationRequest::kSave, nullptr, 3, name, slot);
        ASSERT_EQ(status.GetStatus(), kResultPrepared);
        // The binders point at the fixture's own header and profile. A test that binds them again
        // for a load gets the stored values back in those same members.
        headerBinder.BindObject(&header);
        profileBinder.Init(profile, sizeof(profile), 0, nullptr);
        ASSERT_TRUE(request.Bind(ZUN::CObjectId("Header"), headerBinder));
        // The refused Bind must leave both the request and the binder usable: the same binder is
        // accepted for Profile on the next line.
        ASSERT_FALSE(request.Bind(ZUN::CObjectId("Header"), profileBinder)) << "a memory binder fits no object file";
        ASSERT_TRUE(request.Bind(ZUN::CObjectId("Profile"), profileBinder));
    }
};

TEST_F(CoreFixture, PreparationRefusesWhatThePackageDoesNotAllow)
{
    // The end of a window is exclusive, so 2 to 2 holds no instance and is refused. An end of -1,
    // as in `openWindow`, stands for no upper limit and is accepted.
    RequestFilter emptyWindow;
    emptyWindow.firstInstance = 2;
    emptyWindow.endInstance = 2;
    RequestFilter foreignName;
    // The first name is acceptable and the second is not: one bad name is enough to refuse the
    // whole listing.
    foreignName.names = {"Champ_a", "../../etc"};
    RequestFilter openWindow;
    openWindow.firstInstance = 2;
    openWindow.endInstance = -1;
    // One row per rule. The slot rows check both sides of the limit: with three slots, 2 is the
    // last and 3 is refused. The name rows do the same for length, with 31 characters accepted and
    // 32 refused. An unknown package is refused for a load but not for a count, which is prepared
    // without looking it up.
    struct Case {
        const char* what;
        const char* package;
        // A plain integer and not the enumeration, so that a row can pass 9, which is no known
        // kind.
        int32_t kind;
        const RequestFilter* filter;
        const char* name;
        int32_t slot;
        EResult status;
    } cases[] = {
        {"a save of a slot package without a slot", "CareerPackage", OperationRequest::kSave, nullptr, "", -1, kResultRefused},
        {"a save in the slot past the last", "CareerPackage", OperationRequest::kSave, nullptr, "", 3, kResultRefused},
        {"a save in the last slot", "CareerPackage", OperationRequest::kSave, nullptr, "", 2, kResultPrepared},
        {"a delete of a multi-instance package without a name", "ChampPackage", OperationRequest::kDelete, nullptr, "", -1, kResultRefused},
        {"a load of a slot package without a slot", "CareerPackage", OperationRequest::kLoad, nullptr, "", -1, kResultRefused},
        {"a listing with an empty window", "CareerPackage", OperationRequest::kEnumerate, &emptyWindow, "", -1, kResultRefused},
        {"a listing to the last instance", "CareerPackage", OperationRequest::kEnumerate, &openWindow, "", -1, kResultPrepared},
        {"a listing of a name with a path", "ChampPackage", OperationRequest::kEnumerate, &foreignName, "", -1, kResultRefused},
        {"an unknown package", "NoPackage", OperationRequest::kLoad, nullptr, "", -1, kResultRefused},
        {"an unknown kind", "SettingsPackage", 9, nullptr, "", -1, kResultRefused},
        {"a name with a path in it", "ChampPackage", OperationRequest::kDelete, nullptr, "../Settings", -1, kResultRefused},
        {"a name of 32 characters", "ChampPackage", OperationRequest::kDelete, nullptr, "Champ_67890123456789012345678901", -1, kResultRefused},
        {"a name of 31 characters", "ChampPackage", OperationRequest::kDelete, nullptr, "Champ_6789012345678901234567890", -1, kResultPrepared},
        {"a count of an unknown package", "NoPackage", OperationRequest::kCount, nullptr, "", -1, kResultPrepared},
        {"a platform list", "", OperationRequest::kPlatformList, nullptr, "", -1, kResultPrepared},
    };
    for (const Case& c : cases) {
        request.Reset();
        // An empty package text becomes a default-built id, the form in which the platform list
        // request, which concerns no package, is made.
        core.PrepareRequest(&request, c.package[0] ? ZUN::CObjectId(c.package) : ZUN::CObjectId(), c.kind, c.filter,
                            2, c.name, c.slot);
        EXPECT_EQ(status.GetStatus(), c.status) << c.what;
    }
    // The last row of the table left the status at kResultPrepared, so the refusal read here can
    // only come from this call.
    core.PrepareModeRequest(&request, 2);
    EXPECT_EQ(status.GetStatus(), kResultRefused);
}

TEST_F(CoreFixture, RunRefusesWithoutTouchingTheStatus)
{
    bool called = false;
    core.PrepareRequest(&request, ZUN::CObjectId("CareerPackage"), OperationRequest::kSave, nullptr, 2, "", -1);
    // Set after the preparation was refused, so the flag speaks for Run alone: a request that
    // never started does not call back.
    status.SetCompletionCallback([&](EResult) { called = true; });
    EXPECT_EQ(core.Run(&request, false), kResultRefused);
    EXPECT_EQ(status.GetStatus(), kResultRefused);
    EXPECT_FALSE(called);

    request.Reset();
    core.PrepareRequest(&request, ZUN::CObjectId(), OperationRequest::kCount, nullptr, 2, "", -1);
    ASSERT_EQ(status.GetStatus(), kResultPrepared);
    // This refusal appears only in the return value, while the status stays prepared. A caller
    // that ignored the result and polled the status, as WaitFor does, would wait for an outcome
    // that never comes.
    EXPECT_EQ(core.Run(&request, false), kResultUnknownPackage);
    EXPECT_EQ(status.GetStatus(), kResultPrepared);

    request.Reset();
    core.PrepareRequest(&request, ZUN::CObjectId(), OperationRequest::kPlatformList, nullptr, 2, "", -1);
    EXPECT_EQ(core.Run(&request, false), kResultUnavailable) << "not on this platform";
    EXPECT_EQ(core.Run(nullptr, false), kResultRefused);
}

TEST_F(CoreFixture, SavesAndLoadsOnTheWorkerThread)
{
    header.m_Season = 3;
    profile[0] = 42;
    MetadataTargetBinder headerBinder;
    RawBufferTargetBinder profileBinder;
    PrepareCareerSave("CareerPackage", "", 1, headerBinder, profileBinder);
    std::string threadName;
    status.SetCompletionCallback([&](EResult) {
        // The callback runs on the worker, so the kernel's entry for the current thread gives the
        // worker's name. Linux keeps at most 15 characters of a thread name; "SaveSystemCore" has
        // 14 and comes back uncut.
        std::ifstream comm("/proc/self/task/" + std::to_string(ZUN::GetCurrentThreadId()) + "/comm");
        std::getline(comm, threadName);
    });
    ASSERT_EQ(core.Run(&request, true), kResultStarted);
    EXPECT_EQ(WaitFor(status), kResultSuccess) << core.GetDevice().GetLastError();
    // `threadName` is a plain string written by the worker's callback. Joining the worker makes
    // that write complete and visible before the string is read.
    core.WaitForWorker();
    EXPECT_EQ(threadName, "SaveSystemCore");
    // The request was made with an empty instance name; for a package without named instances the
    // package's own name takes its place.
    EXPECT_EQ(request.m_instanceName, "Career");
    EXPECT_EQ(request.m_iSlot, 1);
    // The 16 is the profile block and the 221 the stored header, the same size the listing test
    // finds. The sum is 2693 bytes, more than two and less than three times 1024, so the required
    // size rounds up to 3 KB.
    EXPECT_EQ(request.m_uiSize, 2316u + 16 + 64 + 12 + 221 + 64);
    EXPECT_EQ(request.GetRequiredKB(), 3u);

    // Both values are wiped first. Otherwise the comparisons after the load would pass even if it
    // had written nothing.
    header.m_Season = 0;
    profile[0] = 0;
    request.Reset();
    core.PrepareRequest(&request, ZUN::CObjectId("CareerPackage"), OperationRequest::kLoad, nullptr, 3, "", 1);
    ASSERT_TRUE(request.Bind(ZUN::CObjectId("Header"), headerBinder));
    ASSERT_TRUE(request.Bind(ZUN::CObjectId("Profile"), profileBinder));
    // Run on the calling thread, the result is the final outcome and not kResultStarted, so
    // nothing has to be waited for.
    EXPECT_EQ(core.Run(&request, false), kResultSuccess) << core.GetDevice().GetLastError();
    EXPECT_EQ(header.m_Season, 3);
    EXPECT_EQ(profile[0], 42);

    request.Reset();
    core.PrepareRequest(&request, ZUN::CObjectId("CareerPackage"), OperationRequest::kCount, nullptr, 2, "", -1);
    EXPECT_EQ(core.Run(&request, false), kResultSuccess);
    EXPECT_EQ(request.m_iCountedInstances, 1);

    // A save with a file left unbound has no valid instance.
    request.Reset();
    // The preparation is valid and Header is bound, but Profile is not. A save needs all its
    // files: the gap is reported by Run, not by the preparation.
    core.PrepareRequest(&request, ZUN::CObjectId("CareerPackage"), OperationRequest::kSave, nullptr, 2, "", 0);
    ASSERT_TRUE(request.Bind(ZUN::CObjectId("Header"), headerBinder));
    EXPECT_EQ(core.Run(&request, false), kResultNothingBound);
}

TEST_F(CoreFixture, SecondAsynchronousRunIsRefusedWhileTheFirstRuns)
{
    // Shut before the run starts. Shut later, the worker might already have passed, and the core
    // could be free again by the time the second request is tried.
    Gate::open = false;
    Gate::entered = false;
    SaveGame::CareerSaveHeader settingsHeader;
    MetadataTargetBinder binder;
    binder.BindObject(&settingsHeader);
    RawBufferTargetBinder body;
    uint8_t block[4] = {};
    body.Init(block, 4, 0, nullptr);
    core.PrepareRequest(&request, ZUN::CObjectId("SettingsPackage"), OperationRequest::kSave, nullptr, 3, "", -1);
    ASSERT_TRUE(request.Bind(ZUN::CObjectId("Header"), binder));
    ASSERT_TRUE(request.Bind(ZUN::CObjectId("Body"), body));
    // The body's target holds the worker at the gate.
    GateTheBody(request, block);
    ASSERT_EQ(core.Run(&request, true), kResultStarted);
    EXPECT_TRUE(core.IsBusy()) << "busy from the start, before the worker runs";

    OperationStatus otherStatus;
    OperationRequest other(&otherStatus);
    core.PrepareRequest(&other, ZUN::CObjectId("SettingsPackage"), OperationRequest::kCount, nullptr, 2, "", -1);
    // While the worker is held, a run on the calling thread is refused just like one on the
    // worker. Neither attempt changes the second status, so the same request can be run further
    // down without being prepared again.
    EXPECT_EQ(core.Run(&other, true), kResultUnavailable);
    EXPECT_EQ(core.Run(&other, false), kResultUnavailable);
    EXPECT_EQ(otherStatus.GetStatus(), kResultPrepared);
    Gate::open = true;
    EXPECT_EQ(WaitFor(status), kResultSuccess) << core.GetDevice().GetLastError();
    EXPECT_TRUE(Gate::entered);
    // Being busy has to end no later than the outcome is told: a requester that sees the success
    // may start its next request at once, as the following line does.
    EXPECT_FALSE(core.IsBusy()) << "free once the outcome is known";
    EXPECT_EQ(core.Run(&other, true), kResultStarted);
    EXPECT_EQ(WaitFor(otherStatus), kResultSuccess);
}

// Off the frame clock, a save's worker that has returned is joined by the requester's next
// Update: a program that ends after a save without destroying its core leaves no thread.
TEST_F(CoreFixture, AFinishedWorkerIsJoinedByTheNextUpdate)
{
    MetadataTargetBinder headerBinder;
    RawBufferTargetBinder profileBinder;
    PrepareCareerSave("CareerPackage", "", 1, headerBinder, profileBinder);
    ASSERT_EQ(core.Run(&request, true), kResultStarted);
    EXPECT_EQ(WaitFor(status), kResultSuccess) << core.GetDevice().GetLastError();
    // The outcome is told just before the worker returns: a few updates may pass first.
    for (int k = 0; core.HasWorker() && k < 2000; ++k) {
        // HasWorker is not IsBusy: a thread that has finished its work but has not been joined
        // still counts as a worker. The loop gives up after 2000 rounds of 5 ms, about ten
        // seconds.
        core.Update();
        if (core.HasWorker()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(core.HasWorker()) << "the returned worker was never joined";
}

// On the frame clock (a headless run at a fixed frame time) a save's outcome is told at the
// requester's next Update, which waits for the worker: a quick disk reports nothing before it,
// a slow one nothing later, so the save takes the same frames on every run.
TEST_F(CoreFixture, OnTheFrameClockTheNextUpdateWaitsForTheSaveAndTellsItsOutcome)
{
    // The frame clock is a setting of the whole process. The destructor turns it off even when an
    // ASSERT leaves the test early, and does so before TearDown waits for the worker.
    struct FrameClock {
        FrameClock() { ZUN::SetFrameClock(true); }
        ~FrameClock() { ZUN::SetFrameClock(false); }
    } frameClock;
    SaveGame::CareerSaveHeader settingsHeader;
    MetadataTargetBinder binder;
    binder.BindObject(&settingsHeader);
    RawBufferTargetBinder body;
    uint8_t block[4] = {1, 2, 3, 4};
    body.Init(block, 4, 0, nullptr);
    for (const bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "a slow worker" : "a quick worker");
        request.Reset();
        Gate::open = !slow;
        // Cleared in each pass because the quick pass leaves it true. A stale value would let the
        // opener of the slow pass start its delay before the worker had reached the gate.
        Gate::entered = false;
        core.PrepareRequest(&request, ZUN::CObjectId("SettingsPackage"), OperationRequest::kSave, nullptr, 3, "", -1);
        ASSERT_TRUE(request.Bind(ZUN::CObjectId("Header"), binder));
        ASSERT_TRUE(request.Bind(ZUN::CObjectId("Body"), body));
        GateTheBody(request, block);
        // Counts calls and does not just note one, so that being told twice would fail as well.
        // Atomic, so that a callback made wrongly from the worker would still be counted properly.
        std::atomic<int> told{0};
        status.SetCompletionCallback([&](EResult) { ++told; });
        ASSERT_EQ(core.Run(&request, true), kResultStarted);
        // Update blocks this thread until the worker is done, so in the slow pass another thread
        // has to open the gate. It is started after the last ASSERT of the pass: leaving the scope
        // with a joinable std::thread would end the program.
        std::thread opener;
        if (slow) {
            opener = std::thread([] {
                while (!Gate::entered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // Gives the main thread time to get into Update, so that the save is still
                // unfinished when the wait begins.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                Gate::open = true;
            });
        } else {
            // The worker has long written the save.
            for (int i = 0; i < 2000 && !Gate::entered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // `entered` only says that the worker has begun to take the body. The extra 100 ms let
            // it finish the write, so that the checks below meet a completed save whose outcome
            // has not been told.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_EQ(status.GetStatus(), kResultPrepared) << "nothing is told before the requester's frame";
        EXPECT_EQ(told, 0);
        EXPECT_TRUE(core.IsBusy());
        core.Update();
        // Joined before the thread object goes out of scope at the end of the pass, which
        // std::thread requires.
        if (opener.joinable()) opener.join();
        EXPECT_EQ(status.GetStatus(), kResultSuccess) << core.GetDevice().GetLastError();
        EXPECT_EQ(told, 1) << "the requester is told once, in its Update";
        EXPECT_FALSE(core.IsBusy());
        EXPECT_TRUE(Gate::entered);
    }
}

TEST_F(CoreFixture, AbortDuringAListingEndsOnlyThatInstancesLoop)
{
    MetadataTargetBinder headerBinder;
    RawBufferTargetBinder profileBinder;
    // Fills all 9 slots, three in each of three instances, so that a listing without an abort
    // would have had nine items to give.
    for (const char* name : {"Champ_a", "Champ_b", "Champ_c"}) {
        for (int32_t slot = 0; slot < 3; ++slot) {
            request.Reset();
            PrepareCareerSave("ChampPackage", name, slot, headerBinder, profileBinder);
            ASSERT_EQ(core.Run(&request, false), kResultSuccess) << core.GetDevice().GetLastError();
        }
    }
    SelectableList list;
    list.Begin(9);
    int items = 0;
    request.Reset();
    core.PrepareRequest(&request, ZUN::CObjectId("ChampPackage"), OperationRequest::kEnumerate, nullptr, 1, "", -1);
    request.m_pItemList = &list;
    status.SetItemCallback([&] {
        // The abort is set once, at the very first item, and stays set. The expected list shows
        // its effect: each instance gives its slot 0 and then stops, so 3 of the 9 slots are
        // listed and the run still ends in success. `items` needs no lock, as only the callback
        // touches it.
        if (++items == 1) status.SetAbort(true);
    });
    ASSERT_EQ(core.Run(&request, true), kResultStarted);
    EXPECT_EQ(WaitFor(status), kResultSuccess);
    // The success can be seen before the worker has returned. The list is closed and read only
    // after the join, when nothing can add to it any more.
    core.WaitForWorker();
    list.End();
    ASSERT_EQ(list.GetPublishedCount(), 3u) << "one item of each instance";
    for (size_t i = 0; i < 3; ++i) {
        const SelectableObj* item = list.PeekPublished(i);
        EXPECT_EQ(item->m_iSlot, 0);
        EXPECT_EQ(item->m_eState, SelectableObj::kStateLoaded);
        EXPECT_EQ(item->GetInstanceName(), std::string("Champ_") + char('a' + i));
        // No header template is registered for this package, so its items are plain ones that keep
        // each file's raw bytes. The cast is checked at run time because the result depends on
        // that registration.
        const auto* plain = dynamic_cast<const PlainSelectableObj*>(item);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(plain->FindFile(ZUN::CObjectId("Header")), nullptr);
        EXPECT_EQ(plain->FindFile(ZUN::CObjectId("Header"))->size(), 221u);
    }
}

TEST_F(CoreFixture, ListingWithTheHeaderTemplateReadsEverySlotsHeader)
{
    MetadataTargetBinder headerBinder;
    RawBufferTargetBinder profileBinder;
    header.m_Completion = 55;
    PrepareCareerSave("CareerPackage", "", 2, headerBinder, profileBinder);
    ASSERT_EQ(core.Run(&request, false), kResultSuccess) << core.GetDevice().GetLastError();
    // Must come before the listing: the registered function creates the items, and the
    // static_casts below rely on each item being a CareerSaveHeaderObj.
    ASSERT_TRUE(TemplateBinderFactory::GetInstance()->Register(ZUN::CObjectId("CareerPackage"),
                                                               &SaveGame::CareerSaveHeaderObjTemplate::Create));
    SelectableList list;
    list.Begin(3);
    request.Reset();
    core.PrepareRequest(&request, ZUN::CObjectId("CareerPackage"), OperationRequest::kEnumerate, nullptr, 1, "", -1);
    request.m_pItemList = &list;
    EXPECT_EQ(core.Run(&request, false), kResultSuccess);
    list.End();
    ASSERT_EQ(list.GetPublishedCount(), 3u);
    // Only slot 2 was saved. Empty slots are not left out of a listing but appear as missing
    // items, so the position in the list equals the slot number.
    const SelectableObj::State states[3] = {SelectableObj::kStateMissing, SelectableObj::kStateMissing,
                                            SelectableObj::kStateLoaded};
    for (size_t i = 0; i < 3; ++i) {
        const auto* item = static_cast<const SaveGame::CareerSaveHeaderObj*>(list.PeekPublished(i));
        EXPECT_EQ(item->m_eState, states[i]) << i;
        EXPECT_EQ(item->m_iSlot, int32_t(i));
    }
    EXPECT_EQ(static_cast<const SaveGame::CareerSaveHeaderObj*>(list.PeekPublished(2))->m_header.m_Completion, 55);
    // The factory is shared by the whole process, so the template is replaced with null here;
    // otherwise later tests that list this package would get header items too.
    TemplateBinderFactory::GetInstance()->Register(ZUN::CObjectId("CareerPackage"), nullptr);
}

TEST(CoreConfiguration, SampleConfigurationReadsItsPackages)
{
    // The XML manager is shared by the whole process; its options are set for this test and put
    // back to 0 at the end.
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    // The file the sample installation ships (paths with ".." are refused by the file layer).
    const std::string path =
        (std::filesystem::path(QEL_TEST_DATA) / "../../../../sample/installation/files/Data/Saves/SaveCore.xml")
            .lexically_normal()
            .string();
    SaveSystemCore core;
    std::string error;
    ASSERT_TRUE(core.ReadCoreConfiguration(path.c_str(), &error)) << error;
    EXPECT_EQ(core.GetTitleName().entry, "SAVE_TITLE");
    EXPECT_TRUE(core.GetPlatformProperties().disableAutosaveOnError);
    ASSERT_EQ(core.GetPackages().size(), 9u);
    const PackageDescriptor* settings = core.FindPackage(ZUN::CObjectId("GameSettingsPackage"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->name, "GameSettings");
    // The size is asserted before the files are indexed, since operator[] of a vector does not
    // check its range.
    ASSERT_EQ(settings->files.size(), 2u);
    EXPECT_EQ(settings->files[0].type, kFileTypeHeader);
    EXPECT_EQ(settings->files[1].contains, kContentSerializable);
    EXPECT_TRUE(settings->files[1].hasMaximumSize);
    EXPECT_EQ(settings->files[1].sizeLimitKB, 64u);
    EXPECT_TRUE(settings->isNecessary);
    EXPECT_EQ(settings->dashboardName.entry, "SAVE_DASHBOARD_SETTINGS");
    const PackageDescriptor* career = core.FindPackage(ZUN::CObjectId("Career"));
    ASSERT_NE(career, nullptr);
    EXPECT_TRUE(career->isMultiSlot);
    EXPECT_EQ(career->slotCount, 4u);
    EXPECT_TRUE(career->files[2].isNotSlottable);
    const PackageDescriptor* ghosts = core.FindPackage(ZUN::CObjectId("Phantom"));
    ASSERT_NE(ghosts, nullptr);
    EXPECT_TRUE(ghosts->isMultiInstance);
    EXPECT_EQ(ghosts->maxInstances, 16u);
    EXPECT_TRUE(ghosts->hasUserDefinedName);
    // A configuration that cannot be read is reported by the result and by a text that names the
    // file, so that a message shown to someone says which one was missing.
    EXPECT_FALSE(core.ReadCoreConfiguration("/no/such/SaveCore.xml", &error));
    EXPECT_NE(error.find("SaveCore.xml"), std::string::npos);
    GetXmlManager()->SetOptions(0);
}

namespace {

// A memory file that takes its stored bytes and then refuses them when applied.
struct RefusingTarget : MemBufferElementTarget {
    EResult ApplyStaged() override
    {
        // The base class goes first, so the loaded bytes are already applied when the refusal is
        // returned. That is the harder case: the core has to undo this file's change as well as
        // the header's.
        MemBufferElementTarget::ApplyStaged();
        return kResultCorrupted;
    }
};

} // namespace

// A load is applied whole or not at all: a file refused when checked or when applied leaves
// every object of the load, and the display texts, as they were.
TEST_F(CoreFixture, ARefusedFileOfALoadLeavesEveryObjectAsItWas)
{
    header.m_Season = 3;
    profile[0] = 42;
    MetadataTargetBinder headerBinder;
    RawBufferTargetBinder profileBinder;
    PrepareCareerSave("CareerPackage", "", 1, headerBinder, profileBinder);
    ASSERT_EQ(core.Run(&request, false), kResultSuccess) << core.GetDevice().GetLastError();

    enum class Fault { OtherLayout, RefusedWhenApplied };
    for (Fault fault : {Fault::OtherLayout, Fault::RefusedWhenApplied}) {
        // Both values differ from the stored 3 and 42, so anything that slips through from the
        // refused load is visible.
        header.m_Season = 0;
        profile[0] = 7;
        // An object of another class bound to the career's header file. The stored bytes do not
        // match its layout, so the load is refused when checked; its own 5 must survive too.
        SaveGame::SingleRallySaveHeader other;
        other.m_iNumEvents = 5;
        request.Reset();
        core.PrepareRequest(&request, ZUN::CObjectId("CareerPackage"), OperationRequest::kLoad, nullptr, 3, "", 1);
        MetadataTargetBinder otherBinder;
        if (fault == Fault::OtherLayout) otherBinder.BindObject(&other);
        ASSERT_TRUE(request.Bind(ZUN::CObjectId("Header"), fault == Fault::OtherLayout ? otherBinder : headerBinder));
        ASSERT_TRUE(request.Bind(ZUN::CObjectId("Profile"), profileBinder));
        if (fault == Fault::RefusedWhenApplied) {
            // The profile is applied after the header and refused: the header goes back.
            for (auto& target : request.m_targets) {
                if (!target->GetFileId().IsEqual(ZUN::CObjectId("Profile"))) continue;
                auto refusing = std::make_unique<RefusingTarget>();
                refusing->SetFileId(target->GetFileId());
                refusing->SetFileIndex(target->GetFileIndex());
                refusing->SetBuffer(profile, sizeof(profile), nullptr);
                target = std::move(refusing);
            }
        }
        ASSERT_EQ(core.Run(&request, true), kResultStarted);
        // No Update is called here: waiting for the worker is enough to bring the outcome into the
        // status.
        core.WaitForWorker();
        EXPECT_EQ(status.GetStatus(), kResultCorrupted) << int(fault);
        EXPECT_FALSE(core.GetDevice().GetLastError().empty()) << int(fault);
        EXPECT_EQ(header.m_Season, 0) << int(fault);
        EXPECT_EQ(profile[0], 7) << int(fault);
        EXPECT_EQ(other.m_iNumEvents, 5) << int(fault);
    }
    // The same load whole: everything arrives.
    request.Reset();
    // Shows that the two refusals came from the bindings and not from the disk: the same stored
    // save still loads once the proper targets are bound.
    core.PrepareRequest(&request, ZUN::CObjectId("CareerPackage"), OperationRequest::kLoad, nullptr, 3, "", 1);
    ASSERT_TRUE(request.Bind(ZUN::CObjectId("Header"), headerBinder));
    ASSERT_TRUE(request.Bind(ZUN::CObjectId("Profile"), profileBinder));
    EXPECT_EQ(core.Run(&request, false), kResultSuccess) << core.GetDevice().GetLastError();
    EXPECT_EQ(header.m_Season, 3);
    EXPECT_EQ(profile[0], 42);
}

// Asynchronous saves take the objects' state when they are asked for: the requester changes
// them at once, while the worker writes, and every save still loads as it was asked.
TEST_F(CoreFixture, EachAsynchronousSaveIsTheStateAtItsRequest)
{
    MetadataTargetBinder headerBinder;
    RawBufferTargetBinder profileBinder;
    for (int32_t i = 0; i < 40; ++i) {
        // The slots are taken in turn, so each save writes a different slot file but the same
        // shared profile. For i = 5 the slot is 2, the season 105, the completion 35 and each
        // profile byte 5.
        const int32_t slot = i % 3;
        header.m_Season = 100 + i;
        header.m_Completion = i * 7;
        for (uint8_t& b : profile) b = uint8_t(i);
        request.Reset();
        PrepareCareerSave("CareerPackage", "", slot, headerBinder, profileBinder);
        ASSERT_EQ(core.Run(&request, true), kResultStarted);
        // The game goes on while the worker writes.
        for (int32_t k = 0; core.IsBusy() && k < 1000; ++k) {
            // The seasons written here are 0 or less while the saved ones are 100 or more, so a
            // save that read the header too late cannot look right. The profile bytes wrap at 256:
            // k = 61 gives 261, stored as 5.
            header.m_Season = -k;
            header.m_Completion = k;
            for (uint8_t& b : profile) b = uint8_t(200 + k);
        }
        core.WaitForWorker();
        ASSERT_EQ(status.GetStatus(), kResultSuccess) << i << core.GetDevice().GetLastError();

        header.m_Season = header.m_Completion = -1;
        request.Reset();
        core.PrepareRequest(&request, ZUN::CObjectId("CareerPackage"), OperationRequest::kLoad, nullptr, 3, "", slot);
        ASSERT_TRUE(request.Bind(ZUN::CObjectId("Header"), headerBinder));
        ASSERT_TRUE(request.Bind(ZUN::CObjectId("Profile"), profileBinder));
        ASSERT_EQ(core.Run(&request, true), kResultStarted);
        while (core.IsBusy()) {
            // Calls Update between short sleeps, as a game does in its frames, until the load has
            // been finished.
            core.Update();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        ASSERT_EQ(status.GetStatus(), kResultSuccess) << i << core.GetDevice().GetLastError();
        EXPECT_EQ(header.m_Season, 100 + i);
        EXPECT_EQ(header.m_Completion, i * 7);
        for (uint8_t b : profile) EXPECT_EQ(b, uint8_t(i)) << i;
    }
}

namespace {

// The names in a folder, those of unfinished writes (".<name>.XXXXXX") included.
std::vector<std::string> AllNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error code passed in, a folder that does not exist gives an empty list instead of
    // an exception. The order of a directory listing is unspecified, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A program stopped at any point of its saves (kill -9) leaves a career that loads whole as
// the last save or the one before, never a shared file of one save beside the slot of
// another; the next start removes what the cut writes left.
TEST_F(CoreFixture, ACareerSaveStoppedAtAnyPointLoadsAsTheOldOrTheNewSave)
{
    const std::string root = core.GetDevice().GetRoot();
    const std::string folder = root + "Career";
    MetadataTargetBinder headerBinder;
    RawBufferTargetBinder profileBinder;
    // Generation 1 first, so that every run starts from a whole save.
    header.m_Season = 1;
    for (uint8_t& b : profile) b = 1;
    PrepareCareerSave("CareerPackage", "", 0, headerBinder, profileBinder);
    ASSERT_EQ(core.Run(&request, false), kResultSuccess);
    // A fixed seed repeats the same sequence of random numbers on every execution. Where exactly
    // the stop falls still depends on how the machine schedules the two processes.
    std::mt19937 random(1234);
    // The newest generation loaded so far. It is both the lower limit for the next load and the
    // base from which the next copy counts on.
    int32_t last = 1;
    int32_t newer = 0;
    // The stop falls at a random moment up to this long after the start; a run in which the
    // copy finished no save (a slow machine, a sanitizer build) lets the next one run longer,
    // a run that got further the next one shorter again.
    int maxStopMicros = 40000;
    std::vector<PackageDescriptor> packages = core.GetPackages();
    for (int run = 0; run < 100; ++run) {
        ZUN::ChildProcess child;
        // The copy saves new generations as fast as it can until it is stopped.
        ASSERT_TRUE(child.Start([&] {
            SaveSystemCore saver;
            saver.SetPackages(packages);
            // The device's root already ends in "Saves/", which SetRoot adds by itself. Taking
            // those 6 characters off turns ".../core_0/Saves/" into ".../core_0/", so that the
            // copy works in the same folder and not in a nested one.
            saver.SetRoot(root.substr(0, root.size() - std::string("Saves/").size()));
            OperationStatus childStatus;
            OperationRequest save(&childStatus);
            SaveGame::CareerSaveHeader childHeader;
            uint8_t childProfile[16] = {};
            MetadataTargetBinder h;
            RawBufferTargetBinder p;
            // Starts one above the last generation loaded, so a load that returns a higher number
            // proves that this copy got a whole save through.
            for (int32_t generation = last + 1;; ++generation) {
                childHeader.m_Season = generation;
                // A byte holds the generation modulo 256: generation 300 is stored as 44. The
                // comparison after the load masks the season with 0xFF for the same reason.
                for (uint8_t& b : childProfile) b = uint8_t(generation);
                save.Reset();
                saver.PrepareRequest(&save, ZUN::CObjectId("CareerPackage"), OperationRequest::kSave, nullptr, 3, "", 0);
                h.BindObject(&childHeader);
                p.Init(childProfile, sizeof(childProfile), 0, nullptr);
                save.Bind(ZUN::CObjectId("Header"), h);
                save.Bind(ZUN::CObjectId("Profile"), p);
                if (saver.Run(&save, false) != kResultSuccess) return 3;
            }
        }));
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, maxStopMicros)(random)));
        // The copy has to be gone before the next core starts on the same folder; otherwise it
        // could still be writing while the leftovers are removed and checked.
        child.Kill();

        // The next start: what the cut writes left goes.
        SaveSystemCore next;
        next.SetRoot(root.substr(0, root.size() - std::string("Saves/").size()));
        next.SetPackages(packages);
        // A leading dot marks an unfinished write. The package's folder is checked here and the
        // folder above it next, since temporary files may be left in either.
        for (const std::string& name : AllNames(folder)) EXPECT_NE(name[0], '.') << run << ": " << name << " was left";
        for (const std::string& name : AllNames(root.substr(0, root.size() - 1)))
            EXPECT_NE(name[0], '.') << run << ": " << name << " was left";

        OperationStatus loadStatus;
        OperationRequest load(&loadStatus);
        SaveGame::CareerSaveHeader loadedHeader;
        uint8_t loadedProfile[16] = {};
        MetadataTargetBinder h;
        RawBufferTargetBinder p;
        next.PrepareRequest(&load, ZUN::CObjectId("CareerPackage"), OperationRequest::kLoad, nullptr, 3, "", 0);
        h.BindObject(&loadedHeader);
        p.Init(loadedProfile, sizeof(loadedProfile), 0, nullptr);
        ASSERT_TRUE(load.Bind(ZUN::CObjectId("Header"), h));
        ASSERT_TRUE(load.Bind(ZUN::CObjectId("Profile"), p));
        ASSERT_EQ(next.Run(&load, false), kResultSuccess) << run << ": " << next.GetDevice().GetLastError();
        // One save's pair: the slot's header and the shared profile of the same generation.
        EXPECT_EQ(int32_t(loadedProfile[0]), loadedHeader.m_Season & 0xFF) << run;
        // The copy may be stopped after a save reached the disk but before its Run returned, so a
        // newer generation is as good as the old one. Going back behind a state that has already
        // been loaded is not.
        EXPECT_GE(loadedHeader.m_Season, last) << run << ": an older state than the last one loaded";
        newer += loadedHeader.m_Season > last ? 1 : 0;
        // Doubles from 40000 to 80000, 160000 and so on, up to 2000000 microseconds, while no run
        // makes progress. After progress the limit is halved, but never below 40000. This has to
        // come before `last` is updated, because it compares the loaded generation with the
        // previous one.
        maxStopMicros = loadedHeader.m_Season == last ? std::min(maxStopMicros * 2, 2000000)
                                                      : std::max(maxStopMicros / 2, 40000);
        last = loadedHeader.m_Season;
    }
    // Without this check the test would also pass if each copy were stopped before finishing
    // anything and the first save were loaded 100 times.
    EXPECT_GT(newer, 0) << "no run got as far as one whole save";
}

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    // Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The stream is a temporary, closed at the end of this statement, so the bytes have been
    // handed to the system before the caller goes on to load the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   std::streamsize(bytes.size()));
}

} // namespace

// A file refused when read, damaged or stored by a later version, is not written over for
// the rest of the run, whatever the game saves: the save is refused and the bytes stay. Once
// the player deletes it, the next save writes a new one.
TEST_F(CoreFixture, ARefusedFileIsNeverWrittenOverUntilItIsDeleted)
{
    enum class Fault { Damaged, Newer };
    for (Fault fault : {Fault::Damaged, Fault::Newer}) {
        // A core remembers the files it has refused, so each case gets a new core and a new
        // folder, and the first case cannot influence the second.
        SaveSystemCore run;
        run.SetPackages(core.GetPackages());
        run.SetRoot(SaveSystemTest::FreshFolder("refused"));
        const std::string slotFile = run.GetDevice().GetRoot() + "Career/1";
        // The binders live only inside this lambda. That is enough because the save runs on the
        // calling thread and is over when Run returns.
        auto save = [&](int32_t season) {
            header.m_Season = season;
            request.Reset();
            run.PrepareRequest(&request, ZUN::CObjectId("CareerPackage"), OperationRequest::kSave, nullptr, 3, "", 1);
            MetadataTargetBinder h;
            RawBufferTargetBinder p;
            h.BindObject(&header);
            p.Init(profile, sizeof(profile), 0, nullptr);
            request.Bind(ZUN::CObjectId("Header"), h);
            request.Bind(ZUN::CObjectId("Profile"), p);
            return run.Run(&request, false);
        };
        ASSERT_EQ(save(3), kResultSuccess) << run.GetDevice().GetLastError();
        std::vector<uint8_t> bytes = ReadBytes(slotFile);
        if (fault == Fault::Damaged) {
            // Flips four bits of one byte in the middle. An exclusive or with a value other than
            // zero always changes the byte, and the container is not sealed again, so the damage
            // can be detected.
            bytes[bytes.size() / 2] ^= 0x5A;
        } else {
            // The stored object's version word, after "BS", its zero and the order byte.
            const uint8_t magic[] = {'B', 'S', 0};
            auto at = std::search(bytes.begin(), bytes.end(), std::begin(magic), std::end(magic));
            ASSERT_NE(at, bytes.end());
            // Three magic bytes and the order byte put the version word at offset 4 from the
            // match. The assertion above makes sure there is a match before it is dereferenced.
            ZUN::StoreLittleEndian<uint32_t>(&*at + 4, 99);
            // Seals the container again over the changed bytes. Without this the file would count
            // as damaged and the load would end in kResultCorrupted, never reaching the version
            // check.
            ASSERT_TRUE(PC_SaveDevice::SealContainer(bytes));
        }
        WriteBytes(slotFile, bytes);

        request.Reset();
        // This load is what tells the core about the bad file. The protection tested below starts
        // with the refusal on reading, so the load has to come before save(4).
        run.PrepareRequest(&request, ZUN::CObjectId("CareerPackage"), OperationRequest::kLoad, nullptr, 3, "", 1);
        MetadataTargetBinder h;
        RawBufferTargetBinder p;
        h.BindObject(&header);
        p.Init(profile, sizeof(profile), 0, nullptr);
        request.Bind(ZUN::CObjectId("Header"), h);
        request.Bind(ZUN::CObjectId("Profile"), p);
        EXPECT_EQ(run.Run(&request, false), fault == Fault::Damaged ? kResultCorrupted : kResultNewerVersion);

        EXPECT_EQ(save(4), kResultAutosaveDisabled) << int(fault);
        EXPECT_NE(run.GetDevice().GetLastError().find("kept as it is"), std::string::npos)
            << run.GetDevice().GetLastError();
        // The result code alone does not prove that the file was left alone; comparing each byte
        // with what was planted does.
        EXPECT_EQ(ReadBytes(slotFile), bytes) << int(fault);
        // Another slot writes the folder's shared file too: kept as well.
        request.Reset();
        // Slot 0 was never stored and has no bad file of its own. Its save is refused because it
        // would also write the shared Profile, leaving that file newer than the slot 1 being kept.
        run.PrepareRequest(&request, ZUN::CObjectId("CareerPackage"), OperationRequest::kSave, nullptr, 3, "", 0);
        h.BindObject(&header);
        request.Bind(ZUN::CObjectId("Header"), h);
        request.Bind(ZUN::CObjectId("Profile"), p);
        EXPECT_EQ(run.Run(&request, false), kResultAutosaveDisabled) << int(fault);

        request.Reset();
        // Deleting slot 1 lifts the protection within the same run. The save that follows must
        // succeed for both files, the slot's own and the shared profile.
        run.PrepareRequest(&request, ZUN::CObjectId("CareerPackage"), OperationRequest::kDelete, nullptr, 0, "", 1);
        ASSERT_EQ(run.Run(&request, false), kResultSuccess) << run.GetDevice().GetLastError();
        EXPECT_EQ(save(5), kResultSuccess) << int(fault) << ": " << run.GetDevice().GetLastError();
    }
}
