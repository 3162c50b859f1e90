// The skinned window over SDL: software drawing into a frame of its own, copied to the window
// on Present; the shape is set on the X window itself.
#include "platform/window/SkinWindow.h"

#include "platform/window/GameWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

#ifndef QEL_UI_FONT
#define QEL_UI_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace ZUN {

struct SkinWindow::State {
    SDL_Window* window = nullptr;
    // Everything is drawn here first and copied to the window on Present, so that drawing
    // never reads the screen back and the window's own surface may come and go.
    SDL_Surface* frame = nullptr;
    bool shaped = false;
    bool shown = false;
    int x = 0, y = 0;
    // The window's opaque part: runs of pixels, one row each, in window coordinates.
    std::vector<XRectangle> shape;
    Window shapedWindow = 0;
    std::map<int, TTF_Font*> fonts;
    bool ttf = false;
    std::vector<SDL_Surface*> images;
};

namespace {

Uint32 MapColour(SDL_Surface* surface, uint32_t colour)
{
    return SDL_MapRGB(surface->format, Uint8(colour), Uint8(colour >> 8), Uint8(colour >> 16));
}

WindowEvent::Key KeyOf(SDL_Keycode code)
{
    switch (code) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return WindowEvent::Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return WindowEvent::Key::Control;
    case SDLK_TAB: return WindowEvent::Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return WindowEvent::Key::Enter;
    case SDLK_SPACE: return WindowEvent::Key::Space;
    case SDLK_ESCAPE: return WindowEvent::Key::Escape;
    case SDLK_BACKSPACE: return WindowEvent::Key::Backspace;
    default: return WindowEvent::Key::Other;
    }
}

// The pixels of the image that differ from the key colour, as one rectangle per run.
std::vector<XRectangle> ShapeRuns(SDL_Surface* image, uint32_t keyColour)
{
    std::vector<XRectangle> runs;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_XRGB8888, 0);
    if (!rgb) return runs;
    const Uint32 key = SDL_MapRGB(rgb->format, Uint8(keyColour), Uint8(keyColour >> 8), Uint8(keyColour >> 16));
    SDL_LockSurface(rgb);
    for (int y = 0; y < rgb->h && y <= SHRT_MAX; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < rgb->w && x <= SHRT_MAX;) {
            if ((row[x] & 0xFFFFFF) == key) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < rgb->w && (row[x] & 0xFFFFFF) != key) ++x;
            runs.push_back({short(first), short(y), static_cast<unsigned short>(x - first), 1});
        }
    }
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    return runs;
}

// The X connection and window behind an SDL window; none on another display system.
bool X11Handles(SDL_Window* window, Display** display, Window* x11)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *x11 = info.info.x11.window;
    return true;
}

// Asks the server to map the window and waits, within a bound, until it is. The display
// library's own show waits without limit for the server's word that the window is mapped;
// behind a window manager that is still starting, or that never maps it, that wait never
// ends and the launcher hangs. Once the window is mapped the library finds it so and does
// not wait.
bool MapWithin(Display* display, Window x11, int timeoutMs)
{
    XMapRaised(display, x11);
    XFlush(display);
    for (int waited = 0;; waited += 10) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, x11, &attributes) && attributes.map_state != IsUnmapped) return true;
        if (waited >= timeoutMs) return false;
        SDL_Delay(10);
    }
}

} // namespace

SkinWindow::SkinWindow() : m_state(std::make_unique<State>()) {}

SkinWindow::~SkinWindow()
{
    Close();
    for (auto& [pixels, font] : m_state->fonts) TTF_CloseFont(font);
    if (m_state->ttf) TTF_Quit();
}

