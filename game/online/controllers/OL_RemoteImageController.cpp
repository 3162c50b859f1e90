/*
 * Shows the player's photos stored on the online service and lets him view, delete or replace one.
 * Activation asks for the login, whose success starts the list read; the finished list selects the
 * first photo and fills the published record. List, download and delete run as service tasks:
 * Update steps them, and OnNotify lets each go and passes its result to the matching handler.
 * Dialog answers are not delivered but polled by Update. Failures of these tasks lead through
 * Fail, which fires "BACK", while login errors first wait for the player's answer.
 */
#include "game/online/controllers/OL_RemoteImageController.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "game/dataviews/RecordFillers.h"
#include "game/menu/controllers/ImageInitProvider.h"
#include "game/menu/controllers/PhotoBrowsingController.h"
#include "game/menu/controllers/PhotoShareDialogs.h"
#include "game/online/models/ImageListModel.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/genericlib/TimeUtils.h"
#include "libs/genericlib/DialogResponseIds.h"
#include "libs/network/service/GSDeleteSake.h"
#include "libs/network/service/GSDownloadFile.h"
#include "libs/network/service/GS_System.h"
#include "libs/network/service/SakeFields.h"
#include "libs/network/service/SakeRecordSet.h"
#include "libs/network/service/TaskListTask.h"
#include "libs/onlinelib/ILoginModule.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/plixplayer/NameCompare.h"
#include "platform/render/RenderObject.h"
#include "platform/render/TextureFromMemory.h"

ZUN_METADATA_DEFINE(OL_RemoteImageController, "OL_RemoteImageController")
{
    using C = OL_RemoteImageController;
    c.NoInstancer();
    c.Member("Exiting", &C::m_bExiting);
    c.Member("OverwriteMode", &C::m_bOverwriteMode);
    c.Member("ViewingBigPhoto", &C::m_bViewingBigPhoto);
    c.Member("ConnectedRemote", &C::m_bConnectedRemote);
    c.Member("Photo", &C::m_Photo);
}

const OL_RemoteImageController* OL_RemoteImageController::s_pOpen = nullptr;
int32_t OL_RemoteImageController::s_iOpened = 0;

namespace {

const TextLib::TextEntry kEmptyText("EMPTY_STRING", 5);
constexpr const char* kPhotosTable = "Photos";
// The full picture's texture, as the gallery makes its full-size photo's.
constexpr uint32_t kPictureUsage = 4;
constexpr uint32_t kPicturePool = 3;

} // namespace

// One object for the whole process, made at the first call, so the counts outlive the page and add
// up over each page opened. GetErrors works the same way.
OL_RemoteImageController::Changes& OL_RemoteImageController::GetChanges()
{
    static Changes changes;
    return changes;
}

OL_RemoteImageController::Errors& OL_RemoteImageController::GetErrors()
{
    static Errors errors;
    return errors;
}

OL_RemoteImageController::OL_RemoteImageController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_BaseController(page, registry, labelTarget, owner), m_pDialogs(std::make_unique<PhotoShareDialogs>())
{
    // The page replaces a stored photo when the player's photos fill the table and the
    // gallery left a photo waiting for its upload.
    const DB::OnlineConfig& online = DB::GetOnlineConfig();
    // Decided once, from the photo record as it stands before StartServiceList resets it. All
    // three conditions are needed: a negative record limit or an empty waiting name leaves the
    // page in delete mode even when no further photo can be stored.
    m_bOverwriteMode = !online.m_PhotoRecord.CanStoreAnother() && online.m_PhotoRecord.GetRecordLimit() >= 0 &&
                       !online.m_RemotePictureState.GetName(1).empty();
    std::snprintf(m_Photo.Icon, sizeof m_Photo.Icon, "%s", kThumbnailIcon);
    std::snprintf(m_Photo.BigIcon, sizeof m_Photo.BigIcon, "%s", kPictureIcon);
    // Published ahead of the first fill, because FillPhotoInfo ends by refreshing the view.
    m_published.Publish(registry, this);
    FillPhotoInfo();
    s_pOpen = this;
    ++s_iOpened;
}

