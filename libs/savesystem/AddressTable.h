// The stream's bookkeeping of objects (ids given, ids read, objects seen): a hash table
// keyed by two machine words, open addressing in one block, so that a save of thousands of
// objects makes a handful of allocations instead of one per object.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace SaveSystem {

template <typename Value>
class AddressTable {
public:
    // The value stored under the key, or null.
    Value* Find(uintptr_t a, uintptr_t b)
    {
        if (m_slots.empty()) return nullptr;
        for (size_t i = Start(a, b);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot& s = m_slots[i];
            if (!s.used) return nullptr;
            if (s.a == a && s.b == b) return &s.value;
        }
    }
    bool Contains(uintptr_t a, uintptr_t b) { return Find(a, b) != nullptr; }
    // The value under the key, inserted as `initial` when it was not there; `added` tells.
    Value& Insert(uintptr_t a, uintptr_t b, const Value& initial, bool* added = nullptr)
    {
        if (2 * (m_count + 1) > m_slots.size()) Grow();
        for (size_t i = Start(a, b);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot& s = m_slots[i];
            if (s.used && s.a == a && s.b == b) {
                if (added) *added = false;
                return s.value;
            }
            if (!s.used) {
                s = Slot{a, b, initial, true};
                ++m_count;
                if (added) *added = true;
                return s.value;
            }
        }
    }
    size_t Count() const { return m_count; }

private:
    struct Slot {
        uintptr_t a = 0;
        uintptr_t b = 0;
        Value value{};
        bool used = false;
    };

    size_t Start(uintptr_t a, uintptr_t b) const
    {
        uint64_t h = uint64_t(a) * 0x9E3779B97F4A7C15ull ^ (uint64_t(b) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        return size_t(h) & (m_slots.size() - 1);
    }
    void Grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.resize(old.empty() ? 64 : 2 * old.size());
        m_count = 0;
        for (const Slot& s : old)
            if (s.used) Insert(s.a, s.b, s.value);
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

} // namespace SaveSystem
