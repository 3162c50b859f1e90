// A request to the online service's record storage, run as an online task: the table it
// names, the kit's request while it is out, and the kit's result, which becomes the task's
// result code. The service thread sends the request; the kit's reply finds the task again by
// its task id, never through a pointer the kit kept.
#pragma once
#include <cstdint>

#include "libs/network/service/GSTask.h"
#include "libs/network/service/SakeRecordSet.h"
#include "platform/engine/String.h"

namespace OnlineKit {
class RecordStorage;
struct RecordField;
}

namespace NET {

class GSSakeTask : public GSTask {
public:
    // The task's result code of a kit result (0 success, 2 service disabled 20, 3 time-out
    // 18, 6 memory 6, 7 database unavailable 19, 14 no permission 16, 15 record limit 11,
    // anything else 21).
    static int32_t MapResult(int32_t kitResult);

    const ZUN::TString& GetTableName() const { return m_sTableName; }
    int32_t GetKitResult();
    bool IsRequestOut();

    // The kit's reply (service thread, under the task's lock): the result kept, the request
    // forgotten, and a running task finished with the mapped code.
    void OnReply(int32_t kitResult);
    void OnServiceEnd() override;
    // A refused or failed request leaves the session as it is: the menus tell the player.
    bool FailureEndsSession() override { return false; }

protected:
    void CheckRequestSent() override;
    // The kit's record storage: null unless fully logged in.
    static OnlineKit::RecordStorage* GetStorage();
    // The queued storage task with the id, held in `hold` for the time of the call; null
    // when it is gone or of another class.
    template <typename T>
    static T* FindTask(int32_t taskId, SharedHandle<GameSpy::IGS_Task>& hold)
    {
        return dynamic_cast<T*>(FindStorageTask(taskId, hold));
    }
    static GSSakeTask* FindStorageTask(int32_t taskId, SharedHandle<GameSpy::IGS_Task>& hold);
    // The kit's fields of the values (kinds that do not travel are left out).
    static void ToKitFields(const NamedVariantArray& fields, std::vector<OnlineKit::RecordField>& out);

    ZUN::TString m_sTableName;
    // The kit's request handle, 0 when none is out.
    uint32_t m_uiRequest = 0;
    int32_t m_iKitResult = 0;
};

} // namespace NET
