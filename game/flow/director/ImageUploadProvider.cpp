/*
 * Supplies the steps of a photo upload and carries data from one step to the next. The load step
 * fills buffers through the save layer, and once the save operation has answered, polling checks
 * them and sets up two upload fields. Each upload step then leaves the id of its sent file in its
 * field, and the record step writes both ids together with the profile's name and the photo's
 * information. The handle in m_loadTask marks a load step still waiting for its result. The photo
 * and record id must be set before the step names are asked for, because the record id decides the
 * last step.
 */
#include "game/flow/director/ImageUploadProvider.h"

#include <algorithm>
#include <cstring>

#include "game/flow/modules/StartupModules.h"
#include "game/menu/controllers/ImageInitProvider.h"
#include "game/menu/controllers/PhotoBrowsingController.h"
#include "libs/db/PhotoRecord.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/service/FillerTask.h"
#include "libs/network/service/GSCreateSake.h"
#include "libs/network/service/GSUpdateSake.h"
#include "libs/network/service/GSUploadFile.h"
#include "libs/network/service/GS_System.h"
#include "libs/savesystem/MetadataTargetBinder.h"
#include "libs/savesystem/Profile.h"
#include "libs/savesystem/ProfileMng.h"
#include "libs/savesystem/RawBufferTargetBinder.h"
#include "libs/savesystem/TextTargetBinder.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureFromMemory.h"

namespace {

const ZUN::CObjectId kUploadPhotoPackage("PhotoPackage");

// Compares the text, not the pointer; a null step matches no name.
bool IsUploadStep(const char* step, const char* name) { return step && std::strcmp(step, name) == 0; }

// Makes a task of the concrete type and shares it with the list through `holder`, so the caller
// can still start it by its own type. When the making fails both handles are empty, which is why
// callers test the result before using it.
template <typename Task>
SharedHandle<Task> MakeUploadTask(SharedHandle<NET::GSTask>& holder)
{
    SharedHandle<Task> task = SharedHandle<Task>::Make();
    holder = SharedHandle<NET::GSTask>(task);
    return task;
}

// The photo's size through the render device: an image the device cannot make into a
// texture ("fake_photo", released at once) has none.
bool ReadImageSizeThroughDevice(const uint8_t* bytes, size_t size, uint32_t& width, uint32_t& height)
{
    // The texture serves only to learn the size. On failure width and height stay untouched, so
    // the caller sets them beforehand.
    ZUN::ITexture* texture =
        ZUN::CreateTextureFromMemory(PhotoBrowsingController::GetRenderDevice(), bytes, size, "fake_photo", 0, 1);
    if (!texture) return false;
    width = texture->GetWidth();
    height = texture->GetHeight();
    ZUN::ObjectRef::Release(texture);
    return true;
}

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, uint32_t m, uint32_t d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day is the last day of its year.
    y -= m <= 2;
    // Integer division rounds toward zero; taking 399 off a negative year makes it round down, so
    // year -1 falls in era -1 and not in era 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const uint32_t yoe = uint32_t(y - era * 400);
    // March to July take 153 days, and so do the next five months, which the formula spreads as
    // 31, 30, 31, 30, 31. April 1 gives (153 * 1 + 2) / 5 + 1 - 1 = 31, the days of March.
    const uint32_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const uint32_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 2000-03-01 the era is 5 and doe is 0: 730485 - 719468 = 11017.
    return era * 146097 + int64_t(doe) - 719468;
}

const char* kPhotosTable = "Photos";

} // namespace

ImageUploadProvider::ImageUploadProvider(ISaveLayerAccess& layer, DB::RemotePictureState* pictures,
                                         DB::PhotoRecord* photos)
    : m_layer(layer), m_pPhotos(photos), m_readImageSize(&ReadImageSizeThroughDevice)
{
    // The fetching steps need both objects. With `photos` alone there are no such steps, but the
    // record limit and the preview size still use m_pPhotos.
    if (pictures && photos) m_pInit = std::make_unique<ImageInitProvider>(*pictures, *photos);
}

ImageUploadProvider::~ImageUploadProvider()
{
    // Forgotten before the release, which would otherwise report an outcome from a provider being
    // destroyed.
    m_pListener = nullptr;
    ReleaseSaveTargets(false);
}

