// The photo mode's save side. It owns the capture graph, takes the three images the capture
// produces, composes the photo's texts and its record (ids, date, check value), binds them
// to the photo package, starts the save and the photo count, and tells the photo-mode page
// how they ended. One save or count at a time: one started while the save layer is busy
// ends at once as "FAIL".
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "game/flow/modules/LayerTargetBinders.h"
#include "game3d/resources/PhotoCapture.h"
#include "libs/savesystem/OperationHandle.h"
#include "libs/savesystem/PhotoInfo.h"

class ISaveLayerAccess;
class ScreenshotComponent;
class TextDictionarySet;

namespace TextLib {
class TextEntry;
}
namespace ZUN {
class IAllocator;
}

namespace SaveSystem {
class BaseTargetBinder;
class MetadataTargetBinder;
class RawBufferTargetBinder;
class TextTargetBinder;
} // namespace SaveSystem

class DefaultPhotoModeHelper : public CommandsExecutorNS::Observer {
public:
    static constexpr size_t kTitleUnits = 128;
    static constexpr size_t kDescriptionUnits = 1024;
    static constexpr size_t kFixedNameUnits = 128;

    // What the game mode tells of the photo: its keys, looked up in the database here.
    class IHost {
    public:
        virtual ~IHost() = default;
        virtual ZUN::CObjectId GetCategoryKey() const = 0;
        virtual ZUN::CObjectId GetRallyKey() const = 0;
        virtual ZUN::CObjectId GetStageKey() const = 0;
        // The current player's driver and the roster the player's car comes from.
        virtual ZUN::CObjectId GetDriverKey() const = 0;
        virtual ZUN::CObjectId GetRosterKey() const = 0;
    };
    // Present only for a player-made driver: its third text.
    class ICustomDriverSource {
    public:
        virtual ~ICustomDriverSource() = default;
        virtual std::u16string GetCustomText() const = 0;
    };
    // The photo-mode page.
    class IListener {
    public:
        virtual ~IListener() = default;
        // "SUCCESS" or "FAIL" for a save.
        virtual void OnPhotoResult(const char* result) {}
        // The captured picture (a texture the listener may reference), null when the capture
        // failed.
        virtual void OnPicture(ZUN::ITexture* picture) {}
        // The three images are ready (true) or the capture failed (false).
        virtual void OnCaptureDone(bool ok) {}
        virtual void OnPhotoCount(int32_t count, int32_t limit) {}
    };
    using Clock = std::function<std::tm()>;

    // `layer` null: the game's save layer.
    explicit DefaultPhotoModeHelper(ISaveLayerAccess* layer = nullptr);
    ~DefaultPhotoModeHelper() override;
    DefaultPhotoModeHelper(const DefaultPhotoModeHelper&) = delete;
    DefaultPhotoModeHelper& operator=(const DefaultPhotoModeHelper&) = delete;

    // Stores host and source, builds the capture graph on the threads given, binds the
    // seven files to "PhotoPackage" and starts the count.
    void Setup(IHost* host, ICustomDriverSource* source, IListener* listener, ZUN::CThreadManager* threads,
               WorkingThread* worker);
    // Takes the capture (once until StopPhotoMode: with a screenshot component and a photo
    // buffer that has memory, the component grabs the world and the buffer becomes where the
    // photo's images are made), frees the last photo's images and starts a capture of the
    // scene's "PhotoMode" section (the graph built again after a StopPhotoMode); false when
    // there is nothing to capture with (no set-up, no world, the capture refused).
    bool StartPhotoMode(RenderLib::Base3dWorld* world, uint64_t sceneId);
    // Takes the capture down (a capture in progress is given up) and releases the capture:
    // the photo buffer's blocks are given back and the component lets go. The images taken
    // stay until the next start.
    void StopPhotoMode();
    // The photo mode's screenshot component (not owned; null: none).
    void SetScreenshotComponent(ScreenshotComponent* component) { m_pScreenshot = component; }
    bool IsCaptureTaken() const { return m_bCaptureTaken; }
    // Composes and binds the photo, then starts "PhotoSaveFlow"; false, with "FAIL" told at
    // once, while the layer is busy or another save or count runs, or without images.
    bool SavePhoto();
    // Counts the saved photos again (told to the listener when the count ends); asked while
    // the layer is busy or a save or count runs, the count waits for them (one count for every
    // ask made meanwhile).
    void CountPhotos() { StartCount(); }
    // Whether the save layer saves by itself now.
    bool IsAutosaveEnabled() const;
    // Once per frame: the end of a save or a count.
    void Update();
    void OnExecutorNotify() override;

