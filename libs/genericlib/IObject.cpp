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
    if (m_pObservers->cursor == node) {
        // The notification goes on with the following observer.
        m_pObservers->cursor = node->next;
        m_pObservers->iterationIndex |= size_t(1) << (sizeof(size_t) * 8 - 1);
    }
    m_pObservers->Unlink(node);
    m_pObservers->pool->ReturnNode(node);
}

void IObject::ClearObservers()
{
    if (m_pObservers) m_pObservers->pool->ReturnAllNodes(m_pObservers);
}

void IObject::Notify(int32_t event, uintptr_t argument)
{
    constexpr size_t kMoved = size_t(1) << (sizeof(size_t) * 8 - 1);
    bool wasNotifying = m_bNotifying;
    m_bNotifying = true;
    if (m_pObservers && m_pObservers->first) {
        IObjectObserverPool::List* list = m_pObservers;
        IObjectObserverPool::Node* savedCursor = list->cursor;
        size_t savedIndex = list->iterationIndex;
        list->cursor = list->first;
        list->iterationIndex = 0;
        while (IObjectObserverPool::Node* node = list->cursor) {
            node->observer->OnNotify(this, event, argument);
            if (list->iterationIndex & kMoved) {
                // The observer was removed: the cursor already stands on the next one.
                list->iterationIndex &= ~kMoved;
            } else if (list->cursor == node) {
                list->cursor = node->next;
                ++list->iterationIndex;
            }
        }
        list->cursor = savedCursor;
        list->iterationIndex = savedIndex;
    }
    m_bNotifying = wasNotifying;
}

int IObject::InvokeCommand(const char* name, int32_t parameterCount, CommandParameter* first)
{
    if (name && parameterCount == 0 && ZUN::EqualsNoCaseAscii(name, "Release")) {
        Release();
        return 1;
    }
    return 0;
}