OL_RemoteImageController::~OL_RemoteImageController()
{
    // Another page may have been opened since and taken the pointer; only the page it still names
    // clears it.
    if (s_pOpen == this) s_pOpen = nullptr;
    if (m_listTask) {
        // The observer goes first, so whatever Cancel reports no longer reaches an object that is
        // being destroyed.
        m_listTask->RemoveObserver(this);
        m_listTask->Cancel();
    }
    if (m_downloadTask) m_downloadTask->RemoveObserver(this);
    if (m_deleteTask) m_deleteTask->RemoveObserver(this);
    DropPicture();
    // The photo waiting for an upload stays waiting only while this page could replace one.
    DB::GetOnlineConfig().m_RemotePictureState.SetName(1, "");
    if (m_bLoginAsked)
        if (ONLINE::ILoginModule* login = Login()) login->RemoveListener(&m_loginCallback);
}

void OL_RemoteImageController::SetDialogDispatcher(IMessageDispatcher* dispatcher)
{
    // Replaces the whole helper: a question or upload followed by the old one is no longer seen by
    // ReadAnswers.
    m_pDialogs = std::make_unique<PhotoShareDialogs>(dispatcher);
}

ONLINE::ILoginModule* OL_RemoteImageController::Login() const
{
    // A login module set on the page takes precedence over the process's own. The result may be
    // null when there is no online manager, so callers test it.
    if (m_pLogin) return m_pLogin;
    ONLINE::CXR_OnlineManager* online = ONLINE::CXR_OnlineManager::GetInstance();
    return online ? online->GetLoginModule() : nullptr;
}

const NET::SakeRecordSet& OL_RemoteImageController::GetRecords() const
{
    // A record set given to the page replaces the process's one. Reads and deletes both follow
    // that choice, so the list shown and the list a deletion changes are the same.
    return m_pRecords ? *m_pRecords : DB::GetOnlineConfig().m_PhotoRecord;
}

// Answers -1 for an index outside the list, a field that is absent and a value that is not a
// number. Callers can therefore pass m_iSelected unchecked and test the result for being negative.
int32_t OL_RemoteImageController::ReadRecordInt(int32_t index, const char* field) const
{
    const NET::SakeRecordSet& records = GetRecords();
    if (index < 0 || size_t(index) >= records.GetRecordCount()) return -1;
    const ZUN::GVariant* value = records.GetFieldValue(size_t(index), field);
    return value && value->IsNumeric() ? value->GetInt() : -1;
}

void OL_RemoteImageController::OnActivate()
{
    // Logged in already: the callback has loaded the list before the call returns; a refused
    // login has told the callback as well. A login still running keeps the player waiting.
    m_bLoginAsked = ONLINE::AskLogin(Login(), m_loginCallback);
    if (!m_bLoginHeard) ShowWait();
}

void OL_RemoteImageController::OnLogin(ONLINE::LoginEvent event)
{
    if (event.kind == ONLINE::LoginEvent::kSucceeded) {
        // Tells OnActivate, which may still be inside AskLogin, that the wait dialog is no longer
        // its business; without it a refused login would get a wait dialog on top of its error.
        m_bLoginHeard = true;
        ++m_iListReads;
        const bool started = m_startList ? m_startList() : StartServiceList();
        if (started) ShowWait();
        else Fail();
    } else if (event.kind == ONLINE::LoginEvent::kFailed) {
        // The player is told why; the answer ends the page.
        m_bLoginHeard = true;
        m_bError = true;
        m_pDialogs->ClosePleaseWait();
        ONLINE::ILoginModule* login = Login();
        // Without a login module, or when it has no text for the code, the general network error
        // is shown instead. The page stays up until ReadAnswers sees that dialog answered.
        const char* text = login ? login->GetErrorDialogId(event.code, true) : nullptr;
        ++GetErrors().loginFailed;
        GetErrors().lastText = text ? text : "DIALOG_OL_NETWORK_ERROR";
        m_pDialogs->ShowLoginError(GetErrors().lastText.c_str());
    }
}

