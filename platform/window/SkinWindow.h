// A window drawn from images, optionally shaped by a colour key, with texts in one face and
// the mouse and key events it receives. It lives only while it is open: the display library
// starts with Open and shuts down with Close.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZUN {

struct WindowEvent {
    enum class Type { None, Quit, MouseDown, MouseUp, MouseMove, MouseLeave, KeyDown, KeyUp };
    enum class Key { Other, Shift, Control, Tab, Enter, Space, Escape };
    Type type = Type::None;
    int x = 0, y = 0; // mouse position in client pixels
    Key key = Key::Other;
    bool ctrl = false, shift = false, alt = false; // keys held, as the keyboard reports them
};

enum class TextAlign { Left, Center, Right };

class SkinWindow {
public:
    SkinWindow();
    ~SkinWindow();
    SkinWindow(const SkinWindow&) = delete;
    SkinWindow& operator=(const SkinWindow&) = delete;

    // Whether a display can be reached at all (a window could be opened).
    static bool DisplayAvailable();

    // Opens a window of w x h at the top-left of the screen. With a shape image (BMP bytes)
    // its pixels of the key colour (0x00BBGGRR) are cut out where the display can shape
    // windows; elsewhere the window stays rectangular. False with the reason on failure.
    bool Open(const std::string& title, int width, int height, const uint8_t* shapeBmp, size_t shapeSize,
              uint32_t keyColour, std::string* error);
    void Close();
    bool IsOpen() const;
    bool IsShaped() const;
    void SetTitle(const std::string& title);

    // Loads BMP bytes as an image of the window; -1 when they cannot be read.
    int LoadImage(const uint8_t* bmp, size_t size);
    void DrawImage(int image, int x, int y, int width, int height);
    void FillRect(int x, int y, int width, int height, uint32_t colour);
    // Draws one line of text into the rectangle, vertically centred or at its top; nothing
    // without a font.
    void DrawText(const std::string& utf8, int left, int top, int right, int bottom, uint32_t colour, TextAlign align,
                  bool middle = true);
    bool HasFont() const;
    void Present();

    // Waits at most `timeoutMs` for an event; false when none came.
    bool WaitEvent(WindowEvent& event, int timeoutMs);

    // The window's pixels as last presented (0x00BBGGRR, rows top to bottom).
    bool Capture(std::vector<uint32_t>& pixels, int& width, int& height) const;
    // A rectangle of what is drawn so far (0 outside the window), and pixels put back into
    // it (those outside the window are dropped): for drawing done by the caller.
    bool ReadPixels(int x, int y, int width, int height, std::vector<uint32_t>& pixels) const;
    void WritePixels(int x, int y, int width, int height, const std::vector<uint32_t>& pixels);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace ZUN
