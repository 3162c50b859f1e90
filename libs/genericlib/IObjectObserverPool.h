// The one pool from which scriptable objects take their observer lists: lists and nodes
// are reserved once, so adding, removing and notifying observers never allocates, and an
// object without observers costs one pointer.
#pragma once
#include <cstddef>
#include <cstdint>

class IObject;

class IObjectObserverPool {
public:
    struct Node {
        IObject* observer = nullptr;
        Node* previous = nullptr;
        Node* next = nullptr;
    };
    // A notification running over a list. An observer may notify the same object again
    // from inside its call, so walks stack, innermost first. Unlinking a node moves every
    // walk standing on it to the following node; releasing the list stops them all.
    struct Walk {
        Node* node = nullptr;  // the node being called (the following one once `moved`)
        bool moved = false;    // the called node was unlinked and `node` already advanced
        bool stopped = false;  // the list went back to the pool with its object
        Walk* outer = nullptr;
    };
    struct List {
        size_t count = 0;
        Node* first = nullptr;
        Node* last = nullptr;
        Walk* walks = nullptr; // the innermost running notification
        IObjectObserverPool* pool = nullptr;

        void Append(Node* node);
        void Unlink(Node* node);
    };

    static constexpr size_t kDefaultLists = 128;
    static constexpr size_t kDefaultNodes = 256;

    IObjectObserverPool(size_t listCount, size_t nodeCount);
    ~IObjectObserverPool();
    IObjectObserverPool(const IObjectObserverPool&) = delete;
    IObjectObserverPool& operator=(const IObjectObserverPool&) = delete;

    // The program's pool (128 lists, 256 nodes).
    static IObjectObserverPool& Global();

    // The first free list, or null when all are in use.
    List* AcquireList();
    // Returns a list and its nodes; false for a list that is not in use here.
    bool ReleaseList(List* list);
    // A free node taken from the free list, or null when none is left.
    Node* TakeNode();
    void ReturnNode(Node* node);
    // Moves a list's whole chain of nodes to the free list; the list stays in use.
    void ReturnAllNodes(List* list);

    size_t GetListsInUse() const { return m_listsInUse; }
    size_t GetFreeNodeCount() const { return m_free.count; }
    size_t GetListCount() const { return m_listCount; }
    size_t GetNodeCount() const { return m_nodeCount; }

private:
    List* m_lists = nullptr;
    uint8_t* m_inUse = nullptr;
    size_t m_listCount = 0;
    size_t m_listsInUse = 0;
    Node* m_nodes = nullptr;
    size_t m_nodeCount = 0;
    List m_free;
};
