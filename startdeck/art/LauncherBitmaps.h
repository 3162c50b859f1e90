// The launcher's bitmaps: every id its windows name, with the size it has. The images are
// made by the build (backgrounds with see-through green corners, masks black where the image
// shows and white in the round corners where what lies behind shows, the flags of the five
// languages' countries in two states) and travel inside the library.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace Startdeck {

struct BitmapSize {
    int width = 0;
    int height = 0;
};

// Colours as the windows keep them: 0x00BBGGRR.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
constexpr uint32_t kColourKey = Rgb(0, 255, 0);

// The size of a launcher bitmap; none for an id the launcher does not have.
std::optional<BitmapSize> LauncherBitmapSize(int id);
// Every launcher bitmap id, ascending.
const std::vector<int>& LauncherBitmapIds();

// The image of a launcher bitmap, rows top to bottom, one 0x00BBGGRR value a pixel; empty
// for an unknown id.
std::vector<uint32_t> LauncherBitmapPixels(int id);

} // namespace Startdeck
