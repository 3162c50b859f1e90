// Sends a saved photo to the photo site: the photo's save files ("PhotoPackage": its
// preview, its upload image, its information record and its three texts) are bound to the
// provider's buffers for the load, and released with an outcome for whoever asked for the
// upload.
//
// The site keeps photos of at most kServiceLimit bytes as sent. The upload image the
// platform saves is an uncompressed 1280 x 720 image (about 2.7 MB): the "Upload" buffer
// holds it whole (4 MiB), and the limit is checked against what would be sent
// (CheckUploadSize). A photo over the limit is refused with its reason, nothing is sent and
// the saved photo stays; once the platform's photo encoder compresses the upload image, its
// photos pass the same check.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/network/TaskListProvider.h"
#include "libs/savesystem/PhotoInfo.h"

class ISaveLayerAccess;
namespace SaveSystem {
class MetadataTargetBinder;
class RawBufferTargetBinder;
class TextTargetBinder;
} // namespace SaveSystem

class ImageUploadProvider : public NET::TaskListProvider {
public:
    static constexpr size_t kPreviewBytes = 1u << 20;
    static constexpr size_t kPhotoBytes = 4u << 20;
    static constexpr size_t kServiceLimit = 1u << 20;
    static constexpr size_t kNameUnits = 128;
    static constexpr size_t kDescriptionUnits = 1024;

    // Hears how the upload ended: the id of "UPLOAD_COMPLETE" or "RESULT_SOURCE_INVALID".
    class ICompletionListener {
    public:
        virtual ~ICompletionListener() = default;
        virtual void OnUploadOutcome(const ZUN::CObjectId& outcome) = 0;
    };

    explicit ImageUploadProvider(ISaveLayerAccess& layer);
    // Lets go of whatever is still bound, telling nobody.
    ~ImageUploadProvider() override;
    ImageUploadProvider(const ImageUploadProvider&) = delete;
    ImageUploadProvider& operator=(const ImageUploadProvider&) = delete;

    // Makes the six binders and binds "Preview", then (after listing "Info", "Preview" and
    // "Upload" as the files to load) "Upload", "Info", "CustomName", "CustomDescription" and
    // "FixedName" of "PhotoPackage" to the buffers; a binding the layer refuses does not
    // stop the others. The result of the last binding.
    bool BindSaveTargets();
    // Unbinds and forgets every binder still present, frees both buffers, then tells the
    // listener (once; it is forgotten) "RESULT_SOURCE_INVALID" when the source was invalid,
    // else "UPLOAD_COMPLETE". A second release finds nothing and tells nobody.
    void ReleaseSaveTargets(bool sourceInvalid);

    // Who hears the outcome (not owned; null: nobody).
    void SetCompletionListener(ICompletionListener* listener) { m_pListener = listener; }
    // Runs each update of a step: "LOADFILE" follows the photo's load; every other step
    // changes nothing.
    void OnStepUpdate(const char* step) override;

    // "LOADFILE", "CHECKNICK", "UPLOADFILE", "UPLOADPREVIEW", then "CREATERECORD".
    void FillStepNames(std::vector<std::string>& names) override;
    // The site's tasks are not built yet: every step ends the list cancelled, so that no
    // upload reads as done.
    int32_t StartStep(const char* step, SharedHandle<NET::GSTask>& task) override;
    void OnStepDone(const char*, const SharedHandle<NET::GSTask>&) override {}
    void OnFailed(const OnlineTaskResult&) override {}

    // Whether a photo of that many bytes may be sent; the reason when it may not.
    static bool CheckUploadSize(size_t bytes, std::string* reason);

    const std::vector<ZUN::CObjectId>& GetFileList() const { return m_files; }
    bool HasBuffers() const { return !m_preview.empty() || !m_photo.empty(); }
    size_t GetLoadUpdates() const { return m_loadUpdates; }

private:
    ISaveLayerAccess& m_layer;
    ICompletionListener* m_pListener = nullptr;
    SaveSystem::RawBufferTargetBinder* m_pPreviewBinder = nullptr;
    SaveSystem::RawBufferTargetBinder* m_pPhotoBinder = nullptr;
    SaveSystem::MetadataTargetBinder* m_pInfoBinder = nullptr;
    SaveSystem::TextTargetBinder* m_pNameBinder = nullptr;
    SaveSystem::TextTargetBinder* m_pDescriptionBinder = nullptr;
    SaveSystem::TextTargetBinder* m_pFixedNameBinder = nullptr;
    std::vector<ZUN::CObjectId> m_files;
    std::vector<uint8_t> m_preview;
    std::vector<uint8_t> m_photo;
    uint64_t m_previewBytes = 0;
    uint64_t m_photoBytes = 0;
    SaveSystem::PhotoInfo m_info;
    char16_t m_name[kNameUnits] = {};
    char16_t m_description[kDescriptionUnits] = {};
    char16_t m_fixedName[kNameUnits] = {};
    size_t m_loadUpdates = 0;
};
