// Where render objects that die leave word for the GPU: a texture, buffer or effect may die on
// any thread (a loader's worker drops what it read), but only the render thread holds the
// drawing context. Each death is noted here by the object's kind and key; every drawing
// backend that listens takes what was noted for it at its next present and deletes its GPU
// copies there. While no backend listens nothing is kept.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace ZUN {

class GpuDeathQueue {
public:
    enum class eKind : uint8_t {
        kTexture,      // ITexture::GetSerial
        kVertexBuffer, // IVertexBuffer::GetSerial
        kIndexBuffer,  // IIndexBuffer::GetSerial
        kEffect,       // CEffect::GetSerial: the programs of its passes
    };
    struct SDeath {
        eKind kind;
        uint32_t serial;
        bool operator==(const SDeath& other) const { return kind == other.kind && serial == other.serial; }
    };

    // The process's one queue (it outlives every object that notes a death in it).
    static GpuDeathQueue& Instance();

    // Deaths from now on are kept for `listener` (a drawing backend) until it leaves.
    void Listen(const void* listener);
    void Leave(const void* listener);
    // From any thread, the dying object's destructor.
    void Note(eKind kind, uint32_t serial);
    // On the listener's thread: what died since its last take, in the order noted.
    std::vector<SDeath> Take(const void* listener);
    // Deaths kept for `listener` and not taken yet.
    size_t GetPending(const void* listener) const;

private:
    mutable std::mutex m_lock;
    std::vector<std::pair<const void*, std::vector<SDeath>>> m_lists;
    // Read without the lock: the headless device's objects die without waiting for it.
    std::atomic<uint32_t> m_listeners{0};
};

} // namespace ZUN
