// The login check's content-table fetch over the online service: a task list run with an
// `OL_DLCInfoFetcher` as its provider (search "CommonData" for the table file, download it,
// hand it to the online configuration). Each step lets the list run one main-thread step;
// the list's report (success or anything else) becomes event 0 or 2 of this task.
#pragma once
#include <cstdint>

#include "libs/network/base/SharedHandle.h"
#include "libs/onlinelib/IContentTableTask.h"

class TextDictionarySet;
class OL_DLCInfoFetcher;

namespace NET {
class TaskListTask;
}

class DLCContentTableTask : public IContentTableTask {
public:
    // `texts`: the dictionaries the table's texts join (none: not published). Without room in
    // the online memory pool the list has no provider and fails at its first step.
    explicit DLCContentTableTask(TextDictionarySet* texts);
    ~DLCContentTableTask() override;
    DLCContentTableTask(const DLCContentTableTask&) = delete;
    DLCContentTableTask& operator=(const DLCContentTableTask&) = delete;

    void Step() override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    // Whether the list has reported its end (either way) to this task.
    bool HasEnded() const { return m_bEnded; }
    // The fetcher the list runs; null when the pool had no room for it.
    OL_DLCInfoFetcher* GetFetcher() const { return m_pFetcher; }
    const SharedHandle<NET::TaskListTask>& GetList() const { return m_list; }

private:
    SharedHandle<NET::TaskListTask> m_list;
    // Owned by the list.
    OL_DLCInfoFetcher* m_pFetcher = nullptr;
    bool m_bEnded = false;
};
