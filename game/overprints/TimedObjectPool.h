// A small pool of values that expire: groups of slots, each used slot ageing with the
// frames and freed once older than the pool's limit. The 3D labels keep the cars near the
// followed one in such a pool so that a car passing out of reach lingers a moment.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class TimedObjectPool {
public:
    struct Node {
        const void* value = nullptr;
        float age = 0.0f;
        uint32_t serial = 0; // the pool's, while the node is used
        bool used = false;
    };

    // Every group empty; the pool takes the next serial number of the process.
    TimedObjectPool(int groupCount, float ageLimit);

    // A group's slots, all free; a negative count is none. False outside the groups.
    bool SetGroupSlotCount(int group, int count);
    size_t GetGroupSlotCount(int group) const;
    // Every slot of every group free.
    void Reset();
    // A free slot of the group taking the value, its age 0; null when the group is full.
    Node* Allocate(int group, const void* value);
    // The used node of this pool holding the value, or null.
    Node* Find(const void* value);
    void Release(Node* node);
    // Every used node grows older by dt; those past the limit are freed.
    void Age(float dt);
    size_t GetUsedCount() const;
    uint32_t GetSerial() const { return m_uiSerial; }

private:
    std::vector<std::vector<Node>> m_groups;
    float m_fAgeLimit;
    uint32_t m_uiSerial;
};
