// The game's window on a machine without a display: the messages posted to it, the system
// cursor's display count, whether it is the active window, its client area and the cursor
// position over it. The engine hands its messages to the game's window callback; nothing is
// drawn.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace ZUN {

// Window messages and the values they carry, as the game's window callback reads them.
enum EWindowMessage : uint32_t {
    WM_ACTIVATE = 0x0006,
    WM_CLOSE = 0x0010,
    WM_SETCURSOR = 0x0020,
    WM_KEYDOWN = 0x0100,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCOMMAND = 0x0112,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MOUSEWHEEL = 0x020A,
    WM_XBUTTONDOWN = 0x020B,
    WM_XBUTTONUP = 0x020C,
    WM_ENTERMENULOOP = 0x0211,
    WM_EXITMENULOOP = 0x0212,
    WM_ENTERSIZEMOVE = 0x0231,
    WM_EXITSIZEMOVE = 0x0232,
};
enum : uint32_t { VK_RETURN = 0x0D };
// One notch of the mouse wheel, in the high word of a wheel message's wParam.
enum : int { WHEEL_DELTA = 120 };
enum : uint32_t { SC_KEYMENU = 0xF100, SC_SCREENSAVE = 0xF140, SC_MONITORPOWER = 0xF170 };

struct WindowMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

class CWindow {
public:
    CWindow(uint32_t clientWidth, uint32_t clientHeight);
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // Queues a message for the engine's next frame; callable from any thread.
    void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Takes the oldest queued message; false when none is queued.
    bool TakeMessage(WindowMessage& o_message);
    size_t GetQueuedCount();
    // How many times `message` was ever posted (what reached the window, for tests and the
    // program's report).
    uint32_t GetPostedCount(uint32_t message);

    // The system cursor's display count: shown while it is 0 or more. Returns the new count.
    int ShowCursor(bool show);
    int GetCursorDisplayCount() const { return m_cursorCount; }
    // The cursor's shape over the window; null hides it.
    void SetCursor(const void* cursor) { m_cursorShape = cursor; }
    const void* GetCursor() const { return m_cursorShape; }

    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    bool IsMinimised() const { return m_minimised; }
    void SetMinimised(bool minimised) { m_minimised = minimised; }
    uint32_t GetClientWidth() const { return m_width; }
    uint32_t GetClientHeight() const { return m_height; }
    // The cursor in client coordinates (may lie outside the client area).
    void SetCursorPos(int32_t x, int32_t y)
    {
        m_cursorX = x;
        m_cursorY = y;
    }
    bool IsCursorInClient() const;
    bool IsDestroyed() const { return m_destroyed; }
    void Destroy() { m_destroyed = true; }

private:
    std::mutex m_lock;
    // Taken from m_head on; emptied (its room kept) once all are taken, so that a message a
    // frame costs no allocation.
    std::vector<WindowMessage> m_queue;
    size_t m_head = 0;
    // Posts per message; a message's entry is made the first time it comes.
    std::map<uint32_t, uint32_t> m_posted;
    int m_cursorCount = 0;
    const void* m_cursorShape = nullptr;
    bool m_active = true;
    bool m_minimised = false;
    bool m_destroyed = false;
    uint32_t m_width;
    uint32_t m_height;
    int32_t m_cursorX = -1;
    int32_t m_cursorY = -1;
};

} // namespace ZUN
