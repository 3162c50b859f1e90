// The unit of background work: resource creation, the game-data load, texture jobs and
// construction steps are all works the worker thread runs one at a time.
#pragma once
#include <cstdint>

// Root of queued commands.
class Command {
public:
    virtual ~Command() = default;
};

class WorkBase : public Command {
public:
    // Runs the work on the worker thread: DoWork, then OnFailed when it answered false.
    bool Run();
    // The id the class is registered under in the works registry.
    virtual uint64_t GetTypeId() const = 0;

    uint32_t GetWorkId() const { return m_workId; }
    void SetWorkId(uint32_t id) { m_workId = id; }

protected:
    virtual bool DoWork() = 0;
    virtual void OnFailed() {}

private:
    uint32_t m_workId = 0;
};

// A work bound to a parameter record (held by value) and a target object (not owned).
template <typename TParams, typename TTarget>
class WorkWP : public WorkBase {
public:
    using Params = TParams;
    using Target = TTarget;

    void Bind(const TParams* params, TTarget* target)
    {
        if (params) m_params = *params;
        m_pTarget = target;
    }
    const TParams& GetParams() const { return m_params; }
    TTarget* GetTarget() const { return m_pTarget; }

protected:
    TParams m_params{};
    TTarget* m_pTarget = nullptr;
};
