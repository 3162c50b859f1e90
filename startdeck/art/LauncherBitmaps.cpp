// The launcher's own artwork, drawn from a few shapes and colours so that the build can make
// it without any image file in the sources.
#include "startdeck/art/LauncherBitmaps.h"

#include <algorithm>
#include <map>

namespace Startdeck {

namespace {

enum class Look { Background, PageButton, BottomButton, Mask, Flag, SelectedFlag, SliderThumb, SliderChannel };

struct Entry {
    BitmapSize size;
    Look look;
    uint32_t colour; // the main colour of the look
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
        t[153] = {{270, 66}, Look::Mask, 0};
        t[1091] = {{270, 66}, Look::PageButton, Rgb(110, 110, 110)};
        // Bottom buttons: normal and pressed for EXIT, DEFAULT, PLAY and UPDATES, one mask.
        for (int id = 154; id <= 161; ++id)
            t[id] = {{212, 70}, Look::BottomButton, (id - 154) % 2 == 0 ? Rgb(170, 170, 170) : Rgb(230, 180, 40)};
        t[136] = {{212, 70}, Look::Mask, 0};
        // Flags, not selected and selected, and their mask.
        const uint32_t flags[] = {Rgb(200, 30, 40), Rgb(30, 60, 170), Rgb(20, 140, 70), Rgb(230, 190, 20),
                                  Rgb(200, 160, 20)};
        const int plain[] = {168, 172, 169, 170, 171};
        const int selected[] = {173, 177, 174, 175, 176};
        for (int i = 0; i < 5; ++i) {
            t[plain[i]] = {{112, 231}, Look::Flag, flags[i]};
            t[selected[i]] = {{112, 231}, Look::SelectedFlag, flags[i]};
        }
        t[167] = {{112, 231}, Look::Mask, 0};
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
        break; // one colour throughout
    case Look::Background:
        // A vertical shade, a lighter band behind the page buttons, and the four corners
        // cut round in the colour key.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) at(x, y) = Shade(e.colour, (y * 40) / h - (x < 270 ? -25 : 0));
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const int dx = 24 - x, dy = 24 - y;
                if (dx * dx + dy * dy <= 24 * 24) continue;
                at(x, y) = at(w - 1 - x, y) = at(x, h - 1 - y) = at(w - 1 - x, h - 1 - y) = kColourKey;
            }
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
