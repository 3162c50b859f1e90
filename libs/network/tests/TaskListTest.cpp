// Task lists stepped by hand as the owner's frame (and, for a queued list, the service
// step) would: how the provider's decisions, its steps' results and cancels end the list.
#include "libs/network/service/TaskListTask.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "libs/network/service/FillerTask.h"
#include "libs/network/service/GSSearchSake.h"
#include "libs/network/service/SakeRecordSet.h"

using namespace NET;

namespace {

// What the provider was told; kept outside it because the list owns and destroys it.
struct ProviderLog {
    std::vector<std::string> started;
    std::vector<std::string> done;
    std::vector<std::string> updates;
    std::vector<OnlineTaskResult> failed;
    // The task handed out for each step, for the test to end it.
    std::map<std::string, SharedHandle<GSTask>> tasks;
    int destroyed = 0;
};

// Answers a scripted decision for each step; for decisions 1 and 2 it starts a filler task
// that the test ends by hand.
class ScriptedProvider : public TaskListProvider {
public:
    ScriptedProvider(ProviderLog& log, std::vector<std::string> steps, std::map<std::string, std::vector<int32_t>> decisions)
        : m_log(log), m_steps(std::move(steps)), m_decisions(std::move(decisions))
    {
    }
    ~ScriptedProvider() override { ++m_log.destroyed; }

    void OnFailed(const OnlineTaskResult& result) override { m_log.failed.push_back(result); }
    int32_t StartStep(const char* step, SharedHandle<GSTask>& task) override
    {
        m_log.started.push_back(step);
        std::vector<int32_t>& script = m_decisions[step];
        int32_t decision = TaskListDecision_NoTask;
        if (!script.empty()) {
            decision = script.front();
            if (script.size() > 1) script.erase(script.begin());
        }
        if ((decision == TaskListDecision_TaskStarted || decision == TaskListDecision_Stop) && !m_bWithoutTask) {
            SharedHandle<FillerTask> filler = SharedHandle<FillerTask>::Make();
            filler->Begin();
            task = SharedHandle<GSTask>(filler);
            m_log.tasks[step] = task;
        }
        return decision;
    }
    void OnStepUpdate(const char* step) override { m_log.updates.push_back(step); }
    void OnStepDone(const char* step, const SharedHandle<GSTask>& task) override
    {
        EXPECT_EQ(task.Get(), m_log.tasks[step].Get());
        m_log.done.push_back(step);
    }
    bool CanFinish() override { return m_bCanFinish; }
    void FillStepNames(std::vector<std::string>& names) override { names.insert(names.end(), m_steps.begin(), m_steps.end()); }

    bool m_bCanFinish = true;
    bool m_bWithoutTask = false;

private:
    ProviderLog& m_log;
    std::vector<std::string> m_steps;
    std::map<std::string, std::vector<int32_t>> m_decisions;
};

struct ListEvents : IObject {
    std::vector<int32_t> events;
    void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
};

struct RunningList {
    ProviderLog log;
    ListEvents observer;
    SharedHandle<TaskListTask> list = SharedHandle<TaskListTask>::Make();
    ScriptedProvider* provider = nullptr;

    RunningList(std::vector<std::string> steps, std::map<std::string, std::vector<int32_t>> decisions = {})
    {
        provider = TaskListTask::NewProvider<ScriptedProvider>(log, std::move(steps), std::move(decisions));
        list->AddObserver(&observer);
        list->Run(provider);
    }
    ~RunningList() { list->RemoveObserver(&observer); }
};

} // namespace

TEST(TaskList, StepsWithoutTasksFinishAfterOneFramePerStepAndOneToReport)
{
    for (size_t count : {1u, 2u, 4u}) {
        std::vector<std::string> steps;
        for (size_t i = 0; i < count; ++i) steps.push_back("STEP" + std::to_string(i));
        RunningList run(steps);
        EXPECT_EQ(run.list->GetListState(), TaskListState_StartStep);
        EXPECT_EQ(run.list->GetState(), GSTaskState_StartRequested);
        for (size_t frame = 0; frame < count; ++frame) {
            EXPECT_EQ(run.list->GetCurrentStep(), steps[frame]);
            run.list->Complete();
            EXPECT_TRUE(run.observer.events.empty()) << count << " steps, frame " << frame;
        }
        EXPECT_EQ(run.list->GetListState(), TaskListState_Done);
        EXPECT_EQ(run.list->GetCurrentStep(), "");
        run.list->Complete();
        EXPECT_EQ(run.observer.events, std::vector<int32_t>({GSTaskEvent_Succeeded, GSTaskEvent_SucceededHandled}));
        EXPECT_EQ(run.list->GetResult(), OnlineTaskResult(0, GSTaskCode_Success));
        EXPECT_EQ(run.log.started, steps);
    }
}

