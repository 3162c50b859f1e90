// The two steps of the downloadable-content table fetch and where the table goes.
#include "libs/onlinelib/OL_DLCInfoFetcher.h"

#include <cstring>

#include "libs/db/OnlineConfig.h"
#include "libs/network/service/FillerTask.h"
#include "libs/network/service/GSDownloadFile.h"
#include "libs/network/service/GSSearchSake.h"
#include "libs/onlinelib/OnlineTrackKeys.h"
#include "libs/text/TextDictionarySet.h"

namespace {

constexpr const char* kFileIdStep = "GET_FILE_ID";
constexpr const char* kFileStep = "GET_FILE";

// A step that fails without a request: the list ends with the code like any failed step.
SharedHandle<NET::GSTask> FailedStep(int32_t code)
{
    SharedHandle<NET::FillerTask> filler = SharedHandle<NET::FillerTask>::Make();
    if (!filler) return {};
    filler->Begin();
    filler->SetResult(OnlineTaskResult(0, code));
    return SharedHandle<NET::GSTask>(filler);
}

} // namespace

void OL_DLCInfoFetcher::FillStepNames(std::vector<std::string>& names)
{
    names.emplace_back(kFileIdStep);
    names.emplace_back(kFileStep);
}

int32_t OL_DLCInfoFetcher::StartStep(const char* step, SharedHandle<NET::GSTask>& task)
{
    if (step && std::strcmp(step, kFileIdStep) == 0) {
        task = StartFileIdSearch();
        return NET::TaskListDecision_TaskStarted;
    }
    return StartDownloadStep(task);
}

int32_t OL_DLCInfoFetcher::StartDownloadStep(SharedHandle<NET::GSTask>& task)
{
    if (m_iFileId == 0 || m_iFileSize == 0) return NET::TaskListDecision_NoTask;
    // A negative size or one beyond what a table can be would have the download write into
    // a buffer that cannot hold it.
    if (m_iFileSize < 0 || m_iFileSize > kMaxFileSize) {
        task = FailedStep(NET::GSTaskCode_FileTooBig);
        return NET::TaskListDecision_TaskStarted;
    }
    // A later table of another size needs a buffer of its own size: the first one would cut
    // a larger table short.
    if (!m_fileBuffer || m_fileBuffer->GetSize() != m_iFileSize + 1) {
        m_fileBuffer.Release();
        m_fileBuffer = SharedHandle<OnlineBuffer>::Make(m_iFileSize + 1);
        if (m_fileBuffer && !m_fileBuffer->GetData()) m_fileBuffer.Release();
    }
    if (!m_fileBuffer) {
        task = FailedStep(NET::GSTaskCode_OutOfMemory);
        return NET::TaskListDecision_TaskStarted;
    }
    task = StartFileDownload(m_fileBuffer, m_iFileId);
    return NET::TaskListDecision_TaskStarted;
}

void OL_DLCInfoFetcher::OnStepDone(const char* step, const SharedHandle<NET::GSTask>& task)
{
    if (step && std::strcmp(step, kFileIdStep) == 0) {
        if (const auto* search = dynamic_cast<const NET::GSSearchSake*>(task.Get())) ReadFileId(*search);
        return;
    }
    StoreTable();
}

void OL_DLCInfoFetcher::ReadFileId(const NET::GSSearchSake& search)
{
    const NET::SakeRecordSet& found = search.GetRecordSet();
    if (found.GetRecordCount() == 0) return;
    if (const ZUN::GVariant* id = found.GetFieldValue(0, kFileIdField); id && id->IsNumeric()) m_iFileId = id->GetInt();
    if (const ZUN::GVariant* size = found.GetFieldValue(0, kFileSizeField); size && size->IsNumeric())
        m_iFileSize = size->GetInt();
}

bool OL_DLCInfoFetcher::StoreTable()
{
    m_storeError.clear();
    if (!m_fileBuffer || !m_fileBuffer->GetData() || m_iFileSize <= 0 || m_iFileSize >= m_fileBuffer->GetSize()) {
        m_storeError = "online content table: no downloaded table";
        return false;
    }
    DB::OnlineConfig& config = DB::GetOnlineConfig();
    if (!config.SetOnlineContentInfo(m_fileBuffer->GetData(), size_t(m_iFileSize), &m_storeError)) return false;
    // The table's texts: added once; a dictionary of that name already there is kept, and a
    // full set takes nothing.
    const std::vector<uint8_t>& roster = config.m_ContentInfo.GetTrailingBlock();
    if (m_pTexts && !roster.empty() && m_pTexts->FindSlot(kDictionaryName) < 0)
        m_pTexts->AddDictionaryImage(kDictionaryName, roster.data(), roster.size());
    // Matches may now name the table's stages and rallies.
    ONLINE::RebuildTrackKeys();
    return true;
}

SharedHandle<NET::GSTask> OL_DLCInfoFetcher::StartFileIdSearch()
{
    SharedHandle<NET::GSSearchSake> search = SharedHandle<NET::GSSearchSake>::Make();
    if (!search) return {};
    search->StartSearch(kTableName, {kFileIdField, kFileSizeField}, nullptr);
    return SharedHandle<NET::GSTask>(search);
}

SharedHandle<NET::GSTask> OL_DLCInfoFetcher::StartFileDownload(const SharedHandle<OnlineBuffer>& buffer, int32_t fileId)
{
    SharedHandle<NET::GSDownloadFile> download = SharedHandle<NET::GSDownloadFile>::Make();
    if (!download) return {};
    NET::RemoteFileEntry entry;
    entry.m_oBuffer = buffer;
    entry.m_iFileId = fileId;
    download->StartIntoSharedBuffer(entry);
    return SharedHandle<NET::GSTask>(download);
}
