// The photo mode's frame step that turns a finished photo save into notices: "SUCCESS" or
// "FAIL" to the result listener, then, after a success, a count of the saved photos that
// ends in the game event "PHOTO_SAVED" and a notice to the photo listener. At most one of
// the two phases is handled per frame.
#pragma once
#include <cstdint>
#include <functional>

#include "game/flow/modules/PhotoSavedParams.h"
#include "libs/savesystem/OperationHandle.h"

class ISaveLayerAccess;
namespace ZUN::Metadata {
class Class;
}

class PhotoModeSaveStep {
public:
    // Told (photo count, the photo package's instance limit) when the count is known.
    class IPhotoListener {
    public:
        virtual ~IPhotoListener() = default;
        virtual void OnPhotoCount(int32_t count, int32_t limit) = 0;
    };
    using ResultListener = std::function<void(const char* result)>;
    // Posts a game event with its record and the record's class.
    using EventPoster = std::function<void(const char* event, const ZUN::Metadata::Class* cls, const void* record)>;

    // The layer the step talks to; null: the game's.
    explicit PhotoModeSaveStep(ISaveLayerAccess* layer = nullptr);

    // A photo save was started with GetRequest(): its outcome is awaited.
    void OnSaveStarted() { m_bSavePending = true; }
    // Once per frame, first thing in the photo controller's update.
    void Update();

    SaveSystem::OperationHandle& GetRequest() { return m_request; }
    void SetResultListener(ResultListener listener) { m_resultListener = std::move(listener); }
    void SetPhotoListener(IPhotoListener* listener) { m_pPhotoListener = listener; }
    // None: the game event manager announces it to its listeners.
    void SetEventPoster(EventPoster poster) { m_postEvent = std::move(poster); }
    bool IsSavePending() const { return m_bSavePending; }
    bool IsPhotoPending() const { return m_bPhotoPending; }

private:
    void Tell(const char* result) const;

    ISaveLayerAccess* m_pLayer;
    SaveSystem::OperationHandle m_request;
    bool m_bSavePending = false;
    bool m_bPhotoPending = false;
    ResultListener m_resultListener;
    IPhotoListener* m_pPhotoListener = nullptr;
    EventPoster m_postEvent;
};
