// Sends a saved photo to the photo site: after the player's photo state is fetched, the
// photo's save files ("PhotoPackage": its preview, its upload image, its information record
// and its three texts) are loaded into the provider's buffers and checked, the image and its
// preview are uploaded, and the photo's record is created or overwritten. The loaded files
// are released with an outcome for whoever asked for the upload.
//
// The site keeps photos of at most kServiceLimit bytes as sent. Photo mode saves the upload
// image packed (the save formats' format 4: a 1280 x 720 photo in a few kilobytes); the
// "Upload" buffer (4 MiB) also holds an unpacked one, as photos saved before it were, and
// the limit is checked against what would be sent (CheckUploadSize). A photo over the limit
// is refused with its reason, nothing is sent and the saved photo stays.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/modules/LayerTargetBinders.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/network/service/SakeRecordSet.h"
#include "libs/network/service/TaskListProvider.h"
#include "libs/network/statistics/StatField.h"
#include "libs/savesystem/OperationHandle.h"
#include "libs/savesystem/PhotoInfo.h"

class ISaveLayerAccess;
class ImageInitProvider;
namespace DB {
class PhotoRecord;
class RemotePictureState;
} // namespace DB
namespace NET {
class FillerTask;
}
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

    // A failed load step ends the list with {kLocalFailure, reason}: kLoadFailed (the photo
    // is missing, too large, not an image, or its load failed), kQualityRefused (smaller
    // than 1280 x 720, or taken without the high-detail settings), kChecksumRefused (its
    // check value does not match: the package was altered).
    static constexpr int32_t kLocalFailure = 2;
    enum LoadFailure : int32_t { kLoadFailed = 0, kQualityRefused = 1, kChecksumRefused = 2 };
    // The largest photo and preview the site takes, and the smallest photo.
    static constexpr size_t kMaxPreviewBytes = 393216;
    static constexpr uint32_t kMinWidth = 1280;
    static constexpr uint32_t kMinHeight = 720;
    // The record id that makes a new record.
    static constexpr int32_t kNewRecord = -1;

    // The size an image in memory says it has; false when the bytes are not an image.
    using ImageSizeReader = bool (*)(const uint8_t* bytes, size_t size, uint32_t& width, uint32_t& height);

    // Without the player's photo state the list is the upload's own steps; with it (both
    // outlive the provider) the state's fetching steps run first, the record limit decides
    // whether a new photo fits and the stored record takes the preview's size.
    explicit ImageUploadProvider(ISaveLayerAccess& layer, DB::RemotePictureState* pictures = nullptr,
                                 DB::PhotoRecord* photos = nullptr);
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
    // The saved photo to send (its instance name in "PhotoPackage"), and the record it
    // replaces (kNewRecord: a new one).
    void SetPhoto(const std::string& instanceName, int32_t recordId)
    {
        m_photoName = instanceName;
        m_iRecordId = recordId;
    }
    // How the photo's size is read (tests give their own; by default the render device's
    // image reader).
    void SetImageSizeReader(ImageSizeReader reader) { m_readImageSize = reader; }

    // Each update of a step: "LOADFILE" follows the photo's load (`PollLoad`); every other
    // step changes nothing.
    void OnStepUpdate(const char* step) override;
    // The photo state's steps (with a state), then "LOADFILE", "CHECKNICK", "UPLOADFILE",
    // "UPLOADPREVIEW", and "CREATERECORD" for a new record or "OVERWRITERECORD".
    void FillStepNames(std::vector<std::string>& names) override;
    // "LOADFILE": a step the provider ends itself, and the photo's load started (the files
    // bound, "OnlineAutoloadPictureFlow" of "PhotoPackage" for the photo's name, loading
    // only the files of `GetFileList`);
    // "CHECKNICK": no task; "UPLOADFILE": the photo as "game_image"/"image/jpeg", or, for a
    // new record when the player keeps as many photos as the site allows, a step ended at
    // once with the storage-full code 11; "UPLOADPREVIEW": the preview as
    // "game_image"/"image/png"; "CREATERECORD"/"OVERWRITERECORD": the record's fields
    // (`FillRecordFields`) created in, or written over the record in, "Photos". Other steps
    // are the photo state's.
    int32_t StartStep(const char* step, SharedHandle<NET::GSTask>& task) override;
    // "LOADFILE": the load released (the source was valid); "UPLOADFILE"/"UPLOADPREVIEW":
    // the uploaded file's id kept; "CREATERECORD"/"OVERWRITERECORD": the player's stored
    // record of that id takes the preview's size as "STAT_IMAGE_THUMB.size". Other steps
    // are the photo state's.
    void OnStepDone(const char* step, const SharedHandle<NET::GSTask>& task) override;
    // While the photo's load runs, the list waits for its save operation to answer.
    bool CanFinish() override;
    // The session is dropped and the photo state forgotten, except when the site's storage
    // was full (code 11: the player is asked what to replace).
    void OnFailed(const OnlineTaskResult& result) override;

    // One update of the photo's load, by its save operation's state: running, nothing;
    // loaded, the photo checked (sizes, image, quality, check value) and taken into the
    // upload values, or the step failed and the load released; anything else, the step
    // failed (an aborted load switches autosave off) and the load released as invalid.
    void PollLoad();
    // The photo record's fields in the site's order, from the profile, the uploaded files'
    // ids and the photo's information.
    void FillRecordFields();

    // Whether a photo of that many bytes may be sent; the reason when it may not.
    static bool CheckUploadSize(size_t bytes, std::string* reason);
    // The check value's date: seconds since 1970 (UTC) of the photo's date and time.
    static int64_t PhotoTimeOf(const SaveSystem::PhotoInfo& info);
    // A 64-bit id folded into the 32-bit value the site keeps: its halves combined by
    // exclusive or.
    static int32_t FoldId(uint64_t id) { return int32_t(uint32_t(id) ^ uint32_t(id >> 32)); }

    const std::vector<ZUN::CObjectId>& GetFileList() const { return m_files; }
    bool HasBuffers() const { return !m_preview.empty() || !m_photo.empty(); }
    SaveSystem::OperationHandle& GetLoadOperation() { return m_load; }
    // The loaded photo's buffers and information (tests write what a load would).
    std::vector<uint8_t>& GetPhotoBuffer() { return m_photo; }
    std::vector<uint8_t>& GetPreviewBuffer() { return m_preview; }
    uint64_t& GetPhotoBytes() { return m_photoBytes; }
    uint64_t& GetPreviewBytes() { return m_previewBytes; }
    SaveSystem::PhotoInfo& GetInfo() { return m_info; }
    const NET::CStatField& GetPhotoUpload() const { return m_photoUpload; }
    const NET::CStatField& GetPreviewUpload() const { return m_previewUpload; }
    uint32_t GetPreviewSize() const { return m_uiPreviewSize; }
    const NET::NamedVariantArray& GetRecordFields() const { return m_fields; }
    const SharedHandle<NET::GSTask>& GetLoadTask() const { return m_loadTask; }