TEST(TaskList, AStepTaskThatSucceedsIsReadByTheProviderAndTheNextStepStartsOnTheNextFrame)
{
    RunningList run({"GET_FILE_ID", "GET_FILE"}, {{"GET_FILE_ID", {1}}, {"GET_FILE", {1}}});
    run.list->Complete();
    ASSERT_EQ(run.list->GetListState(), TaskListState_StepRunning);
    SharedHandle<GSTask> first = run.log.tasks["GET_FILE_ID"];
    EXPECT_EQ(run.list->GetStepTask().Get(), first.Get());

    // A queued list's service step steps the step's task as well.
    run.list->Update();
    EXPECT_EQ(first->GetState(), GSTaskState_Running);
    EXPECT_EQ(run.list->GetState(), GSTaskState_Running);

    run.list->Complete();
    EXPECT_EQ(run.log.updates, std::vector<std::string>({"GET_FILE_ID"}));
    EXPECT_TRUE(run.log.done.empty());
    first->SetResult(OnlineTaskResult(0, GSTaskCode_Success));
    run.list->Complete();
    EXPECT_EQ(run.log.done, std::vector<std::string>({"GET_FILE_ID"}));
    EXPECT_FALSE(run.list->GetStepTask());
    EXPECT_EQ(run.list->GetListState(), TaskListState_StartStep);
    EXPECT_EQ(run.list->GetCurrentStep(), "GET_FILE");

    run.list->Complete();
    run.log.tasks["GET_FILE"]->SetResult(OnlineTaskResult(0, GSTaskCode_Success));
    run.list->Complete();
    EXPECT_EQ(run.list->GetListState(), TaskListState_Done);
    EXPECT_EQ(run.log.done, std::vector<std::string>({"GET_FILE_ID", "GET_FILE"}));
    run.list->Complete();
    EXPECT_EQ(run.list->GetState(), GSTaskState_Succeeded);
    EXPECT_EQ(run.observer.events.front(), GSTaskEvent_Succeeded);
}

TEST(TaskList, AFailingStepEndsTheListWithItsCodeAndSkipsTheRest)
{
    for (int32_t code : {GSTaskCode_NoPermission, GSTaskCode_Failed, GSTaskCode_TimeOut}) {
        RunningList run({"SEARCH", "DOWNLOAD"}, {{"SEARCH", {1}}, {"DOWNLOAD", {1}}});
        run.list->Complete();
        run.log.tasks["SEARCH"]->SetResult(OnlineTaskResult(0, code));
        run.list->Complete();
        EXPECT_EQ(run.list->GetListState(), TaskListState_Failed) << code;
        EXPECT_EQ(run.list->GetState(), GSTaskState_Failed);
        EXPECT_EQ(run.list->GetResult().GetCode(), code);
        ASSERT_EQ(run.log.failed.size(), 1u);
        EXPECT_EQ(run.log.failed[0].GetCode(), code);
        EXPECT_TRUE(run.log.done.empty());
        EXPECT_FALSE(run.list->GetStepTask());
        for (int frame = 0; frame < 3; ++frame) run.list->Complete();
        EXPECT_EQ(run.log.started, std::vector<std::string>({"SEARCH"}));
        EXPECT_EQ(run.observer.events.front(), GSTaskEvent_Failed);
    }
}

TEST(TaskList, AStepTaskThatEndsCancelledEndsTheListCancelled)
{
    RunningList run({"SEARCH", "DOWNLOAD"}, {{"SEARCH", {1}}});
    run.list->Complete();
    SharedHandle<GSTask> step = run.log.tasks["SEARCH"];
    step->OnServiceEnd();
    ASSERT_EQ(step->GetState(), GSTaskState_Cancelled);
    run.list->Complete();
    EXPECT_EQ(run.list->GetListState(), TaskListState_Cancelled);
    EXPECT_EQ(run.list->GetState(), GSTaskState_Cancelled);
    EXPECT_EQ(run.list->GetResult().GetCode(), GSTaskCode_Cancelled);
    EXPECT_TRUE(run.log.done.empty());
    run.list->Complete();
    EXPECT_EQ(run.observer.events.front(), GSTaskEvent_Failed);
    EXPECT_EQ(run.log.started.size(), 1u);
}

