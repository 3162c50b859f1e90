// Fixed pools of list nodes shared by all open archives: their sizes are the limits of the
// archive layer, and filling or dropping an archive's index allocates nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "libs/genericlib/Memory.h"

template <typename T>
class TListPool {
public:
    TListPool(size_t heads, size_t nodes) : m_headCount(heads)
    {
        m_heads = static_cast<Head*>(MemAllocAligned(sizeof(Head) * heads, 32));
        m_nodes = static_cast<Node*>(MemAllocAligned(sizeof(Node) * nodes, 32));
        if (!m_heads || !m_nodes) {
            m_headCount = 0;
            return;
        }
        for (size_t i = 0; i < heads; ++i) new (m_heads + i) Head();
        for (size_t i = 0; i < nodes; ++i) {
            new (m_nodes + i) Node();
            m_nodes[i].next = i + 1 < nodes ? int32_t(i + 1) : -1;
        }
        m_free = nodes ? 0 : -1;
        m_freeCount = nodes;
    }
    ~TListPool()
    {
        MemFreeAligned(m_heads);
        MemFreeAligned(m_nodes);
    }
    TListPool(const TListPool&) = delete;
    TListPool& operator=(const TListPool&) = delete;

    // The first free list head, or -1.
    int TakeList()
    {
        for (size_t i = 0; i < m_headCount; ++i)
            if (!m_heads[i].inUse) {
                m_heads[i] = Head();
                m_heads[i].inUse = true;
                return int(i);
            }
        return -1;
    }
    // Gives the list and all its nodes back.
    void ReleaseList(int list)
    {
        if (!Valid(list)) return;
        Head& h = m_heads[list];
        for (int32_t n = h.first; n >= 0;) {
            int32_t next = m_nodes[n].next;
            GiveNode(n);
            n = next;
        }
        h = Head();
    }
    // Appends a node to the list; null when the pool has no free node.
    T* Append(int list)
    {
        if (!Valid(list) || m_free < 0) return nullptr;
        int32_t n = m_free;
        m_free = m_nodes[n].next;
        --m_freeCount;
        m_nodes[n].next = -1;
        m_nodes[n].value = T();
        Head& h = m_heads[list];
        if (h.last >= 0) m_nodes[h.last].next = n;
        else h.first = n;
        h.last = n;
        ++h.count;
        return &m_nodes[n].value;
    }
    // Gives back the node appended last.
    void RemoveLast(int list)
    {
        if (!Valid(list) || m_heads[list].last < 0) return;
        Head& h = m_heads[list];
        int32_t last = h.last;
        int32_t prev = -1;
        for (int32_t n = h.first; n != last; n = m_nodes[n].next) prev = n;
        if (prev >= 0) m_nodes[prev].next = -1;
        else h.first = -1;
        h.last = prev;
        --h.count;
        GiveNode(last);
    }
    size_t Count(int list) const { return Valid(list) ? m_heads[list].count : 0; }
    size_t FreeNodes() const { return m_freeCount; }

    // Visits the list's values in order until `fn` returns true; that value, or null.
    template <typename Fn>
    const T* FindFirst(int list, Fn&& fn) const
    {
        if (!Valid(list)) return nullptr;
        for (int32_t n = m_heads[list].first; n >= 0; n = m_nodes[n].next)
            if (fn(m_nodes[n].value)) return &m_nodes[n].value;
        return nullptr;
    }

private:
    struct Head {
        bool inUse = false;
        int32_t first = -1;
        int32_t last = -1;
        size_t count = 0;
    };
    struct Node {
        T value{};
        int32_t next = -1;
    };

    bool Valid(int list) const { return list >= 0 && size_t(list) < m_headCount && m_heads[list].inUse; }
    void GiveNode(int32_t n)
    {
        m_nodes[n].next = m_free;
        m_free = n;
        ++m_freeCount;
    }

    Head* m_heads = nullptr;
    Node* m_nodes = nullptr;
    size_t m_headCount;
    int32_t m_free = -1;
    size_t m_freeCount = 0;
};
