#include "game/flow/director/ImageUpload.h"

#include <charconv>
#include <string_view>

#include "game/flow/director/ImageUploadProvider.h"
#include "game/flow/modules/StartupModules.h"
#include "game/menu/controllers/RemoteImagesEventHandler.h"
#include "libs/db/OnlineConfig.h"
#include "libs/network/service/GSTask.h"
#include "libs/network/service/GS_System.h"
#include "libs/network/service/TaskListTask.h"
#include "libs/onlinelib/ILoginModule.h"
#include "libs/onlinelib/OnlineManager.h"
#include "platform/engine/String.h"
#include "platform/render/TextureFromMemory.h"

namespace {

// The photo's size from the save formats' own header: the upload checks the bytes it would
// send, not a texture made of them.
bool ReadPhotoSize(const uint8_t* bytes, size_t size, uint32_t& width, uint32_t& height)
{
    ZUN::SMemoryImageInfo info;
    if (!ZUN::ReadMemoryImageInfo(bytes, size, &info)) return false;
    width = info.width;
    height = info.height;
    return true;
}

// The step the list stands at, for the report: the last one, and a step the list has come
// to since the one before.
void NoteStep(const std::string& step)
{
    if (step.empty()) return;
    ImageUpload::Tally& tally = ImageUpload::GetTally();
    tally.lastStep = step;
    if (tally.steps.empty() || tally.steps.back() != step) tally.steps.push_back(step);
}

} // namespace

ImageUpload::Tally& ImageUpload::GetTally()
{
    static Tally s_tally;
    return s_tally;
}

ImageUpload::ImageUpload(CXR_ZFlashFile* movie, ONLINE::ILoginModule* login, IMessageDispatcher* dialogs,
                         ISaveLayerAccess* layer, GameSpy::CGS_System* service)
    : TransmissionDialog(movie), m_pLogin(login), m_pLayer(layer), m_pService(service), m_share(dialogs)
{
    m_oTitleText.SetTextById(kTitleText, 0);
    m_oInfo.SetTextById(kStatesText, kPreparingLine);
    m_oLevelBar.SetVisible(false);
    m_task = SharedHandle<NET::TaskListTask>::Make();
    if (m_task) m_task->AddObserver(this);
    m_oBack.SetSelectable(false);
}

void ImageUpload::AttachEventHandler()
{
    // From the frame's update, before the task's results are taken, never from the
    // constructor or the dialog's show: the dialogs make and show this view under their own
    // lock, and the task's lock is taken the other way round when its result opens a dialog.
    if (!m_task || m_bHandlerAttached) return;
    m_bHandlerAttached = true;
    m_task->SetEventHandler(SharedHandle<NET::IRSEventHandler>::MakeAs<RemoteImagesEventHandler>(m_share, true));
}

ImageUpload::~ImageUpload()
{
    if (m_task) {
        m_task->RemoveObserver(this);
        // The handler speaks through this dialog's sharing dialogs, which go with it.
        m_task->ReleaseEventHandler();
        // A list still running is called off: nobody is left to hear how it ends.
        if (m_bLoginAsked && !m_bEnded) m_task->Cancel();
    }
    if (ONLINE::ILoginModule* login = Login()) login->RemoveListener(&m_loginCallback);
    NET::TaskListTask::DeleteProvider(m_pProvider);
    m_pProvider = nullptr;
    m_task.Release();
}

ONLINE::ILoginModule* ImageUpload::Login() const
{
    if (m_pLogin) return m_pLogin;
    ONLINE::CXR_OnlineManager* online = ONLINE::CXR_OnlineManager::GetInstance();
    return online ? online->GetLoginModule() : nullptr;
}

GameSpy::CGS_System* ImageUpload::Service() const
{
    return m_pService ? m_pService : GameSpy::CGS_System::GetInstance();
}

bool ImageUpload::ReadRecordId(const std::u16string& text, int32_t& id)
{
    const std::string narrow = ZUN::Utf16ToUtf8(text);
    int32_t value = 0;
    const char* end = narrow.data() + narrow.size();
    const auto [ptr, ec] = std::from_chars(narrow.data(), end, value);
    if (narrow.empty() || ec != std::errc() || ptr != end || value < 0) return false;
    id = value;
    return true;
}

void ImageUpload::OnShow(const Widgets::DialogTextParams& params, int32_t option)
{
    TransmissionDialog::OnShow(params, option);
    if (m_bParamsRead) return;
    m_bParamsRead = true;
    ++GetTally().shown;
    GetTally().steps.clear();
    if (!m_pProvider) {
        ISaveLayerAccess& layer = m_pLayer ? *m_pLayer : ISaveLayerAccess::Game();
        DB::OnlineConfig& online = DB::GetOnlineConfig();
        m_pProvider = NET::TaskListTask::NewProvider<ImageUploadProvider>(layer, &online.m_RemotePictureState,
                                                                           &online.m_PhotoRecord);
        if (m_pProvider) m_pProvider->SetImageSizeReader(&ReadPhotoSize);
    }
    m_iRecordId = ImageUploadProvider::kNewRecord;
    if (const std::u16string* record = FindDialogParam(params, u"recordid")) {
        int32_t id = 0;
        // A record id that is no number replaces nothing: the photo gets a record of its own.
        if (ReadRecordId(*record, id)) m_iRecordId = id;
    }
    if (const std::u16string* file = FindDialogParam(params, u"filename")) m_photoName = ZUN::Utf16ToUtf8(*file);
    GetTally().lastFile = m_photoName;
    if (!m_pProvider || !m_task || m_photoName.empty()) {
        // Nothing to send (no photo named, or no room for the upload): the load's error, and
        // the dialog closes once it is answered.
        GetTally().lastError = "DIALOG_OL_PICT_LOAD_ERROR";
        m_share.ShowError("DIALOG_OL_PICT_LOAD_ERROR");
        return;
    }
    m_pProvider->SetPhoto(m_photoName, m_iRecordId);
    // The login is asked for from the next frame's update: a login already made answers
    // inside the call and starts the list under the task's lock, while the dialogs show
    // this view under their own lock, and a step's result opens a dialog holding the
    // task's lock, the other way round.
    m_bLoginDue = true;
}

