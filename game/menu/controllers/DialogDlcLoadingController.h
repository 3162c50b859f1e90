// The dialog shown at start-up while the installed downloadable-content packages load: the
// loading runs as a work on the worker thread and, when it ends, the dialog fires the
// label that shows the result list ("SHOW_RESULT" for 1 to 5 names, "SHOW_RESULT_BIG" for
// more) or skips it ("SKIP_RESULT"). The list leaves the state as "DlcList".
//
// The worker reports the packages' results to a small shared record, not to the dialog:
// a dialog closed while its work still runs is gone, and its completion is dropped.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "game/dataviews/OptionRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game3d/resources/WorkBase.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/savesystem/ContentHelper.h"

class IMenuResourcesPreload;

class DialogDlcLoadingController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kDialogDlcLoadingControllerType;
    static constexpr uint64_t kDlcWorkType = 0xBA25915D39B9168Dull;
    static constexpr uint8_t kWorkPriority = 5;
    // A run with this many results or more shows nothing.
    static constexpr size_t kMaxResults = 32;
    static constexpr size_t kSmallList = 5;

    // The packages' results as the worker reports them.
    class Results : public ContentHelper::ILoadResult {
    public:
        void OnPackageResult(const ContentHelper::LoadResult& result) override;
        std::vector<ContentHelper::LoadResult> Take();

    private:
        std::mutex m_lock;
        std::vector<ContentHelper::LoadResult> m_results;
    };
    struct DLCWorkParams {
        std::shared_ptr<Results> results;
        IMenuResourcesPreload* preload = nullptr;
    };
    // Loads every installed package, then preloads the packages' common and menu
    // resources.
    class DLCWork : public WorkWP<DLCWorkParams, DialogDlcLoadingController> {
    public:
        uint64_t GetTypeId() const override { return kDlcWorkType; }

    protected:
        bool DoWork() override;
    };

    DialogDlcLoadingController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                               IFSMTransitionHandler* target, CMacroController* owner);
    // A work still queued is taken back; a running one's completion is dropped.
    ~DialogDlcLoadingController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;

    // The work has ended (on the main side): the results it reported fill the list and the
    // label is fired.
    void OnLoadingDone();
    // The worker's completion of this dialog's work.
    void OnWorkDone(uint32_t, WorkingThread::eWorkResult) { OnLoadingDone(); }
    // Where the packages' results are reported.
    Results& GetResults() { return *m_pResults; }
    const DataView::DLCLoadInfoList& GetResultList() const { return m_list; }
    // The id of the queued work (WorkingThread::kInvalidWorkId: none).
    uint32_t GetWorkId() const { return m_uiWorkId; }

private:

    std::shared_ptr<Results> m_pResults;
    DataView::DLCLoadInfoList m_list;
    uint32_t m_uiWorkId;
};
