// The desktop as the launcher reaches it.
#include "startdeck/core/DesktopShell.h"

#include "platform/engine/ProgramStart.h"

namespace Startdeck {

bool DesktopShell::StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                                std::string* error)
{
    return ZUN::StartDetachedProgram(program, arguments, error);
}

DesktopShell& SystemDesktopShell()
{
    static DesktopShell shell;
    return shell;
}

} // namespace Startdeck
