// What the launcher asks of the desktop it runs on: the screen's mode (for the window sizes
// it may offer) and starting another program (the web browser). Tests put their own in place.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Startdeck {

struct ScreenMode {
    unsigned width = 0;
    unsigned height = 0;
    unsigned refreshRate = 0;
};

class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // None without a display.
    virtual std::optional<ScreenMode> Screen() const { return std::nullopt; }
    // Starts the program with the arguments, each handed over as it stands (no shell).
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                              std::string* error);
};

// The shell of this process: no screen until a window sets one, programs started for real.
DesktopShell& SystemDesktopShell();

} // namespace Startdeck