private:
    // The load step ends with the result and, when it failed, the load is released.
    void FailLoad(int32_t reason, bool sourceInvalid);
    void EndLoadStep(const OnlineTaskResult& result);

    ISaveLayerAccess& m_layer;
    DB::PhotoRecord* m_pPhotos = nullptr;
    std::unique_ptr<ImageInitProvider> m_pInit;
    ICompletionListener* m_pListener = nullptr;
    ImageSizeReader m_readImageSize;
    int32_t m_iRecordId = kNewRecord;
    std::string m_photoName;
    NET::NamedVariantArray m_fields;
    NET::CStatField m_photoUpload;
    NET::CStatField m_previewUpload;
    uint32_t m_uiPreviewSize = 0;
    // The ids the photo's record names, taken from its information when it was checked.
    int32_t m_iPilot = 0;
    int32_t m_iCar = 0;
    int32_t m_iLocation = 0;
    int64_t m_iCreation = 0;
    SharedHandle<NET::GSTask> m_loadTask;
    SaveSystem::OperationHandle m_load;
    SaveSystem::RawBufferTargetBinder* m_pPreviewBinder = nullptr;
    SaveSystem::RawBufferTargetBinder* m_pPhotoBinder = nullptr;
    SaveSystem::MetadataTargetBinder* m_pInfoBinder = nullptr;
    SaveSystem::TextTargetBinder* m_pNameBinder = nullptr;
    SaveSystem::TextTargetBinder* m_pDescriptionBinder = nullptr;
    SaveSystem::TextTargetBinder* m_pFixedNameBinder = nullptr;
    // The binders the layer took (it deletes them when they are unbound).
    LayerTargetBinders m_binders;
    std::vector<ZUN::CObjectId> m_files;
    std::vector<uint8_t> m_preview;
    std::vector<uint8_t> m_photo;
    uint64_t m_previewBytes = 0;
    uint64_t m_photoBytes = 0;
    SaveSystem::PhotoInfo m_info;
    char16_t m_name[kNameUnits] = {};
    char16_t m_description[kDescriptionUnits] = {};
    char16_t m_fixedName[kNameUnits] = {};
};
