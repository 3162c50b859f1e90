/*
 * Keeps a pool of nodes, each holding references to one controller and its object while that
 * controller is registered. Two index lists split the pool, so a node is listed in either m_free
 * or m_used. Register moves a node to the used list, the posted command makes SynchronizeAll apply
 * and age the used nodes, and ReleaseNode moves them back. One lock guards all of it and must be
 * re-entrant, since Unregister calls IsRegistered while holding it.
 */
#include "game3d/graphic_component/gclib/BufferControllersManager.h"

#include "libs/genericlib/Memory.h"
#include "libs/zunutils/ThreadCommandManager.h"
#include "platform/render/Engine.h"

namespace GCLib {

bool BufferControllersManager::SynchCmd::Execute()
{
    if (m_pManager) m_pManager->SynchronizeAll();
    return false;
}

BufferControllersManager& BufferControllersManager::Instance()
{
    // Never destroyed: controllers of objects freed during exit still unregister from it.
    static BufferControllersManager* const s_manager = new BufferControllersManager();
    return *s_manager;
}

BufferControllersManager::BufferControllersManager()
{
    m_lock.Init();
}

BufferControllersManager::~BufferControllersManager()
{
    Stop();
}

bool BufferControllersManager::Start(ZUN::CEngine* engine, uint32_t nodeCount)
{
    return engine && Start(engine->GetThreadManager(), nodeCount);
}

bool BufferControllersManager::Start(ZUN::CThreadManager* threads, uint32_t nodeCount)
{
    ScopedCriticalSection guard(m_lock);
    if (m_bStarted || !threads) return false;
    m_ageLimit = kAgeLimit;
    // The pool only grows: its nodes survive Stop, so a later Start with the same or a smaller
    // count reuses them.
    if (m_nodes.size() < nodeCount) Grow(nodeCount);
    if (!m_pCommands) {
        m_pCommands = CreateThreadCommandManager(threads);
        if (!m_pCommands) return false;
        m_pCommands->SetOrder(kCommandOrder);
        threads->Add(m_pCommands);
        m_pThreads = threads;
    }
    m_pCommands->Post(MemNew<SynchCmd>(this), kPostPersistent);
    m_bStarted = true;
    return true;
}

void BufferControllersManager::Stop()
{
    ScopedCriticalSection guard(m_lock);
    while (!m_used.empty()) ReleaseNode(m_used.back());
    if (m_pCommands && m_pThreads) m_pThreads->Remove(m_pCommands);
    m_pCommands = nullptr;
    m_pThreads = nullptr;
    m_bStarted = false;
}

// Grow(4) on a pool of two pushes 3 and then 2, so Register takes 2 first from the back. Resizing
// may move the nodes, so a Node reference taken earlier must not be used afterwards.
void BufferControllersManager::Grow(size_t count)
{
    const size_t old = m_nodes.size();
    if (count <= old) return;
    m_nodes.resize(count);
    m_free.reserve(count);
    m_used.reserve(count);
    // Lower nodes are handed out first.
    for (size_t i = count; i-- > old;) m_free.push_back(static_cast<int32_t>(i));
}

BufferController::Handle BufferControllersManager::Register(BufferController* controller)
{
    BufferController::Handle handle;
    if (!controller) return handle;
    ScopedCriticalSection guard(m_lock);
    // A controller that already holds a handle gets it back, so it does not take a second node.
    if (!controller->GetHandle().IsInvalid()) return controller->GetHandle();
    if (m_free.empty()) Grow(m_nodes.empty() ? 1 : m_nodes.size() * 2);
    const int32_t index = m_free.back();
    m_free.pop_back();
    Node& node = m_nodes[static_cast<size_t>(index)];
    node.object = controller->GetOwner();
    node.controller = controller;
    // Kept non-negative so that no valid handle ever equals the invalid one.
    node.sequence = m_nextSequence;
    m_nextSequence = m_nextSequence == INT32_MAX ? 0 : m_nextSequence + 1;
    node.inUse = true;
    node.age = 0.0f;
    node.usedSlot = m_used.size();
    m_used.push_back(index);
    handle.node = index;
    handle.sequence = node.sequence;
    controller->SetHandle(handle);
    return handle;
}

bool BufferControllersManager::IsRegistered(const BufferController::Handle& handle)
{
    ScopedCriticalSection guard(m_lock);
    if (handle.node < 0 || static_cast<size_t>(handle.node) >= m_nodes.size()) return false;
    const Node& node = m_nodes[static_cast<size_t>(handle.node)];
    // The sequence tells a reused node from the one the handle was made for: node 5 released with
    // sequence 7 may come back with sequence 8, and the old handle no longer matches.
    return node.inUse && node.sequence == handle.sequence;
}

void BufferControllersManager::Unregister(const BufferController::Handle& handle)
{
    ScopedCriticalSection guard(m_lock);
    if (!IsRegistered(handle)) return;
    ReleaseNode(handle.node);
}

// Needs the lock held and a node in use. With m_used at 4, 7, 9, releasing 4 puts 9 into slot 0
// and leaves 9, 7; releasing the last one just writes it over itself.
void BufferControllersManager::ReleaseNode(int32_t index)
{
    Node& node = m_nodes[static_cast<size_t>(index)];
    // Out of the used list by swapping the last one into its place.
    const size_t slot = node.usedSlot;
    const int32_t last = m_used.back();
    m_used[slot] = last;
    m_nodes[static_cast<size_t>(last)].usedSlot = slot;
    m_used.pop_back();
    node.inUse = false;
    node.age = 0.0f;
    m_free.push_back(index);
    // The controller forgets its handle before the references go, so that a controller
    // destroyed by them does not come back here.
    if (node.controller) node.controller->SetHandle(BufferController::Handle{});
    // The references end with these locals, once both lists are consistent again. Locals go in
    // reverse order, so the controller is let go before its object.
    ZUN::TRef<ZUN::CObject3d> object;
    ZUN::TRef<BufferController> controller;
    std::swap(object, node.object);
    std::swap(controller, node.controller);
}

void BufferControllersManager::SynchronizeAll()
{
    ScopedCriticalSection guard(m_lock);
    for (int32_t index : m_used) {
        Node& node = m_nodes[static_cast<size_t>(index)];
        if (node.controller->Apply()) node.age = 0.0f;
    }
    // A separate pass, so that every controller has applied its data before the first refresh.
    for (int32_t index : m_used) m_nodes[static_cast<size_t>(index)].controller->RefreshEngineWorldMatrix();
    // From the back, so that a release (which swaps the last node in) skips no node.
    for (size_t i = m_used.size(); i-- > 0;) {
        const int32_t index = m_used[i];
        Node& node = m_nodes[static_cast<size_t>(index)];
        node.age += 1.0f;
        // A point that applied data leaves the age at 1, so with a limit of 60 the node goes at
        // the 60th quiet point after it, when the age reaches 61.
        if (node.age > m_ageLimit) ReleaseNode(index);
    }
}

size_t BufferControllersManager::GetNodeCount()
{
    ScopedCriticalSection guard(m_lock);
    return m_nodes.size();
}

size_t BufferControllersManager::GetUsedCount()
{
    ScopedCriticalSection guard(m_lock);
    return m_used.size();
}

} // namespace GCLib
