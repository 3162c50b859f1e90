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
    // Redraw: the display lost some of the window's pixels and wants them again.
    // Text: characters typed, as UTF-8 in `text`.
    enum class Type { None, Quit, MouseDown, MouseUp, MouseMove, MouseLeave, KeyDown, KeyUp, Redraw, Text };
    enum class Key { Other, Shift, Control, Tab, Enter, Space, Escape, Backspace };
    Type type = Type::None;
    int x = 0, y = 0; // mouse position in client pixels
    Key key = Key::Other;
    bool ctrl = false, shift = false, alt = false; // keys held, as the keyboard reports them
    std::string text;
};

enum class TextAlign { Left, Center, Right };

class SkinWindow {
public:
    // The size of the texts when the caller names none, in pixels.
    static constexpr int kTextPixels = 16;

    SkinWindow();
    ~SkinWindow();
    SkinWindow(const SkinWindow&) = delete;
    SkinWindow& operator=(const SkinWindow&) = delete;

    // Whether a display can be reached at all (a window could be opened).
    static bool DisplayAvailable();

    // Makes a borderless window of w x h whose top-left corner goes to (x, y) of the screen,
    // not shown until the first Present, so that it appears painted. With a shape image (BMP
    // bytes) its pixels of the key colour (0x00BBGGRR) are cut out of the window on the
    // display server where it can shape windows; elsewhere the window stays rectangular.
    // False with the reason on failure.
    bool Open(const std::string& title, int x, int y, int width, int height, const uint8_t* shapeBmp,
              size_t shapeSize, uint32_t keyColour, std::string* error);
    void Close();
    bool IsOpen() const;
    bool IsShaped() const;
    // Whether a Present has shown the window.
    bool IsShown() const;
    // The window's id on the display server (the X window); 0 when there is none.
    uint64_t NativeId() const;
    void SetTitle(const std::string& title);

    // Loads BMP bytes as an image of the window; -1 when they cannot be read.
    int LoadImage(const uint8_t* bmp, size_t size);
    // Makes an image of w x h pixels (0x00BBGGRR, rows top to bottom); -1 when they are short.
    int LoadPixels(const std::vector<uint32_t>& pixels, int width, int height);
    void DrawImage(int image, int x, int y, int width, int height);
    void FillRect(int x, int y, int width, int height, uint32_t colour);
    // Draws one line of text into the rectangle, vertically centred or at its top, clipped to
    // the rectangle; nothing without a font.
    void DrawText(const std::string& utf8, int left, int top, int right, int bottom, uint32_t colour, TextAlign align,
                  bool middle = true, int pixels = kTextPixels);
    // The width of one line of text and the height of a line in the face at that size;
    // these work before the window opens. 0 without a font.
    int TextWidth(const std::string& utf8, int pixels = kTextPixels);
    int LineHeight(int pixels = kTextPixels);
    bool HasFont();
    // Puts what is drawn so far on the screen; the first one also shows the window.
    void Present();

    // Waits at most `timeoutMs` for an event; false when none came.
    bool WaitEvent(WindowEvent& event, int timeoutMs);

    // The window's pixels as drawn for the next or last Present (0x00BBGGRR, rows top to
    // bottom): the program's own picture; what the screen shows is asked of ScreenProbe.
    bool Capture(std::vector<uint32_t>& pixels, int& width, int& height) const;
    // A rectangle of what is drawn so far (0 outside the window), and pixels put back into
    // it (those outside the window are dropped): for drawing done by the caller.
    bool ReadPixels(int x, int y, int width, int height, std::vector<uint32_t>& pixels) const;
    void WritePixels(int x, int y, int width, int height, const std::vector<uint32_t>& pixels);

private:
    struct State;
    void ApplyShape();
    std::unique_ptr<State> m_state;
};

} // namespace ZUN