void OL_RemoteImageController::ShowWait()
{
    // Several steps ask for the wait dialog one after the other, such as the login and then the
    // list read; one already up is kept.
    if (!m_pDialogs->HasPleaseWait()) m_pDialogs->ShowPleaseWait();
}

bool OL_RemoteImageController::StartServiceList()
{
    GameSpy::CGS_System* service = GameSpy::CGS_System::GetInstance();
    if (!service) return false;
    DB::OnlineConfig& online = DB::GetOnlineConfig();
    // The page reads the photos anew each time it opens.
    online.m_PhotoRecord.Reset();
    ImageInitProvider* provider =
        NET::TaskListTask::NewProvider<ImageInitProvider>(online.m_RemotePictureState, online.m_PhotoRecord);
    m_listTask = SharedHandle<NET::TaskListTask>::Make();
    if (!provider || !m_listTask) {
        // No task has been given the provider yet, so it is deleted here. Releasing the handle
        // keeps Update and the destructor from working on a task that was not run.
        NET::TaskListTask::DeleteProvider(provider);
        m_listTask.Release();
        return false;
    }
    // Observing starts before the task runs and before the service gets it, so that its end cannot
    // come unheard.
    m_listTask->AddObserver(this);
    m_listTask->Run(provider);
    service->AddTask(SharedHandle<GameSpy::IGS_Task>(m_listTask));
    return true;
}

void OL_RemoteImageController::OnListEnded(bool succeeded)
{
    m_pDialogs->ClosePleaseWait();
    if (!succeeded) {
        Fail();
        return;
    }
    // The selection must be set before FillPhotoInfo, which fills the record from it. An empty
    // list leaves the selection alone and still counts as connected.
    if (GetRecords().GetRecordCount() > 0) m_iSelected = 0;
    // Also arms CheckLoginKept, which does nothing until a list has been read.
    m_bConnectedRemote = true;
    FillPhotoInfo();
}

void OL_RemoteImageController::Fail()
{
    m_bError = true;
    m_pDialogs->ClosePleaseWait();
    FireLabel("BACK");
}

void OL_RemoteImageController::CheckLoginKept()
{
    // Only while the page rests on a read list: a running delete, download or upload tells
    // its own failure, and an error already told ends the page anyway.
    if (!m_bConnectedRemote || m_bError || m_bDeleting || m_iPendingFile >= 0 || m_pDialogs->HasUpload()) return;
    ONLINE::ILoginModule* login = Login();
    if (!login || login->IsLoggedIn()) return;
    // Update comes here at every step, so this flag is what makes the lost login be told once. The
    // page ends later, when ReadAnswers finds the error answered.
    m_bError = true;
    ++GetErrors().loginLost;
    GetErrors().lastText = "DIALOG_OL_PICT_ERROR";
    m_pDialogs->ShowError("DIALOG_OL_PICT_ERROR");
}

void OL_RemoteImageController::Refresh()
{
    ++m_iRefreshes;
    RefreshView();
}

void OL_RemoteImageController::Update(float)
{
    // The tasks are let go once they have told how they ended (OnNotify): the service may end
    // one between its step here and a look at its state, and its end must still be heard.
    if (m_listTask) {
        // Complete can lead into OnNotify, which releases m_listTask. The local handle keeps the
        // task alive until Complete has returned; the download and the delete below need theirs
        // for the same reason.
        SharedHandle<NET::TaskListTask> list = m_listTask;
        list->Complete();
    }
    if (m_downloadTask) {
        SharedHandle<NET::GSDownloadFile> download = m_downloadTask;
        download->Complete();
    }
    if (m_deleteTask) {
        SharedHandle<NET::GSDeleteSake> remove = m_deleteTask;
        remove->Complete();
    }
    // Answers are read after the tasks have reported, and the login is checked last, so that a
    // failure handled in this step has already set m_bError and is not followed by a second error.
    ReadAnswers();
    CheckLoginKept();
}

