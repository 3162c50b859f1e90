/*
 * Passes texture reads from other threads to the render thread through a queue under one mutex.
 * Read queues a pointer to a request on its own stack and sleeps; Serve or ClearReader marks it
 * done and wakes it. SetReader must run on the render thread, because the calling thread's id is
 * how Read knows when to skip the queue.
 */
#include "platform/render/TextureReadBack.h"

#include <algorithm>
#include <chrono>

namespace ZUN {

TextureReadBack& TextureReadBack::Instance()
{
    static TextureReadBack s_instance;
    return s_instance;
}

void TextureReadBack::SetReader(const void* owner, Reader reader)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_reader = std::move(reader);
    m_owner = owner;
    m_renderThread = std::this_thread::get_id();
}

void TextureReadBack::ClearReader(const void* owner)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (owner != m_owner) return;
    m_reader = nullptr;
    m_owner = nullptr;
    m_renderThread = std::thread::id();
    // `ok` stays false, so the waiting Read calls fail at once instead of sitting out their
    // timeout.
    for (Request* r : m_waiting) r->done = true;
    m_waiting.clear();
    m_answered.notify_all();
}

bool TextureReadBack::HasReader() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return bool(m_reader);
}

bool TextureReadBack::Read(const ITexture* texture, std::vector<uint8_t>& rgba, uint32_t& width, uint32_t& height,
                           uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_reader || !texture) return false;
    if (std::this_thread::get_id() == m_renderThread) {
        // Waiting here would block the thread that has to call Serve. The reader is copied so that
        // it can run without the lock.
        const Reader reader = m_reader;
        lock.unlock();
        return reader(texture, rgba, width, height);
    }
    Request request{texture, &rgba, &width, &height};
    m_waiting.push_back(&request);
    m_answered.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return request.done; });
    // Not answered in time: the request leaves the queue before its storage goes.
    if (!request.done) m_waiting.erase(std::find(m_waiting.begin(), m_waiting.end(), &request));
    return request.done && request.ok;
}

void TextureReadBack::Serve()
{
    // Held while the reader runs, so a Read that times out cannot return and destroy its request
    // while it is being filled. The reader must therefore not call back into this object from
    // here: the mutex is not recursive.
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_waiting.empty()) return;
    for (Request* r : m_waiting) {
        r->ok = m_reader && m_reader(r->texture, *r->rgba, *r->width, *r->height);
        r->done = true;
        ++m_served;
    }
    m_waiting.clear();
    m_answered.notify_all();
}

uint64_t TextureReadBack::GetServedCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_served;
}

} // namespace ZUN
