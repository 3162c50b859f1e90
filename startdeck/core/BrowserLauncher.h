// Opens an address in the user's web browser. The desktop's own opener picks the browser
// the user chose; the address is handed to it as one argument, never through a shell.
#pragma once
#include "startdeck/core/DesktopShell.h"

#include <string>

namespace Startdeck {

// The product's web site, opened by the UPDATES button (a build setting).
const char* ProductWebSite();

class BrowserLauncher {
public:
    explicit BrowserLauncher(DesktopShell& shell = SystemDesktopShell()) : m_shell(shell) {}

    // With `useBrowser` the address goes to the browser program; without it, to the
    // desktop's opener as well (there is no other way on this system). Failures open
    // nothing and say nothing, as the button has no message for them.
    bool OpenUrl(const std::string& address, bool useBrowser);
    // The program that opens addresses in the default browser.
    std::string FindBrowserPath();

private:
    DesktopShell& m_shell;
    std::string m_browserCommand;
};

} // namespace Startdeck