// Handles at most one answer a step, as each branch returns. The question is closed before its
// answer is acted on, because the dialogs are polled again at the next Update.
void OL_RemoteImageController::ReadAnswers()
{
    const int32_t yes = m_pDialogs->GetStateIfYes();
    const int32_t no = m_pDialogs->GetStateIfNo();
    if (yes == PhotoShareDialogs::kDeleteRequest) {
        m_pDialogs->CloseQuestion();
        // The record is looked up when the answer comes, not when the question was asked. If the
        // selection no longer names a record, the question just closes.
        const int32_t record = ReadRecordInt(m_iSelected, "recordid");
        if (record < 0 || m_bDeleting) return;
        const bool started = m_startDelete ? m_startDelete(record) : StartServiceDelete(record);
        if (started) {
            m_bDeleting = true;
            ShowWait();
        } else {
            Fail();
        }
        return;
    }
    if (yes == PhotoShareDialogs::kOverwriteRequest) {
        m_pDialogs->CloseQuestion();
        // The waiting photo goes into the selected photo's record; without a record the
        // upload would make a new one, which the full storage refuses.
        const int32_t record = ReadRecordInt(m_iSelected, "recordid");
        const std::string& waiting = DB::GetOnlineConfig().m_RemotePictureState.GetName(1);
        if (record < 0 || waiting.empty()) return;
        m_pDialogs->ShowUpload(waiting.c_str(), record);
        ++GetChanges().uploadsOpened;
        GetChanges().lastReplacedRecord = record;
        return;
    }
    // Declining a delete or a replacement only closes the question; the page and its selection
    // stay.
    if (no == PhotoShareDialogs::kDeleteRequest || no == PhotoShareDialogs::kOverwriteRequest) {
        m_pDialogs->CloseQuestion();
        return;
    }
    // An error dialog has one outcome, so yes and no are treated alike and both end the page.
    if (yes == PhotoShareDialogs::kLoginError || yes == PhotoShareDialogs::kError ||
        no == PhotoShareDialogs::kLoginError || no == PhotoShareDialogs::kError) {
        ++GetErrors().answered;
        m_pDialogs->CloseQuestion();
        Fail();
        return;
    }
    // The upload dialog's end ("OK", "ABORTED", or closed) ends the page: the photos it
    // lists are no longer those on the service.
    if (m_pDialogs->HasUpload()) {
        const ZUN::CObjectId answer = m_pDialogs->GetUploadAnswer();
        // A default id means that no answer has come yet; an answer that is not final leaves the
        // upload running and is looked at again in the next step.
        if (answer.IsEqual(ZUN::CObjectId()) || !IsFinalResponse(answer)) return;
        GetChanges().lastUploadAnswer = answer.IsEqual(ZUN::CObjectId("OK"))        ? "OK"
                                        : answer.IsEqual(ZUN::CObjectId("ABORTED")) ? "ABORTED"
                                                                                    : "other";
        CloseDialogsAndLeave();
    }
}

void OL_RemoteImageController::CloseDialogsAndLeave()
{
    m_pDialogs->CloseQuestion();
    m_pDialogs->CloseUpload();
    m_pDialogs->ClosePleaseWait();
    FillPhotoInfo();
    FireLabel("BACK");
}

void OL_RemoteImageController::AskDeleteOrOverwrite()
{
    // Only a listed photo can go or be replaced.
    if (m_iSelected < 0 || size_t(m_iSelected) >= GetRecords().GetRecordCount()) return;
    // While a delete or an upload runs, a new question could change a list that is about to change
    // anyway.
    if (m_bDeleting || m_pDialogs->HasUpload()) return;
    if (m_bOverwriteMode) {
        ++GetChanges().overwritesAsked;
        m_pDialogs->AskOverwrite();
    } else {
        ++GetChanges().deletesAsked;
        m_pDialogs->AskDelete();
    }
}

