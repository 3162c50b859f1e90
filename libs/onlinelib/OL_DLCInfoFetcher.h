// Fetches the downloadable-content table at login: a search of the record storage's
// "CommonData" gives the table file's id and size, the file is downloaded, and the table goes
// to the database's online configuration, its texts to the game's dictionaries as "dlc.bin".
// Run as the provider of a task list.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/network/base/OnlineBuffer.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/network/service/TaskListProvider.h"
#include "platform/engine/String.h"

class TextDictionarySet;

namespace NET {
class GSSearchSake;
}

class OL_DLCInfoFetcher : public NET::TaskListProvider {
public:
    // The table file is small; a size beyond this is not believed and nothing is fetched.
    static constexpr int32_t kMaxFileSize = 1 << 20;
    static constexpr const char* kTableName = "CommonData";
    static constexpr const char* kFileIdField = "DLCINFO_ID";
    static constexpr const char* kFileSizeField = "DLCINFO_ID.size";
    static constexpr const char* kDictionaryName = "dlc.bin";

    // The dictionaries the table's texts join (the user interface player's; none: the
    // texts are not published).
    explicit OL_DLCInfoFetcher(TextDictionarySet* texts = nullptr) : m_pTexts(texts) {}

    void FillStepNames(std::vector<std::string>& names) override;
    // "GET_FILE_ID": the search of the file id; any other step the download. Both answer a
    // started task, except the download without a known file (nothing to fetch: no task) and
    // with a size beyond kMaxFileSize (a task already failed with "file too big").
    int32_t StartStep(const char* step, SharedHandle<NET::GSTask>& task) override;
    void OnStepDone(const char* step, const SharedHandle<NET::GSTask>& task) override;
    void OnFailed(const OnlineTaskResult& result) override { m_lastFailure = result; }

    // The first record found gives the file id and size; a missing field leaves its value.
    void ReadFileId(const NET::GSSearchSake& search);
    // Hands the downloaded table to the online configuration; on success publishes its texts
    // once. False, with the reason kept, when the configuration refused it.
    bool StoreTable();

    int32_t GetFileId() const { return m_iFileId; }
    int32_t GetFileSize() const { return m_iFileSize; }
    const SharedHandle<OnlineBuffer>& GetFileBuffer() const { return m_fileBuffer; }
    const ZUN::TString& GetStoreError() const { return m_storeError; }
    const OnlineTaskResult& GetLastFailure() const { return m_lastFailure; }

protected:
    // The two requests, built in the online memory pool and started; an empty handle when the
    // pool has no room (the list then ends failed).
    virtual SharedHandle<NET::GSTask> StartFileIdSearch();
    virtual SharedHandle<NET::GSTask> StartFileDownload(const SharedHandle<OnlineBuffer>& buffer, int32_t fileId);

private:
    int32_t StartDownloadStep(SharedHandle<NET::GSTask>& task);

    int32_t m_iFileId = 0;
    int32_t m_iFileSize = 0;
    // File size + 1 bytes; made again when a later table has another size.
    SharedHandle<OnlineBuffer> m_fileBuffer;
    TextDictionarySet* m_pTexts;
    ZUN::TString m_storeError;
    OnlineTaskResult m_lastFailure{0, 0};
};
