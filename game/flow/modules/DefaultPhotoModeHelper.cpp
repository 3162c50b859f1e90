/*
 * Turns a captured scene into a saved photo package and counts the saved photos. Setup comes
 * first: it builds the capture graph, binds the files and asks for a count. StartPhotoMode runs a
 * capture whose executor reports to OnExecutorNotify, where the finished images are copied out of
 * the shared photo buffer, so they outlive StopPhotoMode. SavePhoto composes texts and record into
 * members, points the binders at them and starts the operation; Update, polled each frame, sees it
 * end. Saves and counts share one request handle, and the saving, counting and due flags tell
 * whose result it holds.
 */
#include "game/flow/modules/DefaultPhotoModeHelper.h"

#include <algorithm>
#include <cstdio>

#include "game/flow/modules/StartupModules.h"
#include "game3d/resources/GetScreenShotCommand.h"
#include "game3d/resources/ScreenshotComponent.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/genericlib/BufferMemoryAllocator.h"
#include "libs/savesystem/MetadataTargetBinder.h"
#include "libs/savesystem/PackageDescriptor.h"
#include "libs/savesystem/RawBufferTargetBinder.h"
#include "libs/savesystem/TextTargetBinder.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"

namespace {

const ZUN::CObjectId kPhotoPackage("PhotoPackage");
const ZUN::CObjectId kSaveFlow("PhotoSaveFlow");
const ZUN::CObjectId kCountFlow("PhotoCountFlow");
// Compared as spelled with the executor's current command id, so the odd spelling is part of the
// id.
const ZUN::CObjectId kScreenshot("ScreehShotCommand");

std::u16string Wide(const char* text) { return ZUN::Utf8ToUtf16(text ? text : ""); }

// Pads with zeros to at least `width` digits and never cuts: 7 at width 2 gives "07", 123 at width
// 2 gives "123".
std::u16string Number(int value, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return Wide(text);
}

// Copies at most units - 1 code units and ends the text there.
void CopyText(char16_t* out, size_t units, const std::u16string& text)
{
    // `units` must be at least 1, or the subtraction wraps. A text of 130 units going into 128
    // keeps its first 127.
    const size_t n = std::min(text.size(), units - 1);
    std::copy(text.begin(), text.begin() + long(n), out);
    // Clears the whole tail, not just one unit: the buffers are bound at full length, so the rest
    // of a longer earlier text would otherwise go into the save.
    std::fill(out + n, out + units, u'\0');
}

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

// The layer pointer is never null after this, which is why the other methods use it unchecked.
DefaultPhotoModeHelper::DefaultPhotoModeHelper(ISaveLayerAccess* layer)
    : m_pLayer(layer ? layer : &ISaveLayerAccess::Game()), m_clock(LocalNow)
{
}

DefaultPhotoModeHelper::~DefaultPhotoModeHelper()
{
    // The capture goes down before the buffer is reset, since its compressions work in blocks of
    // that buffer.
    m_capture.Shutdown();
    ReleaseCapture();
    FreeImages();
    UnbindFiles();
}

std::u16string DefaultPhotoModeHelper::ComposeFixedName(const SaveSystem::PhotoInfo& d, const std::u16string& category,
                                                        const std::u16string& driver, const std::u16string& rally,
                                                        const std::u16string& vehicle)
{
    // A comma inside a name would split it into two fields and the gallery would take the
    // photo for corrupted: names keep a space there instead.
    const auto field = [](const std::u16string& name, const char16_t* missing) {
        // An empty name takes its placeholder, so the record has ten fields whatever was found.
        // "Rally, North" becomes "Rally  North", with two spaces.
        std::u16string text = name.empty() ? std::u16string(missing) : name;
        std::replace(text.begin(), text.end(), u',', u' ');
        return text;
    };
    std::u16string out = Number(d.m_uiDay, 2) + u"," + Number(d.m_uiMonth, 2) + u"," + Number(d.m_uiYear, 4) + u"," +
                         Number(d.m_uiHour, 2) + u"," + Number(d.m_uiMinute, 2) + u"," + Number(d.m_uiSecond, 2);
    out += u"," + field(category, u"UNKNOWN_CATEGORY");
    out += u"," + field(driver, u"UNKNOWN_RIDER");
    out += u"," + field(rally, u"UNKNOWN_RALLY");
    out += u"," + field(vehicle, u"UNKNOWN_VEHICLE");
    // The cut falls at the end: the date and time take the first 19 units, as in
    // "05,03,2024,14,07,09", and stay whole, while the vehicle is the first to be shortened.
    if (out.size() > kFixedNameUnits - 1) out.resize(kFixedNameUnits - 1);
    return out;
}

// May be called again: the pointers are replaced, while the binders and the observer registration
// are made only once. The pointers are stored first because SetupCapture reads the threads and the
// worker from the members.
void DefaultPhotoModeHelper::Setup(IHost* host, ICustomDriverSource* source, IListener* listener,
                                   ZUN::CThreadManager* threads, WorkingThread* worker)
{
    m_pHost = host;
    m_pCustom = source;
    m_pListener = listener;
    m_pThreads = threads;
    m_pWorker = worker;
    SetupCapture();
    BindFiles();
    StartCount();
}

void DefaultPhotoModeHelper::SetupCapture()
{
    // The compressions carve the three images from the shared photo buffer; made once for
    // the program (a later call keeps the first buffer).
    if (ZUN::CBufferMemoryAllocator* allocator = ZUN::CBufferMemoryAllocator::GetInstance()) allocator->Initialise();
    m_capture.Setup(m_pThreads, m_pWorker);
    // Registers once per executor. StopPhotoMode clears the flag because the next graph needs the
    // observer added anew.
    if (m_capture.GetExecutor() && !m_bObserving) {
        m_capture.GetExecutor()->AddObserver(this);
        m_bObserving = true;
    }
}

void DefaultPhotoModeHelper::BindFiles()
{
    // The info binder is made last and stands for all seven.
    if (m_pInfoBinder) return;
    m_pTitleBinder = SaveSystem::TextTargetBinder::Create();
    m_pDescriptionBinder = SaveSystem::TextTargetBinder::Create();
    m_pFixedNameBinder = SaveSystem::TextTargetBinder::Create();
    m_pPreviewBinder = SaveSystem::RawBufferTargetBinder::Create();
    m_pPhotoBinder = SaveSystem::RawBufferTargetBinder::Create();
    m_pUploadBinder = SaveSystem::RawBufferTargetBinder::Create();
    m_pInfoBinder = SaveSystem::MetadataTargetBinder::Create();
    const std::pair<const char*, SaveSystem::BaseTargetBinder*> files[] = {
        {"CustomName", m_pTitleBinder},  {"CustomDescription", m_pDescriptionBinder},
        {"FixedName", m_pFixedNameBinder}, {"Preview", m_pPreviewBinder},
        {"Photo", m_pPhotoBinder},         {"Upload", m_pUploadBinder},
        {"Info", m_pInfoBinder}};
    for (const auto& [file, binder] : files) m_binders.Bind(*m_pLayer, kPhotoPackage, ZUN::CObjectId(file), binder);
}

void DefaultPhotoModeHelper::UnbindFiles()
{
    m_binders.Release(*m_pLayer, m_pTitleBinder, m_pDescriptionBinder, m_pFixedNameBinder, m_pPreviewBinder,
                      m_pPhotoBinder, m_pUploadBinder, m_pInfoBinder);
}

void DefaultPhotoModeHelper::StartCount()
{
    // Started on a busy layer the count would do nothing and read as ended: it waits for the
    // layer, a save or the count running (one count for every ask made meanwhile).
    m_bCountDue = true;
    // Tries at once; if the count cannot start yet, the due flag stays set and Update tries again
    // each frame.
    StartDueCount();
}

bool DefaultPhotoModeHelper::StartPhotoMode(RenderLib::Base3dWorld* world, uint64_t sceneId)
{
    if (!world || !m_pHost) return false;
    // Photo mode ending took the graph down: a new photo mode builds it again.
    if (!m_capture.GetExecutor()) SetupCapture();
    if (!m_capture.GetExecutor()) return false;
    TakeCapture(world);
    // Empties the shared buffer before Prepare, so the new capture carves from its start; done
    // after Prepare, it would take back blocks the new capture may already use.
    FreeImages();
    m_bPictureTold = false;
    m_capture.Reset();
    return m_capture.Prepare(world, sceneId, ZUN::Hash64("PhotoMode")) == 0;
}

// The order matters: the graph is down before ReleaseCapture gives back the memory it writes to.
// The copied images are untouched, so a photo can still be saved afterwards.
void DefaultPhotoModeHelper::StopPhotoMode()
{
    m_bObserving = false;
    m_capture.Shutdown();
    ReleaseCapture();
}

void DefaultPhotoModeHelper::TakeCapture(RenderLib::Base3dWorld* world)
{
    if (m_bCaptureTaken) return;
    ZUN::CBufferMemoryAllocator* allocator = ZUN::CBufferMemoryAllocator::GetInstance();
    // Not an error for the caller: StartPhotoMode goes on to prepare the capture without a grab.
    if (!m_pScreenshot || !allocator || !allocator->HasMemory()) return;
    m_pScreenshot->SetWorld(world);
    m_pScreenshot->Grab();
    ZUN::SetCurrentPhotoAllocator(allocator);
    // Remembered so that ReleaseCapture can tell whether the buffer and the current photo
    // allocator are still the ones set here.
    m_pPhotoAllocator = allocator;
    m_bCaptureTaken = true;
}

void DefaultPhotoModeHelper::ReleaseCapture()
{
    if (!m_bCaptureTaken) return;
    // The compressions' blocks were carved from the buffer: giving back its use mark frees
    // them all (the images the helper took are its own copies).
    if (m_pPhotoAllocator == ZUN::CBufferMemoryAllocator::GetInstance())
        static_cast<ZUN::CBufferMemoryAllocator*>(m_pPhotoAllocator)->Reset();
    // Cleared only while it is still the one installed by TakeCapture; an allocator set by someone
    // else since then stays.
    if (ZUN::GetCurrentPhotoAllocator() == m_pPhotoAllocator) ZUN::SetCurrentPhotoAllocator(nullptr);
    m_pPhotoAllocator = nullptr;
    m_bCaptureTaken = false;
    if (m_pScreenshot) m_pScreenshot->LetGo();
}

void DefaultPhotoModeHelper::FreeImages()
{
    m_photo.clear();
    m_preview.clear();
    m_upload.clear();
    // The compressions carve their buffers from the shared photo buffer: all given back.
    if (ZUN::CBufferMemoryAllocator* allocator = ZUN::CBufferMemoryAllocator::GetInstance()) allocator->Reset();
}

// Finds each image as a buffer entry and a size entry of the capture. If either is missing or the
// pointer is null, the image becomes empty, which is how OnExecutorNotify and SavePhoto recognise
// failure.
void DefaultPhotoModeHelper::TakeImages()
{
    const auto take = [this](const char* buffer, const char* size, std::vector<uint8_t>& out) {
        Entry<uint8_t*>* data = m_capture.Find<uint8_t*>(buffer);
        Entry<uint32_t>* bytes = m_capture.Find<uint32_t>(size);
        if (data && bytes && data->m_value) out.assign(data->m_value, data->m_value + bytes->m_value);
        else out.clear();
    };
    take("OutputBuffer", "OutputBufferSize", m_photo);
    take("IconOutputBuffer", "IconOutputBufferSize", m_preview);
    take("UploadOutputBuffer", "UploadOutputBufferSize", m_upload);
}

void DefaultPhotoModeHelper::OnExecutorNotify()
{
    CommandsExecutor* executor = m_capture.GetExecutor();
    if (!executor) return;
    const int32_t state = executor->GetState();
    // The picture is told as soon as the screenshot command completes, ahead of the compressions,
    // and once per capture: StartPhotoMode rearms the flag.
    if (!m_bPictureTold && executor->GetCurrentCommandId() == kScreenshot &&
        executor->GetPhaseState() == CommandsExecutor::kPhaseCompleted) {
        m_bPictureTold = true;
        Entry<ZUN::ITexture*>* picture = m_capture.Find<ZUN::ITexture*>("OutputTexture");
        if (m_pListener) m_pListener->OnPicture(picture ? picture->m_value : nullptr);
    }
    if (state == CommandsExecutor::kFinished) {
        TakeImages();
        // A finished graph is not enough: one empty image of the three makes the capture count as
        // failed.
        if (m_pListener) m_pListener->OnCaptureDone(!m_photo.empty() && !m_preview.empty() && !m_upload.empty());
    } else if (state == CommandsExecutor::kFailed) {
        // A listener that already has its picture is not sent null as well; it only hears that the
        // capture failed.
        if (!m_bPictureTold && m_pListener) m_pListener->OnPicture(nullptr);
        m_bPictureTold = true;
        if (m_pListener) m_pListener->OnCaptureDone(false);
    }
}

std::u16string DefaultPhotoModeHelper::Shown(const TextLib::TextEntry& text) const
{
    // A null text becomes an empty string, which ComposeFixedName later replaces with its
    // placeholder.
    const char16_t* shown = text.GetRawText(m_pTexts);
    return shown ? std::u16string(shown) : std::u16string();
}

void DefaultPhotoModeHelper::Compose()
{
    // Starts from a fresh record, so an id not found this time does not keep the previous photo's
    // value.
    m_info = SaveSystem::PhotoInfo();
    std::u16string categoryName, driverName, rallyName, vehicleName;
    const ZUN::CObjectId categoryKey = m_pHost ? m_pHost->GetCategoryKey() : ZUN::CObjectId();
    if (const DB::Category* category = DB::FindCategory(categoryKey)) {
        m_info.m_uiCategoryHash = category->GetId().Get64();
        categoryName = Shown(category->m_Name);
    }
    const ZUN::CObjectId driverKey = m_pHost ? m_pHost->GetDriverKey() : ZUN::CObjectId();
    // Two spaces are what three empty texts joined by spaces give, the same form as the custom
    // driver's line below.
    std::u16string customTexts = u"  ";
    if (const DB::IPilot* pilot = DB::FindPilot(driverKey)) {
        if (m_pCustom) {
            // A player-made driver is recorded under a general name and id; the names themselves
            // go only into the custom texts.
            driverName = Shown(TextLib::TextEntry("CUSTOM_DRIVER", 0));
            m_info.m_uiDriverHash = ZUN::CObjectId("Custom Driver").Get64();
            customTexts = Shown(pilot->GetCompleteName()) + u" " + Shown(pilot->GetShortName()) + u" " +
                          m_pCustom->GetCustomText();
        } else {
            driverName = Shown(pilot->GetCompleteName());
            m_info.m_uiDriverHash = pilot->GetId().Get64();
        }
        m_info.m_uiTeamHash = pilot->GetTeam().Get64();
        const ZUN::CObjectId rosterKey = m_pHost ? m_pHost->GetRosterKey() : ZUN::CObjectId();
        if (const DB::Vehicle* vehicle = DB::GetRosterEntryVehicle(rosterKey, pilot->GetId())) {
            vehicleName = Shown(vehicle->m_Texts);
            m_info.m_uiVehicleHash = vehicle->GetId().Get64();
        }
    }
    CopyText(m_info.m_wszCustomDriverTexts, SaveSystem::PhotoInfo::kCustomDriverUnits, customTexts);
    const DB::Rally* rally = m_pHost ? DB::FindRally(m_pHost->GetRallyKey()) : nullptr;
    // Without a rally of its own, the host's stage decides, provided that stage is a known track.
    if (!rally && m_pHost && DB::FindTrack(m_pHost->GetStageKey())) rally = DB::FindRallyOfStage(m_pHost->GetStageKey());
    if (rally) {
        rallyName = Shown(rally->m_Name);
        m_info.m_uiRallyHash = rally->GetId().Get64();
    }
    const std::tm now = m_clock ? m_clock() : LocalNow();
    m_info.m_uiDay = uint8_t(now.tm_mday);
    // std::tm counts months from 0 and years from 1900: March 2024 arrives as 2 and 124 and is
    // stored as 3 and 2024.
    m_info.m_uiMonth = uint8_t(now.tm_mon + 1);
    m_info.m_uiYear = uint16_t(now.tm_year + 1900);
    m_info.m_uiDayOfWeek = uint8_t(now.tm_wday);
    m_info.m_uiHour = uint8_t(now.tm_hour);
    m_info.m_uiMinute = uint8_t(now.tm_min);
    m_info.m_uiSecond = uint8_t(now.tm_sec);
    // Used despite its name: it holds the high-detail flag inverted, 0 when on and 1 when off.
    m_info.m_uiUnusedHash1 = m_bHighDetail ? 0u : 1u;
    // Comes after the record's other fields are set and needs the upload image, so a field added
    // to the record belongs above this line.
    m_info.m_uiChecksum = m_info.ComputeChecksum(m_upload.data(), m_upload.size());

    TextLib::TextEntry title("SAVED_PHOTO_NAME", 0);
    title.SetParamText(u"dd", Number(m_info.m_uiDay, 2));
    title.SetParamText(u"mm", Number(m_info.m_uiMonth, 2));
    title.SetParamText(u"yyyy", Number(m_info.m_uiYear, 4));
    title.SetParamText(u"hh", Number(m_info.m_uiHour, 2));
    title.SetParamText(u"min", Number(m_info.m_uiMinute, 2));
    title.SetParamText(u"ss", Number(m_info.m_uiSecond, 2));
    // Despite the parameter's name this is the rally's name, empty when no rally was found.
    title.SetParamText(u"track", rallyName);
    // The parameters must be set before this, as the resolved text is what Shown reads.
    title.Resolve(m_pTexts);
    CopyText(m_title, kTitleUnits, Shown(title));
    CopyText(m_description, kDescriptionUnits, Shown(TextLib::TextEntry("SAVED_PHOTO_DESCRIPTION", 0)));
    CopyText(m_fixedName, kFixedNameUnits, ComposeFixedName(m_info, categoryName, driverName, rallyName, vehicleName));
}

bool DefaultPhotoModeHelper::SavePhoto()
{
    // IsCounting is also true for a count that is merely due, so a save asked right after Setup is
    // refused until that count has ended.
    if (m_pLayer->IsBusy() || m_bSaving || IsCounting() || m_photo.empty() || !m_pInfoBinder) {
        if (m_pListener) m_pListener->OnPhotoResult("FAIL");
        return false;
    }
    Compose();
    const auto text = [](SaveSystem::TextTargetBinder* binder, char16_t* buffer, size_t units) {
        if (!binder) return;
        // The binder gets the address of the member buffer, not a copy, so the buffer has to stay
        // in place while the save runs.
        binder->m_pWide = buffer;
        binder->m_uiLength = units;
    };
    text(m_pTitleBinder, m_title, kTitleUnits);
    text(m_pDescriptionBinder, m_description, kDescriptionUnits);
    text(m_pFixedNameBinder, m_fixedName, kFixedNameUnits);
    const auto raw = [](SaveSystem::RawBufferTargetBinder* binder, std::vector<uint8_t>& bytes) {
        // The size is passed as low and high 32-bit halves: 5000000000 bytes give 705032704 and 1.
        // Widening first keeps the shift valid where size_t has 32 bits.
        if (binder) binder->Init(bytes.data(), uint32_t(bytes.size()), uint32_t(uint64_t(bytes.size()) >> 32), nullptr);
    };
    raw(m_pPreviewBinder, m_preview);
    raw(m_pPhotoBinder, m_photo);
    raw(m_pUploadBinder, m_upload);
    m_pInfoBinder->BindObject(&m_info);
    m_request.Reset();
    m_pLayer->StartOperation(m_request, kPhotoPackage, kSaveFlow, nullptr);
    m_bSaving = true;
    return true;
}

bool DefaultPhotoModeHelper::IsAutosaveEnabled() const { return m_pLayer->IsAutosaveEnabled(); }

void DefaultPhotoModeHelper::StartDueCount()
{
    if (!m_bCountDue || m_bSaving || m_bCounting || m_pLayer->IsBusy()) return;
    // Cleared before the start, so an ask arriving while this count runs sets it again and gets a
    // count of its own.
    m_bCountDue = false;
    m_request.Reset();
    m_pLayer->StartOperation(m_request, kPhotoPackage, kCountFlow, nullptr);
    m_bCounting = true;
}

void DefaultPhotoModeHelper::Update()
{
    // Returns even if the layer is still busy, since no operation of the helper is running and the
    // handle has no result to read.
    if (m_bCountDue && !m_bSaving && !m_bCounting) {
        StartDueCount();
        return;
    }
    const SaveSystem::EResult result = m_request.GetResult();
    if (result == SaveSystem::kResultRunning || result == SaveSystem::kResultStarted) return;
    if (m_bSaving) {
        // Cleared before the listener is told, so after a failure it may call SavePhoto again from
        // within the callback.
        m_bSaving = false;
        // Only an aborted save turns autosave off; other failures leave it as it is.
        if (result == SaveSystem::kResultAborted) m_pLayer->SetAutosaveEnabled(false, false);
        // Only a save that ended as saved is a success; an idle request never ran.
        const bool saved = result == SaveSystem::kResultSuccess;
        m_request.Reset();
        // The count after a saved photo is due before the success is told: whoever hears it
        // may take the layer at once (an achievement's save), and the count then waits for
        // the layer instead of being refused and lost.
        m_bCountDue = m_bCountDue || saved;
        if (m_pListener) m_pListener->OnPhotoResult(saved ? "SUCCESS" : "FAIL");
        StartDueCount();
        return;
    }
    if (m_bCounting) {
        m_bCounting = false;
        const SaveSystem::PackageDescriptor* package = m_pLayer->GetPackageDescriptor(kPhotoPackage);
        // Read before the handle that carries it is reset.
        const int32_t count = m_request.m_iCountedInstances;
        m_request.Reset();
        // The limit is told as 0 when the layer does not know the package.
        if (m_pListener) m_pListener->OnPhotoCount(count, package ? int32_t(package->maxInstances) : 0);
        // A count asked while this one ran follows it.
        StartDueCount();
    }
}
