// The small pictures of the hot-seat players ("HotSeatPlayer1.dds" ...), one texture set that
// every page showing the player whose turn it is loads into its own movie: the hot-seat
// overprint, the race menu and the car set-up pages. A picture named before the set is in
// the movie's textures is not drawn.
#pragma once

class CXR_ZFlashFile;

namespace Widgets::Racing {

class PlayerIcons {
public:
    static constexpr const char* kIconsSet = "GfxPak/IconsGenericIconsSmall.lib";

    // Puts the set into the movie's textures (once: a movie that has it keeps it). False
    // without a movie, without textures, or when the set cannot be read.
    static bool Load(CXR_ZFlashFile* movie);
};

} // namespace Widgets::Racing
