// A delete and what its end means for the session's items.
#include "libs/contentbrowser/DeleteOperation.h"

#include "libs/contentbrowser/BrowserResults.h"
#include "libs/contentbrowser/ContentSource.h"
#include "libs/contentbrowser/IBrowserOperationCommunication.h"

void DeleteOperation::Start()
{
    if (GetSource()) GetSource()->Delete(m_category, m_pItem, this);
}

void DeleteOperation::Finish(const ZUN::CObjectId& result)
{
    if (IsFinished()) return;
    if (result == BrowserResults::kProceed && !IsCancelled() && GetSession()) GetSession()->OnItemRemoved(m_iIndex);
    FinishBase(result);
}
