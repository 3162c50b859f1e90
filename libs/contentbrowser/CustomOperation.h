// Runs a page's custom task when its turn comes.
#pragma once
#include "libs/contentbrowser/BrowserOperation.h"

class IBrowserCustomTask;

class CustomOperation : public BrowserOperation {
public:
    static constexpr ZUN::TypeDescriptor kType{"CustomOperation", nullptr};

    // The task stays the page's.
    CustomOperation(ContentSource* source, IBrowserUser* user, IBrowserOperationCommunication* session, uint64_t id,
                    IBrowserCustomTask* task)
        : BrowserOperation(source, user, session, id), m_pTask(task)
    {
    }

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void Start() override;
    IBrowserCustomTask* GetTask() const { return m_pTask; }

private:
    IBrowserCustomTask* m_pTask;
};
