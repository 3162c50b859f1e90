// Pixels of textures that only the GPU holds (render targets drawn into), asked from any
// thread and read on the render thread, the only one with the drawing context: a worker
// asks and waits; the render thread answers every waiting request at its next present, as
// a drawing backend's reader gives them. Without a reader there is nothing to ask.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ZUN {

class ITexture;

class TextureReadBack {
public:
    // Level 0 of a texture as 8-bit RGBA, the top row first; false when it has none.
    using Reader = std::function<bool(const ITexture* texture, std::vector<uint8_t>& rgba, uint32_t& width,
                                      uint32_t& height)>;

    // The process's one mailbox.
    static TextureReadBack& Instance();

    // The render thread's reader, set on that thread by the backend that draws (`owner`),
    // which clears it when it goes (a later backend's reader stays); waiting requests are
    // then answered as failed.
    void SetReader(const void* owner, Reader reader);
    void ClearReader(const void* owner);
    bool HasReader() const;
    // Level 0 of the texture read by the reader: on the render thread at once, from another
    // thread at the render thread's next Serve, waiting at most `timeoutMs`. False without
    // a reader, when the reader has no pixels for it, or when no Serve came in time.
    bool Read(const ITexture* texture, std::vector<uint8_t>& rgba, uint32_t& width, uint32_t& height,
              uint32_t timeoutMs);
    // On the render thread: answers every waiting request.
    void Serve();
    // How many requests waited for a Serve since the start.
    uint64_t GetServedCount() const;

private:
    struct Request {
        const ITexture* texture = nullptr;
        std::vector<uint8_t>* rgba = nullptr;
        uint32_t* width = nullptr;
        uint32_t* height = nullptr;
        bool done = false;
        bool ok = false;
    };
    mutable std::mutex m_lock;
    std::condition_variable m_answered;
    Reader m_reader;
    const void* m_owner = nullptr;
    std::thread::id m_renderThread;
    std::vector<Request*> m_waiting;
    uint64_t m_served = 0;
};

} // namespace ZUN