// Answers false when there is no service or no task could be made; ReadAnswers then fails the page
// and does not mark a delete as running.
bool OL_RemoteImageController::StartServiceDelete(int32_t recordId)
{
    GameSpy::CGS_System* service = GameSpy::CGS_System::GetInstance();
    if (!service) return false;
    m_deleteTask = SharedHandle<NET::GSDeleteSake>::Make();
    if (!m_deleteTask) return false;
    m_deleteTask->AddObserver(this);
    // The deleted record leaves the page's list once the service agrees.
    m_deleteTask->Start(kPhotosTable, recordId, m_pRecords ? m_pRecords : &DB::GetOnlineConfig().m_PhotoRecord);
    service->AddTask(SharedHandle<GameSpy::IGS_Task>(m_deleteTask));
    return true;
}

void OL_RemoteImageController::OnDeleteEnded(bool succeeded)
{
    // An end counts only while a delete is marked as running, so a repeated one changes neither
    // the count nor the dialogs.
    if (!m_bDeleting) return;
    m_bDeleting = false;
    m_pDialogs->ClosePleaseWait();
    if (!succeeded) {
        Fail();
        return;
    }
    ++GetChanges().deleted;
    // The index is kept while the list gets shorter. Deleting photo 0 of 3 then shows the former
    // photo 1; deleting photo 2 leaves index 2 in a list of 2, and the record is emptied.
    FillPhotoInfo();
}

void OL_RemoteImageController::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    // The task is cast to IObject so that both sides of the comparison point to the same base;
    // source carries no other type information.
    if (m_listTask && source == static_cast<IObject*>(m_listTask.Get())) {
        // Other events of the task are passed over and the handle stays, so that the final one
        // still finds it.
        if (event != NET::GSTaskEvent_SucceededHandled && event != NET::GSTaskEvent_FailedHandled) return;
        m_listTask->RemoveObserver(this);
        // Let go before the handler runs, so the handler already finds the page without a list
        // task. The two branches below keep this order.
        m_listTask.Release();
        OnListEnded(event == NET::GSTaskEvent_SucceededHandled);
        return;
    }
    if (m_downloadTask && source == static_cast<IObject*>(m_downloadTask.Get())) {
        if (event != NET::GSTaskEvent_SucceededHandled && event != NET::GSTaskEvent_FailedHandled) return;
        // File id and size are read while the handle still holds the task; after the Release below
        // there is nothing left to ask.
        const int32_t file = m_downloadTask->GetFileId();
        const uint32_t received = uint32_t(m_downloadTask->GetReceivedSize());
        m_downloadTask->RemoveObserver(this);
        m_downloadTask.Release();
        OnPictureDownloaded(file, received, event == NET::GSTaskEvent_SucceededHandled);
        return;
    }
    if (m_deleteTask && source == static_cast<IObject*>(m_deleteTask.Get())) {
        if (event != NET::GSTaskEvent_SucceededHandled && event != NET::GSTaskEvent_FailedHandled) return;
        m_deleteTask->RemoveObserver(this);
        m_deleteTask.Release();
        OnDeleteEnded(event == NET::GSTaskEvent_SucceededHandled);
    }
}

void OL_RemoteImageController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (!name) return;
    const std::string_view event(name);
    if (event == "SHOW") {
        RequestSelectedPicture();
    } else if (event == "DELETE") {
        AskDeleteOrOverwrite();
    } else if (event == "BACK") {
        // The picture's own back returns to the list (GO_BACK_FROM_VIEW); a running upload
        // ends the page itself.
        if (!m_bViewingBigPhoto && !m_pDialogs->HasUpload()) FireLabel("BACK");
    } else if (event == "SELECT") {
        // A value that is not a number becomes -1, which FillPhotoInfo treats as no selection and
        // answers by emptying the record.
        Select(value.IsNumeric() ? value.GetInt() : -1);
    } else if (event == "RESETEXITING") {
        m_bExiting = false;
        Refresh();
    } else if (PlixName::EqualNoCase(name, "GO_BACK_FROM_VIEW")) {
        // Only the view is left. The texture stays held, so showing the same photo again needs no
        // download. Exiting remains set until the page sends "RESETEXITING".
        m_bViewingBigPhoto = false;
        m_bExiting = true;
        Refresh();
    }
}

