// Ending, cancelling and retiring browsing operations.
#include "libs/contentbrowser/BrowserOperation.h"

#include "libs/contentbrowser/ContentSource.h"
#include "libs/contentbrowser/IBrowserOperationCommunication.h"

// Stores an operation's result once and hands it to the session; cancelling or marking stale sets
// a flag, then aborts the source.
void BrowserOperation::Finish(const ZUN::CObjectId& result) { FinishBase(result); }

void BrowserOperation::FinishBase(const ZUN::CObjectId& result)
{
    if (m_bFinished) return;
    m_result = result;
    // Set before the call, so a finish made from inside it returns at once.
    m_bFinished = true;
    // Last: the session may delete this operation.
    if (m_pSession) m_pSession->OnOperationFinished(m_uiId, result);
}

void BrowserOperation::Cancel()
{
    m_bCancelled = true;
    if (m_pSource) m_pSource->Abort();
}

void BrowserOperation::MarkStale()
{
    m_bStale = true;
    if (m_pSource) m_pSource->Abort();
}
