// Window runs to session preview requests.
#include "libs/contentbrowser/BrowserPreviewContentManagement.h"

#include "libs/contentbrowser/BrowserSession.h"

// Forwards the window's runs to the session unchanged, as first index and count, and drops them
// when there is no session.
void BrowserPreviewContentManagement::LoadItems(int32_t first, int32_t count)
{
    if (m_pSession) m_pSession->LoadPreviews(first, count);
}

void BrowserPreviewContentManagement::ReleaseItems(int32_t first, int32_t count)
{
    if (m_pSession) m_pSession->ReleasePreviews(first, count);
}
