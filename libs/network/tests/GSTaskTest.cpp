// Online tasks on their own, stepped by hand as the service thread and the owner's frame
// would: how a request that cannot be sent, a cancel, a reply, a time-out and the menu's
// handlers end a task and what its observers are told.
#include "libs/network/service/GSTask.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/service/FillerTask.h"

using namespace NET;

namespace {

// A request that the kit either takes (it stays outstanding until a reply) or refuses.
class RequestTask : public GSTask {
public:
    // The flag fixes which branch CheckRequestSent takes for the whole life of the task, so a test
    // picks its path when it makes the task.
    explicit RequestTask(bool kitTakesIt) : m_bKitTakesIt(kitTakesIt) {}
    void Begin() { Start(); }
    // Public and plain: the tests step the task on their own thread and read the count between
    // steps.
    int sendCount = 0;

protected:
    void SendRequest() override { ++sendCount; }
    // Runs in the same Update as SendRequest: one Update after Begin is enough to see one send and
    // either the running or the failed state.
    void CheckRequestSent() override
    {
        // Clearing the releasable flag marks the request as out until OnReplyArrived sets it
        // again. The refused branch leaves the flag alone and ends the task at once, so nothing is
        // waited for.
        if (m_bKitTakesIt)
            SetReleasable(false);
        else
            Finish(OnlineTaskResult(0, GSTaskCode_Failed));
    }

private:
    bool m_bKitTakesIt;
};

// Keeps each event with its argument in the order told, so a test can compare the whole sequence
// and notice a repeated or missing event.
struct TaskEventLog : IObject {
    std::vector<std::pair<int32_t, uintptr_t>> events;
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override { events.emplace_back(event, argument); }
};

struct CountingOperationHandler : IRSOperationHandler {
    int starts = 0;
    int ends = 0;
    void OnStart() override { ++starts; }
    void OnEnd() override { ++ends; }
};

// Answers OnResult and then each Poll from a script; the last answer repeats.
struct ScriptedEventHandler : IRSEventHandler {
    // Needs at least one entry before the first call, because the last entry is the one that
    // repeats.
    std::vector<int32_t> answers;
    size_t next = 0;
    std::vector<OnlineTaskResult> results;
    int32_t Answer()
    {
        // With {1, 1, 1, 3} calls one to three give 1, the fourth gives 3, and so does any later
        // call, while next keeps counting.
        const int32_t a = answers[next < answers.size() ? next : answers.size() - 1];
        ++next;
        return a;
    }
    // Shares the script position with Poll, so this call uses up one answer before the first Poll
    // does.
    int32_t OnResult(const OnlineTaskResult& r) override
    {
        results.push_back(r);
        return Answer();
    }
    int32_t Poll() override { return Answer(); }
};

template <typename T, typename... Args>
SharedHandle<T> MakeTask(Args&&... args)
{
    return SharedHandle<T>::Make(std::forward<Args>(args)...);
}

} // namespace

TEST(OnlineTask, RequestThatCannotBeSentEndsInFailureAndReportsOnce)
{
    ScopedManualClock clock;
    auto task = MakeTask<RequestTask>(false);
    ASSERT_TRUE(task);
    TaskEventLog log;
    task->AddObserver(&log);
    // Begin only asks for the start; the request goes out in the first Update.
    task->Begin();
    EXPECT_EQ(task->GetState(), GSTaskState_StartRequested);

    EXPECT_EQ(task->Update(), GSTaskState_Failed);
    EXPECT_EQ(task->sendCount, 1);
    EXPECT_EQ(task->GetResult(), OnlineTaskResult(0, GSTaskCode_Failed));
    EXPECT_TRUE(log.events.empty()) << "nothing is told before the owner's frame";

    // The countdown stopped with the failure: running past the time-out changes nothing.
    clock.AdvanceMs(31000);
    // Both steps are repeated, since a second Complete must not tell the two events again and a
    // late Update must not turn the failure into a time-out.
    for (int frame = 0; frame < 3; ++frame) {
        task->Complete();
        task->Update();
    }
    EXPECT_EQ(task->GetResult().GetCode(), GSTaskCode_Failed);
    // Without an event handler the second event follows at once and its argument is 0.
    const std::vector<std::pair<int32_t, uintptr_t>> expected{{GSTaskEvent_Failed, 0}, {GSTaskEvent_FailedHandled, 0}};
    EXPECT_EQ(log.events, expected);
    EXPECT_TRUE(task->CanRelease());
}

