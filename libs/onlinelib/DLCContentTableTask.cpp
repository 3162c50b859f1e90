#include "libs/onlinelib/DLCContentTableTask.h"

#include "libs/network/service/GSTask.h"
#include "libs/network/service/TaskListTask.h"
#include "libs/onlinelib/OL_DLCInfoFetcher.h"

DLCContentTableTask::DLCContentTableTask(TextDictionarySet* texts)
{
    m_list = SharedHandle<NET::TaskListTask>::Make();
    if (!m_list) return;
    m_list->AddObserver(this);
    m_pFetcher = NET::TaskListTask::NewProvider<OL_DLCInfoFetcher>(texts);
    // Without a provider the list ends failed at once (reported at the first step).
    m_list->Run(m_pFetcher);
}

DLCContentTableTask::~DLCContentTableTask()
{
    if (!m_list) return;
    m_list->RemoveObserver(this);
    // A fetch given up half-way: its request is called off; the service keeps its own share
    // of the request until the reply (or the end of the service) releases it.
    if (!m_bEnded) m_list->Cancel();
    m_list.Release();
}

void DLCContentTableTask::Step()
{
    if (!m_list) {
        // Nothing could be made to fetch with: the fetch has failed.
        if (!m_bEnded) {
            m_bEnded = true;
            Notify(kEventFailed, 0);
        }
        return;
    }
    // A share for the step: an observer may let go of this task while it is told.
    SharedHandle<NET::TaskListTask> list = m_list;
    list->Complete();
}

void DLCContentTableTask::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (m_bEnded || !m_list || source != m_list.Get()) return;
    if (event != NET::GSTaskEvent_Succeeded && event != NET::GSTaskEvent_Failed) return;
    m_bEnded = true;
    Notify(event == NET::GSTaskEvent_Succeeded ? kEventFinished : kEventFailed, 0);
}