    // The fixed-name record: date and time, then category, driver, rally and vehicle (a
    // missing name written as UNKNOWN_CATEGORY, UNKNOWN_RIDER, UNKNOWN_RALLY,
    // UNKNOWN_VEHICLE), cut to kFixedNameUnits - 1 units.
    static std::u16string ComposeFixedName(const SaveSystem::PhotoInfo& date, const std::u16string& category,
                                           const std::u16string& driver, const std::u16string& rally,
                                           const std::u16string& vehicle);

    void SetTexts(TextDictionarySet* texts) { m_pTexts = texts; }
    // The application's high-detail flag (decided at start): photos without it cannot be
    // uploaded.
    void SetHighDetail(bool on) { m_bHighDetail = on; }
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    PhotoCapture& GetCapture() { return m_capture; }
    const SaveSystem::PhotoInfo& GetInfo() const { return m_info; }
    const char16_t* GetTitle() const { return m_title; }
    const char16_t* GetDescription() const { return m_description; }
    const char16_t* GetFixedName() const { return m_fixedName; }
    const std::vector<uint8_t>& GetPhoto() const { return m_photo; }
    const std::vector<uint8_t>& GetPreview() const { return m_preview; }
    const std::vector<uint8_t>& GetUpload() const { return m_upload; }
    bool IsSaving() const { return m_bSaving; }
    // A count runs, or one waits for the layer, the save or the count running.
    bool IsCounting() const { return m_bCounting || m_bCountDue; }
    SaveSystem::OperationHandle& GetRequest() { return m_request; }

private:
    void SetupCapture();
    void TakeCapture(RenderLib::Base3dWorld* world);
    void ReleaseCapture();
    void StartCount();
    // Starts the count due once the layer is free and no save or count runs.
    void StartDueCount();
    void Compose();
    std::u16string Shown(const TextLib::TextEntry& text) const;
    void TakeImages();
    void FreeImages();
    void BindFiles();
    void UnbindFiles();

    ISaveLayerAccess* m_pLayer;
    IHost* m_pHost = nullptr;
    ICustomDriverSource* m_pCustom = nullptr;
    IListener* m_pListener = nullptr;
    TextDictionarySet* m_pTexts = nullptr;
    Clock m_clock;
    bool m_bHighDetail = true;
    ZUN::CThreadManager* m_pThreads = nullptr;
    WorkingThread* m_pWorker = nullptr;
    PhotoCapture m_capture;
    ScreenshotComponent* m_pScreenshot = nullptr;
    // The photo buffer the capture took, null while none is taken.
    ZUN::IAllocator* m_pPhotoAllocator = nullptr;
    bool m_bCaptureTaken = false;
    bool m_bObserving = false;
    bool m_bPictureTold = false;
    std::vector<uint8_t> m_photo;
    std::vector<uint8_t> m_preview;
    std::vector<uint8_t> m_upload;
    char16_t m_title[kTitleUnits] = {};
    char16_t m_description[kDescriptionUnits] = {};
    char16_t m_fixedName[kFixedNameUnits] = {};
    SaveSystem::PhotoInfo m_info;
    SaveSystem::OperationHandle m_request;
    SaveSystem::TextTargetBinder* m_pTitleBinder = nullptr;
    SaveSystem::TextTargetBinder* m_pDescriptionBinder = nullptr;
    SaveSystem::TextTargetBinder* m_pFixedNameBinder = nullptr;
    SaveSystem::RawBufferTargetBinder* m_pPreviewBinder = nullptr;
    SaveSystem::RawBufferTargetBinder* m_pPhotoBinder = nullptr;
    SaveSystem::RawBufferTargetBinder* m_pUploadBinder = nullptr;
    SaveSystem::MetadataTargetBinder* m_pInfoBinder = nullptr;
    // The binders the layer took (it deletes them when they are unbound).
    LayerTargetBinders m_binders;
    bool m_bSaving = false;
    bool m_bCounting = false;
    bool m_bCountDue = false;
};