TEST(OnlineTask, CancelWithRequestOutEndsCancelledAndStaysUntilTheReply)
{
    ScopedManualClock clock;
    auto task = MakeTask<RequestTask>(true);
    task->Begin();
    EXPECT_EQ(task->Update(), GSTaskState_Running);
    EXPECT_FALSE(task->IsReleasable());

    // Cancel leaves only a wish behind. The state changes in the next Update, which is why it
    // still reads as running here.
    task->Cancel();
    EXPECT_EQ(task->GetState(), GSTaskState_Running) << "the service step sees the cancel";
    EXPECT_EQ(task->Update(), GSTaskState_Cancelled);
    // The state is final but the request is still out, so the end of the task and its being
    // releasable are two separate things.
    EXPECT_EQ(task->GetResult(), OnlineTaskResult(0, GSTaskCode_Cancelled));
    // No service owner pumps in this test, so only the releasable flag itself is asked.
    EXPECT_FALSE(task->IsReleasable());

    // The late reply only marks the request back; the cancelled result stays.
    EXPECT_FALSE(task->OnReplyArrived(OnlineTaskResult(0, GSTaskCode_Success)));
    EXPECT_TRUE(task->IsReleasable());
    EXPECT_EQ(task->GetState(), GSTaskState_Cancelled);
    EXPECT_EQ(task->GetResult().GetCode(), GSTaskCode_Cancelled);
}

TEST(OnlineTask, SuccessWithoutEventHandlerTellsBothEventsInOneFrame)
{
    ScopedManualClock clock;
    auto task = MakeTask<RequestTask>(true);
    TaskEventLog log;
    task->AddObserver(&log);
    task->Begin();
    task->Update();
    task->Complete();
    EXPECT_TRUE(log.events.empty());

    // True means this reply ended the task. It sets the final state itself, without another
    // Update; the observers still wait for Complete.
    EXPECT_TRUE(task->OnReplyArrived(OnlineTaskResult(0, GSTaskCode_Success)));
    EXPECT_EQ(task->GetState(), GSTaskState_Succeeded);
    EXPECT_TRUE(task->IsReleasable());
    task->Complete();
    const std::vector<std::pair<int32_t, uintptr_t>> expected{{GSTaskEvent_Succeeded, 0},
                                                               {GSTaskEvent_SucceededHandled, 0}};
    EXPECT_EQ(log.events, expected);
    task->Complete();
    EXPECT_EQ(log.events, expected) << "a later frame tells nothing again";
}

TEST(OnlineTask, BusyEventHandlerDelaysTheSecondEventUntilPollFinishes)
{
    ScopedManualClock clock;
    auto task = MakeTask<RequestTask>(true);
    TaskEventLog log;
    task->AddObserver(&log);
    // 1 keeps the handler busy and 3 ends it. The first Complete uses two answers, the second one,
    // and the third reaches the 3, which arrives as argument 1 of the handled event.
    auto scripted = SharedHandle<ScriptedEventHandler>::Make();
    // The first frame asks OnResult and then Poll.
    scripted->answers = {1, 1, 1, 3};
    // The task gets this thin handler while the test keeps the scripted one, whose recorded
    // results it reads at the end.
    struct Forwarder : IRSEventHandler {
        ScriptedEventHandler* to;
        explicit Forwarder(ScriptedEventHandler* t) : to(t) {}
        int32_t OnResult(const OnlineTaskResult& r) override { return to->OnResult(r); }
        int32_t Poll() override { return to->Poll(); }
    };
    task->SetEventHandler(SharedHandle<IRSEventHandler>::MakeAs<Forwarder>(scripted.Get()));
    task->Begin();
    task->Update();
    // A code other than success or cancelled ends the task as failed, but the handler still
    // receives the exact code.
    task->OnReplyArrived(OnlineTaskResult(0, GSTaskCode_RecordLimitReached));
    EXPECT_EQ(task->GetState(), GSTaskState_Failed);

    task->Complete(); // OnResult and Poll: busy
    EXPECT_EQ(log.events, (std::vector<std::pair<int32_t, uintptr_t>>{{GSTaskEvent_Failed, 0}}));
    task->Complete(); // Poll: busy
    EXPECT_EQ(log.events.size(), 1u);
    task->Complete(); // Poll: finished with the second outcome
    EXPECT_EQ(log.events, (std::vector<std::pair<int32_t, uintptr_t>>{{GSTaskEvent_Failed, 0},
                                                                      {GSTaskEvent_FailedHandled, 1}}));
    // OnResult is asked once; the later frames go to Poll alone.
    ASSERT_EQ(scripted->results.size(), 1u);
    EXPECT_EQ(scripted->results[0], OnlineTaskResult(0, GSTaskCode_RecordLimitReached));
    // The forwarder holds a raw pointer to scripted, and scripted is destroyed before task because
    // it was declared later. Dropping the handler here keeps the task from holding a forwarder
    // whose target is gone.
    task->ReleaseEventHandler();
}

