/*
 * Derives the player's sign-in state from stored account texts. SetAccount copies the three texts
 * before it calls SignIn, which rebuilds state and ids from scratch, so an empty text in any field
 * also drops the online account.
 */
#include "libs/savesystem/PCProfile.h"

#include "platform/engine/SecureWipe.h"

CXR_PCProfile::~CXR_PCProfile()
{
    ZUN::SecureWipe(m_szSecondField, sizeof m_szSecondField);
    ZUN::SecureWipe(m_szThirdField, sizeof m_szThirdField);
}

void CXR_PCProfile::SignIn()
{
    m_uiState = kStateSignedIn;
    m_uiLocalUserId = 1;
    m_uiOnlineUserId = 0;
    if (m_szAccountName[0] && m_szSecondField[0] && m_szThirdField[0]) {
        m_uiState |= kStateOnlineAccount;
        m_uiOnlineUserId = 2;
    }
}

void CXR_PCProfile::SetAccount(const char* first, const char* second, const char* third)
{
    CopyText(m_szAccountName, sizeof m_szAccountName, first);
    CopyText(m_szSecondField, sizeof m_szSecondField, second);
    CopyText(m_szThirdField, sizeof m_szThirdField, third);
    SignIn();
}