void ImageUpload::AskLogin()
{
    if (!m_bLoginDue || m_bEnded) return;
    m_bLoginDue = false;
    m_bLoginAsked = ONLINE::AskLogin(Login(), m_loginCallback);
}

void ImageUpload::OnLogin(ONLINE::LoginEvent event)
{
    // A dialog given up while the login ran sends nothing.
    if (m_bEnded) return;
    if (event.kind == ONLINE::LoginEvent::kSucceeded) {
        if (!m_pProvider || !m_task) return;
        ++GetTally().loggedIn;
        m_task->Run(m_pProvider);
        m_pProvider = nullptr;
        NoteStep(m_task->GetCurrentStep());
        if (GameSpy::CGS_System* service = Service()) service->AddTask(SharedHandle<GameSpy::IGS_Task>(m_task));
    } else if (event.kind == ONLINE::LoginEvent::kFailed) {
        ++GetTally().loginFailed;
        ONLINE::ILoginModule* login = Login();
        const char* text = login ? login->GetErrorDialogId(event.code, true) : "DIALOG_OL_NETWORK_ERROR";
        GetTally().lastError = text ? text : "";
        m_share.ShowLoginError(text);
    }
}

void ImageUpload::Update(float dt)
{
    TransmissionDialog::Update(dt);
    AttachEventHandler();
    AskLogin();
    if (m_task) {
        // A share for the step: an event may close and release the dialog's own.
        SharedHandle<NET::TaskListTask> task = m_task;
        task->Complete();
        const std::string step = task->GetCurrentStep();
        NoteStep(step);
        if (!m_bUploadShown && (step == "UPLOADFILE" || step == "UPLOADPREVIEW")) {
            m_bUploadShown = true;
            ++GetTally().sending;
            m_oInfo.SetTextById(kStatesText, kSendingLine);
            m_share.ClosePleaseWait();
        }
    }
    const int32_t state = m_share.GetState();
    if ((state == PhotoShareDialogs::kLoginError || state == PhotoShareDialogs::kError) &&
        (m_share.GetStateIfYes() == state || m_share.GetStateIfNo() == state)) {
        m_share.CloseQuestion();
        Finish(kAborted);
    }
    SetProgress(m_task ? float(m_task->GetProgress()) / 100.0f : 0.0f);
}

int32_t ImageUpload::OnTransition(CXR_ZTransitionSlot& slot)
{
    if (IsBackTransition(slot)) {
        GiveUp();
        return 0;
    }
    return TransmissionDialog::OnTransition(slot);
}

void ImageUpload::GiveUp()
{
    if (m_task) m_task->Cancel();
    DB::GetOnlineConfig().m_RemotePictureState.Reset();
    Finish(kAborted);
}

void ImageUpload::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (!m_task || source != static_cast<IObject*>(m_task.Get())) return;
    switch (event) {
    case NET::GSTaskEvent_SucceededHandled:
        m_share.CloseQuestion();
        Finish(kOk);
        break;
    case NET::GSTaskEvent_FailedHandled: {
        m_share.CloseQuestion();
        const OnlineTaskResult result = m_task->GetResult();
        const bool full = result.IsSourceZero() && result.GetCode() == RemoteImagesEventHandler::kStorageFull;
        if (!full && !(result.IsSourceZero() && result.GetCode() == 0))
            GetTally().lastError = PhotoShareDialogs::ResultErrorText(result);
        Finish(full && argument == 0 ? kOverwrite : kAborted);
        break;
    }
    case NET::GSTaskEvent_Failed: {
        // The result is reported: the handler's dialog awaits the player. A full storage is
        // a question, not an error.
        const OnlineTaskResult result = m_task->GetResult();
        if (!(result.IsSourceZero() && result.GetCode() == RemoteImagesEventHandler::kStorageFull))
            GetTally().lastError = PhotoShareDialogs::ResultErrorText(result);
        break;
    }
    default:
        break;
    }
}

void ImageUpload::Finish(const char* answer)
{
    if (m_bEnded) return;
    m_bEnded = true;
    Tally& t = GetTally();
    const std::string_view a(answer);
    if (a == kOk) ++t.ok;
    else if (a == kOverwrite) ++t.overwrite;
    else ++t.aborted;
    CloseWith(answer);
}
