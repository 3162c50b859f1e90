// A session's sliding-window listener: the runs the window covers get their previews loaded,
// the runs it leaves get them released.
#pragma once
#include "ui/render/IBrowserContentManagement.h"

class BrowserSession;

class BrowserPreviewContentManagement : public UI::IBrowserContentManagement {
public:
    explicit BrowserPreviewContentManagement(BrowserSession* session) : m_pSession(session) {}
    void LoadItems(int32_t first, int32_t count) override;
    void ReleaseItems(int32_t first, int32_t count) override;

private:
    BrowserSession* m_pSession;
};