TEST(TaskList, StoppingEndsStepping)
{
    // Not queued: the cancel request is never seen by a service step, so nothing is reported.
    {
        RunningList run({"A", "B"}, {{"A", {2}}});
        run.list->Complete();
        EXPECT_TRUE(run.list->IsStopped());
        EXPECT_EQ(run.list->GetListState(), TaskListState_Cancelled);
        for (int frame = 0; frame < 3; ++frame) run.list->Complete();
        EXPECT_EQ(run.list->GetState(), GSTaskState_StartRequested);
        EXPECT_TRUE(run.observer.events.empty());
        EXPECT_EQ(run.log.started, std::vector<std::string>({"A"}));
    }
    // Queued: the service step ends it cancelled.
    {
        RunningList run({"A", "B"}, {{"A", {2}}});
        run.list->Complete();
        run.list->Update();
        EXPECT_EQ(run.list->GetState(), GSTaskState_Cancelled);
        EXPECT_EQ(run.list->GetResult().GetCode(), GSTaskCode_Cancelled);
        run.list->Complete();
        EXPECT_EQ(run.observer.events.front(), GSTaskEvent_Failed);
    }
}

TEST(TaskList, AStoppedListNoLongerStepsItsStepTask)
{
    RunningList run({"A", "B"}, {{"A", {2}}});
    run.list->Complete();
    SharedHandle<GSTask> step = run.log.tasks["A"];
    ASSERT_TRUE(step);
    ListEvents stepEvents;
    step->AddObserver(&stepEvents);
    step->SetResult(OnlineTaskResult(0, GSTaskCode_Success));
    for (int frame = 0; frame < 3; ++frame) run.list->Complete();
    // Its result would be reported by its main-thread step.
    EXPECT_TRUE(stepEvents.events.empty());
    EXPECT_TRUE(run.log.done.empty());
    step->RemoveObserver(&stepEvents);
}

TEST(TaskList, AnUnknownDecisionAsksTheProviderAgainNextFrame)
{
    RunningList run({"A"}, {{"A", {7, 7, 0}}});
    run.list->Complete();
    EXPECT_EQ(run.list->GetListState(), TaskListState_StartStep);
    run.list->Complete();
    EXPECT_EQ(run.list->GetListState(), TaskListState_StartStep);
    run.list->Complete();
    EXPECT_EQ(run.list->GetListState(), TaskListState_Done);
    EXPECT_EQ(run.log.started.size(), 3u);
}

TEST(TaskList, TheOwnersCancelCancelsTheStepTask)
{
    RunningList run({"A"}, {{"A", {1}}});
    run.list->Complete();
    run.list->Cancel();
    EXPECT_EQ(run.list->GetListState(), TaskListState_Cancelled);
    // The service step sees both cancel requests.
    run.list->Update();
    EXPECT_EQ(run.log.tasks["A"]->GetState(), GSTaskState_Cancelled);
    EXPECT_EQ(run.list->GetState(), GSTaskState_Cancelled);
}

TEST(TaskList, AServiceErrorFailsTheListOnItsNextFrame)
{
    RunningList run({"A"}, {{"A", {1}}});
    run.list->OnServiceError();
    run.list->Complete();
    EXPECT_EQ(run.list->GetListState(), TaskListState_Failed);
    EXPECT_EQ(run.list->GetResult().GetCode(), GSTaskCode_Failed);
}

TEST(TaskList, TheProviderDecidesWhenAnEndedListMayGo)
{
    RunningList run({"A"});
    run.provider->m_bCanFinish = false;
    run.list->Complete();
    run.list->Complete();
    EXPECT_EQ(run.list->GetState(), GSTaskState_Succeeded);
    EXPECT_FALSE(run.list->CanRelease());
    run.provider->m_bCanFinish = true;
    EXPECT_TRUE(run.list->CanRelease());
}

