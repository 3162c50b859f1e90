// The start-up switches a player can give on the game's command line instead of using the
// launcher window:
//   --language=<id|code|name>  9 en english, 12 fr french, 16 it italian, 7 de german,
//                              10 es spanish
//   --resolution=<W>x<H>       display mode; the nearest offered one when not offered
//   --windowed, --fullscreen   window mode
//   --vsync=0|1                whether the game's frames wait for the display's refresh
//   --defaults                 every page back to its defaults first (as DEFAULT)
//   --quit                     leave without starting the game and without saving (as EXIT)
//   --no-window                run without the launcher window even where a display is
// A value may also follow as the next argument ("--language fr"), unless that argument is a
// switch itself. A switch given a value it does not take, or missing its value, is a
// problem: the launcher then says so and quits without saving. Anything else on the command
// line belongs to the game and is ignored here.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Startdeck {

struct LaunchOptions {
    std::optional<int> languageId;
    std::optional<unsigned> width;
    std::optional<unsigned> height;
    std::optional<bool> windowed;
    std::optional<bool> vsync;
    bool defaults = false;
    bool quit = false;
    bool noWindow = false;
    // One line per switch that could not be used.
    std::vector<std::string> problems;
};

LaunchOptions ParseLaunchOptions(const std::vector<std::string>& args);

} // namespace Startdeck
