// A full load and what its end means for the session's items.
#include "libs/contentbrowser/LoadingOperation.h"

#include "libs/contentbrowser/BrowserResults.h"
#include "libs/contentbrowser/ContentSource.h"
#include "libs/contentbrowser/IBrowserOperationCommunication.h"

void LoadingOperation::Start()
{
    if (GetSource()) GetSource()->Load(m_category, m_pItem, this);
}

void LoadingOperation::ReportData(const void* buffer, uint64_t byteCount)
{
    // Cancellation is not tested here; SaveContentSource::Update tests it before it calls.
    if (GetSession()) GetSession()->OnItemData(m_iIndex, buffer, byteCount);
}

void LoadingOperation::Finish(const ZUN::CObjectId& result)
{
    if (IsFinished()) return;
    // kDeleted means the stored entry itself is gone, so the session drops its item before the
    // operation is closed by FinishBase.
    if (result == BrowserResults::kDeleted && !IsCancelled() && GetSession()) GetSession()->OnItemRemoved(m_iIndex);
    FinishBase(result);
}