bool SkinWindow::DisplayAvailable()
{
    // Without any display variable there is nothing to try (and nothing to wait for).
    if (!GameWindow::DisplayNamed("DISPLAY") && !GameWindow::DisplayNamed("WAYLAND_DISPLAY")) return false;
    GameWindow::LeaveEndSignalsToTheProgram();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

bool SkinWindow::Open(const std::string& title, int x, int y, int width, int height, const uint8_t* shapeBmp,
                      size_t shapeSize, uint32_t keyColour, std::string* error)
{
    Close();
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The window keeps the X window it was made with: an accelerated framebuffer would
    // replace it on the first draw and lose its shape and place.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A click is a click even when it comes with the window's focus: the display library
    // would drop a press it reads within a few milliseconds of the focus arriving, and a
    // launcher still busy opening reads the two together, losing the player's first click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    GameWindow::LeaveEndSignalsToTheProgram();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    State& s = *m_state;
    s.window = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    s.frame = s.window ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888) : nullptr;
    if (!s.window || !s.frame || !SDL_GetWindowSurface(s.window)) {
        if (error) *error = SDL_GetError();
        if (!s.window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Close();
        return false;
    }
    s.x = x;
    s.y = y;
    if (shapeBmp && shapeSize > 0 && shapeSize <= size_t(INT32_MAX))
        if (SDL_Surface* shape = SDL_LoadBMP_RW(SDL_RWFromConstMem(shapeBmp, int(shapeSize)), 1)) {
            s.shape = ShapeRuns(shape, keyColour);
            SDL_FreeSurface(shape);
        }
    ApplyShape();
    return true;
}

void SkinWindow::ApplyShape()
{
    State& s = *m_state;
    Display* display = nullptr;
    Window x11 = 0;
    if (s.shape.empty() || !X11Handles(s.window, &display, &x11)) return;
    int event = 0, errorBase = 0;
    if (!XShapeQueryExtension(display, &event, &errorBase)) return;
    XShapeCombineRectangles(display, x11, ShapeBounding, 0, 0, s.shape.data(), int(s.shape.size()), ShapeSet,
                            YXBanded);
    XFlush(display);
    s.shapedWindow = x11;
    s.shaped = true;
}

void SkinWindow::Close()
{
    State& s = *m_state;
    for (SDL_Surface* image : s.images) SDL_FreeSurface(image);
    s.images.clear();
    if (s.frame) {
        SDL_FreeSurface(s.frame);
        s.frame = nullptr;
    }
    if (s.window) {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        // Only the video support this window started: the game's window and the input
        // devices may still be using SDL.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    s.shape.clear();
    s.shapedWindow = 0;
    s.shaped = false;
    s.shown = false;
}

bool SkinWindow::IsOpen() const { return m_state->window != nullptr; }
bool SkinWindow::IsShaped() const { return m_state->shaped; }
bool SkinWindow::IsShown() const { return m_state->shown; }

uint64_t SkinWindow::NativeId() const
{
    Display* display = nullptr;
    Window x11 = 0;
    return X11Handles(m_state->window, &display, &x11) ? uint64_t(x11) : 0;
}

void SkinWindow::SetTitle(const std::string& title)
{
    if (m_state->window && title != SDL_GetWindowTitle(m_state->window))
        SDL_SetWindowTitle(m_state->window, title.c_str());
}

namespace {

// The face at a size, opened on first use; a face that cannot be loaded leaves the texts out.
TTF_Font* FontOf(std::map<int, TTF_Font*>& fonts, bool& ttf, int pixels)
{
    const auto it = fonts.find(pixels);
    if (it != fonts.end()) return it->second;
    if (!ttf) ttf = TTF_Init() == 0;
    TTF_Font* font = ttf && pixels > 0 ? TTF_OpenFont(QEL_UI_FONT, pixels) : nullptr;
    fonts[pixels] = font;
    return font;
}

} // namespace

bool SkinWindow::HasFont() { return FontOf(m_state->fonts, m_state->ttf, kTextPixels) != nullptr; }

int SkinWindow::TextWidth(const std::string& utf8, int pixels)
{
    TTF_Font* font = FontOf(m_state->fonts, m_state->ttf, pixels);
    int w = 0, h = 0;
    if (!font || utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

int SkinWindow::LineHeight(int pixels)
{
    TTF_Font* font = FontOf(m_state->fonts, m_state->ttf, pixels);
    return font ? TTF_FontLineSkip(font) : 0;
}

int SkinWindow::LoadImage(const uint8_t* bmp, size_t size)
{
    if (!bmp || size == 0 || size > size_t(INT32_MAX)) return -1;
    SDL_Surface* image = SDL_LoadBMP_RW(SDL_RWFromConstMem(bmp, int(size)), 1);
    if (!image) return -1;
    m_state->images.push_back(image);
    return int(m_state->images.size()) - 1;
}

int SkinWindow::LoadPixels(const std::vector<uint32_t>& pixels, int width, int height)
{
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height)) return -1;
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XBGR8888);
    if (!image) return -1;
    // XBGR8888 keeps a pixel as 0x00BBGGRR, the callers' own order.
    SDL_LockSurface(image);
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + size_t(y) * size_t(width), size_t(width),
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->pixels) + y * image->pitch));
    SDL_UnlockSurface(image);
    m_state->images.push_back(image);
    return int(m_state->images.size()) - 1;
}

