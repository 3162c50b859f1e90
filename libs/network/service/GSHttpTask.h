// A file transfer with the record storage's file server, run as an online task over the
// kit's HTTP client: the request while it is out, the HTTP result that becomes the task's
// code, and the bytes done out of the total for the progress bar. A reply finds the task
// again by its task id.
#pragma once
#include <cstdint>

#include "libs/network/service/GSTask.h"

namespace OnlineKit {
class RecordStorage;
}

namespace NET {

class GSHttpTask : public GSTask {
public:
    // Transfers of large files on slow lines take longer than a record request.
    static constexpr int32_t kTimeoutSeconds = 60;
    // The HTTP result given when the reply lacks the file server's header, and when the kit
    // reported a failure through the request id.
    static constexpr int32_t kNoFileServerHeader = 7;
    static constexpr int32_t kFailedRequest = 12;

    GSHttpTask();

    // The task's code of a kit HTTP result (0 success, 1 memory 6, 2 buffer overflow 9, 9
    // unauthorised 16, 11 file not found 7, 16 file too big 8, 18 cancelled 2, else 21).
    static int32_t MapResult(int32_t httpResult);

    // The base behaviour (a running task ends cancelled), then a request still out is
    // cancelled and the task may be let go at once.
    void OnServiceEnd() override;
    // A refused or failed request leaves the session as it is: the menus tell the player.
    bool FailureEndsSession() override { return false; }
    // Percent done: done x 100 / total when both are known, else 0.
    int32_t GetProgress() override;
    int32_t GetHttpResult();
    int32_t GetRequestId();

    // Under the task's lock: the HTTP result kept, the request forgotten, the task finished
    // with the mapped code.
    void OnHttpResult(int32_t result);

protected:
    void CheckRequestSent() override;
    static OnlineKit::RecordStorage* GetStorage();
    template <typename T>
    static T* FindTask(int32_t taskId, SharedHandle<GameSpy::IGS_Task>& hold)
    {
        return dynamic_cast<T*>(FindTransferTask(taskId, hold));
    }
    static GSHttpTask* FindTransferTask(int32_t taskId, SharedHandle<GameSpy::IGS_Task>& hold);

    int32_t m_iRequestId = -1;
    int32_t m_iHttpResult = 0;
    int32_t m_iTotalBytes = -1;
    int32_t m_iDoneBytes = -1;
};

} // namespace NET