bool ImageUploadProvider::BindSaveTargets()
{
    m_pNameBinder = SaveSystem::TextTargetBinder::Create();
    m_pDescriptionBinder = SaveSystem::TextTargetBinder::Create();
    m_pFixedNameBinder = SaveSystem::TextTargetBinder::Create();
    m_pPreviewBinder = SaveSystem::RawBufferTargetBinder::Create();
    m_pPhotoBinder = SaveSystem::RawBufferTargetBinder::Create();
    m_pInfoBinder = SaveSystem::MetadataTargetBinder::Create();

    // The buffers get their full size before their addresses go to the binders; resizing them
    // while bound would leave the binders pointing at freed memory.
    m_preview.assign(kPreviewBytes, 0);
    m_photo.assign(kPhotoBytes, 0);
    if (m_pPreviewBinder) m_pPreviewBinder->Init(m_preview.data(), uint32_t(kPreviewBytes), 0, &m_previewBytes);
    if (m_pPhotoBinder) m_pPhotoBinder->Init(m_photo.data(), uint32_t(kPhotoBytes), 0, &m_photoBytes);
    if (m_pInfoBinder) m_pInfoBinder->BindObject(&m_info);
    // The length is given in UTF-16 units, not bytes: 128 for the two names, 1024 for the
    // description.
    const auto text = [](SaveSystem::TextTargetBinder* binder, char16_t* buffer, size_t units) {
        if (!binder) return;
        binder->m_pWide = buffer;
        binder->m_uiLength = units;
    };
    text(m_pNameBinder, m_name, kNameUnits);
    text(m_pDescriptionBinder, m_description, kDescriptionUnits);
    text(m_pFixedNameBinder, m_fixedName, kNameUnits);

    bool bound = m_binders.Bind(m_layer, kUploadPhotoPackage, ZUN::CObjectId("Preview"), m_pPreviewBinder);
    m_files = {ZUN::CObjectId("Info"), ZUN::CObjectId("Preview"), ZUN::CObjectId("Upload")};
    const std::pair<const char*, SaveSystem::BaseTargetBinder*> rest[] = {
        {"Upload", m_pPhotoBinder},
        {"Info", m_pInfoBinder},
        {"CustomName", m_pNameBinder},
        {"CustomDescription", m_pDescriptionBinder},
        {"FixedName", m_pFixedNameBinder},
    };
    // Each pass replaces `bound`, so a refusal of an earlier file does not show in the result.
    for (const auto& [file, binder] : rest) bound = m_binders.Bind(m_layer, kUploadPhotoPackage, ZUN::CObjectId(file), binder);
    return bound;
}

void ImageUploadProvider::ReleaseSaveTargets(bool sourceInvalid)
{
    // A binder the layer took is the layer's: unbinding deletes it there. Deleting it here as
    // well freed it twice at the end of every load.
    m_binders.Release(m_layer, m_pPreviewBinder, m_pPhotoBinder, m_pInfoBinder, m_pNameBinder, m_pDescriptionBinder,
                      m_pFixedNameBinder);
    // Swapping with an empty vector gives the memory back, 5 MiB for both, where clear() would
    // keep it. Empty buffers also tell CanFinish and PollLoad that nothing is bound any more.
    std::vector<uint8_t>().swap(m_preview);
    std::vector<uint8_t>().swap(m_photo);
    m_previewBytes = m_photoBytes = 0;
    // The pointer is cleared before the call, so a release from inside the callback does not
    // report twice, and a listener set there is kept.
    if (ICompletionListener* listener = m_pListener) {
        m_pListener = nullptr;
        listener->OnUploadOutcome(ZUN::CObjectId(sourceInvalid ? "RESULT_SOURCE_INVALID" : "UPLOAD_COMPLETE"));
    }
}

void ImageUploadProvider::OnStepUpdate(const char* step)
{
    if (IsUploadStep(step, "LOADFILE")) PollLoad();
}

void ImageUploadProvider::FillStepNames(std::vector<std::string>& names)
{
    // The order carries the data: the photo state comes before the record limit is tested, the
    // load before the uploads that send its bytes, and both uploads before the record that names
    // their file ids. A name added here needs its branch in StartStep.
    if (m_pInit) m_pInit->FillStepNames(names);
    for (const char* step : {"LOADFILE", "CHECKNICK", "UPLOADFILE", "UPLOADPREVIEW"}) names.emplace_back(step);
    names.emplace_back(m_iRecordId == kNewRecord ? "CREATERECORD" : "OVERWRITERECORD");
}