void OL_RemoteImageController::Select(int32_t index)
{
    // Taken without a range check: FillPhotoInfo tests the index, and the other users read it
    // through ReadRecordInt or test it themselves.
    m_iSelected = index;
    FillPhotoInfo();
}

void OL_RemoteImageController::FillPhotoInfo()
{
    const NET::SakeRecordSet& records = GetRecords();
    // Reached with no selection, an empty list, or an index left behind by a deletion. Texts,
    // flags and the full picture all go, so nothing of the former photo stays on the page.
    if (m_iSelected < 0 || size_t(m_iSelected) >= records.GetRecordCount()) {
        m_Photo.RallyName = kEmptyText;
        m_Photo.DriverName = kEmptyText;
        m_Photo.Date = kEmptyText;
        m_Photo.CarName = kEmptyText;
        m_Photo.Loaded = m_Photo.JustLoaded = m_Photo.JustUnloaded = m_Photo.JustDeleted = false;
        m_Photo.BigJustLoaded = m_Photo.BigJustUnloaded = m_Photo.BigLoaded = false;
        m_Photo.Preview = nullptr;
        DropPicture();
        Refresh();
        return;
    }
    const size_t index = size_t(m_iSelected);
    // A missing location reads as -1 and becomes 0xFFFFFFFF here. Any hash without a rally in the
    // database gets the replacement text below, not an empty name.
    const uint32_t rally = uint32_t(ReadRecordInt(m_iSelected, "STAT_LOCATION"));
    if (const DB::Rally* found = DB::FindRallyByHash32(rally, false)) m_Photo.RallyName = found->m_Name;
    else m_Photo.RallyName = TextLib::TextEntry("NODLC_RALLY", 0);

    DateTime date;
    const ZUN::GVariant* created = records.GetFieldValue(index, "STAT_CREATION");
    if (created && NET::SecondsToCalendarTime(created->GetCalendarTime(), date)) {
        // Packs the time with the hour in the lowest byte, then minute and second: 14:05:09
        // becomes 0x09050E.
        const uint32_t time = uint32_t(date.hour) | uint32_t(date.minute) << 8 | uint32_t(date.second) << 16;
        DataView::SetDateTimeText(m_Photo.Date, uint32_t(date.day), uint32_t(date.month), uint16_t(date.year), time);
    } else {
        m_Photo.Date = kEmptyText;
    }

    const uint32_t car = uint32_t(ReadRecordInt(m_iSelected, "STAT_CAR"));
    if (const DB::Vehicle* vehicle = DB::FindVehicleByHash32(car)) m_Photo.CarName = vehicle->m_Texts;
    else m_Photo.CarName = kEmptyText;

    TextLib::TextEntry driver;
    if (ImageListModel::DriverText(uint32_t(ReadRecordInt(m_iSelected, "STAT_PILOT")), driver)) m_Photo.DriverName = driver;
    Refresh();
}

bool OL_RemoteImageController::RequestSelectedPicture()
{
    const int32_t file = ReadRecordInt(m_iSelected, "STAT_IMAGE_CLIP");
    if (file < 0) return false;
    // A record that declares no size is bounded by the buffer.
    const int32_t declared = ReadRecordInt(m_iSelected, "STAT_IMAGE_CLIP.size");
    // A size field that is absent (-1) or 0 asks for the full buffer size; a declared 50000 is
    // passed on as it is.
    return RequestPicture(file, declared > 0 ? uint32_t(declared) : kPictureBufferBytes);
}

