// The launcher dialog on the desktop: its skin, buttons and pages drawn in a window, the
// mouse and keys handed to the dialog, until it ends.
#pragma once
#include "startdeck/core/LauncherDialog.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZUN {
class SkinWindow;
struct WindowEvent;
} // namespace ZUN

namespace Startdeck {

struct LaunchOptions;

// The BMP bytes of a launcher bitmap carried by the library; null for an unknown id.
const uint8_t* EmbeddedBitmap(int id, size_t* size);

class LauncherWindow {
public:
    explicit LauncherWindow(CLauncherDialog& dialog);
    ~LauncherWindow();

    // Opens the window over an opened dialog; false, with the reason, when it cannot.
    bool Open(std::string* error);
    void Paint();
    void Handle(const ZUN::WindowEvent& event);
    // Paints and handles events until the dialog ends; its result (2 when the window closes).
    int Run();

    ZUN::SkinWindow& Window() { return *m_window; }

private:
    int Image(int bitmapId);
    const std::vector<uint32_t>& Pixels(int bitmapId);
    // Draws a button whose rectangle is relative to the given origin of the window.
    void DrawButton(const CxSkinButton& button, int originX, int originY);
    void PaintPage();
    void PaintPageControls(TabDialogTemplate& page);
    // A click on a page's controls (window coordinates); true when one took it.
    bool ClickPageControls(TabDialogTemplate& page, int x, int y);

    CLauncherDialog& m_dialog;
    std::unique_ptr<ZUN::SkinWindow> m_window;
    std::map<int, int> m_images;
    std::map<int, std::vector<uint32_t>> m_pixels;
    CxSkinButton* m_pCaptured = nullptr;
};

// Shows the dialog in a window when a display is there; nothing when there is none.
std::optional<int> RunLauncherWindow(CLauncherDialog& dialog, const LaunchOptions& options);

} // namespace Startdeck
