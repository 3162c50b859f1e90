// Downloads a file of the record storage's file server by its id into a buffer: the
// caller's, one of the task's own, or a shared one (the gallery's picture cache). The file
// never lands past the buffer: a larger one fails as too big.
#pragma once
#include <cstdint>
#include <string>

#include "libs/network/files/RemoteFileEntry.h"
#include "libs/network/service/GSHttpTask.h"

namespace NET {

class GSDownloadFile : public GSHttpTask {
public:
    enum Mode : int32_t { Mode_None = 0, Mode_CallerBuffer = 1, Mode_OwnBuffer = 2, Mode_SharedBuffer = 3 };

    GSDownloadFile() = default;
    ~GSDownloadFile() override;

    // The caller's buffer stays his; it must outlive the task.
    void StartIntoBuffer(uint8_t* buffer, int32_t size, int32_t fileId);
    // Keeps the task's own buffer when it has this size, else makes one (32-byte aligned);
    // cleared either way.
    void StartIntoOwnBuffer(int32_t size, int32_t fileId);
    // Shares the entry's buffer (cleared) and takes its file id.
    void StartIntoSharedBuffer(const RemoteFileEntry& entry);

    uint8_t* GetBuffer();
    int32_t GetBufferSize();
    // Bytes received, after success.
    int32_t GetReceivedSize();
    int32_t GetFileId();
    int32_t GetMode();
    // The file server's download address of the file; empty when the kit gives none (not
    // fully logged in). For the service thread.
    static std::string GetDownloadUrl(int32_t fileId);

protected:
    void SendRequest() override;

private:
    void FreeOwnBuffer();
    void OnProgress(uint32_t received, uint32_t total);
    void OnCompleted(int32_t httpResult);

    uint8_t* m_pCallerBuffer = nullptr;
    uint8_t* m_pOwnBuffer = nullptr;
    int32_t m_iBufferSize = 0;
    int32_t m_iFileId = -1;
    int32_t m_iReceivedSize = 0;
    RemoteFileEntry m_oShared;
    int32_t m_iMode = Mode_None;
    std::string m_sAddress;
};

} // namespace NET