void SkinWindow::DrawImage(int image, int x, int y, int width, int height)
{
    State& s = *m_state;
    if (!s.frame || image < 0 || image >= int(s.images.size())) return;
    SDL_Surface* source = s.images[size_t(image)];
    SDL_Rect dst{x, y, width, height};
    if (width == source->w && height == source->h) SDL_BlitSurface(source, nullptr, s.frame, &dst);
    else SDL_BlitScaled(source, nullptr, s.frame, &dst);
}

void SkinWindow::FillRect(int x, int y, int width, int height, uint32_t colour)
{
    SDL_Surface* target = m_state->frame;
    if (!target) return;
    SDL_Rect r{x, y, width, height};
    SDL_FillRect(target, &r, MapColour(target, colour));
}

void SkinWindow::DrawText(const std::string& utf8, int left, int top, int right, int bottom, uint32_t colour,
                          TextAlign align, bool middle, int pixels)
{
    State& s = *m_state;
    TTF_Font* font = FontOf(s.fonts, s.ttf, pixels);
    if (!s.frame || !font || utf8.empty()) return;
    const SDL_Color c{Uint8(colour), Uint8(colour >> 8), Uint8(colour >> 16), 255};
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, utf8.c_str(), c);
    if (!text) return;
    const int width = right - left;
    const int x = align == TextAlign::Center ? left + (width - text->w) / 2
                  : align == TextAlign::Right ? right - text->w
                                              : left;
    const int y = middle ? top + (bottom - top - text->h) / 2 : top;
    SDL_Rect clip{left, top, std::max(width, 0), std::max(bottom - top, 0)};
    SDL_SetClipRect(s.frame, &clip);
    SDL_Rect dst{x, y, text->w, text->h};
    SDL_BlitSurface(text, nullptr, s.frame, &dst);
    SDL_SetClipRect(s.frame, nullptr);
    SDL_FreeSurface(text);
}

