// The two shared pools of the game director's state machine: the lists of sub-states and
// the tables of transitions take their entries from fixed pools made before the program
// starts, so that building the flow's states never touches the heap and a runaway flow
// description hits a limit instead of growing without end.
#pragma once
#include <cstddef>
#include <memory>

#include "platform/engine/Log.h"

template <typename T>
class TFSMPool {
public:
    struct Node {
        T value{};
        Node* pNext = nullptr;
    };
    struct List {
        Node* pFirst = nullptr;
        Node* pLast = nullptr;
        size_t count = 0;
        List* pNextFree = nullptr;
    };

    TFSMPool(size_t maxLists, size_t maxNodes)
        : m_lists(new List[maxLists]), m_nodes(new Node[maxNodes]), m_maxLists(maxLists), m_maxNodes(maxNodes)
    {
        for (size_t i = 0; i + 1 < maxLists; ++i) m_lists[i].pNextFree = &m_lists[i + 1];
        for (size_t i = 0; i + 1 < maxNodes; ++i) m_nodes[i].pNext = &m_nodes[i + 1];
        m_pFreeLists = maxLists ? &m_lists[0] : nullptr;
        m_pFreeNodes = maxNodes ? &m_nodes[0] : nullptr;
        m_freeLists = maxLists;
        m_freeNodes = maxNodes;
    }
    TFSMPool(const TFSMPool&) = delete;
    TFSMPool& operator=(const TFSMPool&) = delete;

    // An empty list, or null (reported) when every list is in use.
    List* TakeList(const char* where)
    {
        List* list = m_pFreeLists;
        ZUN_CHECK(list != nullptr, where, "Out of memory!");
        if (!list) return nullptr;
        m_pFreeLists = list->pNextFree;
        --m_freeLists;
        *list = List{};
        return list;
    }
    // Gives the list and every entry still in it back to the pool.
    void ReturnList(List* list)
    {
        if (!list) return;
        Clear(*list);
        list->pNextFree = m_pFreeLists;
        m_pFreeLists = list;
        ++m_freeLists;
    }
    // Appends a copy of the value; null (reported) when the pool has no entry left.
    Node* Append(List& list, const T& value, const char* where)
    {
        Node* node = m_pFreeNodes;
        ZUN_CHECK(node != nullptr, where, "Out of memory!");
        if (!node) return nullptr;
        m_pFreeNodes = node->pNext;
        --m_freeNodes;
        node->value = value;
        node->pNext = nullptr;
        if (list.pLast) list.pLast->pNext = node;
        else list.pFirst = node;
        list.pLast = node;
        ++list.count;
        return node;
    }
    // Removes every entry the predicate picks, in order; returns how many went.
    template <typename Pred>
    size_t RemoveIf(List& list, Pred pred)
    {
        size_t removed = 0;
        Node* previous = nullptr;
        for (Node* node = list.pFirst; node;) {
            Node* next = node->pNext;
            if (pred(node->value)) {
                if (previous) previous->pNext = next;
                else list.pFirst = next;
                if (list.pLast == node) list.pLast = previous;
                --list.count;
                Release(node);
                ++removed;
            } else {
                previous = node;
            }
            node = next;
        }
        return removed;
    }
    void Clear(List& list)
    {
        for (Node* node = list.pFirst; node;) {
            Node* next = node->pNext;
            Release(node);
            node = next;
        }
        list.pFirst = list.pLast = nullptr;
        list.count = 0;
    }

    size_t GetFreeListCount() const { return m_freeLists; }
    size_t GetFreeNodeCount() const { return m_freeNodes; }
    size_t GetMaxListCount() const { return m_maxLists; }
    size_t GetMaxNodeCount() const { return m_maxNodes; }

private:
    void Release(Node* node)
    {
        node->value = T{};
        node->pNext = m_pFreeNodes;
        m_pFreeNodes = node;
        ++m_freeNodes;
    }

    std::unique_ptr<List[]> m_lists;
    std::unique_ptr<Node[]> m_nodes;
    size_t m_maxLists;
    size_t m_maxNodes;
    List* m_pFreeLists = nullptr;
    Node* m_pFreeNodes = nullptr;
    size_t m_freeLists = 0;
    size_t m_freeNodes = 0;
};

class CFSMState;
struct FSMTransition;

using FSMStateListPool = TFSMPool<CFSMState*>;
using FSMTransitionPool = TFSMPool<FSMTransition>;

// Every state list of every machine: 150 lists holding 1,024 states in all.
FSMStateListPool& GetFSMStateListPool();
// Every state's transition table: 1,024 tables holding 3,072 transitions in all.
FSMTransitionPool& GetFSMTransitionPool();
