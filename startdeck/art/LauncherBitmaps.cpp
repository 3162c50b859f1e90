// The launcher's own artwork, drawn from a few shapes and colours so that the build can make
// it without any image file in the sources.
#include "startdeck/art/LauncherBitmaps.h"

#include <algorithm>
#include <map>
#include <utility>

namespace Startdeck {

namespace {

enum class Look { Background, PageButton, BottomButton, Mask, Flag, SelectedFlag, SliderThumb, SliderChannel };

struct Entry {
    BitmapSize size;
    Look look;
    uint32_t colour; // the main colour of the look
    int radius = 0;  // masks: the corners rounded off (white) by this radius
};

const std::map<int, Entry>& Table()
{
    static const std::map<int, Entry> table = [] {
        std::map<int, Entry> t;
        // Backgrounds of the five pages.
        const uint32_t backgrounds[] = {Rgb(38, 52, 86), Rgb(44, 70, 60), Rgb(70, 48, 40), Rgb(60, 44, 76),
                                        Rgb(40, 64, 80)};
        for (int i = 0; i < 5; ++i) t[162 + i] = {{845, 512}, Look::Background, backgrounds[i]};
        // Page buttons: normal, pressed, hover for each page (the audio button's pressed and
        // normal stand the other way round), one mask, and the grey button of a machine
        // without sound.
        for (int id = 138; id <= 152; ++id) {
            const int state = (id - 138) % 3;
            const uint32_t c = state == 0 ? Rgb(150, 160, 180) : state == 1 ? Rgb(230, 180, 40) : Rgb(190, 200, 220);
            t[id] = {{270, 66}, Look::PageButton, c};
        }
        t[147] = {{270, 66}, Look::PageButton, Rgb(230, 180, 40)};
        t[148] = {{270, 66}, Look::PageButton, Rgb(150, 160, 180)};
        t[153] = {{270, 66}, Look::Mask, 0, 10};
        t[1091] = {{270, 66}, Look::PageButton, Rgb(110, 110, 110)};
        // Bottom buttons: normal and pressed for EXIT, DEFAULT, PLAY and UPDATES, one mask.
        for (int id = 154; id <= 161; ++id)
            t[id] = {{212, 70}, Look::BottomButton, (id - 154) % 2 == 0 ? Rgb(170, 170, 170) : Rgb(230, 180, 40)};
        t[136] = {{212, 70}, Look::Mask, 0, 14};
        // Flags, not selected and selected, and their mask.
        const uint32_t flags[] = {Rgb(200, 30, 40), Rgb(30, 60, 170), Rgb(20, 140, 70), Rgb(230, 190, 20),
                                  Rgb(200, 160, 20)};
        const int plain[] = {168, 172, 169, 170, 171};
        const int selected[] = {173, 177, 174, 175, 176};
        for (int i = 0; i < 5; ++i) {
            t[plain[i]] = {{112, 231}, Look::Flag, flags[i]};
            t[selected[i]] = {{112, 231}, Look::SelectedFlag, flags[i]};
        }
        t[167] = {{112, 231}, Look::Mask, 0, 12};
        // Volume sliders: thumbs (normal, focused, disabled) with their mask, channel and mask.
        t[209] = {{16, 20}, Look::SliderThumb, Rgb(200, 200, 100)};
        t[217] = {{16, 20}, Look::SliderThumb, Rgb(240, 220, 120)};
        t[213] = {{16, 20}, Look::SliderThumb, Rgb(120, 120, 120)};
        t[210] = {{16, 20}, Look::Mask, 0};
        t[212] = {{200, 20}, Look::SliderChannel, Rgb(90, 110, 140)};
        t[211] = {{200, 20}, Look::Mask, Rgb(255, 255, 255)};
        return t;
    }();
    return table;
}

uint32_t Shade(uint32_t c, int delta)
{
    auto ch = [&](int shift) { return uint32_t(std::clamp(int((c >> shift) & 0xFF) + delta, 0, 255)) << shift; };
    return ch(0) | ch(8) | ch(16);
}

// Paints the pixels outside four quarter circles of the radius in the corners.
void CutCorners(std::vector<uint32_t>& px, int w, int h, int radius, uint32_t colour)
{
    for (int y = 0; y < std::min(radius, h); ++y)
        for (int x = 0; x < std::min(radius, w); ++x) {
            const int dx = radius - x, dy = radius - y;
            if (dx * dx + dy * dy <= radius * radius) continue;
            for (const auto& [cx, cy] : {std::pair{x, y}, {w - 1 - x, y}, {x, h - 1 - y}, {w - 1 - x, h - 1 - y}})
                px[size_t(cy) * size_t(w) + size_t(cx)] = colour;
        }
}

} // namespace

std::optional<BitmapSize> LauncherBitmapSize(int id)
{
    const auto it = Table().find(id);
    if (it == Table().end()) return std::nullopt;
    return it->second.size;
}

const std::vector<int>& LauncherBitmapIds()
{
    static const std::vector<int> ids = [] {
        std::vector<int> v;
        for (const auto& [id, entry] : Table()) v.push_back(id);
        return v;
    }();
    return ids;
}

std::vector<uint32_t> LauncherBitmapPixels(int id)
{
    const auto it = Table().find(id);
    if (it == Table().end()) return {};
    const Entry& e = it->second;
    const int w = e.size.width, h = e.size.height;
    std::vector<uint32_t> px(size_t(w) * size_t(h), e.colour);
    auto at = [&](int x, int y) -> uint32_t& { return px[size_t(y) * size_t(w) + size_t(x)]; };
    switch (e.look) {
    case Look::Mask:
        // Black where the image shows, white where what lies behind shows through: the
        // buttons and flags have round corners.
        CutCorners(px, w, h, e.radius, Rgb(255, 255, 255));
        break;
    case Look::Background:
        // A vertical shade, a lighter band behind the page buttons, and the four corners
        // cut round in the colour key.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) at(x, y) = Shade(e.colour, (y * 40) / h - (x < 270 ? -25 : 0));
        CutCorners(px, w, h, 24, kColourKey);
        break;
    case Look::PageButton:
    case Look::BottomButton:
    case Look::SliderThumb:
    case Look::SliderChannel:
        // A raised face: light top and left edge, dark bottom and right edge.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (y < 2 || x < 2) at(x, y) = Shade(e.colour, 50);
                else if (y >= h - 2 || x >= w - 2) at(x, y) = Shade(e.colour, -60);
            }
        break;
    case Look::Flag:
    case Look::SelectedFlag: {
        // Three bands; the selected flag carries a white frame.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) at(x, y) = y < h / 3 ? Shade(e.colour, 40) : y < 2 * h / 3 ? e.colour : Shade(e.colour, -40);
        if (e.look == Look::SelectedFlag)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (x < 4 || y < 4 || x >= w - 4 || y >= h - 4) at(x, y) = Rgb(255, 255, 255);
        break;
    }
    }
    return px;
}

} // namespace Startdeck