void SkinWindow::Present()
{
    State& s = *m_state;
    if (!s.window) return;
    if (!s.shown) {
        Display* display = nullptr;
        Window x11 = 0;
        // Not mapped within the bound: the request stands and the window shows when the
        // manager gets to it; the library is not asked, as it would wait for ever.
        if (!X11Handles(s.window, &display, &x11) || MapWithin(display, x11, 5000)) SDL_ShowWindow(s.window);
        // A window manager may have placed it elsewhere while mapping it.
        SDL_SetWindowPosition(s.window, s.x, s.y);
        SDL_RaiseWindow(s.window);
        s.shown = true;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(s.window);
    if (!surface) return;
    // Should the display library have made a new X window for its surface, it is shaped again.
    Display* display = nullptr;
    Window x11 = 0;
    if (s.shaped && X11Handles(s.window, &display, &x11) && x11 != s.shapedWindow) ApplyShape();
    SDL_BlitSurface(s.frame, nullptr, surface, nullptr);
    SDL_UpdateWindowSurface(s.window);
}

bool SkinWindow::WaitEvent(WindowEvent& event, int timeoutMs)
{
    event = WindowEvent{};
    if (!m_state->window) return false;
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, timeoutMs)) return false;
    switch (e.type) {
    case SDL_QUIT:
        event.type = WindowEvent::Type::Quit;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) event.type = WindowEvent::Type::Quit;
        else if (e.window.event == SDL_WINDOWEVENT_LEAVE) event.type = WindowEvent::Type::MouseLeave;
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) event.type = WindowEvent::Type::Redraw;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        event.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::MouseDown : WindowEvent::Type::MouseUp;
        event.x = e.button.x;
        event.y = e.button.y;
        break;
    case SDL_MOUSEMOTION:
        event.type = WindowEvent::Type::MouseMove;
        event.x = e.motion.x;
        event.y = e.motion.y;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.type = e.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
        event.key = KeyOf(e.key.keysym.sym);
        event.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        event.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        event.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        break;
    case SDL_TEXTINPUT:
        event.type = WindowEvent::Type::Text;
        event.text = e.text.text;
        break;
    default:
        break;
    }
    return true;
}

bool SkinWindow::Capture(std::vector<uint32_t>& pixels, int& width, int& height) const
{
    SDL_Surface* surface = m_state->frame;
    if (!surface) return false;
    width = surface->w;
    height = surface->h;
    return ReadPixels(0, 0, width, height, pixels);
}

namespace {

// Calls `pixel` with the surface's bytes of every point of the rectangle inside the surface
// and the point's index in a row-major buffer of the rectangle.
template <typename F>
void ForEachPixel(SDL_Surface* surface, int x, int y, int width, int height, F pixel)
{
    const int bpp = surface->format->BytesPerPixel;
    for (int row = std::max(y, 0); row < std::min(y + height, surface->h); ++row)
        for (int col = std::max(x, 0); col < std::min(x + width, surface->w); ++col)
            pixel(static_cast<uint8_t*>(surface->pixels) + row * surface->pitch + col * bpp,
                  size_t(row - y) * size_t(width) + size_t(col - x));
}

} // namespace

bool SkinWindow::ReadPixels(int x, int y, int width, int height, std::vector<uint32_t>& pixels) const
{
    SDL_Surface* surface = m_state->frame;
    if (!surface || width < 0 || height < 0) return false;
    pixels.assign(size_t(width) * size_t(height), 0);
    const int bpp = surface->format->BytesPerPixel;
    SDL_LockSurface(surface);
    ForEachPixel(surface, x, y, width, height, [&](const uint8_t* p, size_t i) {
        Uint32 raw = 0;
        std::copy(p, p + bpp, reinterpret_cast<uint8_t*>(&raw));
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(raw, surface->format, &r, &g, &b);
        pixels[i] = uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
    });
    SDL_UnlockSurface(surface);
    return true;
}

void SkinWindow::WritePixels(int x, int y, int width, int height, const std::vector<uint32_t>& pixels)
{
    SDL_Surface* surface = m_state->frame;
    if (!surface || width < 0 || height < 0 || pixels.size() < size_t(width) * size_t(height)) return;
    const int bpp = surface->format->BytesPerPixel;
    SDL_LockSurface(surface);
    ForEachPixel(surface, x, y, width, height, [&](uint8_t* p, size_t i) {
        const Uint32 raw = MapColour(surface, pixels[i]);
        std::copy(reinterpret_cast<const uint8_t*>(&raw), reinterpret_cast<const uint8_t*>(&raw) + bpp, p);
    });
    SDL_UnlockSurface(surface);
}

} // namespace ZUN