int32_t ImageUploadProvider::StartStep(const char* step, SharedHandle<NET::GSTask>& task)
{
    if (IsUploadStep(step, "LOADFILE")) {
        SharedHandle<NET::FillerTask> filler = MakeUploadTask<NET::FillerTask>(task);
        if (!filler.Get()) return NET::TaskListDecision_Cancel;
        // The filler gets its result from EndLoadStep, once PollLoad sees the save operation
        // answered. Until then the list stays at this step.
        filler->Begin();
        m_loadTask = task;
        // Binders already present are kept; making new ones would overwrite the pointers to those
        // still bound.
        if (!m_pPhotoBinder) BindSaveTargets();
        // The text arrays are members that a release does not clear, so texts of an earlier photo
        // are wiped before the load.
        std::fill(std::begin(m_name), std::end(m_name), u'\0');
        std::fill(std::begin(m_description), std::end(m_description), u'\0');
        std::fill(std::begin(m_fixedName), std::end(m_fixedName), u'\0');
        m_load.Reset();
        // Only the files the upload reads: the package's full-size photo has no binder here,
        // and a stored file the load cannot put anywhere fails the whole load ("nothing bound").
        m_load.m_pFileFilter = &m_files;
        m_layer.StartOperation(m_load, kUploadPhotoPackage, ZUN::CObjectId("OnlineAutoloadPictureFlow"),
                               m_photoName.c_str());
        return NET::TaskListDecision_TaskStarted;
    }
    if (IsUploadStep(step, "CHECKNICK")) return NET::TaskListDecision_NoTask;
    if (IsUploadStep(step, "UPLOADFILE")) {
        // A new photo needs a free record; an overwrite reuses its own.
        const bool full = m_pPhotos && m_iRecordId == kNewRecord && !m_pPhotos->CanStoreAnother();
        // Tested before the first upload, so a full storage ends the list with no file sent.
        if (full) {
            SharedHandle<NET::FillerTask> filler = MakeUploadTask<NET::FillerTask>(task);
            if (!filler.Get()) return NET::TaskListDecision_Cancel;
            filler->Begin();
            // Source 0 with this code is the pair OnFailed looks for to leave the session alone.
            filler->SetResult(OnlineTaskResult(0, NET::GSTaskCode_RecordLimitReached));
            return NET::TaskListDecision_TaskStarted;
        }
        SharedHandle<NET::GSUploadFile> upload = MakeUploadTask<NET::GSUploadFile>(task);
        if (!upload.Get()) return NET::TaskListDecision_Cancel;
        upload->Start("game_image", "image/jpeg", m_photoUpload);
        return NET::TaskListDecision_TaskStarted;
    }
    if (IsUploadStep(step, "UPLOADPREVIEW")) {
        SharedHandle<NET::GSUploadFile> upload = MakeUploadTask<NET::GSUploadFile>(task);
        if (!upload.Get()) return NET::TaskListDecision_Cancel;
        upload->Start("game_image", "image/png", m_previewUpload);
        return NET::TaskListDecision_TaskStarted;
    }
    if (IsUploadStep(step, "CREATERECORD")) {
        // Filled here and not after the load, because the file ids arrive with the end of the two
        // upload steps.
        FillRecordFields();
        SharedHandle<NET::GSCreateSake> create = MakeUploadTask<NET::GSCreateSake>(task);
        if (!create.Get()) return NET::TaskListDecision_Cancel;
        create->Start(kPhotosTable, m_fields, m_pPhotos);
        return NET::TaskListDecision_TaskStarted;
    }
    if (IsUploadStep(step, "OVERWRITERECORD")) {
        FillRecordFields();
        SharedHandle<NET::GSUpdateSake> update = MakeUploadTask<NET::GSUpdateSake>(task);
        if (!update.Get()) return NET::TaskListDecision_Cancel;
        update->Start(kPhotosTable, m_iRecordId, m_fields, m_pPhotos);
        return NET::TaskListDecision_TaskStarted;
    }
    // Names not handled above belong to the photo state's steps; without that state they need no
    // task.
    return m_pInit ? m_pInit->StartStep(step, task) : NET::TaskListDecision_NoTask;
}

