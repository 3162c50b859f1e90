/*
 * Posted messages go to the back of a vector and are taken through m_head, so taking one moves an
 * index rather than the rest of the queue. The queue, m_head and the post counts share m_lock. The
 * cursor's count and position are used without it.
 */
#include "platform/engine/Window.h"

#include <cstddef>

namespace ZUN {

CWindow::CWindow(uint32_t clientWidth, uint32_t clientHeight) : m_width(clientWidth), m_height(clientHeight) {}

void CWindow::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_queue.push_back({message, wParam, lParam});
    ++m_posted[message];
}

bool CWindow::TakeMessage(WindowMessage& o_message)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_head >= m_queue.size()) return false;
    o_message = m_queue[m_head++];
    if (m_head == m_queue.size()) {
        m_queue.clear();
        m_head = 0;
    } else if (m_head >= 64 && m_head * 2 >= m_queue.size()) {
        // A queue never quite emptied: the taken front goes, so that it does not grow for ever.
        m_queue.erase(m_queue.begin(), m_queue.begin() + std::ptrdiff_t(m_head));
        // With 100 queued and 64 taken, the 36 left have moved to the front, so reading restarts
        // at 0.
        m_head = 0;
    }
    return true;
}

size_t CWindow::GetQueuedCount()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_queue.size() - m_head;
}

uint32_t CWindow::GetPostedCount(uint32_t message)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_posted.find(message);
    return it == m_posted.end() ? 0 : it->second;
}

int CWindow::ShowCursor(bool show)
{
    m_cursorCount += show ? 1 : -1;
    return m_cursorCount;
}

bool CWindow::IsCursorInClient() const
{
    // The sign tests come first: cast to unsigned, -1 would be a huge value.
    return m_cursorX >= 0 && m_cursorY >= 0 && uint32_t(m_cursorX) < m_width && uint32_t(m_cursorY) < m_height;
}

} // namespace ZUN