TEST(TaskList, ListsThatCouldOnlyWaitEndFailed)
{
    // No step at all.
    {
        RunningList run(std::vector<std::string>{});
        EXPECT_EQ(run.list->GetState(), GSTaskState_Failed);
        run.list->Complete();
        EXPECT_EQ(run.list->GetListState(), TaskListState_Failed);
    }
    // A task claimed but not given.
    {
        ProviderLog log;
        SharedHandle<TaskListTask> list = SharedHandle<TaskListTask>::Make();
        auto* provider = TaskListTask::NewProvider<ScriptedProvider>(log, std::vector<std::string>{"A"},
                                                                     std::map<std::string, std::vector<int32_t>>{{"A", {1}}});
        provider->m_bWithoutTask = true;
        list->Run(provider);
        list->Complete();
        EXPECT_EQ(list->GetListState(), TaskListState_Failed);
        EXPECT_EQ(list->GetState(), GSTaskState_Failed);
    }
}

TEST(TaskList, TheListOwnsItsProvider)
{
    ProviderLog log;
    {
        SharedHandle<TaskListTask> list = SharedHandle<TaskListTask>::Make();
        list->Run(TaskListTask::NewProvider<ScriptedProvider>(log, std::vector<std::string>{"A"},
                                                              std::map<std::string, std::vector<int32_t>>{}));
        list->Run(TaskListTask::NewProvider<ScriptedProvider>(log, std::vector<std::string>{"B"},
                                                              std::map<std::string, std::vector<int32_t>>{}));
        EXPECT_EQ(log.destroyed, 1);
        EXPECT_EQ(list->GetCurrentStep(), "B");
    }
    EXPECT_EQ(log.destroyed, 2);
}

namespace {

// A search step whose reply lands on the service thread while the owner's frame is between
// stepping the step's task and looking at its state: the provider's OnStepUpdate is that
// moment, so the provider here lets the reply land then, or (for comparison) a frame before.
class LateReplyProvider : public TaskListProvider {
public:
    LateReplyProvider(NET::SakeRecordSet& target, bool replyDuringFrame, size_t& foundAtDone)
        : m_target(target), m_bReplyDuringFrame(replyDuringFrame), m_foundAtDone(foundAtDone)
    {
    }
    void FillStepNames(std::vector<std::string>& names) override { names.push_back("GETTABLE"); }
    int32_t StartStep(const char*, SharedHandle<GSTask>& task) override
    {
        m_search = SharedHandle<GSSearchSake>::Make();
        m_search->SetTarget(&m_target);
        m_search->StartMyRecords("Photos", {"recordid"});
        task = SharedHandle<GSTask>(m_search);
        return TaskListDecision_TaskStarted;
    }
    void OnStepUpdate(const char*) override
    {
        if (m_bReplyDuringFrame) Reply();
    }
    void OnStepDone(const char*, const SharedHandle<GSTask>&) override { m_foundAtDone = m_target.GetRecordCount(); }
    void OnFailed(const OnlineTaskResult&) override {}

    void Reply()
    {
        OnlineKit::RecordField id;
        id.m_sName = "recordid";
        id.m_iInt = 7;
        m_search->StoreRecords({{id}});
        m_search->SetResult(OnlineTaskResult(0, GSTaskCode_Success));
    }

private:
    NET::SakeRecordSet& m_target;
    bool m_bReplyDuringFrame;
    size_t& m_foundAtDone;
    SharedHandle<GSSearchSake> m_search;
};

} // namespace

TEST(TaskList, AStepsFoundRecordsReachItsTargetBeforeTheProviderHearsItEndedHoweverTheReplyIsTimed)
{
    for (bool replyDuringFrame : {false, true}) {
        NET::SakeRecordSet target;
        target.SetColumns({{"recordid", ZUN::GVariant::FromInt(0)}});
        size_t foundAtDone = 99;
        SharedHandle<TaskListTask> list = SharedHandle<TaskListTask>::Make();
        auto* provider = TaskListTask::NewProvider<LateReplyProvider>(target, replyDuringFrame, foundAtDone);
        list->Run(provider);
        list->Complete();
        ASSERT_EQ(list->GetListState(), TaskListState_StepRunning);
        if (!replyDuringFrame) provider->Reply();
        list->Complete();
        EXPECT_EQ(list->GetListState(), TaskListState_Done) << replyDuringFrame;
        EXPECT_EQ(foundAtDone, 1u) << "reply during the frame " << replyDuringFrame;
        for (int frame = 0; frame < 3; ++frame) list->Complete();
        ASSERT_EQ(target.GetRecordCount(), 1u) << replyDuringFrame;
        const ZUN::GVariant* id = target.GetFieldValue(0, "recordid");
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(id->GetInt(), 7);
    }
}