void ImageUploadProvider::OnStepDone(const char* step, const SharedHandle<NET::GSTask>& task)
{
    if (IsUploadStep(step, "LOADFILE")) {
        // With the handle gone, PollLoad does nothing more and CanFinish no longer waits for the
        // load.
        m_loadTask = SharedHandle<NET::GSTask>();
        ReleaseSaveTargets(false);
        return;
    }
    const bool photo = IsUploadStep(step, "UPLOADFILE");
    if (photo || IsUploadStep(step, "UPLOADPREVIEW")) {
        // The list hands the task back by its base type. A task of another type leaves the field's
        // id as it was.
        if (auto* upload = dynamic_cast<NET::GSUploadFile*>(task.Get()))
            (photo ? m_photoUpload : m_previewUpload).SetFieldId(upload->GetFileId());
        return;
    }
    const bool created = IsUploadStep(step, "CREATERECORD");
    if (created || IsUploadStep(step, "OVERWRITERECORD")) {
        int32_t id = m_iRecordId;
        // A new record's id comes from the finished create task. For an overwrite the cast gives
        // null and the id set with the photo stands.
        if (auto* create = dynamic_cast<NET::GSCreateSake*>(task.Get())) id = create->GetRecordId();
        if (m_pPhotos) {
            const ZUN::GVariant size = ZUN::GVariant::FromInt(int32_t(m_uiPreviewSize));
            // The size goes into the player's own copy of the record; the fields sent to the
            // service do not include it.
            m_pPhotos->UpdateRecordById(id, {{"STAT_IMAGE_THUMB.size", size}});
        }
        return;
    }
    // Caught here so that this step is not passed on to the photo state's provider, which did not
    // name it.
    if (IsUploadStep(step, "CHECKNICK")) return;
    if (m_pInit) m_pInit->OnStepDone(step, task);
}

bool ImageUploadProvider::CanFinish()
{
    // The binders point into this object's buffers, so the list must not end while the save
    // operation may still write there. Without a buffer or a load task there is nothing to wait
    // for.
    if (m_photo.empty() || !m_loadTask.Get()) return true;
    const SaveSystem::EResult state = m_load.GetResult();
    return state != SaveSystem::kResultRunning && state != SaveSystem::kResultIdle &&
           state != SaveSystem::kResultStarted;
}

void ImageUploadProvider::OnFailed(const OnlineTaskResult& result)
{
    // A full storage is a question for the player, not a broken session.
    if (result.IsSourceZero() && result.GetCode() == NET::GSTaskCode_RecordLimitReached) return;
    // The photo state's provider takes over the whole reaction; the direct disconnect is for an
    // upload running without it.
    if (m_pInit) {
        m_pInit->OnFailed(result);
        return;
    }
    if (GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance()) system->BeginDisconnect();
}

void ImageUploadProvider::EndLoadStep(const OnlineTaskResult& result)
{
    if (m_loadTask.Get()) m_loadTask->SetResult(result);
}

void ImageUploadProvider::FailLoad(int32_t reason, bool sourceInvalid)
{
    // The result comes first: once the handle is dropped, EndLoadStep finds no task and the step
    // would never end. The buffers go last, when the step no longer needs them.
    EndLoadStep(OnlineTaskResult(kLocalFailure, reason));
    m_loadTask = SharedHandle<NET::GSTask>();
    ReleaseSaveTargets(sourceInvalid);
}