bool OL_RemoteImageController::RequestPicture(int32_t fileId, uint32_t size)
{
    if (fileId < 0) return false;
    // Both tests are needed: after bytes that gave no texture the file id is still held, and
    // without the texture test such a photo would be shown as loaded with nothing to draw.
    if (fileId == m_iHeldFile && m_Photo.BigTexture) {
        m_bViewingBigPhoto = true;
        m_Photo.BigLoaded = true;
        Refresh();
        return true;
    }
    // A photo larger than the buffer would not fit: it is not asked for at all.
    if (size == 0 || size > kPictureBufferBytes) return false;
    // One download at a time.
    if (m_iPendingFile >= 0) return false;
    // Allocated at the first request and then reused. It has the full size whatever the photo
    // declares, so the vector is not resized between downloads.
    if (m_picture.size() != kPictureBufferBytes) m_picture.assign(kPictureBufferBytes, 0);
    const bool started =
        m_startDownload ? m_startDownload(fileId, m_picture, size) : StartServiceDownload(fileId, m_picture, size);
    if (!started) return false;
    // Marked only after a successful start; a refused one leaves the page free to ask again. The
    // id is also what OnPictureDownloaded compares, and it keeps CheckLoginKept quiet meanwhile.
    m_iPendingFile = fileId;
    ++m_iDownloads;
    ShowWait();
    return true;
}

bool OL_RemoteImageController::StartServiceDownload(int32_t fileId, std::vector<uint8_t>& buffer, uint32_t size)
{
    GameSpy::CGS_System* service = GameSpy::CGS_System::GetInstance();
    // The size is checked against the buffer here too, since the task gets a bare pointer and a
    // length.
    if (!service || buffer.size() < size) return false;
    m_downloadTask = SharedHandle<NET::GSDownloadFile>::Make();
    if (!m_downloadTask) return false;
    m_downloadTask->AddObserver(this);
    m_downloadTask->StartIntoBuffer(buffer.data(), int32_t(size), fileId);
    service->AddTask(SharedHandle<GameSpy::IGS_Task>(m_downloadTask));
    return true;
}

void OL_RemoteImageController::OnPictureDownloaded(int32_t fileId, uint32_t bytes, bool succeeded)
{
    // A download that is not the one awaited is ignored before any state or dialog is touched.
    if (fileId != m_iPendingFile) return;
    m_iPendingFile = -1;
    m_pDialogs->ClosePleaseWait();
    if (!succeeded || bytes == 0 || bytes > m_picture.size()) {
        Fail();
        return;
    }
    // Must come before the two lines below: DropPicture sets the held file to -1 and the byte
    // count to 0, and would wipe the new values if it ran after them.
    DropPicture();
    m_iHeldFile = fileId;
    m_uiHeldBytes = bytes;
    // The name carries the file id, as in "PhotoViewImage_42" for file 42, so each photo's texture
    // has its own name; the same text names the texture in the call below.
    std::snprintf(m_Photo.BigIcon, sizeof m_Photo.BigIcon, "PhotoViewImage_%u", unsigned(fileId));
    // The downloaded bytes are the photo's upload image; bytes that are no image of the
    // save formats give no texture, and nothing is shown.
    m_Photo.BigTexture = ZUN::CreateTextureFromMemory(PhotoBrowsingController::GetRenderDevice(), m_picture.data(),
                                                      bytes, m_Photo.BigIcon, kPictureUsage, kPicturePool,
                                                      &m_sPictureRefusal);
    // Bytes that make no texture are counted but do not end the page, unlike a failed download:
    // the list stays usable and the big view is not opened.
    if (!m_Photo.BigTexture) {
        ++m_iPicturesRefused;
        Refresh();
        return;
    }
    m_Photo.BigLoaded = true;
    m_Photo.BigJustLoaded = true;
    m_bViewingBigPhoto = true;
    Refresh();
    // The flag is up for a single Refresh: the view sees true once, and later refreshes find
    // BigLoaded alone.
    m_Photo.BigJustLoaded = false;
}

void OL_RemoteImageController::DropPicture()
{
    ZUN::ObjectRef::Release(m_Photo.BigTexture);
    // Cleared at once, since RequestPicture takes a non-null texture as proof that the held photo
    // can be shown.
    m_Photo.BigTexture = nullptr;
    m_Photo.BigLoaded = m_Photo.BigJustLoaded = false;
    // The texture was the held picture: showing it again downloads it anew.
    m_iHeldFile = -1;
    m_uiHeldBytes = 0;
}
