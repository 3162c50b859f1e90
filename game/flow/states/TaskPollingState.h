// The states that wait for a task of their macro controller and then fire "TASK_COMPLETE":
// the task's id is read from the state's input package through the "Task" member path.
// The two classes differ only in their base (a saved state, a view state).
#pragma once
#include <cstdint>
#include <string_view>

#include "fsm/SavedState.h"
#include "fsm/StateDataPackageHandler.h"
#include "fsm/ViewState.h"
#include "game/flow/machine/MacroController.h"
#include "platform/engine/String.h"

inline constexpr ZUN::TypeDescriptor kTaskPollingStateTypeDescriptor{"TaskPollingState", &kSavedStateTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kTaskPollingViewStateTypeDescriptor{"TaskPollingViewState",
                                                                         &kViewStateTypeDescriptor};

namespace GameFlow {

// What both polling classes share: the path, the id read, the fired flag, the controller.
class TaskPoll {
public:
    // Reads the task id: the first 32-bit word of the first value the path reaches in the
    // package. A path that does not compile or reaches nothing (or a value narrower than a
    // word) leaves the id as it was.
    void ReadInputPackage(ZUN::Metadata::DataPackageClass* package);
    // Not fired yet and the controller reports the task complete.
    bool Poll() const;

    ZUN::TFixedStringA<128> m_path;
    uint32_t m_uiTaskId = 0;
    bool m_bFired = false;
    CMacroController* m_pController = nullptr;
};

// Hands the state's input package to its reader when the machine enters the state.
class TaskPollPackageReader : public StateDataPackageHandler {
public:
    explicit TaskPollPackageReader(TaskPoll& poll) : m_poll(poll) {}
    void SetInputForReading(ZUN::Metadata::DataPackageClass* package) override { m_poll.ReadInputPackage(package); }

private:
    TaskPoll& m_poll;
};

} // namespace GameFlow

class TaskPollingState : public SavedState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kTaskPollingStateTypeDescriptor;
    TaskPollingState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void Enter() override;
    void Update() override;
    bool HasPackageHandler() const override { return true; }
    StateDataPackageHandler* GetPackageHandler() override { return &m_reader; }
    void ReadInputPackage(ZUN::Metadata::DataPackageClass* package) { m_poll.ReadInputPackage(package); }

    // Descriptor property "Task".
    void SetTask(const char* path) { m_poll.m_path = std::string_view(path ? path : ""); }
    uint32_t GetTaskId() const { return m_poll.m_uiTaskId; }
    bool HasFired() const { return m_poll.m_bFired; }

protected:
    // Called just before "TASK_COMPLETE" is fired.
    virtual void OnTaskComplete() {}

private:
    GameFlow::TaskPoll m_poll;
    GameFlow::TaskPollPackageReader m_reader{m_poll};
};

class TaskPollingViewState : public ViewState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kTaskPollingViewStateTypeDescriptor;
    TaskPollingViewState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void Enter() override;
    void Update() override;
    bool HasPackageHandler() const override { return true; }
    StateDataPackageHandler* GetPackageHandler() override { return &m_reader; }
    void ReadInputPackage(ZUN::Metadata::DataPackageClass* package) { m_poll.ReadInputPackage(package); }

    void SetTask(const char* path) { m_poll.m_path = std::string_view(path ? path : ""); }
    uint32_t GetTaskId() const { return m_poll.m_uiTaskId; }
    bool HasFired() const { return m_poll.m_bFired; }

protected:
    virtual void OnTaskComplete() {}

private:
    GameFlow::TaskPoll m_poll;
    GameFlow::TaskPollPackageReader m_reader{m_poll};
};