void ImageUploadProvider::PollLoad()
{
    // Only while the load step waits for its answer: a step already ended keeps its result.
    const int32_t step = m_loadTask.Get() ? m_loadTask->GetState() : NET::GSTaskState_Idle;
    // A missing load task counts as idle, so polling before the load step or after a failed one
    // stops here.
    if (step != NET::GSTaskState_StartRequested && step != NET::GSTaskState_Running) return;
    const SaveSystem::EResult state = m_load.GetResult();
    if (state == SaveSystem::kResultRunning || state == SaveSystem::kResultIdle ||
        state == SaveSystem::kResultStarted)
        return;
    if (state != SaveSystem::kResultSuccess) {
        // The save layer switches autosave off when its device says so.
        if (state == SaveSystem::kResultAborted) m_layer.SetAutosaveEnabled(false, false);
        FailLoad(kLoadFailed, true);
        return;
    }
    if (m_photo.empty() || m_preview.empty()) {
        FailLoad(kLoadFailed, true);
        return;
    }
    // This comes before the buffers are read below, so a byte count beyond a buffer is never
    // followed. The photo buffer holds 4 MiB but the limit is 1 MiB: 1048576 bytes pass, 1048577
    // load and are then refused.
    if (m_photoBytes > kServiceLimit || m_previewBytes > kMaxPreviewBytes || m_photoBytes > m_photo.size() ||
        m_previewBytes > m_preview.size()) {
        FailLoad(kLoadFailed, false);
        return;
    }
    uint32_t width = 0, height = 0;
    if (!m_readImageSize || !m_readImageSize(m_photo.data(), size_t(m_photoBytes), width, height)) {
        FailLoad(kLoadFailed, false);
        return;
    }
    const uint32_t check = m_info.ComputeChecksum(m_photo.data(), size_t(m_photoBytes));
    // Despite its name, m_uiUnusedHash1 counts: its lowest bit refuses the photo. 1280 x 720
    // passes, 1280 x 719 does not. Quality is judged before the check value, so a photo failing
    // both reports kQualityRefused.
    if (width < kMinWidth || height < kMinHeight || (m_info.m_uiUnusedHash1 & 1u) != 0) {
        FailLoad(kQualityRefused, false);
        return;
    }
    if (check != m_info.m_uiChecksum) {
        FailLoad(kChecksumRefused, false);
        return;
    }
    // Reached after all checks have passed, so a refused photo leaves the upload fields and record
    // values unchanged.
    m_photoUpload.SetBlock(m_photo.data(), uint32_t(m_photoBytes));
    // Folding keeps both halves in play: 0x0000000100000002 becomes 1 ^ 2 = 3.
    m_iPilot = FoldId(m_info.m_uiDriverHash);
    m_iCar = FoldId(m_info.m_uiVehicleHash);
    m_iLocation = FoldId(m_info.m_uiRallyHash);
    m_iCreation = PhotoTimeOf(m_info);
    m_previewUpload.SetBlock(m_preview.data(), uint32_t(m_previewBytes));
    // Kept apart from m_previewBytes, which the release at the end of this step sets to 0, long
    // before the record step needs the size.
    m_uiPreviewSize = uint32_t(m_previewBytes);
    // The buffers stay bound to the load until the step finishes and releases both.
    EndLoadStep(OnlineTaskResult(0, NET::GSTaskCode_Success));
}

void ImageUploadProvider::FillRecordFields()
{
    const CXR_ProfileMng* profiles = GetProfileManager();
    const CXR_Profile* profile = profiles ? profiles->GetProfile(profiles->GetCurrentProfileIndex()) : nullptr;
    // Emptied first, so a second call does not append the fields twice.
    m_fields.clear();
    // Without a profile manager or a current profile the name is sent as empty text.
    m_fields.emplace_back("STAT_NICK", ZUN::GVariant::FromText(profile ? profile->GetAccountName() : ""));
    m_fields.emplace_back("STAT_IMAGE_CLIP", ZUN::GVariant::FromInt(m_photoUpload.GetFieldId()));
    m_fields.emplace_back("STAT_IMAGE_THUMB", ZUN::GVariant::FromInt(m_previewUpload.GetFieldId()));
    m_fields.emplace_back("STAT_CREATION", ZUN::GVariant::FromCalendarTime(m_iCreation));
    m_fields.emplace_back("STAT_PILOT", ZUN::GVariant::FromInt(m_iPilot));
    m_fields.emplace_back("STAT_CAR", ZUN::GVariant::FromInt(m_iCar));
    m_fields.emplace_back("STAT_LOCATION", ZUN::GVariant::FromInt(m_iLocation));
}

int64_t ImageUploadProvider::PhotoTimeOf(const SaveSystem::PhotoInfo& info)
{
    // Keeps the calendar formula within its range: month 0 counts as 1, month 13 as 12. The day is
    // not matched to the month, so February 31 of 2001 runs on to March 3.
    const uint32_t month = std::clamp<uint32_t>(info.m_uiMonth, 1, 12);
    const uint32_t day = std::clamp<uint32_t>(info.m_uiDay, 1, 31);
    // 1970-01-02 01:00:05 gives 1 * 86400 + 3600 + 5 = 90005.
    return DaysFromCivil(info.m_uiYear, month, day) * 86400 + int64_t(info.m_uiHour) * 3600 +
           int64_t(info.m_uiMinute) * 60 + info.m_uiSecond;
}

bool ImageUploadProvider::CheckUploadSize(size_t bytes, std::string* reason)
{
    // `reason` may be null, and it is written only on a refusal; an accepted size leaves the
    // caller's text as it was.
    if (bytes == 0) {
        if (reason) *reason = "the photo to upload is empty";
        return false;
    }
    // The limit itself is still accepted.
    if (bytes > kServiceLimit) {
        if (reason)
            *reason = "the photo to upload takes " + std::to_string(bytes) + " bytes; the photo site keeps at most " +
                      std::to_string(kServiceLimit) + " (an upload image saved unpacked, before photo mode packed it)";
        return false;
    }
    return true;
}
