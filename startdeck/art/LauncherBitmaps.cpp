// The launcher's own artwork, drawn from a few shapes and colours so that the build can make
// it without any image file in the sources.
#include "startdeck/art/LauncherBitmaps.h"

#include <algorithm>
#include <cmath>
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
    int nation = 0;  // flags: the language's country, in the order of the language page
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
        const int plain[] = {168, 172, 169, 170, 171};
        const int selected[] = {173, 177, 174, 175, 176};
        for (int i = 0; i < 5; ++i) {
            t[plain[i]] = {{112, 231}, Look::Flag, 0, 0, i};
            t[selected[i]] = {{112, 231}, Look::SelectedFlag, 0, 0, i};
        }
        t[167] = {{112, 231}, Look::Mask, 0, 12};
        // Volume sliders: thumbs (normal, focused, disabled) with their mask, channel and mask.
        t[209] = {{16, 20}, Look::SliderThumb, Rgb(200, 200, 100)};
        t[217] = {{16, 20}, Look::SliderThumb, Rgb(240, 220, 120)};
        t[213] = {{16, 20}, Look::SliderThumb, Rgb(120, 120, 120)};
        t[210] = {{16, 20}, Look::Mask, 0};
        // The audio page's accept and cancel buttons (normal, pressed, disabled, focus, mask)
        // and the set-up button, which the account page's validate button shares.
        t[201] = {{110, 30}, Look::BottomButton, Rgb(170, 170, 170)};
        t[203] = {{110, 30}, Look::BottomButton, Rgb(230, 180, 40)};
        t[204] = {{110, 30}, Look::BottomButton, Rgb(110, 110, 110)};
        t[215] = {{110, 30}, Look::BottomButton, Rgb(200, 200, 210)};
        t[202] = {{110, 30}, Look::Mask, 0, 6};
        t[205] = {{225, 30}, Look::BottomButton, Rgb(170, 170, 170)};
        t[207] = {{225, 30}, Look::BottomButton, Rgb(230, 180, 40)};
        t[208] = {{225, 30}, Look::BottomButton, Rgb(200, 200, 210)};
        t[206] = {{225, 30}, Look::Mask, 0, 6};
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

// The flag of a language's country, hanging upright: English, French, Italian, German,
// Spanish.
void DrawFlag(std::vector<uint32_t>& px, int w, int h, int nation)
{
    auto at = [&](int x, int y) -> uint32_t& { return px[size_t(y) * size_t(w) + size_t(x)]; };
    switch (nation) {
    case 0: {
        // The Union flag: the saltires over a blue field, under the cross.
        const double length = std::sqrt(double(w) * w + double(h) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double down = std::abs(double(y) * w - double(x) * h) / length;
                const double up = std::abs(double(x) * h + double(y) * w - double(w) * h) / length;
                const int dx = std::abs(2 * x + 1 - w) / 2, dy = std::abs(2 * y + 1 - h) / 2;
                uint32_t c = Rgb(1, 33, 105);
                if (down < 9 || up < 9) c = Rgb(255, 255, 255);
                if (down < 3 || up < 3) c = Rgb(200, 16, 46);
                if (dx < 15 || dy < 15) c = Rgb(255, 255, 255);
                if (dx < 9 || dy < 9) c = Rgb(200, 16, 46);
                at(x, y) = c;
            }
        break;
    }
    case 1:
    case 2: {
        // Tricolours of three upright bands.
        const uint32_t bands[2][3] = {{Rgb(0, 85, 164), Rgb(255, 255, 255), Rgb(239, 65, 53)},
                                      {Rgb(0, 146, 70), Rgb(255, 255, 255), Rgb(206, 43, 55)}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) at(x, y) = bands[nation - 1][std::min(3 * x / w, 2)];
        break;
    }
    case 3: {
        const uint32_t bands[] = {Rgb(0, 0, 0), Rgb(221, 0, 0), Rgb(255, 206, 0)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) at(x, y) = bands[std::min(3 * y / h, 2)];
        break;
    }
    default: {
        // Red, a yellow band twice as wide, red; the arms on the yellow: a red shield framed
        // in gold under its crown.
        const uint32_t red = Rgb(170, 21, 27), yellow = Rgb(241, 191, 0), gold = Rgb(190, 140, 20);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) at(x, y) = y < h / 4 || y >= h - h / 4 ? red : yellow;
        const int cx = w / 2, cy = h / 2;
        for (int y = cy - 24; y < cy + 32; ++y)
            for (int x = cx - 20; x < cx + 20; ++x) {
                // The shield's foot is round.
                const int below = y - (cy + 12), side = x - cx;
                if (below > 0 && below * below + side * side > 20 * 20) continue;
                const bool edge = x < cx - 16 || x >= cx + 16 || y < cy - 20 || (below > 0 && below * below + side * side > 16 * 16);
                at(x, y) = edge ? gold : red;
            }
        for (int y = cy - 36; y < cy - 26; ++y)
            for (int x = cx - 14; x < cx + 14; ++x) at(x, y) = gold;
        break;
    }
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
        // The country's flag; the selected one carries a white frame.
        DrawFlag(px, w, h, e.nation);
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
