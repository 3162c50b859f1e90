// The launcher dialog on the desktop: its skin, buttons and pages drawn in a window, the
// mouse and keys handed to the dialog, and the dialog's messages shown over it, until it ends.
#pragma once
#include "startdeck/core/LauncherDialog.h"
#include "startdeck/core/MessageBox.h"
#include "startdeck/ui/TextFit.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace ZUN {
class SkinWindow;
struct WindowEvent;
enum class TextAlign;
} // namespace ZUN

namespace Startdeck {

struct LaunchOptions;

// The BMP bytes of a launcher bitmap carried by the library; null for an unknown id.
const uint8_t* EmbeddedBitmap(int id, size_t* size);

class LauncherWindow {
public:
    // A message of the dialog as the window shows it.
    struct Message {
        MessageKind kind = MessageKind::Information;
        std::string title;
        std::string text;
    };
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    };
    // A text as the last paint set it into its field.
    struct TextField {
        std::string text;
        Box field;
        FittedText fitted;
    };

    // From construction on, the dialog's messages are kept to be shown in the window (and
    // still handed to the handler that was installed before, which may log them).
    explicit LauncherWindow(CLauncherDialog& dialog);
    ~LauncherWindow();

    // Opens the window over an opened dialog, where the dialog places it; false, with the
    // reason, when it cannot.
    bool Open(std::string* error);
    // Draws everything and puts it on the screen.
    void Paint();
    void Handle(const ZUN::WindowEvent& event);
    // One turn of the run: paints when something changed since the last paint, then waits at
    // most `timeoutMs` for an event and handles it. False once the dialog has ended and
    // every message has been seen.
    bool Step(int timeoutMs);
    // Turns until the dialog ends; its result (2 when the window closes).
    int Run();

    ZUN::SkinWindow& Window() { return *m_window; }
    // How many times the window was drawn.
    int PaintCount() const { return m_iPaints; }
    // How many times a page's timer has run.
    int TimerTurns() const { return m_iTimerTurns; }
    // The message on screen (the oldest not yet confirmed), if any, and its OK button.
    std::optional<Message> ShownMessage() const;
    Box MessageBox() const;
    Box MessageOkButton() const;
    // Every text of the last paint with the size and lines it was set in.
    const std::vector<TextField>& TextFields() const { return m_fields; }

private:
    int Image(int bitmapId);
    const std::vector<uint32_t>& Pixels(int bitmapId);
    // The window's background as the dialog lays its bitmap out.
    const std::vector<uint32_t>& Backdrop();
    // Draws a button whose rectangle is relative to the given origin of the window.
    void DrawButton(const CxSkinButton& button, int originX, int originY);
    void DrawField(const std::string& text, Box field, uint32_t colour, ZUN::TextAlign align, bool middle, bool wrap,
                   int pixels);
    void PaintPage();
    void PaintPageControls(TabDialogTemplate& page);
    void PaintMessage(const Message& message);
    // A click on a page's controls (window coordinates); true when one took it.
    bool ClickPageControls(TabDialogTemplate& page, int x, int y);
    void HandleDialog(const ZUN::WindowEvent& event);
    void HandleMessage(const ZUN::WindowEvent& event);
    // What a mouse move can change: every button's look.
    std::vector<int> ButtonLooks();
    // Draws a launcher bitmap into the window's rectangle through its mask (0 for none) in
    // the button's draw mode; false when the bitmap is unknown.
    bool DrawSkinBitmap(int bitmap, int maskBitmap, int drawMode, int x, int y, int width, int height);
    // The edit that takes typed characters, on the page in front; null when none has the focus.
    TabDialogTemplate::PageEdit* FocusedEdit();
    // The dragged slider follows the pointer (window x); the page hears each new position.
    void DragSlider(int windowX);
    // The page in front when it has its controls, else null.
    TabDialogTemplate* ShownPageWithControls();
    // Tells every page's due timers; how long the run may wait for the next one (at most
    // `timeoutMs`).
    int RunPageTimers(int timeoutMs);

    CLauncherDialog& m_dialog;
    std::unique_ptr<ZUN::SkinWindow> m_window;
    std::map<int, int> m_images;
    std::map<int, std::vector<uint32_t>> m_pixels;
    std::map<int, std::vector<uint32_t>> m_backdrops;
    // Buttons drawn over the backdrop once, by bitmap, mask, mode, place and background.
    std::map<std::tuple<int, int, int, int, int, int, int, int>, int> m_buttons;
    CxSkinButton* m_pCaptured = nullptr;
    // The page whose button is pressed, and that button's id; null for the dialog's buttons.
    TabDialogTemplate* m_pCapturedPage = nullptr;
    int m_iCapturedId = 0;
    // The page whose slider is dragged, and the slider's id.
    TabDialogTemplate* m_pDraggedPage = nullptr;
    int m_iDraggedSlider = 0;
    // The page whose edit has the keyboard's focus, and the edit's id.
    TabDialogTemplate* m_pFocusedPage = nullptr;
    int m_iFocusedEdit = 0;
    // When each page timer is next due.
    std::map<std::pair<const TabDialogTemplate*, int>, std::chrono::steady_clock::time_point> m_timerDue;
    std::vector<TextField> m_fields;
    MessageHandler m_previousHandler;
    mutable std::mutex m_messageLock;
    std::deque<Message> m_messages;
    std::atomic<bool> m_bDirty{true};
    int m_iPaints = 0;
    int m_iTimerTurns = 0;
};

// Shows the dialog in a window when a display is there; nothing when there is none.
std::optional<int> RunLauncherWindow(CLauncherDialog& dialog, const LaunchOptions& options);

} // namespace Startdeck
