// Uploads the player's clip after a good run: reads the player's record of the ghost table,
// compares the run with it and with the record at the rank limit, uploads the clip when the
// run reaches the leaderboard, and writes the player's record.
#pragma once
#include <cstdint>
#include <string>

#include "libs/network/files/GameClipData.h"
#include "libs/network/service/GS_GameClipTask.h"

namespace OnlineKit {
struct RecordSearchOutput;
}

namespace NET {

enum UploadFileStep : int32_t {
    UploadFileStep_ReadOwnRecord = 1,
    UploadFileStep_SearchRankLimit = 2,
    UploadFileStep_UploadClip = 3,
    UploadFileStep_WriteRecord = 4,
    UploadFileStep_Done = 5,
    UploadFileStep_WaitOwnRecord = 6,
    UploadFileStep_WaitClip = 7,
    UploadFileStep_WaitWrite = 8,
    UploadFileStep_Stopped = 9,
    UploadFileStep_Failed = 10,
};

// Final results of an upload besides the task codes.
enum UploadFileResult : int32_t {
    // The record was written without a clip: the run improved the player's record but not
    // enough to reach the rank limit.
    UploadFileResult_WithoutClip = 4,
    // Nothing written: the run does not improve the player's record.
    UploadFileResult_NotBetter = 5,
};

class UploadFileTask : public GS_GameClipTask {
public:
    // Table and field are the names of the clip's ghost table and statistics field; the nick
    // goes into the record. The storage may be null (no service: the upload fails).
    void Setup(OnlineKit::RecordStorage* storage, const GameClipData& clip, int32_t rankLimit, const std::string& table,
               const std::string& field, const std::string& nick);
    int32_t Update() override;
    void OnServiceError() override;

    int32_t GetStep();
    // Set while one of this task's requests is out; replies are taken only then.
    bool IsRequestOut();

private:
    void Fail();
    // Marks a request sent (serial for its reply) or, when the kit refused it, fails.
    void Sent(bool sent, int32_t waitStep);
    void OnOwnRecords(int32_t serial, int32_t result, const OnlineKit::RecordSearchOutput& output);
    void OnRankLimitRecord(int32_t serial, int32_t result, const OnlineKit::RecordSearchOutput& output);
    void OnClipUploaded(int32_t request, int32_t httpResult);
    void OnRecordWritten(int32_t serial, int32_t result);
    bool TakesReply(int32_t serial) const;

    OnlineKit::RecordStorage* m_pStorage = nullptr;
    int32_t m_iHttpRequest = -1;
    int32_t m_iStep = UploadFileStep_ReadOwnRecord;
    int32_t m_iClipFileId = -1;
    int64_t m_iStoredValue = 0;
    int32_t m_iRecordId = -1;
    int32_t m_iRankLimit = 0;
    bool m_bQualifiedWithoutClip = false;
    // This task's own: replies of a request it no longer waits for are dropped.
    bool m_bRequestOut = false;
    int32_t m_iRequestSerial = 0;
    GameClipData m_clip;
    std::string m_sFieldName;
    std::string m_sClipFieldName;
    std::string m_sTableName;
    std::string m_sNick;
};

} // namespace NET
