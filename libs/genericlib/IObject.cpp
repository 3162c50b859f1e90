/*
 * Lends an object its observer list and runs notifications over it. The list is taken from the
 * shared pool when the first observer is added and kept, even once emptied, until the destructor
 * hands it back. Notify holds its position in a walk record on its own stack, linked into the
 * list, so that observers removing others or destroying the object can move or stop it.
 */
#include "libs/genericlib/IObject.h"

#include "libs/genericlib/Memory.h"
#include "platform/engine/Log.h"
#include "platform/engine/String.h"

IObject::~IObject()
{
    if (m_pObservers) {
        m_pObservers->pool->ReleaseList(m_pObservers);
        m_pObservers = nullptr;
    }
}

void IObject::Release()
{
    MemDeleteObject(this);
}

IObjectObserverPool::Node* IObject::FindNode(IObject* observer) const
{
    if (!m_pObservers) return nullptr;
    for (IObjectObserverPool::Node* n = m_pObservers->first; n; n = n->next)
        if (n->observer == observer) return n;
    return nullptr;
}

bool IObject::AddObserver(IObject* observer)
{
    if (!observer) return false;
    if (!m_pObservers) {
        m_pObservers = IObjectObserverPool::Global().AcquireList();
        if (!m_pObservers) {
            ZUN::AssertFailed("IObject::AddObserver", "no observer list left in the pool");
            return false;
        }
    }
    if (FindNode(observer)) return true;
    IObjectObserverPool::Node* node = m_pObservers->pool->TakeNode();
    if (!node) {
        ZUN::AssertFailed("IObject::AddObserver", "no observer node left in the pool");
        return false;
    }
    node->observer = observer;
    m_pObservers->Append(node);
    return true;
}

void IObject::RemoveObserver(IObject* observer)
{
    IObjectObserverPool::Node* node = FindNode(observer);
    if (!node) return;
    // Unlinking moves every running notification off the node before it is reused.
    m_pObservers->Unlink(node);
    m_pObservers->pool->ReturnNode(node);
}

void IObject::ClearObservers()
{
    // During a notification this pushes the walk to the end, so no further observer is called.
    if (m_pObservers) m_pObservers->pool->ReturnAllNodes(m_pObservers);
}

void IObject::Notify(int32_t event, uintptr_t argument)
{
    // Takes the walk off the list and restores the flag however the calls end (an observer
    // may throw), unless an observer destroyed this object: then nothing may be touched.
    struct Running {
        IObject* self;
        bool wasNotifying;
        IObjectObserverPool::List* list = nullptr;
        IObjectObserverPool::Walk walk;
        ~Running()
        {
            // The walk lies on this call's stack, so its stopped flag can still be read after the
            // object is gone.
            if (walk.stopped) return;
            if (list) list->walks = walk.outer;
            // A nested call puts back true; the flag turns false when the outermost one ends.
            self->m_bNotifying = wasNotifying;
        }
    } running{this, m_bNotifying};
    m_bNotifying = true;
    if (!m_pObservers || !m_pObservers->first) return;
    IObjectObserverPool::Walk& walk = running.walk;
    running.list = m_pObservers;
    walk.node = m_pObservers->first;
    walk.outer = m_pObservers->walks;
    m_pObservers->walks = &walk;
    while (IObjectObserverPool::Node* node = walk.node) {
        node->observer->OnNotify(this, event, argument);
        if (walk.stopped) return;
        // With observers A, B, C and A removing itself, Unlink has already put the walk on B, and
        // stepping again would skip B. Otherwise the next link is read after the call, so an
        // observer appended meanwhile is reached in this round too.
        if (walk.moved) walk.moved = false;
        else walk.node = node->next;
    }
}

int IObject::InvokeCommand(const char* name, int32_t parameterCount, CommandParameter* first)
{
    if (name && parameterCount == 0 && ZUN::EqualsNoCaseAscii(name, "Release")) {
        Release();
        return 1;
    }
    return 0;
}
