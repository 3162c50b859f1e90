// How the run report reads a page's picture of a hot-seat player: whether it names the icon of
// that player's configuration and whether the page's movie has that icon to draw.
#pragma once
#include <cstdint>
#include <string>

namespace Widgets {
class Bitmap;
}

class PlayerPictureReading {
public:
    // "ICON shown" (the player's icon, in the movie's textures), "ICON not in its textures",
    // "not the player's icon" (another picture or none named), "picture missing" (no picture
    // in the page), "no player N" (the database has no configuration of that index, 0 to 3).
    static std::string Read(const Widgets::Bitmap* picture, int32_t playerIndex);
};
