// How a photo-sharing task involves the player: its result becomes a dialog (or none), and
// the player's answer the task's decision: 1 wait, 2 go on, 3 abort. A full storage (code 11)
// is a question, not an error; a success is reported only when the creator asks for it.
#pragma once
#include <cstdint>

#include "libs/network/service/IRSEventHandler.h"

class PhotoShareDialogs;

class RemoteImagesEventHandler : public NET::IRSEventHandler {
public:
    static constexpr int32_t kWait = 1;
    static constexpr int32_t kGoOn = 2;
    static constexpr int32_t kAbort = 3;
    static constexpr int32_t kStorageFull = 11;

    RemoteImagesEventHandler(PhotoShareDialogs& dialogs, bool reportSuccess)
        : m_dialogs(dialogs), m_bReportSuccess(reportSuccess)
    {
    }

    int32_t OnResult(const OnlineTaskResult& result) override;
    // Go on once the question was answered yes or ok, abort once no, cancel or closed.
    int32_t Poll() override;
    void OnClosed() override;

private:
    PhotoShareDialogs& m_dialogs;
    bool m_bReportSuccess;
};