TEST(OnlineTask, FillerTaskLeftAloneTimesOutAfterThirtySeconds)
{
    ScopedManualClock clock;
    auto task = MakeTask<FillerTask>();
    TaskEventLog log;
    task->AddObserver(&log);
    EXPECT_EQ(task->GetTimeout(), 30);
    task->Begin();
    EXPECT_EQ(task->Update(), GSTaskState_Running);
    // One millisecond short of the 30 seconds: 29999 still runs, 30000 is the time-out.
    clock.AdvanceMs(29999);
    EXPECT_EQ(task->Update(), GSTaskState_Running);
    task->Complete();
    EXPECT_TRUE(log.events.empty());
    clock.AdvanceMs(1);
    // The owner's frame may see the time-out first.
    task->Complete();
    // Complete alone has brought the task here, so the frame checks the countdown too, and both
    // events are told in that same call.
    EXPECT_EQ(task->GetState(), GSTaskState_Failed);
    EXPECT_EQ(task->GetResult(), OnlineTaskResult(0, GSTaskCode_TimeOut));
    EXPECT_EQ(log.events, (std::vector<std::pair<int32_t, uintptr_t>>{{GSTaskEvent_Failed, 0},
                                                                      {GSTaskEvent_FailedHandled, 0}}));
}

TEST(OnlineTask, OwnerEndsFillerTaskWithItsResult)
{
    ScopedManualClock clock;
    struct Case {
        int32_t code;
        int32_t state;
    };
    // Success and cancelled have end states of their own; the other two codes both end as failed
    // and differ only in the result.
    for (const Case c : {Case{GSTaskCode_Success, GSTaskState_Succeeded}, Case{GSTaskCode_Cancelled, GSTaskState_Cancelled},
                         Case{GSTaskCode_TimeOut, GSTaskState_Failed}, Case{GSTaskCode_NoPermission, GSTaskState_Failed}}) {
        auto task = MakeTask<FillerTask>();
        task->Begin();
        task->Update();
        task->SetResult(OnlineTaskResult(0, c.code));
        EXPECT_EQ(task->Update(), c.state) << "code " << c.code;
        // Past the time-out the result stays the owner's.
        clock.AdvanceMs(40000);
        task->Update();
        EXPECT_EQ(task->GetResult().GetCode(), c.code);
    }
}

TEST(OnlineTask, ServiceErrorAndEndFinishOnlyUnendedTasks)
{
    ScopedManualClock clock;
    auto running = MakeTask<RequestTask>(true);
    running->Begin();
    running->Update();
    // Ends the running task directly, without an Update. The request's reply has not come, yet the
    // result is already final.
    running->OnServiceError();
    EXPECT_EQ(running->GetResult().GetCode(), GSTaskCode_Failed);
    running->OnServiceEnd();
    EXPECT_EQ(running->GetResult().GetCode(), GSTaskCode_Failed) << "an ended task keeps its result";

    // This task was never begun, and the end of the service still closes it, as cancelled and not
    // as failed.
    auto idle = MakeTask<RequestTask>(true);
    idle->OnServiceEnd();
    EXPECT_EQ(idle->GetState(), GSTaskState_Cancelled);
}

TEST(OnlineTask, OperationHandlerHearsStartAndEnd)
{
    ScopedManualClock clock;
    auto task = MakeTask<RequestTask>(false);
    auto operation = SharedHandle<CountingOperationHandler>::Make();
    struct Forwarder : IRSOperationHandler {
        CountingOperationHandler* to;
        explicit Forwarder(CountingOperationHandler* t) : to(t) {}
        void OnStart() override { to->OnStart(); }
        void OnEnd() override { to->OnEnd(); }
    };
    task->SetOperationHandler(SharedHandle<IRSOperationHandler>::MakeAs<Forwarder>(operation.Get()));
    task->Begin();
    // The start is told inside Begin, before the request is sent.
    EXPECT_EQ(operation->starts, 1);
    task->Update();
    // Two frames are run so that a second OnEnd would show in the count.
    task->Complete();
    task->Complete();
    EXPECT_EQ(operation->ends, 1);
}
