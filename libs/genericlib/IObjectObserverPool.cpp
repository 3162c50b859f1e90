/*
 * Hands out observer lists and nodes from arrays allocated once in the constructor. A node is
 * always either on the free list or with the taker, and both use the same linked list type.
 * Unlinking and releasing also correct the walks registered on a list, which lets Notify survive
 * changes made during its calls.
 */
#include "libs/genericlib/IObjectObserverPool.h"

#include <new>

#include "libs/genericlib/Memory.h"

void IObjectObserverPool::List::Append(Node* node)
{
    node->previous = last;
    node->next = nullptr;
    if (last) last->next = node;
    else first = node;
    last = node;
    ++count;
}

void IObjectObserverPool::List::Unlink(Node* node)
{
    // Walks must move first, while the node's next link is intact: it is cleared below and
    // rewritten when the node joins another list.
    for (Walk* walk = walks; walk; walk = walk->outer) {
        if (walk->node == node) {
            walk->node = node->next;
            walk->moved = true;
        }
    }
    if (node->previous) node->previous->next = node->next;
    else first = node->next;
    if (node->next) node->next->previous = node->previous;
    else last = node->previous;
    node->previous = node->next = nullptr;
    --count;
}

IObjectObserverPool::IObjectObserverPool(size_t listCount, size_t nodeCount)
{
    m_lists = static_cast<List*>(MemAlloc(listCount * sizeof(List)));
    m_inUse = static_cast<uint8_t*>(MemAlloc(listCount ? listCount : 1));
    m_nodes = static_cast<Node*>(MemAlloc(nodeCount * sizeof(Node)));
    // All or nothing: after a failure both counts stay zero and the free list empty, so
    // AcquireList and TakeNode just return null.
    if (!m_lists || !m_inUse || !m_nodes) {
        MemFree(m_lists);
        MemFree(m_inUse);
        MemFree(m_nodes);
        m_lists = nullptr;
        m_inUse = nullptr;
        m_nodes = nullptr;
        return;
    }
    m_listCount = listCount;
    m_nodeCount = nodeCount;
    for (size_t i = 0; i < listCount; ++i) {
        new (m_lists + i) List();
        m_lists[i].pool = this;
        m_inUse[i] = 0;
    }
    m_free.pool = this;
    for (size_t i = 0; i < nodeCount; ++i) m_free.Append(new (m_nodes + i) Node());
}

IObjectObserverPool::~IObjectObserverPool()
{
    MemFree(m_lists);
    MemFree(m_inUse);
    MemFree(m_nodes);
}

IObjectObserverPool& IObjectObserverPool::Global()
{
    // Never destroyed: objects may release their lists while the process ends.
    static IObjectObserverPool* s_pool = MemNew<IObjectObserverPool>(kDefaultLists, kDefaultNodes);
    return *s_pool;
}

IObjectObserverPool::List* IObjectObserverPool::AcquireList()
{
    for (size_t i = 0; i < m_listCount; ++i) {
        if (!m_inUse[i]) {
            m_inUse[i] = 1;
            ++m_listsInUse;
            List* list = &m_lists[i];
            list->count = 0;
            list->first = list->last = nullptr;
            list->walks = nullptr;
            return list;
        }
    }
    return nullptr;
}

bool IObjectObserverPool::ReleaseList(List* list)
{
    // The index below has a meaning only for a list inside this pool's array, so the range is
    // tested first; the in-use flag then turns down a list already returned.
    if (!list || m_listsInUse == 0 || list < m_lists || list >= m_lists + m_listCount) return false;
    size_t i = size_t(list - m_lists);
    if (!m_inUse[i]) return false;
    ReturnAllNodes(list);
    // The object is going away from under its own notifications: they must not go on.
    for (Walk* walk = list->walks; walk; walk = walk->outer) walk->stopped = true;
    list->walks = nullptr;
    m_inUse[i] = 0;
    --m_listsInUse;
    return true;
}

IObjectObserverPool::Node* IObjectObserverPool::TakeNode()
{
    // Nodes leave at the front and come back at the end, so a node just returned is reused last.
    Node* node = m_free.first;
    if (!node) return nullptr;
    m_free.Unlink(node);
    node->observer = nullptr;
    return node;
}

void IObjectObserverPool::ReturnNode(Node* node)
{
    if (!node) return;
    node->observer = nullptr;
    m_free.Append(node);
}

void IObjectObserverPool::ReturnAllNodes(List* list)
{
    // Unlink advances first, which ends the loop; a walk standing on the list is pushed along node
    // by node until it holds null.
    while (Node* node = list->first) {
        list->Unlink(node);
        ReturnNode(node);
    }
}
