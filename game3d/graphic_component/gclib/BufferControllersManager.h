// The one registry of buffer controllers with data waiting: at every synchronisation point
// its persistent command applies them all, and a controller left alone for 60 of them gives
// its pool node back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "libs/genericlib/CriticalSection.h"
#include "libs/zunutils/ThreadCommand.h"
#include "platform/engine/ThreadManager.h"

class ThreadCommandManager;

namespace ZUN {
class CEngine;
}

namespace GCLib {

class BufferControllersManager {
public:
    // Order of the command manager among the thread manager's sync objects: after all others.
    static constexpr uint32_t kCommandOrder = 0x7FFFFFFFu;
    // Synchronisation points a node stays registered without new data.
    static constexpr float kAgeLimit = 60.0f;
    // The pool the application starts with.
    static constexpr uint32_t kDefaultNodeCount = 8192;

    // Runs SynchronizeAll at every synchronisation point; posted once, persistent.
    class SynchCmd : public CThreadCommand {
    public:
        explicit SynchCmd(BufferControllersManager* manager) : m_pManager(manager) {}
        bool Execute() override;

    private:
        BufferControllersManager* m_pManager;
    };

    // The process's manager, made on first use, alive until the process ends.
    static BufferControllersManager& Instance();

    BufferControllersManager();
    ~BufferControllersManager();
    BufferControllersManager(const BufferControllersManager&) = delete;
    BufferControllersManager& operator=(const BufferControllersManager&) = delete;

    // Once: sizes the pool, adds its command manager to the engine's thread manager and posts
    // the persistent command. False when already started or without a thread manager.
    bool Start(ZUN::CEngine* engine, uint32_t nodeCount);
    bool Start(ZUN::CThreadManager* threads, uint32_t nodeCount);
    // Releases every node and takes the command manager out of the thread manager, which
    // frees it; a later Start begins afresh. For teardown before the engine goes.
    void Stop();
    bool IsStarted() const { return m_bStarted; }

    BufferController::Handle Register(BufferController* controller);
    bool IsRegistered(const BufferController::Handle& handle);
    void Unregister(const BufferController::Handle& handle);

    // Applies every registered controller, refreshes their engine world matrices and ages
    // the nodes.
    void SynchronizeAll();

    size_t GetNodeCount();
    size_t GetUsedCount();

    // Held by every write into a controller: the race's loader builds and hides objects on
    // its own thread while the sync point applies what was written before.
    CriticalSection& GetWriteLock() { return m_lock; }

private:
    struct Node {
        ZUN::TRef<ZUN::CObject3d> object;
        ZUN::TRef<BufferController> controller;
        int32_t sequence = -1;
        bool inUse = false;
        float age = 0.0f;
        // Position in m_used while in use.
        size_t usedSlot = 0;
    };
    void Grow(size_t count);
    void ReleaseNode(int32_t index);

    CriticalSection m_lock;
    ThreadCommandManager* m_pCommands = nullptr;
    ZUN::CThreadManager* m_pThreads = nullptr;
    bool m_bStarted = false;
    float m_ageLimit = kAgeLimit;
    std::vector<Node> m_nodes;
    std::vector<int32_t> m_free;
    std::vector<int32_t> m_used;
    int32_t m_nextSequence = 0;
};

} // namespace GCLib
