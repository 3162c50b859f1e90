/*
 * Binds the save files of a photo to buffers held here, so that a load through the save layer can
 * fill them, and later unbinds them and reports one outcome to a listener. The step methods plug
 * this into a task list: updates of the load step are counted, while starting a step answers with
 * a cancel. The binders point into this object's members, so binding must come before the load and
 * release after it.
 */
#include "game/flow/modules/ImageUploadProvider.h"

#include <cstring>

#include "game/flow/modules/StartupModules.h"
#include "libs/genericlib/Memory.h"
#include "libs/savesystem/MetadataTargetBinder.h"
#include "libs/savesystem/RawBufferTargetBinder.h"
#include "libs/savesystem/TextTargetBinder.h"

namespace {

const ZUN::CObjectId kUploadPhotoPackage("PhotoPackage");

// Unbinds before deleting, so that the layer is not left with a deleted binder. The pointer comes
// by reference and ends null, which makes a second call for the same member do nothing.
template <typename T>
void ForgetUploadBinder(ISaveLayerAccess& layer, T*& binder)
{
    if (!binder) return;
    layer.UnbindTarget(binder);
    MemDeleteObject(binder);
    binder = nullptr;
}

// A null step matches no name; strcmp must not be given one.
bool IsUploadStep(const char* step, const char* name) { return step && std::strcmp(step, name) == 0; }

} // namespace

ImageUploadProvider::ImageUploadProvider(ISaveLayerAccess& layer) : m_layer(layer) {}

ImageUploadProvider::~ImageUploadProvider()
{
    // Dropped first, since the release below would otherwise call the listener during destruction.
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

    // Sized before Init takes data(): resizing either vector while it is bound would leave its
    // binder with a dangling pointer.
    m_preview.assign(kPreviewBytes, 0);
    m_photo.assign(kPhotoBytes, 0);
    if (m_pPreviewBinder) m_pPreviewBinder->Init(m_preview.data(), uint32_t(kPreviewBytes), 0, &m_previewBytes);
    if (m_pPhotoBinder) m_pPhotoBinder->Init(m_photo.data(), uint32_t(kPhotoBytes), 0, &m_photoBytes);
    if (m_pInfoBinder) m_pInfoBinder->BindObject(&m_info);
    // Lengths count char16_t units, not bytes: 128 for each name, 1024 for the description.
    const auto text = [](SaveSystem::TextTargetBinder* binder, char16_t* buffer, size_t units) {
        if (!binder) return;
        binder->m_pWide = buffer;
        binder->m_uiLength = units;
    };
    text(m_pNameBinder, m_name, kNameUnits);
    text(m_pDescriptionBinder, m_description, kDescriptionUnits);
    text(m_pFixedNameBinder, m_fixedName, kNameUnits);

    bool bound = m_layer.BindTarget(kUploadPhotoPackage, ZUN::CObjectId("Preview"), m_pPreviewBinder);
    m_files = {ZUN::CObjectId("Info"), ZUN::CObjectId("Preview"), ZUN::CObjectId("Upload")};
    const std::pair<const char*, SaveSystem::BaseTargetBinder*> rest[] = {
        {"Upload", m_pPhotoBinder},
        {"Info", m_pInfoBinder},
        {"CustomName", m_pNameBinder},
        {"CustomDescription", m_pDescriptionBinder},
        {"FixedName", m_pFixedNameBinder},
    };
    for (const auto& [file, binder] : rest) bound = m_layer.BindTarget(kUploadPhotoPackage, ZUN::CObjectId(file), binder);
    return bound;
}

void ImageUploadProvider::ReleaseSaveTargets(bool sourceInvalid)
{
    ForgetUploadBinder(m_layer, m_pPreviewBinder);
    ForgetUploadBinder(m_layer, m_pPhotoBinder);
    ForgetUploadBinder(m_layer, m_pInfoBinder);
    ForgetUploadBinder(m_layer, m_pNameBinder);
    ForgetUploadBinder(m_layer, m_pDescriptionBinder);
    ForgetUploadBinder(m_layer, m_pFixedNameBinder);
    // Swapping with an empty vector gives back the memory (5 MiB for the two), which clear() would
    // keep. It follows the unbinding because the binders point into these buffers.
    std::vector<uint8_t>().swap(m_preview);
    std::vector<uint8_t>().swap(m_photo);
    m_previewBytes = m_photoBytes = 0;
    // The member is cleared before the call, so the callback may set a new listener or release
    // again without being told twice.
    if (ICompletionListener* listener = m_pListener) {
        m_pListener = nullptr;
        listener->OnUploadOutcome(ZUN::CObjectId(sourceInvalid ? "RESULT_SOURCE_INVALID" : "UPLOAD_COMPLETE"));
    }
}

void ImageUploadProvider::OnStepUpdate(const char* step)
{
    // The photo's load is followed here; what it takes from the loaded files is the load
    // step's, which the site's tasks will run.
    if (IsUploadStep(step, "LOADFILE")) ++m_loadUpdates;
}

void ImageUploadProvider::FillStepNames(std::vector<std::string>& names)
{
    for (const char* step : {"LOADFILE", "CHECKNICK", "UPLOADFILE", "UPLOADPREVIEW", "CREATERECORD"})
        names.emplace_back(step);
}

int32_t ImageUploadProvider::StartStep(const char*, SharedHandle<NET::GSTask>&) { return NET::TaskListDecision_Cancel; }

bool ImageUploadProvider::CheckUploadSize(size_t bytes, std::string* reason)
{
    if (bytes == 0) {
        if (reason) *reason = "the photo to upload is empty";
        return false;
    }
    // The limit itself passes: 1,048,576 bytes are accepted, 1,048,577 refused.
    if (bytes > kServiceLimit) {
        if (reason)
            *reason = "the photo to upload takes " + std::to_string(bytes) + " bytes; the photo site keeps at most " +
                      std::to_string(kServiceLimit) + " (an uncompressed upload image must be compressed first)";
        return false;
    }
    return true;
}
