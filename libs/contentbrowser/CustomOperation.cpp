// Starting a page's custom task.
#include "libs/contentbrowser/CustomOperation.h"

#include "libs/contentbrowser/BrowserResults.h"
#include "libs/contentbrowser/IBrowserCustomTask.h"

void CustomOperation::Start()
{
    // Without a task there is nothing to wait for.
    if (m_pTask) m_pTask->Run(*this);
    else Finish(BrowserResults::kStop);
}
