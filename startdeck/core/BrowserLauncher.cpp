// The web site button's browser start.
#include "startdeck/core/BrowserLauncher.h"

#ifndef QEL_PRODUCT_WEB_SITE
#define QEL_PRODUCT_WEB_SITE "https://qel2.greyfen.example/"
#endif

namespace Startdeck {

const char* ProductWebSite() { return QEL_PRODUCT_WEB_SITE; }

std::string BrowserLauncher::FindBrowserPath()
{
    if (m_browserCommand.empty()) m_browserCommand = "xdg-open";
    return m_browserCommand;
}

bool BrowserLauncher::OpenUrl(const std::string& address, bool useBrowser)
{
    // An address that looks like an option would be taken as one by the opener.
    if (address.empty() || address[0] == '-') return false;
    (void)useBrowser;
    std::string error;
    return m_shell.StartProgram(FindBrowserPath(), {address}, &error);
}

} // namespace Startdeck
