// The skinned window over SDL: software drawing onto the window's own surface, so what is
// presented can be read back exactly.
#include "platform/window/SkinWindow.h"

#include <SDL.h>
#include <SDL_shape.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#ifndef QEL_UI_FONT
#define QEL_UI_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace ZUN {

struct SkinWindow::State {
    SDL_Window* window = nullptr;
    bool shaped = false;
    TTF_Font* font = nullptr;
    std::vector<SDL_Surface*> images;
    bool mouseInside = false;
};

namespace {

constexpr int kFontPixels = 16;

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
    default: return WindowEvent::Key::Other;
    }
}

} // namespace

SkinWindow::SkinWindow() : m_state(std::make_unique<State>()) {}

SkinWindow::~SkinWindow() { Close(); }

bool SkinWindow::DisplayAvailable()
{
    // Without any display variable there is nothing to try (and nothing to wait for).
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

bool SkinWindow::Open(const std::string& title, int width, int height, const uint8_t* shapeBmp, size_t shapeSize,
                      uint32_t keyColour, std::string* error)
{
    Close();
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    State& s = *m_state;
    if (shapeBmp && shapeSize > 0) {
        s.window = SDL_CreateShapedWindow(title.c_str(), 0, 0, unsigned(width), unsigned(height), SDL_WINDOW_HIDDEN);
        SDL_Surface* shape = s.window ? SDL_LoadBMP_RW(SDL_RWFromConstMem(shapeBmp, int(shapeSize)), 1) : nullptr;
        if (shape) {
            SDL_WindowShapeMode mode;
            mode.mode = ShapeModeColorKey;
            mode.parameters.colorKey = {Uint8(keyColour), Uint8(keyColour >> 8), Uint8(keyColour >> 16), 255};
            s.shaped = SDL_SetWindowShape(s.window, shape, &mode) == 0;
            SDL_FreeSurface(shape);
        }
        if (!s.shaped && s.window) {
            SDL_DestroyWindow(s.window);
            s.window = nullptr;
        }
    }
    if (!s.window) s.window = SDL_CreateWindow(title.c_str(), 0, 0, width, height, SDL_WINDOW_HIDDEN);
    if (!s.window) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetWindowPosition(s.window, 0, 0);
    SDL_SetWindowSize(s.window, width, height);
    SDL_ShowWindow(s.window);
    SDL_RaiseWindow(s.window);
    // A face that cannot be loaded leaves the texts out; the window still works.
    if (TTF_WasInit() || TTF_Init() == 0) s.font = TTF_OpenFont(QEL_UI_FONT, kFontPixels);
    return true;
}

void SkinWindow::Close()
{
    State& s = *m_state;
    for (SDL_Surface* image : s.images) SDL_FreeSurface(image);
    s.images.clear();
    if (s.font) {
        TTF_CloseFont(s.font);
        s.font = nullptr;
        TTF_Quit();
    }
    if (s.window) {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }
    s.shaped = false;
}

bool SkinWindow::IsOpen() const { return m_state->window != nullptr; }
bool SkinWindow::IsShaped() const { return m_state->shaped; }
bool SkinWindow::HasFont() const { return m_state->font != nullptr; }

void SkinWindow::SetTitle(const std::string& title)
{
    if (m_state->window) SDL_SetWindowTitle(m_state->window, title.c_str());
}

int SkinWindow::LoadImage(const uint8_t* bmp, size_t size)
{
    if (!bmp || size == 0 || size > size_t(INT32_MAX)) return -1;
    SDL_Surface* image = SDL_LoadBMP_RW(SDL_RWFromConstMem(bmp, int(size)), 1);
    if (!image) return -1;
    m_state->images.push_back(image);
    return int(m_state->images.size()) - 1;
}

void SkinWindow::DrawImage(int image, int x, int y, int width, int height)
{
    State& s = *m_state;
    if (!s.window || image < 0 || image >= int(s.images.size())) return;
    SDL_Surface* target = SDL_GetWindowSurface(s.window);
    if (!target) return;
    SDL_Surface* source = s.images[size_t(image)];
    SDL_Rect dst{x, y, width, height};
    if (width == source->w && height == source->h) SDL_BlitSurface(source, nullptr, target, &dst);
    else SDL_BlitScaled(source, nullptr, target, &dst);
}

void SkinWindow::FillRect(int x, int y, int width, int height, uint32_t colour)
{
    if (!m_state->window) return;
    SDL_Surface* target = SDL_GetWindowSurface(m_state->window);
    if (!target) return;
    SDL_Rect r{x, y, width, height};
    SDL_FillRect(target, &r, MapColour(target, colour));
}

void SkinWindow::DrawText(const std::string& utf8, int left, int top, int right, int bottom, uint32_t colour,
                          TextAlign align, bool middle)
{
    State& s = *m_state;
    if (!s.window || !s.font || utf8.empty()) return;
    SDL_Surface* target = SDL_GetWindowSurface(s.window);
    if (!target) return;
    const SDL_Color c{Uint8(colour), Uint8(colour >> 8), Uint8(colour >> 16), 255};
    SDL_Surface* text = TTF_RenderUTF8_Blended(s.font, utf8.c_str(), c);
    if (!text) return;
    const int width = right - left;
    const int x = align == TextAlign::Center ? left + (width - text->w) / 2
                  : align == TextAlign::Right ? right - text->w
                                              : left;
    const int y = middle ? top + (bottom - top - text->h) / 2 : top;
    SDL_Rect clip{left, top, std::max(width, 0), std::max(bottom - top, 0)};
    SDL_SetClipRect(target, &clip);
    SDL_Rect dst{x, y, text->w, text->h};
    SDL_BlitSurface(text, nullptr, target, &dst);
    SDL_SetClipRect(target, nullptr);
    SDL_FreeSurface(text);
}

void SkinWindow::Present()
{
    if (m_state->window) SDL_UpdateWindowSurface(m_state->window);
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
    default:
        break;
    }
    return true;
}

bool SkinWindow::Capture(std::vector<uint32_t>& pixels, int& width, int& height) const
{
    SDL_Surface* surface = m_state->window ? SDL_GetWindowSurface(m_state->window) : nullptr;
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
    SDL_Surface* surface = m_state->window ? SDL_GetWindowSurface(m_state->window) : nullptr;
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
    SDL_Surface* surface = m_state->window ? SDL_GetWindowSurface(m_state->window) : nullptr;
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
