#include "platform/engine/Window.h"

namespace ZUN {

CWindow::CWindow(uint32_t clientWidth, uint32_t clientHeight) : m_width(clientWidth), m_height(clientHeight) {}

void CWindow::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_queue.push_back({message, wParam, lParam});
    (message == WM_CLOSE ? m_postedClose : m_postedOther)++;
}

bool CWindow::TakeMessage(WindowMessage& o_message)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_queue.empty()) return false;
    o_message = m_queue.front();
    m_queue.pop_front();
    return true;
}

size_t CWindow::GetQueuedCount()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_queue.size();
}

uint32_t CWindow::GetPostedCount(uint32_t message)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return message == WM_CLOSE ? m_postedClose : m_postedOther;
}

int CWindow::ShowCursor(bool show)
{
    m_cursorCount += show ? 1 : -1;
    return m_cursorCount;
}

bool CWindow::IsCursorInClient() const
{
    return m_cursorX >= 0 && m_cursorY >= 0 && uint32_t(m_cursorX) < m_width && uint32_t(m_cursorY) < m_height;
}

} // namespace ZUN
