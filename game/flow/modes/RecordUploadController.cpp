/*
 * Shows the upload's progress on a menu page and leaves the page when the upload ends. The
 * constructor stores the run, sets up the online manager's flow and starts it; from then on the
 * flow's notifications drive everything through OnNotify. State changes update the bound members
 * and refresh the page, while endings store the player's time where it applies and fire the label
 * that leads on.
 */
#include "game/flow/modes/RecordUploadController.h"

#include "game/flow/modes/PhantomUploadFlowHelper.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/widget/View.h"

ZUN_METADATA_DEFINE(RecordUploadController, "UploadController")
{
    // These names are the ones the page's data is bound by, so renaming one here breaks the
    // binding even though the code still compiles.
    c.Member("InfoText", &RecordUploadController::m_InfoText);
    c.Member("ShowCancel", &RecordUploadController::m_bShowCancel);
    c.Member("HideUploadPage", &RecordUploadController::m_bHideUploadPage);
}

namespace {

PhantomUploadFlowHelper* ManagersFlow()
{
    const ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    // Null both without a manager and when its flow is of another type; the page then opens
    // without uploading.
    return manager ? dynamic_cast<PhantomUploadFlowHelper*>(manager->GetGhostUploadFlow()) : nullptr;
}

} // namespace

RecordUploadController::RecordUploadController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                               IFSMTransitionHandler* target, CMacroController* owner)
    : RecordUploadController(page, registry, target, owner, ManagersFlow())
{
}

RecordUploadController::RecordUploadController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                               IFSMTransitionHandler* target, CMacroController* owner,
                                               PhantomUploadFlowHelper* flow)
    : ViewController(page, registry, target, owner), m_pFlow(flow), m_published(registry)
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    s_pOpen = this;
    ++s_iOpened;
    // Without a flow no notification will ever arrive, so only the "CONTINUE" event can lead away
    // from the page.
    if (!m_pFlow) return;
    // The page opens from the results, before the race is left, where the run just driven
    // is stored as the stage's ghost: stored now, so that the upload sends it (and not an
    // empty or older slot). Storing it again on the way out changes nothing.
    IPhantomModule* ghosts = FrontEnd::GetModule<IPhantomModule>(*this);
    // Must precede Setup, which copies slot 0 at once.
    if (ghosts) ghosts->StoreRun(0);
    m_pFlow->Setup(ghosts, FrontEnd::GetModule<IPlayerChoices>(*this), true);
    // Observed before Start, since Start announces kLogin immediately and the page takes its first
    // text from that.
    m_pFlow->AddObserver(this);
    m_pFlow->Start(true);
}

RecordUploadController::~RecordUploadController()
{
    // The flow belongs to the manager and can outlive the page, so it must not keep a pointer to
    // it. Closing the page does not cancel the upload.
    if (m_pFlow) m_pFlow->RemoveObserver(this);
    // A page opened later may have taken the place already; its pointer is then left alone.
    if (s_pOpen == this) s_pOpen = nullptr;
}

const RecordUploadController* RecordUploadController::s_pOpen = nullptr;
int32_t RecordUploadController::s_iOpened = 0;
const char* RecordUploadController::s_szLastEnding = "";

void RecordUploadController::End(const char* label)
{
    // Noted before the label is fired, since that may lead away from the page. The pointer itself
    // is kept, so labels must be string literals or live as long.
    s_szLastEnding = label;
    FireLabel(label);
}

void RecordUploadController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (FrontEnd::EventIs(name, "CANCEL")) {
        // This merely asks the player. The page is left when the flow reports the cancellation,
        // after the answer and a further Step.
        if (m_pFlow) m_pFlow->ShowCancelDialog();
    } else if (FrontEnd::EventIs(name, "CONTINUE")) {
        // Fired directly and not through End, so s_szLastEnding keeps its earlier value.
        FireLabel("BACK");
    }
}

void RecordUploadController::ShowFlowState(int32_t state)
{
    // The number given with kProgressText picks the message: 0 for logging in, 1 for checking and
    // sending, 2 for cancelled. States not listed keep what is shown, so the login text stays
    // through kLoggedIn until kValidate replaces it.
    switch (state) {
    case PhantomUploadFlowHelper::kIdle:
        m_bShowCancel = false;
        // Nothing here sets this back to false, so the upload page stays hidden once the flow has
        // gone idle.
        m_bHideUploadPage = true;
        break;
    case PhantomUploadFlowHelper::kLogin:
    case PhantomUploadFlowHelper::kWaitLogin:
        m_InfoText.SetFromName(kProgressText, 0);
        m_bShowCancel = false;
        break;
    case PhantomUploadFlowHelper::kValidate:
    case PhantomUploadFlowHelper::kStartUpload:
    case PhantomUploadFlowHelper::kUploading:
        m_InfoText.SetFromName(kProgressText, 1);
        m_bShowCancel = true;
        break;
    case PhantomUploadFlowHelper::kLoginCancelled:
    case PhantomUploadFlowHelper::kUploadCancelled:
        m_InfoText.SetFromName(kProgressText, 2);
        break;
    default:
        break;
    }
}

void RecordUploadController::Refresh()
{
    // Counts requests, including those made while there is no page to update.
    ++m_iRefreshes;
    if (Widgets::View* page = GetPage()) page->ReceiveData(GetRegistry());
}

void RecordUploadController::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // Event codes have a meaning only together with their sender, so notifications from other
    // objects are dropped before the code is read.
    if (!m_pFlow || source != static_cast<IObject*>(m_pFlow)) return;
    switch (event) {
    case PhantomUploadFlowHelper::kStateChanged:
        ShowFlowState(int32_t(argument));
        Refresh();
        break;
    case PhantomUploadFlowHelper::kGhostUploaded:
        // A successful upload needs no clip result: the ghost's own time is stored. That happens
        // before End, while the page's modules can still be reached.
        PhantomUploadFlowHelper::StoreUploadedTime(FrontEnd::GetModule<IPlayerCustomDataModule>(*this),
                                                   FrontEnd::GetModule<IPhantomModule>(*this), event, nullptr);
        End("UPLOAD_COMPLETED");
        break;
    case PhantomUploadFlowHelper::kUploadEndedBadly:
        // Here the argument is the address of the flow's last clip result. It decides whether the
        // service's time, the run's time or nothing is stored, and the page goes back in each
        // case.
        PhantomUploadFlowHelper::StoreUploadedTime(FrontEnd::GetModule<IPlayerCustomDataModule>(*this),
                                                   FrontEnd::GetModule<IPhantomModule>(*this), event,
                                                   reinterpret_cast<const NET::GameClipHelperResult*>(argument));
        End("BACK");
        break;
    // None of these leaves a record, so the player's stored time is not touched.
    case PhantomUploadFlowHelper::kLoginFailureSeen:
    case PhantomUploadFlowHelper::kInvalidSeen:
    case PhantomUploadFlowHelper::kCancelledBeforeUpload:
    case PhantomUploadFlowHelper::kCancelledDuringUpload:
        End("BACK");
        break;
    default:
        break;
    }
}
