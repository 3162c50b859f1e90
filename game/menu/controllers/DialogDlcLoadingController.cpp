/*
 * The constructor scans for packages, queues a DLCWork and waits on the router; the completion
 * comes back through OnWorkDone to OnLoadingDone, which drains the results, rebuilds m_list and
 * fires one label. When the scan finds nothing or the work is refused, the constructor renews the
 * content tables and fires "SKIP_RESULT" itself. Results is held through a shared_ptr by both the
 * dialog and the work's parameters, and its mutex covers the worker's reports as well as the final
 * Take.
 */
#include "game/menu/controllers/DialogDlcLoadingController.h"

#include <algorithm>

#include "game/flow/modules/IMenuResourcesPreload.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game3d/resources/WorkCompletionRouter.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/db/DataContent.h"
#include "libs/db/Queries.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/plixplayer/Player.h"
#include "libs/text/TextEntry.h"

namespace {

using Router = WorkCompletionRouter<DialogDlcLoadingController>;

// A null or empty source leaves n at 0 and the whole entry zeroed. Filling the tail also wipes
// what a longer earlier name left behind.
void CopyName(char16_t (&to)[64], const char16_t* from)
{
    size_t n = 0;
    // Names are cut to 63 characters so that the entry always ends.
    while (from && from[n] && n + 1 < 64) {
        to[n] = from[n];
        ++n;
    }
    std::fill(to + n, to + 64, u'\0');
}

} // namespace

void DialogDlcLoadingController::Results::OnPackageResult(const ContentHelper::LoadResult& result)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_results.push_back(result);
}

// Moving the vector out under the lock avoids a copy and leaves m_results empty, so a second call
// returns just what was reported since.
std::vector<ContentHelper::LoadResult> DialogDlcLoadingController::Results::Take()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return std::move(m_results);
}

bool DialogDlcLoadingController::DLCWork::DoWork()
{
    // Without a helper nothing is reported, but the work still returns true; OnLoadingDone then
    // finds an empty list and fires the skip label.
    if (ContentHelper* helper = ContentHelper::GetInstance()) helper->LoadAll(m_params.results.get());
    if (m_params.preload) {
        for (const char* context : {"CONTEXT_COMMON_DLC", "CONTEXT_MENU_DLC"})
            m_params.preload->Preload(ZUN::CObjectId(context), false);
    }
    return true;
}

DialogDlcLoadingController::DialogDlcLoadingController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                       IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner),
      m_pResults(std::make_shared<Results>()),
      m_uiWorkId(WorkingThread::kInvalidWorkId)
{
    // The function-local static registers the creator once, when the first dialog is built. It has
    // to come before AddWork below, which names the work by kDlcWorkType alone.
    static const bool s_registered = [] {
        WorksRegistry* works = WorksRegistry::GetInstance();
        return works && works->RegisterCreator(kDlcWorkType, []() -> WorkBase* { return MemNew<DLCWork>(); });
    }();
    (void)s_registered;
    if (ContentHelper::ScanPackages() <= 0) {
        // Nothing installed: nothing to wait for (the dialog would otherwise stay open).
        FrontEnd::RefreshContentTables();
        FrontEnd::FireLabel(*this, "SKIP_RESULT");
        return;
    }
    DLCWorkParams params;
    params.results = m_pResults;
    params.preload = FrontEnd::GetModule<IMenuResourcesPreload>(*this);
    m_uiWorkId = WorkingThread::GetInstance().AddWork(WorkingThread::WorkRequest<DLCWorkParams, DialogDlcLoadingController>{
        kDlcWorkType, this, &params, kWorkPriority, Router::GetCompletion()});
    if (m_uiWorkId == WorkingThread::kInvalidWorkId) {
        FrontEnd::RefreshContentTables();
        FrontEnd::FireLabel(*this, "SKIP_RESULT");
        return;
    }
    Router::Wait(m_uiWorkId, this);
}

DialogDlcLoadingController::~DialogDlcLoadingController()
{
    Router::Leave(this);
}

void DialogDlcLoadingController::OnLoadingDone()
{
    const std::vector<ContentHelper::LoadResult> results = m_pResults->Take();
    // Done ahead of the early return, so the tables are renewed even when no list is shown, and
    // ahead of the record lookups in the loop.
    FrontEnd::RefreshContentTables();
    m_list = DataView::DLCLoadInfoList();
    if (results.empty() || results.size() >= kMaxResults) {
        FrontEnd::FireLabel(*this, "SKIP_RESULT");
        return;
    }
    TextDictionarySet* texts = nullptr;
    if (CXR_ZPlayer* player = CXR_ZPlayer::GetInstance()) texts = &player->GetTextDictionarySet();
    int32_t listed = 0;
    for (const ContentHelper::LoadResult& result : results) {
        const bool loaded = (result.flags & ContentHelper::kLoaded) != 0;
        const bool failed = (result.flags & ContentHelper::kFailed) != 0;
        if (!loaded && !failed) continue;
        // Entries past the capacity are not stored but still counted: the full count picks the
        // label, while NumItems is clamped. Three loaded, one failed and two results with neither
        // flag give listed = 4 and "SHOW_RESULT".
        if (size_t(listed) >= DataView::DLCLoadInfoList::kCapacity) {
            ++listed;
            continue;
        }
        // Each pack shows its own name: a loaded pack its display name, a failed one (or one
        // without a record) its folder's.
        DataView::DLCLoadInfo& entry = m_list.List[listed];
        const DB::DataContent* record = loaded ? DB::FindDataContent(result.package) : nullptr;
        const char16_t* shown = record ? record->m_Name.GetRawText(texts) : nullptr;
        CopyName(entry.Name, shown && shown[0] ? shown : result.folder);
        // A result carrying both flags counts as loaded.
        entry.Corrupt = !loaded;
        ++listed;
    }
    m_list.NumItems = std::min<int32_t>(listed, int32_t(DataView::DLCLoadInfoList::kCapacity));
    if (listed == 0) FrontEnd::FireLabel(*this, "SKIP_RESULT");
    else if (size_t(listed) <= kSmallList) FrontEnd::FireLabel(*this, "SHOW_RESULT");
    else FrontEnd::FireLabel(*this, "SHOW_RESULT_BIG");
}

void DialogDlcLoadingController::DeclareOutputPackage(DataPackageBuilder& builder)
{
    builder.AddMember(ZUN::Metadata::Declare<DataView::DLCLoadInfoList>("DlcList"));
}

void DialogDlcLoadingController::FillOutputPackage(DataPackage& package)
{
    package.SetValue("DlcList", &m_list);
}
